#pragma once
// Inside the platform layer only: the draws of a frame held until the frame ends, then drawn only where
// the frame differs from the last one.
#include "KFrameDiffing.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

struct KGraphicImpl;

namespace kit {

// One draw as the game asked for it, with the picture's colour and modes at that moment.
struct Draw {
    enum Op : uint8_t { Copy, Transformed, Fill, Clear };
    // What the fingerprint is made of: everything that decides the pixels drawn.
    uint64_t picture;    // the picture's serial (never reused), 0 for none
    uint64_t generation; // how many times the picture's pixels were given anew
    float x1, y1, x2, y2, angle, zoom, alpha, centreX, centreY, red, green, blue, colourAlpha;
    int32_t dx, dy, blend, alphaMode;
    uint8_t op, flipX, flipY, bilinear;
    // Not part of the fingerprint.
    KGraphicImpl* impl;
    SDL_Rect box;   // every pixel the draw may touch
    bool clippable; // drawn exactly the same inside any rectangle it is cut to
    bool coversAll; // overwrites every pixel of the playfield whatever was there
};

// A draw with every byte zero (the fingerprint reads the padding too).
Draw blankDraw();

// Draws `d` now, or holds it until the frame ends where the software renderer draws straight into the
// window; either way it counts in what the frame is made of.
void submitDraw(const Draw& d);
// The frame is complete (it is about to be shown, or the next starts on it): the held draws are drawn
// where the frame differs from the last one.
void finishFrame();
// Something needs the pixels now (a read of the back buffer, a picture about to change or go): the held
// draws are drawn in full, and the rest of the frame is drawn as it comes.
void drawHeldNow();

// setCopiesByRows.
bool copiesByRows();

// What of the playfield the window does not show yet, for a present that carries it there itself: the
// rectangles of the playfield drawn since the last such present go to `rects`; true where it is all of it
// (drawn by other means, or the window's pixels are new), `rects` then left empty. Either way nothing is
// left unshown after the call.
bool takeUnshown(std::vector<SDL_Rect>& rects);
// What the last present wrote into the window (see FrameWork::shownPixels).
void noteShown(size_t pixels);
// Whether frames are drawn only where they changed (setFrameDiffing).
bool frameDiffing();

// Provided by the pictures: draws `d` cut to `clip` (the whole playfield where not cut), and is told when
// a picture is held in a draw or let go.
void runDraw(const Draw& d, const SDL_Rect& clip);
void holdPicture(KGraphicImpl* impl, int change);

} // namespace kit
