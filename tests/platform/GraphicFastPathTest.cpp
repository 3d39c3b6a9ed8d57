// The game's own ways of drawing pictures on the software renderer land on the pixels the renderer's general
// copy gives: each scene is drawn once by the game's own copies and once with every copy left to the
// renderer, and the two playfields are compared pixel by pixel. The renderer rounds its weighing of
// translucent pixels in more than one way (by 256 or by 255, colour multiplied in before or during the copy),
// so a channel may differ by 2.
#include "Playfield.h"

#include <KFrameDiffing.h>

#include <array>
#include <functional>
#include <string>

namespace {

using namespace platform_test;

constexpr uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF;

// Opaque, translucent at several weights and transparent pixels side by side, so that every kind of
// stretch has neighbours of the other kinds.
const std::vector<uint32_t> kSprite = {
    R,          0x80FF8040, 0x00FFFFFF, G,          W,          0x40FFFFFF, //
    0xC02080FF, B,          W,          0x10FF00FF, 0x00000000, R,          //
    W,          W,          0x80808080, 0xFF40C020, 0xFF10E0A0, 0xFE203040, //
    0x00FF0000, 0x01FFFFFF, G,          B,          0x7F00FF00, W,
};
constexpr int kW = 6, kH = 4;

// A background that shows how a pixel was weighed: every channel differs from pixel to pixel.
std::unique_ptr<KGraphic> background() {
    std::vector<uint32_t> px(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            px[static_cast<size_t>(y) * 64 + x] = 0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 |
                                                  uint32_t((x * 7 + y * 13) & 0xFF);
    return pictureOf(64, 64, px);
}

class FastPath : public PlayfieldTest {
protected:
    void TearDown() override { kit::setCopiesByRows(true); }

    // The scene drawn over the background at both screen edges and in the middle; `draw` is given the
    // corner to draw at.
    std::vector<uint32_t> drawScene(const std::function<void(int, int)>& draw) {
        auto back = background();
        for (auto [x, y] : corners) {
            back->blitRect(0, 0, 64, 64, static_cast<short>(x - 20), static_cast<short>(y - 20));
            draw(x, y);
        }
        return screen();
    }

    // Every pixel of the scene's neighbourhoods, drawn by the game and then by the renderer, is the same.
    void expectSameAsGeneralPath(const std::function<void(int, int)>& draw, int tolerance = 2) {
        const std::vector<uint32_t> own = drawScene(draw);
        kit::setCopiesByRows(false);
        window.flipBackBuffer(true, true);
        const std::vector<uint32_t> general = drawScene(draw);
        kit::setCopiesByRows(true);
        window.flipBackBuffer(true, true);
        int wrong = 0;
        for (auto [cx, cy] : corners)
            for (int y = std::max(cy - 20, 0); y < std::min(cy + 44, 600); ++y)
                for (int x = std::max(cx - 20, 0); x < std::min(cx + 44, 800); ++x) {
                    const size_t i = static_cast<size_t>(y) * 800 + x;
                    const auto near = colourNear(own[i], general[i], tolerance, false);
                    if (!near && ++wrong <= 5)
                        ADD_FAILURE() << "at " << x << "," << y << ": " << near.message();
                }
        EXPECT_EQ(wrong, 0);
    }

    testing_support::FakeClock clock;
    // The left and top edges cut the sprite, the right and bottom ones too, and one lies whole inside.
    const std::vector<std::pair<int, int>> corners = {{-3, -2}, {300, 200}, {797, 598}};
};

struct Blended {
    float r, g, b, a;
    bool flipX, flipY;
    int mode; // 1 blended, 0 added
};
class BlendedFastPath : public FastPath, public testing::WithParamInterface<Blended> {};

TEST_P(BlendedFastPath, BlendedCopiesMatchTheRenderer) {
    const Blended& c = GetParam();
    auto sprite = pictureOf(kW, kH, kSprite);
    sprite->setAlphaMode(c.mode);
    expectSameAsGeneralPath([&](int x, int y) {
        sprite->setBlitColor(c.r, c.g, c.b, c.a);
        sprite->blitAlphaRect(0, 0, kW, kH, static_cast<short>(x), static_cast<short>(y), c.flipX, c.flipY);
        // A frame of a sheet: the middle of the picture only.
        sprite->blitAlphaRect(1, 1, 5, 3, static_cast<short>(x + 10), static_cast<short>(y), c.flipX,
                              c.flipY);
        sprite->setBlitColor(1, 1, 1, 1);
    });
}

INSTANTIATE_TEST_SUITE_P(
    EveryColourFlipAndFade, BlendedFastPath,
    testing::Values(Blended{1, 1, 1, 1, false, false, 1}, Blended{0.5f, 0.25f, 1, 1, false, false, 1},
                    Blended{0, 1, 0.75f, 1, true, false, 1}, Blended{0.9f, 0.3f, 0.6f, 1, false, true, 1},
                    Blended{0.2f, 0.8f, 0.4f, 1, true, true, 1}, Blended{1, 1, 1, 0.5f, true, false, 1},
                    Blended{0.5f, 0.25f, 1, 0.75f, false, false, 1},
                    Blended{0.5f, 0.5f, 1, 1, false, false, 0}, Blended{1, 1, 1, 1, true, true, 0}));

// Plain copies: of an opaque picture (blended or not) and of one with transparency (its alpha ignored).
struct Plain {
    bool flipX, flipY, opaquePicture, blended;
};
class PlainFastPath : public FastPath, public testing::WithParamInterface<Plain> {};

TEST_P(PlainFastPath, PlainCopiesMatchTheRenderer) {
    const Plain& c = GetParam();
    std::vector<uint32_t> px = kSprite;
    if (c.opaquePicture)
        for (uint32_t& v : px)
            v |= 0xFF000000u;
    auto sprite = pictureOf(kW, kH, px);
    expectSameAsGeneralPath([&](int x, int y) {
        const auto dx = static_cast<short>(x), dy = static_cast<short>(y);
        if (c.blended) {
            sprite->blitAlphaRect(0, 0, kW, kH, dx, dy, c.flipX, c.flipY);
            sprite->blitAlphaRect(1, 1, 5, 3, static_cast<short>(x + 10), dy, c.flipX, c.flipY);
        } else {
            sprite->blitRect(0, 0, kW, kH, dx, dy, c.flipX, c.flipY);
            sprite->blitRect(1, 1, 5, 3, static_cast<short>(x + 10), dy, c.flipX, c.flipY);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(EveryFlip, PlainFastPath,
                         testing::Values(Plain{false, false, true, false}, Plain{true, false, true, false},
                                         Plain{false, true, true, true}, Plain{true, true, true, true},
                                         Plain{false, false, false, false}, Plain{true, true, false, false}));

// Zoomed copies, unturned: stretched and filtered as the renderer does it, but for the filter's rounding
// (a channel may differ by 3); every edge on the same pixel.
struct Zoomed {
    float zoom, alpha, r, g, b;
    bool flipX, flipY, bilinear;
    int mode;
    bool sparse = false; // lone pixels on transparent ones instead of kSprite
};
class ZoomedFastPath : public FastPath, public testing::WithParamInterface<Zoomed> {};

TEST_P(ZoomedFastPath, ZoomedCopiesMatchTheRenderer) {
    const Zoomed& c = GetParam();
    // Lone pixels, so that a pixel drawn has transparent neighbours on every side and on both rows.
    const std::vector<uint32_t> sparse = {
        R, 0, 0, 0,          0, G, //
        0, 0, B, 0,          0, 0, //
        0, 0, 0, 0,          W, 0, //
        0, 0, 0, 0x80FFFFFF, 0, 0,
    };
    auto sprite = pictureOf(kW, kH, c.sparse ? sparse : kSprite);
    sprite->setAlphaMode(c.mode);
    sprite->setTextureQuality(c.bilinear);
    expectSameAsGeneralPath(
        [&](int x, int y) {
            sprite->setBlitColor(c.r, c.g, c.b, 1);
            sprite->blitAlphaRectFx(0, 0, kW, kH, static_cast<short>(x), static_cast<short>(y), 0, c.zoom,
                                    c.alpha, c.flipX, c.flipY);
            sprite->blitAlphaRectFx(1, 1, 5, 3, static_cast<short>(x + 20), static_cast<short>(y), 0, c.zoom,
                                    c.alpha, c.flipX, c.flipY);
            sprite->setBlitColor(1, 1, 1, 1);
        },
        3);
}

INSTANTIATE_TEST_SUITE_P(EveryZoomColourAndFlip, ZoomedFastPath,
                         testing::Values(Zoomed{2.5f, 1, 1, 1, 1, false, false, true, 1},
                                         Zoomed{2.84f, 0.16f, 0.36f, 0.89f, 0.18f, false, false, true, 1},
                                         Zoomed{0.74f, 0.31f, 1, 1, 1, false, false, true, 1},
                                         Zoomed{1.05f, 1, 1, 1, 1, true, false, true, 1},
                                         Zoomed{3.28f, 0.5f, 1, 1, 1, false, true, true, 1},
                                         Zoomed{2, 1, 0.5f, 0.5f, 1, true, true, false, 1},
                                         Zoomed{1.5f, 0.75f, 1, 0.5f, 0.25f, false, false, true, 0},
                                         Zoomed{2.5f, 1, 1, 1, 1, false, false, true, 1, true},
                                         Zoomed{1.75f, 1, 1, 1, 1, true, false, true, 0, true}));

// More colours than the picture keeps copies of, and new pixels after a coloured copy: each draw shows the
// colour and the pixels of its own time.
TEST_F(FastPath, ManyColoursAndNewPixelsMatchTheRenderer) {
    auto sprite = pictureOf(kW, kH, kSprite);
    expectSameAsGeneralPath([&](int x, int y) {
        ASSERT_TRUE(sprite->loadPixels(kW, kH, kSprite));
        for (int i = 0; i < 12; ++i) {
            sprite->setBlitColor(i / 11.0f, 1 - i / 11.0f, 0.5f, 1);
            sprite->blitAlphaRect(0, 0, kW, kH, static_cast<short>(x + (i % 4) * 7),
                                  static_cast<short>(y + (i / 4) * 5));
        }
        std::vector<uint32_t> other(kSprite.rbegin(), kSprite.rend());
        ASSERT_TRUE(sprite->loadPixels(kW, kH, other));
        sprite->setBlitColor(1 / 11.0f, 1 - 1 / 11.0f, 0.5f, 1);
        sprite->blitAlphaRect(0, 0, kW, kH, static_cast<short>(x + 30), static_cast<short>(y + 15));
        sprite->setBlitColor(1, 1, 1, 1);
    });
}

// A colour the picture keeps a copy in, and one it weighs pixel by pixel once it keeps no more, give the
// same pixels to the last bit: the same picture in the same twelve colours, in orders that put the
// first picture's copies under the second's per-pixel draws and the other way round.
TEST_F(FastPath, ColoursKeptInACopyAndWeighedPerPixelGiveTheSamePixels) {
    KGraphic fill;
    fill.fillRect(-0.5f, -0.5f, 800, 600, 0.25f, 0.5f, 0.75f, 1);
    auto first = pictureOf(kW, kH, kSprite);
    auto second = pictureOf(kW, kH, kSprite);
    const auto colour = [](int i) { return std::array{i / 11.0f, 1 - i / 11.0f, (i * 5 % 12) / 11.0f}; };
    for (int i = 0; i < 12; ++i) {
        const auto [r, g, b] = colour(i);
        first->setBlitColor(r, g, b, 1);
        first->blitAlphaRect(0, 0, kW, kH, static_cast<short>(100 + i * 10), 100);
        const int j = (i + 4) % 12;
        const auto [r2, g2, b2] = colour(j);
        second->setBlitColor(r2, g2, b2, 1);
        second->blitAlphaRect(0, 0, kW, kH, static_cast<short>(100 + j * 10), 120);
    }
    const auto s = screen();
    for (int i = 0; i < 12; ++i)
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                EXPECT_EQ(s[static_cast<size_t>(100 + y) * 800 + 100 + i * 10 + x],
                          s[static_cast<size_t>(120 + y) * 800 + 100 + i * 10 + x])
                    << "colour " << i << " at " << x << "," << y;
}

// A stretched row is laid down two pixels at a time and its odd last pixel alone: the same pixels come out
// either way, to the last bit. Each case is drawn whole and then cut by the right edge of the playfield
// after every column (an odd number of columns left makes the last one go alone), over a background that
// changes from row to row only; mirrored, the columns of the other parity go alone too.
struct RowEnd {
    float alpha, r, g, b;
    bool flipY, bilinear;
    int mode;
};
class RowEndFastPath : public FastPath, public testing::WithParamInterface<RowEnd> {};

TEST_P(RowEndFastPath, LastPixelAloneMatchesThePairs) {
    const RowEnd& c = GetParam();
    std::vector<uint32_t> rows(64 * 14);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 64; ++x)
            rows[static_cast<size_t>(y) * 64 + x] = 0xFF000000u | uint32_t(y * 37 & 0xFF) << 16 |
                                                    uint32_t((y * 71 + 9) & 0xFF) << 8 | uint32_t(y * 13);
    auto back = pictureOf(64, 14, rows);
    auto sprite = pictureOf(kW, kH, kSprite);
    sprite->setAlphaMode(c.mode);
    sprite->setTextureQuality(c.bilinear);
    sprite->setBlitColor(c.r, c.g, c.b, 1);
    // Zoomed by 3 about its centre, the 6 x 4 sprite covers 18 x 12 pixels from (dx - 6, dy - 4).
    constexpr int kWide = 18, kHigh = 12;
    int band = 0;
    for (int flip = 0; flip < 2; ++flip)
        for (int cut = 1; cut <= kWide; ++cut, ++band) {
            const int y = (band % 36) * 16;
            back->blitRect(0, 0, 64, 14, 90, static_cast<short>(y));
            back->blitRect(0, 0, 64, 14, 736, static_cast<short>(y));
            for (int x : {100, 800 - cut})
                sprite->blitAlphaRectFx(0, 0, kW, kH, static_cast<short>(x + 6), static_cast<short>(y + 5), 0,
                                        3, c.alpha, flip == 1, c.flipY);
        }
    const std::vector<uint32_t> s = screen();
    band = 0;
    int wrong = 0;
    for (int flip = 0; flip < 2; ++flip)
        for (int cut = 1; cut <= kWide; ++cut, ++band)
            for (int y = (band % 36) * 16 + 1; y < (band % 36) * 16 + 1 + kHigh; ++y)
                for (int x = 0; x < cut; ++x) {
                    const uint32_t whole = s[static_cast<size_t>(y) * 800 + 100 + x],
                                   edge = s[static_cast<size_t>(y) * 800 + 800 - cut + x];
                    if (whole != edge && ++wrong <= 5)
                        ADD_FAILURE()
                            << "flip " << flip << ", " << cut << " columns left, column " << x << ", row "
                            << y << ": " << std::hex << whole << " whole, " << edge << " at the edge";
                }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryMix, RowEndFastPath,
                         testing::Values(RowEnd{1, 1, 1, 1, false, true, 1},            // plain
                                         RowEnd{0.43f, 1, 1, 1, false, true, 1},        // faded
                                         RowEnd{1, 0.36f, 0.89f, 0.18f, true, true, 1}, // tinted
                                         RowEnd{0.75f, 1, 0.5f, 0.25f, false, true, 0}, // added
                                         RowEnd{0.6f, 0.7f, 1, 0.4f, true, false, 1})); // nearest

} // namespace
