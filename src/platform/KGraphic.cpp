/*
 * Keeps pictures as ARGB pixels, textures and the names of their source files, and turns blit and
 * fill calls into Draw records passed to kit::submitDraw. kit::runDraw carries a record out; for a
 * picture it goes through run, then copy or transformed, which try the row and run routines before
 * falling back on a texture. A picture loaded from a file lets its pixels go after loading, and
 * currentPixels decodes the file again when they are needed. A record points back at its picture,
 * so replacing or destroying a picture with held draws first calls kit::drawHeldNow.
 */
#include "KGraphic.h"

#include "KGraphicImpl.h"
#include "KPaths.h"
#include "KSideBySide.h"
#include "KWindow.h"

#include <algorithm>
#include <cmath>

// Held draws point at this object and read its pixels and textures, so they are carried out before
// anything is released.
KGraphicImpl::~KGraphicImpl() {
    if (held > 0) kit::drawHeldNow();
    dropTexture();
    dropTintedPixels();
}

// Takes the size of each buffer back out of the byte total, four bytes a pixel, before the list is
// emptied; clearing first would lose the sizes.
void KGraphicImpl::dropTintedPixels() {
    for (const TintedPixels& t : tintedPixels)
        tintedPixelBytes -= t.argb.size() * 4;
    tintedPixels.clear();
}

// The texture is registered by the address of the member, not by its handle, so it can still be
// unregistered after the member is set to null. The tints go too, as they have the same size and
// content as the picture.
void KGraphicImpl::dropTexture() {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
    kit::unregisterTexture(&texture);
    dropTints();
}

// The bytes given back are worked out from the present width and height, so this must run before
// either changes. Slots whose texture is already null are counted as well, because tintedTexture
// adds the bytes once per slot and not per texture.
void KGraphicImpl::dropTints() {
    for (Tint& t : tints) {
        if (t.texture) SDL_DestroyTexture(t.texture);
        kit::unregisterTexture(&t.texture);
    }
    tintBytes -= tints.size() * size_t(width) * size_t(height) * 4;
    tints.clear();
}

// Replaces the content of the picture. With `again` the pixels are the ones it had before, merely
// decoded anew, so held draws, the generation and the tints stay valid and are left alone. The
// caller must pass w * h pixels; the count is not checked here.
void KGraphicImpl::setPixels(int w, int h, std::vector<uint32_t> argb, bool again) {
    if (!again) {
        // Draws of this frame not drawn yet were asked for with the pixels it has now.
        if (held > 0) kit::drawHeldNow();
        ++generation;
        dropTints();
        dropTintedPixels();
    }
    // Must come before the new size is stored: dropTints, called from there, counts its bytes with
    // the old one. At an unchanged size the texture is kept and only marked stale below.
    if (w != width || h != height) dropTexture();
    width = w;
    height = h;
    pixels = std::move(argb);
    rowRuns.clear();
    runs.clear();
    // A single pixel with an alpha of 0xFE is enough to make this false. It selects the texture
    // format in ensureTexture and lets planCopy turn a blend into a plain copy.
    opaque = std::all_of(pixels.begin(), pixels.end(), [](uint32_t v) { return (v >> 24) == 0xFF; });
    sourceFile.clear();
    loaded = true;
    textureStale = true;
}

// Touches no member of a picture, which is what lets loadPictures call it from side-by-side work.
bool KGraphicImpl::decodeOnly(const std::string& file, bool quality, kit::DecodedPicture& picture) {
    std::string bytes;
    if (!KFile::readAll(file, bytes) || !kit::decodePicture(bytes, file, picture)) return false;
    if (!quality) kit::reduceTo16Bit(picture.argb);
    return true;
}

// The file name has to be set after setPixels, which clears it. From then on letPixelsGo may free
// the pixels, since currentPixels can decode them again with the same quality.
void KGraphicImpl::adopt(const std::string& file, bool quality, kit::DecodedPicture& picture, bool again) {
    setPixels(picture.width, picture.height, std::move(picture.argb), again);
    sourceFile = file;
    sourceQuality = quality;
}

bool KGraphicImpl::decodeFile(const std::string& file, bool quality, bool again) {
    kit::DecodedPicture picture;
    if (!decodeOnly(file, quality, picture)) return false;
    adopt(file, quality, picture, again);
    return true;
}

