// A frame drawn only where it differs from the last one shows exactly what drawing every draw shows: a
// scripted run of frames (standing and moving pictures, colours, zooms, turns, fades, pictures given new
// pixels or let go in the middle of a frame, reads in between) is played once with frames drawn as they
// differ and once with every draw drawn, and every frame is compared pixel by pixel.
#include "Playfield.h"

#include <KFrameDiffing.h>

#include <cmath>

namespace {

using namespace platform_test;

std::vector<uint32_t> pattern(int w, int h, uint32_t seed, bool opaque) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t v = (x * 37u + y * 91u + seed * 53u) * 2654435761u;
            uint32_t a = opaque ? 0xFF : (v >> 24);
            if (!opaque && ((x + y + seed) % 5 == 0)) a = 0; // holes, so runs start and stop
            if (!opaque && ((x * y + seed) % 7 == 0)) a = 0xFF;
            px[static_cast<size_t>(y) * w + x] = a << 24 | (v & 0xFFFFFF);
        }
    return px;
}

class FrameDiff : public PlayfieldTest {
protected:
    void TearDown() override { kit::setFrameDiffing(true); }

    // The script, frame by frame; what the playfield shows after each frame.
    std::vector<std::vector<uint32_t>> play(bool diffing) {
        kit::setFrameDiffing(diffing);
        window.flipBackBuffer(true, true);
        auto back = pictureOf(800, 600, pattern(800, 600, 1, true));
        auto sprite = pictureOf(24, 16, pattern(24, 16, 2, false));
        auto block = pictureOf(32, 32, pattern(32, 32, 3, true));
        auto changing = pictureOf(20, 20, pattern(20, 20, 4, false));
        std::vector<std::vector<uint32_t>> shown;
        for (int f = 0; f < 40; ++f) {
            const bool fading = f >= 13 && f < 18;
            if (!fading) back->blitRect(0, 0, 800, 600, 0, 0);
            // The pixels read in the middle of a frame (of two alike), and the frame goes on.
            if (f == 27 || f == 28) (void)screen();
            // Standing pictures, in several colours and ways.
            for (int i = 0; i < 8; ++i) {
                sprite->setBlitColor(1.0f - i * 0.1f, 0.5f + i * 0.05f, 1, i == 3 ? 0.5f : 1);
                sprite->setAlphaMode(i == 5 ? 0 : 1);
                sprite->blitAlphaRect(0, 0, 24, 16, static_cast<short>(40 + i * 45), 60, i % 2 == 1, i == 6);
            }
            sprite->setAlphaMode(1);
            sprite->setBlitColor(1, 1, 1, 1);
            block->blitRect(0, 0, 32, 32, 500, 300);
            block->setBlitColor(0.5f, 1, 0.25f, 1);
            block->blitRect(0, 0, 32, 32, 540, 300); // tinted, copied by the renderer
            block->setBlitColor(1, 1, 1, 1);
            sprite->blitAlphaRectFx(0, 0, 24, 16, 300, 200, 0, 1.5f, 1, false, false); // zoomed
            sprite->blitAlphaRectFx(0, 0, 24, 16, 330, 230, 30, 1, 1, false, false);   // turned, standing
            // Moving: along a row, turning over the standing ones, every other frame only.
            sprite->blitAlphaRect(0, 0, 24, 16, static_cast<short>(30 + 9 * f), 66);
            sprite->blitAlphaRectFx(0, 0, 24, 16, 315, 215, static_cast<float>(f * 12), 1, 0.8f, false,
                                    false);
            if (f % 2) block->blitAlphaRect(4, 4, 28, 20, 200, 400);
            // Zoomed over a changing scale, a fraction cut off the picture.
            sprite->blitAlphaRectFx(0.5f, 0, 24, 16, 600, 500, 0, 1 + f * 0.05f, 1, false, false);
            if (f == 25) changing->loadPixels(20, 20, pattern(20, 20, 5, false));
            if (f == 29) { // drawn, given new pixels and drawn again in one frame
                changing->blitAlphaRect(0, 0, 20, 20, 650, 150);
                changing->loadPixels(20, 20, pattern(20, 20, 7, false));
            }
            changing->blitAlphaRect(0, 0, 20, 20, 700, 100);
            // A picture drawn and let go before the frame ends.
            if (f == 30) {
                auto passing = pictureOf(16, 16, pattern(16, 16, 6, false));
                passing->blitAlphaRect(0, 0, 16, 16, 420, 420);
            }
            // Frames with no background: each darkens (and blends its pictures over) what the last one left.
            if (fading) {
                KGraphic shade;
                shade.fillRect(600, 0, 800, 40, 0, 0, 0, 0.25f);
                if (f == 17) shade.fillRect(-0.5f, -0.5f, 800, 600, 0, 0, 0, 0.25f);
            }
            if (f % 3 == 0) block->fillRect(100, 500, 180, 540, 0.2f, 0.9f, 0.4f, 0.5f);
            window.flipBackBuffer(true, f % 11 == 10);
            shown.push_back(screen());
        }
        return shown;
    }
};

TEST_F(FrameDiff, EveryFrameShowsWhatDrawingEveryDrawShows) {
    const auto whole = play(false);
    const auto diffed = play(true);
    ASSERT_EQ(whole.size(), diffed.size());
    for (size_t f = 0; f < whole.size(); ++f) {
        size_t wrong = 0, first = 0;
        for (size_t i = 0; i < whole[f].size(); ++i)
            if (whole[f][i] != diffed[f][i] && wrong++ == 0) first = i;
        EXPECT_EQ(wrong, 0u) << "frame " << f << ", first at " << first % 800 << "," << first / 800 << ": 0x"
                             << std::hex << diffed[f][first] << " instead of 0x" << whole[f][first];
    }
}

// Where a frame repeats the last one nothing is drawn again; where something moved, only around it.
TEST_F(FrameDiff, OnlyWhatChangedIsDrawnAgain) {
    auto back = pictureOf(800, 600, pattern(800, 600, 1, true));
    auto sprite = pictureOf(24, 16, pattern(24, 16, 2, false));
    auto frame = [&](int spriteX) {
        back->blitRect(0, 0, 800, 600, 0, 0);
        sprite->blitAlphaRect(0, 0, 24, 16, static_cast<short>(spriteX), 300);
        window.flipBackBuffer(true, false);
        return kit::lastFrameWork();
    };
    frame(100);
    EXPECT_EQ(frame(100).changedPixels, 0u);
    // The sprite's old and new places: two rectangles of 2 x 2 tiles of 16 pixels at most.
    const kit::FrameWork moved = frame(400);
    EXPECT_EQ(moved.draws, 2u);
    EXPECT_GT(moved.changedPixels, 0u);
    EXPECT_LE(moved.changedPixels, 2u * 32 * 32);
    kit::forgetFrames();
    EXPECT_EQ(frame(400).changedPixels, 800u * 600u);
}

} // namespace
