// A frame drawn only where it differs from the last one shows exactly what drawing every draw shows: a
// scripted run of frames (standing and moving pictures, colours, zooms, turns, fades, pictures given new
// pixels or let go in the middle of a frame, reads in between) is played once with frames drawn as they
// differ and once with every draw drawn, and every frame is compared pixel by pixel.
#include "Playfield.h"

#include <KFrameDiffing.h>

#include <cmath>
#include <functional>
#include <limits>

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

    bool clearAfter = false; // the frame being drawn is cleared once shown

    // Plays `frames` frames of `script` (which draws frame f; `between` runs after each frame is shown)
    // once drawn as they differ and once with every draw drawn: every frame must show the same pixels.
    void expectAlike(
        int frames, const std::function<void(int)>& script,
        const std::function<void(int)>& between = [](int) {}) {
        std::vector<std::vector<uint32_t>> shown[2];
        // Every frame shown, whatever the time between two.
        window.setLoadingPhase(false);
        for (int diffing = 0; diffing < 2; ++diffing) {
            kit::setFrameDiffing(diffing == 1);
            window.flipBackBuffer(true, true);
            for (int f = 0; f < frames; ++f) {
                clearAfter = false;
                script(f);
                window.flipBackBuffer(true, clearAfter);
                // A read settles the clear asked for: the next frame is left to do it.
                shown[diffing].push_back(clearAfter ? std::vector<uint32_t>() : screen());
                between(f);
            }
        }
        for (int f = 0; f < frames; ++f) {
            size_t wrong = 0, first = 0;
            ASSERT_EQ(shown[0][f].size(), shown[1][f].size());
            for (size_t i = 0; i < shown[0][f].size(); ++i)
                if (shown[0][f][i] != shown[1][f][i] && wrong++ == 0) first = i;
            EXPECT_EQ(wrong, 0u) << "frame " << f << ", first at " << first % 800 << "," << first / 800
                                 << ": 0x" << std::hex << shown[1][f][first] << " instead of 0x"
                                 << shown[0][f][first];
        }
    }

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

// Draws and state that change from one frame to the next, one at a time, on pictures that otherwise stand
// still: the order of two overlapping draws, a flip, the filtering of a zoomed copy, the alpha mode, the
// colour, the turn's pivot, the picture's pixels; and a chain of draws that cannot be cut (translucent
// fills), each drawn whole over the tiles of the next, set off by a sprite that comes and goes beside the
// first.
TEST_F(FrameDiff, WhatChangesBetweenFramesIsDrawnAgain) {
    auto back = pictureOf(800, 600, pattern(800, 600, 1, true));
    auto a = pictureOf(24, 16, pattern(24, 16, 2, false));
    auto b = pictureOf(24, 16, pattern(24, 16, 8, false));
    auto c = pictureOf(20, 20, pattern(20, 20, 4, false));
    expectAlike(12, [&](int f) {
        back->blitRect(0, 0, 800, 600, 0, 0);
        // The same two draws, overlapping, in the other order every other frame.
        if (f % 2) {
            b->blitAlphaRect(0, 0, 24, 16, 108, 104);
            a->blitAlphaRect(0, 0, 24, 16, 100, 100);
        } else {
            a->blitAlphaRect(0, 0, 24, 16, 100, 100);
            b->blitAlphaRect(0, 0, 24, 16, 108, 104);
        }
        // One thing of a standing draw differs from the last frame's.
        const int step = f % 6;
        a->blitAlphaRect(0, 0, 24, 16, 200, 100, step == 1, step == 2);
        a->setTextureQuality(step != 3);
        a->blitAlphaRectFx(0, 0, 24, 16, 300, 100, 0, 1.7f, 1, false, false);
        a->setTextureQuality(true);
        a->setAlphaMode(step == 4 ? 0 : 1);
        a->blitAlphaRect(0, 0, 24, 16, 400, 100);
        a->setAlphaMode(1);
        a->setBlitColor(1, step == 5 ? 0.5f : 1, 1, 1);
        a->blitAlphaRect(0, 0, 24, 16, 500, 100);
        a->setBlitColor(1, 1, 1, step == 0 ? 0.5f : 1);
        a->blitAlphaRectFx(0, 0, 24, 16, 550, 100, 0, 1, step == 2 ? 0.5f : 1, false, false);
        a->setBlitColor(1, 1, 1, 1);
        a->setAlphaMode(step == 4 ? 0 : 1);
        a->blitAlphaRectFx(0, 0, 24, 16, 600, 100, 40, 1, 1, false, false, step == 1 ? 6.0f : 0, 0);
        a->setAlphaMode(1);
        // Within the same tiles: the source cut, a pixel lower, copied as it is rather than blended.
        a->blitAlphaRect(step == 4 ? 4.0f : 0.0f, 0, 24, 16, 130, 150);
        a->blitAlphaRect(0, 0, 24, 16, 160, static_cast<short>(step == 2 ? 151 : 150));
        if (step == 3)
            a->blitRect(0, 0, 24, 16, 200, 150);
        else
            a->blitAlphaRect(0, 0, 24, 16, 200, 150);
        // The chain: the later fill touches the tiles of the sprite, the earlier one only its tiles.
        KGraphic shade;
        shade.fillRect(300, 200, 364, 232, 0, 0, 0.3f, 0.3f);
        shade.fillRect(260, 200, 316, 232, 0.3f, 0, 0, 0.3f);
        if (f % 3 == 1) a->blitAlphaRect(0, 0, 24, 16, 236, 210);
        // A picture drawn, then loaded from a file that cannot be read (it is left empty), then given
        // pixels again.
        if (f == 3) {
            c->blitAlphaRect(0, 0, 20, 20, 650, 150);
            EXPECT_FALSE(c->loadPicture("no-such-picture.png"));
        }
        if (f == 5) c->loadPixels(20, 20, pattern(20, 20, 4, false));
        c->blitAlphaRect(0, 0, 20, 20, 700, 150);
    });
}

