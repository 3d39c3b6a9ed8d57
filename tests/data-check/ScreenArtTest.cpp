// The full-screen pictures and the menu art as a player sees them with what the game writes over them.
#include "PictureFiles.h"
#include "PictureLook.h"

#include <core/GlyphTables.h>
#include <screens/Comic.h>
#include <screens/MainMenu.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace picture_look;
using data_check::readFile;

// The comic's hint is written in dark ink along the bottom of the picture, in the game font (some 14
// pixels high): the strip must be free of panels and plain enough for it to be read.
TEST(ScreenArt, TheComicLeavesAPlainStripForItsHint) {
    const Picture comic = load("spr_comic.png");
    ASSERT_EQ(comic.width, 800);
    ASSERT_EQ(comic.height, 600);
    const Colour ink{0.25, 0.2, 0.15};
    for (int y = CMapEntity_Comic::kHintY - 3; y < CMapEntity_Comic::kHintY + 17; ++y)
        for (int x = 150; x < 650; ++x)
            ASSERT_GE(contrast(ink, opaque(comic.at(x, y))), 4.5) << "at (" << x << ", " << y << ")";
}

// The hero choice centres "CHARLIE" and "HANNAH" under pictures 53 and 65 pixels wide: each doctor stands in
// the middle of that width, the whole figure inside the picture (no hair cut off at the top).
TEST(ScreenArt, EachHeroStandsCentredOverItsCaption) {
    struct Hero {
        const char* file;
        int captionWidth;
    };
    for (const Hero& h : {Hero{"spr_hero_m.png", CMapEntity_MenuButtonMale::kCaptionWidth},
                          Hero{"spr_hero_f.png", CMapEntity_MenuButtonFemale::kCaptionWidth}}) {
        SCOPED_TRACE(h.file);
        const Picture hero = load(h.file);
        ASSERT_GT(hero.height, 100);
        int left = hero.width, right = -1, top = hero.height;
        for (int y = 0; y < hero.height; ++y)
            for (int x = 0; x < hero.width; ++x)
                if (alphaOf(hero.at(x, y)) > 0.5) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                }
        ASSERT_GE(right, left) << "an empty picture";
        EXPECT_LE(right + 1, h.captionWidth) << "the figure reaches past the caption's width";
        EXPECT_NEAR((left + right + 1) / 2.0, h.captionWidth / 2.0, 2.0);
        EXPECT_GT(top, 0) << "the figure is cut at the top";
    }
}

