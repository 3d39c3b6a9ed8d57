// The world map: its picture (land, a river, the sea along the right edge where the periscope surfaces,
// roads between the wards) and the four ward buildings, each in the look of its ward.
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {

const Rgb kGrass{0.47, 0.72, 0.36};
const Rgb kDarkGrass{0.3, 0.55, 0.25};
const Rgb kSand{0.93, 0.86, 0.6};
const Rgb kSea{0.2, 0.5, 0.82};
const Rgb kShallow{0.35, 0.66, 0.9};
const Rgb kRiver{0.33, 0.6, 0.92};
const Rgb kRoad{0.86, 0.78, 0.58};

// Strokes the path with the caps the caller set.
void strokePathWidth(cairo_t* cr, double width, Rgb colour) {
    setColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void tree(cairo_t* cr, double x, double y, double r, Rgb leaves) {
    cairo_rectangle(cr, x - r * 0.15, y, r * 0.3, r * 0.9);
    setColour(cr, Rgb{0.45, 0.3, 0.15});
    cairo_fill(cr);
    ellipsePath(cr, x, y, r, r * 0.85);
    fillOutline(cr, leaves, 1.2, darker(leaves, 0.4));
}

void pine(cairo_t* cr, double x, double y, double h) {
    cairo_move_to(cr, x, y - h);
    cairo_line_to(cr, x + h * 0.35, y);
    cairo_line_to(cr, x - h * 0.35, y);
    cairo_close_path(cr);
    fillOutline(cr, Rgb{0.15, 0.42, 0.25}, 1.2, Rgb{0.08, 0.25, 0.12});
}

void palm(cairo_t* cr, double x, double y, double h) {
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + h * 0.1, y - h * 0.4, x - h * 0.05, y - h * 0.7, x + h * 0.05, y - h);
    strokePathWidth(cr, std::max(2.0, h * 0.08), Rgb{0.5, 0.35, 0.18});
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + (i - 2) * 0.6;
        cairo_move_to(cr, x + h * 0.05, y - h);
        cairo_curve_to(cr, x + h * 0.05 + std::cos(a) * h * 0.3, y - h + std::sin(a) * h * 0.3 - h * 0.1,
                       x + h * 0.05 + std::cos(a) * h * 0.45, y - h + std::sin(a) * h * 0.2,
                       x + h * 0.05 + std::cos(a) * h * 0.5, y - h + std::sin(a) * h * 0.5 + h * 0.25);
        strokePathWidth(cr, std::max(2.0, h * 0.07), Rgb{0.4, 0.82, 0.3});
    }
}

void windows(cairo_t* cr, double x0, double y0, int columns, int rows, double w, double h, double gap,
             Rgb glass) {
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < columns; ++col) {
            cairo_rectangle(cr, x0 + col * (w + gap), y0 + r * (h + gap), w, h);
            fillOutline(cr, glass, 1.0);
        }
}

void redCross(cairo_t* cr, double cx, double cy, double s) {
    cairo_rectangle(cr, cx - s * 0.5, cy - s * 0.16, s, s * 0.32);
    cairo_rectangle(cr, cx - s * 0.16, cy - s * 0.5, s * 0.32, s);
    setColour(cr, Rgb{0.86, 0.1, 0.12});
    cairo_fill(cr);
}

// The town clinic: a tall white block with a flat roof, rows of windows and a red cross, among houses.
void paintTownClinic(cairo_t* cr, double w, double h) {
    // The chimney of the left house, where the map's chimney smoke rises (building + (28, 40)).
    cairo_rectangle(cr, w * 0.16, h * 0.33, w * 0.05, h * 0.16);
    fillOutline(cr, Rgb{0.55, 0.3, 0.25}, 1.2);
    for (int i = 0; i < 2; ++i) { // houses behind
        const double hx = i == 0 ? w * 0.02 : w * 0.74;
        roundedRect(cr, hx, h * 0.5, w * 0.24, h * 0.4, 1);
        fillOutline(cr, i == 0 ? Rgb{0.9, 0.75, 0.55} : Rgb{0.8, 0.7, 0.75}, 1.2);
        cairo_move_to(cr, hx - w * 0.02, h * 0.52);
        cairo_line_to(cr, hx + w * 0.12, h * 0.36);
        cairo_line_to(cr, hx + w * 0.26, h * 0.52);
        cairo_close_path(cr);
        fillOutline(cr, Rgb{0.72, 0.28, 0.2}, 1.2);
        windows(cr, hx + w * 0.04, h * 0.6, 2, 1, w * 0.06, h * 0.08, w * 0.04, Rgb{0.95, 0.9, 0.55});
    }
    roundedRect(cr, w * 0.24, h * 0.12, w * 0.52, h * 0.8, 2);
    fillOutline(cr, Rgb{0.95, 0.96, 0.98}, 1.6);
    cairo_rectangle(cr, w * 0.22, h * 0.08, w * 0.56, h * 0.06);
    fillOutline(cr, Rgb{0.6, 0.64, 0.7}, 1.2);
    windows(cr, w * 0.29, h * 0.34, 4, 4, w * 0.07, h * 0.07, w * 0.045, Rgb{0.62, 0.82, 0.98});
    redCross(cr, w * 0.5, h * 0.23, h * 0.14);
    roundedRect(cr, w * 0.44, h * 0.76, w * 0.12, h * 0.16, 2);
    fillOutline(cr, Rgb{0.55, 0.75, 0.9}, 1.2);
}

