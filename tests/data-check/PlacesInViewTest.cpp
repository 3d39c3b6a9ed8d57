// Every place where the ward sets something down for the player to see and click, on every shipped level
// with a doctor in every difficulty: the medicines the counter sets out for the beds, the item each
// dispenser shows, the spray in its stand, the dirty sheets on each bed and the hamper they go into. Each
// must be drawn over nothing that hides it, lie on the screen above the status bar, and be reachable: the
// doctor, sent where a click on it sends him, arrives where he touches it. Medicines set out on the floor
// must lie on floor he can walk. And wherever the doctor can walk, he is never drawn standing on a
// counter's top.
//
// What hides a thing is worked out from the level as loaded, with the engine's own draw order: a picture
// of anything the level file placed (with what it carries) drawn after the thing and over its box. Nothing
// is named: the furniture is whatever the files place.
#include "LayoutBoxes.h"
#include "app/GameWorld.h"

#include <engine/EntitiesCollection.h>
#include <engine/EntityBoxes.h>
#include <engine/Map.h>
#include <engine/PathFinder.h>
#include <equipment/Automat.h>
#include <equipment/Lekarna.h>
#include <equipment/Postel.h>
#include <equipment/Vozik.h>
#include <equipment/Zidle.h>
#include <screens/StatusBar.h>
#include <ward/Doctor.h>

#include <KGraphic.h>
#include <engine/SurfaceManager.h>

#include <deque>
#include <map>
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
            EXPECT_TRUE(p.picture.left >= 0 && p.picture.top >= 0 && p.picture.right <= 800 &&
                        p.picture.bottom <= panelTop)
                << file << ": " << p.what << " " << where(p.picture)
                << " is off the screen or under the bar at " << panelTop;
            // Drawn over by nothing the level placed.
            bool after = false;
            for (const Drawn& d : order) {
                const bool own = p.within && d.top == p.within;
                if (own) after = true; // the thing is drawn last of its own tree
                const bool drawnLater = p.within ? after && !own : drawsAfter(*d.top, p);
                if (!drawnLater || !placed.count(d.entity) || d.top == doctor.entity) continue;
                if (d.entity->alpha() == 0.0f || !drawsAnything(*d.entity)) continue;
                const Box b = pictureOf(*d.entity);
                EXPECT_FALSE(b.meets(p.picture))
                    << file << ": " << p.what << " " << where(p.picture) << " lies under " << d.entity->name()
                    << " " << where(b) << " (of " << d.top->name() << ")";
            }
            checkReach(file, p, doctor, *level->map());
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
    // on arrival touches the thing.
    void checkReach(const std::string& file, const Place& p, const Doctor& doctor, const CMap& map) {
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
        EXPECT_TRUE(arrived) << file << ": the doctor cannot walk to " << p.what << " (cell " << toX << ", "
                             << toY << ")";
        if (!arrived) return;
        const float feetX = static_cast<float>(toX * 32 + 16), feetY = static_cast<float>(toY * 32 + 16);
        if (p.byUsePoint)
            EXPECT_TRUE(std::abs(feetX - p.useX) < 16 && std::abs(feetY - p.useY) < 16)
                << file << ": the doctor stops at (" << feetX << ", " << feetY << "), off the use point ("
                << p.useX << ", " << p.useY << ") of " << p.what;
        else
            EXPECT_TRUE(doctor.actionWithFeetAt(feetX, feetY).meets(p.touch))
                << file << ": the doctor stops at (" << feetX << ", " << feetY << ") out of touch of "
                << p.what;
        if (p.onFloor) {
            const float footX = (p.picture.left + p.picture.right) / 2, footY = p.picture.bottom - 1;
            EXPECT_TRUE(passable(map, static_cast<int>(footX / 32), static_cast<int>(footY / 32)))
                << file << ": " << p.what << " lies on a cell nobody walks (" << footX << ", " << footY
                << ")";
        }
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
                EXPECT_FALSE(over && pictureOf(*counter).holds(feetX, feetY))
                    << file << ": the doctor can stand on " << counter->name() << " "
                    << where(pictureOf(*counter)) << " with his feet at (" << feetX << ", " << feetY << ")";
            }
        }
    }

    int levelsChecked = 0;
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
            checkLevel(file);
            if (HasFatalFailure()) return;
        }
    }
    // Every day of the four wards and the tutorial day, in each difficulty.
    EXPECT_EQ(levelsChecked, 3 * 33);
}
