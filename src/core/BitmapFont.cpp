/*
 * Draws text by copying glyph rectangles out of one font picture. The constructor indexes the
 * glyph table by character code, findGlyph reads that index, and the drawing and measuring methods
 * walk the text byte by byte through it. The stored colour is put on the picture at the start of a
 * text and set back to white at its end.
 */
#include "BitmapFont.h"

#include <KGraphic.h>
#include <KWindow.h>

namespace {
std::function<void(const CBitmapFont::GlyphDraw&)>& drawRecorder() {
    static std::function<void(const CBitmapFont::GlyphDraw&)> recorder;
    return recorder;
}
} // namespace

CBitmapFont::CBitmapFont(const std::string& picturePath, const GlyphRecord* glyphs)
    : pictureObject(KRenderer::createGraphic()) {
    // Without a graphic, table stays null and firstRecord keeps its zeros, so findGlyph has to
    // test both pointers before it trusts the index.
    if (!pictureObject) return;
    pictureObject->loadPicture(picturePath, true, true, false, false, nullptr);
    table = glyphs;
    firstRecord.fill(-1);
    // Of several records for one character the first wins. Character 0 ends the loop, so its entry
    // stays -1 and a zero byte in a text is skipped.
    for (int i = 0; table && table[i].character != 0; ++i)
        if (firstRecord[table[i].character] < 0) firstRecord[table[i].character] = static_cast<int16_t>(i);
}

CBitmapFont::~CBitmapFont() = default;

void CBitmapFont::setDrawRecorder(std::function<void(const GlyphDraw&)> recorder) {
    drawRecorder() = std::move(recorder);
}

void CBitmapFont::setColor(float red, float green, float blue, float a) {
    r = red;
    g = green;
    b = blue;
    alpha = a;
}

int CBitmapFont::findGlyph(unsigned char character) const {
    if (!pictureObject || !table) return -1;
    return firstRecord[character];
}

void CBitmapFont::drawGlyph(int index, int x, int y) {
    const GlyphRecord& glyph = table[index];
    // x2 and y2 are inclusive, hence the + 1: columns 10 to 14 are passed as 10 and 15.
    pictureObject->blitAlphaRect(glyph.x1, glyph.y1, glyph.x2 + 1, glyph.y2 + 1, static_cast<short>(x),
                                 static_cast<short>(y));
    if (drawRecorder()) drawRecorder()({this, glyph.character, x, y, r, g, b, alpha});
}

void CBitmapFont::drawString(const std::string& text, int x, int y, int spacing) {
    if (!pictureObject || text.empty()) return;
    pictureObject->setBlitColor(r, g, b, alpha);
    for (char c : text) {
        int index = findGlyph(static_cast<unsigned char>(c));
        if (index < 0) continue;
        drawGlyph(index, x, y);
        x += spacing + table[index].advance;
    }
    // The colour never leaks into other draws of the picture.
    pictureObject->setBlitColor(1, 1, 1, 1);
}

void CBitmapFont::drawStringRight(const std::string& text, int rightX, int y, int spacing) {
    if (!pictureObject || text.empty()) return;
    pictureObject->setBlitColor(r, g, b, alpha);
    int x = rightX;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        int index = findGlyph(static_cast<unsigned char>(*it));
        if (index < 0) continue;
        // The step comes before the draw: with rightX 100, advance 8 and spacing 1, the last glyph
        // starts at 91.
        x -= spacing + table[index].advance;
        drawGlyph(index, x, y);
    }
    pictureObject->setBlitColor(1, 1, 1, 1);
}

int CBitmapFont::getStringWidth(const std::string& text, int spacing) const {
    if (!pictureObject || !table || text.empty()) return -1;
    int width = 0;
    for (char c : text) {
        int index = findGlyph(static_cast<unsigned char>(c));
        if (index >= 0) width += table[index].advance + spacing;
    }
    return width;
}

void CBitmapFont::drawStringCentered(const std::string& text, int left, int right, int y, int spacing) {
    if (!pictureObject || !table || text.empty()) return;
    int width = getStringWidth(text, spacing);
    if (width <= 0) return;
    // Left 100, right 300 and width 50 give 100 + 150 / 2 = 175. A text wider than the span gets a
    // negative offset and sticks out on both sides.
    drawString(text, left + (right - width - left) / 2, y, spacing);
}
