// Every place where the ward sets something down for the player to see and click, on every shipped level
// with a doctor in every difficulty: the medicines the counter sets out for the beds, the item each
// dispenser shows, the spray in its stand, the dirty sheets on each bed and the hamper they go into. Each
// must be drawn over nothing that hides it, lie on the screen above the status bar, and be reachable: the
// doctor, sent where a click on it sends him, arrives where he touches it. Medicines set out on the floor
// must lie on floor he can walk. And wherever the doctor can walk, he is never drawn standing on a
// counter's top. Nor, where he stops to do anything else, does he touch a hamper: the hamper's touch
// would have him empty his hands into it instead, every time he came.
//
// What hides a thing is worked out from the level as loaded, with the engine's own draw order: a picture
// of anything the level file placed (with what it carries) drawn after the thing and over its box. Nothing
// is named: the furniture is whatever the files place.
#include "LayoutBoxes.h"
#include "app/GameWorld.h"
#include "support/ProgramFolder.h"

#include <engine/EntitiesCollection.h>
#include <engine/EntityBoxes.h>
#include <engine/Map.h>
#include <engine/PathFinder.h>
#include <equipment/Automat.h>
#include <equipment/Gauc.h>
#include <equipment/Lekarna.h>
#include <equipment/Postel.h>
#include <equipment/Vozik.h>
#include <equipment/Zidle.h>
#include <screens/StatusBar.h>
#include <ward/Doctor.h>

#include <KGraphic.h>
#include <engine/SurfaceManager.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

namespace {

using data_check::Box;
using data_check::pictureAt;
using data_check::pictureOf;

// One picture in the order the level draws: which entity, and the top-level tree it is drawn with.
struct Drawn {
    const CMapEntity* entity;
    const CMapEntity* top;
};

// The draw walk of a tree: the entity and its contents by depth, a content with contents of its own as a
// tree in its turn.
void walkTree(const CMapEntity* e, const CMapEntity* top, std::vector<Drawn>& out) {
    if (e->drawList().empty()) {
        out.push_back({e, top});
        return;
    }
    for (const CMapEntity* d : e->drawList()) {
        if (d == e)
            out.push_back({e, top});
        else if (d->drawList().size() > 1)
            walkTree(d, top, out);
        else
            out.push_back({d, top});
    }
}

// A picture whose frame is see-through throughout hides nothing (an entity that is never seen draws one).
bool drawsAnything(const CMapEntity& e) {
    static std::map<std::string, bool> seen;
    const TSFrameset* fs = e.currentFrameset();
    const TSFrame* f = e.currentFrame();
    if (!fs || !f || !fs->picture()) return false;
    CSurface* surface = fs->picture();
    const std::string key = surface->path() + " " + std::to_string(f->x()) + " " + std::to_string(f->y()) +
                            " " + std::to_string(f->width()) + " " + std::to_string(f->height());
    if (auto it = seen.find(key); it != seen.end()) return it->second;
    surface->load();
    std::vector<uint32_t> argb;
    bool any = false;
    if (KGraphic* g = surface->picture(); g && g->readPixels(argb))
        for (int y = f->y(); y < f->y() + f->height() && y < g->height() && !any; ++y)
            for (int x = f->x(); x < f->x() + f->width() && x < g->width() && !any; ++x)
                any = (argb[size_t(y) * size_t(g->width()) + size_t(x)] >> 24) != 0;
    return seen[key] = any;
}

// A thing set down for the player.
struct Place {
    std::string what;
    Box picture;
    // Drawn on its own (a top-level entity at this depth and draw key), or last in the tree of `within`.
    const CMapEntity* within = nullptr;
    int32_t depth = 0;
    float drawKey = 0;
    // Where the player clicks, and where the doctor goes for it: the use point when set, else the cell
    // under the click.
    float clickX = 0, clickY = 0;
    bool byUsePoint = false;
    float useX = 0, useY = 0;
    // What the doctor must touch on arrival (action boxes), unless he must stand at the use point.
    Box touch{};
    // Set down on the floor, not on the thing that made it.
    bool onFloor = false;
};

std::string where(const Box& b) {
    return testing::PrintToString(b);
}

// The rules a layout can break, each told apart so that a layout known to break one is seen to break it.
enum class Rule {
    OffScreen,
    Covered,
    Unreached,
    OffUsePoint,
    OutOfTouch,
    OffFloor,
    OnCounter,
    TouchesHamper
};

struct Finding {
    Rule rule;
    std::string what;
};

std::ostream& operator<<(std::ostream& out, const std::vector<Finding>& findings) {
    for (const Finding& f : findings)
        out << "\n  " << f.what;
    return out;
}

class PlacesInView : public GameWorld {
protected:
    // The doctor's feet point relative to his position, and his action box, in his standing frame.
    struct Doctor {
        const CMapEntity* entity = nullptr;
        float feetX = 0, feetY = 0;
        Box action{};
        float sortY = 0;
        Box actionWithFeetAt(float x, float y) const {
            const float px = x - feetX, py = y - feetY;
            return {px + action.left, py + action.top, px + action.right, py + action.bottom};
        }
        float drawKeyWithFeetAt(float y) const { return y - feetY + sortY; }
    };

