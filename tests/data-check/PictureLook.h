#pragma once
// The shipped pictures read back as the game loads them, and the colour arithmetic the look checks use:
// laying a pixel over what lies behind it, luminance and the contrast ratio that text legibility asks for.
#include "support/Harness.h"

#include <KGraphic.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace picture_look {

struct Colour {
    double r, g, b;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
    uint32_t at(int x, int y) const { return argb[size_t(y) * width + x]; }
};

// A picture of the generated data set (data/gfx/FILE).
inline Picture load(const std::string& file) {
    Picture p;
    KGraphic graphic;
    const std::string path = testing_support::buildDir() + "/data/gfx/" + file;
    EXPECT_TRUE(graphic.loadPicture(path)) << path;
    if (!graphic.readPixels(p.argb)) return p;
    p.width = graphic.width();
    p.height = graphic.height();
    return p;
}

inline double channel(uint32_t pixel, int shift) {
    return double((pixel >> shift) & 0xFF) / 255.0;
}
inline double alphaOf(uint32_t pixel) {
    return channel(pixel, 24);
}

// `top` laid over `below` by its alpha.
inline Colour over(uint32_t top, Colour below) {
    const double a = channel(top, 24);
    return {channel(top, 16) * a + below.r * (1 - a), channel(top, 8) * a + below.g * (1 - a),
            channel(top, 0) * a + below.b * (1 - a)};
}
inline Colour opaque(uint32_t pixel) {
    return over(pixel, {0, 0, 0});
}

inline double luminance(Colour c) {
    const auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
inline double contrast(Colour a, Colour b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
inline double distance(Colour a, Colour b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

} // namespace picture_look
