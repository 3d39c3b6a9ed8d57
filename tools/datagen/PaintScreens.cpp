// Painters of the screens' pieces: the pointer, buttons and widgets, panels, signs and captions,
// icons, the status bar's dials and hands, world-map scenery, full-screen pictures, the loading and
// logo pictures, tiles and level backgrounds.
#include "Paint.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

namespace datagen {

namespace {

void strokePath(cairo_t* cr, double width, Rgb colour, double alpha = 1) {
    cairo_set_line_width(cr, width);
    setColour(cr, colour, alpha);
    cairo_stroke(cr);
}

void plate(cairo_t* cr, double x, double y, double w, double h, Rgb colour, double line, double radius) {
    roundedRect(cr, x, y, w, h, radius);
    verticalGradient(cr, y, y + h, lighter(colour, 0.35), darker(colour, 0.1));
    cairo_fill_preserve(cr);
    strokePath(cr, line, kInk);
    roundedRect(cr, x + line * 2, y + line * 2, w - line * 4, h * 0.4, radius * 0.7);
    setColour(cr, kWhite, 0.25);
    cairo_fill(cr);
}

} // namespace

// The mouse pointer; its tip is the picture's top-left corner, where the game puts the mouse position.
void paintCursor(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double s = std::min(c.w, c.h);
    const bool pressed = c.frame.index == 1 && !c.framesetIs("FRAMESET1");
    const std::string& f = c.frame.frameset;
    Rgb fill = pressed ? Rgb{1, 0.85, 0.3} : kWhite;
    if (f == "POINT") fill = pressed ? Rgb{1, 0.75, 0.2} : Rgb{0.6, 0.85, 1.0};
    if (f == "ACTIVE") fill = Rgb{0.5, 1.0, 0.5};
    if (f == "FRAMESET1" && c.animated())
        fill = mix(kWhite, Rgb{0.6, 0.85, 1.0}, (c.frame.index % 2) ? 1.0 : 0.0);
    if (f == "DRAG") { // a closed hand over the point
        const double r = s * 0.3;
        ellipsePath(cr, r + 1, r + 1, r, r * 0.9);
        fillOutline(cr, pressed ? Rgb{1, 0.8, 0.5} : kSkin, std::max(1.0, s / 20));
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, r * (0.45 + i * 0.45) + 1, r * 0.4);
            cairo_line_to(cr, r * (0.45 + i * 0.45) + 1, r * 1.0);
        }
        strokePath(cr, std::max(1.0, s / 28), kInk);
        return;
    }
    cairo_move_to(cr, 1, 1);
    cairo_line_to(cr, 1, s * 0.78);
    cairo_line_to(cr, s * 0.22, s * 0.6);
    cairo_line_to(cr, s * 0.38, s * 0.95);
    cairo_line_to(cr, s * 0.52, s * 0.88);
    cairo_line_to(cr, s * 0.36, s * 0.55);
    cairo_line_to(cr, s * 0.62, s * 0.55);
    cairo_close_path(cr);
    fillOutline(cr, fill, std::max(1.0, s / 20));
}

// Buttons: a plate, with the style's words unless the game writes a caption over it. Round buttons
// wider than tall become a pill with the symbol on the left and the words on the right.
void paintButton(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double m = std::max(1.0, std::min(c.w, c.h) * 0.06);
    const std::string t = c.text();
    if (c.style.shape == "round") {
        const double r = std::min(c.w, c.h) / 2 - m;
        const bool pill = c.w > c.h * 1.3;
        if (pill)
            roundedRect(cr, m, c.h / 2 - r, c.w - 2 * m, 2 * r, r);
        else
            ellipsePath(cr, c.w / 2, c.h / 2, r, r);
        verticalGradient(cr, c.h / 2 - r, c.h / 2 + r, lighter(c.base, 0.4), darker(c.base, 0.15));
        cairo_fill_preserve(cr);
        strokePath(cr, c.line * 1.5, kInk);
        const double iconX = pill ? m + r : c.w / 2;
        drawText(cr, c.style.icon, iconX, c.h / 2, r * 1.3, r * 1.1, kWhite, false, &kInk);
        if (pill)
            drawText(cr, t, (m + 2 * r + c.w - m) / 2, c.h / 2, c.w - 2 * r - 3 * m, r * 0.8, kWhite, true,
                     &kInk);
        return;
    }
    plate(cr, m, m, c.w - 2 * m, c.h - 2 * m, c.base, c.line, std::min(c.w, c.h) * 0.3);
    if (!c.style.icon.empty())
        drawText(cr, c.style.icon, c.w / 2, c.h * 0.42, c.w * 0.6, c.h * 0.5, kWhite, false, &kInk);
    if (!t.empty())
        drawText(cr, t, c.w / 2, c.style.icon.empty() ? c.h / 2 : c.h * 0.8, c.w * 0.8,
                 c.style.icon.empty() ? c.h * 0.45 : c.h * 0.2, kWhite, true, &kInk);
}

void paintCheckbox(const FrameContext& c) {
    cairo_t* cr = c.cr;
    plate(cr, 1, 1, c.w - 2, c.h - 2, c.base, c.line, std::min(c.w, c.h) * 0.3);
    const double b = std::min(c.h * 0.7, c.w * 0.2), x = c.w - b - c.h * 0.2, y = (c.h - b) / 2;
    roundedRect(cr, x, y, b, b, b * 0.15);
    fillOutline(cr, kWhite, c.line);
    if (c.framesetIs("CHECKED")) {
        cairo_move_to(cr, x + b * 0.2, y + b * 0.5);
        cairo_line_to(cr, x + b * 0.42, y + b * 0.78);
        cairo_line_to(cr, x + b * 0.85, y + b * 0.18);
        strokePath(cr, std::max(2.0, b * 0.15), Rgb{0.1, 0.6, 0.2});
    }
}

void paintSlider(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double y = c.h * 0.6;
    roundedRect(cr, 2, y - c.h * 0.12, c.w - 4, c.h * 0.24, c.h * 0.12);
    fillOutline(cr, darker(c.base, 0.2), c.line);
    for (int i = 0; i <= 10; ++i) {
        const double x = 4 + (c.w - 8) * i / 10.0;
        cairo_move_to(cr, x, y + c.h * 0.16);
        cairo_line_to(cr, x, y + c.h * (i % 5 ? 0.25 : 0.35));
    }
    strokePath(cr, 1, kInk);
}