bool KGraphicImpl::finishLoad(bool decoded) {
    if (!decoded) {
        // Draws of this frame not drawn yet were asked for with the pixels it has until now.
        if (held > 0) kit::drawHeldNow();
        // Comes before the size is zeroed, so that the tints are given back at the size they were
        // counted with.
        dropTexture();
        pixels.clear();
        sourceFile.clear();
        width = height = 0;
        loaded = false;
        return false;
    }
    // Many pictures are loaded and never drawn (every upgrade's look of the doctor, the other hero):
    // the file is decoded once more when the picture is first drawn, and until then holds no memory.
    letPixelsGo();
    return true;
}

// Gives the pixels, decoding the source file again if they were let go. The pointer is to the
// member itself, so its content is gone after the next letPixelsGo. Null if nothing is loaded or
// the file can no longer be decoded.
const std::vector<uint32_t>* KGraphicImpl::currentPixels() {
    if (!loaded) return nullptr;
    if (pixels.empty() && !sourceFile.empty()) {
        // A copy, not a reference: setPixels clears sourceFile during the decoding, and adopt
        // would then store an empty name.
        const std::string file = sourceFile;
        SDL_Texture* kept = texture;
        const bool stale = textureStale;
        if (!decodeFile(file, sourceQuality, true)) return nullptr;
        // The same file gives the same pixels: a texture made from them is still good.
        if (kept == texture) textureStale = stale;
    }
    return &pixels;
}

// Pixels without a source file could not be got back and are kept. Swapping with an empty vector
// frees the memory, where clear() would keep the capacity.
void KGraphicImpl::letPixelsGo() {
    if (sourceFile.empty() || keepPixels) return;
    std::vector<uint32_t>().swap(pixels);
}

// Uploads only when there is no texture or the pixels have changed since the last upload. After
// that the pixels of a picture from a file are let go, and the texture alone serves further draws.
SDL_Texture* KGraphicImpl::ensureTexture() {
    SDL_Renderer* renderer = kit::renderContext().renderer;
    if (!loaded || !renderer) return nullptr;
    if (texture && !textureStale) return texture;
    const std::vector<uint32_t>* argb = currentPixels();
    if (!argb) return nullptr;
    // Pixels of the same size reuse the texture unless they let something show through where the
    // old ones did not (or the other way round).
    const Uint32 format = opaque ? kit::renderContext().opaqueFormat() : Uint32{SDL_PIXELFORMAT_ARGB8888};
    // The format of an SDL texture is fixed when it is created, so a picture that turned opaque,
    // or stopped being so, needs a new one.
    if (texture && textureFormat != format) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (!texture) {
        texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, width, height);
        if (!texture) return nullptr;
        textureFormat = format;
        kit::registerTexture(&texture);
    }
    // The alpha byte of 0xAARRGGBB is simply left out where the texture has none.
    if (SDL_UpdateTexture(texture, nullptr, argb->data(), width * 4) != 0) return texture;
    // Reached only after a successful upload. After a failed one the texture stays marked stale,
    // and the next call tries again.
    textureStale = false;
    letPixelsGo();
    return texture;
}

// Gives a texture with the colour already multiplied into its pixels, made once per colour and
// found again by its rgb value. Used with a software renderer only; null sends copy on to prepare,
// which sets the colour on the plain texture instead.
SDL_Texture* KGraphicImpl::tintedTexture(Uint8 r, Uint8 g, Uint8 b) {
    SDL_Renderer* renderer = kit::renderContext().renderer;
    if (!renderer || !kit::renderContext().software) return nullptr;
    const uint32_t rgb = (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    Tint* slot = nullptr;
    for (Tint& t : tints)
        if (t.rgb == rgb) {
            if (t.texture) return t.texture;
            slot = &t; // let go with the renderer that held it
        }
    const size_t bytes = size_t(width) * size_t(height) * 4;
    // A slot whose texture was lost is refilled without this test, as its bytes are still in the
    // total.
    if (!slot && (tints.size() >= kMaxTints || tintBytes + bytes > kTintBudget)) return nullptr;
    const std::vector<uint32_t>* argb = currentPixels();
    if (!argb) return nullptr;
    std::vector<uint32_t> tinted(*argb);
    letPixelsGo();
    // Each colour channel is scaled by its tint out of 255 and cut to a whole number, alpha
    // untouched: red 200 with r = 128 gives 25600 / 255 = 100.
    for (uint32_t& v : tinted)
        v = (v & 0xFF000000u) | ((((v >> 16) & 0xFF) * r / 255) << 16) |
            ((((v >> 8) & 0xFF) * g / 255) << 8) | ((v & 0xFF) * b / 255);
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, tinted.data(), width * 4);
    if (!slot) {
        slot = &tints.emplace_back();
        tintBytes += bytes;
    }
    // The address of the slot's field is what gets registered, so the slot must stay where it is
    // until dropTints unregisters it.
    slot->rgb = rgb;
    slot->texture = t;
    kit::registerTexture(&slot->texture);
    return t;
}

