// Painters of the ward's things: beds and their parts, lamps, furniture, carried items, germs,
// particles, lab pieces and the small gauges.
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {

// Builds a fresh one-segment path and strokes it at once. cairo_stroke uses up the current path,
// so call this only when no half-built shape is waiting to be filled: that shape would be stroked
// with the line and lost.
void strokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb colour,
                double alpha = 1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, width);
    setColour(cr, colour, alpha);
    cairo_stroke(cr);
}

} // namespace

// The bed frame seen from the front and above: head board, mattress and legs. Pillow, blanket and the
// front rail are separate pictures drawn over it.
void paintBed(const FrameContext& c) {
    cairo_t* cr = c.cr;
    // m is the side margin that the legs, boards, mattress and rails are measured from. With w =
    // 100 it is 5, so the left leg starts at 5 and the right one at 100 - 5 - 7 = 88, ending at
    // 95, the same distance from its edge.
    const double w = c.w, h = c.h, m = w * 0.05;
    const Rgb wood = c.base, dark = c.accent;
    // Legs.
    for (int s = 0; s < 2; ++s) {
        // The legs go first because the mattress, which reaches down to 0.84h, has to cover their
        // tops, which start at 0.78h.
        roundedRect(cr, s ? w - m - w * 0.07 : m, h * 0.78, w * 0.07, h * 0.2, 2);
        fillOutline(cr, dark, c.line);
    }
    // Head board.
    roundedRect(cr, m, 0.5, w - 2 * m, h * 0.3, w * 0.06);
    fillOutline(cr, wood, c.line);
    roundedRect(cr, m + w * 0.06, h * 0.05, w - 2 * m - w * 0.12, h * 0.16, w * 0.04);
    fillOutline(cr, lighter(wood, 0.3), c.line);
    // Mattress.
    roundedRect(cr, m + w * 0.02, h * 0.18, w - 2 * m - w * 0.04, h * 0.66, w * 0.05);
    fillOutline(cr, Rgb{0.95, 0.96, 0.98}, c.line);
    // Side rails.
    for (int s = 0; s < 2; ++s) {
        const double x = s ? w - m - w * 0.03 : m;
        roundedRect(cr, x, h * 0.2, w * 0.03, h * 0.62, 2);
        fillOutline(cr, dark, c.line);
    }
    if (c.framesetIs("BROKEN")) { // a crack and a puff of smoke that moves between frames
        cairo_move_to(cr, w * 0.2, h * 0.45);
        cairo_line_to(cr, w * 0.35, h * 0.55);
        cairo_line_to(cr, w * 0.3, h * 0.62);
        cairo_line_to(cr, w * 0.5, h * 0.7);
        cairo_set_line_width(cr, c.line * 2);
        setColour(cr, Rgb{0.75, 0.1, 0.1});
        cairo_stroke(cr);
        // The frame index moves the puff right and up: frame 0 puts it at (0.7w, 0.3h), frame 2 at
        // (0.8w, 0.2h). Nothing clamps it, so by index 6 its centre is on the top edge. Both radii
        // come from w, which keeps it round in a frame that is not square.
        ellipsePath(cr, w * (0.7 + 0.05 * c.frame.index), h * (0.3 - 0.05 * c.frame.index), w * 0.08,
                    w * 0.08);
        fillOutline(cr, Rgb{0.7, 0.7, 0.72}, 0);
    }
}

// Draws one pillow shape in three states: tilted for ROZHAZENE, dented for OBSAZENE and plain for
// any other frameset. The fill is kNeutral, so c.base has no effect on this picture.
void paintPillow(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    const bool messy = c.framesetIs("ROZHAZENE");
    // Saved whether or not the pillow is tilted, so that the single restore at the end has its
    // match on both paths.
    cairo_save(cr);
    if (messy) {
        // Moving the origin to the centre and back makes the pillow turn about its own middle; a
        // bare rotate would swing it round the top left corner. The angle of -0.15 radians is
        // about 9 degrees anticlockwise on screen.
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, -0.15);
        cairo_translate(cr, -w / 2, -h / 2);
    }
    // The radius is 0.3 of the shorter side, at most 0.3w, which is half the pillow's width of
    // 0.6w, so opposite corners cannot run into each other.
    roundedRect(cr, w * 0.2, h * 0.12, w * 0.6, h * 0.76, std::min(w, h) * 0.3);
    fillOutline(cr, kNeutral, c.line);
    if (c.framesetIs("OBSAZENE")) { // the dent of a head
        ellipsePath(cr, w / 2, h / 2, w * 0.14, h * 0.22);
        fillOutline(cr, Rgb{0.82, 0.82, 0.84}, 0);
    }
    cairo_restore(cr);
}

// The blanket: folded on a made bed, over the patient when occupied, crumpled with stains when dirty.
void paintBlanket(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    const Rgb cloth = kNeutral;
    if (c.framesetIs("ROZHAZENE")) {
        cairo_move_to(cr, w * 0.08, h * 0.25);
        // Seven points 0.14w apart make the ragged top edge, from 0.08w to 0.92w. Odd ones rise to
        // 0.12h and even ones drop to 0.3h, which gives three peaks; i = 1, for instance, is at
        // (0.22w, 0.12h).
        for (int i = 0; i <= 6; ++i)
            cairo_line_to(cr, w * (0.08 + i * 0.14), h * (i % 2 ? 0.12 : 0.3));
        cairo_line_to(cr, w * 0.9, h * 0.9);
        cairo_line_to(cr, w * 0.1, h * 0.95);
        cairo_close_path(cr);
        fillOutline(cr, cloth, c.line);
        for (int i = 0; i < 3; ++i) {
            ellipsePath(cr, w * (0.3 + i * 0.2), h * (0.5 + (i % 2) * 0.2), w * 0.06, h * 0.06);
            // kInk is given only to reach the opacity argument behind it, since the line width of
            // 0 leaves no outline to colour. At 0.7 the cloth still shows through the stain.
            fillOutline(cr, Rgb{0.6, 0.55, 0.35}, 0, kInk, 0.7);
        }
        // Leaves early because the straight fold line at the end fits only the flat blanket.
        return;
    }
    const bool occupied = c.framesetIs("OBSAZENE");
    cairo_move_to(cr, w * 0.08, h * 0.12);
    // The control points lie above the frame, but the curve itself does not leave it: halfway
    // along, its height is 0.25 * 0.12h + 0.75 * -0.02h = 0.015h. Raising them much further would
    // cut off the top of the bulge.
    if (occupied) // the shape of the body under it
        cairo_curve_to(cr, w * 0.3, h * -0.02, w * 0.7, h * -0.02, w * 0.92, h * 0.12);
    else
        cairo_line_to(cr, w * 0.92, h * 0.12);
    cairo_line_to(cr, w * 0.92, h * 0.92);
    cairo_line_to(cr, w * 0.08, h * 0.92);
    cairo_close_path(cr);
    fillOutline(cr, cloth, c.line);
    // The folded edge.
    strokeLine(cr, w * 0.1, h * 0.24, w * 0.9, h * 0.24, c.line, Rgb{0.7, 0.7, 0.72});
}

// The untinted pattern over the blanket: a white turned-down sheet and stitched squares.
void paintBlanketSkin(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    // The crumpled blanket gets four slanting creases and nothing else, because the sheet and the
    // seams below follow the straight edges of the flat one.
    if (c.framesetIs("ROZHAZENE")) {
        for (int i = 0; i < 4; ++i)
            strokeLine(cr, w * (0.15 + i * 0.2), h * 0.4, w * (0.25 + i * 0.2), h * 0.7, c.line, kInk, 0.4);
        return;
    }
    // The sheet covers 0.02h to 0.16h, so in the proportions of paintBlanket it hides that
    // blanket's straight top edge at 0.12h.
    roundedRect(cr, w * 0.1, h * 0.02, w * 0.8, h * 0.14, h * 0.05);
    fillOutline(cr, kWhite, c.line * 0.8, Rgb{0.6, 0.6, 0.65});
    // Width and colour can be set before the path is built because cairo reads them only when it
    // strokes. The minimum of 1 keeps the seams from fading out in small pictures, where they are
    // already drawn at a quarter of full opacity.
    cairo_set_line_width(cr, std::max(1.0, c.line * 0.6));
    setColour(cr, kInk, 0.25);
    for (double x = w * 0.3; x < w * 0.9; x += w * 0.2) {
        cairo_move_to(cr, x, h * 0.25);
        cairo_line_to(cr, x, h * 0.95);
    }
    cairo_stroke(cr);
}