    void checkLevel(const std::string& file) {
        CLevel* level = app.level();
        std::vector<CListedEntity>& listed = level->entities()->entities();
        // What the level file placed, with what each thing carries; and the gauge each chair brings when
        // its controller is bound, in the first update.
        std::set<const CMapEntity*> placed;
        for (CMapEntity* e : listed)
            placed.insert(e);
        level->update();
        for (CMapEntity* e : listed)
            if (auto* chair = dynamic_cast<CMapEntity_DiagnosticTool*>(e); chair && chair->gauge) {
                std::vector<Drawn> parts;
                walkTree(chair->gauge.get(), chair->gauge.get(), parts);
                for (const Drawn& d : parts)
                    placed.insert(d.entity);
            }

        Doctor doctor;
        std::vector<Box> carts;
        const CMapEntity_LekarnaClass* counter = nullptr;
        std::vector<const CMapEntity*> counters;
        float panelTop = 600;
        std::set<uint16_t> beds;
        for (CMapEntity* e : listed) {
            if (e->typeId() == CMapEntity_Player::kTypeId && !e->container()) doctor.entity = e;
            if (auto* c = dynamic_cast<CMapEntity_LekarnaClass*>(e)) {
                counter = c;
                counters.push_back(c);
            }
            if (e->typeId() == CMapEntity_StatusBar::kTypeId) panelTop = std::min(panelTop, e->y());
            if (auto* bed = dynamic_cast<CMapEntity_PostelClass*>(e)) beds.insert(bed->bedNumber);
            if (auto* cart = dynamic_cast<CMapEntity_Vozik*>(e); cart && !e->container())
                carts.push_back(reachedThrough(*cart).touch);
        }
        if (!doctor.entity) return;
        ++levelsChecked;
        ASSERT_NE(counter, nullptr) << file;
        {
            const TSFrame* f = doctor.entity->currentFrame();
            ASSERT_NE(f, nullptr);
            doctor.feetX = static_cast<float>(f->baseX()) + static_cast<float>(f->baseWidth()) / 2;
            doctor.feetY = static_cast<float>(f->baseY()) + static_cast<float>(f->baseHeight()) / 2;
            doctor.action = {static_cast<float>(f->actionX()), static_cast<float>(f->actionY()),
                             static_cast<float>(f->actionX() + f->actionWidth()),
                             static_cast<float>(f->actionY() + f->actionHeight())};
            doctor.sortY = static_cast<float>(f->sortY());
        }

        // The things, before the draw: a bed shows its dirty sheets for this.
        std::vector<Place> places;
        const CMapEntity* medicinePrototype = CMapEntitiesFactory::getInstance()->findPrototype("LEK");
        const TSFrame* medicine = medicinePrototype->currentFrame();
        for (uint16_t bed : beds) {
            const auto [mx, my] = counter->medicinePlace(bed);
            Place p;
            p.what = "the medicine of bed " + std::to_string(bed);
            p.picture = pictureAt(medicine, mx, my);
            p.drawKey = drawKeyAt(medicine, my);
            p.clickX = (p.picture.left + p.picture.right) / 2;
            p.clickY = (p.picture.top + p.picture.bottom) / 2;
            p.touch = p.picture;
            p.depth = medicinePrototype->depth();
            // Set out on the counter's top, or else on the floor.
            const Box top = pictureOf(*counter);
            p.onFloor = !(top.holds(p.picture.left, p.picture.top) &&
                          top.holds(p.picture.right - 1, p.picture.bottom - 1));
            places.push_back(p);
        }
        for (CMapEntity* e : listed) {
            if (e->container()) continue;
            if (auto* dispenser = dynamic_cast<CMapEntity_Automat*>(e)) {
                const CMapEntity* item =
                    CMapEntitiesFactory::getInstance()->findPrototype(dispenser->itemName());
                ASSERT_NE(item, nullptr) << dispenser->itemName();
                Place p = reachedThrough(*dispenser);
                p.what = "the " + dispenser->itemName() + " of " + dispenser->name();
                p.picture = pictureAt(item->currentFrame(), e->x() + dispenser->itemOffsetX,
                                      e->y() + dispenser->itemOffsetY);
                p.within = e;
                places.push_back(p);
            } else if (auto* stand = dynamic_cast<CMapEntity_AntiV*>(e)) {
                for (size_t i = 1; i < stand->contentCount(); ++i) {
                    const CMapEntity* spray = stand->contentAt(i);
                    if (spray->kind() != 0 || !spray->currentFrame()) continue;
                    Place p = reachedThrough(*stand);
                    p.what = "the " + spray->name() + " in " + stand->name();
                    p.picture = pictureOf(*spray);
                    p.within = e;
                    places.push_back(p);
                }
            } else if (auto* bed = dynamic_cast<CMapEntity_PostelClass*>(e)) {
                bed->setClean(false);
                Place p;
                p.what = "the dirty sheets of bed " + std::to_string(bed->bedNumber);
                bool first = true;
                for (size_t i = 1; i < bed->contentCount(); ++i) {
                    const CMapEntity* part = bed->contentAt(i);
                    if (part->kind() != 14 && part->kind() != 35) continue;
                    const Box b = pictureOf(*part);
                    p.picture =
                        first ? b
                              : Box{std::min(p.picture.left, b.left), std::min(p.picture.top, b.top),
                                    std::max(p.picture.right, b.right), std::max(p.picture.bottom, b.bottom)};
                    first = false;
                }
                ASSERT_FALSE(first) << p.what << " has no sheets";
                p.within = e;
                p.byUsePoint = true;
                p.useX = e->x() + static_cast<float>(bed->usePointX());
                p.useY = e->y() + static_cast<float>(bed->usePointY());
                places.push_back(p);
            } else if (auto* hamper = dynamic_cast<CMapEntity_Vozik*>(e)) {
                Place p = reachedThrough(*hamper);
                p.what = "the " + hamper->name();
                p.picture = pictureOf(*e);
                p.within = e;
                places.push_back(p);
            }
        }
        ASSERT_FALSE(places.empty());

        // The engine sorts the level's list as it draws a frame; the list keeps that order.
        level->draw(false, graphic.get());
        std::vector<Drawn> order;
        for (CMapEntity* e : listed)
            if (!e->container()) walkTree(e, e, order);

        for (const Place& p : places) {
            SCOPED_TRACE(p.what + " at " + where(p.picture));
            // On the screen, above the status bar.
            if (!(p.picture.left >= 0 && p.picture.top >= 0 && p.picture.right <= 800 &&
                  p.picture.bottom <= panelTop))
                fault(Rule::OffScreen, file + ": " + p.what + " " + where(p.picture) +
                                           " is off the screen or under the bar at " +
                                           std::to_string(int(panelTop)));
            // Drawn over by nothing the level placed.
            bool after = false;
            for (const Drawn& d : order) {
                const bool own = p.within && d.top == p.within;
                if (own) after = true; // the thing is drawn last of its own tree
                const bool drawnLater = p.within ? after && !own : drawsAfter(*d.top, p);
                if (!drawnLater || !placed.count(d.entity) || d.top == doctor.entity) continue;
                if (d.entity->alpha() == 0.0f || !drawsAnything(*d.entity)) continue;
                const Box b = pictureOf(*d.entity);
                if (b.meets(p.picture))
                    fault(Rule::Covered, file + ": " + p.what + " " + where(p.picture) + " lies under " +
                                             d.entity->name() + " " + where(b) + " (of " + d.top->name() +
                                             ")");
            }
            const auto feet = checkReach(file, p, doctor, *level->map());
            if (feet && !dynamic_cast<const CMapEntity_Vozik*>(p.within))
                checkClearOfCarts(file, p.what, *feet, doctor, carts);
        }
        for (const CMapEntity* c : counters) {
            // A click on the counter sends the doctor to the cell under it, or the nearest he reaches.
            Place p = reachedThrough(*dynamic_cast<const CMapEntity_Game*>(c));
            p.what = "the prescriptions handed in at " + c->name();
            p.clickX = (p.touch.left + p.touch.right) / 2;
            p.clickY = (p.touch.top + p.touch.bottom) / 2;
            if (const auto feet = checkReach(file, p, doctor, *level->map()))
                checkClearOfCarts(file, p.what, *feet, doctor, carts);
        }
        checkCountersAgainstDoctor(file, counters, doctor, *level->map());
    }

