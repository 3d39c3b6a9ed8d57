/*
 * Draws one frame of a picture through cairo, and supplies the colour, shape and text helpers
 * painters build on. paintFrame picks a painter by family name, settles colours and line width,
 * and calls it with the origin at the frame's corner and drawing clipped to the frame. Cell looks
 * travel separately: paintFrame sets a thread-local pointer before the painter runs and clears it
 * afterwards, so currentCells has data only during a paint on the same thread. Shape helpers only
 * leave a path on the context; a fill or stroke, such as fillOutline, consumes it.
 */
#include "Paint.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace datagen {

const Rgb kInk{0.16, 0.13, 0.15};
const Rgb kWhite{1, 1, 1};
const Rgb kSkin{0.96, 0.78, 0.64};
const Rgb kNeutral{0.93, 0.93, 0.93};

namespace {

// Returns -1 for anything but a hex digit. The cast matters because std::tolower is undefined for
// negative char values.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Borrowed from paintFrame's caller, not owned; per thread, so frames painted on different threads
// don't see each other's cells.
thread_local const std::vector<unsigned char>* cellLooks = nullptr;

} // namespace

// Accepts exactly "#rrggbb" in either case; anything else, the empty string included, gives the
// fallback. "#ff8000" becomes 1, 128/255 (about 0.502) and 0.
Rgb parseColour(const std::string& text, Rgb fallback) {
    if (text.size() != 7 || text[0] != '#') return fallback;
    int v[6];
    for (int i = 0; i < 6; ++i)
        if ((v[i] = hexDigit(text[i + 1])) < 0) return fallback;
    return {(v[0] * 16 + v[1]) / 255.0, (v[2] * 16 + v[3]) / 255.0, (v[4] * 16 + v[5]) / 255.0};
}

// t = 0 gives a, t = 1 gives b; t is not clamped.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighter(Rgb c, double amount) {
    return mix(c, kWhite, amount);
}
Rgb darker(Rgb c, double amount) {
    return mix(c, Rgb{0, 0, 0}, amount);
}

