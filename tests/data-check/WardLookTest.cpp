// The shipped pictures as a player sees them: the status bar's figures can be read against what lies
// behind them, each ward's room looks like a place of its own, the title board shows the game's name, the
// alarm's tip points at the alarm, and the floating captions can be read on any floor.
#include "PictureLook.h"

#include <core/GlyphTables.h>
#include <engine/LevelList.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

using namespace picture_look;

// The money (right-aligned to x 125) and the goal (to x 273) are written 15 high from y 40 of the bar in
// the level's dark colours; the goal's label lies over the bar at (157, 31). Wherever the figures can
// reach, everything behind them must contrast with each colour they are written in as much as body text
// needs (4.5 : 1).
TEST(WardLook, StatusBarFiguresContrastWithWhateverLiesBehindThem) {
    const Picture bar = load("spr_podklad1.png");
    const Picture label = load("spr_statusscores.png");
    ASSERT_GE(bar.width, 400);
    ASSERT_GE(bar.height, 60);
    ASSERT_GE(label.height, 42);
    const Colour money{0.42, 0.22, 0.21}, goal{0.0, 0.3, 0.3}, expert{0.0, 0.5, 0.0};
    struct Figure {
        const char* what;
        int left, right; // the columns a figure of up to five digits covers
        int labelRow;    // the label frame under it (GOAL 0, EXPERT 22), or -1
        std::vector<Colour> inks;
    };
    const Figure figures[] = {
        {"money", 125 - 5 * 11, 125, -1, {money, goal, expert}},
        {"goal", 273 - 4 * 11, 273, 0, {goal, expert}},
        {"goal beside EXPERT", 273 - 4 * 11, 273, 22, {goal, expert}},
    };
    for (const Figure& f : figures)
        for (int y = 40; y < 55; ++y)
            for (int x = f.left; x < f.right; ++x) {
                const uint32_t b = bar.at(x, y);
                ASSERT_EQ(b >> 24, 0xFFu) << "the bar is see-through under the " << f.what;
                Colour behind = over(b, {0, 0, 0});
                const int lx = x - 157, ly = y - 31;
                if (f.labelRow >= 0 && lx >= 0 && lx < 120 && ly >= 0 && ly < 20)
                    behind = over(label.at(lx, f.labelRow + ly), behind);
                for (const Colour& ink : f.inks)
                    ASSERT_GE(contrast(ink, behind), 4.5)
                        << "the " << f.what << " at (" << x << ", " << y << ")";
            }
}

// The figures are written in the bed numbers' font, each digit one advance after the one before it: any
// two digits side by side keep a clear column between their inks, so a goal such as "1160" reads as four
// digits and not as one blot.
TEST(WardLook, StatusBarDigitsKeepAClearColumnBetweenThem) {
    const Picture font = load("bedfont.png");
    struct Ink {
        char digit;
        int advance, first, last; // the first and last inked columns, from the rectangle's left edge
    };
    std::vector<Ink> inks;
    for (const GlyphRecord* g = bedfont; g->character; ++g) {
        if (g->character == ' ') continue;
        ASSERT_LT(g->x2, font.width);
        ASSERT_LT(g->y2, font.height);
        Ink ink{char(g->character), g->advance, -1, -1};
        for (int x = g->x1; x <= g->x2; ++x)
            for (int y = g->y1; y <= g->y2; ++y)
                if (alphaOf(font.at(x, y)) > 0) {
                    if (ink.first < 0) ink.first = x - g->x1;
                    ink.last = x - g->x1;
                    break;
                }
        ASSERT_GE(ink.first, 0) << ink.digit << " has no ink";
        inks.push_back(ink);
    }
    ASSERT_EQ(inks.size(), 10u);
    for (const Ink& a : inks)
        for (const Ink& b : inks)
            EXPECT_GE(a.advance + b.first - a.last - 1, 1) << a.digit << b.digit << " touch";
}