// Turned and zoomed copies that SDL draws whole, hopping between two places far apart at every turn, zoom
// and pivot: each leaves nothing behind where it was, so every pixel such a copy touches lies in the tiles
// of its box.
TEST_F(FrameDiff, TurnedCopiesLeaveNothingBehind) {
    auto back = pictureOf(800, 600, pattern(800, 600, 1, true));
    auto block = pictureOf(32, 20, pattern(32, 20, 3, true));
    expectAlike(48, [&](int f) {
        back->blitRect(0, 0, 800, 600, 0, 0);
        const int x = 100 + (f * 5) % 16 + (f % 2) * 300, y = 100 + (f * 3) % 16 + (f % 2) * 200;
        const float centre = f % 3 == 0 ? 0 : (f % 3 == 1 ? 9.5f : -13.0f);
        block->blitAlphaRectFx(0, 0, 32, 20, static_cast<short>(x), static_cast<short>(y), f * 23.7f,
                               0.8f + (f % 4) * 0.45f, 1, f % 5 == 0, f % 7 == 0, centre, -centre / 2);
    });
}

// What the window shows between the game's frames, or a frame without draws: a frame with nothing drawn
// (only cleared), a cleared frame drawn on by a sprite alone, a movie's frame. The frame after each is the
// same as the one before.
TEST_F(FrameDiff, WhatCameBetweenTwoLikeFramesIsDrawnOver) {
    auto back = pictureOf(800, 600, pattern(800, 600, 1, true));
    auto a = pictureOf(24, 16, pattern(24, 16, 2, false));
    const std::vector<uint32_t> movie(16, 0xFF20C040u);
    expectAlike(
        12,
        [&](int f) {
            if (f == 4) return;
            if (f != 7) back->blitRect(0, 0, 800, 600, 0, 0);
            a->blitAlphaRect(0, 0, 24, 16, 100, 100);
            clearAfter = f == 3 || f == 6;
        },
        [&](int f) {
            if (f == 9) window.showVideoFrame(movie.data(), 4, 4);
        });
}

// Draws the game should not make, yet may: empty, turned inside out, far off the playfield, zoomed past
// any size, turned or zoomed by no number. Nothing is drawn amiss, and nothing else goes wrong.
TEST_F(FrameDiff, OddDrawsShowWhatDrawingEveryDrawShows) {
    auto back = pictureOf(800, 600, pattern(800, 600, 1, true));
    auto a = pictureOf(24, 16, pattern(24, 16, 2, false));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    expectAlike(6, [&](int f) {
        back->blitRect(0, 0, 800, 600, 0, 0);
        a->blitAlphaRect(0, 0, 0, 16, 100, 100);
        a->blitAlphaRect(24, 16, 0, 0, 120, 100);
        a->blitAlphaRect(0, 0, 24, 16, -32000, 32000);
        a->blitAlphaRectFx(0, 0, 24, 16, 32000, -32000, 30, 3, 1, false, false);
        a->blitAlphaRectFx(0, 0, 24, 16, 200, 200, 0, 1e12f, 1, false, false);
        a->blitAlphaRectFx(0, 0, 24, 16, 200, 200, 45, 1e12f, 1, false, false);
        a->blitAlphaRectFx(0, 0, 24, 16, 300, 300, 0, 1e-12f, 1, false, false);
        a->blitAlphaRectFx(0, 0, 24, 16, 400, 300, nan, 1, 1, false, false);
        a->blitAlphaRectFx(0, 0, 24, 16, 500, 300, 0, nan, 1, false, false);
        a->blitAlphaRectFx(0, 0, 24, 16, 500, 350, 10, 1, nan, false, false);
        a->fillRect(-1e30f, -1e30f, 1e30f, 1e30f, 0, 0, 0, 0.1f);
        a->fillRect(500, 500, 400, 400, 1, 1, 1, 1);
        a->blitAlphaRect(0, 0, 24, 16, static_cast<short>(100 + f * 30), 400);
    });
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
    // A window that changes its size (and back), or goes full screen or back, gets its pixels made anew.
    EXPECT_EQ(frame(400).changedPixels, 0u);
    window.injectWindowChange(KWindow::WindowChange::Maximized);
    window.injectWindowChange(KWindow::WindowChange::Restored);
    window.processEvents();
    EXPECT_EQ(frame(400).changedPixels, 800u * 600u);
    EXPECT_EQ(frame(400).changedPixels, 0u);
    window.setFullScreen(false);
    EXPECT_EQ(frame(400).changedPixels, 800u * 600u);
}

} // namespace
