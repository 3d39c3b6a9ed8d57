// A frame drawn only where it differs from the last one shows exactly what drawing every draw shows: a
// scripted run of frames (standing and moving pictures, colours, zooms, turns, fades, pictures given new
// pixels or let go in the middle of a frame, reads in between) is played once with frames drawn as they
// differ and once with every draw drawn, and every frame is compared pixel by pixel: the playfield, and the
// window it is shown in. In a window of another size than the playfield, the frame drawn as it differs
// is scaled into the window only where it changed; drawing every draw shows the whole frame through the
// window's renderer, so the window's pixels must come out as the renderer's scaled copy makes them.
#include "Playfield.h"

#include <KFrameDiffing.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <utility>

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

// What one frame showed: the playfield (empty where it was not read), and the window's own pixels.
struct Shown {
    std::vector<uint32_t> playfield, window;
    int width = 0, height = 0; // the window's
};

// Every pixel of `diffed` is the one of `whole`; the first that is not is named.
void expectSamePixels(const std::vector<uint32_t>& whole, const std::vector<uint32_t>& diffed, int width,
                      const std::string& what) {
    ASSERT_EQ(whole.size(), diffed.size()) << what;
    size_t wrong = 0, first = 0;
    for (size_t i = 0; i < whole.size(); ++i)
        if (whole[i] != diffed[i] && wrong++ == 0) first = i;
    EXPECT_EQ(wrong, 0u) << what << ", first at " << first % width << "," << first / width << ": 0x"
                         << std::hex << diffed[first] << " instead of 0x" << whole[first];
}

void expectSameFrames(const std::vector<Shown>& whole, const std::vector<Shown>& diffed) {
    ASSERT_EQ(whole.size(), diffed.size());
    for (size_t f = 0; f < whole.size(); ++f) {
        const std::string frame = "frame " + std::to_string(f);
        expectSamePixels(whole[f].playfield, diffed[f].playfield, 800, frame + ", playfield");
        ASSERT_EQ(whole[f].width, diffed[f].width) << frame;
        ASSERT_EQ(whole[f].height, diffed[f].height) << frame;
        expectSamePixels(whole[f].window, diffed[f].window, whole[f].width,
                         frame + ", window of " + std::to_string(whole[f].width) + " x " +
                             std::to_string(whole[f].height));
    }
}

class FrameDiff : public PlayfieldTest {
protected:
    void SetUp() override {
        PlayfieldTest::SetUp();
        // Every frame shown, whatever the time between two.
        window.setLoadingPhase(false);
    }
    void TearDown() override {
        kit::setFrameDiffing(true);
        kit::setCopiesByRows(true);
    }

    bool clearAfter = false; // the frame being drawn is cleared once shown

    // What the frame just presented shows; the playfield read only where asked, as a read settles a clear
    // asked for.
    Shown shown(bool readPlayfield = true) {
        Shown s;
        if (readPlayfield) s.playfield = screen();
        EXPECT_TRUE(window.readWindowPixels(s.window, s.width, s.height));
        return s;
    }

    // Plays `frames` frames of `script` (which draws frame f; `between` runs after each frame is shown)
    // once drawn as they differ and once with every draw drawn: every frame must show the same pixels.
    void expectAlike(
        int frames, const std::function<void(int)>& script,
        const std::function<void(int)>& between = [](int) {}) {
        std::vector<Shown> frameShown[2];
        for (int diffing = 0; diffing < 2; ++diffing) {
            kit::setFrameDiffing(diffing == 1);
            window.flipBackBuffer(true, true);
            for (int f = 0; f < frames; ++f) {
                clearAfter = false;
                script(f);
                window.flipBackBuffer(true, clearAfter);
                // A read settles the clear asked for: the next frame is left to do it.
                frameShown[diffing].push_back(shown(!clearAfter));
                between(f);
            }
        }
        expectSameFrames(frameShown[0], frameShown[1]);
    }

    // The script, frame by frame; what the playfield and the window show after each frame. `before` runs
    // before each frame is drawn.
    std::vector<Shown> play(
        bool diffing, const std::function<void(int)>& before = [](int) {}) {
        kit::setFrameDiffing(diffing);
        window.flipBackBuffer(true, true);
        auto back = pictureOf(800, 600, pattern(800, 600, 1, true));
        auto sprite = pictureOf(24, 16, pattern(24, 16, 2, false));
        auto block = pictureOf(32, 32, pattern(32, 32, 3, true));
        auto changing = pictureOf(20, 20, pattern(20, 20, 4, false));
        std::vector<Shown> frames;
        for (int f = 0; f < 40; ++f) {
            before(f);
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
            // Read in a frame without a background: what is drawn from here on lands where nothing of this
            // frame was before.
            if (f == 15) (void)screen();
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
            frames.push_back(shown());
        }
        return frames;
    }
};

