// Font pictures, drawn from the glyph tables the game reads them with, so every glyph lies exactly in
// its rectangle. White on transparent: the game tints the text. The floating captions' font rings every
// glyph in near black, which a tint leaves dark, so a caption reads on the palest floor as on the darkest.
#include "Generator.h"
#include "ImageFiles.h"

#include "core/GlyphTables.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

namespace datagen {

namespace {

struct FontLook {
    const char* table;
    double size;
    bool bold;
    double baseline; // below the top of a glyph's rectangle
    double ring = 0; // width of the dark ring round each glyph, outside its shape
    int clear = 0;   // columns at the right of each rectangle that the ink leaves empty
};

// The irregular tables were laid out from DejaVu Sans at these sizes; the packed strips and the bed
// digits get a size that fills their rows. The captions' font was laid out at 23 with its baseline 19
// below the row top, one free pixel either side of the ink and none below it; drawn a little smaller and
// standing higher, each glyph keeps its ring inside the same rectangle. The bed digits' rectangles are as
// wide as their advances and a digit filled its own: figures such as the day's goal read as one blot, so each
// keeps its last column empty and the next digit starts a clear column after it.
const FontLook kLooks[] = {
    {"font1big", 24, true, 24},      {"font1small", 20, false, 25},    {"smallfont", 11, false, 9},
    {"bedfont", 20, true, 15, 0, 1}, {"bonusFont", 21, true, 17, 1.5}, {"gamefont", 14, false, 10},
};

const double kRing[] = {0.1, 0.06, 0.08};

const FontLook& lookOf(const char* table) {
    for (const FontLook& look : kLooks)
        if (std::strcmp(look.table, table) == 0) return look;
    return kLooks[0];
}

int roundUp8(int v) {
    return (v + 7) / 8 * 8;
}

void drawGlyph(cairo_t* cr, const GlyphRecord& g, const FontLook& look) {
    if (g.character == ' ') return;
    const char text[2] = {char(g.character), 0};
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    // The part of the rectangle the ink may cover.
    const double rectW = g.x2 - g.x1 + 1 - look.clear, rectH = g.y2 - g.y1 + 1;
    const double baseline = g.y1 + look.baseline;
    // Squeeze a glyph that would stick out of its rectangle, its ring included, instead of cutting it.
    const double ring = look.ring;
    const double sx = e.width + 2 * ring > rectW ? (rectW - 2 * ring) / e.width : 1.0;
    const double above = -e.y_bearing, below = e.height + e.y_bearing;
    double sy = above + ring > look.baseline && above > 0 ? (look.baseline - ring) / above : 1.0;
    if (ring > 0 && below > 0 && below + ring > rectH - look.baseline)
        sy = std::min(sy, (rectH - look.baseline - ring) / below);
    // A mark high over the baseline (an accent, a quote) in a rectangle cut short under it rises, and
    // shrinks where it must, until its ring fits.
    double rise = 0;
    if (ring > 0 && look.baseline + below * sy + ring > rectH) {
        const double tall = e.height * sy, room = rectH - 2 * ring;
        if (tall > room) sy *= room / tall;
        rise = look.baseline + below * sy + ring - rectH;
    }
    const double x = g.x1 + (rectW - e.width * sx) / 2 - e.x_bearing * sx;
    cairo_save(cr);
    cairo_rectangle(cr, g.x1, g.y1, rectW, rectH);
    cairo_clip(cr);
    cairo_translate(cr, x, baseline - rise);
    cairo_scale(cr, sx, sy);
    cairo_move_to(cr, 0, 0);
    if (look.ring > 0) {
        // Stroked first and twice as wide as the ring: the fill then covers the inner half.
        cairo_text_path(cr, text);
        cairo_identity_matrix(cr);
        cairo_set_line_width(cr, look.ring * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(cr, kRing[0], kRing[1], kRing[2], 1);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_fill(cr);
    } else {
        cairo_show_text(cr, text);
    }
    cairo_restore(cr);
}

void drawFont(Context& context, const FontTable& font, const fs::path& output) {
    int width = 1, height = 1;
    for (const GlyphRecord* g = font.glyphs; g->character != 0; ++g) {
        width = std::max(width, g->x2 + 1);
        height = std::max(height, g->y2 + 1);
    }
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, roundUp8(width), roundUp8(height));
    cairo_t* cr = cairo_create(surface);
    const FontLook& look = lookOf(font.tableName);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           look.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, look.size);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    for (const GlyphRecord* g = font.glyphs; g->character != 0; ++g)
        drawGlyph(cr, *g, look);
    cairo_destroy(cr);
    finishPicture(context, surface, output);
}

} // namespace

void addFontJobs(Context& context, JobList& jobs) {
    for (const FontTable& font : fontTables) {
        const fs::path output = context.out / "gfx" / font.pictureFile;
        if (upToDate(output, context.toolTime)) {
            ++context.skipped;
            continue;
        }
        jobs.push_back([&context, &font, output] {
            if (prepareFolder(output, context.problems)) drawFont(context, font, output);
        });
    }
}

} // namespace datagen
