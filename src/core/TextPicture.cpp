/*
 * Composes layered text into one pixel buffer on the processor and keeps it as a picture. draw
 * compares its arguments with those of the last call, has make rebuild the picture when something
 * other than the position differs, and then blits it at the pen plus the stored origin. make
 * places the glyphs, measures the box around all layers, blends them in order and converts the
 * result to ARGB.
 */
#include "TextPicture.h"

#include "BitmapFont.h"

#include <KGraphic.h>

#include <algorithm>
#include <climits>
#include <cmath>

// Defined here, where KGraphic can be a complete type, since the header only declares it and the
// unique_ptr member must be able to delete it.
CTextPicture::CTextPicture() = default;
CTextPicture::~CTextPicture() = default;

void CTextPicture::draw(CBitmapFont& font, const std::string& text, int x, int y, int spacing,
                        const std::vector<Layer>& layers) {
    // x and y are left out on purpose: moving text reuses the picture.
    if (&font != font_ || text != text_ || spacing != spacing_ || layers != layers_) {
        font_ = &font;
        text_ = text;
        spacing_ = spacing;
        layers_ = layers;
        // The arguments are already stored, so after a failure the same call draws nothing and
        // does not try again until one of them changes.
        if (!make(font)) picture_.reset();
    }
    if (!picture_) return;
    picture_->blitAlphaRect(0, 0, static_cast<float>(picture_->width()),
                            static_cast<float>(picture_->height()), static_cast<short>(x + originX_),
                            static_cast<short>(y + originY_));
}

bool CTextPicture::make(CBitmapFont& font) {
    const GlyphRecord* table = font.glyphTable();
    KGraphic* sheet = font.picture();
    std::vector<uint32_t> glyphs;
    if (!table || !sheet || layers_.empty() || !sheet->readPixels(glyphs)) return false;
    const int sheetW = sheet->width(), sheetH = sheet->height();
    // Where each glyph lands for a pen at (0, 0), as drawString places them.
    struct Placed {
        int index, x;
    };
    std::vector<Placed> placed;
    int pen = 0;
    for (char c : text_) {
        const int index = font.findGlyph(static_cast<unsigned char>(c));
        if (index < 0) continue;
        placed.push_back({index, pen});
        pen += spacing_ + table[index].advance;
    }
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const Layer& layer : layers_)
        for (const Placed& p : placed) {
            const GlyphRecord& g = table[p.index];
            left = std::min(left, p.x + layer.dx);
            top = std::min(top, layer.dy);
            // x2 and y2 are inclusive, hence the 1: a glyph from 10 to 14 is 5 pixels wide.
            right = std::max(right, p.x + layer.dx + g.x2 - g.x1 + 1);
            bottom = std::max(bottom, layer.dy + g.y2 - g.y1 + 1);
        }
    // Without placed glyphs the limits keep their starting values and this holds.
    if (left >= right || top >= bottom) return false;
    const int width = right - left, height = bottom - top;
    // Colour times alpha and alpha, 0 to 1, laid over one another as on the screen.
    std::vector<float> premultiplied(static_cast<size_t>(width) * height * 4, 0.0f);
    for (const Layer& layer : layers_)
        for (const Placed& p : placed) {
            const GlyphRecord& g = table[p.index];
            for (int gy = std::max<int>(g.y1, 0); gy <= std::min<int>(g.y2, sheetH - 1); ++gy)
                for (int gx = std::max<int>(g.x1, 0); gx <= std::min<int>(g.x2, sheetW - 1); ++gx) {
                    const uint32_t v = glyphs[static_cast<size_t>(gy) * sheetW + gx];
                    const float a = static_cast<float>(v >> 24) / 255.0f * layer.a;
                    if (a <= 0) continue;
                    const int x = p.x + layer.dx + gx - g.x1 - left, y = layer.dy + gy - g.y1 - top;
                    float* to = &premultiplied[(static_cast<size_t>(y) * width + x) * 4];
                    // The new layer covers what lies below by its alpha: 0.5 over an opaque pixel
                    // leaves half of the old colour, and alpha stays 1.
                    const float keep = 1 - a;
                    to[0] = static_cast<float>((v >> 16) & 0xFF) / 255.0f * layer.r * a + to[0] * keep;
                    to[1] = static_cast<float>((v >> 8) & 0xFF) / 255.0f * layer.g * a + to[1] * keep;
                    to[2] = static_cast<float>(v & 0xFF) / 255.0f * layer.b * a + to[2] * keep;
                    to[3] = a + to[3] * keep;
                }
        }
    std::vector<uint32_t> argb(static_cast<size_t>(width) * height, 0);
    const auto byte = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    for (size_t i = 0; i < argb.size(); ++i) {
        const float* from = &premultiplied[i * 4];
        const float a = from[3];
        // Skipping empty pixels also avoids a division by zero below. Dividing undoes the
        // premultiplication: red 0.5 at alpha 0.5 is stored as full red, 255, with alpha 128.
        if (a <= 0) continue;
        argb[i] = byte(a) << 24 | byte(from[0] / a) << 16 | byte(from[1] / a) << 8 | byte(from[2] / a);
    }
    if (!picture_) picture_ = std::make_unique<KGraphic>();
    if (!picture_->loadPixels(width, height, argb)) return false;
    originX_ = left;
    originY_ = top;
    return true;
}