// The four wards' rooms differ in their floors and in their walls: the average colour of the floor in
// the middle of the room and of the back wall above it, seen side by side, are never close.
TEST(WardLook, EachWardHasFloorsAndWallsOfItsOwn) {
    std::array<std::array<Colour, 2>, 4> looks{};
    for (int ward = 0; ward < 4; ++ward) {
        const Picture room = load("bg_ward" + std::to_string(ward + 1) + ".jpg");
        ASSERT_EQ(room.width, 800);
        ASSERT_EQ(room.height, 600);
        const auto average = [&room](int x0, int y0, int x1, int y1) {
            Colour sum{0, 0, 0};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    sum.r += channel(room.at(x, y), 16);
                    sum.g += channel(room.at(x, y), 8);
                    sum.b += channel(room.at(x, y), 0);
                }
            const double n = double(x1 - x0) * (y1 - y0);
            return Colour{sum.r / n, sum.g / n, sum.b / n};
        };
        looks[ward] = {average(256, 224, 544, 416), average(96, 8, 704, 88)};
    }
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) {
            double distance = 0;
            for (int part = 0; part < 2; ++part) {
                const Colour p = looks[a][part], q = looks[b][part];
                distance += (p.r - q.r) * (p.r - q.r) + (p.g - q.g) * (p.g - q.g) + (p.b - q.b) * (p.b - q.b);
            }
            EXPECT_GT(std::sqrt(distance), 0.1) << "wards " << a + 1 << " and " << b + 1 << " look alike";
        }
}

// The title board of the world map and the menus carries the game's name, painted in light letters on its
// dark plate, and leaves the line where the menus write their white caption (the frame's rows 84 to 99,
// columns 18 to 160) dark enough for that caption to be read.
TEST(ScreenLook, TitleBoardCarriesTheNameAboveTheCaptionLine) {
    const Picture board = load("spr_mapkalogo.png");
    ASSERT_GE(board.width, 180);
    ASSERT_GE(board.height, 110);
    int lettering = 0;
    for (int y = 14; y < 80; ++y)
        for (int x = 18; x < 162; ++x)
            if (luminance(over(board.at(x, y), {0, 0, 0})) > 0.4) ++lettering;
    // A name of several letters some 30 pixels high covers far more than this; an empty plate none.
    EXPECT_GT(lettering, 600);
    for (int y = 84; y < 100; ++y)
        for (int x = 18; x < 160; ++x)
            ASSERT_GE(contrast({1, 1, 1}, over(board.at(x, y), {0, 0, 0})), 4.5)
                << "the caption line at (" << x << ", " << y << ")";
}

