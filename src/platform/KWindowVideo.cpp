#include "KFrameRecorder.h"
#include "KRenderContext.h"
#include "KWindowImpl.h"

#include <algorithm>

void KWindow::showVideoFrame(const uint32_t* argb, int width, int height) {
    kit::RenderContext& c = kit::renderContext();
    if (!impl_->created || !c.renderer || !argb || width <= 0 || height <= 0) return;
    // One texture per frame: a movie shows a few dozen small frames, and nothing outlives the call.
    SDL_Texture* frame =
        SDL_CreateTexture(c.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!frame) return;
    SDL_UpdateTexture(frame, nullptr, argb, width * 4);
    SDL_SetTextureScaleMode(frame, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);

    // Into the back buffer, as large as it fits with its proportions kept, on black.
    double scale = std::min(static_cast<double>(c.width) / width, static_cast<double>(c.height) / height);
    int w = std::max(1, static_cast<int>(width * scale + 0.5));
    int h = std::max(1, static_cast<int>(height * scale + 0.5));
    SDL_Rect target{(c.width - w) / 2, (c.height - h) / 2, w, h};
    // The movie's frame is drawn past the pictures' draws: the next frame of theirs is drawn in full.
    kit::finishFrame();
    kit::forgetFrames();
    kit::settleClear(true);
    SDL_SetRenderDrawColor(c.renderer, 0, 0, 0, 255);
    SDL_RenderClear(c.renderer);
    SDL_RenderCopy(c.renderer, frame, nullptr, &target);
    SDL_DestroyTexture(frame);
    impl_->present();
}