// The front rail of a bed, with a blank plate where the game writes the bed number.
void paintRail(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    const double top = h * 0.72, bottom = h * 0.9;
    // The order matters here: the posts are drawn over the top bar, then the bottom bar covers
    // their feet. The top bar takes 0.3 of the rail's height of 0.18h, about 0.054h.
    roundedRect(cr, w * 0.05, top, w * 0.9, (bottom - top) * 0.3, 2);
    fillOutline(cr, c.base, c.line);
    for (double x = w * 0.1; x < w * 0.92; x += w * 0.1)
        strokeLine(cr, x, top, x, bottom, std::max(1.5, c.line * 1.2), c.accent);
    // This bar is 4 pixels high whatever the frame's size, and runs from 3 above the posts' lower
    // ends to 1 below them.
    roundedRect(cr, w * 0.05, bottom - 3, w * 0.9, 4, 2);
    fillOutline(cr, c.base, c.line);
    // Number plate under the bed's number, which the game writes 15 high from about (61..63, 74..77).
    const double px = std::min(w - 28.0, 55.0), py = std::min(h - 24.0, 71.0);
    // In a large enough frame the plate covers x 55 to 81 and y 71 to 94, which holds digits 15
    // high even when they start at 77. In a smaller one it slides in to stay 2 pixels from the
    // right edge and 1 from the bottom: w = 80 gives px = 52 and a right edge of 78. Its size does
    // not scale, because the digits do not.
    roundedRect(cr, px, py, 26, 23, 3);
    fillOutline(cr, kWhite, c.line);
}

// A soft halo the size of its thing; the game pulses its alpha.
void paintGlow(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const Rgb g = parseColour(c.style.colour, Rgb{1, 0.95, 0.55});
    const double r = std::min(c.w, c.h) * 0.25;
    // Six rings are drawn from the inside out. The innermost (i = 6) sits 0.12 of the shorter side
    // from the edge at opacity 0.12, the outermost (i = 1) at 0.02 with opacity 0.72. The strokes
    // are 0.05 wide but only 0.02 apart, so they overlap and blend into a smooth halo. The middle
    // stays unpainted, leaving the thing itself visible.
    for (int i = 6; i >= 1; --i) {
        const double inset = i * std::min(c.w, c.h) * 0.02;
        roundedRect(cr, inset, inset, c.w - 2 * inset, c.h - 2 * inset, r);
        cairo_set_line_width(cr, std::min(c.w, c.h) * 0.05);
        setColour(cr, g, 0.12 * (7 - i));
        cairo_stroke(cr);
    }
}

// A small lamp: red or green light with a bright centre.
void paintLamp(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) * 0.45;
    if (c.style.shape == "machine") { // the drink machine's lamp: red when empty, green when ready
        // Any frameset other than GREEN counts as empty and shows red.
        const Rgb col = c.framesetIs("GREEN") ? Rgb{0.2, 0.9, 0.3} : Rgb{0.9, 0.15, 0.1};
        // The pulse only changes how far the colour is lightened. In an animation, even frames use
        // 0.3 * 0.7 = 0.21 and odd ones 0.3; a still lamp uses 0.3.
        const double pulse = c.animated() ? 0.7 + 0.3 * (c.frame.index % 2) : 1.0;
        ellipsePath(cr, cx, cy, r * 0.8, r * 0.8);
        fillOutline(cr, lighter(col, 0.3 * pulse), c.line);
        return;
    }
    // Both circles share one centre, so the colours spread evenly outwards: nearly white in the
    // middle, the full base colour at 35% of the radius, transparent at the rim. The last stop
    // repeats the base colour with opacity 0, so only the opacity changes on the way out and the
    // hue stays.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.35, c.base.r, c.base.g, c.base.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, c.base.r, c.base.g, c.base.b, 0);
    cairo_set_source(cr, p);
    ellipsePath(cr, cx, cy, r, r);
    cairo_fill(cr);
    // This gives up only our own reference. The context took one of its own in cairo_set_source
    // and keeps it until another source replaces the pattern.
    cairo_pattern_destroy(p);
}

