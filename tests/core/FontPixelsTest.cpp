// Text drawn into the headless window and read back: glyphs land where the arithmetic says, in their colour.
#include "support/Harness.h"

#include <KGraphic.h>
#include <KWindow.h>
#include <core/BitmapFont.h>

namespace {

// Packed with alpha in the top byte, then red, green and blue, the order in which readPixels hands
// pixels back here.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

// A 22 x 4 font picture: "A" is 10 red columns, "B" 12 white ones.
const GlyphRecord kTable[] = {{'A', 0, 0, 9, 3, 10, 4}, {'B', 10, 0, 21, 3, 12, 4}, {0, 0, 0, 0, 0, 0, 0}};

struct FontPixels : testing::Test {
    KWindow window;
    std::vector<uint32_t> pixels;
    void SetUp() override { ASSERT_TRUE(window.createGameWindow(800, 600, 32, true, "Plumora")); }
    // Paints the window opaque black, so a pixel that no glyph touched reads as kBlack.
    void clear() {
        KGraphic fill;
        fill.fillRect(-0.5f, -0.5f, 800, 600, 0, 0, 0, 1);
    }
    // Reads the window on the first call only and answers later calls from that copy, so a test
    // must finish drawing before its first at(). Rows are 800 pixels long: at(100, 200) is element
    // 200 * 800 + 100 = 160100.
    uint32_t at(int x, int y) {
        if (pixels.empty()) {
            EXPECT_TRUE(window.readPixels(pixels));
        }
        return pixels[static_cast<size_t>(y) * 800 + x];
    }
    // Fills the font's picture by hand, 22 * 4 = 88 pixels row by row. Columns 0 to 9 are red and
    // 10 to 21 white, matching the two rectangles in kTable.
    static std::unique_ptr<CBitmapFont> makeFont() {
        auto font = std::make_unique<CBitmapFont>("data\\gfx\\none.png", kTable);
        std::vector<uint32_t> argb;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 22; ++x)
                argb.push_back(x < 10 ? kRed : kWhite);
        EXPECT_TRUE(font->picture()->loadPixels(22, 4, argb));
        return font;
    }
};

TEST_F(FontPixels, LeftRightAndCentredTextLandOnTheirColumns) {
    auto font = makeFont();
    clear();
    font->drawString("AB", 100, 200, 2);           // A at 100..109, B at 112..123
    font->drawStringRight("AB", 400, 300, 0);      // B at 388..399, A at 378..387
    font->drawStringCentered("A", 0, 800, 400, 0); // A at 395..404
    // The probes sit on both sides of each glyph edge, so a shift of a single column fails. Row
    // 204 is the first one below the four-row glyphs drawn at 200.
    struct Probe {
        int x, y;
        uint32_t colour;
    } probes[] = {{99, 200, kBlack},  {100, 200, kRed},   {109, 203, kRed},   {110, 200, kBlack},
                  {111, 200, kBlack}, {112, 200, kWhite}, {123, 203, kWhite}, {124, 200, kBlack},
                  {100, 204, kBlack}, {377, 300, kBlack}, {378, 300, kRed},   {387, 300, kRed},
                  {388, 300, kWhite}, {399, 300, kWhite}, {400, 300, kBlack}, {394, 400, kBlack},
                  {395, 400, kRed},   {404, 400, kRed},   {405, 400, kBlack}};
    for (const Probe& p : probes)
        EXPECT_EQ(at(p.x, p.y), p.colour) << p.x << ", " << p.y;
}

TEST_F(FontPixels, TheColourTintsTheTextAndDoesNotLeakIntoLaterDraws) {
    auto font = makeFont();
    clear();
    // "B" is used because its white columns take the tint in full: white times (0, 1, 0) is pure
    // green.
    font->setColor(0, 1, 0, 1);
    font->drawString("B", 10, 10, 0);
    // The same picture drawn directly afterwards is untinted.
    font->picture()->blitAlphaRect(10, 0, 22, 4, 10, 20);
    EXPECT_EQ(at(10, 10), kGreen);
    EXPECT_EQ(at(10, 20), kWhite);
}

} // namespace
