#include "KGraphic.h"

#include "KFrameRecorder.h"
#include "KPaths.h"
#include "KPictureCodecs.h"
#include "KRenderContext.h"
#include "KSideBySide.h"
#include "KWindow.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cmath>
#include <list>

// A picture loaded from a file keeps no decoded pixels of its own: it is decoded when its texture is made
// (on first use, and again for a new renderer) or its pixels are read back, and the texture is the one
// copy that stays (the pictures the game loads run to well over a hundred megabytes). Pixels given by the
// program have no file to come from and are kept for the picture's whole life.
struct KGraphicImpl {
    int width = 0;
    int height = 0;
    bool loaded = false;
    std::vector<uint32_t> pixels;
    std::string sourceFile; // empty: `pixels` is the only copy
    bool sourceQuality = true;
    bool opaque = false; // no pixel lets anything show through
    SDL_Texture* texture = nullptr;
    Uint32 textureFormat = 0;
    bool textureStale = true;
    // Software renderer only: copies of the picture with a blit colour multiplied in. SDL's software
    // blitter that multiplies the colour per pixel is several times slower than its plain blending one,
    // and text is drawn in a handful of colours, glyph by glyph, every frame.
    struct Tint {
        uint32_t rgb = 0;
        SDL_Texture* texture = nullptr;
    };
    std::list<Tint> tints; // a list: the renderer's registry holds the address of each texture
    static constexpr size_t kMaxTints = 8;
    // What all tinted copies together may take; past it colours are multiplied per draw again.
    static constexpr size_t kTintBudget = 16u << 20;
    static inline size_t tintBytes = 0;
    // Software renderer drawing straight into the window only: blended copies without colour are done
    // here rather than by SDL, a row at a time by runs of pixels (transparent runs skipped, opaque runs
    // copied, only the edges blended), where SDL's blitter weighs every pixel of the rectangle. The
    // picture keeps its pixels from its first such copy on.
    struct Run {
        uint16_t x, length;
        bool opaque;
    };
    std::vector<uint32_t> rowRuns; // index of each row's first run in `runs`, height + 1 entries
    std::vector<Run> runs;
    // Copies by runs in a blit colour, fully opaque, without adding: the picture with the colour multiplied
    // in and each colour weighed by its pixel's alpha, as the per-pixel mix would work them out, so that
    // opaque runs are copied and only the edges are weighed (patients and their beds are drawn in their
    // colours every frame).
    struct TintedPixels {
        uint32_t rgb = 0;
        std::vector<uint32_t> argb;
    };
    std::vector<TintedPixels> tintedPixels;
    static inline size_t tintedPixelBytes = 0;
    bool keepPixels = false;
    bool bilinear = true;
    int alphaMode = 1;
    float red = 1, green = 1, blue = 1, alpha = 1;
    // Who the picture is in a frame's fingerprints: a serial no other picture gets, and how many times its
    // pixels were given anew.
    static inline uint64_t serials = 0;
    const uint64_t serial = ++serials;
    uint64_t generation = 0;
    int held = 0; // draws of a frame not drawn yet

    ~KGraphicImpl() {
        if (held > 0) kit::drawHeldNow();
        dropTexture();
        dropTintedPixels();
    }

    void dropTintedPixels() {
        for (const TintedPixels& t : tintedPixels)
            tintedPixelBytes -= t.argb.size() * 4;
        tintedPixels.clear();
    }

    void dropTexture() {
        if (texture) SDL_DestroyTexture(texture);
        texture = nullptr;
        kit::unregisterTexture(&texture);
        dropTints();
    }

    void dropTints() {
        for (Tint& t : tints) {
            if (t.texture) SDL_DestroyTexture(t.texture);
            kit::unregisterTexture(&t.texture);
        }
        tintBytes -= tints.size() * size_t(width) * size_t(height) * 4;
        tints.clear();
    }

    // `again`: the same pixels decoded once more from their file, so what was made from them still holds.
    void setPixels(int w, int h, std::vector<uint32_t> argb, bool again = false) {
        if (!again) {
            // Draws of this frame not drawn yet were asked for with the pixels it has now.
            if (held > 0) kit::drawHeldNow();
            ++generation;
            dropTints();
            dropTintedPixels();
        }
        if (w != width || h != height) dropTexture();
        width = w;
        height = h;
        pixels = std::move(argb);
        rowRuns.clear();
        runs.clear();
        opaque = std::all_of(pixels.begin(), pixels.end(), [](uint32_t v) { return (v >> 24) == 0xFF; });
        sourceFile.clear();
        loaded = true;
        textureStale = true;
    }

