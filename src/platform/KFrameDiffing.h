#pragma once
// Drawing a frame only where it differs from the last one (see KFrameRecorder): the switch, and what the
// last frame took, for tests and measurements.
#include <cstddef>

namespace kit {

// Whether a frame is drawn only where it changed (on by default; off draws every draw as it comes, and a
// present shows the whole frame through the window's renderer, as every frame was shown before).
void setFrameDiffing(bool on);
// Whether the pictures' copies that the game can do by itself, by rows and runs, are done so where the
// playfield's pixels can be reached (on by default; off leaves every copy to the renderer, as where they
// cannot, and draws every draw as it comes: tests lay the two side by side).
void setCopiesByRows(bool on);
// The playfield's or the window's pixels are no longer what the draws made (drawn outside, or a new
// window surface): the next frame is drawn in full, and shown in full.
void forgetFrames();

struct FrameWork {
    size_t draws = 0;         // draws the frame was made of
    size_t changedPixels = 0; // pixels of the playfield drawn again
    size_t shownPixels = 0;   // pixels of the window the last present wrote (bars included)
};
// The last frame finished while frames were drawn only where they changed, and the last present that
// carried the playfield into the window by itself.
FrameWork lastFrameWork();

} // namespace kit