namespace {

std::string sourceFile(const std::string& path) {
    std::ifstream in(testing_support::testDataDir() + "/../../" + path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The words the generator paints on a sprite (the "text" of its rule in the art file).
std::string paintedText(const std::string& art, const std::string& sprite) {
    std::smatch m;
    const std::regex rule("<rule sprite=\"" + sprite + "\"[^>]*\\btext=\"([^\"]*)\"");
    return std::regex_search(art, m, rule) ? m[1].str() : std::string();
}

} // namespace

// The shop's first tip names the four upgrades "Medicine, Charisma, Stethoscope and Speed": the rows it
// points at carry the same names.
TEST(ScreenArt, TheShopRowsCarryTheNamesTheShopTipGivesThem) {
    const std::string art = sourceFile("data/gfx/art.xml");
    ASSERT_FALSE(art.empty());
    struct Row {
        const char* sprite;
        const char* name;
    };
    for (const Row& r : {Row{"UPGRADEMEDS1", "Medicine"}, Row{"UPGRADEMACHINES", "Charisma"},
                         Row{"UPGRADEDIAGNOSTIC", "Stethoscope"}, Row{"UPGRADESPEED", "Speed"}})
        EXPECT_EQ(paintedText(art, r.sprite), r.name) << r.sprite;
}

// A row's help bubble pops up 85 left of and 200 above its row (the perk area's too): wherever it lands, it
// leaves the icons of the four upgrade rows (at 30, 140 + 50 k of the window; the perk area at 38, 413) in
// sight.
TEST(ScreenArt, NoHelpBubbleOfTheShopCoversAnUpgradesIcon) {
    const Picture bubble = load("spr_upgradehelp.png");
    ASSERT_GT(bubble.width, 100);
    struct Row {
        const char* file;
        int x, y;
    };
    const Row rows[] = {{"spr_upgrademeds1.png", 30, 140},
                        {"spr_upgrademachines.png", 30, 190},
                        {"spr_upgradediagnostic.png", 30, 240},
                        {"spr_upgradespeed.png", 30, 290}};
    struct Owner {
        const char* what;
        int x, y;
    };
    std::vector<Owner> owners{{"the perk area", 38, 413}};
    for (const Row& r : rows)
        owners.push_back({r.file, r.x, r.y});
    for (const Row& r : rows) {
        const Picture row = load(r.file);
        ASSERT_GE(row.width, 65);
        // Inside the row's own border, left of its first level star.
        for (int y = 4; y < row.height - 4; ++y)
            for (int x = 10; x < 65; ++x) {
                const uint32_t p = row.at(x, y);
                if (alphaOf(p) < 0.5) continue;
                const Colour c = opaque(p);
                const double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
                // The icon: its saturated colour or its dark outline, not the row's pale ground.
                if (hi > 0.35 && (hi - lo) / hi < 0.45) continue;
                for (const Owner& o : owners) {
                    const int bx = r.x + x - (o.x - 85), by = r.y + y - (o.y - 200);
                    if (bx < 0 || by < 0 || bx >= bubble.width || by >= bubble.height) continue;
                    ASSERT_LT(alphaOf(bubble.at(bx, by)), 0.5)
                        << "the help of " << o.what << " over the icon of " << r.file << " at (" << x << ", "
                        << y << ")";
                }
            }
    }
}

// The shop's perk area says "No perks now" when there is nothing to take: in letters a player reads at a
// glance, not a line some six pixels high.
TEST(ScreenArt, ThePerkAreaSaysSoInLettersThatCanBeRead) {
    const Picture area = load("spr_perksarea.png");
    ASSERT_GT(area.width, 100);
    ASSERT_GT(area.height, 40);
    int top = area.height, bottom = -1;
    // Inside the panel's border: the dark pixels are the words.
    for (int y = 6; y < area.height - 6; ++y)
        for (int x = 8; x < area.width - 8; ++x)
            if (alphaOf(area.at(x, y)) > 0.5 && luminance(opaque(area.at(x, y))) < 0.15) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(bottom, top) << "no words";
    EXPECT_GE(bottom - top + 1, 14) << "letters " << bottom - top + 1 << " pixels high";
}

// Each help text of the shop, written in the small font with letter spacing 1 from (42, 20) of its bubble,
// centred over 60 pixels, 16 pixels a line, lies on the bubble with a little room around it.
TEST(ScreenArt, EveryShopHelpTextLiesOnItsBubble) {
    const Picture bubble = load("spr_upgradehelp.png");
    const std::string variables = readFile(testing_support::buildDir() + "/data/variables.xml");
    const std::regex help("upgradetext=\"([^\"]*)\"");
    int texts = 0;
    for (std::sregex_iterator it(variables.begin(), variables.end(), help), end; it != end; ++it, ++texts) {
        const std::string text = (*it)[1].str();
        SCOPED_TRACE(text);
        std::stringstream lines(text);
        std::string line;
        for (int k = 0; std::getline(lines, line, '|'); ++k) {
            int width = 0;
            for (char ch : line)
                for (const GlyphRecord* g = smallfont; g->character; ++g)
                    if (g->character == static_cast<uint8_t>(ch)) width += g->advance + 1;
            const int left = 42 + (60 - width) / 2;
            for (int y = 20 + 16 * k; y < 20 + 16 * k + 12; ++y)
                for (int x = left - 4; x < left + width + 4; ++x)
                    ASSERT_TRUE(x >= 0 && y >= 0 && x < bubble.width && y < bubble.height &&
                                alphaOf(bubble.at(x, y)) > 0.5)
                        << "\"" << line << "\" off the bubble at (" << x << ", " << y << ")";
        }
    }
    EXPECT_GE(texts, 9);
}

// The start-up cross-fades from the publisher's logo screen to the studio's: whatever stands out of the
// plain ground of one (a mark, a name) lies where the other has only its ground, so no name is ever written
// over the other.
TEST(ScreenArt, TheTwoLogoScreensNeverPaintTheSamePlace) {
    const Picture publisher = load("vantor_logo_screen.jpg"), studio = load("ts_logo.jpg");
    ASSERT_EQ(publisher.width, 800);
    ASSERT_EQ(studio.width, 800);
    ASSERT_EQ(publisher.height, 600);
    ASSERT_EQ(studio.height, 600);
    // The ground is the same across a row: what differs from the row's first pixel is drawn on it.
    const auto drawn = [](const Picture& p, int x, int y) {
        return distance(opaque(p.at(x, y)), opaque(p.at(0, y))) > 0.15;
    };
    int both = 0, ofPublisher = 0, ofStudio = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const bool a = drawn(publisher, x, y), b = drawn(studio, x, y);
            ofPublisher += a;
            ofStudio += b;
            both += a && b;
        }
    EXPECT_GT(ofPublisher, 10000);
    EXPECT_GT(ofStudio, 10000);
    EXPECT_EQ(both, 0);
}

// The loading screen shows its progress as the logo's letters fill from the left (the fill under the logo,
// cut to the progress): a letter the fill has reached must stand out from one it has not, in every part of
// the letters.
TEST(ScreenArt, TheLoadingLogoShowsHowFarTheFillHasCome) {
    const Picture ground = load("loading.jpg"), logo = load("loadinglogo.png"),
                  fill = load("loadinglogofill.png");
    ASSERT_EQ(logo.width, 334);
    ASSERT_EQ(fill.width, 251);
    int letters = 0, faint = 0;
    // The letters: the holes of the logo where the fill lies under it (31 pixels in), inside its badge.
    for (int y = 10; y < 170; ++y)
        for (int x = 31; x < 31 + 251; ++x) {
            if (alphaOf(logo.at(x, y)) > 0.1) continue;
            const Colour empty = opaque(ground.at(260 + x, 1 + y));
            const Colour full = over(fill.at(x - 31, y), empty);
            ++letters;
            if (contrast(empty, full) < 3.0) ++faint;
        }
    ASSERT_GT(letters, 2000);
    EXPECT_LT(faint, letters / 50) << faint << " of " << letters << " pixels hardly change when filled";
}

// The world map's plane leaves two puffs every 50 ms (3 frames of 20 ms) at 16, 44 and 53, 23 of its
// picture as it flies 3 right and 1 down a frame; each puff fades by 0.005 and grows by 0.012 of its size a
// frame, about its middle. Laid over each other as the map draws them, the puffs must keep the trail two
// thin lines the map shows through, not a white band over the wards and day dots it crosses.
TEST(ScreenArt, ThePlanesTrailStaysThinAndSeeThrough) {
    const Picture puff = load("spr_letadlokour.png");
    ASSERT_GT(puff.width, 0);
    constexpr int kW = 1100, kH = 500, kOffX = 150;
    std::vector<double> clear(size_t(kW) * kH, 1.0); // how much of the map still shows through
    const int now = 320;                             // the plane is about to leave the screen
    for (int born = 0; born <= now; born += 3)
        for (const auto& [ex, ey] : {std::pair{16, 44}, std::pair{53, 23}}) {
            const int age = now - born;
            const double alpha = 1.0 - 0.005 * age, scale = 1.0 + 0.012 * age;
            if (alpha <= 0) continue;
            const double cx = -120 + 3 * born + ex + puff.width / 2.0,
                         cy = 50 + born + ey + puff.height / 2.0;
            const double half = puff.width * scale / 2 + 1;
            for (int y = int(cy - half); y <= int(cy + half); ++y)
                for (int x = int(cx - half); x <= int(cx + half); ++x) {
                    const int px = int(std::floor((x + 0.5 - cx) / scale + puff.width / 2.0));
                    const int py = int(std::floor((y + 0.5 - cy) / scale + puff.height / 2.0));
                    if (px < 0 || py < 0 || px >= puff.width || py >= puff.height) continue;
                    if (x + kOffX < 0 || x + kOffX >= kW || y < 0 || y >= kH) continue;
                    clear[size_t(y) * kW + x + kOffX] *= 1.0 - alpha * alphaOf(puff.at(px, py));
                }
        }
    double darkest = 1.0;
    int widest = 0;
    for (int x = 0; x < kW; ++x) {
        int covered = 0;
        for (int y = 0; y < kH; ++y) {
            darkest = std::min(darkest, clear[size_t(y) * kW + x]);
            if (clear[size_t(y) * kW + x] < 0.85) ++covered;
        }
        widest = std::max(widest, covered);
    }
    // At most a little under half of the map hidden anywhere; where more than 15 % of it is hidden, two
    // lines of some ten pixels each, not a band.
    EXPECT_GT(darkest, 0.55) << "somewhere the trail hides the map";
    EXPECT_LE(widest, 20) << "the trail covers a band " << widest << " pixels high";
}

// The profiles panel lays its buttons on its notebook page: the six profiles 50 apart from (45, 74), then
// the name box at (45, 400) and RESET PROFILE at (45, 450). Each lies on the page, none pokes out below it.
TEST(ScreenArt, TheProfilesPageHoldsEveryButtonItPlaces) {
    const Picture page = load("spr_upgradesesit.png"), button = load("spr_menubutton.png");
    ASSERT_EQ(page.height, 500);
    ASSERT_GE(button.width, 200);
    std::vector<int> rows;
    for (int i = 0; i < 6; ++i)
        rows.push_back(74 + 50 * i);
    rows.push_back(400);
    rows.push_back(450);
    for (int top : rows)
        for (int y = top; y < top + button.height; ++y)
            for (int x = 45; x < 45 + button.width; ++x) {
                if (alphaOf(button.at(x - 45, y - top)) <= 0.5) continue;
                ASSERT_GT(alphaOf(page.at(x, y)), 0.5)
                    << "the button at y " << top << " off the page at (" << x << ", " << y << ")";
            }
}

// A day that brings a new kind of patient shows its description on the intro's side page (the "SIDEBAR"
// picture at 290, 20 of the window): written in the small font, letter spacing 1, centred over a box 110
// wide at (317, 231), 16 pixels a line; the box ends a line at a "|", or at a blank once the line has
// grown past 110 pixels (measured without the spacing). Every line of every shipped description lies on
// the page with a little room around it.
TEST(ScreenArt, EveryNewPatientDescriptionLiesOnItsSidePage) {
    const Picture page = load("spr_sidebar.png");
    const auto measure = [](const std::string& text, int spacing) {
        int width = 0;
        for (char ch : text)
            for (const GlyphRecord* g = smallfont; g->character; ++g)
                if (g->character == static_cast<uint8_t>(ch)) width += g->advance + spacing;
        return width;
    };
    int descriptions = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(testing_support::buildDir() + "/data/maps")) {
        const std::string path = entry.path().string();
        if (path.size() < 15 || path.compare(path.size() - 15, 15, "_entitydesc.txt") != 0) continue;
        const std::string text = readFile(path);
        SCOPED_TRACE(path);
        ++descriptions;
        std::vector<std::string> lines;
        std::string line;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '|') line += text[i];
            if (text[i] == '|' || i + 1 == text.size() || (measure(line, 0) > 110 && text[i] == ' ')) {
                lines.push_back(line);
                line.clear();
            }
        }
        for (size_t k = 0; k < lines.size(); ++k) {
            const int width = measure(lines[k], 1), left = 317 + (110 - width) / 2 - 290;
            const int top = 231 + 16 * int(k) - 20;
            for (int y = top; y < top + 12; ++y)
                for (int x = left - 4; x < left + width + 4; ++x)
                    ASSERT_TRUE(x >= 0 && y >= 0 && x < page.width && y < page.height &&
                                alphaOf(page.at(x, y)) > 0.5)
                        << "\"" << lines[k] << "\" off the page at (" << x << ", " << y << ")";
        }
    }
    EXPECT_GE(descriptions, 3);
}