void paintKnob(const FrameContext& c) {
    const double r = std::min(c.w, c.h) * 0.45;
    ellipsePath(c.cr, c.w / 2, c.h / 2, r, r);
    verticalGradient(c.cr, c.h / 2 - r, c.h / 2 + r, lighter(c.base, 0.5), c.base);
    cairo_fill_preserve(c.cr);
    strokePath(c.cr, c.line * 1.5, kInk);
}

void paintCloseBox(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double m = std::min(c.w, c.h) * 0.08;
    plate(cr, m, m, c.w - 2 * m, c.h - 2 * m, Rgb{0.85, 0.2, 0.2}, c.line, std::min(c.w, c.h) * 0.25);
    const double k = std::min(c.w, c.h) * 0.28;
    cairo_move_to(cr, c.w / 2 - k, c.h / 2 - k);
    cairo_line_to(cr, c.w / 2 + k, c.h / 2 + k);
    cairo_move_to(cr, c.w / 2 + k, c.h / 2 - k);
    cairo_line_to(cr, c.w / 2 - k, c.h / 2 + k);
    strokePath(cr, std::max(2.0, k * 0.4), kWhite);
}

namespace {

// A light plate let into the bar, for figures the game writes in dark colours.
void insetPlate(cairo_t* cr, double x, double y, double w, double h) {
    roundedRect(cr, x, y + 1.5, w, h, 7);
    setColour(cr, Rgb{0, 0, 0}, 0.35); // the bar's edge seen inside the cut
    cairo_fill(cr);
    roundedRect(cr, x, y, w, h, 7);
    verticalGradient(cr, y, y + h, Rgb{1.0, 0.99, 0.95}, Rgb{0.97, 0.95, 0.88});
    cairo_fill_preserve(cr);
    strokePath(cr, 1.5, kInk);
}

// The status bar, a wooden shelf across the foot of the screen in two pictures. The game writes the money
// right-aligned to x 125 and the goal to x 273, both from y 40 of the bar and 15 high, in dark colours, and
// draws the goal's label at (157, 31): light plates lie under them. The right half holds the day's dial
// (its hand turns about (28, 32)); the perk tray and the menu button are pictures of their own.
void paintStatusBarHalf(const FrameContext& c, bool left) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    cairo_rectangle(cr, 0, 0, w, h);
    verticalGradient(cr, 0, h, lighter(c.base, 0.18), darker(c.base, 0.2));
    cairo_fill(cr);
    setColour(cr, darker(c.base, 0.3), 0.35); // grain
    cairo_set_line_width(cr, 1);
    for (double y = 9; y < h; y += 11) {
        cairo_move_to(cr, 0, y);
        for (double x = 0; x <= w; x += 40)
            cairo_line_to(cr, x, y + std::sin(x * 0.05 + y) * 1.2);
    }
    cairo_stroke(cr);
    cairo_rectangle(cr, 0, 0, w, 4); // the front edge catching the light
    setColour(cr, lighter(c.base, 0.45));
    cairo_fill(cr);
    cairo_move_to(cr, 0, 0.5);
    cairo_line_to(cr, w, 0.5);
    strokePath(cr, 1.5, kInk);
    if (left) {
        insetPlate(cr, 8, 31, 128, 27); // the money, with a coin at its left
        ellipsePath(cr, 25, 44.5, 9, 9);
        fillOutline(cr, Rgb{1.0, 0.8, 0.2}, 1.2, Rgb{0.55, 0.4, 0.05});
        drawText(cr, "$", 25, 44.5, 11, 12, Rgb{0.55, 0.4, 0.05}, true);
        insetPlate(cr, 150, 29, 134, 29); // the goal and its label
        return;
    }
    const double cx = 28, cy = 32, r = 22; // the day's dial
    ellipsePath(cr, cx, cy + 1.5, r, r);
    setColour(cr, Rgb{0, 0, 0}, 0.35);
    cairo_fill(cr);
    ellipsePath(cr, cx, cy, r, r);
    fillOutline(cr, Rgb{1.0, 0.99, 0.95}, 1.5);
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.78, cy + std::sin(a) * r * 0.78);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.92, cy + std::sin(a) * r * 0.92);
    }
    strokePath(cr, 1.5, Rgb{0.45, 0.4, 0.35});
}

} // namespace

