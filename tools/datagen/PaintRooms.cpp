// Painter of the rooms the days are played in: each of the four wards is a place of its own (floor, walls,
// the view through the windows, the rug), drawn cell by cell from the level's map so that walls stand
// where the doctor cannot walk. Also the tiles' own look, which the game never draws.
#include "Paint.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>

namespace datagen {

namespace {

constexpr int kColumns = 25, kRows = 19, kCell = 32;

void strokePath(cairo_t* cr, double width, Rgb colour, double alpha = 1) {
    cairo_set_line_width(cr, width);
    setColour(cr, colour, alpha);
    cairo_stroke(cr);
}

void fillRect(cairo_t* cr, double x, double y, double w, double h, Rgb colour, double alpha = 1) {
    cairo_rectangle(cr, x, y, w, h);
    setColour(cr, colour, alpha);
    cairo_fill(cr);
}

enum class Floor { Vinyl, Checker, Planks, Parquet };
enum class Wall { Plain, Dots, Bamboo, Stripes };
enum class View { Town, Park, Jungle, Hills };

// What makes a ward look like itself.
struct WardLook {
    Floor floorKind;
    Rgb floor, floor2; // the floor's two tones (tiles, planks, blocks)
    Wall wallKind;
    Rgb wall, wall2; // plaster and its pattern
    Rgb dado;        // the lower part of a wall above the floor
    Rgb trim;        // rail, skirting, window and door frames
    View view;
    Rgb rug, rugBorder;
};

// 1 the town clinic: mint vinyl, a green dado. 2 the children's ward: a checkered floor, yellow walls with
// coloured dots. 3 the jungle clinic: plank floor, bamboo walls, leaves behind the glass. 4 the
// sanatorium on the hill: parquet, striped wallpaper over dark panelling.
const WardLook kWards[4] = {
    {.floorKind = Floor::Vinyl,
     .floor = {0.84, 0.92, 0.87},
     .floor2 = {0.8, 0.89, 0.84},
     .wallKind = Wall::Plain,
     .wall = {0.9, 0.94, 0.92},
     .wall2 = {0.86, 0.91, 0.89},
     .dado = {0.55, 0.76, 0.66},
     .trim = {0.97, 0.98, 0.97},
     .view = View::Town,
     .rug = {0.45, 0.6, 0.8},
     .rugBorder = {0.3, 0.42, 0.62}},
    {.floorKind = Floor::Checker,
     .floor = {0.99, 0.95, 0.85},
     .floor2 = {0.85, 0.91, 0.97},
     .wallKind = Wall::Dots,
     .wall = {1.0, 0.9, 0.6},
     .wall2 = {1.0, 0.9, 0.6},
     .dado = {0.98, 0.62, 0.55},
     .trim = {1.0, 1.0, 0.98},
     .view = View::Park,
     .rug = {0.62, 0.82, 0.45},
     .rugBorder = {0.95, 0.55, 0.3}},
    {.floorKind = Floor::Planks,
     .floor = {0.88, 0.76, 0.5},
     .floor2 = {0.83, 0.7, 0.44},
     .wallKind = Wall::Bamboo,
     .wall = {0.78, 0.76, 0.47},
     .wall2 = {0.62, 0.6, 0.32},
     .dado = {0.45, 0.55, 0.3},
     .trim = {0.5, 0.36, 0.2},
     .view = View::Jungle,
     .rug = {0.86, 0.45, 0.25},
     .rugBorder = {0.55, 0.28, 0.15}},
    {.floorKind = Floor::Parquet,
     .floor = {0.82, 0.66, 0.5},
     .floor2 = {0.78, 0.61, 0.46},
     .wallKind = Wall::Stripes,
     .wall = {0.84, 0.87, 0.78},
     .wall2 = {0.77, 0.82, 0.72},
     .dado = {0.42, 0.28, 0.2},
     .trim = {0.32, 0.2, 0.14},
     .view = View::Hills,
     .rug = {0.42, 0.3, 0.55},
     .rugBorder = {0.85, 0.72, 0.35}},
};

// The ward a background belongs to, from the number after "ward" in its name; the first ward otherwise.
const WardLook& lookOfBackground(const std::string& lowerName) {
    const size_t at = lowerName.find("ward");
    if (at != std::string::npos && at + 4 < lowerName.size()) {
        const int n = lowerName[at + 4] - '0';
        if (n >= 1 && n <= 4) return kWards[n - 1];
    }
    return kWards[0];
}

bool isWallLook(unsigned char look) {
    return look == kWall || look == kWindow || look == kDoor;
}

uint32_t nextRandom(uint32_t& seed) {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
}

// A cell's floor, its pattern laid in room coordinates so that neighbouring cells continue it.
void drawFloorCell(cairo_t* cr, int col, int row, const WardLook& ward) {
    const double x = col * kCell, y = row * kCell;
    uint32_t seed = static_cast<uint32_t>(row * 131 + col * 977 + 17);
    switch (ward.floorKind) {
    case Floor::Vinyl: // large pale tiles of two cells a side, barely shaded apart, with flecks
        fillRect(cr, x, y, kCell, kCell, ((row / 2 + col / 2) % 2) ? ward.floor : ward.floor2);
        for (int i = 0; i < 4; ++i) {
            ellipsePath(cr, x + 3 + nextRandom(seed) % 26, y + 3 + nextRandom(seed) % 26, 0.9, 0.9);
            setColour(cr, darker(ward.floor, 0.3), 0.4);
            cairo_fill(cr);
        }
        if (col % 2 == 0) {
            cairo_move_to(cr, x + 0.5, y);
            cairo_line_to(cr, x + 0.5, y + kCell);
        }
        if (row % 2 == 0) {
            cairo_move_to(cr, x, y + 0.5);
            cairo_line_to(cr, x + kCell, y + 0.5);
        }
        strokePath(cr, 1, darker(ward.floor, 0.16), 0.6);
        break;
    case Floor::Checker: // one-cell squares in two soft colours
        fillRect(cr, x, y, kCell, kCell, (row + col) % 2 ? ward.floor : ward.floor2);
        cairo_rectangle(cr, x + 0.5, y + 0.5, kCell - 1, kCell - 1);
        strokePath(cr, 1, darker(ward.floor2, 0.12), 0.35);
        break;
    case Floor::Planks: // boards 16 high running across the room, their joints staggered
        for (int band = 0; band < 2; ++band) {
            const double by = y + band * 16;
            const int boardRow = row * 2 + band;
            fillRect(cr, x, by, kCell, 16, boardRow % 3 == 1 ? ward.floor2 : ward.floor);
            for (int g = 0; g < 2; ++g) { // grain
                const double gy = by + 4 + g * 6 + (nextRandom(seed) % 3);
                cairo_move_to(cr, x, gy);
                cairo_curve_to(cr, x + 10, gy - 1, x + 22, gy + 1, x + kCell, gy);
            }
            strokePath(cr, 0.8, darker(ward.floor, 0.2), 0.35);
            cairo_move_to(cr, x, by + 15.5);
            cairo_line_to(cr, x + kCell, by + 15.5);
            strokePath(cr, 1, darker(ward.floor, 0.38), 0.8);
            if ((col + boardRow * 2) % 5 == 0) { // a joint between two boards
                const double jx = x + (boardRow % 2 ? 8 : 24) + 0.5;
                cairo_move_to(cr, jx, by);
                cairo_line_to(cr, jx, by + 16);
                strokePath(cr, 1, darker(ward.floor, 0.38), 0.8);
            }
        }
        break;
    case Floor::Parquet: // blocks of four staves, turned a quarter from block to block
        for (int by = 0; by < 2; ++by)
            for (int bx = 0; bx < 2; ++bx) {
                const double px = x + bx * 16, py = y + by * 16;
                const bool across = (row * 2 + by + col * 2 + bx) % 2 == 0;
                fillRect(cr, px, py, 16, 16, across ? ward.floor : ward.floor2);
                for (int s = 1; s < 4; ++s) {
                    if (across) {
                        cairo_move_to(cr, px, py + s * 4 + 0.5);
                        cairo_line_to(cr, px + 16, py + s * 4 + 0.5);
                    } else {
                        cairo_move_to(cr, px + s * 4 + 0.5, py);
                        cairo_line_to(cr, px + s * 4 + 0.5, py + 16);
                    }
                }
                strokePath(cr, 0.8, darker(ward.floor, 0.25), 0.22);
                cairo_rectangle(cr, px + 0.5, py + 0.5, 15, 15);
                strokePath(cr, 1, darker(ward.floor, 0.3), 0.3);
            }
        break;
    }
}

// A rug over the floor: the ward's colour with a border, following the carpet cells' outline.
void drawRugCell(cairo_t* cr, int col, int row, const WardLook& ward,
                 const std::function<unsigned char(int, int)>& look) {
    const double x = col * kCell, y = row * kCell;
    fillRect(cr, x, y, kCell, kCell, ward.rug);
    // A diamond in every cell, so the rug reads as woven.
    cairo_move_to(cr, x + 16, y + 6);
    cairo_line_to(cr, x + 26, y + 16);
    cairo_line_to(cr, x + 16, y + 26);
    cairo_line_to(cr, x + 6, y + 16);
    cairo_close_path(cr);
    setColour(cr, lighter(ward.rug, 0.35), 0.7);
    cairo_fill(cr);
    const auto carpet = [&look](int c, int r) {
        return c >= 0 && r >= 0 && c < kColumns && r < kRows && look(c, r) == kCarpet;
    };
    if (!carpet(col, row - 1)) fillRect(cr, x, y, kCell, 4, ward.rugBorder);
    if (!carpet(col, row + 1)) fillRect(cr, x, y + kCell - 4, kCell, 4, ward.rugBorder);
    if (!carpet(col - 1, row)) fillRect(cr, x, y, 4, kCell, ward.rugBorder);
    if (!carpet(col + 1, row)) fillRect(cr, x + kCell - 4, y, 4, kCell, ward.rugBorder);
}

// The plaster's pattern, in room coordinates, over the cell at (x, y).
void drawWallPattern(cairo_t* cr, double x, double y, const WardLook& ward) {
    switch (ward.wallKind) {
    case Wall::Plain:
        fillRect(cr, x, y, kCell, kCell, ward.wall);
        break;
    case Wall::Dots: { // coloured dots on a diagonal grid
        fillRect(cr, x, y, kCell, kCell, ward.wall);
        static const Rgb dots[4] = {
            {0.95, 0.45, 0.45}, {0.45, 0.7, 0.95}, {0.5, 0.8, 0.45}, {0.85, 0.55, 0.9}};
        for (int i = 0; i < 2; ++i) {
            const double dx = x + 8 + i * 16, dy = y + 8 + ((int(x) / 16 + i) % 2) * 16;
            ellipsePath(cr, dx, dy, 3.2, 3.2);
            setColour(cr, dots[(int(x) / 16 + i + int(y) / 16) % 4], 0.75);
            cairo_fill(cr);
        }
        break;
    }
    case Wall::Bamboo: // upright canes with knots, lashed at a band
        fillRect(cr, x, y, kCell, kCell, ward.wall2);
        for (int i = 0; i < 4; ++i) {
            const double cx = x + 4 + i * 8;
            cairo_rectangle(cr, cx - 3.4, y, 6.8, kCell);
            verticalGradient(cr, y, y + kCell, lighter(ward.wall, 0.12), ward.wall);
            cairo_fill(cr);
            cairo_move_to(cr, cx - 3.4, y);
            cairo_line_to(cr, cx - 3.4, y + kCell);
            strokePath(cr, 0.8, darker(ward.wall2, 0.3), 0.7);
            const double knot = y + ((i * 11 + int(x)) % 24) + 4;
            cairo_move_to(cr, cx - 3.4, knot);
            cairo_line_to(cr, cx + 3.4, knot);
            strokePath(cr, 1.2, darker(ward.wall2, 0.25), 0.8);
        }
        break;
    case Wall::Stripes: // wallpaper: broad stripes with a thin line between them
        fillRect(cr, x, y, kCell, kCell, ward.wall);
        fillRect(cr, x + 16, y, 16, kCell, ward.wall2);
        fillRect(cr, x + 15.5, y, 1, kCell, darker(ward.wall2, 0.15), 0.7);
        ellipsePath(cr, x + 8, y + 16, 2.2, 3.5); // a small leaf in every broad stripe
        setColour(cr, darker(ward.wall2, 0.2), 0.6);
        cairo_fill(cr);
        break;
    }
}

// What the windows look out on.
void drawView(cairo_t* cr, double x, double y, double w, double h, const WardLook& ward) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    switch (ward.view) {
    case View::Town:
        verticalGradient(cr, y, y + h, Rgb{0.55, 0.78, 0.97}, Rgb{0.85, 0.94, 1.0});
        cairo_paint(cr);
        fillRect(cr, x + 2, y + h * 0.55, w * 0.35, h, Rgb{0.72, 0.74, 0.8}); // roofs across the street
        fillRect(cr, x + w * 0.55, y + h * 0.4, w * 0.4, h, Rgb{0.78, 0.7, 0.66});
        break;
    case View::Park:
        verticalGradient(cr, y, y + h, Rgb{0.5, 0.8, 1.0}, Rgb{0.8, 0.93, 1.0});
        cairo_paint(cr);
        ellipsePath(cr, x + w * 0.3, y + h * 0.3, w * 0.22, h * 0.12); // a cloud
        setColour(cr, kWhite, 0.9);
        cairo_fill(cr);
        ellipsePath(cr, x + w / 2, y + h * 1.05, w * 0.8, h * 0.35);
        setColour(cr, Rgb{0.5, 0.8, 0.4});
        cairo_fill(cr);
        break;
    case View::Jungle:
        verticalGradient(cr, y, y + h, Rgb{0.75, 0.92, 0.7}, Rgb{0.5, 0.75, 0.45});
        cairo_paint(cr);
        for (int i = 0; i < 5; ++i) { // leaves pressing at the glass
            ellipsePath(cr, x + w * (0.1 + i * 0.22), y + h * (i % 2 ? 0.25 : 0.8), w * 0.22, h * 0.2);
            setColour(cr, i % 2 ? Rgb{0.2, 0.55, 0.25} : Rgb{0.28, 0.65, 0.3});
            cairo_fill(cr);
        }
        break;
    case View::Hills:
        verticalGradient(cr, y, y + h, Rgb{0.98, 0.85, 0.7}, Rgb{0.7, 0.85, 0.98});
        cairo_paint(cr);
        ellipsePath(cr, x + w * 0.2, y + h * 1.1, w * 0.7, h * 0.55);
        setColour(cr, Rgb{0.45, 0.65, 0.45});
        cairo_fill(cr);
        ellipsePath(cr, x + w * 0.9, y + h * 1.15, w * 0.6, h * 0.5);
        setColour(cr, Rgb{0.38, 0.56, 0.4});
        cairo_fill(cr);
        break;
    }
    cairo_restore(cr);
}

// A cell of wall: patterned plaster; where the wall stands over the floor, its lower part is panelled
// under a rail with a skirting at the foot. A door in its frame; a window with a view and a sill.
void drawWallCell(cairo_t* cr, int col, int row, unsigned char look, bool overFloor, bool top,
                  bool tallWindow, const WardLook& ward) {
    const double x = col * kCell, y = row * kCell;
    drawWallPattern(cr, x, y, ward);
    if (top) { // where the wall meets the ceiling: a cornice
        fillRect(cr, x, y, kCell, 6, darker(ward.wall, 0.18));
        fillRect(cr, x, y + 6, kCell, 1.5, lighter(ward.trim, 0.3), 0.8);
    }
    if (overFloor && look != kDoor) {
        fillRect(cr, x, y + 14, kCell, 13, ward.dado);
        if (ward.wallKind == Wall::Dots) { // a rainbow band along the children's ward
            static const Rgb bands[4] = {
                {0.95, 0.4, 0.4}, {1.0, 0.75, 0.3}, {0.45, 0.78, 0.45}, {0.4, 0.65, 0.95}};
            for (int i = 0; i < 4; ++i)
                fillRect(cr, x, y + 15 + i * 3, kCell, 3, bands[i]);
        } else {
            for (double px = x + 4; px < x + kCell; px += 16) { // panels
                cairo_rectangle(cr, px + 0.5, y + 17.5, 11, 7);
                strokePath(cr, 1, darker(ward.dado, 0.25), 0.7);
            }
        }
        fillRect(cr, x, y + 12, kCell, 2.5, ward.trim);
    }
    if (look == kDoor) {
        fillRect(cr, x + 2, y, 28, kCell, ward.trim);
        cairo_rectangle(cr, x + 4, y + 2, 24, 28);
        verticalGradient(cr, y + 2, y + 30, Rgb{0.8, 0.86, 0.92}, Rgb{0.66, 0.73, 0.8});
        cairo_fill_preserve(cr);
        strokePath(cr, 1.5, darker(ward.trim, 0.4));
        cairo_move_to(cr, x + 16, y + 4);
        cairo_line_to(cr, x + 16, y + 28);
        strokePath(cr, 1, Rgb{0.45, 0.5, 0.58}, 0.8);
        return;
    }
    if (look == kWindow) {
        // Under a wall, the window reaches up into it: a tall pane rather than a peephole.
        const double top = tallWindow ? y - 20 : y + 2, bottom = y + 26;
        roundedRect(cr, x + 2, top, 28, bottom - top, 2);
        setColour(cr, ward.trim);
        cairo_fill(cr);
        drawView(cr, x + 4.5, top + 2.5, 23, bottom - top - 5, ward);
        cairo_move_to(cr, x + 16, top + 2);
        cairo_line_to(cr, x + 16, bottom - 2);
        cairo_move_to(cr, x + 4, (top + bottom) / 2);
        cairo_line_to(cr, x + 28, (top + bottom) / 2);
        strokePath(cr, 1.5, ward.trim);
        roundedRect(cr, x + 2, top, 28, bottom - top, 2);
        strokePath(cr, 1, darker(ward.trim, 0.45), 0.8);
        fillRect(cr, x, y + 25, kCell, 3, darker(ward.trim, 0.1)); // the sill
    }
}

// Where a wall meets the floor: a skirting under a wall above the floor, and a soft shadow that the wall
// casts onto the floor beside it.
void drawWallEdges(cairo_t* cr, const std::function<unsigned char(int, int)>& look, const WardLook& ward) {
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            const double x = col * kCell, y = row * kCell;
            if (isWallLook(look(col, row))) {
                if (row + 1 < kRows && !isWallLook(look(col, row + 1))) {
                    fillRect(cr, x, y + 27, kCell, 5, darker(ward.dado, 0.35));
                    fillRect(cr, x, y + 27, kCell, 1, kWhite, 0.35);
                }
                continue;
            }
            if (row > 0 && isWallLook(look(col, row - 1))) {
                verticalGradient(cr, y, y + 8, Rgb{0, 0, 0}, Rgb{0, 0, 0}, 0.18);
                cairo_rectangle(cr, x, y, kCell, 8);
                cairo_fill(cr);
                fillRect(cr, x, y + 8, kCell, 4, Rgb{0, 0, 0}, 0.05);
            }
            for (int side = -1; side <= 1; side += 2) {
                if (col + side < 0 || col + side >= kColumns || !isWallLook(look(col + side, row))) continue;
                fillRect(cr, side < 0 ? x : x + 26, y, 6, kCell, Rgb{0, 0, 0}, 0.12);
            }
        }
}