// The menu panels ("MENUBG") lay their buttons on the panel's light page: the main menu's four (or five, with
// a saved game) from y 86, the options' from y 99 and the in-game menu's from y 89, 50 apart, the hero
// choice's BACK at (45, 320). No button hangs over the page's edge onto the board around it.
TEST(ScreenArt, TheMenuPanelsPageHoldsEveryButtonTheyPlace) {
    const Picture page = load("spr_menubg.png"), button = load("spr_menubutton.png");
    ASSERT_EQ(page.width, 320);
    ASSERT_EQ(page.height, 400);
    const Colour paper{0.98, 0.95, 0.85};
    struct Placed {
        int x, y;
    };
    const std::vector<Placed> buttons = {{50, 86},  {50, 286}, {50, 265}, {50, 99},
                                         {50, 299}, {50, 89},  {50, 289}, {45, 320}};
    for (const Placed& b : buttons)
        for (int y = b.y; y < b.y + button.height; ++y)
            for (int x = b.x; x < b.x + button.width; ++x) {
                if (alphaOf(button.at(x - b.x, y - b.y)) <= 0.5) continue;
                ASSERT_LT(distance(opaque(page.at(x, y)), paper), 0.1)
                    << "the button at (" << b.x << ", " << b.y << ") off the page at (" << x << ", " << y
                    << ")";
            }
}

