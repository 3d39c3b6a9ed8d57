#pragma once
#include <memory>
#include <string>
#include <vector>

class CBitmapFont;
class KGraphic;

// A text drawn in layers (an outline: the text in one colour at several offsets, then in another on top)
// kept as one picture of its own, made again only when the text, the font or the layers change: a text
// that stays the same from frame to frame then costs one copy a frame instead of one per glyph and layer.
// The picture is the layers laid one over another as the screen would take them, so it looks as drawing
// them one after another on the screen does.
class CTextPicture {
public:
    struct Layer {
        int dx = 0, dy = 0;
        float r = 1, g = 1, b = 1, a = 1;
        bool operator==(const Layer&) const = default;
    };

    CTextPicture();
    ~CTextPicture();
    CTextPicture(const CTextPicture&) = delete;
    CTextPicture& operator=(const CTextPicture&) = delete;

    // Draws `text` as font.drawString(text, x + dx, y + dy, spacing) in each layer's colour, in order, would.
    void draw(CBitmapFont& font, const std::string& text, int x, int y, int spacing,
              const std::vector<Layer>& layers);

    // The picture as last made (nullptr before the first draw or for a text without glyphs), and where
    // its top-left pixel lies relative to the pen.
    const KGraphic* picture() const { return picture_.get(); }
    int originX() const { return originX_; }
    int originY() const { return originY_; }

private:
    bool make(CBitmapFont& font);

    const CBitmapFont* font_ = nullptr;
    std::string text_;
    int spacing_ = 0;
    std::vector<Layer> layers_;
    std::unique_ptr<KGraphic> picture_;
    int originX_ = 0, originY_ = 0;
};