namespace {

// Position, size, line width and radius are all in pixels. The radius of 3 therefore does not grow
// with the picture unless the caller passes a fraction of w or h, and a line of 0 gives a piece
// without an outline.
void box(cairo_t* cr, double x, double y, double w, double h, Rgb colour, double line, double radius = 3) {
    roundedRect(cr, x, y, w, h, radius);
    fillOutline(cr, colour, line);
}

// Fills a shelf with books whose width, height and colour all come from seed, so the same seed
// gives the same row on each run. The seed moves on after each book, and its unsigned overflow
// simply wraps. A book is at least 3 wide with a gap of 1, so the loop advances by 4 or more and
// ends; a row of 3 pixels or less stays empty.
void drawBookRow(cairo_t* cr, double x, double y, double w, double h, double line, uint32_t seed) {
    for (double bx = x; bx < x + w - 3; seed = seed * 1103515245u + 12345u) {
        // The width is 6 to 10% of the row and the height below 70 to 94% of it. Both use shifted
        // bits because the lowest bits of such a generator repeat after very few steps.
        const double bw = std::max(3.0, w * (0.06 + (seed >> 16) % 5 * 0.01));
        const double bh = h * (0.7 + (seed >> 8) % 4 * 0.08);
        // Books stand on the common base line y + h, whatever their height. The last one is cut to
        // the space left, so it cannot stick out past x + w.
        box(cr, bx, y + h - bh, std::min(bw, x + w - bx), bh, hueColour(seed >> 4, 0.6, 0.8), line * 0.6, 1);
        bx += bw + 1;
    }
}

// A leafy crown: overlapping leaves in greens around (cx, cy).
void drawFoliage(cairo_t* cr, double cx, double cy, double rx, double ry, double line, int leaves) {
    for (int i = 0; i < leaves; ++i) {
        const double a = i * 2.399; // spread evenly, never in rows
        // Multiplying by 37 visits all ten remainders in mixed order, so neighbouring leaves
        // differ in distance: i = 0, 1, 2 give 0.35, 0.77 and 0.59. The farthest is 0.89, and with
        // the leaf's own size the crown can reach about 1.27 rx and 1.19 ry from its centre.
        // Callers need to leave room for that.
        const double d = 0.35 + 0.6 * ((i * 37) % 10) / 10.0;
        ellipsePath(cr, cx + std::cos(a) * rx * d, cy + std::sin(a) * ry * d, rx * 0.38, ry * 0.3);
        fillOutline(cr, Rgb{0.22 + (i % 3) * 0.06, 0.55 + (i % 4) * 0.05, 0.28}, line);
    }
}

// The ward's upgrade decorations, standing on the floor (their base is the bottom fifth of the frame):
// each ward has its own set, chosen by the ward's number and the upgrade's.
void drawDecoration(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h, L = c.line;
    const std::string& name = c.frame.sprite;
    const int ward = c.spriteNumber(1);
    // Only the last character is read, so an upgrade has one digit: a name ending in 3 gives 3. An
    // empty name and one ending in 0 both count as 1.
    const int upgrade = name.empty() ? 1 : std::max(1, name.back() - '0');
    const double floor = h * 0.94;
    // The shadow comes first so that the decoration stands on top of it. The fill also leaves the
    // path empty, which matters to the cases that begin with cairo_arc: an arc is joined by a
    // straight line to any point left over.
    ellipsePath(cr, w / 2, floor - 2, w * 0.42, h * 0.05); // its shadow
    setColour(cr, Rgb{0, 0, 0}, 0.15);
    cairo_fill(cr);
    // Ward and upgrade become the tens and units of one number, so ward 2 with upgrade 3 is case
    // 23. Pairs without a case of their own, such as 42, get the easel.
    const int kind = ward * 10 + upgrade;
    switch (kind) {
    case 11: // a potted fig tree
    case 31: // a banana palm in a woven basket
        if (kind == 31) {
            box(cr, w * 0.3, floor - h * 0.26, w * 0.4, h * 0.26, Rgb{0.78, 0.62, 0.35}, L, 4);
            for (double y = floor - h * 0.22; y < floor; y += h * 0.06) {
                cairo_move_to(cr, w * 0.31, y);
                cairo_line_to(cr, w * 0.69, y);
            }
            setColour(cr, Rgb{0.55, 0.4, 0.2}, 0.7);
            cairo_set_line_width(cr, L * 0.8);
            cairo_stroke(cr);
            strokeLine(cr, w / 2, floor - h * 0.25, w / 2, h * 0.3, w * 0.06, Rgb{0.5, 0.38, 0.22});
            for (int i = 0; i < 5; ++i) { // long fronds
                // The ellipse is built pointing straight up from the crown, and a + pi/2 is the
                // turn it needs from there. i = 2 gives a full turn, so that frond stays upright;
                // i = 0 and i = 4 lean 72 degrees to the left and right.
                const double a = M_PI * (1.1 + i * 0.2);
                cairo_save(cr);
                cairo_translate(cr, w / 2, h * 0.3);
                cairo_rotate(cr, a + M_PI / 2);
                ellipsePath(cr, 0, -h * 0.2, w * 0.09, h * 0.22);
                // Restoring drops the move and the turn before the next frond but keeps the path,
                // because cairo stores points already transformed and does not count the path as
                // saved state.
                cairo_restore(cr);
                fillOutline(cr, Rgb{0.25, 0.62 + i * 0.04, 0.3}, L);
            }
        } else {
            strokeLine(cr, w / 2, floor - h * 0.2, w / 2, h * 0.35, w * 0.05, Rgb{0.45, 0.32, 0.2});
            drawFoliage(cr, w / 2, h * 0.32, w * 0.4, h * 0.28, L, 14);
            // The pot goes on after the trunk and covers its foot, which starts 0.04h below the
            // rim. In the palm's branch the trunk is drawn over the basket instead.
            cairo_move_to(cr, w * 0.3, floor - h * 0.24);
            cairo_line_to(cr, w * 0.7, floor - h * 0.24);
            cairo_line_to(cr, w * 0.64, floor);
            cairo_line_to(cr, w * 0.36, floor);
            cairo_close_path(cr);
            fillOutline(cr, Rgb{0.8, 0.45, 0.28}, L);
        }
        break;
    case 12: // a water cooler
        box(cr, w * 0.3, floor - h * 0.5, w * 0.4, h * 0.5, Rgb{0.95, 0.96, 0.97}, L, 4);
        box(cr, w * 0.42, floor - h * 0.38, w * 0.16, h * 0.08, Rgb{0.6, 0.65, 0.7}, L, 2);
        // The bottle ends at 0.46h while the body begins at 0.44h, so the two overlap by 0.02h and
        // no gap can open between them.
        box(cr, w * 0.33, h * 0.06, w * 0.34, floor - h * 0.5 - h * 0.04, Rgb{0.55, 0.8, 0.98}, L, w * 0.12);
        box(cr, w * 0.38, h * 0.14, w * 0.06, h * 0.22, lighter(Rgb{0.55, 0.8, 0.98}, 0.6), 0, 2);
        break;
    case 13: { // an aquarium on a cabinet
        box(cr, w * 0.08, floor - h * 0.36, w * 0.84, h * 0.36, Rgb{0.55, 0.38, 0.25}, L, 3);
        // The height is worked out from the floor so that the tank ends exactly on the cabinet's
        // top at 0.58h. The sand below uses the same sum to fill from 0.5h down to that edge.
        box(cr, w * 0.06, h * 0.12, w * 0.88, floor - h * 0.36 - h * 0.12, Rgb{0.55, 0.82, 0.92}, L * 1.2, 3);
        cairo_rectangle(cr, w * 0.08, h * 0.5, w * 0.84, floor - h * 0.36 - h * 0.5);
        setColour(cr, Rgb{0.85, 0.78, 0.55});
        cairo_fill(cr);
        const Rgb fish[3] = {{1.0, 0.55, 0.15}, {0.95, 0.85, 0.2}, {0.9, 0.3, 0.35}};
        for (int i = 0; i < 3; ++i) {
            const double fx = w * (0.25 + i * 0.22), fy = h * (0.25 + (i % 2) * 0.12);
            ellipsePath(cr, fx, fy, w * 0.05, h * 0.035);
            fillOutline(cr, fish[i], L * 0.6);
            // The tail begins at 0.045w, just inside the body's radius of 0.05w, so the two parts
            // join. It is on the right, which makes the fish face left.
            cairo_move_to(cr, fx + w * 0.045, fy);
            cairo_line_to(cr, fx + w * 0.08, fy - h * 0.03);
            cairo_line_to(cr, fx + w * 0.08, fy + h * 0.03);
            cairo_close_path(cr);
            fillOutline(cr, fish[i], L * 0.6);
        }
        drawFoliage(cr, w * 0.82, h * 0.42, w * 0.08, h * 0.12, L * 0.5, 5);
        break;
    }
    case 21: {                                                                    // a rocking horse
        // Cairo's angles grow from the right towards the bottom of the screen, so 0.2 pi to 0.8 pi
        // is the lower part of the circle, with both ends curving up.
        cairo_arc(cr, w / 2, floor - h * 0.55, w * 0.42, M_PI * 0.2, M_PI * 0.8); // the rocker
        // An open curve has no area to outline, so it is stroked twice: first in ink, 2 * L wider,
        // then in colour, which leaves a rim of L on both sides. cairo_stroke_preserve keeps the
        // path for the second pass; a plain stroke would leave nothing to colour.
        cairo_set_line_width(cr, h * 0.05 + 2 * L);
        setColour(cr, kInk);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, h * 0.05);
        setColour(cr, Rgb{0.85, 0.3, 0.25});
        cairo_stroke(cr);
        for (int d = -1; d <= 1; d += 2)
            strokeLine(cr, w / 2 + d * w * 0.18, h * 0.55, w / 2 + d * w * 0.26, floor - h * 0.18, w * 0.05,
                       Rgb{0.95, 0.9, 0.8});
        ellipsePath(cr, w / 2, h * 0.5, w * 0.28, h * 0.12);
        fillOutline(cr, Rgb{0.97, 0.93, 0.85}, L);
        // The neck is drawn after the body to hide the body's outline where they meet, and the
        // head after the neck for the same reason.
        strokeLine(cr, w * 0.66, h * 0.47, w * 0.76, h * 0.24, w * 0.12 + 2 * L, kInk); // neck and head
        strokeLine(cr, w * 0.66, h * 0.47, w * 0.76, h * 0.24, w * 0.12, Rgb{0.97, 0.93, 0.85});
        cairo_save(cr);
        cairo_translate(cr, w * 0.82, h * 0.26);
        cairo_rotate(cr, 0.45);
        ellipsePath(cr, 0, 0, w * 0.11, h * 0.065);
        cairo_restore(cr);
        fillOutline(cr, Rgb{0.97, 0.93, 0.85}, L);
        ellipsePath(cr, w * 0.8, h * 0.22, w * 0.015, w * 0.015); // the eye
        fillOutline(cr, kInk, 0);
        strokeLine(cr, w * 0.7, h * 0.2, w * 0.64, h * 0.42, w * 0.05, Rgb{0.95, 0.55, 0.2}); // mane
        box(cr, w * 0.42, h * 0.36, w * 0.16, h * 0.06, Rgb{0.3, 0.55, 0.9}, L, 2);           // saddle
        break;
    }
    case 22: { // toy blocks and a ball
        const Rgb colours[4] = {{0.95, 0.35, 0.35}, {0.35, 0.6, 0.95}, {0.98, 0.8, 0.25}, {0.4, 0.8, 0.45}};
        const char* letters[4] = {"A", "B", "C", "D"};
        const double s = w * 0.24;
        // The second number is the row: 0 stands on the floor, 1 on top of it. The block C at
        // 0.25w spans 0.25w to 0.49w and so rests on both A, which ends at 0.36w, and B, which
        // starts at 0.38w. Sizes come from w in both directions to keep the blocks square.
        const double spots[4][2] = {{0.12, 0}, {0.38, 0}, {0.25, 1}, {0.62, 0}};
        for (int i = 0; i < 4; ++i) {
            const double bx = w * spots[i][0], by = floor - s * (spots[i][1] + 1);
            box(cr, bx, by, s, s, colours[i], L, 2);
            drawText(cr, letters[i], bx + s / 2, by + s / 2, s * 0.7, s * 0.7, kWhite, true, &kInk);
        }
        ellipsePath(cr, w * 0.78, floor - w * 0.14, w * 0.14, w * 0.14);
        fillOutline(cr, Rgb{0.95, 0.45, 0.7}, L);
        break;
    }
    case 23: // a small slide
        strokeLine(cr, w * 0.2, floor, w * 0.2, h * 0.2, w * 0.04, Rgb{0.35, 0.6, 0.95});
        strokeLine(cr, w * 0.36, floor, w * 0.36, h * 0.2, w * 0.04, Rgb{0.35, 0.6, 0.95});
        // The rungs come at 0.3h, 0.44h, 0.58h, 0.72h and 0.86h; the next would fall below the
        // floor at 0.94h.
        for (double y = h * 0.3; y < floor; y += h * 0.14)
            strokeLine(cr, w * 0.2, y, w * 0.36, y, w * 0.025, Rgb{0.98, 0.8, 0.25});
        cairo_move_to(cr, w * 0.36, h * 0.2);
        // The chute starts at the top of the right-hand post, and the last control point lies only
        // 0.06h above the end, so the slide levels out before it reaches the floor.
        cairo_curve_to(cr, w * 0.6, h * 0.3, w * 0.7, floor - h * 0.1, w * 0.95, floor - h * 0.04);
        cairo_set_line_width(cr, h * 0.08 + 2 * L);
        setColour(cr, kInk);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, h * 0.08);
        setColour(cr, Rgb{0.95, 0.4, 0.35});
        cairo_stroke(cr);
        break;
    case 32: // two drums
        for (int i = 0; i < 2; ++i) {
            // dw is half the width, hence the doubling below. The first drum covers 0.1w to 0.5w
            // and the second 0.51w to 0.85w, so the smaller one stands beside the first without
            // touching it.
            const double dx = w * (0.3 + i * 0.38), dh = h * (0.5 - i * 0.12), dw = w * (0.2 - i * 0.03);
            box(cr, dx - dw, floor - dh, dw * 2, dh, Rgb{0.65, 0.38, 0.2}, L, 3);
            // The bands divide the drum into quarters. The bound of floor - 2 keeps rounding from
            // adding a fourth band on the bottom edge.
            for (double y = floor - dh + dh * 0.25; y < floor - 2; y += dh * 0.25)
                strokeLine(cr, dx - dw, y, dx + dw, y, L, Rgb{0.45, 0.25, 0.12});
            ellipsePath(cr, dx, floor - dh, dw, dh * 0.12);
            fillOutline(cr, Rgb{0.93, 0.86, 0.7}, L);
        }
        break;
    case 33: { // a crate of fruit
        box(cr, w * 0.12, floor - h * 0.3, w * 0.76, h * 0.3, Rgb{0.72, 0.55, 0.33}, L, 2);
        for (double y = floor - h * 0.2; y < floor; y += h * 0.1)
            strokeLine(cr, w * 0.13, y, w * 0.87, y, L, Rgb{0.5, 0.36, 0.2});
        for (int i = 0; i < 5; ++i) {
            // The fruit alternates along the crate: even places hold bananas and odd ones
            // pineapples, which sit 0.06h higher so that their bodies and leaves rise above the
            // row.
            const double fx = w * (0.2 + i * 0.15), fy = floor - h * 0.33 - (i % 2) * h * 0.06;
            if (i % 2) {
                ellipsePath(cr, fx, fy, w * 0.07, h * 0.09); // a pineapple
                fillOutline(cr, Rgb{0.95, 0.7, 0.2}, L);
                drawFoliage(cr, fx, fy - h * 0.12, w * 0.05, h * 0.06, L * 0.5, 3);
            } else {
                cairo_arc(cr, fx, fy - h * 0.1, w * 0.09, M_PI * 0.2, M_PI * 0.8); // bananas
                cairo_set_line_width(cr, h * 0.05);
                setColour(cr, Rgb{1.0, 0.85, 0.2});
                cairo_stroke(cr);
            }
        }
        break;
    }
    case 41: { // a grand piano
        cairo_move_to(cr, w * 0.06, h * 0.3);
        cairo_line_to(cr, w * 0.6, h * 0.3);
        cairo_curve_to(cr, w * 0.95, h * 0.3, w * 0.95, h * 0.72, w * 0.7, h * 0.72);
        cairo_line_to(cr, w * 0.06, h * 0.72);
        cairo_close_path(cr);
        fillOutline(cr, Rgb{0.12, 0.1, 0.12}, L);
        for (int i = 0; i < 3; ++i) // legs
            strokeLine(cr, w * (0.12 + i * 0.3), h * 0.7, w * (0.12 + i * 0.3), floor, w * 0.03,
                       Rgb{0.12, 0.1, 0.12});
        box(cr, w * 0.06, h * 0.6, w * 0.3, h * 0.08, kWhite, L * 0.6, 1); // the keys
        // The strokes stop at 0.645h while the keyboard goes down to 0.68h, leaving a white strip
        // in front of the black keys.
        for (double x = w * 0.08; x < w * 0.35; x += w * 0.025)
            strokeLine(cr, x, h * 0.6, x, h * 0.645, w * 0.01, kInk);
        cairo_move_to(cr, w * 0.2, h * 0.3); // the lid, propped open
        cairo_line_to(cr, w * 0.55, h * 0.06);
        cairo_line_to(cr, w * 0.7, h * 0.3);
        cairo_close_path(cr);
        fillOutline(cr, Rgb{0.22, 0.2, 0.22}, L);
        break;
    }
    // Catches all pairs of ward and upgrade not listed above. The canvas here is the one place in
    // this function where c.base shows; the other decorations have fixed colours.
    default: // a framed picture on an easel
        strokeLine(cr, w * 0.3, floor, w / 2, h * 0.1, w * 0.04, Rgb{0.55, 0.38, 0.22});
        strokeLine(cr, w * 0.7, floor, w / 2, h * 0.1, w * 0.04, Rgb{0.55, 0.38, 0.22});
        box(cr, w * 0.18, h * 0.15, w * 0.64, h * 0.5, Rgb{0.85, 0.65, 0.3}, L, 2);
        box(cr, w * 0.24, h * 0.21, w * 0.52, h * 0.38, c.base, L * 0.6, 1);
        break;
    }
}

} // namespace