    static float drawKeyAt(const TSFrame* f, float y) {
        const int32_t sortY = f->sortY() == -1 ? f->baseY() : f->sortY();
        return y + static_cast<float>(sortY);
    }

    // A top-level tree drawn after a thing drawn on its own: a higher depth, or the same depth and a larger
    // draw key (a new entity goes to the end of the list, after those of the same key).
    static bool drawsAfter(const CMapEntity& top, const Place& p) {
        return top.depth() > p.depth || (top.depth() == p.depth && drawKey(top) > p.drawKey);
    }

    // What a click on furniture (or on what stands in it) sends the doctor to: its use point; he does the
    // work when he touches it.
    static Place reachedThrough(const CMapEntity_Game& furniture) {
        Place p;
        p.clickX = furniture.x() + static_cast<float>(furniture.usePointX());
        p.clickY = furniture.y() + static_cast<float>(furniture.usePointY());
        p.touch = {furniture.x() + static_cast<float>(furniture.currentFrame()->actionX()),
                   furniture.y() + static_cast<float>(furniture.currentFrame()->actionY()),
                   furniture.x() + static_cast<float>(furniture.currentFrame()->actionX() +
                                                      furniture.currentFrame()->actionWidth()),
                   furniture.y() + static_cast<float>(furniture.currentFrame()->actionY() +
                                                      furniture.currentFrame()->actionHeight())};
        return p;
    }