// The window the frames are shown in: the playfield's size, larger with bars beside the playfield, smaller
// and narrower with bars above and below it, or full screen (the headless display's whole screen, of the
// playfield's proportions).
struct WindowShape {
    const char* name;
    int width, height;
    bool fullScreen;
};

class FrameDiffIn : public FrameDiff, public testing::WithParamInterface<WindowShape> {
protected:
    void SetUp() override {
        FrameDiff::SetUp();
        const WindowShape& shape = GetParam();
        if (shape.fullScreen)
            window.setFullScreen(true);
        else
            window.resizeWindow(shape.width, shape.height);
        window.processEvents();
        window.flipBackBuffer(true, true);
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(window.readWindowPixels(pixels, w, h));
        if (shape.fullScreen) {
            EXPECT_GT(w, 800);
        } else {
            EXPECT_EQ(w, shape.width);
            EXPECT_EQ(h, shape.height);
        }
    }
};

INSTANTIATE_TEST_SUITE_P(EveryWindow, FrameDiffIn,
                         testing::Values(WindowShape{"PlayfieldSize", 800, 600, false},
                                         WindowShape{"WideDesktop", 1280, 800, false},
                                         WindowShape{"SmallAndTall", 700, 900, false},
                                         WindowShape{"FullScreen", 0, 0, true}),
                         [](const testing::TestParamInfo<WindowShape>& info) { return info.param.name; });

TEST_P(FrameDiffIn, EveryFrameShowsWhatDrawingEveryDrawShows) {
    const auto whole = play(false);
    const auto diffed = play(true);
    expectSameFrames(whole, diffed);
}

// The window changes between frames as a player changes it: dragged larger and smaller, full screen and
// back, back to the playfield's size, to proportions of its own.
TEST_F(FrameDiff, WindowChangesShowWhatDrawingEveryDrawShows) {
    const auto change = [&](int f) {
        switch (f) {
        case 3:
            window.resizeWindow(1280, 800);
            break;
        case 8:
            window.setFullScreen(true);
            break;
        case 14:
            window.setFullScreen(false);
            break;
        case 19:
            window.resizeWindow(720, 1000);
            break;
        case 24:
            window.resizeWindow(800, 600);
            break;
        case 27:
            // The copy of the whole playfield comes out a column short of its letter box here, and a row
            // short at the next size.
            window.resizeWindow(845, 629);
            break;
        case 29:
            window.resizeWindow(603, 455);
            break;
        case 33:
            window.resizeWindow(1366, 768);
            break;
        case 37:
            // There and back before the frame is shown: the window's pixels are new, at the same size.
            window.resizeWindow(640, 480);
            window.resizeWindow(1366, 768);
            break;
        default:
            break;
        }
    };
    const auto whole = play(false, change);
    window.setFullScreen(false);
    window.resizeWindow(800, 600);
    window.processEvents();
    const auto diffed = play(true, change);
    expectSameFrames(whole, diffed);
    // The run went through every kind of window.
    std::set<std::pair<int, int>> sizes;
    for (const Shown& s : diffed)
        sizes.insert({s.width, s.height});
    EXPECT_GE(sizes.size(), 7u);
}