// Furniture and fittings, by shape.
void paintFurniture(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h, L = c.line;
    const std::string& s = c.style.shape;
    const Rgb base = c.base, dark = c.accent, light = lighter(c.base, 0.35);
    const int k = c.frame.index;
    // One branch runs, chosen by the exact text of the shape, and inside it later pieces cover
    // earlier ones. A new shape needs its own branch, otherwise it falls through to the plain box
    // at the end of the chain.
    if (s == "couch") {
        box(cr, w * 0.02, h * 0.15, w * 0.96, h * 0.5, base, L, h * 0.12);
        box(cr, w * 0.02, h * 0.5, w * 0.96, h * 0.35, light, L, h * 0.08);
        for (int i = 0; i < 2; ++i)
            box(cr, i ? w * 0.92 : 0, h * 0.35, w * 0.08, h * 0.5, dark, L, 3);
        // The seats are a fixed 55 pixels apart and do not scale. A couch 200 wide gets seams at
        // 55, 110 and 165, so four cushions; one of 60 gets none, and the stroke below then draws
        // nothing.
        for (double x = 55; x < w * 0.9; x += 55) { // a cushion per seat
            cairo_move_to(cr, x, h * 0.52);
            cairo_line_to(cr, x, h * 0.83);
        }
        setColour(cr, dark, 0.6);
        cairo_set_line_width(cr, L);
        cairo_stroke(cr);
        for (int i = 0; i < 2; ++i)
            box(cr, i ? w * 0.88 : w * 0.06, h * 0.85, w * 0.06, h * 0.13, dark, L, 1);
    } else if (s == "chair") {
        box(cr, w * 0.2, h * 0.05, w * 0.6, h * 0.5, base, L, 6);
        box(cr, w * 0.12, h * 0.5, w * 0.76, h * 0.18, light, L, 4);
        for (int i = 0; i < 2; ++i)
            box(cr, i ? w * 0.74 : w * 0.16, h * 0.66, w * 0.1, h * 0.32, dark, L, 1);
    } else if (s == "counter") { // pharmacy: shelves of bottles behind a counter
        box(cr, w * 0.04, h * 0.02, w * 0.92, h * 0.55, dark, L, 4);
        for (int row = 0; row < 2; ++row) {
            const double y = h * (0.08 + row * 0.24);
            // Nine bottles fit on a shelf, from 0.1w to 0.82w. Their hue comes from the pixel
            // position and the row, so the same frame size gives the same colours while another
            // width changes them.
            for (double x = w * 0.1; x < w * 0.88; x += w * 0.09)
                box(cr, x, y, w * 0.05, h * 0.16, hueColour(uint32_t(x * 7 + row * 90), 0.5, 0.9), L * 0.6,
                    2);
        }
        // The counter comes after the shelves because it has to cover their lower edge, which
        // reaches 0.57h.
        box(cr, 0, h * 0.55, w, h * 0.43, base, L, 4);
        strokeLine(cr, w * 0.02, h * 0.62, w * 0.98, h * 0.62, L, light);
        box(cr, w * 0.42, h * 0.68, w * 0.16, h * 0.2, kWhite, L, 2);
        strokeLine(cr, w * 0.5, h * 0.7, w * 0.5, h * 0.86, L * 2, Rgb{0.1, 0.7, 0.3});
        strokeLine(cr, w * 0.45, h * 0.78, w * 0.55, h * 0.78, L * 2, Rgb{0.1, 0.7, 0.3});
    } else if (s == "horn") {
        // The alarm's wall horn keeps to the left 14 px of its picture, so the tip's arrow, which comes in
        // from the right, points at it rather than lying over it. Its red lamp is a separate entity.
        box(cr, 1, 8, 6, 16, dark, L, 2); // the wall plate
        // All positions of the horn are in pixels, not fractions of the frame, so it keeps its
        // size and place however large the picture is.
        strokeLine(cr, 6, 14, 9, 18, L * 2, dark);
        cairo_move_to(cr, 6, 18); // the horn, its mouth turned down into the room
        cairo_line_to(cr, 10, 18);
        cairo_line_to(cr, 14, 42);
        cairo_line_to(cr, 1, 42);
        cairo_close_path(cr);
        fillOutline(cr, base, L);
        // The mouth spans 7.5 - 6.5 = 1 to 7.5 + 6.5 = 14, exactly the lower edge of the horn
        // above it. Change one and the other has to follow.
        ellipsePath(cr, 7.5, 42, 6.5, 2.5);
        fillOutline(cr, darker(base, 0.4), L);
        // Only the frame index is tested, so frame 0 is the silent horn and odd frames show it
        // sounding. The larger ring covers x 1.5 to 13.5 and so stays within the horn's 14 pixels.
        if (k % 2) { // sounding: rings under the mouth
            for (int i = 0; i < 2; ++i) {
                cairo_arc(cr, 7.5, 44 + i * 5, 4.5 + i * 1.5, M_PI * 0.15, M_PI * 0.85);
                setColour(cr, dark);
                cairo_set_line_width(cr, L);
                cairo_stroke(cr);
            }
        }
    } else if (s == "machine") { // drink machine
        box(cr, w * 0.08, h * 0.02, w * 0.84, h * 0.96, base, L, 8);
        box(cr, w * 0.18, h * 0.1, w * 0.64, h * 0.35, Rgb{0.7, 0.9, 1.0}, L, 4);
        // The hues 30, 150 and 270 are evenly spaced, which keeps the three drinks easy to tell
        // apart. The machine's lamp is not drawn here; paintLamp has a branch for it.
        for (int i = 0; i < 3; ++i)
            box(cr, w * (0.24 + i * 0.18), h * 0.2, w * 0.12, h * 0.2, hueColour(uint32_t(i * 120 + 30)),
                L * 0.6, 2);
        box(cr, w * 0.28, h * 0.52, w * 0.44, h * 0.22, darker(base, 0.5), L, 3);
    } else if (s == "tree") { // banana tree
        box(cr, w * 0.42, h * 0.4, w * 0.16, h * 0.58, Rgb{0.55, 0.38, 0.2}, L, 3);
        for (int i = 0; i < 5; ++i) {
            // The middle leaf (i = 2) is centred straight above the trunk and the others spread up
            // to 1.2 radians to either side. Only their centres fan out; the ellipses themselves
            // stay level.
            const double a = -M_PI / 2 + (i - 2) * 0.6;
            ellipsePath(cr, w / 2 + std::cos(a) * w * 0.25, h * 0.3 + std::sin(a) * h * 0.15, w * 0.24,
                        h * 0.08);
            fillOutline(cr, Rgb{0.25, 0.7, 0.25}, L);
        }
        for (int i = 0; i < 3; ++i) {
            cairo_arc(cr, w * (0.35 + i * 0.08), h * 0.45, w * 0.08, 0.2, 2.2);
            cairo_set_line_width(cr, w * 0.05);
            setColour(cr, Rgb{1, 0.85, 0.15});
            cairo_stroke(cr);
        }
    } else if (s == "bookcase") {
        box(cr, w * 0.04, h * 0.02, w * 0.92, h * 0.96, base, L, 4);
        for (int row = 0; row < 4; ++row) {
            const double y = h * (0.06 + row * 0.22);
            box(cr, w * 0.1, y, w * 0.8, h * 0.18, darker(base, 0.3), L * 0.6, 2);
            // Each shelf has its own seed (13, 990, 1967, 2944), so the rows differ from one
            // another but come out the same on each run.
            drawBookRow(cr, w * 0.12, y + 2, w * 0.76, h * 0.16, L, uint32_t(row * 977 + 13));
        }
    } else if (s == "toybox") {
        box(cr, w * 0.06, h * 0.35, w * 0.88, h * 0.6, base, L, 5);
        ellipsePath(cr, w * 0.35, h * 0.3, w * 0.12, w * 0.12);
        fillOutline(cr, Rgb{0.9, 0.2, 0.2}, L);
        box(cr, w * 0.55, h * 0.15, w * 0.2, h * 0.25, Rgb{0.3, 0.6, 0.95}, L, 3);
        starPath(cr, w / 2, h * 0.65, w * 0.12, w * 0.05, 5);
        fillOutline(cr, Rgb{1, 0.85, 0.2}, L);
    } else if (s == "hamper") { // laundry hamper on wheels
        box(cr, w * 0.1, h * 0.15, w * 0.8, h * 0.65, base, L, 6);
        for (double x = w * 0.2; x < w * 0.85; x += w * 0.12)
            strokeLine(cr, x, h * 0.2, x, h * 0.75, L, dark, 0.6);
        const int fill = c.spriteNumber(1);
        // The number in the sprite's name raises the laundry by 0.02h a step: 1 puts its top at
        // 0.2h, 5 at 0.12h. From 4 upwards it shows above the hamper's rim at 0.15h.
        box(cr, w * 0.14, h * (0.22 - fill * 0.02), w * 0.72, h * 0.1, kWhite, L, 4);
        for (int i = 0; i < 2; ++i) {
            ellipsePath(cr, w * (i ? 0.75 : 0.25), h * 0.88, w * 0.08, w * 0.08);
            fillOutline(cr, kInk, 0);
        }
    } else if (s == "desk") {
        box(cr, w * 0.02, h * 0.35, w * 0.96, h * 0.25, base, L, 3);
        box(cr, w * 0.05, h * 0.6, w * 0.25, h * 0.38, dark, L, 2);
        box(cr, w * 0.7, h * 0.6, w * 0.25, h * 0.38, dark, L, 2);
        box(cr, w * 0.4, h * 0.05, w * 0.25, h * 0.3, Rgb{0.25, 0.3, 0.35}, L, 2); // a screen
        box(cr, w * 0.43, h * 0.08, w * 0.19, h * 0.22,
            c.animated() && k % 2 ? Rgb{0.5, 0.9, 0.6} : Rgb{0.4, 0.75, 0.95}, 0, 1);
        switch (c.spriteNumber(1)) { // what stands on the desk tells the wards apart
        case 2:                      // a mug of crayons
            // The crayons start at 0.34h, inside the mug, and are drawn before it so that it hides
            // their lower ends. They fan out from 0.03w apart at the bottom to 0.05w at the top.
            for (int i = 0; i < 3; ++i)
                strokeLine(cr, w * (0.13 + i * 0.03), h * 0.34, w * (0.11 + i * 0.05), h * 0.14, L * 1.6,
                           hueColour(uint32_t(i * 120), 0.7, 0.95));
            box(cr, w * 0.1, h * 0.2, w * 0.12, h * 0.15, Rgb{0.95, 0.45, 0.45}, L, 2);
            break;
        case 3: // the top is lashed canes
            for (double x = w * 0.1; x < w * 0.95; x += w * 0.12)
                strokeLine(cr, x, h * 0.37, x, h * 0.58, L, darker(base, 0.3));
            break;
        case 4: // a reading lamp with a green shade
            // The stem runs up to 0.14h, behind the shade, which ends at 0.18h and is drawn
            // afterwards to cover the join.
            strokeLine(cr, w * 0.16, h * 0.34, w * 0.16, h * 0.14, L * 1.5, Rgb{0.8, 0.65, 0.3});
            cairo_move_to(cr, w * 0.06, h * 0.18);
            cairo_line_to(cr, w * 0.26, h * 0.18);
            cairo_line_to(cr, w * 0.22, h * 0.06);
            cairo_line_to(cr, w * 0.1, h * 0.06);
            cairo_close_path(cr);
            fillOutline(cr, Rgb{0.2, 0.55, 0.35}, L);
            break;
        default: // a stack of files
            box(cr, w * 0.1, h * 0.26, w * 0.18, h * 0.09, Rgb{0.95, 0.9, 0.6}, L, 1);
            box(cr, w * 0.11, h * 0.2, w * 0.17, h * 0.07, Rgb{0.6, 0.8, 0.95}, L, 1);
            break;
        }
    } else if (s == "plant") {
        box(cr, w * 0.3, h * 0.65, w * 0.4, h * 0.33, Rgb{0.75, 0.4, 0.25}, L, 3);
        for (int i = 0; i < 6; ++i) {
            // With six leaves the centre falls between the third and fourth, so none stands
            // upright: the angles are 0.225, 0.675 and 1.125 radians to either side.
            const double a = -M_PI / 2 + (i - 2.5) * 0.45;
            ellipsePath(cr, w / 2 + std::cos(a) * w * 0.22, h * 0.45 + std::sin(a) * h * 0.25, w * 0.12,
                        h * 0.16);
            fillOutline(cr, Rgb{0.2, 0.65 + i * 0.03, 0.3}, L);
        }
    } else if (s == "carnivore") {
        box(cr, w * 0.3, h * 0.7, w * 0.4, h * 0.28, Rgb{0.75, 0.4, 0.25}, L, 3);
        strokeLine(cr, w / 2, h * 0.7, w / 2, h * 0.4, L * 2, Rgb{0.2, 0.6, 0.2});
        // Each jaw is an arc closed by a straight chord. In a frame of 100 by 100 the lower chord
        // lies at about 42.7 and the upper at about 22.3, which leaves the mouth open by some 20
        // pixels.
        cairo_arc(cr, w / 2, h * 0.35, w * 0.25, M_PI * 0.1, M_PI * 0.9);
        cairo_close_path(cr);
        fillOutline(cr, Rgb{0.85, 0.2, 0.3}, L);
        cairo_arc(cr, w / 2, h * 0.3, w * 0.25, M_PI * 1.1, M_PI * 1.9);
        cairo_close_path(cr);
        fillOutline(cr, Rgb{0.85, 0.2, 0.3}, L);
    } else if (s == "podium") {
        box(cr, 0, h * 0.55, w, h * 0.43, base, L, 4);
        for (int i = 0; i < 4; ++i) { // stage lights that flash while the band plays
            // Neighbouring lights take turns: even frames light the first and third, odd ones the
            // second and fourth. Without animation all four stay dark.
            const bool on = c.animated() && (i + k) % 2 == 0;
            ellipsePath(cr, w * (0.15 + i * 0.23), h * 0.62, w * 0.04, w * 0.04);
            fillOutline(cr, on ? Rgb{1, 0.95, 0.4} : Rgb{0.5, 0.5, 0.45}, L);
        }
    } else if (s == "board") { // notice board: the game writes the day number at (30..60, 60), 15 high
        box(cr, w * 0.04, h * 0.04, w * 0.92, h * 0.9, Rgb{0.55, 0.38, 0.22}, L, 4);
        box(cr, w * 0.1, h * 0.1, w * 0.8, h * 0.78, Rgb{0.85, 0.75, 0.55}, L * 0.6, 2);
        // The paper covers x 26 to 64 and y 53 to 79, enough for digits that start at y 60 and are
        // 15 high. In a small frame it shifts to stay 2 pixels inside the right and bottom edges.
        box(cr, std::min(26.0, w - 40), std::min(53.0, h - 28), 38, 26, kWhite, L * 0.6, 2);
    } else if (s == "cabinet") {
        box(cr, w * 0.08, h * 0.04, w * 0.84, h * 0.92, base, L, 4);
        strokeLine(cr, w / 2, h * 0.08, w / 2, h * 0.92, L, dark);
        for (int d = -1; d <= 1; d += 2) {
            ellipsePath(cr, w / 2 + d * w * 0.07, h * 0.5, w * 0.03, w * 0.03);
            fillOutline(cr, Rgb{0.85, 0.75, 0.3}, L * 0.5);
        }
    } else if (s == "stand") { // the spray or stick stand
        box(cr, w * 0.2, h * 0.75, w * 0.6, h * 0.22, dark, L, 3);
        box(cr, w * 0.42, h * 0.1, w * 0.16, h * 0.7, base, L, 2);
        box(cr, w * 0.15, h * 0.2, w * 0.7, h * 0.12, base, L, 2);
    } else if (s == "stick") {
        // The ink goes under a narrower stroke of the base colour to form the outline. The
        // minimums of 3 and 2 keep it visible in thin pictures: at w = 10 the fractions alone
        // would give 2.5 and 1.8.
        strokeLine(cr, w / 2, h * 0.05, w / 2, h * 0.95, std::max(3.0, w * 0.25), kInk);
        strokeLine(cr, w / 2, h * 0.05, w / 2, h * 0.95, std::max(2.0, w * 0.18), base);
        // The crook is the upper half of a circle from 0.1w to 0.5w, so its right end meets the
        // shaft in the middle of the frame.
        cairo_arc(cr, w / 2 - w * 0.2, h * 0.08, w * 0.2, M_PI, 2 * M_PI);
        cairo_set_line_width(cr, std::max(2.0, w * 0.18));
        setColour(cr, base);
        cairo_stroke(cr);
    } else if (s == "window" || s == "peephole" || s == "balcony") {
        // Three shapes share this frame and pane. For the peephole the radius of 0.45 of the
        // shorter side is half of the 0.9 box, so in a square frame it becomes a full circle, and
        // the pane's 0.35 does the same for its 0.7 box.
        box(cr, w * 0.05, h * 0.05, w * 0.9, h * 0.9, base, L, s == "peephole" ? std::min(w, h) * 0.45 : 4);
        box(cr, w * 0.15, h * 0.15, w * 0.7, h * 0.7, Rgb{0.6, 0.85, 1.0}, L,
            s == "peephole" ? std::min(w, h) * 0.35 : 2);
        if (s == "balcony")
            for (double x = w * 0.1; x < w * 0.92; x += w * 0.1)
                strokeLine(cr, x, h * 0.55, x, h * 0.95, L * 1.5, dark);
    } else if (s == "trapdoor") {
        box(cr, w * 0.05, h * 0.2, w * 0.9, h * 0.6, Rgb{0.35, 0.3, 0.28}, L, 4);
        for (double x = w * 0.15; x < w * 0.9; x += w * 0.15)
            strokeLine(cr, x, h * 0.25, x, h * 0.75, L, Rgb{0.2, 0.18, 0.15});
    } else if (s == "plate") {
        box(cr, w * 0.05, h * 0.1, w * 0.9, h * 0.8, base, L, 4);
        box(cr, w * 0.12, h * 0.2, w * 0.76, h * 0.6, lighter(base, 0.6), L * 0.6, 2);
    } else if (s == "dial") { // the difficulty dial's glass
        ellipsePath(cr, w / 2, h / 2, w * 0.45, h * 0.45);
        fillOutline(cr, Rgb{0.85, 0.95, 1.0}, L, kInk, 0.5);
    } else if (s == "decoration") {
        drawDecoration(c);
    } else {
        box(cr, w * 0.04, h * 0.04, w * 0.92, h * 0.92, base, L, 5);
        box(cr, w * 0.04, h * 0.04, w * 0.92, h * 0.2, light, L, 5);
    }
    // The icon is drawn last and over any shape, decorations included. A style without one skips
    // this step.
    if (!c.style.icon.empty())
        drawText(cr, c.style.icon, w / 2, h * 0.5, w * 0.5, h * 0.4, kWhite, false, &kInk);
}