    static bool passable(const CMap& map, int x, int y) {
        return x >= 0 && y >= 0 && x < kMapColumns && y < kMapRows &&
               map.isWalkable(0, static_cast<uint32_t>(y * kMapColumns + x));
    }

    static std::pair<int, int> feetCell(const Doctor& doctor) {
        const CMapEntity& e = *doctor.entity;
        const int16_t x = static_cast<int16_t>(static_cast<int32_t>(e.x())),
                      y = static_cast<int16_t>(static_cast<int32_t>(e.y()));
        return {static_cast<int>((x + doctor.feetX) / kMapCellSize),
                static_cast<int>((y + doctor.feetY) / kMapCellSize)};
    }

    // The doctor walks there with the game's path finder, step by step, from where the level puts him, and
    // on arrival touches the thing; where his feet stop, when he gets there.
    std::optional<std::pair<float, float>> checkReach(const std::string& file, const Place& p,
                                                      const Doctor& doctor, const CMap& map) {
        const float targetX = p.byUsePoint ? p.useX : p.clickX, targetY = p.byUsePoint ? p.useY : p.clickY;
        auto [cx, cy] = feetCell(doctor);
        uint16_t toX = 0, toY = 0;
        bool arrived = false;
        for (int step = 0; step < 200 && !arrived; ++step) {
            const PathStep next = CPathFinder::getInstance()->findPath(
                static_cast<uint16_t>(cx), static_cast<uint16_t>(cy), static_cast<uint16_t>(targetX / 32),
                static_cast<uint16_t>(targetY / 32), toX, toY);
            if (next.x == cx && next.y == cy) {
                arrived = cx == toX && cy == toY;
                break;
            }
            cx = next.x;
            cy = next.y;
        }
        if (!arrived) {
            fault(Rule::Unreached, file + ": the doctor cannot walk to " + p.what + " (cell " +
                                       std::to_string(toX) + ", " + std::to_string(toY) + ")");
            return std::nullopt;
        }
        const float feetX = static_cast<float>(toX * 32 + 16), feetY = static_cast<float>(toY * 32 + 16);
        const std::string stops =
            "the doctor stops at (" + std::to_string(int(feetX)) + ", " + std::to_string(int(feetY)) + ")";
        if (p.byUsePoint) {
            if (!(std::abs(feetX - p.useX) < 16 && std::abs(feetY - p.useY) < 16))
                fault(Rule::OffUsePoint, file + ": " + stops + ", off the use point (" +
                                             std::to_string(int(p.useX)) + ", " +
                                             std::to_string(int(p.useY)) + ") of " + p.what);
        } else if (!doctor.actionWithFeetAt(feetX, feetY).meets(p.touch)) {
            fault(Rule::OutOfTouch, file + ": " + stops + " out of touch of " + p.what);
        }
        if (p.onFloor) {
            const float footX = (p.picture.left + p.picture.right) / 2, footY = p.picture.bottom - 1;
            if (!passable(map, static_cast<int>(footX / 32), static_cast<int>(footY / 32)))
                fault(Rule::OffFloor, file + ": " + p.what + " lies on a cell nobody walks (" +
                                          std::to_string(int(footX)) + ", " + std::to_string(int(footY)) +
                                          ")");
        }
        return std::make_pair(feetX, feetY);
    }