uint32_t stableHash(const std::string& text) {
    uint32_t h = 2166136261u; // FNV-1a: the same name gives the same colour on every machine
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Converts HSV to RGB, with the hue in sixths of the colour circle. Seed 210 gives hue 3.5, so
// case 3 with f = 0.5; at the default s and v, p is about 0.38 and q about 0.62, a medium blue
// (0.38, 0.62, 0.85).
Rgb hueColour(uint32_t seed, double s, double v) {
    const double hue = (seed % 360) / 60.0;
    const int i = int(hue) % 6;
    const double f = hue - std::floor(hue);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

void setColour(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the corner arcs overlap, so it is cut to
    // that; a negative one becomes 0.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A scale of zero can't be inverted and would put the cairo context into an error state that
    // stops all later drawing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path keeps its shape after the restore, while a later stroke uses the unscaled pen, so
    // the outline has an even width.
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Starts at the top (-90 degrees) and alternates outer and inner corners: 5 points make 10
        // corners, 36 degrees apart.
        const double a = -M_PI / 2 + turn + i * M_PI / points;
        const double r = i % 2 ? inner : outer;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    // Runs from the bottom tip up the left side to the notch, then back down the mirrored right
    // side.
    cairo_move_to(cr, cx, cy + s * 0.45);
    cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.1, cx - s * 0.45, cy - s * 0.75, cx, cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.75, cx + s * 0.9, cy - s * 0.1, cx, cy + s * 0.45);
    cairo_close_path(cr);
}

void fillOutline(cairo_t* cr, Rgb fill, double lineWidth, Rgb outline, double alpha) {
    setColour(cr, fill, alpha);
    cairo_fill_preserve(cr);
    if (lineWidth > 0) {
        setColour(cr, outline, alpha);
        cairo_set_line_width(cr, lineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        // A fill that preserves the path leaves it on the context; without this it would join the
        // next shape.
        cairo_new_path(cr);
    }
}

void verticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so only ours is dropped. The caller
    // still has to fill.
    cairo_pattern_destroy(p);
}

namespace {

// Sets a font size at which `text` fits, and returns its extents at that size.
cairo_text_extents_t fitText(cairo_t* cr, const std::string& text, double maxWidth, double maxHeight,
                             bool bold) {
    cairo_select_font_face(cr, "DejaVu Sans Condensed", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    double size = std::max(4.0, maxHeight);
    cairo_text_extents_t e;
    for (;;) {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text.c_str(), &e);
        if ((e.x_advance <= maxWidth && e.height <= maxHeight * 1.05) || size <= 4.0) return e;
        // Shrinks by the width ratio, held between 0.5 and 0.95. The upper bound guarantees
        // progress when only the height is too large. With 100 available, an advance of 160 takes
        // size 20 to 12.5. At size 4 the loop gives up and the text may overflow.
        size = std::max(4.0, size * std::min(0.95, std::max(0.5, maxWidth / std::max(1.0, e.x_advance))));
    }
}

} // namespace

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double maxWidth, double maxHeight,
              Rgb fill, bool bold, const Rgb* outline) {
    if (text.empty() || maxWidth < 3 || maxHeight < 3) return;
    cairo_save(cr);
    const cairo_text_extents_t e = fitText(cr, text, maxWidth, maxHeight, bold);
    const double x = cx - e.x_advance / 2;
    // y_bearing is the top of the ink relative to the baseline, usually negative. With -10 and a
    // height of 12, the ink's middle lies 4 above the baseline, so the baseline goes 4 below cy.
    const double y = cy - (e.y_bearing + e.height / 2);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    if (outline) {
        setColour(cr, *outline);
        cairo_set_line_width(cr, std::max(1.5, maxHeight / 6));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Stroked before the fill, which then covers the inner half of the line and keeps the
        // letters at full weight.
        cairo_stroke_preserve(cr);
    }
    setColour(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawTextLeft(cairo_t* cr, const std::string& text, double x, double cy, double maxWidth,
                  double maxHeight, Rgb fill, bool bold) {
    if (text.empty() || maxWidth < 3 || maxHeight < 3) return;
    cairo_save(cr);
    const cairo_text_extents_t e = fitText(cr, text, maxWidth, maxHeight, bold);
    cairo_move_to(cr, x, cy - (e.y_bearing + e.height / 2));
    setColour(cr, fill);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

std::string FrameContext::text() const {
    std::string t = style.text;
    const std::string key = "{frameset}";
    for (size_t at; (at = t.find(key)) != std::string::npos;)
        t.replace(at, key.size(), frame.frameset);
    return t;
}

// Reads from the first digit up to the next non-digit: "bed12_3" gives 12.
int FrameContext::spriteNumber(int fallback) const {
    const std::string& n = frame.sprite;
    for (size_t i = 0; i < n.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(n[i]))) return std::atoi(n.c_str() + i);
    return fallback;
}

Painter findPainter(const std::string& family) {
    // Built once, on first use. Names must match exactly, and a new family needs an entry here, or
    // paintFrame falls back to paintThing.
    static const std::map<std::string, Painter> painters = {
        {"none", paintNothing},
        {"thing", paintThing},
        {"patient", paintPatient},
        {"patientskin", paintPatientSkin},
        {"arm", paintArm},
        {"armskin", paintArmSkin},
        {"head", paintHead},
        {"doctor", paintDoctor},
        {"doctorhand", paintDoctorHand},
        {"shoes", paintShoes},
        {"steto", paintStethoscope},
        {"person", paintPerson},
        {"animal", paintAnimal},
        {"bed", paintBed},
        {"pillow", paintPillow},
        {"blanket", paintBlanket},
        {"blanketskin", paintBlanketSkin},
        {"rail", paintRail},
        {"glow", paintGlow},
        {"lamp", paintLamp},
        {"furniture", paintFurniture},
        {"item", paintItem},
        {"germ", paintGerm},
        {"particle", paintParticle},
        {"dna", paintDna},
        {"meter", paintMeter},
        {"gauge", paintGauge},
        {"gaugefill", paintGaugeFill},
        {"cursor", paintCursor},
        {"button", paintButton},
        {"checkbox", paintCheckbox},
        {"slider", paintSlider},
        {"knob", paintKnob},
        {"closebox", paintCloseBox},
        {"panel", paintPanel},
        {"sign", paintSign},
        {"caption", paintCaption},
        {"icon", paintIcon},
        {"shoprow", paintShopRow},
        {"star", paintStar},
        {"hearts", paintHearts},
        {"dial", paintDial},
        {"pointer", paintPointer},
        {"arrow", paintArrow},
        {"map", paintMapThing},
        {"screen", paintScreen},
        {"loading", paintLoading},
        {"logoscreen", paintLogoScreen},
        {"tile", paintTile},
        {"background", paintBackground},
    };
    const auto it = painters.find(family);
    return it == painters.end() ? nullptr : it->second;
}

// Outside a paint it returns a shared empty vector, so callers needn't test for null.
const std::vector<unsigned char>& currentCells() {
    static const std::vector<unsigned char> none;
    return cellLooks ? *cellLooks : none;
}

namespace {

void paintLabels(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const std::string& mode = c.style.label;
    // "bare" drops both name and frame number, whereas "none" drops only the name.
    if (mode == "bare") return;
    const Rgb dark{0.1, 0.1, 0.12};
    if (mode != "none" && c.w >= 22 && c.h >= 14) {
        const std::string& name = c.frame.sprite;
        if (mode == "corner") {
            drawTextLeft(cr, name, 3, 6, std::min(c.w - 6, 90.0), 7, dark, false);
        } else {
            // A seventh of the height, kept within 6 to 11. A frame 56 high gets size 8, centred
            // at 48.6, just inside the bottom edge.
            const double size = std::clamp(c.h / 7, 6.0, 11.0);
            const double y = mode == "top" ? size * 0.8 + 1 : c.h - size * 0.8 - 1;
            drawText(cr, name, c.w / 2, y, c.w - 2, size, kWhite, true, &dark);
        }
    }
    if (c.animated() && c.w >= 12 && c.h >= 12) {
        const std::string number = std::to_string(c.frame.index + 1);
        // A 42 x 70 frame gets a badge of radius 6 centred at (35, 7), one pixel clear of the top
        // and right edges.
        const double r = std::clamp(std::min(c.w, c.h) / 7, 5.0, 9.0);
        ellipsePath(cr, c.w - r - 1, r + 1, r, r);
        fillOutline(cr, Rgb{1, 0.85, 0.1}, 1, dark);
        drawText(cr, number, c.w - r - 1, r + 1, r * 1.6, r * 1.2, dark, true);
    }
}

} // namespace

void paintFrame(cairo_t* cr, const FrameJob& frame, const std::vector<unsigned char>& cells, bool marks) {
    const Style& style = frame.style;
    Painter painter = findPainter(style.family);
    if (!painter) painter = paintThing;
    // A valid style colour wins; otherwise the hue comes from the sprite name, so a sprite keeps
    // its colour from run to run. A tinted thing with no colour set turns neutral instead.
    Rgb base = parseColour(style.colour, hueColour(stableHash(frame.sprite)));
    if (style.tinted && style.colour.empty()) base = kNeutral;
    const Rgb accent = parseColour(style.accent, darker(base, 0.35));
    // One fortieth of the shorter side, within 1 to 3: a side of 100 gives 2.5.
    const double line = std::clamp(std::min(frame.w, frame.h) / 40.0, 1.0, 3.0);
    // Holds references to the frame and its style, so a painter must not keep it beyond the call.
    FrameContext c{cr, double(frame.w), double(frame.h), frame, style, base, accent, line};
    cellLooks = &cells;
    cairo_save(cr);
    cairo_translate(cr, frame.x, frame.y);
    // The clip is set after the move, so it is in frame coordinates; it stops a painter spilling
    // into neighbouring frames of the same picture.
    cairo_rectangle(cr, 0, 0, frame.w, frame.h);
    cairo_clip(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    painter(c);
    // Painted last so the marks lie on top, still inside the clip.
    if (marks && painter != paintNothing) paintLabels(c);
    cairo_restore(cr);
    cellLooks = nullptr;
}

// A real painter rather than a null entry: findPainter's nullptr means an unknown family, which
// would get paintThing's box. paintFrame also compares against it to leave out the marks.
void paintNothing(const FrameContext&) {}

// Anything the manifest has no rule for: a box in a colour of its own, so it is seen; the generator names
// it.
void paintThing(const FrameContext& c) {
    // The margin leaves room for the outline, half of which falls outside the path. A 100 x 50
    // frame gets a margin of 3 and corners of 7.5.
    const double m = std::min(c.w, c.h) * 0.06;
    roundedRect(c.cr, m, m, c.w - 2 * m, c.h - 2 * m, std::min(c.w, c.h) * 0.15);
    fillOutline(c.cr, c.base, c.line);
    if (!c.style.icon.empty())
        drawText(c.cr, c.style.icon, c.w / 2, c.h / 2, c.w * 0.6, c.h * 0.5, kWhite, false);
}

} // namespace datagen