// The alarm's tip (its panel at (0, 10)) hangs its arrow 42 right and 5 down of the panel, turned a quarter
// clockwise so that it points left: the arrow's point must land on the alarm's horn, not in the air beside
// it nor with the arrow lying over it, in every level that hangs the alarm; and the alarm's red lamp, 22
// left and 20 up of its picture and 12 px square, must lie on the screen there.
TEST(WardLook, AlarmTipArrowEndsOnTheHornAndTheLampIsOnTheScreen) {
    const Picture arrow = load("spr_sipka.png"), horn = load("spr_hlasic.png");
    ASSERT_GE(arrow.width, 48);
    ASSERT_GE(arrow.height, 64);
    ASSERT_GE(horn.width, 64);
    ASSERT_GE(horn.height, 64);
    const auto solid = [](const Picture& p, int x, int y) {
        return x >= 0 && y >= 0 && x < p.width && y < p.height && channel(p.at(x, y), 24) > 0.5;
    };
    // The arrow's point in its own 48 x 64 frame: the middle of its lowest solid row (it is drawn pointing
    // down).
    int pointY = -1, sumX = 0, count = 0;
    for (int y = 63; y >= 0 && pointY < 0; --y)
        for (int x = 0; x < 48; ++x)
            if (solid(arrow, x, y)) {
                pointY = y;
                sumX += x;
                ++count;
            }
    ASSERT_GT(count, 0);
    // Turned a quarter clockwise about the frame's middle, the frame standing at (42, 15).
    const double centreX = 42 + 24.0, centreY = 15 + 32.0;
    const double dx = (sumX / double(count) + 0.5) - 24.0, dy = (pointY + 0.5) - 32.0;
    const double tipX = centreX - dy, tipY = centreY + dx;

    int levels = 0;
    const std::regex placed(R"re(<entity name="HLASIC" x="(-?\d+)" y="(-?\d+)")re");
    // The levels the lists ship, not whatever else lies in the folders (tests write levels of their own
    // there).
    std::vector<std::filesystem::path> shipped;
    for (const char* difficulty : {"easy", "medium", "hard"}) {
        const std::string folder = testing_support::buildDir() + "/data/maps/" + difficulty + "/";
        CLevelList list;
        list.load(folder + "levellist.xml");
        for (uint16_t i = 0; i < list.size(); ++i)
            shipped.push_back(folder + list.name(i) + "_entities.xml");
    }
    ASSERT_FALSE(shipped.empty());
    for (const std::filesystem::path& file : shipped) {
        std::ifstream in(file);
        if (!in) continue;
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::smatch m;
        if (!std::regex_search(text, m, placed)) continue;
        ++levels;
        SCOPED_TRACE(file.string());
        const int x = std::stoi(m[1]), y = std::stoi(m[2]);
        EXPECT_TRUE(x - 22 >= 0 && y - 20 >= 0 && x - 22 + 12 <= 800 && y - 20 + 12 <= 600)
            << "the lamp at (" << x - 22 << ", " << y - 20 << ")";
        // The point lands on the horn when the horn's picture is solid within 2 px of it.
        bool onHorn = false;
        for (int oy = -2; oy <= 2; ++oy)
            for (int ox = -2; ox <= 2; ++ox)
                onHorn =
                    onHorn || solid(horn, int(std::floor(tipX)) + ox - x, int(std::floor(tipY)) + oy - y);
        EXPECT_TRUE(onHorn) << "the arrow's point (" << tipX << ", " << tipY << ") and the horn at (" << x
                            << ", " << y << ")";
        // Nor does the arrow's shaft lie over the horn: right of the point, along its row, the horn ends
        // within 6 px.
        for (int ox = 6; ox < 40; ++ox)
            EXPECT_FALSE(solid(horn, int(std::floor(tipX)) + ox - x, int(std::floor(tipY)) - y))
                << "the horn under the arrow's shaft, " << ox << " px right of its point";
    }
    EXPECT_GT(levels, 0);
}

// The floating captions (the disease named when a patient leaves the chair, the money earned, the bonuses)
// are white or coloured letters over whatever floor lies there, pale ones included. Every glyph of their
// font is ringed dark: starting from its white core and stepping to neighbouring pixels, one meets a pixel
// dark enough to stand out against white (3 : 1, laid over white) before any see-through pixel or the edge
// of the glyph's rectangle, where the floor or the next letter begins.
TEST(WardLook, CaptionLettersAreRingedDarkSoTheyReadOnAnyFloor) {
    const Picture font = load("bonusFont.png");
    ASSERT_GT(font.width, 0);
    const Colour white{1, 1, 1};
    for (const GlyphRecord* g = bonusFont; g->character; ++g) {
        if (g->character == ' ') continue;
        SCOPED_TRACE(std::string("glyph '") + char(g->character) + "'");
        const int w = g->x2 - g->x1 + 1, h = g->y2 - g->y1 + 1;
        const auto pixel = [&](int x, int y) { return font.at(g->x1 + x, g->y1 + y); };
        const auto dark = [&](int x, int y) { return contrast(over(pixel(x, y), white), white) >= 3.0; };
        std::vector<char> reached(size_t(w) * h, 0);
        std::vector<std::pair<int, int>> open;
        int core = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (channel(pixel(x, y), 24) > 0.98 && luminance(over(pixel(x, y), white)) > 0.8) {
                    reached[size_t(y) * w + x] = 1;
                    open.push_back({x, y});
                    ++core;
                }
        ASSERT_GT(core, 0);
        int leaks = 0;
        while (!open.empty()) {
            const auto [x, y] = open.back();
            open.pop_back();
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1 || channel(pixel(x, y), 24) < 0.5) {
                ++leaks;
                continue;
            }
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                char& seen = reached[size_t(ny) * w + nx];
                if (seen || dark(nx, ny)) continue;
                seen = 1;
                open.push_back({nx, ny});
            }
        }
        EXPECT_EQ(leaks, 0);
    }
}