// The DNA lab: a tiled wall, the bench on the left where the dishes stand, the lit culture glass in the
// middle through which the pieces drift (x 330..670), and the clock's dark display at the bottom right.
void drawLab(cairo_t* cr, double w, double h) {
    verticalGradient(cr, 0, h, Rgb{0.80, 0.87, 0.90}, Rgb{0.66, 0.76, 0.80});
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    for (int y = 0; y < h; y += 40)
        for (int x = (y / 40) % 2 ? 0 : -20; x < w; x += 40) {
            cairo_rectangle(cr, x + 0.5, y + 0.5, 39, 39);
            strokePath(cr, 1, Rgb{0.93, 0.96, 0.97}, 0.6);
        }
    // The bench of the dishes, a shelf under each of the four dish places.
    // A mid grey, so that white and yellow orders and values stand out as well as the dark ones.
    roundedRect(cr, 95, 70, 216, 460, 14);
    fillOutline(cr, Rgb{0.42, 0.47, 0.5}, 2, Rgb{0.25, 0.28, 0.3});
    roundedRect(cr, 105, 80, 196, 440, 10);
    setColour(cr, Rgb{0.5, 0.56, 0.6});
    cairo_fill(cr);
    for (double y : {178.0, 265.0, 349.0, 443.0})
        fillRect(cr, 115, y, 176, 3, Rgb{0.36, 0.4, 0.43});
    // The culture glass.
    roundedRect(cr, 318, 8, 414, 510, 18);
    fillOutline(cr, Rgb{0.55, 0.6, 0.62}, 3, Rgb{0.3, 0.34, 0.36});
    roundedRect(cr, 326, 16, 398, 494, 12);
    cairo_pattern_t* glow = cairo_pattern_create_radial(525, 260, 40, 525, 260, 300);
    cairo_pattern_add_color_stop_rgb(glow, 0, 0.16, 0.30, 0.42);
    cairo_pattern_add_color_stop_rgb(glow, 1, 0.06, 0.12, 0.20);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    for (double x = 346; x < 720; x += 30) {
        cairo_move_to(cr, x, 18);
        cairo_line_to(cr, x, 508);
    }
    for (double y = 36; y < 508; y += 30) {
        cairo_move_to(cr, 328, y);
        cairo_line_to(cr, 722, y);
    }
    strokePath(cr, 1, Rgb{0.45, 0.7, 0.85}, 0.18);
    // A highlight across the glass.
    cairo_move_to(cr, 350, 30);
    cairo_line_to(cr, 420, 30);
    cairo_line_to(cr, 340, 160);
    cairo_close_path(cr);
    setColour(cr, kWhite, 0.08);
    cairo_fill(cr);
    // The floor strip and the clock's display.
    fillRect(cr, 0, h - 62, w, 62, Rgb{0.42, 0.47, 0.5});
    fillRect(cr, 0, h - 62, w, 3, Rgb{0.3, 0.34, 0.36});
    roundedRect(cr, 680, 530, 100, 40, 6);
    fillOutline(cr, Rgb{0.05, 0.08, 0.06}, 2, Rgb{0.6, 0.65, 0.66});
    roundedRect(cr, 30, 548, 70, 22, 4);
    fillOutline(cr, Rgb{0.85, 0.3, 0.25}, 1.5, Rgb{0.3, 0.1, 0.1});
    drawText(cr, "DNA LAB", 65, 559, 64, 18, kWhite);
}

} // namespace

