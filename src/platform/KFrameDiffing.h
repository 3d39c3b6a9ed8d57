#pragma once
// Drawing a frame only where it differs from the last one (see KFrameRecorder): the switch, and what the
// last frame took, for tests and measurements.
#include <cstddef>

namespace kit {

// Whether a frame is drawn only where it changed (on by default; off draws every draw as it comes).
void setFrameDiffing(bool on);
// The window's pixels are no longer what the draws made (drawn outside, or a new surface): the next
// frame is drawn in full.
void forgetFrames();

struct FrameWork {
    size_t draws = 0;         // draws the frame was made of
    size_t changedPixels = 0; // pixels of the playfield drawn again
};
// The last frame finished while frames were drawn only where they changed.
FrameWork lastFrameWork();

} // namespace kit