// Things the doctor carries or hands over.
void paintItem(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h, L = c.line;
    const std::string& s = c.style.shape;
    if (s == "drink") {
        cairo_move_to(cr, w * 0.25, h * 0.25);
        cairo_line_to(cr, w * 0.75, h * 0.25);
        cairo_line_to(cr, w * 0.68, h * 0.95);
        cairo_line_to(cr, w * 0.32, h * 0.95);
        cairo_close_path(cr);
        fillOutline(cr, c.base, L);
        // The straw starts inside the cup, below its rim at 0.25h, and is drawn on top so that it
        // seems to stand in the drink.
        strokeLine(cr, w * 0.55, h * 0.3, w * 0.7, h * 0.03, std::max(1.5, w * 0.06), Rgb{0.95, 0.3, 0.4});
    } else if (s == "banana") {
        // The circle's centre is near the top edge, so only a quarter turn along its bottom is
        // seen. At 40 by 40 the centre is at y = 4 and the radius is 28, which puts the lowest
        // point of the curve at 32 and the coloured edge at 37.6. The colour is fixed, not taken
        // from c.base.
        cairo_arc(cr, w * 0.5, h * 0.1, std::min(w, h) * 0.7, M_PI * 0.25, M_PI * 0.75);
        cairo_set_line_width(cr, std::min(w, h) * 0.28 + 2 * L);
        setColour(cr, kInk);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, std::min(w, h) * 0.28);
        setColour(cr, Rgb{1, 0.85, 0.15});
        cairo_stroke(cr);
    } else if (s == "book") {
        roundedRect(cr, w * 0.15, h * 0.1, w * 0.7, h * 0.8, 2);
        fillOutline(cr, c.base, L);
        strokeLine(cr, w * 0.25, h * 0.12, w * 0.25, h * 0.88, L, darker(c.base, 0.4));
    } else if (s == "toy") { // a teddy
        ellipsePath(cr, w / 2, h * 0.62, w * 0.28, h * 0.3);
        fillOutline(cr, c.base, L);
        ellipsePath(cr, w / 2, h * 0.3, w * 0.22, h * 0.2);
        fillOutline(cr, c.base, L);
        for (int d = -1; d <= 1; d += 2) {
            ellipsePath(cr, w / 2 + d * w * 0.18, h * 0.14, w * 0.08, w * 0.08);
            fillOutline(cr, c.base, L);
        }
    } else if (s == "spray") {
        roundedRect(cr, w * 0.3, h * 0.25, w * 0.4, h * 0.7, w * 0.1);
        fillOutline(cr, c.base, L);
        roundedRect(cr, w * 0.4, h * 0.08, w * 0.2, h * 0.18, 2);
        fillOutline(cr, Rgb{0.8, 0.8, 0.85}, L);
        strokeLine(cr, w * 0.35, h * 0.5, w * 0.65, h * 0.5, L, kWhite);
    } else if (s == "medicine") {
        // The game writes the bed number centred in x..x+20 at y+23: a white label there.
        roundedRect(cr, w * 0.12, h * 0.22, w * 0.76, h * 0.74, w * 0.15);
        fillOutline(cr, c.base, L);
        roundedRect(cr, w * 0.3, h * 0.04, w * 0.4, h * 0.2, 2);
        fillOutline(cr, c.accent, L);
        // The limits of 18 and 12 hold the label where the number goes in taller pictures. At h =
        // 40 it covers y 18 to 30; at h = 30 the fraction is smaller than 18, so it starts at 15.
        roundedRect(cr, w * 0.16, std::min(h * 0.5, 18.0), w * 0.68, std::min(h * 0.4, 12.0), 2);
        fillOutline(cr, kWhite, L * 0.6);
    } else if (s == "prescription") {
        roundedRect(cr, w * 0.15, h * 0.08, w * 0.7, h * 0.84, 2);
        fillOutline(cr, kWhite, L);
        for (int i = 1; i <= 3; ++i)
            strokeLine(cr, w * 0.25, h * (0.2 + i * 0.16), w * 0.75, h * (0.2 + i * 0.16), L,
                       Rgb{0.4, 0.5, 0.8});
        drawText(cr, "Rx", w / 2, h * 0.22, w * 0.5, h * 0.18, Rgb{0.8, 0.1, 0.1});
    } else if (s == "sheets") {
        for (int i = 0; i < 3; ++i) {
            ellipsePath(cr, w * (0.35 + i * 0.15), h * (0.55 - (i % 2) * 0.15), w * 0.25, h * 0.28);
            fillOutline(cr, Rgb{0.92, 0.9, 0.85}, L);
        }
        ellipsePath(cr, w * 0.5, h * 0.55, w * 0.08, h * 0.06);
        fillOutline(cr, Rgb{0.6, 0.55, 0.35}, 0);
    } else if (s == "dish") { // lab dish: the game shows pieces on it and writes its value beside it
        // The value is written from x 80: the dish keeps left of it, round the received piece at (27, 17).
        const double cx = std::min(w / 2, 46.0), rx = std::min(w * 0.45, 31.0);
        // From a width of 92 up, the centre is 46 and the radius 31, so the dish covers x 15 to 77
        // and ends before the value at 80. At w = 60 both limits give way to the fractions: centre
        // 30, radius 27.
        ellipsePath(cr, cx, h / 2, rx, h * 0.4);
        fillOutline(cr, Rgb{0.85, 0.95, 1.0}, L);
        ellipsePath(cr, cx, h / 2, rx * 0.78, h * 0.3);
        fillOutline(cr, Rgb{0.95, 1.0, 1.0}, L * 0.6);
    } else if (s == "magnet") { // a horseshoe magnet
        const double r = std::min(w, h) * 0.32;
        cairo_arc(cr, w / 2, h * 0.55, r, 0, M_PI);
        cairo_set_line_width(cr, r * 0.6 + 2 * L);
        setColour(cr, kInk);
        cairo_stroke(cr);
        // The arc has to be built again because the plain stroke above has used it up.
        cairo_arc(cr, w / 2, h * 0.55, r, 0, M_PI);
        cairo_set_line_width(cr, r * 0.6);
        setColour(cr, c.base);
        cairo_stroke(cr);
        // The poles continue from the two ends of the arc at the same width, r * 0.6, so the
        // horseshoe has no step where the colours meet.
        for (int d = -1; d <= 1; d += 2)
            strokeLine(cr, w / 2 + d * r, h * 0.55, w / 2 + d * r, h * 0.2, r * 0.6, Rgb{0.85, 0.85, 0.9});
    } else {
        roundedRect(cr, w * 0.15, h * 0.15, w * 0.7, h * 0.7, std::min(w, h) * 0.2);
        fillOutline(cr, c.base, L);
    }
}