// The shop window ("UPGRADESESIT2") holds its four upgrade rows at (30, 140), 50 apart; each row carries its
// BUY button at (230, 10) with magnets at (-5, 15) and (75, 10) of the button. All of it lies on the
// window's page, nothing hangs over its right edge.
TEST(ScreenArt, TheShopPageHoldsItsRowsAndTheirBuyButtons) {
    const Picture page = load("spr_upgradesesit2.png"), row = load("spr_upgrademeds1.png"),
                  buy = load("spr_buybutton.png"), magnet = load("spr_magnet.png");
    ASSERT_EQ(page.width, 360);
    const auto onPage = [&](const Picture& part, int left, int top) {
        for (int y = 0; y < part.height; ++y)
            for (int x = 0; x < part.width; ++x) {
                if (alphaOf(part.at(x, y)) <= 0.5) continue;
                const int px = left + x, py = top + y;
                ASSERT_TRUE(px < page.width && py < page.height && alphaOf(page.at(px, py)) > 0.5)
                    << "off the page at (" << px << ", " << py << ")";
            }
    };
    for (int i = 0; i < 4; ++i) {
        const int top = 140 + 50 * i;
        SCOPED_TRACE("row " + std::to_string(i));
        onPage(row, 30, top);
        onPage(buy, 260, top + 10);
        onPage(magnet, 255, top + 25);
        onPage(magnet, 335, top + 20);
    }
}

