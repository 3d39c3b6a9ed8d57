#pragma once
// Inside the platform layer only: the SDL objects that the window owns and the pictures draw with.
#include <SDL.h>

#include <cstdint>

namespace kit {

// Everything draws into the playfield (the back buffer, always the logical size); a present scales it into
// the window, letter-boxed. Where SDL's software renderer would draw the window (no graphics driver, or a
// virtual display), the playfield is a picture of our own (`frame`) that a software renderer of its own
// draws into beside the pictures' own copies, and a present carries only what changed into the window,
// scaled as the window renderer's copy would scale it. Elsewhere the playfield is a texture of the window's
// renderer; without one (a renderer without render targets), and on a software renderer while the window
// has the playfield's size (see `direct`), the draws go straight to the window under the renderer's logical
// size.
struct RenderContext {
    SDL_Window* window = nullptr;
    // What the pictures draw with: the frame's own renderer where there is a frame, else the window's.
    SDL_Renderer* renderer = nullptr;
    // The window's renderer. Its logical size turns the mouse's window pixels into playfield pixels, so it
    // is kept where the frame's renderer draws; it draws only what the window shows.
    SDL_Renderer* windowRenderer = nullptr;
    // Where the renderer draws when no window could be made (headless machines without any video driver).
    SDL_Surface* fallbackSurface = nullptr;
    SDL_Texture* playfield = nullptr;
    // The playfield's own pixels, in the window's pixel format, where the software renderer draws (see
    // above); nullptr elsewhere.
    SDL_Surface* frame = nullptr;
    int width = 800;
    int height = 600;
    // SDL's own software renderer draws the frames (no graphics driver, or a virtual display).
    bool software = false;
    // The playfield's pixel format: the window's own where the software renderer draws, so that showing a
    // frame is a plain copy rather than a conversion of every pixel. Pictures without transparency are
    // kept in it too (see opaqueFormat).
    Uint32 playfieldFormat = SDL_PIXELFORMAT_ARGB8888;
    // The format of a picture that no pixel lets anything show through: copying it onto the playfield is
    // then a plain copy of rows.
    Uint32 opaqueFormat() const { return software ? playfieldFormat : Uint32{SDL_PIXELFORMAT_ARGB8888}; }
    // Without a frame: the draws go straight into the window, not into the playfield texture, where the
    // software renderer shows a window of exactly the playfield's size (one pass less over every pixel).
    bool direct = false;
    // A clear of the back buffer asked for and not done yet (see settleClear).
    bool clearPending = false;
    // Where the pictures' own copies may draw: a frame drawn only where it changed draws each draw once for
    // every changed rectangle it touches, cut to it (see KFrameRecorder).
    static constexpr SDL_Rect kNoClip{-0x40000000, -0x40000000, 0x7FFFFFFF, 0x7FFFFFFF};
    SDL_Rect clip = kNoClip;
};

RenderContext& renderContext();

// Decides where the next frame is drawn (RenderContext::direct) from the window's size now, and points the
// renderer there. Called where a frame starts afresh: at creation and after each present.
void chooseDrawTarget();

// The back buffer is cleared to black when something is first drawn on it, or read, or shown: a frame that
// starts with an opaque picture over the whole playfield (every screen's background) makes the clear
// pointless, and on the software renderer it would be one more pass over every pixel. Every draw, read and
// present calls settleClear first; `coversAll` says the draw overwrites every pixel of the playfield.
void requestClear();
void settleClear(bool coversAll = false);

// A texture that a picture made on the current renderer. The renderer's owner destroys every registered
// texture (and clears the holder's pointer) before the renderer goes, so no picture keeps a dangling one.
void registerTexture(SDL_Texture** holder);
void unregisterTexture(SDL_Texture** holder);
void releaseAllTextures();

// The frame's pixels, where the pictures' own copies write them (see RenderContext::frame and
// setCopiesByRows), else nullptr.
SDL_Surface* framePixels();

// The playfield's pixels as 0xAARRGGBB with alpha forced opaque (the back buffer has no alpha of its own).
bool readPlayfield(uint32_t* argb, int width, int height);

} // namespace kit