// Panels, boards and notebook pages; the game writes their texts.
void paintPanel(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h, L = c.line;
    const std::string& s = c.style.shape;
    if (s == "notebook" || s == "shopnotebook") {
        // The page runs to the foot of the picture: the profiles panel sets its reset button 450 down, a
        // button's height from the bottom. The shop's page runs to its sides too: its rows reach x 350 and
        // their BUY buttons' magnets x 355.
        if (s == "shopnotebook")
            roundedRect(cr, 2, h * 0.04, w - 4, h * 0.96 - 2, 8);
        else
            roundedRect(cr, w * 0.03, h * 0.04, w * 0.94, h * 0.96 - 2, 8);
        fillOutline(cr, Rgb{0.99, 0.98, 0.92}, L);
        cairo_set_line_width(cr, 1);
        setColour(cr, Rgb{0.55, 0.7, 0.9}, 0.7);
        for (double y = h * 0.15; y < h * 0.94; y += 22) {
            cairo_move_to(cr, w * 0.06, y);
            cairo_line_to(cr, w * 0.94, y);
        }
        cairo_stroke(cr);
        cairo_move_to(cr, w * 0.12, h * 0.06);
        cairo_line_to(cr, w * 0.12, h * 0.95);
        strokePath(cr, 1, Rgb{0.9, 0.3, 0.3}, 0.7);
        for (double x = w * 0.15; x < w * 0.9; x += std::max(18.0, w * 0.09)) { // rings
            ellipsePath(cr, x, h * 0.04, 4, 6);
            fillOutline(cr, Rgb{0.75, 0.75, 0.8}, 1);
        }
    } else if (s == "board" || s == "menuboard") {
        roundedRect(cr, w * 0.02, h * 0.02, w * 0.96, h * 0.96, 12);
        verticalGradient(cr, 0, h, Rgb{0.75, 0.55, 0.33}, Rgb{0.55, 0.37, 0.2});
        cairo_fill_preserve(cr);
        strokePath(cr, L * 1.5, kInk);
        // The menu panels' page runs lower: the hero choice sets its BACK button 320 down a 400-pixel panel.
        roundedRect(cr, w * 0.07, h * 0.1, w * 0.86, h * (s == "menuboard" ? 0.84 : 0.8), 8);
        fillOutline(cr, Rgb{0.98, 0.95, 0.85}, L);
    } else if (s == "tipboard") {
        // The tutorial's and the tips' board keeps to the right and leaves the left corner see-through: at
        // the bottom of the ward the couch and the patients waiting on it (seats up to x 320) show beside it.
        const double left = w * 0.42;
        roundedRect(cr, left, h * 0.02, w * 0.995 - left, h * 0.96, 12);
        verticalGradient(cr, 0, h, Rgb{0.75, 0.55, 0.33}, Rgb{0.55, 0.37, 0.2});
        cairo_fill_preserve(cr);
        strokePath(cr, L * 1.5, kInk);
        roundedRect(cr, left + 14, h * 0.1, w * 0.975 - left - 14, h * 0.8, 8);
        fillOutline(cr, Rgb{0.98, 0.95, 0.85}, L);
    } else if (s == "title") { // a board whose caption the game writes in white: a dark plate under it
        roundedRect(cr, w * 0.02, h * 0.02, w * 0.96, h * 0.96, 12);
        verticalGradient(cr, 0, h, Rgb{0.75, 0.55, 0.33}, Rgb{0.55, 0.37, 0.2});
        cairo_fill_preserve(cr);
        strokePath(cr, L * 1.5, kInk);
        roundedRect(cr, w * 0.07, h * 0.1, w * 0.86, h * 0.8, 8);
        verticalGradient(cr, h * 0.1, h * 0.9, Rgb{0.1, 0.42, 0.55}, Rgb{0.03, 0.25, 0.36});
        cairo_fill_preserve(cr);
        strokePath(cr, L, kInk);
        // The painted words fill the upper part of the plate: the game's caption line (about 0.72 to 0.9 of
        // the height) must stay free for the white caption the menus write there.
        drawText(cr, c.text(), w / 2, h * 0.4, w * 0.76, h * 0.3, Rgb{1.0, 0.86, 0.38}, true, &kInk);
        return;
    } else if (s == "window") {
        roundedRect(cr, 2, 2, w - 4, h - 4, 14);
        fillOutline(cr, c.base, L * 1.5);
        roundedRect(cr, 10, 10, w - 20, h * 0.18, 8);
        fillOutline(cr, lighter(c.base, 0.4), L);
        roundedRect(cr, 10, h * 0.22, w - 20, h * 0.74, 8);
        fillOutline(cr, Rgb{0.99, 0.98, 0.94}, L);
    } else if (s == "barleft" || s == "barright") {
        paintStatusBarHalf(c, s == "barleft");
    } else if (s == "strip") { // a plain bar with slots
        cairo_rectangle(cr, 0, 0, w, h);
        verticalGradient(cr, 0, h, lighter(c.base, 0.25), darker(c.base, 0.25));
        cairo_fill(cr);
        cairo_move_to(cr, 0, 1);
        cairo_line_to(cr, w, 1);
        strokePath(cr, 2, kInk);
        for (double x = 8; x < w; x += 100) {
            roundedRect(cr, x, h * 0.2, 88, h * 0.6, 6);
            fillOutline(cr, darker(c.base, 0.35), 1);
        }
    } else if (s == "bubble") {
        // The shop's help: its text is centred on x 72 of the picture, lines up to some 72 pixels wide, and
        // the bubble keeps close around it, since it pops up beside the rows of the shop (85 left of its
        // row) and must leave their icons in sight.
        roundedRect(cr, 30, 4, 84, h - 8, 10);
        fillOutline(cr, c.base, L * 1.5);
        return;
    } else if (s == "notice") { // a plain panel whose words are the message itself, written large
        roundedRect(cr, w * 0.02, h * 0.04, w * 0.96, h * 0.92, std::min(w, h) * 0.15);
        verticalGradient(cr, 0, h, lighter(c.base, 0.5), lighter(c.base, 0.15));
        cairo_fill_preserve(cr);
        strokePath(cr, L * 1.5, kInk);
        drawText(cr, c.text(), w / 2, h / 2, w * 0.8, std::min(h * 0.36, 24.0), c.accent);
        return;
    } else if (s == "tray") {
        roundedRect(cr, 1, 1, w - 2, h - 2, std::min(w, h) * 0.3);
        fillOutline(cr, darker(c.base, 0.3), L);
    } else {
        roundedRect(cr, w * 0.02, h * 0.02, w * 0.96, h * 0.96, std::min(w, h) * 0.08);
        verticalGradient(cr, 0, h, lighter(c.base, 0.5), lighter(c.base, 0.15));
        cairo_fill_preserve(cr);
        strokePath(cr, L * 1.5, kInk);
    }
    const std::string t = c.text();
    if (!t.empty())
        drawText(cr, t, w / 2, std::min(h * 0.12, 30.0), w * 0.8, std::min(h * 0.12, 22.0), c.accent);
}

// Signs with words on them.
void paintSign(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h, L = c.line;
    if (c.style.shape == "banner") {
        cairo_move_to(cr, 0, h * 0.2);
        cairo_line_to(cr, w, h * 0.2);
        cairo_line_to(cr, w * 0.94, h * 0.5);
        cairo_line_to(cr, w, h * 0.8);
        cairo_line_to(cr, 0, h * 0.8);
        cairo_line_to(cr, w * 0.06, h * 0.5);
        cairo_close_path(cr);
        fillOutline(cr, c.base, L * 1.5);
    } else {
        plate(cr, 1, 1, w - 2, h - 2, c.base, L * 1.5, std::min(w, h) * 0.25);
    }
    drawText(cr, c.text(), w / 2, h / 2, w * 0.78, h * 0.5, kWhite, true, &kInk);
}

// Floating words, nothing behind them.
void paintCaption(const FrameContext& c) {
    // A "left" caption keeps to the left 60 % of its frame, leaving the rest to a figure drawn over it; it
    // lies on a light plate, so it is written plainly in its dark colour.
    if (c.style.shape == "left") {
        drawText(c.cr, c.text(), c.w * 0.3, c.h / 2, c.w * 0.58, c.h * 0.8, c.base, true);
        return;
    }
    drawText(c.cr, c.text(), c.w / 2, c.h / 2, c.w * 0.95, c.h * 0.8, c.base, true, &kInk);
}