// Germs: a blob with spikes and eyes; each variant in its own colour and spike count.
void paintGerm(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const int v = c.spriteNumber(1);
    const double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) * 0.3;
    // Variant 1 has 8 spikes, variant 2 has 10, and so on by twos.
    const int spikes = 6 + v * 2;
    const double wobble = c.animated() ? (c.frame.index % 2) * 0.15 : 0;
    // Only the spikes receive the wobble, so body and face stay still while the spikes move on odd
    // frames. Their tips reach 1.5 * 0.3 = 0.45 of the shorter side, just inside the frame's half
    // of 0.5.
    starPath(cr, cx, cy, r * 1.5, r * 0.95, spikes, wobble);
    fillOutline(cr, c.base, c.line);
    ellipsePath(cr, cx, cy, r, r * 0.92);
    fillOutline(cr, lighter(c.base, 0.25), 0);
    for (int d = -1; d <= 1; d += 2) {
        ellipsePath(cr, cx + d * r * 0.35, cy - r * 0.15, r * 0.24, r * 0.28);
        fillOutline(cr, kWhite, c.line * 0.6);
        // The pupils sit a little closer to the middle and lower than the whites, 0.3 r against
        // 0.35 r, so the eyes look inwards and down.
        ellipsePath(cr, cx + d * r * 0.3, cy - r * 0.1, r * 0.1, r * 0.12);
        fillOutline(cr, kInk, 0);
    }
    cairo_arc(cr, cx, cy + r * 0.25, r * 0.35, M_PI * 0.15, M_PI * 0.85);
    setColour(cr, kInk);
    cairo_set_line_width(cr, std::max(1.0, r * 0.1));
    cairo_stroke(cr);
}