    // The doctor's touch of a hamper wins over whatever else he came to do (he would empty his hands into it
    // instead): where he stops for anything but the hamper, he touches none.
    void checkClearOfCarts(const std::string& file, const std::string& what, std::pair<float, float> feet,
                           const Doctor& doctor, const std::vector<Box>& carts) {
        const Box touch = doctor.actionWithFeetAt(feet.first, feet.second);
        for (const Box& cart : carts)
            if (touch.meets(cart))
                fault(Rule::TouchesHamper, file + ": the doctor, at (" + std::to_string(int(feet.first)) +
                                               ", " + std::to_string(int(feet.second)) + ") for " + what +
                                               ", touches a hamper " + where(cart));
    }

    // Every cell the doctor can walk to from where he starts, by the path finder's rules of passing.
    static std::vector<std::pair<int, int>> walkableCells(const Doctor& doctor, const CMap& map) {
        std::vector<std::pair<int, int>> cells;
        std::vector<bool> seen(kMapCellCount, false);
        std::deque<std::pair<int, int>> open;
        const auto start = feetCell(doctor);
        if (!passable(map, start.first, start.second)) return cells;
        open.push_back(start);
        seen[size_t(start.second * kMapColumns + start.first)] = true;
        const auto penalty = [&map](int x, int y) {
            return map.layers()[0].cells[size_t(y * kMapColumns + x)].penalty;
        };
        while (!open.empty()) {
            const auto [x, y] = open.front();
            open.pop_front();
            cells.push_back({x, y});
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (!passable(map, nx, ny) || seen[size_t(ny * kMapColumns + nx)]) continue;
                    if (dx != 0 && dy != 0 &&
                        !(passable(map, x, ny) && passable(map, nx, y) && penalty(x, ny) < 100 &&
                          penalty(nx, y) < 100))
                        continue;
                    seen[size_t(ny * kMapColumns + nx)] = true;
                    open.push_back({nx, ny});
                }
        }
        return cells;
    }

    // Standing with his feet on a counter's picture below its sort line, the doctor is drawn over the
    // counter: he stands on its top.
    void checkCountersAgainstDoctor(const std::string& file, const std::vector<const CMapEntity*>& counters,
                                    const Doctor& doctor, const CMap& map) {
        for (const auto& [x, y] : walkableCells(doctor, map)) {
            const float feetX = static_cast<float>(x * 32 + 16), feetY = static_cast<float>(y * 32 + 16);
            for (const CMapEntity* counter : counters) {
                const bool over = doctor.entity->depth() > counter->depth() ||
                                  (doctor.entity->depth() == counter->depth() &&
                                   doctor.drawKeyWithFeetAt(feetY) > drawKey(*counter));
                if (over && pictureOf(*counter).holds(feetX, feetY))
                    fault(Rule::OnCounter, file + ": the doctor can stand on " + counter->name() + " " +
                                               where(pictureOf(*counter)) + " with his feet at (" +
                                               std::to_string(int(feetX)) + ", " +
                                               std::to_string(int(feetY)) + ")");
            }
        }
    }

    void fault(Rule rule, std::string what) { findings.push_back({rule, std::move(what)}); }

    int levelsChecked = 0;
    std::vector<Finding> findings;
};

} // namespace

TEST_F(PlacesInView, EverythingSetDownForThePlayerIsInViewAndInReach) {
    KPaths::setModulePath(testing_support::buildDir());
    for (uint8_t difficulty = 0; difficulty < 3; ++difficulty) {
        CGameOptions::getInstance()->setDifficulty(difficulty);
        app.startNewGame();
        std::vector<std::string> names;
        for (uint16_t i = 0; i < app.levelList()->size(); ++i)
            names.push_back(app.levelList()->name(i));
        for (const std::string& name : names) {
            const std::string file = CGameOptions::getInstance()->levelFolder() + "/" + name;
            SCOPED_TRACE(file);
            goToLevel(name);
            findings.clear();
            checkLevel(file);
            if (HasFatalFailure()) return;
            EXPECT_TRUE(findings.empty()) << findings;
        }
    }
    // Every day of the four wards and the tutorial day, in each difficulty.
    EXPECT_EQ(levelsChecked, 3 * 33);
}