// Round badges with a symbol: perks, status icons; FLASH framesets glow in turn.
void paintIcon(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) * 0.42;
    const bool flash = c.framesetStarts("FLASH");
    if (flash) {
        const double turn = c.frame.index * 0.3;
        starPath(cr, cx, cy, r * 1.18, r * 0.8, 12, turn);
        setColour(cr, Rgb{1, 0.95, 0.5}, 0.9);
        cairo_fill(cr);
    }
    ellipsePath(cr, cx, cy, r, r);
    verticalGradient(cr, cy - r, cy + r, lighter(c.base, flash ? 0.6 : 0.35), c.base);
    cairo_fill_preserve(cr);
    strokePath(cr, c.line * 1.5, kInk);
    const std::string symbol = c.style.icon.empty() ? c.frame.sprite.substr(0, 1) : c.style.icon;
    drawText(cr, symbol, cx, cy, r * 1.3, r * 1.2, kWhite, true, &kInk);
}

// A row of the upgrade shop: icon and name on the left; the game puts level stars at x 65..157.
void paintShopRow(const FrameContext& c) {
    cairo_t* cr = c.cr;
    roundedRect(cr, 1, 1, c.w - 2, c.h - 2, 8);
    fillOutline(cr, lighter(c.base, 0.7), c.line);
    // The icon keeps clear of the left edge: the help bubbles of the rows below pop up over it.
    const double r = std::min(c.h * 0.3, 12.0), cx = 52;
    ellipsePath(cr, cx, c.h / 2, r, r);
    fillOutline(cr, c.base, c.line);
    drawText(cr, c.style.icon, cx, c.h / 2, r * 1.4, r * 1.2, kWhite, true, &kInk);
    // The name sits in the corner between the stars (x 65 to 157), the price the game writes at (169, 25)
    // and the buy button at x 230: above the price.
    if (c.w > 240) drawTextLeft(cr, c.text(), 162, c.h * 0.28, 66, std::min(c.h * 0.3, 13.0), kInk);
}

void paintStar(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2 + c.h * 0.04, r = std::min(c.w, c.h) * 0.46;
    const double pulse =
        c.animated() ? 0.85 + 0.15 * std::cos(c.frame.index * 2 * M_PI / c.frame.count) : 1.0;
    starPath(cr, cx, cy, r * pulse, r * 0.45 * pulse, 5);
    if (c.framesetIs("EMPTY"))
        fillOutline(cr, Rgb{0.85, 0.85, 0.85}, c.line, kInk, 0.7);
    else
        fillOutline(cr, Rgb{1, 0.82, 0.15}, c.line);
}

// The hearts row: FRAMESETn shows n of five hearts full. A frame taller than wide stacks them in a column
// that fills from the bottom, as a gauge does; a wide one lines them up from the left.
void paintHearts(const FrameContext& c) {
    cairo_t* cr = c.cr;
    int full = 5;
    if (c.framesetStarts("FRAMESET") && c.frame.frameset.size() > 8)
        full = std::atoi(c.frame.frameset.c_str() + 8);
    const bool column = c.h > c.w;
    const double length = column ? c.h : c.w, across = column ? c.w : c.h;
    const double step = length / 5, s = std::min(step, across) * 0.9;
    for (int i = 0; i < 5; ++i) {
        const double along = step * (i + 0.5);
        if (column)
            heartPath(cr, c.w / 2, c.h - along + s * 0.05, s);
        else
            heartPath(cr, along, c.h * 0.52, s);
        fillOutline(cr, i < full ? Rgb{0.95, 0.2, 0.35} : Rgb{0.8, 0.8, 0.8}, std::max(1.0, s / 12));
    }
}

// Dials: the clock face and the difficulty dial.
void paintDial(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) * 0.46;
    ellipsePath(cr, cx, cy, r, r);
    fillOutline(cr, c.base, c.line * 1.5);
    ellipsePath(cr, cx, cy, r * 0.82, r * 0.82);
    fillOutline(cr, kWhite, c.line);
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.7, cy + std::sin(a) * r * 0.7);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.8, cy + std::sin(a) * r * 0.8);
    }
    strokePath(cr, std::max(1.0, r * 0.06), kInk);
}

// Hands turned by the game about the picture's centre: drawn pointing up from the centre.
void paintPointer(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, len = std::min(c.w, c.h) * 0.47;
    cairo_move_to(cr, cx, cy + len * 0.15);
    cairo_line_to(cr, cx, cy - len);
    strokePath(cr, std::max(2.0, len * 0.16) + 2, kInk);
    cairo_move_to(cr, cx, cy + len * 0.15);
    cairo_line_to(cr, cx, cy - len);
    strokePath(cr, std::max(2.0, len * 0.16), c.base);
    ellipsePath(cr, cx, cy, len * 0.12, len * 0.12);
    fillOutline(cr, kInk, 0);
}

// The pointing arrow of tips and tutorial steps: points down; the game turns it.
void paintArrow(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    cairo_move_to(cr, w * 0.35, h * 0.04);
    cairo_line_to(cr, w * 0.65, h * 0.04);
    cairo_line_to(cr, w * 0.65, h * 0.5);
    cairo_line_to(cr, w * 0.9, h * 0.5);
    cairo_line_to(cr, w * 0.5, h * 0.96);
    cairo_line_to(cr, w * 0.1, h * 0.5);
    cairo_line_to(cr, w * 0.35, h * 0.5);
    cairo_close_path(cr);
    verticalGradient(cr, 0, h, lighter(c.base, 0.4), c.base);
    cairo_fill_preserve(cr);
    strokePath(cr, c.line * 1.5, kInk);
}