// Particles and small floating shapes.
void paintParticle(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) * 0.45;
    const std::string& s = c.style.shape;
    if (s == "star") {
        starPath(cr, cx, cy, r, r * 0.45, 5);
        fillOutline(cr, c.base, std::max(0.5, c.line * 0.6));
    } else if (s == "sparkle") {
        starPath(cr, cx, cy, r, r * 0.25, 4);
        fillOutline(cr, c.base, 0);
    } else if (s == "heart") {
        heartPath(cr, cx, cy + r * 0.1, r * 1.6);
        fillOutline(cr, c.base, c.line);
    } else if (s == "z") {
        drawText(cr, "Z", cx, cy, c.w * 0.9, c.h * 0.9, c.base, true, &kWhite);
    } else if (s == "bubble") {
        ellipsePath(cr, cx, cy, r * 0.9, r * 0.9);
        fillOutline(cr, c.base, c.line, kWhite, 0.5);
        ellipsePath(cr, cx - r * 0.35, cy - r * 0.35, r * 0.2, r * 0.15);
        fillOutline(cr, kWhite, 0);
    } else if (s == "puff") {
        for (int i = 0; i < 5; ++i) {
            const double a = i * 2 * M_PI / 5;
            ellipsePath(cr, cx + std::cos(a) * r * 0.4, cy + std::sin(a) * r * 0.4, r * 0.5, r * 0.5);
        }
        // The circles are gathered into one path and filled once. At opacity 0.85, filling them
        // one by one would leave darker patches where they overlap.
        setColour(cr, c.base, 0.85);
        cairo_fill(cr);
    } else if (s == "confetti") {
        // The fixed seed makes the scatter identical in each frame and on each run.
        uint32_t seed = 12345;
        // One piece falls on each 900 square pixels: 300 by 150 gives 50 pieces, while a picture
        // below 900 square pixels gets none.
        for (int i = 0; i < int(c.w * c.h / 900); ++i) {
            seed = seed * 1103515245u + 12345u;
            const double x = (seed >> 8) % 10000 / 10000.0 * c.w;
            seed = seed * 1103515245u + 12345u;
            const double y = (seed >> 8) % 10000 / 10000.0 * c.h;
            cairo_save(cr);
            // The rectangle is laid around the origin, from -4 to 4 and -2 to 2, so that it turns
            // about its own middle. The angle runs from 0 to 6.27 radians, almost a full turn.
            // Without the save and restore, moves and turns would add up from piece to piece.
            cairo_translate(cr, x, y);
            cairo_rotate(cr, (seed >> 4) % 628 / 100.0);
            cairo_rectangle(cr, -4, -2, 8, 4);
            setColour(cr, hueColour(seed >> 3, 0.7, 0.95));
            cairo_fill(cr);
            cairo_restore(cr);
        }
    } else {
        ellipsePath(cr, cx, cy, r, r);
        fillOutline(cr, c.base, 0);
    }
}