// The children's ward: a low yellow house with a round pink roof, a slide and balloons.
void paintChildrensWard(cairo_t* cr, double w, double h) {
    roundedRect(cr, w * 0.14, h * 0.42, w * 0.58, h * 0.5, 6);
    fillOutline(cr, Rgb{0.99, 0.85, 0.3}, 1.6);
    cairo_move_to(cr, w * 0.1, h * 0.46);
    cairo_curve_to(cr, w * 0.14, h * 0.1, w * 0.72, h * 0.1, w * 0.76, h * 0.46);
    cairo_close_path(cr);
    fillOutline(cr, Rgb{0.96, 0.45, 0.65}, 1.6);
    const Rgb panes[] = {Rgb{0.5, 0.8, 1.0}, Rgb{0.6, 0.95, 0.5}, Rgb{1.0, 0.7, 0.4}};
    for (int i = 0; i < 3; ++i) {
        ellipsePath(cr, w * (0.24 + i * 0.19), h * 0.58, w * 0.055, w * 0.055);
        fillOutline(cr, panes[i], 1.2);
    }
    roundedRect(cr, w * 0.38, h * 0.7, w * 0.1, h * 0.22, 4);
    fillOutline(cr, Rgb{0.4, 0.65, 0.95}, 1.2);
    redCross(cr, w * 0.43, h * 0.3, h * 0.12);
    // The slide.
    cairo_move_to(cr, w * 0.74, h * 0.5);
    cairo_line_to(cr, w * 0.96, h * 0.9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    strokePathWidth(cr, h * 0.05, Rgb{0.2, 0.7, 0.3});
    cairo_move_to(cr, w * 0.78, h * 0.5);
    cairo_line_to(cr, w * 0.78, h * 0.9);
    strokePathWidth(cr, h * 0.025, Rgb{0.4, 0.4, 0.45});
    // Balloons on strings.
    const Rgb balloons[] = {Rgb{0.95, 0.2, 0.25}, Rgb{0.25, 0.5, 0.95}, Rgb{0.3, 0.8, 0.35}};
    for (int i = 0; i < 3; ++i) {
        const double bx = w * (0.04 + i * 0.05), by = h * (0.12 + (i % 2) * 0.08);
        cairo_move_to(cr, bx, by + h * 0.07);
        cairo_line_to(cr, w * 0.12, h * 0.46);
        strokePathWidth(cr, 1.0, kInk);
        ellipsePath(cr, bx, by, w * 0.035, h * 0.07);
        fillOutline(cr, balloons[i], 1.0);
    }
}

// The jungle ward: a hut on stilts under a thatched roof, palms around it.
void paintJungleWard(cairo_t* cr, double w, double h) {
    palm(cr, w * 0.1, h * 0.95, h * 0.75);
    palm(cr, w * 0.9, h * 0.95, h * 0.7);
    for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, w * (0.24 + i * 0.17), h * 0.7, w * 0.035, h * 0.26);
        fillOutline(cr, Rgb{0.45, 0.3, 0.15}, 1.0);
    }
    roundedRect(cr, w * 0.2, h * 0.44, w * 0.6, h * 0.3, 2);
    fillOutline(cr, Rgb{0.72, 0.52, 0.3}, 1.6);
    for (int i = 1; i < 6; ++i) { // planks
        cairo_move_to(cr, w * (0.2 + i * 0.1), h * 0.45);
        cairo_line_to(cr, w * (0.2 + i * 0.1), h * 0.73);
    }
    strokePathWidth(cr, 1.0, Rgb{0.5, 0.35, 0.2});
    cairo_move_to(cr, w * 0.1, h * 0.48);
    cairo_line_to(cr, w * 0.5, h * 0.12);
    cairo_line_to(cr, w * 0.9, h * 0.48);
    cairo_close_path(cr);
    fillOutline(cr, Rgb{0.85, 0.72, 0.35}, 1.6);
    for (int i = 0; i < 8; ++i) { // thatch
        cairo_move_to(cr, w * (0.14 + i * 0.1), h * 0.47);
        cairo_line_to(cr, w * 0.5, h * 0.14);
    }
    strokePathWidth(cr, 1.0, Rgb{0.65, 0.52, 0.22});
    roundedRect(cr, w * 0.45, h * 0.52, w * 0.1, h * 0.2, 2);
    fillOutline(cr, Rgb{0.3, 0.2, 0.1}, 1.2);
    redCross(cr, w * 0.3, h * 0.58, h * 0.12);
    redCross(cr, w * 0.7, h * 0.58, h * 0.12);
}

