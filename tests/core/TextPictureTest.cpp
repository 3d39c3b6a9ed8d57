// A text kept as one picture in layers looks as the same layers drawn glyph by glyph on the screen: both
// are drawn over the same background and read back.
#include "support/Harness.h"

#include <KGraphic.h>
#include <KWindow.h>
#include <core/BitmapFont.h>
#include <core/TextPicture.h>

#include <cstdlib>

namespace {

// "A" is 4 x 3 and "B" 3 x 3, with opaque, translucent and transparent pixels; "C" has no glyph.
const GlyphRecord kTable[] = {{'A', 0, 0, 3, 2, 5, 3}, {'B', 4, 0, 6, 2, 4, 3}, {0, 0, 0, 0, 0, 0, 0}};
const std::vector<uint32_t> kSheet = {
    0x00FFFFFF, 0x80FFFFFF, 0xFFFFFFFF, 0x40FF8000, 0xFF20C0FF, 0xC0FFFFFF, 0x00000000, //
    0xFFFFFFFF, 0xFFFF0000, 0x20FFFFFF, 0xFFFFFFFF, 0x7F00FF00, 0xFFFFFFFF, 0xFF808080, //
    0xE0FFFFFF, 0x00FFFFFF, 0xFFFFFFFF, 0x10FFFFFF, 0xFFFFFFFF, 0x00FFFFFF, 0x90FFFF00,
};

struct TextPicture : testing::Test {
    KWindow window;
    CBitmapFont font{"data\\gfx\\none.png", kTable};
    void SetUp() override {
        ASSERT_TRUE(window.createGameWindow(800, 600, 32, true, "Plumora"));
        ASSERT_TRUE(font.picture()->loadPixels(7, 3, kSheet));
        // A background whose every pixel differs within a 200-pixel column band, so that any weighing shows,
        // and the same under pens 200 pixels apart.
        std::vector<uint32_t> px(800 * 600);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                px[static_cast<size_t>(y) * 800 + x] = 0xFF000000u | uint32_t((x % 200 * 3) & 0xFF) << 16 |
                                                       uint32_t((y * 5) & 0xFF) << 8 |
                                                       uint32_t((x % 200 + y) & 0xFF);
        ASSERT_TRUE(background.loadPixels(800, 600, px));
        background.blitRect(0, 0, 800, 600, 0, 0);
    }
    // The layers drawn glyph by glyph with their pen at (x, y).
    void drawLayers(const std::string& text, int x, int y, int spacing,
                    const std::vector<CTextPicture::Layer>& layers) {
        for (const CTextPicture::Layer& l : layers) {
            font.setColor(l.r, l.g, l.b, l.a);
            font.drawString(text, x + l.dx, y + l.dy, spacing);
        }
        font.setColor(1, 1, 1, 1);
    }
    // The 40 x 20 neighbourhood of a pen at `at` shows what it shows around a pen at `like`.
    void expectSameAround(int at, int like, int y) {
        std::vector<uint32_t> s;
        ASSERT_TRUE(window.readPixels(s));
        int wrong = 0;
        for (int dy = -8; dy < 12; ++dy)
            for (int dx = -8; dx < 32; ++dx) {
                const uint32_t a = s[static_cast<size_t>(y + dy) * 800 + at + dx];
                const uint32_t b = s[static_cast<size_t>(y + dy) * 800 + like + dx];
                bool near = true;
                for (int shift : {0, 8, 16})
                    near = near && std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) <= 2;
                if (!near && ++wrong <= 5)
                    ADD_FAILURE() << std::hex << "0x" << a << " where the glyphs give 0x" << b << std::dec
                                  << " at " << dx << "," << dy;
            }
        EXPECT_EQ(wrong, 0);
    }
    KGraphic background;
};

TEST_F(TextPicture, LayersLookAsWhenDrawnGlyphByGlyph) {
    using L = CTextPicture::Layer;
    std::vector<L> outline;
    for (int k = -2; k <= 2; ++k)
        for (int d = -1; d <= 1; ++d)
            outline.push_back({k, d, 0, 0, 0, 1});
    outline.push_back({0, 0, 1, 1, 1, 1});
    struct Case {
        std::string text;
        int spacing;
        std::vector<L> layers;
    } cases[] = {
        {"ABCA", 0, outline},
        {"BAB", 2, {{0, 0, 0.5f, 0.25f, 1, 1}}},
        {"AAB", -1, {{-3, 2, 1, 0, 0, 0.5f}, {1, -1, 0.2f, 0.9f, 0.4f, 0.75f}}},
    };
    CTextPicture picture;
    int y = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        drawLayers(c.text, 100, y, c.spacing, c.layers);
        picture.draw(font, c.text, 300, y, c.spacing, c.layers);
        expectSameAround(300, 100, y);
        y += 40;
    }
    // Each change makes the picture anew: the first text again after others, then another text alone.
    picture.draw(font, "ABCA", 500, 40, 0, outline);
    expectSameAround(500, 100, 40);
    // Only the text changes.
    drawLayers("BA", 100, 160, 0, outline);
    picture.draw(font, "BA", 300, 160, 0, outline);
    expectSameAround(300, 100, 160);
}

TEST_F(TextPicture, NothingToDrawLeavesTheScreen) {
    CTextPicture picture;
    std::vector<uint32_t> before, after;
    ASSERT_TRUE(window.readPixels(before));
    picture.draw(font, "CC", 100, 100, 0, {{0, 0, 1, 1, 1, 1}});
    picture.draw(font, "", 100, 100, 0, {{0, 0, 1, 1, 1, 1}});
    picture.draw(font, "AB", 100, 100, 0, {});
    ASSERT_TRUE(window.readPixels(after));
    EXPECT_EQ(picture.picture(), nullptr);
    EXPECT_TRUE(before == after);
}

} // namespace