// World-map scenery, by shape.
void paintMapThing(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h, L = c.line, cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.42;
    const int k = c.frame.index;
    const double t = c.animated() ? double(k) / c.frame.count : 0;
    const std::string& s = c.style.shape;
    if (paintMapClinic(c)) return;
    if (s == "building") {
        roundedRect(cr, w * 0.12, h * 0.35, w * 0.76, h * 0.6, 3);
        fillOutline(cr, c.base, L);
        cairo_move_to(cr, w * 0.06, h * 0.38);
        cairo_line_to(cr, cx, h * 0.06);
        cairo_line_to(cr, w * 0.94, h * 0.38);
        cairo_close_path(cr);
        fillOutline(cr, c.accent, L);
        for (int i = 0; i < 3; ++i) {
            roundedRect(cr, w * (0.2 + i * 0.22), h * 0.48, w * 0.14, h * 0.14, 1);
            fillOutline(cr, Rgb{0.7, 0.9, 1.0}, L * 0.6);
        }
        cairo_rectangle(cr, cx - w * 0.04, h * 0.15, w * 0.08, h * 0.16);
        cairo_rectangle(cr, cx - w * 0.1, h * 0.2, w * 0.2, h * 0.06);
        setColour(cr, Rgb{0.85, 0.1, 0.15});
        cairo_fill(cr);
        if (c.spriteNumber(0) > 0)
            drawText(cr, std::to_string(c.spriteNumber(0)), cx, h * 0.8, w * 0.3, h * 0.16, kWhite, true,
                     &kInk);
    } else if (s == "cloud") {
        for (int i = 0; i < 4; ++i)
            ellipsePath(cr, w * (0.25 + i * 0.17), cy + (i % 2 ? -h * 0.1 : h * 0.05), w * 0.18, h * 0.3);
        setColour(cr, kWhite, 0.9);
        cairo_fill(cr);
    } else if (s == "waves") {
        for (int row = 0; row < 3; ++row) {
            const double y = h * (0.25 + row * 0.25);
            cairo_move_to(cr, 0, y);
            for (double x = 0; x <= w; x += 2)
                cairo_line_to(cr, x, y + std::sin((x / w * 4 + t + row * 0.3) * 2 * M_PI) * h * 0.06);
            strokePath(cr, std::max(1.5, h * 0.05), Rgb{0.85, 0.95, 1.0});
        }
    } else if (s == "car") {
        roundedRect(cr, w * 0.1 + t * w * 0.1, h * 0.4, w * 0.7, h * 0.35, h * 0.1);
        fillOutline(cr, c.base, L);
        for (int i = 0; i < 2; ++i) {
            ellipsePath(cr, w * (0.25 + i * 0.4) + t * w * 0.1, h * 0.78, h * 0.12, h * 0.12);
            fillOutline(cr, kInk, 0);
        }
    } else if (s == "flag") {
        cairo_move_to(cr, w * 0.2, h * 0.95);
        cairo_line_to(cr, w * 0.2, h * 0.05);
        strokePath(cr, std::max(1.5, w * 0.06), Rgb{0.4, 0.3, 0.2});
        cairo_move_to(cr, w * 0.22, h * 0.08);
        for (double x = 0; x <= 1; x += 0.1)
            cairo_line_to(cr, w * (0.22 + x * 0.7), h * (0.08 + std::sin((x + t) * 2 * M_PI) * 0.05));
        for (double x = 1; x >= 0; x -= 0.1)
            cairo_line_to(cr, w * (0.22 + x * 0.7), h * (0.45 + std::sin((x + t) * 2 * M_PI) * 0.05));
        cairo_close_path(cr);
        fillOutline(cr, c.base, L);
    } else if (s == "boat") {
        cairo_move_to(cr, w * 0.1, h * 0.6);
        cairo_line_to(cr, w * 0.9, h * 0.6);
        cairo_line_to(cr, w * 0.75, h * 0.85);
        cairo_line_to(cr, w * 0.25, h * 0.85);
        cairo_close_path(cr);
        fillOutline(cr, c.base, L);
        cairo_move_to(cr, cx, h * 0.58);
        cairo_line_to(cr, cx, h * 0.1);
        cairo_line_to(cr, w * 0.8, h * 0.5);
        cairo_close_path(cr);
        fillOutline(cr, kWhite, L);
    } else if (s == "birds") {
        for (int i = 0; i < 3; ++i) {
            const double bx = w * (0.2 + i * 0.3), by = h * (0.4 + (i % 2) * 0.2),
                         flap = (k + i) % 2 ? 0.2 : -0.1;
            cairo_move_to(cr, bx - w * 0.1, by - h * flap);
            cairo_curve_to(cr, bx - w * 0.05, by - h * 0.15, bx, by - h * 0.05, bx, by);
            cairo_curve_to(cr, bx, by - h * 0.05, bx + w * 0.05, by - h * 0.15, bx + w * 0.1, by - h * flap);
        }
        strokePath(cr, std::max(1.5, h * 0.05), kInk);
    } else if (s == "plane") {
        roundedRect(cr, w * 0.1, h * 0.4, w * 0.8, h * 0.2, h * 0.1);
        fillOutline(cr, c.base, L);
        cairo_move_to(cr, w * 0.4, h * 0.45);
        cairo_line_to(cr, w * 0.55, h * 0.1);
        cairo_line_to(cr, w * 0.62, h * 0.45);
        cairo_close_path(cr);
        fillOutline(cr, c.accent, L);
        cairo_move_to(cr, w * 0.12, h * 0.45);
        cairo_line_to(cr, w * 0.05, h * 0.22);
        cairo_line_to(cr, w * 0.2, h * 0.42);
        cairo_close_path(cr);
        fillOutline(cr, c.accent, L);
        if (c.animated()) { // the propeller
            cairo_move_to(cr, w * 0.92, h * (k % 2 ? 0.3 : 0.45));
            cairo_line_to(cr, w * 0.92, h * (k % 2 ? 0.7 : 0.55));
            strokePath(cr, L * 1.5, kInk);
        }
    } else if (s == "river") {
        cairo_move_to(cr, 0, h * 0.5);
        for (double x = 0; x <= w; x += 2)
            cairo_line_to(cr, x, h * 0.5 + std::sin((x / w * 2 + t) * 2 * M_PI) * h * 0.15);
        strokePath(cr, h * 0.35, Rgb{0.35, 0.6, 0.95});
    } else if (s == "stone") {
        ellipsePath(cr, cx, cy, w * 0.4, h * 0.3);
        fillOutline(cr, Rgb{0.6, 0.6, 0.62}, L);
        ellipsePath(cr, cx, cy + h * 0.2, w * (0.45 + 0.05 * (k % 2)), h * 0.12);
        fillOutline(cr, kWhite, 0, kInk, 0.6);
    } else if (s == "eyes") {
        const double open = c.animated() && k % 3 == 2 ? 0.15 : 1.0;
        for (int d = -1; d <= 1; d += 2) {
            ellipsePath(cr, cx + d * w * 0.2, cy, w * 0.16, h * 0.3 * open);
            fillOutline(cr, kWhite, L);
            ellipsePath(cr, cx + d * w * 0.2 + w * 0.04, cy, w * 0.06, h * 0.12 * open);
            fillOutline(cr, kInk, 0);
        }
    } else if (s == "alligator") {
        const double jaw = c.animated() ? 0.05 + 0.1 * (k % 2) : 0.08;
        roundedRect(cr, w * 0.05, h * 0.45, w * 0.85, h * 0.3, h * 0.1);
        fillOutline(cr, Rgb{0.3, 0.6, 0.25}, L);
        cairo_move_to(cr, w * 0.6, h * 0.45);
        cairo_line_to(cr, w * 0.98, h * (0.45 - jaw * 2));
        cairo_line_to(cr, w * 0.98, h * 0.5);
        cairo_close_path(cr);
        fillOutline(cr, Rgb{0.3, 0.6, 0.25}, L);
        ellipsePath(cr, w * 0.62, h * 0.4, w * 0.04, h * 0.06);
        fillOutline(cr, kWhite, L * 0.6);
    } else if (s == "periscope") {
        const double up = c.animated() ? h * 0.3 * (1 - std::abs(std::cos(t * M_PI))) : 0;
        roundedRect(cr, cx - w * 0.08, h * 0.45 - up, w * 0.16, h * 0.55 + up, 2);
        fillOutline(cr, Rgb{0.5, 0.52, 0.55}, L);
        roundedRect(cr, cx - w * 0.08, h * 0.4 - up, w * 0.3, h * 0.12, 2);
        fillOutline(cr, Rgb{0.5, 0.52, 0.55}, L);
    } else if (s == "wheel") {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, t * 2 * M_PI);
        ellipsePath(cr, 0, 0, r, r);
        strokePath(cr, std::max(1.5, r * 0.15), c.base);
        for (int i = 0; i < 4; ++i) {
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, std::cos(i * M_PI / 2) * r, std::sin(i * M_PI / 2) * r);
        }
        strokePath(cr, std::max(1.0, r * 0.08), c.accent);
        cairo_restore(cr);
    } else if (s == "dot") { // a finished day: grey, gold for the goal, a star for the expert goal
        const bool expert = c.framesetIs("FRAMESET2"), goal = c.framesetIs("FRAMESET1");
        if (expert) {
            starPath(cr, cx, cy, r, r * 0.45, 5);
            fillOutline(cr, Rgb{1, 0.82, 0.15}, L);
        } else {
            ellipsePath(cr, cx, cy, r * 0.8, r * 0.8);
            fillOutline(cr, goal ? Rgb{0.3, 0.8, 0.35} : Rgb{0.7, 0.7, 0.7}, L);
        }
    } else if (s == "figure") {
        const double bob = c.animated() ? (k % 2) * h * 0.04 : 0;
        ellipsePath(cr, cx, h * 0.2 - bob, w * 0.18, w * 0.18);
        fillOutline(cr, kSkin, L);
        roundedRect(cr, cx - w * 0.2, h * 0.32 - bob, w * 0.4, h * 0.45, w * 0.1);
        fillOutline(cr, c.base, L);
        for (int d = -1; d <= 1; d += 2) {
            cairo_move_to(cr, cx + d * w * 0.1, h * 0.75);
            cairo_line_to(cr, cx + d * w * 0.12, h * 0.97);
        }
        strokePath(cr, std::max(1.5, w * 0.08), kInk);
    } else if (s == "monkeys") {
        for (int i = 0; i < 2; ++i) {
            const double mx = w * (0.3 + i * 0.4), my = h * 0.55 - ((k + i) % 2) * h * 0.1;
            ellipsePath(cr, mx, my, w * 0.15, h * 0.25);
            fillOutline(cr, Rgb{0.55, 0.35, 0.2}, L);
            ellipsePath(cr, mx, my - h * 0.05, w * 0.08, h * 0.1);
            fillOutline(cr, Rgb{0.93, 0.78, 0.6}, 0);
        }
    } else if (s == "smoke") {
        for (int i = 0; i < 4; ++i)
            ellipsePath(cr, cx + std::cos(i * 1.6) * r * 0.3, cy + std::sin(i * 1.6) * r * 0.3, r * 0.55,
                        r * 0.55);
        setColour(cr, Rgb{0.85, 0.85, 0.88}, 0.9);
        cairo_fill(cr);
    } else if (s == "window") {
        // The maps set this 40 right of and 50 below the fourth clinic, over the first of the building's
        // own windows (8 by 12 pixels, 62 below its top): in the second half of the loop the glass inside
        // that window's frame is lit, in the first nothing is painted, so the clinic's light goes on and off.
        if (k >= c.frame.count / 2) {
            cairo_rectangle(cr, 1.8, 13.4, 6, 10);
            setColour(cr, Rgb{1, 0.92, 0.45});
            cairo_fill(cr);
        }
    } else {
        roundedRect(cr, w * 0.1, h * 0.1, w * 0.8, h * 0.8, std::min(w, h) * 0.2);
        fillOutline(cr, c.base, L);
    }
}

