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
    int outputW = 0, outputH = 0;
    if (c.window && c.playfield && c.software &&
        SDL_GetRendererOutputSize(c.renderer, &outputW, &outputH) == 0)
        c.direct = outputW == c.width && outputH == c.height;
    SDL_SetRenderTarget(c.renderer, c.direct ? nullptr : c.playfield);
}

void requestClear() {
    renderContext().clearPending = true;
}

void settleClear(bool coversAll) {
    RenderContext& c = renderContext();
    if (!c.clearPending) return;
    c.clearPending = false;
    if (coversAll || !c.renderer) return;
    SDL_SetRenderDrawColor(c.renderer, 0, 0, 0, 255);
    SDL_RenderClear(c.renderer);
}

SDL_Surface* windowPixels() {
    const RenderContext& c = renderContext();
    if (!c.direct || c.width > 0xFFFF || c.height > 0xFFFF) return nullptr;
    SDL_Surface* surface = SDL_GetWindowSurface(c.window);
    if (!surface || surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface) ||
        (surface->format->format != SDL_PIXELFORMAT_RGB888 &&
         surface->format->format != SDL_PIXELFORMAT_ARGB8888))
        return nullptr;
    return surface;
}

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
    settleClear();
    SDL_Rect rect{0, 0, width, height};
    if (SDL_RenderReadPixels(c.renderer, &rect, SDL_PIXELFORMAT_ARGB8888, argb, width * 4) != 0) return false;
    for (int i = 0; i < width * height; ++i)
        argb[i] |= 0xFF000000u;
    return true;
}

} // namespace kit
