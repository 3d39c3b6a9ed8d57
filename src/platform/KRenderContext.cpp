/*
 * Holds the one shared render context and the rules for when it is cleared, read and pointed at a
 * target. A clear is only noted by requestClear; settleClear carries it out or drops it when the
 * next draw, read or present calls it. Texture holders are kept by address, so that all textures
 * can be destroyed together before their renderer goes.
 */
#include "KRenderContext.h"

#include "KFrameRecorder.h"

#include <unordered_set>

namespace kit {

namespace {
std::unordered_set<SDL_Texture**>& textures() {
    static std::unordered_set<SDL_Texture**> set;
    return set;
}
} // namespace

RenderContext& renderContext() {
    static RenderContext context;
    return context;
}

void chooseDrawTarget() {
    RenderContext& c = renderContext();
    if (!c.renderer) return;
    c.direct = false;
    // The frame's own renderer has nowhere else to draw.
    if (c.frame) return;
    int outputW = 0, outputH = 0;
    if (c.window && c.playfield && c.software &&
        SDL_GetRendererOutputSize(c.renderer, &outputW, &outputH) == 0)
        c.direct = outputW == c.width && outputH == c.height;
    // A null playfield also selects the renderer's default target here, even though direct stays
    // false.
    SDL_SetRenderTarget(c.renderer, c.direct ? nullptr : c.playfield);
}

void requestClear() {
    renderContext().clearPending = true;
}

void settleClear(bool coversAll) {
    RenderContext& c = renderContext();
    if (!c.clearPending) return;
    // The request is dropped even when nothing is cleared, because a covering draw overwrites
    // every pixel the clear would have blackened.
    c.clearPending = false;
    if (coversAll || !c.renderer) return;
    SDL_SetRenderDrawColor(c.renderer, 0, 0, 0, 255);
    SDL_RenderClear(c.renderer);
    // Cleared outside the frame's draws (they clear by a draw of their own).
    forgetFrames();
}

SDL_Surface* framePixels() {
    const RenderContext& c = renderContext();
    // Runs of pixels are counted in 16 bits.
    if (!c.frame || !copiesByRows() || c.width > 0xFFFF || c.height > 0xFFFF) return nullptr;
    return c.frame;
}

// The set keeps the address of the holder's pointer, and releaseAllTextures writes through it, so
// a holder must be unregistered before it moves or dies.
void registerTexture(SDL_Texture** holder) {
    textures().insert(holder);
}
void unregisterTexture(SDL_Texture** holder) {
    textures().erase(holder);
}

void releaseAllTextures() {
    // The renderer that drew the last frame is going.
    forgetFrames();
    for (SDL_Texture** holder : textures()) {
        if (*holder) SDL_DestroyTexture(*holder);
        *holder = nullptr;
    }
    textures().clear();
}

bool readPlayfield(uint32_t* argb, int width, int height) {
    RenderContext& c = renderContext();
    if (!c.renderer) return false;
    drawHeldNow();
    // A clear still pending has to reach the pixels before they are read back.
    settleClear();
    SDL_Rect rect{0, 0, width, height};
    if (SDL_RenderReadPixels(c.renderer, &rect, SDL_PIXELFORMAT_ARGB8888, argb, width * 4) != 0) return false;
    for (int i = 0; i < width * height; ++i)
        argb[i] |= 0xFF000000u;
    return true;
}

} // namespace kit
