/*
 * Splits packed ARGB values into channels for tolerant comparison, and gives each test its own 800
 * by 600 window. Setup clears the shared mouse state, then creates the window. Tests read it back
 * through screen(), which pixel() indexes row by row.
 */
#pragma once
// A headless game window for the platform tests, and helpers that read its back buffer.
#include "support/Harness.h"

#include <KGraphic.h>
#include <KMouse.h>
#include <KWindow.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace platform_test {

// Returned as int so that differences can go negative: 0xFF102030 gives 0x10.
inline int red(uint32_t v) {
    return (v >> 16) & 0xFF;
}
inline int green(uint32_t v) {
    return (v >> 8) & 0xFF;
}
inline int blue(uint32_t v) {
    return v & 0xFF;
}
inline int alpha(uint32_t v) {
    return (v >> 24) & 0xFF;
}

// Colour channels within tolerance (alpha too unless ignoreAlpha).
inline testing::AssertionResult colourNear(uint32_t actual, uint32_t expected, int tolerance,
                                           bool ignoreAlpha = true) {
    // The tolerance is inclusive: channels 0x10 and 0x12 match at 2, not at 1.
    bool ok = std::abs(red(actual) - red(expected)) <= tolerance &&
              std::abs(green(actual) - green(expected)) <= tolerance &&
              std::abs(blue(actual) - blue(expected)) <= tolerance &&
              (ignoreAlpha || std::abs(alpha(actual) - alpha(expected)) <= tolerance);
    if (ok) return testing::AssertionSuccess();
    return testing::AssertionFailure() << std::hex << "0x" << actual << " is not within " << std::dec
                                       << tolerance << " of 0x" << std::hex << expected;
}

inline std::unique_ptr<KGraphic> pictureOf(int width, int height, const std::vector<uint32_t>& argb) {
    auto picture = std::make_unique<KGraphic>();
    // Non-fatal, so the caller still gets a non-null picture when loading fails.
    EXPECT_TRUE(picture->loadPixels(width, height, argb));
    return picture;
}

class PlayfieldTest : public testing::Test {
protected:
    void SetUp() override {
        KMouse::reset();
        // A fatal failure here keeps the test body from running.
        ASSERT_TRUE(window.createGameWindow(800, 600, 32, true, "Plumora"));
    }

    std::vector<uint32_t> screen() {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(window.readPixels(pixels));
        EXPECT_EQ(pixels.size(), 800u * 600u);
        return pixels;
    }
    // Reads the whole buffer per call; for many pixels, keep one screen() result. pixel(3, 2) is
    // index 1603.
    uint32_t pixel(int x, int y) { return screen()[static_cast<size_t>(y) * 800 + x]; }

    KWindow window;
};

} // namespace platform_test
