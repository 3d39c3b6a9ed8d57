#pragma once
#include <cstdint>

// One glyph of a bitmap font: where it lies in the font picture and how far the pen moves after it.
struct GlyphRecord {
    std::uint8_t character; // 0 ends a table; only this field of the end record counts
    std::int16_t x1;        // left column in the font picture
    std::int16_t y1;        // top row
    std::int16_t x2;        // right column, inclusive
    std::int16_t y2;        // bottom row, inclusive
    std::int16_t advance;   // pen step after the glyph, before the caller's spacing
    std::int16_t height;    // informative only; drawing never reads it
};

// The glyph tables of the six fonts. Each holds every one of its characters once and ends with a
// record whose character is 0. The font pictures are generated from these same tables, so a glyph
// always lies where its record says.
extern const GlyphRecord font1big[];   // "!" to "~" in code order, then the blank; packed rows
extern const GlyphRecord font1small[]; // the same order; packed rows
extern const GlyphRecord smallfont[];  // in picture order, blank last
extern const GlyphRecord bedfont[];    // "1" to "9", "0", the blank
extern const GlyphRecord bonusFont[];  // in picture order, blank last
extern const GlyphRecord gamefont[];   // in picture order, blank last

// Number of glyphs before the end record.
int glyphCount(const GlyphRecord* table);

// A glyph table with the picture made for it (file name inside data/gfx, letter case as stored).
struct FontTable {
    const char* tableName;
    const char* pictureFile;
    const GlyphRecord* glyphs;
};
constexpr int kFontTableCount = 6;
extern const FontTable fontTables[kFontTableCount];
