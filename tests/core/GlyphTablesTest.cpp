/*
 * Checks the glyph tables as data: which characters each holds, where their rectangles lie and
 * which picture goes with each table. The walks over a table stop at the record whose character is
 * 0, so that end record is part of what every table must supply. The two packed fonts are rebuilt
 * from a list of widths and row starts and compared glyph by glyph, while the other four are
 * compared on chosen records. A last geometric check runs over the whole font list and looks for
 * rectangles that share pixels.
 */
#include "support/Harness.h"

#include <core/GlyphTables.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Collects the characters in table order up to the end record; without that record the loop would
// run past the array.
std::string charactersOf(const GlyphRecord* table) {
    std::string out;
    for (int i = 0; table[i].character != 0; ++i)
        out += static_cast<char>(table[i].character);
    return out;
}

// The range '!' to '~' has 94 characters. The blank lies just before it and is added by the
// callers, which makes 95.
std::string printableInCodeOrder() {
    std::string out;
    for (int c = '!'; c <= '~'; ++c)
        out += static_cast<char>(c);
    return out;
}

// Reads numbers until the text runs out. The width lists below are joined from several literals,
// so each piece but the last needs its closing blank, or two numbers would merge into one.
std::vector<int> parseList(const char* text) {
    std::vector<int> out;
    std::istringstream in(text);
    for (int v; in >> v;)
        out.push_back(v);
    return out;
}

// Both corners belong to the rectangle, hence <= on all sides: columns 0 to 9 and 10 to 21 are
// apart, but 0 to 10 and 10 to 21 share column 10.
bool overlaps(const GlyphRecord& a, const GlyphRecord& b) {
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

TEST(GlyphTables, EachTableHoldsItsCharacterSetOnceAndEndsWithZero) {
    const std::string printable = printableInCodeOrder();
    struct Case {
        const GlyphRecord* table;
        std::string exactOrder; // empty: any order of the printable characters, blank last
    } cases[] = {
        {font1big, printable + " "},
        {font1small, printable + " "},
        {bedfont, "1234567890 "},
        {smallfont, ""},
        {bonusFont, ""},
        {gamefont, ""},
    };
    for (const Case& c : cases) {
        const std::string chars = charactersOf(c.table);
        if (!c.exactOrder.empty()) {
            EXPECT_EQ(chars, c.exactOrder);
        } else {
            // Size 95 together with 95 distinct values rules out duplicates, and the set
            // comparison then pins down which characters they are. The size must be asserted
            // first, since back() and end() - 1 need a non-empty string.
            ASSERT_EQ(chars.size(), 95u);
            EXPECT_EQ(chars.back(), ' ');
            EXPECT_EQ(std::set<char>(chars.begin(), chars.end()).size(), 95u);
            EXPECT_EQ(std::set<char>(chars.begin(), chars.end() - 1),
                      std::set<char>(printable.begin(), printable.end()));
        }
        EXPECT_EQ(glyphCount(c.table), static_cast<int>(chars.size()));
    }
}

// The big and small menu fonts are packed strips whose widths and row breaks are fixed.
TEST(GlyphTables, PackedStripsFollowTheirWidthsAndRowBreaks) {
    // rowStarts lists the characters that open a new row, the first row not included, so "=Vp"
    // means four rows. The widths follow the table's order, with the blank last.
    struct Case {
        const GlyphRecord* table;
        int rowHeight;
        std::string rowStarts;
        const char* widths;
    } cases[] = {
        {font1big, 32, "=Vp",
         "12 15 22 20 15 15 15 17 16 16 16 12 22 13 14 22 15 20 17 21 20 18 19 20 21 15 11 18 21 18 16 18 "
         "21 20 20 23 18 16 17 17 12 18 21 16 29 20 19 20 22 20 19 18 21 20 30 18 18 19 15 15 15 15 15 15 "
         "20 18 17 21 17 21 19 18 13 17 19 14 26 20 20 18 18 18 19 21 19 19 23 16 19 19 15 15 15 15 7"},
        {font1small, 36, "Lq",
         "6 9 11 11 13 12 6 8 9 10 10 5 9 5 13 10 9 12 11 13 10 11 10 12 11 5 5 8 9 8 12 17 15 16 15 14 14 "
         "13 15 14 7 14 14 13 17 16 16 16 17 15 15 15 15 19 24 17 16 13 6 13 6 10 10 6 11 11 10 11 11 9 10 "
         "12 7 9 11 8 15 11 11 12 14 12 12 12 12 13 17 13 14 12 7 5 7 9 11"},
    };
    for (const Case& c : cases) {
        const std::vector<int> widths = parseList(c.widths);
        ASSERT_EQ(widths.size(), 95u);
        ASSERT_EQ(glyphCount(c.table), 95);
        int row = 0;
        int expectedX = 0;
        // Rebuilds the packing while walking the table: each glyph starts one column after the
        // previous one ends, and at column 0 in a new row.
        for (int i = 0; i < 95; ++i) {
            const GlyphRecord& g = c.table[i];
            SCOPED_TRACE(std::string("glyph '") + static_cast<char>(g.character) + "'");
            if (i > 0 && c.rowStarts.find(static_cast<char>(g.character)) != std::string::npos) {
                ++row;
                expectedX = 0;
            }
            EXPECT_EQ(g.x1, expectedX);
            // A width here is x2 - x1, one less than the columns covered. The '!' of the big font
            // has width 12, covers columns 0 to 12, and the next glyph starts at 13.
            EXPECT_EQ(g.x2 - g.x1, widths[i]);
            EXPECT_EQ(g.advance, widths[i]);
            EXPECT_EQ(g.y1, row * c.rowHeight);
            // With a row height of 32, row 1 covers y 32 to 63 and the recorded height is 31.
            EXPECT_EQ(g.y2, g.y1 + c.rowHeight - 1);
            EXPECT_EQ(g.height, c.rowHeight - 1);
            expectedX = g.x2 + 1;
        }
        // Fails if a listed row start never turned up in the table.
        EXPECT_EQ(row, static_cast<int>(c.rowStarts.size()));
    }
}

TEST(GlyphTables, FixedRecordsAreExact) {
    // A height of -1 means that the height is not compared for that record.
    struct Case {
        const GlyphRecord* table;
        char character;
        int x1, y1, x2, y2, advance, height;
    } cases[] = {
        {bedfont, '1', 8, 11, 12, 25, 5, 15},     {bedfont, '2', 21, 11, 30, 25, 10, 15},
        {bedfont, '3', 37, 11, 47, 25, 11, 15},   {bedfont, '4', 54, 11, 64, 25, 11, 15},
        {bedfont, '5', 72, 11, 82, 25, 11, 15},   {bedfont, '6', 90, 11, 100, 25, 11, 15},
        {bedfont, '7', 107, 11, 116, 25, 10, 15}, {bedfont, '8', 9, 37, 19, 51, 11, 15},
        {bedfont, '9', 26, 37, 36, 51, 11, 15},   {bedfont, '0', 45, 37, 55, 51, 11, 15},
        {bedfont, ' ', 224, 88, 229, 109, 5, 21}, {gamefont, '#', 21, 5, 31, 14, 11, 10},
        {smallfont, '"', 9, 7, 12, 10, 4, 4},     {bonusFont, '!', 8, 9, 14, 27, 7, 19},
        {smallfont, ' ', 0, 0, 0, 0, 4, -1},      {gamefont, ' ', 0, 0, 0, 0, 8, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("glyph '") + c.character + "'");
        // Finds the first record with the character, or stops at the end record and leaves the
        // pointer null, which the assertion below must catch before it is used.
        const GlyphRecord* g = nullptr;
        for (int i = 0; c.table[i].character != 0 && !g; ++i)
            if (c.table[i].character == static_cast<unsigned char>(c.character)) g = &c.table[i];
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->x1, c.x1);
        EXPECT_EQ(g->y1, c.y1);
        EXPECT_EQ(g->x2, c.x2);
        EXPECT_EQ(g->y2, c.y2);
        EXPECT_EQ(g->advance, c.advance);
        if (c.height >= 0) {
            EXPECT_EQ(g->height, c.height);
        }
    }
}