// The sanatorium: a villa with columns and a blue dome among pines.
void paintSanatorium(cairo_t* cr, double w, double h) {
    pine(cr, w * 0.07, h * 0.95, h * 0.6);
    pine(cr, w * 0.93, h * 0.95, h * 0.55);
    roundedRect(cr, w * 0.16, h * 0.4, w * 0.68, h * 0.52, 1);
    fillOutline(cr, Rgb{0.96, 0.92, 0.84}, 1.6);
    ellipsePath(cr, w * 0.5, h * 0.4, w * 0.16, h * 0.24);
    cairo_rectangle(cr, w * 0.3, h * 0.4, w * 0.4, h * 0.3);
    setColour(cr, Rgb{0.96, 0.92, 0.84});
    cairo_fill(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h * 0.4);
    cairo_clip(cr);
    ellipsePath(cr, w * 0.5, h * 0.4, w * 0.16, h * 0.24);
    fillOutline(cr, Rgb{0.35, 0.55, 0.85}, 1.6);
    cairo_restore(cr);
    cairo_rectangle(cr, w * 0.12, h * 0.38, w * 0.76, h * 0.05);
    fillOutline(cr, Rgb{0.8, 0.75, 0.68}, 1.2);
    for (int i = 0; i < 6; ++i) {
        cairo_rectangle(cr, w * (0.2 + i * 0.115), h * 0.46, w * 0.04, h * 0.4);
        fillOutline(cr, kWhite, 1.0);
    }
    windows(cr, w * 0.255, h * 0.52, 5, 2, w * 0.05, h * 0.1, w * 0.065, Rgb{0.62, 0.82, 0.98});
    redCross(cr, w * 0.5, h * 0.27, h * 0.12);
}

// A round puff that thins out towards its rim, so that a trail of overlapping puffs reads as one plume.
// The plane's smoke: two puffs every 50 ms that grow to 3.4 times their size while they fade, so they
// overlap many deep. A small, faint puff keeps the trail a thin line that the map shows through, not a
// white band over the wards it crosses.
void paintSoftPuff(cairo_t* cr, double w, double h) {
    const double r = std::min(w, h) / 2;
    cairo_pattern_t* soft = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, r);
    cairo_pattern_add_color_stop_rgba(soft, 0.0, 1, 1, 1, 0.3);
    cairo_pattern_add_color_stop_rgba(soft, 0.5, 0.97, 0.97, 0.98, 0.18);
    cairo_pattern_add_color_stop_rgba(soft, 1.0, 0.95, 0.95, 0.97, 0.0);
    cairo_set_source(cr, soft);
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(soft);
}

} // namespace

bool paintMapClinic(const FrameContext& c) {
    const std::string& s = c.style.shape;
    if (s == "town")
        paintTownClinic(c.cr, c.w, c.h);
    else if (s == "children")
        paintChildrensWard(c.cr, c.w, c.h);
    else if (s == "jungle")
        paintJungleWard(c.cr, c.w, c.h);
    else if (s == "sanatorium")
        paintSanatorium(c.cr, c.w, c.h);
    else if (s == "softpuff")
        paintSoftPuff(c.cr, c.w, c.h);
    else
        return false;
    return true;
}