// Draws and state that change from one frame to the next, one at a time, on pictures that otherwise stand
// still: the order of two overlapping draws, a flip, the filtering of a zoomed copy, the alpha mode, the
// colour, the turn's pivot, the picture's pixels; and a chain of draws that cannot be cut (translucent
// fills), each drawn whole over the tiles of the next, set off by a sprite that comes and goes beside the
// first.
TEST_P(FrameDiffIn, WhatChangesBetweenFramesIsDrawnAgain) {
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
TEST_P(FrameDiffIn, TurnedCopiesLeaveNothingBehind) {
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
TEST_P(FrameDiffIn, WhatCameBetweenTwoLikeFramesIsDrawnOver) {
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

// A player who asks SDL for a logical size that overscans gets the playfield over the whole window, its
// sides (or top and bottom) cut off: the part of it the window shows is scaled as in the renderer's copy.
TEST_F(FrameDiff, AnOverscannedPlayfieldShowsWhatDrawingEveryDrawShows) {
    ::setenv("SDL_RENDER_LOGICAL_SIZE_MODE", "overscan", 1);
    const auto change = [&](int f) {
        if (f == 0) window.resizeWindow(1280, 800);
        if (f == 20) window.resizeWindow(700, 900);
    };
    const auto whole = play(false, change);
    window.resizeWindow(800, 600);
    const auto diffed = play(true, change);
    ::unsetenv("SDL_RENDER_LOGICAL_SIZE_MODE");
    expectSameFrames(whole, diffed);
}

// Every copy left to the renderer, as where the game cannot reach the playfield's pixels: each draw is
// drawn as it comes, and what it drew is shown; a frame only cleared is shown cleared.
TEST_P(FrameDiffIn, CopiesLeftToTheRendererAreShownToo) {
    kit::setCopiesByRows(false);
    auto back = pictureOf(800, 600, pattern(800, 600, 1, true));
    auto a = pictureOf(24, 16, pattern(24, 16, 2, false));
    expectAlike(6, [&](int f) {
        clearAfter = f == 1;
        if (f == 2) return;
        back->blitRect(0, 0, 800, 600, 0, 0);
        a->blitAlphaRect(0, 0, 24, 16, static_cast<short>(100 + f * 40), 100);
    });
    kit::setCopiesByRows(true);
}

// Draws the game should not make, yet may: empty, turned inside out, far off the playfield, zoomed past
// any size, turned or zoomed by no number. Nothing is drawn amiss, and nothing else goes wrong.
TEST_P(FrameDiffIn, OddDrawsShowWhatDrawingEveryDrawShows) {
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

// Where a frame repeats the last one nothing is drawn again, nor shown again; where something moved, only
// around it, in the playfield and in the window, scaled or not.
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
    const kit::FrameWork same = frame(100);
    EXPECT_EQ(same.changedPixels, 0u);
    EXPECT_EQ(same.shownPixels, 0u);
    // The sprite's old and new places: two rectangles of 2 x 2 tiles of 16 pixels at most.
    const kit::FrameWork moved = frame(400);
    EXPECT_EQ(moved.draws, 2u);
    EXPECT_GT(moved.changedPixels, 0u);
    EXPECT_LE(moved.changedPixels, 2u * 32 * 32);
    EXPECT_EQ(moved.shownPixels, moved.changedPixels);
    kit::forgetFrames();
    const kit::FrameWork forgotten = frame(400);
    EXPECT_EQ(forgotten.changedPixels, 800u * 600u);
    EXPECT_EQ(forgotten.shownPixels, 800u * 600u);
    // A window that changes its size (and back), or goes full screen or back, gets its pixels made anew.
    EXPECT_EQ(frame(400).changedPixels, 0u);
    window.injectWindowChange(KWindow::WindowChange::Maximized);
    window.injectWindowChange(KWindow::WindowChange::Restored);
    window.processEvents();
    EXPECT_EQ(frame(400).changedPixels, 800u * 600u);
    EXPECT_EQ(frame(400).changedPixels, 0u);
    window.setFullScreen(false);
    EXPECT_EQ(frame(400).changedPixels, 800u * 600u);
    // Scaled into a window of 1280 x 800 (the playfield 1066 x 800 between bars): the whole window once,
    // then nothing for a frame that repeats, then the moved sprite's places, each scaled by 4 / 3 with the
    // filter's pixel before it: 2 x 2 tiles become at most 44 x 44 pixels.
    window.resizeWindow(1280, 800);
    window.processEvents();
    EXPECT_EQ(frame(400).shownPixels, 1280u * 800u);
    EXPECT_EQ(frame(400).shownPixels, 0u);
    const kit::FrameWork scaled = frame(100);
    EXPECT_GT(scaled.shownPixels, 0u);
    EXPECT_LE(scaled.shownPixels, 2u * 44 * 44);
    // The window uncovered shows it all again.
    EXPECT_EQ(frame(100).shownPixels, 0u);
    window.injectWindowChange(KWindow::WindowChange::Exposed);
    window.processEvents();
    EXPECT_EQ(frame(100).shownPixels, 1280u * 800u);
}

} // namespace