namespace {

// A shipped day with a few lines of one of its files changed back to a layout that broke a rule.
struct BrokenLayout {
    const char* day;
    const char* file; // "entities" or "map"
    std::vector<std::pair<std::string, std::string>> edits;
    Rule rule;
    // What the finding names.
    const char* names;
};

// Walls over the cells of that block, to go before the end of a map's layer.
std::string walls(int fromX, int toX, int fromY, int toY) {
    std::string tiles;
    for (int y = fromY; y <= toY; ++y)
        for (int x = fromX; x <= toX; ++x)
            tiles += "<tile id=\"2\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>";
    return tiles + "</layer>";
}

std::string readShipped(const std::string& name) {
    std::ifstream in(testing_support::buildDir() + "/data/maps/medium/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

// Each rule, shown a layout that breaks it (most of them layouts the days once had), reports it and names
// the thing it concerns.
TEST_F(PlacesInView, EachRuleFindsALayoutThatBreaksIt) {
    const std::vector<BrokenLayout> layouts = {
        // The couch's right armrest over the medicines of the first beds.
        {"day1",
         "entities",
         {{"\"GAUC1\" x=\"32\"", "\"GAUC1\" x=\"40\""},
          {"\"LEKARNA\" x=\"448\"", "\"LEKARNA\" x=\"420\""},
          {"\"SESTRALEKARNASMALL\" x=\"504\"", "\"SESTRALEKARNASMALL\" x=\"476\""}},
         Rule::Covered,
         "the medicine of bed 1"},
        // The pharmacy nurse, up while medicines are made, over the hamper's bottom.
        {"day2",
         "entities",
         {{"\"VOZIK\" x=\"24\" y=\"310\"", "\"VOZIK\" x=\"640\" y=\"336\""}},
         Rule::Covered,
         "the VOZIK"},
        // The round window, drawn above the ward's furniture, hung over the first bed's medicine place.
        {"day9",
         "entities",
         {{"\"KUKATKO\" x=\"700\" y=\"40\"", "\"KUKATKO\" x=\"330\" y=\"40\""}},
         Rule::Covered,
         "the medicine of bed 1"},
        // A dispenser of the back room moved onto the counter's top, over the medicines of the middle beds
        // (the first bed's is clear of it).
        {"day28",
         "entities",
         {{"\"MEDDRINK\" x=\"400\" y=\"272\"", "\"MEDDRINK\" x=\"380\" y=\"40\""}},
         Rule::Covered,
         "the medicine of bed 3"},
        // A plant at the foot of the first bed, over its blanket and clear of its pillow.
        {"day3",
         "entities",
         {{"\"PLANT1\" x=\"40\" y=\"96\"", "\"PLANT1\" x=\"130\" y=\"150\""}},
         Rule::Covered,
         "the dirty sheets of bed 1"},
        // The cells along the counter's front open to the doctor.
        {"day1",
         "map",
         {{"<tile id=\"2\" x=\"14\" y=\"16\"/>", ""},
          {"<tile id=\"2\" x=\"15\" y=\"16\"/>", ""},
          {"<tile id=\"2\" x=\"16\" y=\"16\"/>", ""},
          {"<tile id=\"2\" x=\"17\" y=\"16\"/>", ""},
          {"<tile id=\"2\" x=\"18\" y=\"16\"/>", ""}},
         Rule::OnCounter,
         "can stand on LEKARNA"},
        // A bed whose use point lies on the edge of a cell.
        {"day9",
         "entities",
         {{"\"POSTEL3\" x=\"56\" y=\"96\"", "\"POSTEL3\" x=\"40\" y=\"96\""}},
         Rule::OffUsePoint,
         "bed 1"},
        // The fifth bed shuts the corridor to the first two beds' use points.
        {"day15",
         "entities",
         {{"\"POSTEL3\" x=\"56\" y=\"96\"", "\"POSTEL3\" x=\"40\" y=\"96\""},
          {"\"POSTEL3B\" x=\"184\" y=\"96\"", "\"POSTEL3B\" x=\"180\" y=\"96\""},
          {"\"POSTEL3\" x=\"56\" y=\"236\"", "\"POSTEL3\" x=\"40\" y=\"236\""},
          {"\"POSTEL3B\" x=\"184\" y=\"236\"", "\"POSTEL3B\" x=\"180\" y=\"236\""},
          {"\"POSTEL3\" x=\"312\" y=\"150\"", "\"POSTEL3\" x=\"310\" y=\"150\""}},
         Rule::Unreached,
         "bed 2"},
        // A medicine set out on a cell nobody walks.
        {"day1", "map", {{"</layer>", walls(10, 10, 14, 14)}}, Rule::OffFloor, "the medicine of bed 1"},
        // The floor before the toy dispenser walled: the doctor stops short of it.
        {"day1", "map", {{"</layer>", walls(16, 22, 5, 7)}}, Rule::OutOfTouch, "the TOY"},
        // The hampers where they stood when the doctor, come to make the third bed of the front room (the
        // fourth of the back room), touched the hamper too and emptied his hands into it instead: the bed
        // stayed unmade and the day never ended.
        {"day2",
         "entities",
         {{"\"VOZIK\" x=\"24\" y=\"310\"", "\"VOZIK\" x=\"456\" y=\"210\""}},
         Rule::TouchesHamper,
         "bed 3, touches a hamper"},
        {"day12",
         "entities",
         {{"\"VOZIK2\" x=\"540\" y=\"350\"", "\"VOZIK2\" x=\"320\" y=\"300\""}},
         Rule::TouchesHamper,
         "bed 4, touches a hamper"},
        // Things pushed off the screen's edges: the hamper past the left, the spray past the right, the
        // drink machine's drink past the top.
        {"day2",
         "entities",
         {{"\"VOZIK\" x=\"24\" y=\"310\"", "\"VOZIK\" x=\"-10\" y=\"310\""}},
         Rule::OffScreen,
         "the VOZIK"},
        {"day2", "entities", {{"\"ANTIV\" x=\"744\"", "\"ANTIV\" x=\"790\""}}, Rule::OffScreen, "the SPREJ"},
        {"day2",
         "entities",
         {{"\"MEDDRINK\" x=\"700\" y=\"96\"", "\"MEDDRINK\" x=\"700\" y=\"-90\""}},
         Rule::OffScreen,
         "the DRINK"},
        // The hamper pushed down behind the status bar.
        {"day2",
         "entities",
         {{"\"VOZIK\" x=\"24\" y=\"310\"", "\"VOZIK\" x=\"24\" y=\"500\""}},
         Rule::OffScreen,
         "the VOZIK"},
    };
    testing_support::TempDir program;
    testing_support::writeDataSetProgram(program, {"mainmenu", "faulty"});
    for (const BrokenLayout& layout : layouts) {
        SCOPED_TRACE(std::string(layout.day) + " " + layout.file);
        for (const char* part : {"defs", "entities", "map"}) {
            std::string text = readShipped(std::string(layout.day) + "_" + part + ".xml");
            ASSERT_FALSE(text.empty());
            if (layout.file == std::string(part))
                for (const auto& [from, to] : layout.edits) {
                    const size_t at = text.find(from);
                    ASSERT_NE(at, std::string::npos) << from;
                    text.replace(at, from.size(), to);
                }
            program.write(std::string("data/maps/medium/faulty_") + part + ".xml", text);
        }
        KPaths::setModulePath(program.path());
        app.startNewGame();
        goTo(1);
        findings.clear();
        checkLevel("faulty");
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
            return f.rule == layout.rule && f.what.find(layout.names) != std::string::npos;
        })) << findings;
    }
    KPaths::setModulePath(testing_support::buildDir());
}

