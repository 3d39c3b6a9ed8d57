#pragma once
// Inside the platform layer only: the SDL objects that the window owns and the pictures draw with.
#include <SDL.h>

#include <cstdint>

namespace kit {

// Everything draws into the playfield texture (the back buffer, always the logical size); a present scales
// it into the window, letter-boxed. Without a playfield texture (a renderer without render targets) the
// draws go straight to the window under the renderer's logical size.
struct RenderContext {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Where the renderer draws when no window could be made (headless machines without any video driver).
    SDL_Surface* fallbackSurface = nullptr;
    SDL_Texture* playfield = nullptr;
    int width = 800;
    int height = 600;
};

RenderContext& renderContext();

// A texture that a picture made on the current renderer. The renderer's owner destroys every registered
// texture (and clears the holder's pointer) before the renderer goes, so no picture keeps a dangling one.
void registerTexture(SDL_Texture** holder);
void unregisterTexture(SDL_Texture** holder);
void releaseAllTextures();

// The playfield's pixels as 0xAARRGGBB with alpha forced opaque (the back buffer has no alpha of its own).
bool readPlayfield(uint32_t* argb, int width, int height);

} // namespace kit
