/*
 * Checks how text is measured, placed and coloured, and how the font manager picks a font, without
 * opening a window. A draw recorder receives one record per glyph drawn, and the tests read
 * characters, positions and colours from those records. The recorder belongs to the font class as
 * a whole, so the fixture installs it before each test and removes it afterwards. Most expected
 * positions follow from the advances in the glyph tables plus the spacing.
 */
#include "support/Harness.h"

#include <core/BitmapFont.h>
#include <core/FontManager.h>

namespace {

using Draw = CBitmapFont::GlyphDraw;

// Two glyphs with advances 10 and 12, and one 101 pixels wide.
const GlyphRecord kTestTable[] = {{'A', 0, 0, 9, 9, 10, 10},
                                  {'B', 10, 0, 21, 9, 12, 10},
                                  {'W', 0, 10, 100, 19, 101, 10},
                                  {0, 0, 0, 0, 0, 0, 0}};

struct FontsTest : testing::Test {
    std::vector<Draw> draws;
    void SetUp() override {
        CBitmapFont::setDrawRecorder([this](const Draw& d) { draws.push_back(d); });
    }
    // The recorder writes into this fixture's vector, so it must not outlive it.
    void TearDown() override { CBitmapFont::setDrawRecorder(nullptr); }
    // Keeps the draw order, which lets a test see whether a text was laid out from its first or
    // its last character.
    std::vector<std::pair<char, int>> placed() const {
        std::vector<std::pair<char, int>> out;
        for (const Draw& d : draws)
            out.emplace_back(static_cast<char>(d.character), d.x);
        return out;
    }
};

using Placed = std::vector<std::pair<char, int>>;

TEST_F(FontsTest, WidthCountsTheSpacingAfterEveryCharacterThatHasAGlyph) {
    CBitmapFont font("data\\gfx\\none.png", kTestTable);
    // "AB" with spacing 2 is 10 + 2 + 12 + 2 = 26, so the last glyph gets its spacing too. A text
    // of glyphless characters is 0 wide, while an empty one gives -1.
    struct Case {
        const char* text;
        int spacing;
        int width;
    } cases[] = {{"AB", 2, 26},  {"AB", 0, 22}, {"A\tB\x7f\xe9", 0, 22},
                 {"\t\t", 3, 0}, {"", 0, -1},   {"B", -5, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(font.getStringWidth(c.text, c.spacing), c.width) << c.text;
    EXPECT_EQ(font.findGlyph('B'), 1);
    EXPECT_EQ(font.findGlyph('C'), -1);

    CBitmapFont noTable("data\\gfx\\none.png", nullptr);
    EXPECT_EQ(noTable.getStringWidth("AB", 0), -1);
    EXPECT_EQ(noTable.findGlyph('A'), -1);
}

TEST_F(FontsTest, TextIsPlacedLeftRightAndCentred) {
    CBitmapFont bed("data\\gfx\\bedfont.png", bedfont);
    // The '1' of this table advances 5, which puts the '0' at 5.
    bed.drawString("10", 0, 7, 0);
    EXPECT_EQ(placed(), (Placed{{'1', 0}, {'0', 5}}));
    EXPECT_EQ(draws[0].y, 7);

    draws.clear();
    // Laid out from the right edge, last character first: 100 - 10 = 90 for the '2', then 90 - 5 =
    // 85 for the '1'.
    bed.drawStringRight("12", 100, 7, 0);
    EXPECT_EQ(placed(), (Placed{{'2', 90}, {'1', 85}}));

    draws.clear();
    // The spacing comes off before each glyph: 100 - 3 - 10 = 87, then 87 - 3 - 5 = 79.
    bed.drawStringRight("12", 100, 7, 3); // the last glyph ends spacing pixels left of the edge
    EXPECT_EQ(placed(), (Placed{{'2', 87}, {'1', 79}}));

    CBitmapFont font("data\\gfx\\none.png", kTestTable);
    draws.clear();
    font.drawString("A\tB", 20, 0, 1); // a character without a glyph does not move the pen
    EXPECT_EQ(placed(), (Placed{{'A', 20}, {'B', 31}}));

    draws.clear();
    // The free room is 800 - 101 = 699, and half of it, 349.5, is cut to 349.
    font.drawStringCentered("W", 0, 800, 0, 0);
    EXPECT_EQ(placed(), (Placed{{'W', 349}}));
    draws.clear();
    // The room runs from 10 to 20, so half of 10 - 101 is -45.5, cut to -45, and 10 - 45 = -35.
    // Rounding down would give -36.
    font.drawStringCentered("W", 10, 20, 0, 0); // wider than the room: starts left of it, truncating to 0
    EXPECT_EQ(placed(), (Placed{{'W', -35}}));
}

TEST_F(FontsTest, NothingIsDrawnForEmptyOrGlyphlessText) {
    CBitmapFont font("data\\gfx\\none.png", kTestTable);
    font.drawString("", 0, 0, 0);
    font.drawStringRight("", 0, 0, 0);
    font.drawStringCentered("", 0, 800, 0, 0);
    font.drawStringCentered("\t?", 0, 800, 0, 0);
    // A text whose spacing takes back its glyph's whole advance (10) takes no room: nothing to centre.
    font.drawStringCentered("A", 0, 800, 0, -10);
    EXPECT_TRUE(draws.empty());
}

TEST_F(FontsTest, DrawsUseTheColourLastSet) {
    CBitmapFont font("data\\gfx\\none.png", kTestTable);
    font.drawString("A", 0, 0, 0);
    font.setColor(0.4f, 0.5f, 0.6f, 0.7f);
    font.drawString("B", 0, 0, 0);
    font.drawString("A", 0, 0, 0);
    ASSERT_EQ(draws.size(), 3u);
    // A sum of 4 over red, green, blue and alpha stands for opaque white, the colour before any
    // setColor.
    EXPECT_EQ(draws[0].r + draws[0].g + draws[0].b + draws[0].a, 4.0f);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_FLOAT_EQ(draws[i].r, 0.4f);
        EXPECT_FLOAT_EQ(draws[i].a, 0.7f);
    }
}

TEST_F(FontsTest, TheManagerKeepsNamedFontsAndACurrentOne) {
    CFontManager fonts;
    EXPECT_EQ(fonts.currentFont(), nullptr);
    EXPECT_EQ(fonts.currentFontName(), "");
    fonts.selectFont("big");
    EXPECT_EQ(fonts.current, -1);

    registerGameFonts(fonts);
    ASSERT_EQ(fonts.entries.size(), 6u);
    // Adding a font also makes it the current one, so the last one registered stays selected.
    EXPECT_EQ(fonts.currentFontName(), "gamefont");
    EXPECT_EQ(fonts.currentFont()->glyphTable(), gamefont);

    fonts.selectFont("bed");
    EXPECT_EQ(fonts.current, 3);
    EXPECT_EQ(fonts.currentFont()->glyphTable(), bedfont);
    // A name that is not found leaves the selection alone, so "bed" is still current after both
    // calls.
    fonts.selectFont("Bed"); // names are compared exactly
    fonts.selectFont("nothing");
    EXPECT_EQ(fonts.currentFontName(), "bed");

    const char* order[] = {"big", "small", "small2", "bed", "bonus", "gamefont"};
    const GlyphRecord* tables[] = {font1big, font1small, smallfont, bedfont, bonusFont, gamefont};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(fonts.entries[i]->name, order[i]);
        EXPECT_EQ(fonts.entries[i]->font->glyphTable(), tables[i]);
    }

    fonts.addFont("extra", "data\\gfx\\none.png", kTestTable);
    EXPECT_EQ(fonts.currentFontName(), "extra");
}

} // namespace