namespace {

// Whether the board's picture, drawn as `board`, shows any pixel that is not see-through inside `region`.
bool hidesAnyOf(const CMapEntity& panel, const Box& board, const Box& region) {
    const TSFrameset* fs = panel.currentFrameset();
    const TSFrame* f = panel.currentFrame();
    if (!fs || !f || !fs->picture()) return false;
    CSurface* surface = fs->picture();
    surface->load();
    std::vector<uint32_t> argb;
    KGraphic* g = surface->picture();
    if (!g || !g->readPixels(argb)) return false;
    const int left = static_cast<int>(std::max(board.left, region.left)),
              right = static_cast<int>(std::min(board.right, region.right)),
              top = static_cast<int>(std::max(board.top, region.top)),
              bottom = static_cast<int>(std::min(board.bottom, region.bottom));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const int px = f->x() + x - static_cast<int>(board.left),
                      py = f->y() + y - static_cast<int>(board.top);
            if (px < 0 || py < 0 || px >= g->width() || py >= g->height()) continue;
            if ((argb[size_t(py) * size_t(g->width()) + size_t(px)] >> 24) != 0) return true;
        }
    return false;
}

// A board that stands at the bottom of the ward, and the entity of a day's file that brings it up that day.
struct BottomBoard {
    const char* broughtBy;
    const char* panel;
    float y;
};