// A lab dish writes its value at (80, 10) of its picture, in the bonus font: the dish keeps to the left of
// it, so the number stands beside the rim instead of across it; the piece a dish receives is shown at
// (27, 17), three quarters of its 48 pixels, and lies on the dish.
TEST(ScreenArt, TheLabDishLeavesRoomForItsValue) {
    const Picture dish = load("spr_miska.png");
    ASSERT_GE(dish.width, 80);
    int right = -1;
    for (int y = 0; y < dish.height; ++y)
        for (int x = 0; x < dish.width; ++x)
            if (alphaOf(dish.at(x, y)) > 0.1) right = std::max(right, x);
    EXPECT_LT(right, 78) << "the dish reaches under its value";
    for (int y = 17 + 6; y < 17 + 30; ++y)
        for (int x = 27 + 6; x < 27 + 30; ++x)
            ASSERT_GT(alphaOf(dish.at(x, y)), 0.5)
                << "the received piece off the dish at (" << x << ", " << y << ")";
}

// The world map sets its lit window ("MAPWINDOW", four frames 34 pixels apart in its picture) over the
// fourth clinic: it shows only a window of the building where the building has one, dark as the building's
// own in the first frame and lit in a later one, instead of a patch laid over the facade.
TEST(ScreenArt, TheMapsLitWindowIsOneOfTheClinicsOwnWindows) {
    const std::string entities = readFile(testing_support::buildDir() + "/data/maps/easy/map0_entities.xml");
    const auto where = [&](const std::string& name) {
        std::smatch m;
        const std::regex at("<entity name=\"" + name + "\" x=\"(-?[0-9]+)\" y=\"(-?[0-9]+)\"");
        EXPECT_TRUE(std::regex_search(entities, m, at)) << name;
        return m.empty() ? std::pair<int, int>{0, 0} : std::pair<int, int>{std::stoi(m[1]), std::stoi(m[2])};
    };
    const auto [wx, wy] = where("MAPWINDOW");
    const auto [cx, cy] = where("MAPCLINIC4");
    const Picture window = load("spr_mapwindow.png"), clinic = load("spr_mapclinic4.png");
    ASSERT_GE(window.width, 3 * 34 + 32);
    bool lit = false;
    for (int frame = 0; frame < 4; ++frame)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const uint32_t top = window.at(34 * frame + x, y);
                if (alphaOf(top) <= 0.05) continue;
                const int px = wx - cx + x, py = wy - cy + y;
                ASSERT_TRUE(px >= 0 && py >= 0 && px < clinic.width && py < clinic.height &&
                            alphaOf(clinic.at(px, py)) > 0.9)
                    << "frame " << frame << " off the clinic at (" << x << ", " << y << ")";
                const double change =
                    distance(over(top, opaque(clinic.at(px, py))), opaque(clinic.at(px, py)));
                if (frame == 0)
                    ASSERT_LT(change, 0.08)
                        << "the dark window differs from the building's at (" << x << ", " << y << ")";
                else if (change > 0.3)
                    lit = true;
            }
    EXPECT_TRUE(lit) << "the window never lights up";
}