void drawLandscape(cairo_t* cr, double w, double h, uint32_t seed) {
    const double sx = w / 800.0, sy = h / 600.0;
    cairo_save(cr);
    cairo_scale(cr, sx, sy);
    // Land everywhere, a little lighter towards the top.
    verticalGradient(cr, 0, 600, lighter(kGrass, 0.1), kGrass);
    cairo_rectangle(cr, 0, 0, 800, 600);
    cairo_fill(cr);
    // Darker patches: the jungle at the bottom left, hills at the bottom middle.
    ellipsePath(cr, 150, 430, 190, 140);
    setColour(cr, kDarkGrass);
    cairo_fill(cr);
    ellipsePath(cr, 470, 420, 120, 70);
    setColour(cr, mix(kGrass, kDarkGrass, 0.4));
    cairo_fill(cr);
    // The sea along the right edge: beach, shallows, deep water. The periscope surfaces at x 715..794,
    // y 165..214, well out in it.
    const auto coast = [](cairo_t* c, double offset) {
        cairo_move_to(c, 800, 0);
        cairo_line_to(c, 700 - offset, 0);
        for (int y = 0; y <= 600; y += 20)
            cairo_line_to(c, 684 - offset + std::sin(y / 55.0) * 14 + (y > 380 ? (y - 380) * -0.25 : 0), y);
        cairo_line_to(c, 800, 600);
        cairo_close_path(c);
    };
    coast(cr, 12);
    setColour(cr, kSand);
    cairo_fill(cr);
    coast(cr, 0);
    setColour(cr, kShallow);
    cairo_fill(cr);
    coast(cr, -18);
    setColour(cr, kSea);
    cairo_fill(cr);
    for (int i = 0; i < 14; ++i) { // little waves
        seed = seed * 1103515245u + 12345u;
        const double x = 712 + (seed >> 8) % 80, y = 20 + (seed >> 4) % 560;
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 4, y - 4, x + 8, y - 4, x + 12, y);
        strokePathWidth(cr, 1.5, lighter(kSea, 0.5));
    }
    // The river from the hills at the top down to the sea.
    cairo_move_to(cr, 470, -5);
    cairo_curve_to(cr, 500, 80, 470, 150, 540, 200);
    cairo_curve_to(cr, 600, 245, 650, 230, 730, 252);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    strokePathWidth(cr, 22, kSand);
    cairo_move_to(cr, 470, -5);
    cairo_curve_to(cr, 500, 80, 470, 150, 540, 200);
    cairo_curve_to(cr, 600, 245, 650, 230, 730, 252);
    strokePathWidth(cr, 15, kRiver);
    // A pond in the jungle.
    ellipsePath(cr, 300, 468, 70, 26);
    fillOutline(cr, kRiver, 2, kSand);
    // Roads between the four wards, past the finished days' dots.
    const double dashes[2] = {10, 6};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_move_to(cr, 140, 170);
    cairo_curve_to(cr, 200, 150, 260, 100, 330, 110);
    cairo_move_to(cr, 200, 180);
    cairo_curve_to(cr, 200, 250, 160, 300, 170, 340);
    cairo_move_to(cr, 420, 160);
    cairo_curve_to(cr, 440, 220, 500, 260, 510, 300);
    cairo_move_to(cr, 250, 390);
    cairo_curve_to(cr, 320, 380, 380, 380, 430, 370);
    strokePathWidth(cr, 6, kRoad);
    cairo_set_dash(cr, nullptr, 0, 0);
    // Trees: pines on the hills, palms in the jungle, round trees elsewhere.
    const double trees[][2] = {{30, 220},  {250, 40},  {560, 40},  {600, 130}, {300, 300},
                               {400, 250}, {620, 340}, {560, 480}, {40, 20},   {230, 210}};
    for (const auto& t : trees)
        tree(cr, t[0], t[1], 12, mix(kGrass, kDarkGrass, 0.6));
    const double pines[][2] = {{420, 470}, {470, 500}, {520, 460}, {600, 420}};
    for (const auto& p : pines)
        pine(cr, p[0], p[1], 30);
    const double palms[][2] = {{40, 460}, {110, 500}, {200, 520}, {20, 380}};
    for (const auto& p : palms)
        palm(cr, p[0], p[1], 40);
    cairo_restore(cr);
}

} // namespace datagen