// Tiles are registered by the game but never drawn; they still get a look: floor or wall.
void paintTile(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const bool walkable = c.framesetIs("WALKABLE");
    const Rgb base = parseColour(c.style.colour, walkable ? Rgb{0.86, 0.9, 0.86} : Rgb{0.6, 0.5, 0.45});
    fillRect(cr, 0, 0, c.w, c.h, base);
    cairo_rectangle(cr, 0.5, 0.5, c.w - 1, c.h - 1);
    strokePath(cr, 1, darker(base, 0.25));
    if (!walkable) {
        cairo_move_to(cr, 0, c.h / 2);
        cairo_line_to(cr, c.w, c.h / 2);
        cairo_move_to(cr, c.w / 2, 0);
        cairo_line_to(cr, c.w / 2, c.h / 2);
        strokePath(cr, 1, darker(base, 0.3));
    }
}

// A level's background: a room drawn from the map (floor where the doctor walks, walls, windows and
// doors where the tiles say so) in the look of its ward, the world map's islands, or a landscape behind a
// menu.
void paintBackground(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const uint32_t seed = stableHash(c.frame.sprite);
    const std::vector<unsigned char>& cells = currentCells();
    std::string lower = c.frame.sprite;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return std::tolower(ch); });
    const bool hasWalls =
        std::any_of(cells.begin(), cells.end(), [](unsigned char v) { return v != kFloor; });
    if (lower.find("lab") != std::string::npos) {
        drawLab(cr, c.w, c.h);
        return;
    }
    if (lower.find("map") != std::string::npos && (cells.empty() || !hasWalls)) {
        drawLandscape(cr, c.w, c.h, seed);
        return;
    }
    if (cells.empty() ? lower.find("ward") == std::string::npos : !hasWalls) {
        drawScenery(cr, c.w, c.h, parseColour(c.style.colour, hueColour(seed, 0.35, 0.8)));
        return;
    }
    const WardLook& ward = lookOfBackground(lower);
    const auto look = [&cells](int col, int row) {
        return cells.empty() ? static_cast<unsigned char>(row < 3 ? kWall : kFloor)
                             : cells[row * kColumns + col];
    };
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            const unsigned char l = look(col, row);
            if (l == kFloor)
                drawFloorCell(cr, col, row, ward);
            else if (l == kCarpet)
                drawRugCell(cr, col, row, ward, look);
            else
                drawWallCell(cr, col, row, l, row + 1 < kRows && !isWallLook(look(col, row + 1)),
                             row == 0 || !isWallLook(look(col, row - 1)),
                             row > 0 && look(col, row - 1) == kWall, ward);
        }
    drawWallEdges(cr, look, ward);
}

} // namespace datagen