namespace {

// A row of simple people for the big pictures: the doctor in white and patients in colours. Legs and
// arms first, so the bodies and faces stay in front of them.
void drawCrowd(cairo_t* cr, double x0, double y0, double w, double h, int count, uint32_t seed, int frame,
               bool withDoctor = true) {
    for (int i = 0; i < count; ++i) {
        const double cx = x0 + w * (i + 0.5) / count;
        const bool doctor = withDoctor && i == count / 2;
        const double size = std::min(h, w / count * 2.4) * (doctor ? 1.0 : 0.8);
        const double hop = ((frame + i) % 2) * size * 0.05;
        const double top = y0 + h - size - hop;
        const Rgb cloth = doctor ? Rgb{0.97, 0.98, 1.0} : hueColour(seed + i * 73, 0.55, 0.9);
        const double line = std::max(1.0, size / 60);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int d = -1; d <= 1; d += 2) {
            const double wave = (d > 0 && (frame + i) % 2) ? -size * 0.3 : 0;
            cairo_move_to(cr, cx + d * size * 0.08, top + size * 0.72);
            cairo_line_to(cr, cx + d * size * 0.1, top + size * 0.98);
            cairo_move_to(cr, cx + d * size * 0.14, top + size * 0.36);
            cairo_line_to(cr, cx + d * size * 0.28, top + size * 0.58 + wave);
            cairo_set_line_width(cr, size * 0.08 + 2 * line);
            setColour(cr, kInk);
            cairo_stroke(cr);
            cairo_move_to(cr, cx + d * size * 0.14, top + size * 0.36);
            cairo_line_to(cr, cx + d * size * 0.28, top + size * 0.58 + wave);
            cairo_set_line_width(cr, size * 0.08);
            setColour(cr, cloth);
            cairo_stroke(cr);
            ellipsePath(cr, cx + d * size * 0.28, top + size * 0.58 + wave, size * 0.045, size * 0.045);
            fillOutline(cr, kSkin, line);
        }
        roundedRect(cr, cx - size * 0.16, top + size * 0.3, size * 0.32, size * 0.46, size * 0.08);
        fillOutline(cr, cloth, line);
        if (doctor) {
            cairo_rectangle(cr, cx + size * 0.05, top + size * 0.38, size * 0.07, size * 0.02);
            cairo_rectangle(cr, cx + size * 0.075, top + size * 0.355, size * 0.02, size * 0.07);
            setColour(cr, Rgb{0.85, 0.1, 0.15});
            cairo_fill(cr);
        }
        ellipsePath(cr, cx, top + size * 0.17, size * 0.14, size * 0.14);
        fillOutline(cr, kSkin, line);
        cairo_arc(cr, cx, top + size * 0.15, size * 0.145, M_PI * 1.05, M_PI * 1.95);
        cairo_close_path(cr);
        fillOutline(cr, hueColour(seed * 7 + i * 31, 0.5, 0.45), 0);
        for (int d = -1; d <= 1; d += 2) {
            ellipsePath(cr, cx + d * size * 0.05, top + size * 0.18, size * 0.015, size * 0.02);
            fillOutline(cr, kInk, 0);
        }
        cairo_arc(cr, cx, top + size * 0.2, size * 0.06, M_PI * 0.2, M_PI * 0.8);
        cairo_set_line_width(cr, line);
        setColour(cr, kInk);
        cairo_stroke(cr);
    }
}