    // Reads and decodes `file` as a picture of the given quality; touches no picture, so any thread may.
    static bool decodeOnly(const std::string& file, bool quality, kit::DecodedPicture& picture) {
        std::string bytes;
        if (!KFile::readAll(file, bytes) || !kit::decodePicture(bytes, file, picture)) return false;
        if (!quality) kit::reduceTo16Bit(picture.argb);
        return true;
    }

    // The decoded file becomes the picture's pixels.
    void adopt(const std::string& file, bool quality, kit::DecodedPicture& picture, bool again = false) {
        setPixels(picture.width, picture.height, std::move(picture.argb), again);
        sourceFile = file;
        sourceQuality = quality;
    }

    // Decodes `file` into the picture; false (and nothing changed) when it cannot be read.
    bool decodeFile(const std::string& file, bool quality, bool again = false) {
        kit::DecodedPicture picture;
        if (!decodeOnly(file, quality, picture)) return false;
        adopt(file, quality, picture, again);
        return true;
    }

    // What loadPicture leaves: the decoded picture with its pixels let go, or an empty picture.
    bool finishLoad(bool decoded) {
        if (!decoded) {
            // Draws of this frame not drawn yet were asked for with the pixels it has until now.
            if (held > 0) kit::drawHeldNow();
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

    // The pixels, decoded again from the file where they were let go.
    const std::vector<uint32_t>* currentPixels() {
        if (!loaded) return nullptr;
        if (pixels.empty() && !sourceFile.empty()) {
            const std::string file = sourceFile;
            SDL_Texture* kept = texture;
            const bool stale = textureStale;
            if (!decodeFile(file, sourceQuality, true)) return nullptr;
            // The same file gives the same pixels: a texture made from them is still good.
            if (kept == texture) textureStale = stale;
        }
        return &pixels;
    }

    // Only where the file can give them back.
    void letPixelsGo() {
        if (sourceFile.empty() || keepPixels) return;
        std::vector<uint32_t>().swap(pixels);
    }

    SDL_Texture* ensureTexture() {
        SDL_Renderer* renderer = kit::renderContext().renderer;
        if (!loaded || !renderer) return nullptr;
        if (texture && !textureStale) return texture;
        const std::vector<uint32_t>* argb = currentPixels();
        if (!argb) return nullptr;
        // Pixels of the same size reuse the texture unless they let something show through where the
        // old ones did not (or the other way round).
        const Uint32 format = opaque ? kit::renderContext().opaqueFormat() : Uint32{SDL_PIXELFORMAT_ARGB8888};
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
        textureStale = false;
        letPixelsGo();
        return texture;
    }

    // The picture with colour (r, g, b) multiplied in as SDL's blitter does it, or nullptr where the
    // renderer does not draw in software or too many colours are in use.
    SDL_Texture* tintedTexture(Uint8 r, Uint8 g, Uint8 b) {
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
        if (!slot && (tints.size() >= kMaxTints || tintBytes + bytes > kTintBudget)) return nullptr;
        const std::vector<uint32_t>* argb = currentPixels();
        if (!argb) return nullptr;
        std::vector<uint32_t> tinted(*argb);
        letPixelsGo();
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
        slot->rgb = rgb;
        slot->texture = t;
        kit::registerTexture(&slot->texture);
        return t;
    }

    static Uint8 toByte(float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }

    // The picture's blit colour (times an extra alpha), blend mode and filtering, set before every copy.
    // A copy at the picture's own size samples every pixel at its centre, where filtering gives the pixel
    // itself: it is asked for without, as a graphics driver that draws in software filters at a cost.
    SDL_Texture* prepare(SDL_BlendMode blend, float extraAlpha, bool unscaled = false) {
        SDL_Texture* t = ensureTexture();
        if (!t) return nullptr;
        SDL_SetTextureBlendMode(t, blend);
        SDL_SetTextureColorMod(t, toByte(red), toByte(green), toByte(blue));
        SDL_SetTextureAlphaMod(t, toByte(alpha * extraAlpha));
        SDL_SetTextureScaleMode(t, bilinear && !unscaled ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        return t;
    }

    void makeRuns() {
        rowRuns.assign(1, 0);
        runs.clear();
        for (int y = 0; y < height; ++y) {
            const uint32_t* row = pixels.data() + static_cast<size_t>(y) * width;
            for (int x = 0; x < width;) {
                const uint32_t a = row[x] >> 24;
                int end = x + 1;
                if (a == 0) {
                    while (end < width && (row[end] >> 24) == 0)
                        ++end;
                } else {
                    const bool full = a == 0xFF;
                    while (end < width && (row[end] >> 24) != 0 && ((row[end] >> 24) == 0xFF) == full)
                        ++end;
                    runs.push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(end - x), full});
                }
                x = end;
            }
            rowRuns.push_back(static_cast<uint32_t>(runs.size()));
        }
    }

    // The window's own pixels where this copy can be done by runs, else nullptr.
    static SDL_Surface* runTarget() { return kit::windowPixels(); }

    // The columns [x1, x2) and rows [y1, y2) of `dst` on the window surface (and inside the frame's
    // rectangle being drawn, see KFrameRecorder), once the pending clear is
    // settled and what SDL still holds queued has landed, so that a copy by rows goes on top of both.
    struct Clip {
        int x1, x2, y1, y2;
    };
    static Clip settleAndClip(const SDL_Surface& surface, const SDL_Rect& dst, bool coversAll = false) {
        const kit::RenderContext& c = kit::renderContext();
        kit::settleClear(coversAll);
        SDL_RenderFlush(c.renderer);
        return {std::max({dst.x, 0, c.clip.x}),
                std::min({dst.x + dst.w, c.width, surface.w, c.clip.x + c.clip.w}),
                std::max({dst.y, 0, c.clip.y}),
                std::min({dst.y + dst.h, c.height, surface.h, c.clip.y + c.clip.h})};
    }

    // What a copy by runs multiplies the picture by (0 to 255 each) and how it lays it on.
    struct Mix {
        uint32_t r = 255, g = 255, b = 255, a = 255;
        bool add = false;
        bool plain() const { return (r & g & b & a) == 255 && !add; }
    };

    // The picture in colour `mix` for a copy by runs (see TintedPixels), or nullptr where that colour
    // is not worth a copy or the copies would take too much.
    const uint32_t* tintedPixelsFor(const Mix& mix) {
        if (mix.add || mix.a != 255 || (mix.r & mix.g & mix.b) == 255) return nullptr;
        const uint32_t rgb = mix.r << 16 | mix.g << 8 | mix.b;
        for (const TintedPixels& t : tintedPixels)
            if (t.rgb == rgb) return t.argb.data();
        const size_t bytes = pixels.size() * 4;
        if (tintedPixels.size() >= kMaxTints || tintedPixelBytes + bytes > kTintBudget) return nullptr;
        TintedPixels& t = tintedPixels.emplace_back();
        t.rgb = rgb;
        t.argb.resize(pixels.size());
        for (size_t i = 0; i < pixels.size(); ++i) {
            const uint32_t v = pixels[i], a = v >> 24;
            uint32_t r = ((v >> 16) & 0xFF) * mix.r / 255, g = ((v >> 8) & 0xFF) * mix.g / 255,
                     b = (v & 0xFF) * mix.b / 255;
            if (a < 255) {
                r = r * a / 255;
                g = g * a / 255;
                b = b * a / 255;
            }
            t.argb[i] = a << 24 | r << 16 | g << 8 | b;
        }
        tintedPixelBytes += bytes;
        return t.argb.data();
    }

    // A pixel of TintedPixels over the destination, as mixPixel weighs it.
    static uint32_t overTinted(uint32_t s, uint32_t d) {
        const uint32_t sa = s >> 24, keep = 255 - sa;
        const uint32_t dr = ((s >> 16) & 0xFF) + keep * ((d >> 16) & 0xFF) / 255,
                       dg = ((s >> 8) & 0xFF) + keep * ((d >> 8) & 0xFF) / 255,
                       db = (s & 0xFF) + keep * (d & 0xFF) / 255, da = sa + keep * (d >> 24) / 255;
        return da << 24 | dr << 16 | dg << 8 | db;
    }

    // Copies source rectangle `src` to `dst` (same size, mirrored as asked) as it is, every pixel; false
    // where it cannot (nothing drawn). SDL's own plain copy writes past the caches, so the sprites blended
    // over a background it copied would each fetch the screen from memory again.
    bool copyByRows(const SDL_Rect& src, const SDL_Rect& dst, bool flipX, bool flipY, bool coversAll) {
        SDL_Surface* surface = runTarget();
        if (!surface) return false;
        const std::vector<uint32_t>* argb = currentPixels();
        if (!argb) return false;
        keepPixels = true;
        const auto [x1, x2, y1, y2] = settleAndClip(*surface, dst, coversAll);
        if (x1 >= x2 || y1 >= y2) return true;
        for (int y = y1; y < y2; ++y) {
            const int sy = flipY ? src.y + (dst.y + dst.h - 1 - y) : src.y + (y - dst.y);
            const uint32_t* from = argb->data() + static_cast<size_t>(sy) * width;
            auto* row =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
            if (flipX) {
                // Source column sx lands on column `mirror - sx`.
                const int mirror = dst.x + dst.w - 1 + src.x;
                std::reverse_copy(from + (mirror - (x2 - 1)), from + (mirror - x1) + 1, row + x1);
            } else {
                std::copy(from + src.x + (x1 - dst.x), from + src.x + (x2 - dst.x), row + x1);
            }
        }
        return true;
    }

    // Copies source rectangle `src` to `dst` (same size, mirrored as asked) by runs, blended or added;
    // false where it cannot (nothing drawn).
    bool blendByRuns(const SDL_Rect& src, const SDL_Rect& dst, bool flipX, bool flipY, const Mix& mix) {
        SDL_Surface* surface = runTarget();
        if (!surface) return false;
        const std::vector<uint32_t>* argb = currentPixels();
        if (!argb) return false;
        keepPixels = true;
        if (rowRuns.empty()) makeRuns();
        const auto [x1, x2, y1, y2] = settleAndClip(*surface, dst);
        if (x1 >= x2 || y1 >= y2) return true;
        // The source column of a destination column, and the source columns that land inside [x1, x2).
        auto sourceX = [&](int x) { return flipX ? src.x + (dst.x + dst.w - 1 - x) : src.x + (x - dst.x); };
        const int sx1 = std::min(sourceX(x1), sourceX(x2 - 1)),
                  sx2 = std::max(sourceX(x1), sourceX(x2 - 1)) + 1;
        // Opaque runs are copied where `copyOpaque`, every other pixel is laid on by `edge`.
        auto drawRows = [&](const uint32_t* pixelsFrom, bool copyOpaque, auto edge) {
            for (int y = y1; y < y2; ++y) {
                const int sy = flipY ? src.y + (dst.y + dst.h - 1 - y) : src.y + (y - dst.y);
                const uint32_t* from = pixelsFrom + static_cast<size_t>(sy) * width;
                auto* row =
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
                // A row's runs go left to right: those of the frame (or glyph) asked for are found by halves,
                // not by walking past the rest of the sheet's row.
                const Run* const rowEnd = runs.data() + rowRuns[sy + 1];
                const Run* first =
                    std::partition_point(static_cast<const Run*>(runs.data()) + rowRuns[sy], rowEnd,
                                         [&](const Run& r) { return r.x + r.length <= sx1; });
                for (const Run* run = first; run != rowEnd && run->x < sx2; ++run) {
                    const int a = std::max<int>(run->x, sx1), b = std::min<int>(run->x + run->length, sx2);
                    const bool copied = copyOpaque && run->opaque;
                    if (flipX) {
                        // Mirrored: source column sx lands on column `mirror - sx`.
                        const int mirror = dst.x + dst.w - 1 + src.x;
                        for (int sx = a; sx < b; ++sx) {
                            uint32_t& to = row[mirror - sx];
                            to = copied ? from[sx] : edge(from[sx], to);
                        }
                        continue;
                    }
                    const int shift = dst.x - src.x;
                    if (copied) {
                        std::copy(from + a, from + b, row + a + shift);
                    } else {
                        for (int sx = a; sx < b; ++sx)
                            row[sx + shift] = edge(from[sx], row[sx + shift]);
                    }
                }
            }
        };
        if (mix.plain())
            drawRows(argb->data(), true, [](uint32_t s, uint32_t d) { return blendPixel(s, d); });
        else if (const uint32_t* tinted = tintedPixelsFor(mix))
            drawRows(tinted, true, [](uint32_t s, uint32_t d) { return overTinted(s, d); });
        else
            drawRows(argb->data(), false, [&mix](uint32_t s, uint32_t d) { return mixPixel(s, d, mix); });
        return true;
    }

    // Copies source rectangle `src` stretched to `dst` (unturned, mirrored as asked), blended or added by
    // `mix`, filtered as the picture asks; false where it cannot (nothing drawn). SDL's software renderer
    // stretches into a surface of its own first and blends that, every draw.
    bool stretchByRows(const SDL_Rect& src, const SDL_Rect& dst, bool flipX, bool flipY, const Mix& mix) {
        SDL_Surface* surface = runTarget();
        if (!surface || src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return false;
        const std::vector<uint32_t>* argb = currentPixels();
        if (!argb) return false;
        keepPixels = true;
        const auto [x1, x2, y1, y2] = settleAndClip(*surface, dst);
        if (x1 >= x2 || y1 >= y2) return true;
        // Source positions in 16.16 fixed point of each destination column's and row's centre.
        const auto position = [](int i, int from, int to) {
            return static_cast<int64_t>((2 * i + 1) * static_cast<int64_t>(from) * 65536 / (2 * to)) - 32768;
        };
        const uint32_t* pixelsAt = argb->data();
        // The source columns of every destination column, worked out once for all rows.
        struct Column {
            int u0, u1;
            uint32_t fu;
        };
        static thread_local std::vector<Column> columns;
        columns.resize(static_cast<size_t>(x2 - x1));
        for (int x = x1; x < x2; ++x) {
            int col = x - dst.x;
            if (flipX) col = dst.w - 1 - col;
            Column& k = columns[static_cast<size_t>(x - x1)];
            if (!bilinear) {
                k = {static_cast<int>(static_cast<int64_t>(col) * src.w / dst.w), 0, 0};
                k.u1 = k.u0;
                continue;
            }
            const int64_t u = position(col, src.w, dst.w);
            k.u0 = static_cast<int>(std::clamp<int64_t>(u >> 16, 0, src.w - 1));
            k.u1 = std::min(k.u0 + 1, src.w - 1);
            k.fu = u < 0 ? 0 : static_cast<uint32_t>((u & 0xFFFF) >> 8);
        }
        // The filter is separable: each source row is weighed across once into a row of destination columns,
        // kept while the destination rows that need it come by (two or three of them where a caption or a
        // puff grows), and the destination row weighs the two kept rows down. The weighing is the same as
        // of the four neighbours at once, so the pixels are too.
        static thread_local std::vector<uint32_t> across[2];
        int acrossRow[2] = {-1, -1};
        const auto fill = [&](int slot, int v) {
            std::vector<uint32_t>& out = across[slot];
            out.resize(columns.size());
            const uint32_t* from = pixelsAt + static_cast<size_t>(src.y + v) * width + src.x;
            for (size_t i = 0; i < columns.size(); ++i) {
                const Column& k = columns[i];
                const uint32_t a = from[k.u0], b = from[k.u1];
                out[i] = (a | b) != 0 ? weigh(a, b, k.fu) : 0;
            }
            acrossRow[slot] = v;
        };
        const auto find = [&](int v) { return acrossRow[0] == v ? 0 : acrossRow[1] == v ? 1 : -1; };
        // The rows v0 and v1 weighed across; a row made anew never takes the slot of the other.
        const auto rowsAcross = [&](int v0, int v1) {
            int i0 = find(v0);
            if (i0 < 0) {
                i0 = find(v1) == 0 ? 1 : 0;
                fill(i0, v0);
            }
            int i1 = find(v1);
            if (i1 < 0) {
                i1 = 1 - i0;
                fill(i1, v1);
            }
            return std::pair<const uint32_t*, const uint32_t*>{across[i0].data(), across[i1].data()};
        };
        // The mix's common cases spelled out, so the per-pixel work leaves out what multiplies by one.
        for (int y = y1; y < y2; ++y) {
            int row = y - dst.y;
            if (flipY) row = dst.h - 1 - row;
            int v0, v1;
            uint32_t fv = 0;
            if (!bilinear) {
                v0 = v1 = static_cast<int>(static_cast<int64_t>(row) * src.h / dst.h);
            } else {
                const int64_t v = position(row, src.h, dst.h);
                v0 = static_cast<int>(std::clamp<int64_t>(v >> 16, 0, src.h - 1));
                v1 = std::min(v0 + 1, src.h - 1);
                fv = v < 0 ? 0 : static_cast<uint32_t>((v & 0xFFFF) >> 8);
            }
            const auto [top, bottom] = rowsAcross(v0, v1);
            auto* to =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch) + x1;
            mixRowDown(top, bottom, fv, to, x2 - x1, mix);
        }
        return true;
    }

    // Pixel a weighed against pixel b by f (0 to 256 of b), two channels at a time: each weighed product
    // stays within its 16 bits.
    static uint32_t weigh(uint32_t a, uint32_t b, uint32_t f) {
        const uint32_t rb = (((a & 0xFF00FF) * (256 - f) + (b & 0xFF00FF) * f) >> 8) & 0xFF00FF;
        const uint32_t ag = ((((a >> 8) & 0xFF00FF) * (256 - f) + ((b >> 8) & 0xFF00FF) * f) >> 8) & 0xFF00FF;
        return rb | ag << 8;
    }

    // Two rows of pixels weighed across, weighed down by `fv` (0 to 255 of the bottom row) and laid over
    // the destination's `n` pixels by `mix`, exactly as lerp and mixPixel do it pixel by pixel.
    static void mixRowDown(const uint32_t* top, const uint32_t* bottom, uint32_t fv, uint32_t* to, int n,
                           const Mix& mix) {
        int i = 0;
#if defined(__SSE2__)
        // Two pixels at a time in 16-bit lanes (b, g, r, a each), every step rounded as the scalar one:
        // x / 255 is (x + 1 + (x >> 8)) >> 8, exact for every product of two bytes. A pixel whose weighed
        // alpha is 0 comes out as the destination was, so both pixels are always written.
        const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), full = _mm_set1_epi16(255);
        const __m128i wTop = _mm_set1_epi16(static_cast<int16_t>(256 - fv));
        const __m128i wBottom = _mm_set1_epi16(static_cast<int16_t>(fv));
        const auto lane = [](uint32_t v) { return static_cast<int16_t>(v); };
        const __m128i times = _mm_set_epi16(lane(mix.a), lane(mix.r), lane(mix.g), lane(mix.b), lane(mix.a),
                                            lane(mix.r), lane(mix.g), lane(mix.b));
        const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
        const auto div255 = [&](__m128i x) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
        };
        for (; i + 2 <= n; i += 2) {
            // Nothing shows where all four neighbours of both pixels are transparent.
            if (((top[i] | top[i + 1] | bottom[i] | bottom[i + 1]) >> 24) == 0) continue;
            const __m128i a =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + i)), zero);
            const __m128i b =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom + i)), zero);
            const __m128i s =
                _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, wTop), _mm_mullo_epi16(b, wBottom)), 8);
            // Colour and alpha multiplied in, then the colour by the alpha.
            const __m128i t = div255(_mm_mullo_epi16(s, times));
            const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xFF), 0xFF);
            const __m128i by =
                _mm_or_si128(_mm_andnot_si128(alphaLanes, alpha), _mm_and_si128(alphaLanes, full));
            const __m128i p = div255(_mm_mullo_epi16(t, by));
            auto* at = reinterpret_cast<__m128i*>(to + i);
            const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(at), zero);
            __m128i out;
            if (mix.add)
                out = _mm_min_epi16(_mm_add_epi16(_mm_andnot_si128(alphaLanes, p), d), full);
            else
                out = _mm_add_epi16(p, div255(_mm_mullo_epi16(d, _mm_sub_epi16(full, alpha))));
            _mm_storel_epi64(at, _mm_packus_epi16(out, out));
        }