// A patient put straight onto the couch by what the day's file holds, besides the day's arrivals.
struct BroughtPatient {
    const char* broughtBy;
    const char* patient;
    float x, y;
};

} // namespace

// The boards at the bottom of the ward stand over the couch where patients arrive: the tutorial's steps
// while its first patient is in bed (the last of them brings the second patient to the couch), the first
// day's tips after it, and the first germ day's tip. The couch, and every kind of the day's patients on
// each of its seats with what it carries, must show beside each board that can be up that day.
TEST_F(PlacesInView, TheCouchAndItsPatientsShowBesideTheBoardsAtTheBottom) {
    const BottomBoard boards[] = {{"HELPTRIGGER", "TUTORIAL8", 420},
                                  {"HELPTRIGGER", "TIPOUTBREAK", 395},
                                  {"TIPVIRUSTRIGGER", "TIPVIRUS", 425}};
    const BroughtPatient brought[] = {{"HELPTRIGGER", "PACIENT2", 0, 425}};
    KPaths::setModulePath(testing_support::buildDir());
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    int boardsChecked = 0;
    for (uint8_t difficulty = 0; difficulty < 3; ++difficulty) {
        CGameOptions::getInstance()->setDifficulty(difficulty);
        app.startNewGame();
        std::vector<std::string> names;
        for (uint16_t i = 0; i < app.levelList()->size(); ++i)
            names.push_back(app.levelList()->name(i));
        for (const std::string& name : names) {
            const std::string file = CGameOptions::getInstance()->levelFolder() + "/" + name;
            SCOPED_TRACE(file);
            goToLevel(name);
            CLevel* level = app.level();
            std::set<std::string> held;
            std::vector<const CMapEntity_GaucClass*> couches;
            for (CMapEntity* e : level->entities()->entities()) {
                held.insert(e->name());
                if (auto* couch = dynamic_cast<const CMapEntity_GaucClass*>(e)) couches.push_back(couch);
            }
            // What shows on and around the couch.
            std::vector<std::pair<std::string, Box>> shown;
            const auto seat = [&](const std::string& patient, float x, float y) {
                std::unique_ptr<CMapEntity> made = factory->createEntity(patient);
                ASSERT_NE(made, nullptr) << patient;
                made->setPosition(x, y);
                for (size_t i = 0; i < made->contentCount(); ++i) {
                    const CMapEntity* part = made->contentAt(i);
                    // A new arrival fades in: it shows, though not yet at full strength.
                    if (!part->isVisible() || !drawsAnything(*part)) continue;
                    shown.push_back({patient + " (" + part->name() + ") seated at (" +
                                         std::to_string(int(x)) + ", " + std::to_string(int(y)) + ")",
                                     pictureOf(*part)});
                }
            };
            for (const CMapEntity_GaucClass* couch : couches) {
                shown.push_back({couch->name(), pictureOf(*couch)});
                for (int32_t i = 0; i < couch->seatCount(); ++i) {
                    const CSeatTable::Offset at = couch->seatOffset(i);
                    for (const CLevelPacientEntry& entry : level->pacients())
                        seat(entry.name, couch->x() + static_cast<float>(at.x),
                             couch->y() + static_cast<float>(at.y));
                }
            }
            for (const BroughtPatient& b : brought)
                if (held.count(b.broughtBy)) seat(b.patient, b.x, b.y);
            if (HasFatalFailure()) return;
            for (const BottomBoard& b : boards) {
                if (!held.count(b.broughtBy)) continue;
                ++boardsChecked;
                const CMapEntity* panel = factory->findPrototype(b.panel);
                ASSERT_NE(panel, nullptr) << b.panel;
                const Box board = pictureAt(panel->currentFrame(), 0, b.y);
                for (const auto& [what, box] : shown)
                    EXPECT_FALSE(hidesAnyOf(*panel, board, box))
                        << file << ": " << b.panel << " at (0, " << b.y << ") hides " << what << " "
                        << where(box);
            }
        }
    }
    // The tutorial's two and the first germ day's one, in each difficulty.
    EXPECT_EQ(boardsChecked, 3 * 3);
}