void sky(cairo_t* cr, double w, double h, Rgb top, Rgb bottom) {
    cairo_rectangle(cr, 0, 0, w, h);
    verticalGradient(cr, 0, h, top, bottom);
    cairo_fill(cr);
}

} // namespace

// Full-screen pictures: the story comic, victory and credits backgrounds, menu backgrounds.
void paintScreen(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    const std::string& s = c.style.shape;
    const uint32_t seed = stableHash(c.frame.sprite);
    if (s == "comic") {
        sky(cr, w, h, Rgb{0.98, 0.96, 0.9}, Rgb{0.95, 0.92, 0.85});
        const char* captions[4] = {"A new clinic opens...", "...the wards fill up...",
                                   "...the doctor is called!", "Ready to heal everyone?"};
        // The strip along the bottom stays free: the game writes its "click to continue" there.
        const double panels = h - 30;
        for (int i = 0; i < 4; ++i) {
            const double px = (i % 2) * w / 2 + 12, py = (i / 2) * panels / 2 + 12, pw = w / 2 - 24,
                         ph = panels / 2 - 24;
            roundedRect(cr, px, py, pw, ph, 6);
            verticalGradient(cr, py, py + ph, hueColour(seed + i * 50, 0.3, 0.95), kWhite);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 4);
            setColour(cr, kInk);
            cairo_stroke(cr);
            drawCrowd(cr, px + 20, py + ph * 0.3, pw - 40, ph * 0.6, 2 + i, seed + i, 0);
            roundedRect(cr, px + 10, py + 10, pw - 20, 34, 8);
            fillOutline(cr, kWhite, 2);
            drawText(cr, captions[i], px + pw / 2, py + 27, pw - 40, 20, kInk, false);
        }
        return;
    }
    if (s == "confetti") {
        FrameContext inner = c;
        paintParticle(inner);
        return;
    }
    const bool greyscale = s == "credits";
    Rgb top = greyscale ? Rgb{0.55, 0.55, 0.58} : lighter(c.base, 0.3);
    Rgb bottom = greyscale ? Rgb{0.2, 0.2, 0.22} : darker(c.base, 0.3);
    sky(cr, w, h, top, bottom);
    // Soft rays behind everything.
    for (int i = 0; i < 16; ++i) {
        cairo_move_to(cr, w / 2, h * 0.45);
        cairo_arc(cr, w / 2, h * 0.45, std::max(w, h), i * M_PI / 8, i * M_PI / 8 + M_PI / 16);
        cairo_close_path(cr);
    }
    setColour(cr, kWhite, 0.08);
    cairo_fill(cr);
    if (s == "credits") {
        // The roll runs up the middle in white, red and green, its widest line some 410 pixels: a dark
        // band keeps it readable there, and the doctor and the patients stand beside it. The title stays
        // above the line the roll fades out at (80).
        roundedRect(cr, w / 2 - 220, 74, 440, h + 40, 14);
        setColour(cr, Rgb{0.13, 0.13, 0.15}, 0.92);
        cairo_fill(cr);
        drawCrowd(cr, 12, h * 0.38, 150, h * 0.6, 2, seed, 0);
        drawCrowd(cr, w - 162, h * 0.38, 150, h * 0.6, 2, seed + 11, 0, false);
        const std::string t = c.text();
        if (!t.empty()) drawText(cr, t, w / 2, 44, w * 0.85, 48, kWhite, true, &kInk);
        return;
    }
    if (s == "victory") {
        drawCrowd(cr, w * 0.1, h * 0.35, w * 0.8, h * 0.55, 5, seed, 0);
    } else if (s == "portrait") {
        drawCrowd(cr, w * 0.3, h * 0.1, w * 0.4, h * 0.85, 1, seed, 0);
    }
    const std::string t = c.text();
    if (!t.empty()) drawText(cr, t, w / 2, h * 0.15, w * 0.85, std::min(h * 0.12, 60.0), kWhite, true, &kInk);
}

namespace {

// The game's title with letters cut out, so whatever lies under the picture shows through them.
void cutTitle(cairo_t* cr, const std::string& title, double cx, double cy, double maxW, double maxH) {
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    double size = maxH;
    cairo_text_extents_t e;
    for (;; size *= 0.95) {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, title.c_str(), &e);
        if (e.width <= maxW || size < 6) break;
    }
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, title.c_str());
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace

// The loading screen's pictures, by shape.
void paintLoading(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    const std::string& s = c.style.shape;
    if (s == "background") {
        // The clinic seen from the street: the characters stand in its doorway, the logo sits in the
        // sky above, the caption on the pavement below.
        sky(cr, w, h, Rgb{0.55, 0.8, 0.95}, Rgb{0.9, 0.97, 1.0});
        cairo_rectangle(cr, 0, h * 0.75, w, h * 0.25);
        verticalGradient(cr, h * 0.75, h, Rgb{0.8, 0.8, 0.78}, Rgb{0.62, 0.62, 0.6});
        cairo_fill(cr);
        roundedRect(cr, 40, 200, w - 80, h * 0.75 - 200, 6);
        fillOutline(cr, Rgb{0.97, 0.93, 0.86}, 3);
        cairo_rectangle(cr, 30, 190, w - 60, 18);
        fillOutline(cr, Rgb{0.75, 0.35, 0.3}, 3);
        for (int i = 0; i < 8; ++i) {
            if (i == 3 || i == 4) continue; // the doorway
            roundedRect(cr, 70 + i * 85, 240, 60, 70, 6);
            verticalGradient(cr, 240, 310, Rgb{0.65, 0.85, 1.0}, Rgb{0.9, 0.97, 1.0});
            cairo_fill_preserve(cr);
            strokePath(cr, 3, kWhite);
            roundedRect(cr, 70 + i * 85, 240, 60, 70, 6);
            strokePath(cr, 1.5, kInk);
        }
        roundedRect(cr, 320, 225, 200, h * 0.75 - 225, 8);
        fillOutline(cr, Rgb{0.45, 0.35, 0.3}, 3);
        // Behind the logo (at 260, 1, 334 x 180): dark, so the letters the fill has not reached yet read
        // as empty ones and the progress shows as they light up from the left.
        roundedRect(cr, 262, 3, 330, 176, 40);
        setColour(cr, Rgb{0.1, 0.13, 0.2});
        cairo_fill(cr);
        // A small plate just under the caption: a long empty band there would be taken for a progress bar
        // that never fills.
        roundedRect(cr, 330, 512, 140, 36, 10);
        fillOutline(cr, Rgb{0.2, 0.35, 0.5}, 3, kInk, 0.75);
    } else if (s == "characters") {
        drawCrowd(cr, w * 0.12, h * 0.12, w * 0.76, h * 0.82, 3, 4242, c.frame.index);
    } else if (s == "logo") {
        // A badge over the whole picture with the title cut out: the fill, drawn under it 31 pixels
        // in, shows through the letters as the progress grows.
        roundedRect(cr, 3, 3, w - 6, h - 6, 40);
        verticalGradient(cr, 3, h - 3, Rgb{0.25, 0.45, 0.75}, Rgb{0.12, 0.25, 0.5});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 6);
        setColour(cr, kWhite);
        cairo_stroke(cr);
        cutTitle(cr, c.text().empty() ? "PLUMORA" : c.text(), 31 + 251 / 2.0, h / 2, 240, 90);
    } else if (s == "fill") {
        // Only the band behind the letters: nothing shows outside the badge.
        cairo_rectangle(cr, 0, h * 0.2, w, h * 0.6);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.55, 0.2);
        cairo_pattern_add_color_stop_rgb(p, 0.5, 1.0, 0.85, 0.25);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.45, 0.9, 0.4);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

// The two logo screens shown at start-up: our publisher name, then our studio's. The start-up cross-fades
// from one to the other, so each keeps to its own part of the screen (the publisher's above y 360, the
// studio's below y 380): nothing of one is ever written over the other.
void paintLogoScreen(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    sky(cr, w, h, lighter(c.base, 0.15), darker(c.base, 0.55));
    const Rgb outline = kInk;
    if (c.style.shape == "publisher") {
        const double cx = w / 2, cy = 160;
        for (int i = 0; i < 5; ++i) { // a plum-like mark
            ellipsePath(cr, cx, cy, 80 - i * 12, 90 - i * 12);
            setColour(cr, mix(Rgb{0.45, 0.15, 0.5}, Rgb{0.8, 0.5, 0.9}, i / 5.0));
            cairo_fill(cr);
        }
        ellipsePath(cr, cx + 18, cy - 100, 28, 12);
        fillOutline(cr, Rgb{0.3, 0.7, 0.3}, 3);
        drawText(cr, c.text(), cx, 292, w * 0.8, 64, kWhite, true, &outline);
        drawText(cr, c.style.icon, cx, 342, w * 0.6, 26, lighter(c.base, 0.6), false);
        return;
    }
    // A mossy teapot, beside the studio's name.
    cairo_save(cr);
    cairo_translate(cr, 190, 448);
    cairo_scale(cr, 0.6, 0.6);
    const Rgb moss{0.45, 0.65, 0.3};
    cairo_move_to(cr, 70, 0);
    cairo_curve_to(cr, 130, -10, 120, -60, 150, -70);
    cairo_set_line_width(cr, 22);
    setColour(cr, kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 16);
    setColour(cr, moss);
    cairo_stroke(cr);
    ellipsePath(cr, -95, 0, 40, 45);
    cairo_set_line_width(cr, 18);
    setColour(cr, kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 12);
    setColour(cr, moss);
    cairo_stroke(cr);
    ellipsePath(cr, 0, 10, 100, 80);
    fillOutline(cr, moss, 5);
    ellipsePath(cr, 0, -70, 55, 16);
    fillOutline(cr, darker(moss, 0.2), 5);
    ellipsePath(cr, 0, -92, 14, 12);
    fillOutline(cr, darker(moss, 0.2), 5);
    for (int i = 0; i < 7; ++i) { // moss tufts
        ellipsePath(cr, -70 + i * 23, -30 + (i % 2) * 10, 14, 9);
        fillOutline(cr, Rgb{0.3, 0.5, 0.2}, 0);
    }
    cairo_restore(cr);
    drawText(cr, c.text(), 535, 430, 400, 46, kWhite, true, &outline);
    drawText(cr, c.style.icon, 535, 478, 300, 24, lighter(c.base, 0.6), false);
}

// Sea, islands, roads and trees, for the world map between days.
// Sky, hills and a clinic on the horizon, for menu screens.
void drawScenery(cairo_t* cr, double w, double h, Rgb tone) {
    sky(cr, w, h, lighter(tone, 0.5), lighter(tone, 0.85));
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 0, h);
        cairo_line_to(cr, 0, h * (0.62 + i * 0.1));
        cairo_curve_to(cr, w * 0.3, h * (0.5 + i * 0.1), w * 0.6, h * (0.75 + i * 0.08), w,
                       h * (0.58 + i * 0.1));
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        setColour(cr, mix(Rgb{0.45, 0.7, 0.4}, Rgb{0.3, 0.55, 0.3}, i / 2.0));
        cairo_fill(cr);
    }
    roundedRect(cr, w * 0.62, h * 0.42, w * 0.22, h * 0.2, 4);
    fillOutline(cr, Rgb{0.95, 0.95, 0.97}, 2);
    for (int i = 0; i < 4; ++i) {
        roundedRect(cr, w * (0.64 + i * 0.05), h * 0.47, w * 0.03, h * 0.05, 1);
        fillOutline(cr, Rgb{0.65, 0.85, 1.0}, 1);
    }
    cairo_rectangle(cr, w * 0.725, h * 0.36, w * 0.01, h * 0.05);
    cairo_rectangle(cr, w * 0.71, h * 0.375, w * 0.04, h * 0.016);
    setColour(cr, Rgb{0.85, 0.1, 0.15});
    cairo_fill(cr);
}

} // namespace datagen