// Sets blend, colour, alpha and filter on every call, because the one texture is shared by draws
// that differ in them and SDL keeps the last values.
SDL_Texture* KGraphicImpl::prepare(SDL_BlendMode blend, float extraAlpha, bool unscaled) {
    SDL_Texture* t = ensureTexture();
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, blend);
    SDL_SetTextureColorMod(t, toByte(red), toByte(green), toByte(blue));
    SDL_SetTextureAlphaMod(t, toByte(alpha * extraAlpha));
    SDL_SetTextureScaleMode(t, bilinear && !unscaled ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return t;
}

bool KGraphicImpl::planCopy(SDL_BlendMode blend, float x1, float y1, float x2, float y2, int dx, int dy,
                            bool flipX, bool flipY, float extraAlpha, CopyPlan& p) const {
    int sx1 = static_cast<int>(std::lround(x1)), sy1 = static_cast<int>(std::lround(y1));
    int sx2 = static_cast<int>(std::lround(x2)), sy2 = static_cast<int>(std::lround(y2));
    // The part of the source outside the picture is cut off and the destination shrinks with it.
    // In a picture 64 wide, x1 = -4 and x2 = 20 at dx = 100 leave columns 0 to 20, drawn at 104;
    // flipped across, the missing columns lie on the right and the rest starts at 100.
    int cx1 = std::max(sx1, 0), cy1 = std::max(sy1, 0);
    int cx2 = std::min(sx2, width), cy2 = std::min(sy2, height);
    if (cx2 <= cx1 || cy2 <= cy1) return false;
    if (invisible(blend, extraAlpha)) return false;
    // Blending an opaque picture gives its own pixels: a plain copy does the same work far faster
    // where the renderer draws in software (a full-screen background every frame).
    if (blend == SDL_BLENDMODE_BLEND && opaque && toByte(alpha * extraAlpha) == 255)
        blend = SDL_BLENDMODE_NONE;
    p.blend = blend;
    p.r = toByte(red);
    p.g = toByte(green);
    p.b = toByte(blue);
    p.a = toByte(alpha * extraAlpha);
    p.src = {cx1, cy1, cx2 - cx1, cy2 - cy1};
    // Which edge of the destination moves with a cut depends on the flip.
    p.dst = {dx + (flipX ? sx2 - cx2 : cx1 - sx1), dy + (flipY ? sy2 - cy2 : cy1 - sy1), p.src.w, p.src.h};
    const kit::RenderContext& c = kit::renderContext();
    // Only an unblended copy can count as covering the whole output; a blended one may let what
    // lies beneath show through.
    p.coversAll = blend == SDL_BLENDMODE_NONE && p.dst.x <= 0 && p.dst.y <= 0 &&
                  p.dst.x + p.dst.w >= c.width && p.dst.y + p.dst.h >= c.height;
    return true;
}

