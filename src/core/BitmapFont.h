#pragma once
#include "GlyphTables.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class KGraphic;

// Text drawn from a font picture and its glyph table: left-aligned, right-aligned or centred, in a colour
// with alpha. Texts are byte strings; a character without a glyph is skipped and does not move the pen.
class CBitmapFont {
public:
    // A picture that fails to load leaves an empty picture: the font draws nothing, silently.
    CBitmapFont(const std::string& picturePath, const GlyphRecord* table);
    ~CBitmapFont();
    CBitmapFont(const CBitmapFont&) = delete;
    CBitmapFont& operator=(const CBitmapFont&) = delete;

    // The colour of the following draws, each 0..1.
    void setColor(float red, float green, float blue, float alpha);
    // Index of the first record of that character, -1 for none (also without picture or table).
    int findGlyph(unsigned char character) const;
    // The glyphs' top rows at y; the pen starts at x and moves by advance + spacing after each glyph.
    void drawString(const std::string& text, int x, int y, int spacing);
    // Ends the text at rightX: it occupies exactly getStringWidth pixels left of it.
    void drawStringRight(const std::string& text, int rightX, int y, int spacing);
    // Sum of advance + spacing over the characters that have a glyph; -1 without picture, table or text.
    int getStringWidth(const std::string& text, int spacing) const;
    void drawStringCentered(const std::string& text, int left, int right, int y, int spacing);

    const GlyphRecord* glyphTable() const { return table; }
    KGraphic* picture() const { return pictureObject.get(); }

    // Test seam: told every glyph drawn (character, destination, colour); nullptr stops recording.
    struct GlyphDraw {
        const CBitmapFont* font;
        unsigned char character;
        int x, y;
        float r, g, b, a;
    };
    static void setDrawRecorder(std::function<void(const GlyphDraw&)> recorder);

    float r = 1.0f, g = 1.0f, b = 1.0f, alpha = 1.0f;

private:
    void drawGlyph(int index, int x, int y);

    std::unique_ptr<KGraphic> pictureObject;
    const GlyphRecord* table = nullptr;
    // The first record of each character (-1: none): text is drawn every frame, glyph by glyph.
    std::array<int16_t, 256> firstRecord{};
};