#endif
        for (; i < n; ++i) {
            const uint32_t a = top[i], b = bottom[i];
            if (((a | b) >> 24) == 0) continue;
            const uint32_t s = weigh(a, b, fv);
            if (s >> 24) to[i] = mixPixel(s, to[i], mix);
        }
    }

    // Source over destination as SDL's software blitter weighs it, two channels at a time.
    static uint32_t blendPixel(uint32_t s, uint32_t d) {
        const uint32_t alpha = s >> 24;
        uint32_t rb = d & 0xFF00FF;
        rb = (rb + (((s & 0xFF00FF) - rb) * alpha >> 8)) & 0xFF00FF;
        uint32_t g = d & 0xFF00;
        g = (g + (((s & 0xFF00) - g) * alpha >> 8)) & 0xFF00;
        const uint32_t da = d >> 24;
        return rb | g | ((alpha + (da * (alpha ^ 0xFF) >> 8)) << 24);
    }

    // Source with colour and alpha multiplied in, blended or added, as SDL's blitter for that does it.
    static uint32_t mixPixel(uint32_t s, uint32_t d, const Mix& m) {
        const uint32_t sa = (s >> 24) * m.a / 255;
        if (sa == 0) return d;
        uint32_t sr = ((s >> 16) & 0xFF) * m.r / 255, sg = ((s >> 8) & 0xFF) * m.g / 255,
                 sb = (s & 0xFF) * m.b / 255;
        if (sa < 255) {
            sr = sr * sa / 255;
            sg = sg * sa / 255;
            sb = sb * sa / 255;
        }
        uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF, da = d >> 24;
        if (m.add) {
            dr = std::min(sr + dr, 255u);
            dg = std::min(sg + dg, 255u);
            db = std::min(sb + db, 255u);
        } else {
            dr = sr + (255 - sa) * dr / 255;
            dg = sg + (255 - sa) * dg / 255;
            db = sb + (255 - sa) * db / 255;
            da = sa + (255 - sa) * da / 255;
        }
        return da << 24 | dr << 16 | dg << 8 | db;
    }

    // A blended copy at alpha 0 leaves every pixel as it was, yet SDL's software blitter for a faded
    // picture goes through all of them the slow way: the game keeps hidden lamps and bars drawn at 0.
    bool invisible(SDL_BlendMode blend, float extraAlpha) const {
        return blend != SDL_BLENDMODE_NONE && toByte(alpha * extraAlpha) == 0;
    }

    SDL_BlendMode blendedMode() const {
        return alphaMode == 0 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    }

    // Where an unrotated copy of (x1, y1)-(x2, y2) to (dx, dy) lands, and how; false where it draws nothing.
    // A source reaching past the picture is cut, and the destination with it, so that nothing is stretched.
    struct CopyPlan {
        SDL_Rect src, dst;
        SDL_BlendMode blend;
        Uint8 r, g, b, a;
        bool coversAll;
        // Drawn by our own rows and runs, which keep to any rectangle they are cut to.
        bool byRows() const { return blend != SDL_BLENDMODE_NONE || (r & g & b) == 0xFF; }
    };
    bool planCopy(SDL_BlendMode blend, float x1, float y1, float x2, float y2, int dx, int dy, bool flipX,
                  bool flipY, float extraAlpha, CopyPlan& p) const {
        int sx1 = static_cast<int>(std::lround(x1)), sy1 = static_cast<int>(std::lround(y1));
        int sx2 = static_cast<int>(std::lround(x2)), sy2 = static_cast<int>(std::lround(y2));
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
        p.dst = {dx + (flipX ? sx2 - cx2 : cx1 - sx1), dy + (flipY ? sy2 - cy2 : cy1 - sy1), p.src.w,
                 p.src.h};
        const kit::RenderContext& c = kit::renderContext();
        p.coversAll = blend == SDL_BLENDMODE_NONE && p.dst.x <= 0 && p.dst.y <= 0 &&
                      p.dst.x + p.dst.w >= c.width && p.dst.y + p.dst.h >= c.height;
        return true;
    }

    void copy(SDL_BlendMode blend, float x1, float y1, float x2, float y2, int dx, int dy, bool flipX,
              bool flipY, float extraAlpha = 1.0f) {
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

    // A draw of this picture with its colour and modes as they are now.
    kit::Draw draw(kit::Draw::Op op) {
        kit::Draw d = kit::blankDraw();
        d.op = op;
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

    void submitCopy(SDL_BlendMode blend, float x1, float y1, float x2, float y2, int dx, int dy, bool flipX,
                    bool flipY, float extraAlpha) {
        CopyPlan p;
        if (!planCopy(blend, x1, y1, x2, y2, dx, dy, flipX, flipY, extraAlpha, p)) return;
        kit::Draw d = draw(kit::Draw::Copy);
        d.blend = blend;
        d.x1 = x1;
        d.y1 = y1;
        d.x2 = x2;
        d.y2 = y2;
        d.dx = dx;
        d.dy = dy;
        d.flipX = flipX;
        d.flipY = flipY;
        d.alpha = extraAlpha;
        d.box = p.dst;
        d.clippable = p.byRows();
        d.coversAll = p.coversAll;
        kit::submitDraw(d);
    }

    // Where a zoomed or turned copy lands. `stretched`: drawn by our own rows into `whole` (unturned, its
    // source inside the picture); otherwise SDL draws it into `dst` turned about `centre`.
    struct Transform {
        SDL_Rect src, whole;
        SDL_FRect dst;
        SDL_FPoint centre;
        bool stretched;
    };
    Transform transform(const kit::Draw& d) const {
        const float w = d.x2 - d.x1, h = d.y2 - d.y1;
        Transform t;
        t.src = {static_cast<int>(std::lround(d.x1)), static_cast<int>(std::lround(d.y1)),
                 static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
        // Zoom about the centre of the unzoomed destination rectangle, so a zoomed frame keeps its centre.
        const float cx = d.dx + w / 2.0f, cy = d.dy + h / 2.0f;
        t.dst = {cx - w * d.zoom / 2.0f, cy - h * d.zoom / 2.0f, w * d.zoom, h * d.zoom};
        t.centre = {t.dst.w / 2.0f + d.centreX, t.dst.h / 2.0f + d.centreY};
        t.whole = {static_cast<int>(t.dst.x), static_cast<int>(t.dst.y), static_cast<int>(t.dst.w),
                   static_cast<int>(t.dst.h)};
        const SDL_Rect cut{std::max(t.src.x, 0), std::max(t.src.y, 0),
                           std::min(t.src.x + t.src.w, width) - std::max(t.src.x, 0),
                           std::min(t.src.y + t.src.h, height) - std::max(t.src.y, 0)};
        t.stretched = d.angle == 0 && d.centreX == 0 && d.centreY == 0 && cut.w == t.src.w &&
                      cut.h == t.src.h && t.whole.w > 0 && t.whole.h > 0;
        return t;
    }

    void transformed(const kit::Draw& d) {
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

    // Draws `d` with the colour and modes it was asked with (the picture may have others by now).
    void run(const kit::Draw& d) {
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

    // A filled rectangle in corner form; half pixels round up, so (-0.5, -0.5)-(800, 600) is exactly the
    // playfield.
    static SDL_Rect fillArea(const kit::Draw& d) {
        const int x1 = static_cast<int>(std::floor(d.x1 + 0.5f)),
                  y1 = static_cast<int>(std::floor(d.y1 + 0.5f));
        const int x2 = static_cast<int>(std::floor(d.x2 + 0.5f)),
                  y2 = static_cast<int>(std::floor(d.y2 + 0.5f));
        return {x1, y1, x2 - x1, y2 - y1};
    }
};

KGraphic::KGraphic() : impl_(std::make_unique<KGraphicImpl>()) {}
KGraphic::~KGraphic() = default;

bool KGraphic::loadPicture(const std::string& path, bool quality, bool, bool, bool, const char*) {
    return impl_->finishLoad(impl_->decodeFile(KPaths::makeFilePath(path), quality));
}

void KGraphic::loadPictures(std::vector<PictureLoad>& loads) {
    // A few at a time, so that only a few decoded pictures wait at once.
    const size_t batch = kit::kSideBySideBatch;
    for (size_t first = 0; first < loads.size(); first += batch) {
        const size_t count = std::min(loads.size() - first, batch);
        std::vector<std::string> files(count);
        for (size_t i = 0; i < count; ++i)
            files[i] = KPaths::makeFilePath(loads[first + i].path);
        std::vector<kit::DecodedPicture> decoded(count);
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

bool KGraphic::loadPixels(int width, int height, const std::vector<uint32_t>& argb) {
    if (width <= 0 || height <= 0 || argb.size() != static_cast<size_t>(width) * height) return false;
    impl_->setPixels(width, height, argb);
    return true;
}

bool KGraphic::readPixels(std::vector<uint32_t>& argb) const {
    const std::vector<uint32_t>* pixels = impl_->currentPixels();
    if (!pixels) return false;
    argb = *pixels;
    impl_->letPixelsGo();
    return true;
}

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
    if (!(x2 - x1 > 0) || !(y2 - y1 > 0) || !(zoom > 0) || impl_->invisible(impl_->blendedMode(), alpha))
        return;
    // A turn, zoom or pivot that is no number, or a copy zoomed past where a float still tells one pixel
    // from the next, lands nowhere that can be told: nothing is drawn (rather than pixels nobody tracks).
    constexpr float kFar = 1 << 24;
    const auto near = [](float v) { return std::fabs(v) < kFar; }; // false for no number
    if (!std::isfinite(angle) || !near(centreX) || !near(centreY) || !near((x2 - x1) * zoom) ||
        !near((y2 - y1) * zoom))
        return;
    // Most sprites are drawn this way unturned and at their size: the plain copy lands on the same pixels,
    // and a software renderer does it without the intermediate surfaces of a transformed copy.
    const auto whole = [](float v) { return v == std::floor(v); };
    if (angle == 0 && zoom == 1 && whole(x1) && whole(y1) && whole(x2) && whole(y2)) {
        impl_->submitCopy(impl_->blendedMode(), x1, y1, x2, y2, dx, dy, flipX, flipY, alpha);
        return;
    }
    kit::Draw d = impl_->draw(kit::Draw::Transformed);
    d.x1 = x1;
    d.y1 = y1;
    d.x2 = x2;
    d.y2 = y2;
    d.dx = dx;
    d.dy = dy;
    d.angle = angle;
    d.zoom = zoom;
    d.alpha = alpha;
    d.flipX = flipX;
    d.flipY = flipY;
    d.centreX = centreX;
    d.centreY = centreY;
    const KGraphicImpl::Transform t = impl_->transform(d);
    d.clippable = t.stretched;
    if (t.stretched) {
        d.box = t.whole;
    } else {
        // The turned rectangle lies within the circle about its pivot through its farthest corner.
        const float px = t.dst.x + t.centre.x, py = t.dst.y + t.centre.y;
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
    if (d.box.w <= 0 || d.box.h <= 0) return;
    kit::submitDraw(d);
}

namespace kit {

void runDraw(const Draw& d, const SDL_Rect& clip) {
    RenderContext& c = renderContext();
    c.clip = clip;
    switch (d.op) {
    case Draw::Clear:
        if (SDL_Surface* surface = windowPixels()) {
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

void holdPicture(KGraphicImpl* impl, int change) {
    impl->held += change;
}

} // namespace kit

void KGraphic::grabBackBuffer(int) {
    KWindow* window = KWindow::current();
    std::vector<uint32_t> argb;
    if (!window || !window->readPixels(argb)) return;
    const kit::RenderContext& c = kit::renderContext();
    impl_->setPixels(c.width, c.height, std::move(argb));
}