// Overlapping rectangles would show a piece of one glyph inside another; the corner pixel that the
// blank of two fonts draws must stay free of ink.
TEST(GlyphTables, GlyphRectanglesAreWellFormedAndApart) {
    for (const FontTable& font : fontTables) {
        SCOPED_TRACE(font.tableName);
        const int n = glyphCount(font.glyphs);
        for (int i = 0; i < n; ++i) {
            const GlyphRecord& a = font.glyphs[i];
            EXPECT_LE(a.x1, a.x2);
            EXPECT_LE(a.y1, a.y2);
            EXPECT_GE(a.x1, 0);
            EXPECT_GE(a.y1, 0);
            // Such a blank draws the single pixel at 0, 0 instead of an area of its own, so the
            // general overlap test does not apply to it.
            const bool cornerBlank = a.character == ' ' && a.x2 == 0 && a.y2 == 0;
            // Starting at i + 1 compares each pair once.
            for (int j = i + 1; j < n && !cornerBlank; ++j) {
                const GlyphRecord& b = font.glyphs[j];
                const bool otherCornerBlank = b.character == ' ' && b.x2 == 0 && b.y2 == 0;
                if (!otherCornerBlank) {
                    EXPECT_FALSE(overlaps(a, b)) << "'" << a.character << "' and '" << b.character << "'";
                } else {
                    // Coordinates are never negative, as checked above, so a rectangle contains
                    // pixel 0, 0 exactly when it starts there.
                    EXPECT_FALSE(a.x1 == 0 && a.y1 == 0) << "'" << a.character << "' covers the corner";
                }
            }
        }
    }
}

TEST(GlyphTables, FontListNamesEveryTableWithItsPicture) {
    // A set ignores the order of the font list and folds repeated names, so only the names
    // themselves are compared.
    std::set<std::string> pictures;
    for (const FontTable& font : fontTables)
        pictures.insert(font.pictureFile);
    EXPECT_EQ(pictures, (std::set<std::string>{"font1big.png", "font1small.png", "smallfont.tga",
                                               "bedfont.png", "bonusFont.png", "gamefont.tga"}));
}

} // namespace
