#pragma once
// Inside the platform layer only: what a picture is made of. Its pixels, textures and draws are in
// KGraphic.cpp; its copies by rows and runs straight into the window's pixels in KGraphicRows.cpp.
#include "KFrameRecorder.h"
#include "KPictureCodecs.h"
#include "KRenderContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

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

    ~KGraphicImpl();

    void dropTintedPixels();

    void dropTexture();

    void dropTints();

    // `again`: the same pixels decoded once more from their file, so what was made from them still holds.
    void setPixels(int w, int h, std::vector<uint32_t> argb, bool again = false);

    // Reads and decodes `file` as a picture of the given quality; touches no picture, so any thread may.
    static bool decodeOnly(const std::string& file, bool quality, kit::DecodedPicture& picture);

    // The decoded file becomes the picture's pixels.
    void adopt(const std::string& file, bool quality, kit::DecodedPicture& picture, bool again = false);

    // Decodes `file` into the picture; false (and nothing changed) when it cannot be read.
    bool decodeFile(const std::string& file, bool quality, bool again = false);

    // What loadPicture leaves: the decoded picture with its pixels let go, or an empty picture.
    bool finishLoad(bool decoded);

    // The pixels, decoded again from the file where they were let go.
    const std::vector<uint32_t>* currentPixels();

    // Only where the file can give them back.
    void letPixelsGo();

    SDL_Texture* ensureTexture();

    // The picture with colour (r, g, b) multiplied in as SDL's blitter does it, or nullptr where the
    // renderer does not draw in software or too many colours are in use.
    SDL_Texture* tintedTexture(Uint8 r, Uint8 g, Uint8 b);

    static Uint8 toByte(float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }

    // The picture's blit colour (times an extra alpha), blend mode and filtering, set before every copy.
    // A copy at the picture's own size samples every pixel at its centre, where filtering gives the pixel
    // itself: it is asked for without, as a graphics driver that draws in software filters at a cost.
    SDL_Texture* prepare(SDL_BlendMode blend, float extraAlpha, bool unscaled = false);

    void makeRuns();

    // The window's own pixels where this copy can be done by runs, else nullptr.

    // The columns [x1, x2) and rows [y1, y2) of `dst` on the window surface (and inside the frame's
    // rectangle being drawn, see KFrameRecorder), once the pending clear is
    // settled and what SDL still holds queued has landed, so that a copy by rows goes on top of both.
    struct Clip {
        int x1, x2, y1, y2;
    };
    static Clip settleAndClip(const SDL_Surface& surface, const SDL_Rect& dst, bool coversAll = false);

    // What a copy by runs multiplies the picture by (0 to 255 each) and how it lays it on.
    struct Mix {
        uint32_t r = 255, g = 255, b = 255, a = 255;
        bool add = false;
        bool plain() const { return (r & g & b & a) == 255 && !add; }
    };

    // The picture in colour `mix` for a copy by runs (see TintedPixels), or nullptr where that colour
    // is not worth a copy or the copies would take too much.
    const uint32_t* tintedPixelsFor(const Mix& mix);

    // A pixel of TintedPixels over the destination, as mixPixel weighs it.
    static uint32_t overTinted(uint32_t s, uint32_t d);

    // Copies source rectangle `src` to `dst` (same size, mirrored as asked) as it is, every pixel; false
    // where it cannot (nothing drawn). SDL's own plain copy writes past the caches, so the sprites blended
    // over a background it copied would each fetch the screen from memory again.
    bool copyByRows(const SDL_Rect& src, const SDL_Rect& dst, bool flipX, bool flipY, bool coversAll);

    // Copies source rectangle `src` to `dst` (same size, mirrored as asked) by runs, blended or added;
    // false where it cannot (nothing drawn).
    bool blendByRuns(const SDL_Rect& src, const SDL_Rect& dst, bool flipX, bool flipY, const Mix& mix);

    // Copies source rectangle `src` stretched to `dst` (unturned, mirrored as asked), blended or added by
    // `mix`, filtered as the picture asks; false where it cannot (nothing drawn). SDL's software renderer
    // stretches into a surface of its own first and blends that, every draw.
    bool stretchByRows(const SDL_Rect& src, const SDL_Rect& dst, bool flipX, bool flipY, const Mix& mix);

    // Pixel a weighed against pixel b by f (0 to 256 of b), two channels at a time: each weighed product
    // stays within its 16 bits.
    static uint32_t weigh(uint32_t a, uint32_t b, uint32_t f);

    // Two rows of pixels weighed across, weighed down by `fv` (0 to 255 of the bottom row) and laid over
    // the destination's `n` pixels by `mix`, exactly as lerp and mixPixel do it pixel by pixel.
    static void mixRowDown(const uint32_t* top, const uint32_t* bottom, uint32_t fv, uint32_t* to, int n,
                           const Mix& mix);

    // Source over destination as SDL's software blitter weighs it, two channels at a time.
    static uint32_t blendPixel(uint32_t s, uint32_t d);

    // The colour channels of `s` multiplied by `mix`'s colour, then weighed by `a` (0 to 255) where it lets
    // something show through, as 0xRRGGBB.
    static uint32_t tintAndWeigh(uint32_t s, const Mix& mix, uint32_t a);

    // Source with colour and alpha multiplied in, blended or added, as SDL's blitter for that does it.
    static uint32_t mixPixel(uint32_t s, uint32_t d, const Mix& m);

    // A blended copy at alpha 0 leaves every pixel as it was, yet SDL's software blitter for a faded
    // picture goes through all of them the slow way: the game keeps hidden lamps and bars drawn at 0.
    bool invisible(SDL_BlendMode blend, float extraAlpha) const {
        return blend != SDL_BLENDMODE_NONE && toByte(alpha * extraAlpha) == 0;
    }

    SDL_BlendMode blendedMode() const { return alphaMode == 0 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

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
                  bool flipY, float extraAlpha, CopyPlan& p) const;

    void copy(SDL_BlendMode blend, float x1, float y1, float x2, float y2, int dx, int dy, bool flipX,
              bool flipY, float extraAlpha = 1.0f);

    // A draw of (x1, y1)-(x2, y2) of this picture to (dx, dy), with its colour and modes as they are now.
    kit::Draw draw(kit::Draw::Op op, float x1, float y1, float x2, float y2, int dx, int dy, bool flipX,
                   bool flipY, float extraAlpha);

    void submitCopy(SDL_BlendMode blend, float x1, float y1, float x2, float y2, int dx, int dy, bool flipX,
                    bool flipY, float extraAlpha);

    // Where a zoomed or turned copy lands. `stretched`: drawn by our own rows into `whole` (unturned, its
    // source inside the picture); otherwise SDL draws it into `dst` turned about `centre`.
    struct Transform {
        SDL_Rect src, whole;
        SDL_FRect dst;
        SDL_FPoint centre;
        bool stretched;
    };
    Transform transform(const kit::Draw& d) const;

    void transformed(const kit::Draw& d);

    // Draws `d` with the colour and modes it was asked with (the picture may have others by now).
    void run(const kit::Draw& d);

    // A filled rectangle in corner form; half pixels round up, so (-0.5, -0.5)-(800, 600) is exactly the
    // playfield.
    static SDL_Rect fillArea(const kit::Draw& d);
};