// Lab pieces: seven shapes in white, the game tints them.
void paintDna(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) * 0.42;
    // The cases only build a path. The single fillOutline after the switch paints it, so all
    // pieces share the same white and the same grey outline, and a new piece needs no colours of
    // its own.
    switch (c.spriteNumber(1)) {
    case 1:
        ellipsePath(cr, cx, cy, r, r);
        break;
    case 2:
        cairo_move_to(cr, cx, cy - r);
        cairo_line_to(cr, cx + r, cy + r * 0.8);
        cairo_line_to(cr, cx - r, cy + r * 0.8);
        cairo_close_path(cr);
        break;
    case 3:
        roundedRect(cr, cx - r * 0.85, cy - r * 0.85, r * 1.7, r * 1.7, r * 0.15);
        break;
    case 4:
        // A star of two points has four corners, alternating between r and 0.7 r, which makes a
        // diamond. The next case gets a six-sided shape from three points in the same way.
        starPath(cr, cx, cy, r, r * 0.7, 2);
        break;
    case 5:
        starPath(cr, cx, cy, r, r * 0.87, 3, M_PI / 6);
        break;
    case 6:
        starPath(cr, cx, cy, r, r * 0.45, 5);
        break;
    default:
        // Any number outside 1 to 6 gives this plus sign, made of two crossing bars in one path.
        cairo_rectangle(cr, cx - r * 0.3, cy - r, r * 0.6, r * 2);
        cairo_rectangle(cr, cx - r, cy - r * 0.3, r * 2, r * 0.6);
        break;
    }
    fillOutline(cr, Rgb{0.97, 0.97, 0.97}, c.line, Rgb{0.45, 0.45, 0.5});
}

// The meter bar of a patient: the game reveals it from the bottom as the meter fills.
void paintMeter(const FrameContext& c) {
    cairo_t* cr = c.cr;
    roundedRect(cr, 1, 0.5, c.w - 2, c.h - 1, std::min(c.w, c.h) * 0.3);
    // The gradient spans the whole frame, not the part revealed: red at the bottom, yellow
    // halfway, green at the top. A low meter therefore shows only red, and green appears when it
    // is nearly full.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, c.h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.2, 0.85, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 1.0, 0.85, 0.2);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.9, 0.2, 0.15);
    cairo_set_source(cr, p);
    // The path is kept because the ink outline below runs along the same shape.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The blood-pressure gauge: a glass tube at x 17..29 (the fill column the game reveals stands at x 19
// in it), a scale beside it and a bulb whose colour says low, middle or high.
void paintGauge(const FrameContext& c) {
    cairo_t* cr = c.cr;
    // Framesets other than these two, unknown names included, count as low.
    const int level = c.framesetIs("FRAMESET3") ? 2 : c.framesetIs("FRAMESET2") ? 1 : 0;
    const Rgb colours[3] = {{0.3, 0.8, 0.35}, {1.0, 0.8, 0.2}, {0.95, 0.25, 0.2}};
    const double tubeX = std::min(17.0, c.w - 12), tubeBottom = std::min(69.0, c.h - 10);
    // The scale's width follows the tube. With tubeX = 17 it covers x 1 to 15 and leaves 2 pixels
    // between them; in a frame narrower than 29 the tube moves left and the scale shrinks with it.
    roundedRect(cr, 1, 2, tubeX - 3, tubeBottom - 2, 3); // the scale
    fillOutline(cr, kWhite, c.line);
    for (int i = 0; i < 3; ++i) {
        // 2 - i turns the order round so that low is at the bottom. With tubeBottom = 69 each
        // third is 21 high: low starts at 46, middle at 25 and high at 4, and the 1 taken from the
        // height leaves a white gap between bands.
        cairo_rectangle(cr, 3, 4 + (tubeBottom - 6) * (2 - i) / 3.0, tubeX - 7, (tubeBottom - 6) / 3.0 - 1);
        setColour(cr, colours[i], 0.8);
        cairo_fill(cr);
    }
    roundedRect(cr, tubeX, 0.5, 12, tubeBottom + 1, 5);
    fillOutline(cr, Rgb{0.9, 0.95, 1.0}, c.line);
    const double r = std::min(c.w - tubeX, c.h - tubeBottom) * 0.6 + 2;
    // The first limit keeps the bulb 1 pixel above the frame's bottom. For a frame of 32 by 80, r
    // is 11 * 0.6 + 2 = 8.6, and the centre is the smaller of 70.4 and about 74.2, so the bulb
    // ends at 79. It is drawn after the tube to cover its foot.
    ellipsePath(cr, tubeX + 6, std::min(c.h - r - 1, tubeBottom + r * 0.6), r, r);
    fillOutline(cr, colours[level], c.line);
}

// The gauge's column: the game reveals it from the bottom.
void paintGaugeFill(const FrameContext& c) {
    cairo_t* cr = c.cr;
    // The radius of 0.3 of the width is half the column's own width of 0.6, which makes both ends
    // fully round.
    roundedRect(cr, c.w * 0.2, 0.5, c.w * 0.6, c.h - 1, c.w * 0.3);
    verticalGradient(cr, 0, c.h, Rgb{1.0, 0.25, 0.2}, Rgb{0.7, 0.05, 0.1});
    cairo_fill(cr);
}

} // namespace datagen