// Plans the copy afresh from the picture as it is now, then takes the first way that works: runs
// for blended and added copies, rows for untinted plain ones, and otherwise a texture. The run and
// row routines return true when they have done the drawing.
void KGraphicImpl::copy(SDL_BlendMode blend, float x1, float y1, float x2, float y2, int dx, int dy,
                        bool flipX, bool flipY, float extraAlpha) {
    CopyPlan p;
    if (!planCopy(blend, x1, y1, x2, y2, dx, dy, flipX, flipY, extraAlpha, p)) return;
    const SDL_Rect& src = p.src;
    const SDL_Rect& dst = p.dst;
    const Uint8 r = p.r, g = p.g, b = p.b;
    blend = p.blend;
    const bool coversAll = p.coversAll;
    const kit::RenderContext& c = kit::renderContext();
    if (blend == SDL_BLENDMODE_BLEND || blend == SDL_BLENDMODE_ADD) {
        const Mix mix{r, g, b, p.a, blend == SDL_BLENDMODE_ADD};
        if (blendByRuns(src, dst, flipX, flipY, mix)) return;
    } else if ((r & g & b) == 0xFF && copyByRows(src, dst, flipX, flipY, coversAll)) {
        return;
    }
    SDL_Texture* t = nullptr;
    // The three values and-ed give 0xFF only when each of them is 0xFF, that is, when there is no
    // tint.
    if ((r & g & b) != 0xFF && ensureTexture() && (t = tintedTexture(r, g, b))) {
        SDL_SetTextureBlendMode(t, blend);
        SDL_SetTextureAlphaMod(t, toByte(alpha * extraAlpha));
    } else {
        t = prepare(blend, extraAlpha, true);
    }
    if (!t) return;
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    kit::settleClear(coversAll);
    SDL_Renderer* renderer = c.renderer;
    if (flip == 0)
        SDL_RenderCopy(renderer, t, &src, &dst);
    else
        SDL_RenderCopyEx(renderer, t, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

// Records the colour, alpha mode and filter of this moment, so later calls to the setters do not
// alter a draw already submitted. The picture itself is held by a bare pointer, which is why it
// must carry out its held draws before it goes.
kit::Draw KGraphicImpl::draw(kit::Draw::Op op, float x1, float y1, float x2, float y2, int dx, int dy,
                             bool flipX, bool flipY, float extraAlpha) {
    kit::Draw d = kit::blankDraw();
    d.op = op;
    d.x1 = x1;
    d.y1 = y1;
    d.x2 = x2;
    d.y2 = y2;
    d.dx = dx;
    d.dy = dy;
    d.flipX = flipX;
    d.flipY = flipY;
    d.alpha = extraAlpha;
    d.picture = serial;
    d.generation = generation;
    d.red = red;
    d.green = green;
    d.blue = blue;
    d.colourAlpha = alpha;
    d.alphaMode = alphaMode;
    d.bilinear = bilinear;
    d.impl = this;
    return d;
}

void KGraphicImpl::submitCopy(SDL_BlendMode blend, float x1, float y1, float x2, float y2, int dx, int dy,
                              bool flipX, bool flipY, float extraAlpha) {
    CopyPlan p;
    if (!planCopy(blend, x1, y1, x2, y2, dx, dy, flipX, flipY, extraAlpha, p)) return;
    kit::Draw d = draw(kit::Draw::Copy, x1, y1, x2, y2, dx, dy, flipX, flipY, extraAlpha);
    // The blend as asked for, not the plan's: copy plans again when the record is run and makes
    // the same choice there.
    d.blend = blend;
    d.box = p.dst;
    d.clippable = p.byRows();
    d.coversAll = p.coversAll;
    kit::submitDraw(d);
}

// Works out where a zoomed or turned copy lands. Both blitAlphaRectFx, for the box, and
// transformed, for the drawing, use it, so the two agree.
KGraphicImpl::Transform KGraphicImpl::transform(const kit::Draw& d) const {
    const float w = d.x2 - d.x1, h = d.y2 - d.y1;
    Transform t;
    t.src = {static_cast<int>(std::lround(d.x1)), static_cast<int>(std::lround(d.y1)),
             static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
    // Zoom about the centre of the unzoomed destination rectangle, so a zoomed frame keeps its centre.
    const float cx = d.dx + w / 2.0f, cy = d.dy + h / 2.0f;
    // For example, 40 pixels at dx = 100 with a zoom of 2 have their centre at 120 and land at 80,
    // 80 wide.
    t.dst = {cx - w * d.zoom / 2.0f, cy - h * d.zoom / 2.0f, w * d.zoom, h * d.zoom};
    // The pivot is measured from the top-left corner of the zoomed rectangle, and its offset from
    // the middle is in output pixels, not multiplied by the zoom.
    t.centre = {t.dst.w / 2.0f + d.centreX, t.dst.h / 2.0f + d.centreY};
    t.whole = {static_cast<int>(t.dst.x), static_cast<int>(t.dst.y), static_cast<int>(t.dst.w),
               static_cast<int>(t.dst.h)};
    const SDL_Rect cut{std::max(t.src.x, 0), std::max(t.src.y, 0),
                       std::min(t.src.x + t.src.w, width) - std::max(t.src.x, 0),
                       std::min(t.src.y + t.src.h, height) - std::max(t.src.y, 0)};
    // True for a plain stretch: no turn, no moved pivot, a source wholly inside the picture and at
    // least one whole pixel each way. Only then is stretchByRows tried.
    t.stretched = d.angle == 0 && d.centreX == 0 && d.centreY == 0 && cut.w == t.src.w && cut.h == t.src.h &&
                  t.whole.w > 0 && t.whole.h > 0;
    return t;
}

void KGraphicImpl::transformed(const kit::Draw& d) {
    const Transform t = transform(d);
    if (t.stretched) {
        const Mix mix{toByte(red), toByte(green), toByte(blue), toByte(alpha * d.alpha), alphaMode == 0};
        if (stretchByRows(t.src, t.whole, d.flipX, d.flipY, mix)) return;
    }
    SDL_Texture* texture = prepare(blendedMode(), d.alpha);
    if (!texture) return;
    const int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
    kit::settleClear();
    // The game's angles turn counter-clockwise on screen, as angles do in mathematics; SDL's turn
    // clockwise.
    SDL_RenderCopyExF(kit::renderContext().renderer, texture, &t.src, &t.dst, -d.angle, &t.centre,
                      static_cast<SDL_RendererFlip>(flip));
}

// The drawing methods read colour, alpha mode and filter from the members, so the recorded values
// are put there for the length of the draw and the present ones restored afterwards. Any new look
// setting read while drawing has to be recorded in draw and swapped here as well.
void KGraphicImpl::run(const kit::Draw& d) {
    const float keptRed = red, keptGreen = green, keptBlue = blue, keptAlpha = alpha;
    const int keptMode = alphaMode;
    const bool keptBilinear = bilinear;
    red = d.red;
    green = d.green;
    blue = d.blue;
    alpha = d.colourAlpha;
    alphaMode = d.alphaMode;
    bilinear = d.bilinear;
    if (d.op == kit::Draw::Copy)
        copy(static_cast<SDL_BlendMode>(d.blend), d.x1, d.y1, d.x2, d.y2, d.dx, d.dy, d.flipX, d.flipY,
             d.alpha);
    else
        transformed(d);
    red = keptRed;
    green = keptGreen;
    blue = keptBlue;
    alpha = keptAlpha;
    alphaMode = keptMode;
    bilinear = keptBilinear;
}

// Rounds the edges rather than the size, halves upward, so fills that share an edge neither
// overlap nor leave a gap: 0 to 10.5 and 10.5 to 20 become 0 to 11 and 11 to 20.
SDL_Rect KGraphicImpl::fillArea(const kit::Draw& d) {
    const int x1 = static_cast<int>(std::floor(d.x1 + 0.5f)), y1 = static_cast<int>(std::floor(d.y1 + 0.5f));
    const int x2 = static_cast<int>(std::floor(d.x2 + 0.5f)), y2 = static_cast<int>(std::floor(d.y2 + 0.5f));
    return {x1, y1, x2 - x1, y2 - y1};
}

KGraphic::KGraphic() : impl_(std::make_unique<KGraphicImpl>()) {}
KGraphic::~KGraphic() = default;

bool KGraphic::loadPicture(const std::string& path, bool quality, bool, bool, bool, const char*) {
    return impl_->finishLoad(impl_->decodeFile(KPaths::makeFilePath(path), quality));
}

// Decodes the files of a batch side by side, then hands the results to the pictures one after
// another in list order. A picture listed twice ends up as its last entry leaves it. The picture
// pointers must not be null.
void KGraphic::loadPictures(std::vector<PictureLoad>& loads) {
    // A few at a time, so that only a few decoded pictures wait at once.
    const size_t batch = kit::kSideBySideBatch;
    for (size_t first = 0; first < loads.size(); first += batch) {
        const size_t count = std::min(loads.size() - first, batch);
        std::vector<std::string> files(count);
        for (size_t i = 0; i < count; ++i)
            files[i] = KPaths::makeFilePath(loads[first + i].path);
        std::vector<kit::DecodedPicture> decoded(count);
        // A plain bool array, set to false, gives each job a byte of its own. A std::vector<bool>
        // packs its flags into shared bytes, and jobs writing neighbouring flags would race.
        std::unique_ptr<bool[]> ok(new bool[count]());
        kit::runSideBySide(count, [&](size_t i) {
            ok[i] = KGraphicImpl::decodeOnly(files[i], loads[first + i].quality, decoded[i]);
        });
        // The pictures themselves (and the window's list of textures) are touched on this thread only.
        for (size_t i = 0; i < count; ++i) {
            PictureLoad& load = loads[first + i];
            KGraphicImpl& impl = *load.picture->impl_;
            if (ok[i]) impl.adopt(files[i], load.quality, decoded[i]);
            load.loaded = impl.finishLoad(ok[i]);
        }
    }
}

// Refuses a size that does not match the pixel count and leaves the picture as it was. Pixels set
// this way have no source file, so they stay in memory.
bool KGraphic::loadPixels(int width, int height, const std::vector<uint32_t>& argb) {
    if (width <= 0 || height <= 0 || argb.size() != static_cast<size_t>(width) * height) return false;
    impl_->setPixels(width, height, argb);
    return true;
}

// Copies before letting the pixels go, as the pointer is to the picture's own buffer. For a
// picture from a file this can mean decoding the file on each call.
bool KGraphic::readPixels(std::vector<uint32_t>& argb) const {
    const std::vector<uint32_t>* pixels = impl_->currentPixels();
    if (!pixels) return false;
    argb = *pixels;
    impl_->letPixelsGo();
    return true;
}

// Stays true while the pixels of a file's picture are let go; the width and height remain known as
// well.
bool KGraphic::isLoaded() const {
    return impl_->loaded;
}
int KGraphic::width() const {
    return impl_->width;
}
int KGraphic::height() const {
    return impl_->height;
}

void KGraphic::setTextureQuality(bool bilinear) {
    impl_->bilinear = bilinear;
}
void KGraphic::setAlphaMode(int mode) {
    impl_->alphaMode = mode;
}

void KGraphic::setBlitColor(float r, float g, float b, float a) {
    impl_->red = r;
    impl_->green = g;
    impl_->blue = b;
    impl_->alpha = a;
}

void KGraphic::blitRect(float x1, float y1, float x2, float y2, short dx, short dy, bool flipX, bool flipY) {
    impl_->submitCopy(SDL_BLENDMODE_NONE, x1, y1, x2, y2, dx, dy, flipX, flipY, 1.0f);
}

void KGraphic::blitAlphaRect(float x1, float y1, float x2, float y2, short dx, short dy, bool flipX,
                             bool flipY) {
    impl_->submitCopy(impl_->blendedMode(), x1, y1, x2, y2, dx, dy, flipX, flipY, 1.0f);
}

void KGraphic::blitAlphaRectFx(float x1, float y1, float x2, float y2, short dx, short dy, float angle,
                               float zoom, float alpha, bool flipX, bool flipY, float centreX,
                               float centreY) {
    // Written as negated comparisons so that a NaN, which fails each comparison, is turned away
    // along with empty and reversed rectangles.
    if (!(x2 - x1 > 0) || !(y2 - y1 > 0) || !(zoom > 0) || impl_->invisible(impl_->blendedMode(), alpha))
        return;
    // A turn, zoom or pivot that is no number, or a copy zoomed past where a float still tells one pixel
    // from the next, lands nowhere that can be told: nothing is drawn (rather than pixels nobody tracks).
    constexpr float kFar = 1 << 24;
    // The limit is 16777216; from there on a float skips whole numbers, so 16777217 cannot be
    // held.
    const auto near = [](float v) { return std::fabs(v) < kFar; }; // false for no number
    if (!std::isfinite(angle) || !near(centreX) || !near(centreY) || !near((x2 - x1) * zoom) ||
        !near((y2 - y1) * zoom))
        return;
    // Most sprites are drawn this way unturned and at their size: the plain copy lands on the same pixels,
    // and a software renderer does it without the intermediate surfaces of a transformed copy.
    const auto whole = [](float v) { return v == std::floor(v); };
    // Fractional source edges take the other path: the plain copy rounds each edge to a whole
    // pixel, while a transformed one keeps the fractions in its destination.
    if (angle == 0 && zoom == 1 && whole(x1) && whole(y1) && whole(x2) && whole(y2)) {
        impl_->submitCopy(impl_->blendedMode(), x1, y1, x2, y2, dx, dy, flipX, flipY, alpha);
        return;
    }
    kit::Draw d = impl_->draw(kit::Draw::Transformed, x1, y1, x2, y2, dx, dy, flipX, flipY, alpha);
    d.angle = angle;
    d.zoom = zoom;
    d.centreX = centreX;
    d.centreY = centreY;
    const KGraphicImpl::Transform t = impl_->transform(d);
    d.clippable = t.stretched;
    if (t.stretched) {
        d.box = t.whole;
    } else {
        // The turned rectangle lies within the circle about its pivot through its farthest corner.
        const float px = t.dst.x + t.centre.x, py = t.dst.y + t.centre.y;
        // The distance from the pivot to the farther edge each way. A 30 x 40 rectangle at 0, 0
        // turned about its middle has 15 and 20, hence a radius of 25 and a reach of -10 to 40
        // across; with the two pixels added on each side the box is 54 wide.
        const float rx = std::max(std::fabs(px - t.dst.x), std::fabs(t.dst.x + t.dst.w - px)),
                    ry = std::max(std::fabs(py - t.dst.y), std::fabs(t.dst.y + t.dst.h - py));
        const float radius = angle == 0 ? 0 : std::sqrt(rx * rx + ry * ry);
        const float left = angle == 0 ? t.dst.x : px - radius, top = angle == 0 ? t.dst.y : py - radius;
        const float right = angle == 0 ? t.dst.x + t.dst.w : px + radius,
                    bottom = angle == 0 ? t.dst.y + t.dst.h : py + radius;
        const int bx = static_cast<int>(std::floor(left)) - 2, by = static_cast<int>(std::floor(top)) - 2;
        d.box = {bx, by, static_cast<int>(std::ceil(right)) + 2 - bx,
                 static_cast<int>(std::ceil(bottom)) + 2 - by};
    }
    kit::submitDraw(d);
}

// Uses nothing of the picture: the colour comes from the arguments, not from setBlitColor.
void KGraphic::fillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    if (!kit::renderContext().renderer) return;
    kit::Draw d = kit::blankDraw();
    d.op = kit::Draw::Fill;
    d.x1 = x1;
    d.y1 = y1;
    d.x2 = x2;
    d.y2 = y2;
    d.red = r;
    d.green = g;
    d.blue = b;
    d.colourAlpha = a;
    d.box = KGraphicImpl::fillArea(d);
    // Reversed rectangles end here, and so do those too thin to reach a pixel: 3.1 to 3.4 rounds
    // to 3 on both sides.
    if (d.box.w <= 0 || d.box.h <= 0) return;
    kit::submitDraw(d);
}

namespace kit {

// Carries out one record. The clip travels in the shared render context, since run, copy and
// transformed take no such argument, and it is reset at the end so that it does not leak into
// later drawing.
void runDraw(const Draw& d, const SDL_Rect& clip) {
    RenderContext& c = renderContext();
    c.clip = clip;
    switch (d.op) {
    case Draw::Clear:
        if (SDL_Surface* surface = framePixels()) {
            // SDL may still have earlier commands queued. They must reach the surface before it is
            // written directly, or they would land on top of the cleared pixels.
            SDL_RenderFlush(c.renderer);
            SDL_FillRect(surface, &clip, SDL_MapRGBA(surface->format, 0, 0, 0, 255));
        }
        break;
    case Draw::Fill: {
        const SDL_Rect rect = KGraphicImpl::fillArea(d);
        settleClear();
        SDL_SetRenderDrawBlendMode(c.renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(c.renderer, KGraphicImpl::toByte(d.red), KGraphicImpl::toByte(d.green),
                               KGraphicImpl::toByte(d.blue), KGraphicImpl::toByte(d.colourAlpha));
        SDL_RenderFillRect(c.renderer, &rect);
        break;
    }
    case Draw::Copy:
    case Draw::Transformed:
        d.impl->run(d);
        break;
    }
    c.clip = RenderContext::kNoClip;
}

// Keeps the count that the destructor, setPixels and finishLoad test before they touch the pixels.
// Each hold needs a matching release, and the picture must not be null.
void holdPicture(KGraphicImpl* impl, int change) {
    impl->held += change;
}

} // namespace kit

// Makes the window's present content the picture; if there is no window or reading fails, the old
// content stays. setPixels checks no sizes, so readPixels has to deliver exactly the context's
// width times height.
void KGraphic::grabBackBuffer(int) {
    KWindow* window = KWindow::current();
    std::vector<uint32_t> argb;
    if (!window || !window->readPixels(argb)) return;
    const kit::RenderContext& c = kit::renderContext();
    impl_->setPixels(c.width, c.height, std::move(argb));
}
