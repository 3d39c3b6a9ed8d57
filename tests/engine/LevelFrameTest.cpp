#include "GridMap.h"
#include "LevelTestSupport.h"

#include <KPaths.h>
#include <core/SharedFlags.h>
#include <engine/CollisionPass.h>
#include <engine/EntitiesCollection.h>
#include <engine/EntityBoxes.h>
#include <engine/Map.h>

#include <algorithm>
#include <map>

namespace {

using level_test::journal;
using level_test::LevelWorld;
using level_test::tag;
using level_test::TestLevelScreen;

// A level built by hand: the world's prototypes and templates, the action queue, an empty map.
struct Scene : testing::Test {
    LevelWorld world;
    TestLevelScreen level;

    Scene() {
        level.setControllerTemplates(&world.templates);
        level.createLevelEntities();
        level.entities()->setMap(level.map());
        level.collisionPass()->init(level.map(), level.entities());
    }

    CMapEntity* add(const std::string& name, float x, float y) {
        auto entity = CMapEntitiesFactory::getInstance()->createEntity(name);
        entity->setPosition(x, y);
        CMapEntity* listed = entity.release();
        level.entities()->addEntity(listed);
        return listed;
    }

    void loadFixtureMap() {
        level.map()->loadTileDefinitions(KPaths::makeFilePath("data\\maps\\fixture_tiles.xml"));
        level.map()->load(KPaths::makeFilePath("data\\maps\\medium\\ward_map.xml"));
    }

    std::vector<std::string> updates() const { return journal().with("update "); }
    std::vector<std::string> events() const { return journal().with("event "); }

    static bool touches(const CMapEntity* a, const CMapEntity* b) {
        return a->hasContact(b) && b->hasContact(a);
    }
    static bool overlaps(const CMapEntity* a, const CMapEntity* b) {
        auto in = [](const CMapEntity* x, const CMapEntity* y) {
            return std::any_of(x->overlaps().begin(), x->overlaps().end(),
                               [&](const auto& r) { return r == y; });
        };
        return in(a, b) && in(b, a);
    }
};

// Adds an entity to the level from its controller's init.
class SpawningController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override {
        return std::make_unique<SpawningController>(*this);
    }
    void init() override {
        journal().lines.push_back("init " + tag(entity()));
        auto child = CMapEntitiesFactory::getInstance()->createEntity("BUTTERFLY1");
        child->setPosition(1, 1);
        collection()->addEntity(child.release());
    }
};

TEST_F(Scene, ControllersAreBoundByNameAndRunTopMostFirst) {
    CMapEntity* p1 = add("PATIENT", 100, 300);
    CMapEntity* p2 = add("PATIENT", 200, 330);
    add("DOCTOR", 300, 280);
    CMapEntity* bed = add("BED", 400, 100);
    add("PLANT", 500, 500);
    CMapEntity* cursor = add("CURSOR", 0, 0);

    level.frame();
    // Bound in list order (the pillow was listed when its bed was cloned); no template, no controller.
    EXPECT_EQ(journal().with("init "),
              (std::vector<std::string>{"init PATIENT@100", "init PATIENT@200", "init DOCTOR@300",
                                        "init PILLOW@400", "init BED@400", "init PLANT@500"}));
    EXPECT_EQ(cursor->controller(), nullptr);
    ASSERT_NE(p1->controller(), nullptr);
    EXPECT_NE(p1->controller(), p2->controller()) << "each entity gets its own clone";
    EXPECT_EQ(p1->controller()->entity(), p1);
    for (size_t i = 0; i < world.templates.size(); ++i)
        EXPECT_EQ(world.templates.at(i)->entity(), nullptr);
    EXPECT_EQ(level.activeControllers()->size(), 6u);

    journal().clear();
    level.frame();
    // Higher depth first (patients, doctor and pillow at 1, bed and plant at 0); within a depth the entity
    // lower on the screen (y plus its sort line) first.
    const std::vector<std::string> order = {"update PATIENT@200", "update PATIENT@100", "update DOCTOR@300",
                                            "update PILLOW@400",  "update PLANT@500",   "update BED@400"};
    EXPECT_EQ(updates(), order);
    level.handleEvent(LevelWorld::moveTo(5, 5));
    std::vector<std::string> eventOrder;
    for (const auto& line : order)
        eventOrder.push_back("event " + line.substr(7));
    EXPECT_EQ(events(), eventOrder) << "events go to the top-most first as well";
    (void)bed;
}

TEST(ControllerList, FindsTheFirstOfANameAndFollowsTheListAsItChanges) {
    CControllerList list;
    auto make = [](const char* name) {
        return std::make_unique<CEntityController>(nullptr, nullptr, nullptr, name);
    };
    EXPECT_EQ(list.findByName("A"), nullptr);
    list.add(make("A"));
    list.add(make("B"));
    list.add(make("A"));
    EXPECT_EQ(list.findByName("A"), list.at(0)) << "the first of equal names";
    EXPECT_EQ(list.findByName("B"), list.at(1));
    EXPECT_EQ(list.findByName("a"), nullptr) << "exact names only";
    EXPECT_EQ(list.findByName("C"), nullptr);
    list.add(make("C"));
    EXPECT_EQ(list.findByName("C"), list.at(3)) << "added after a search";
    ASSERT_NE(list.cloneByName("B"), nullptr);
    EXPECT_EQ(list.cloneByName("B")->name(), "B");
    list.clear();
    EXPECT_EQ(list.findByName("A"), nullptr);
}

TEST_F(Scene, AControllerGoneWithItsEntityIsNoLongerFoundByName) {
    CMapEntity* plant = add("PLANT", 100, 100);
    level.frame();
    CControllerList& active = *level.activeControllers();
    CEntityController* bound = active.findByName("PLANT");
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->entity(), plant);
    plant->setDead(true);
    level.frame();
    level.frame();
    EXPECT_EQ(active.findByName("PLANT"), nullptr);
}

TEST_F(Scene, ControllersOfEqualDepthAndSortLineKeepTheirBindingOrder) {
    // A row of patients on one line, among others of the same depth above and below it.
    std::vector<std::string> row;
    for (int i = 0; i < 24; ++i) {
        const int x = (i * 7) % 24 * 10;
        add("PATIENT", float(x), 100);
        row.push_back("update PATIENT@" + std::to_string(x));
        if (i % 6 == 0) add("PATIENT", 5, float(40 + 30 * (i / 6)));
    }
    level.frame();
    for (int i = 0; i < 3; ++i) {
        journal().clear();
        level.frame();
        std::vector<std::string> onTheLine;
        for (const std::string& line : updates())
            if (line != "update PATIENT@5") onTheLine.push_back(line);
        EXPECT_EQ(onTheLine, row) << "frame " << i;
    }
}

TEST_F(Scene, AnEntityAddedByAControllersInitIsBoundInTheSamePass) {
    level_test::LevelThing::Setup setup;
    setup.name = "SPAWNER";
    CMapEntitiesFactory::getInstance()->registerEntity(std::make_unique<level_test::LevelThing>(setup));
    world.templates.add(std::make_unique<SpawningController>(nullptr, nullptr, nullptr, "SPAWNER"));
    add("SPAWNER", 10, 10);
    level.update();
    EXPECT_EQ(journal().with("init "), (std::vector<std::string>{"init SPAWNER@10", "init BUTTERFLY1@1"}));
    EXPECT_EQ(updates(), std::vector<std::string>{"update BUTTERFLY1@1"}) << "and updated in the same frame";
    EXPECT_FALSE(CGlobals::getInstance()->bindingPending);
}

TEST_F(Scene, AsleepControllersAreNeitherUpdatedNorOfferedEvents) {
    CMapEntity* asleep = add("PATIENT", 100, 300);
    CMapEntity* awake = add("PATIENT", 200, 300);
    level.frame();
    asleep->setActive(false); // paused by default: the game's pause stops it
    awake->setActive(false);
    awake->setPaused(false); // a panel that keeps working while paused
    journal().clear();
    level.frame();
    level.handleEvent(LevelWorld::moveTo(5, 5));
    EXPECT_EQ(updates(), std::vector<std::string>{"update PATIENT@200"});
    EXPECT_EQ(events(), std::vector<std::string>{"event PATIENT@200"});
}

TEST_F(Scene, AControllerGoesTheFrameAfterItsEntityWithoutAnotherUpdate) {
    CMapEntity* leaving = add("PATIENT", 100, 300);
    add("PATIENT", 200, 300);
    level.frame();
    EXPECT_EQ(level.activeControllers()->size(), 2u);

    leaving->setDead(true);
    journal().clear();
    level.frame();
    EXPECT_EQ(journal().count("update PATIENT@100"), 1u) << "still updated in the frame it is removed";
    EXPECT_EQ(level.find("PATIENT", 100), nullptr);

    journal().clear();
    level.frame();
    EXPECT_EQ(updates(), std::vector<std::string>{"update PATIENT@200"});
    EXPECT_EQ(level.activeControllers()->size(), 1u);
}

// Binds the first entity of the list; should the pass come round to it again, it binds it again and empties
// the list, so a pass that wraps its index ends instead of running for ever.
// Lets go of entities that the test owns, before the list that names them goes.
void releaseAll(std::vector<CListedEntity>& list) {
    for (CListedEntity& entry : list)
        entry.release();
}

class WrapWatch : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override { return std::make_unique<WrapWatch>(*this); }
    void init() override {
        ++inits;
        entity()->setHasController(false);
        if (inits > 1) {
            releaseAll(*list);
            list->clear();
        }
    }
    static inline int inits = 0;
    static inline std::vector<CListedEntity>* list = nullptr;
};

TEST(ControllerBinding, ThePassReachesEntitiesPastSixtyFiveThousand) {
    LevelWorld world;
    level_test::LevelThing::Setup setup;
    setup.name = "WATCHED";
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    factory->registerEntity(std::make_unique<level_test::LevelThing>(setup));
    world.templates.add(std::make_unique<WrapWatch>(nullptr, nullptr, nullptr, "WATCHED"));
    std::unique_ptr<CMapEntity> watched = factory->createEntity("WATCHED");
    std::unique_ptr<CMapEntity> bound = factory->createEntity("PLANT");
    std::unique_ptr<CMapEntity> last = factory->createEntity("BUTTERFLY1");
    bound->setHasController(true);

    // One entity listed 65535 times stands in for as many bound ones.
    std::vector<CListedEntity> list;
    list.reserve(65537);
    list.emplace_back(watched.get());
    for (int i = 0; i < 65535; ++i)
        list.emplace_back(bound.get());
    list.emplace_back(last.get());
    WrapWatch::inits = 0;
    WrapWatch::list = &list;
    CControllerList active;
    world.templates.bindNewEntities(active, list, nullptr);

    EXPECT_EQ(WrapWatch::inits, 1) << "the pass came round to its first entity again";
    ASSERT_NE(last->controller(), nullptr) << "the entity at index 65536 got its controller";
    EXPECT_EQ(last->controller()->entity(), last.get());
    EXPECT_EQ(active.size(), 2u);
    active.clear();
    releaseAll(list);
}

TEST_F(Scene, AMapWithoutLayersTakesNoPenaltiesAndTouchesNoTile) {
    ASSERT_TRUE(level.map()->layers().empty());
    CMapEntity* bed = add("BED", 64, 64);
    level.entities()->computePenalties();
    level.frame();
    EXPECT_TRUE(bed->tileContacts().empty());
    EXPECT_FALSE(level.map()->isWalkable(0, 0));
}

TEST_F(Scene, AnEmptySlotInTheEntityListEndsTheBinding) {
    add("PATIENT", 100, 300);
    level.entities()->entities().emplace_back(nullptr);
    testing_support::expectFatal([&] { level.update(); }, "Error pri bindu!", -1);
    level.entities()->entities().pop_back();
}

TEST_F(Scene, DrawOrderIsDepthThenSortLineAndContainersDrawTheirContents) {
    CMapEntity* cursor = add("CURSOR", 5, 6);
    CMapEntity* lower = add("PATIENT", 50, 120);  // feet at 168
    CMapEntity* upper = add("PATIENT", 100, 100); // feet at 148
    CMapEntity* nearBed = add("BED", 300, 50);    // sort line at 130
    CMapEntity* farBed = add("BED", 600, 10);     // sort line at 90
    level.update();
    engine_test::KitCalls calls;
    journal().clear();
    level.draw(true, nullptr);

    std::vector<std::pair<int, int>> drawn;
    for (const auto& c : calls.of(SurfaceKitCall::BlitAlphaRect))
        drawn.emplace_back(c.destX, c.destY);
    // Each bed draws its pillow right after itself; then the patients (depth 1), the action queue's empty
    // picture (depth 5) and the cursor (depth 10) on top of everything.
    const std::vector<std::pair<int, int>> expected = {{600, 10},  {600, 10}, {300, 50}, {300, 50},
                                                       {100, 100}, {50, 120}, {0, 0},    {5, 6}};
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(journal().lines, std::vector<std::string>{"frameLogic"}) << "the level's logic comes last";

    // The list stays in draw order: the collision pass and the searches see it so.
    std::vector<CMapEntity*> tops;
    for (CMapEntity* e : level.entities()->entities())
        if (!e->container() && e->typeId() != CMapEntity_FrontaAkci::kTypeId) tops.push_back(e);
    EXPECT_EQ(tops, (std::vector<CMapEntity*>{farBed, nearBed, upper, lower, cursor}));

    journal().clear();
    level.draw(false, nullptr);
    EXPECT_TRUE(journal().lines.empty()) << "no logic without the flag";
}

TEST_F(Scene, EqualDepthAndSortLineKeepTheirOrder) {
    CMapEntity* a = add("PATIENT", 10, 100);
    CMapEntity* b = add("PATIENT", 300, 100);
    CMapEntity* c = add("PATIENT", 200, 100);
    for (int i = 0; i < 3; ++i) {
        level.draw(false, nullptr);
        std::vector<CMapEntity*> patients;
        for (CMapEntity* e : level.entities()->entities())
            if (e->name() == "PATIENT") patients.push_back(e);
        EXPECT_EQ(patients, (std::vector<CMapEntity*>{a, b, c}));
    }
}

TEST_F(Scene, CollisionPassFindsOverlapsContactsAndWallTiles) {
    loadFixtureMap();
    CMapEntity* cursor = add("CURSOR", 110, 310);
    CMapEntity* p1 = add("PATIENT", 100, 300);
    CMapEntity* p2 = add("PATIENT", 120, 310); // feet overlap p1's, action box clear of the cursor
    CMapEntity* bed = add("BED", 400, 100);
    CMapEntity* pillow = bed->contentAt(1);
    CMapEntity* doctor = add("DOCTOR", 320, 340); // feet over the two pillar cells of row 12
    CMapEntity* plant = add("PLANT", 704, 480);   // over the wall of the second layer
    level.frame();

    EXPECT_TRUE(touches(cursor, p1));
    EXPECT_FALSE(cursor->hasContact(p2));
    EXPECT_TRUE(overlaps(p1, p2));
    EXPECT_FALSE(overlaps(cursor, p1)) << "the cursor's base box is clear of the patient's feet";
    EXPECT_FALSE(bed->hasContact(pillow)) << "one tree never touches itself";
    EXPECT_FALSE(pillow->hasContact(bed));
    EXPECT_TRUE(pillow->overlaps().empty()) << "contained entities have no overlaps";
    EXPECT_EQ(doctor->tileContacts(), std::vector<uint16_t>{5}) << "once, however many cells";
    EXPECT_EQ(plant->tileContacts(), std::vector<uint16_t>{2});
    EXPECT_TRUE(p1->tileContacts().empty());

    // Over the bed and its pillow: both touch the cursor; asleep, the pillow does not, while the free bed
    // touches it whatever its flags.
    cursor->setPosition(405, 105);
    level.frame();
    EXPECT_TRUE(touches(cursor, bed));
    EXPECT_TRUE(touches(cursor, pillow));
    EXPECT_FALSE(cursor->hasContact(p1)) << "the lists are rebuilt";
    bed->setActive(false); // and its pillow with it
    cursor->setPosition(406, 105);
    level.frame();
    EXPECT_TRUE(touches(cursor, bed));
    EXPECT_FALSE(cursor->hasContact(pillow));

    // A frame in which nothing moved does not run the pass.
    cursor->clearContacts();
    level.frame();
    EXPECT_TRUE(cursor->contacts().empty());
    cursor->setPosition(406, 105);
    level.frame();
    EXPECT_TRUE(cursor->hasContact(bed));
}

TEST_F(Scene, OverlapScanOfABoxStopsAtTheFirstPartnerBelowItsLastRow) {
    // In draw order: box A, box B lower by dy, then C (a higher depth, so later) on A's very place. The scan
    // of A's partners goes on past a box that shares A's last row or starts right below it, and stops at one
    // that starts further down, so C is then not reached.
    struct Case {
        int dy;
        bool aMeetsB, aMeetsC;
    } cases[] = {{31, true, true}, {32, false, true}, {33, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("dy " + std::to_string(c.dy));
        CMapEntity* a = add("PLANT", 100, 100);
        CMapEntity* b = add("PLANT", 100, float(100 + c.dy));
        CMapEntity* onA = add("BUTTERFLY1", 100, 100);
        level.draw(false, nullptr);
        level.collisionPass()->run();
        EXPECT_EQ(overlaps(a, b), c.aMeetsB);
        EXPECT_EQ(overlaps(a, onA), c.aMeetsC);
        for (CMapEntity* e : {a, b, onA})
            e->setDead(true);
        level.entities()->removeDead();
    }
}

TEST_F(Scene, ContactsSkipOneTreeExceptBetweenItsTopAndItsDeeperEntities) {
    // A tray on a table holds a cup; a lamp stands on the table too. The tray keeps the table's depth and
    // sits higher, so it comes before its container in the list.
    CMapEntity* table = add("PLANT", 200, 200);
    auto* factory = CMapEntitiesFactory::getInstance();
    CMapEntity* tray = factory->createEntity("BUTTERFLY1").release();
    CMapEntity* cup = factory->createEntity("BUTTERFLY2").release();
    CMapEntity* lamp = factory->createEntity("BUTTERFLY3").release();
    tray->addEntity(cup, true, true);
    table->addEntity(tray, true, true);
    table->addEntity(lamp, true, true);
    tray->setDepth(0, false);
    tray->setRelativeY(-8, false);
    CMapEntity* cursor = add("CURSOR", 210, 210);
    level.draw(false, nullptr);
    const std::vector<CListedEntity>& list = level.entities()->entities();
    ASSERT_LT(std::find(list.begin(), list.end(), tray), std::find(list.begin(), list.end(), table));
    level.collisionPass()->run();

    EXPECT_TRUE(touches(table, cup)) << "the top of the tree and a grandchild";
    EXPECT_FALSE(tray->hasContact(cup)) << "nor its own container";
    EXPECT_FALSE(cup->hasContact(tray));
    EXPECT_FALSE(table->hasContact(tray)) << "nor a direct content listed before its container";
    EXPECT_FALSE(tray->hasContact(table));
    EXPECT_FALSE(table->hasContact(lamp)) << "nor a direct content listed after it";
    EXPECT_FALSE(tray->hasContact(lamp)) << "nor two entities further down one tree";
    EXPECT_FALSE(cup->hasContact(lamp));
    for (CMapEntity* e : {table, tray, cup, lamp})
        EXPECT_TRUE(touches(cursor, e)) << e->name();
}

TEST_F(Scene, EveryPairOfACrowdIsWeighedAndContactsKeepTheListOrder) {
    // A crowd on a small floor: figures, beds with their pillows (some beds asleep), boxes, pointers and
    // boxes carried by others, all at scattered places. Every entity's contacts are exactly the partners the
    // pairwise rule gives, in the order of the list (earlier partners first, as the scan of each pair in
    // list order finds them).
    auto* factory = CMapEntitiesFactory::getInstance();
    const char* names[] = {"PATIENT", "BED", "PLANT", "BUTTERFLY1", "CURSOR", "DOCTOR", "BUTTERFLY2", "POST"};
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    std::vector<CMapEntity*> crowd;
    for (int i = 0; i < 60; ++i) {
        CMapEntity* e = add(names[next(8)], float(next(260)) - 20.0f, float(next(200)));
        if (e->name() == "BED" && next(2)) e->setActive(false);
        if (!crowd.empty() && next(4) == 0) {
            CMapEntity* carried = factory->createEntity("BUTTERFLY3").release();
            crowd[next(uint32_t(crowd.size()))]->addEntity(carried, true, true);
        }
        crowd.push_back(e);
    }
    // Edges: a post and a box starting on its column (the post listed first); two boxes sharing only the
    // last column of the one listed first, and two that only meet.
    CMapEntity* post = add("POST", 400, 300);
    CMapEntity* onPost = add("PLANT", 400, 290);
    CMapEntity* left = add("PLANT", 500, 300);
    CMapEntity* right = add("PLANT", 531, 310);
    CMapEntity* beyond = add("PLANT", 563, 300);
    level.collisionPass()->run();
    EXPECT_TRUE(touches(post, onPost));
    EXPECT_TRUE(touches(left, right));
    EXPECT_FALSE(right->hasContact(beyond));

    const std::vector<CListedEntity>& list = level.entities()->entities();
    std::map<const CMapEntity*, std::vector<const CMapEntity*>> expected;
    auto note = [&expected](const CMapEntity* to, const CMapEntity* partner) {
        auto& l = expected[to];
        if (std::find(l.begin(), l.end(), partner) == l.end()) l.push_back(partner);
    };
    auto awake = [](const CMapEntity* e) { return e->isActive() || !e->isPaused(); };
    int pairs = 0, contained = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        contained += list[i]->container() != nullptr;
        for (size_t j = i + 1; j < list.size(); ++j) {
            const CMapEntity *a = list[i], *b = list[j];
            const PlacedBox A = placedActionBox(*a), B = placedActionBox(*b);
            if (A.empty() || B.empty() || !rectanglesOverlap(A, B)) continue;
            const bool apart =
                a->root() != b->root() && b->container() != a && a->container() != b && awake(a) && awake(b);
            if (!apart && (a->root() || b->root())) continue;
            ++pairs;
            note(b, a);
            note(a, b);
        }
    }
    ASSERT_GT(pairs, 100) << "a crowd, not a sparse floor";
    ASSERT_GT(contained, 10);
    for (const CMapEntity* e : list) {
        std::vector<const CMapEntity*> found;
        for (const auto& ref : e->contacts())
            found.push_back(ref.get());
        EXPECT_EQ(found, expected[e]) << e->name() << " at " << e->x() << ", " << e->y();
    }
}

TEST_F(Scene, TileContactsReachTheLastColumnAndTheLastRow) {
    // Floor everywhere but two walls: one in the last column, one in the last row.
    std::vector<std::string> rows(kMapRows, std::string(kMapColumns, '.'));
    rows[5][24] = '#';
    rows[18][5] = '#';
    GridMap grid(rows);
    level.collisionPass()->init(&grid.map(), level.entities());
    CMapEntity* right = add("PLANT", 24 * 32, 5 * 32);
    CMapEntity* bottom = add("PLANT", 5 * 32, 18 * 32);
    CMapEntity* inside = add("PLANT", 10 * 32, 10 * 32);
    level.collisionPass()->run();
    EXPECT_EQ(right->tileContacts(), std::vector<uint16_t>{2});
    EXPECT_EQ(bottom->tileContacts(), std::vector<uint16_t>{2});
    EXPECT_TRUE(inside->tileContacts().empty());
}

TEST(CollisionPass, RectanglesOverlapOnSharedPixelsOnly) {
    struct Case {
        int16_t a[4], b[4];
        bool overlap;
    } cases[] = {
        {{0, 0, 10, 10}, {9, 9, 10, 10}, true},   {{0, 0, 10, 10}, {10, 0, 10, 10}, false},
        {{0, 0, 10, 10}, {0, 10, 10, 10}, false}, {{5, 5, 2, 2}, {0, 0, 10, 10}, true},
        {{0, 0, 10, 10}, {-5, -5, 6, 6}, true},   {{0, 0, 10, 10}, {-5, -5, 5, 5}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rectanglesOverlap(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3]),
                  c.overlap);
        EXPECT_EQ(rectanglesOverlap(c.b[0], c.b[1], c.b[2], c.b[3], c.a[0], c.a[1], c.a[2], c.a[3]),
                  c.overlap);
    }
}

TEST_F(Scene, RemoveDeadTakesLeavesFirstAndTheirContainersInTheSameCall) {
    CMapEntity* cursor = add("CURSOR", 405, 105);
    CMapEntity* bed = add("BED", 400, 100);
    EntityRef<CMapEntity> pillow = bed->contentAt(1);
    level.frame();
    ASSERT_TRUE(cursor->hasContact(bed));
    bed->setDead(true);
    EXPECT_TRUE(pillow->isDead()) << "flagging is recursive";
    level.entities()->removeDead();
    EXPECT_EQ(level.find("BED"), nullptr);
    EXPECT_EQ(level.find("PILLOW"), nullptr);
    EXPECT_FALSE(pillow);
    EXPECT_TRUE(cursor->contacts().empty()) << "a removed entity leaves every contact list";
}

TEST_F(Scene, DeadContainerWaitsForALivingListedContentAndTakesUnlistedOnesAlong) {
    CMapEntity* bed = add("BED", 400, 100);
    bed->setDead(true);
    // Added after the bed was flagged: listed and alive.
    CMapEntity* late = CMapEntitiesFactory::getInstance()->createEntity("PLANT").release();
    bed->addEntity(late, true, true);
    level.entities()->removeDead(); // returns: the bed waits
    EXPECT_EQ(level.find("BED"), bed);
    EXPECT_EQ(level.find("PILLOW"), nullptr);

    // Not listed: goes with its container.
    EntityRef<CMapEntity> hidden = CMapEntitiesFactory::getInstance()->createEntity("PLANT").release();
    bed->addEntity(hidden.get(), false, true);
    late->setDead(true);
    level.entities()->removeDead();
    EXPECT_EQ(level.find("BED"), nullptr);
    EXPECT_FALSE(hidden);
}

TEST_F(Scene, DeadContainerWaitsForAListedContentAtAnyDepthAndTheWalkGoesOn) {
    // A living patient, listed before the bed, sits on a tray that the bed holds without listing it.
    CMapEntity* patient = add("PATIENT", 50, 50);
    CMapEntity* bed = add("BED", 400, 100);
    CMapEntity* plant = add("PLANT", 600, 400);
    bed->setDead(true);
    plant->setDead(true);
    CMapEntity* tray = CMapEntitiesFactory::getInstance()->createEntity("PLANT").release();
    bed->addEntity(tray, false, false);
    tray->addEntity(patient, false, false);
    ASSERT_FALSE(patient->isDead()) << "it came after the bed was flagged";
    EntityRef<CMapEntity> patientRef = patient, trayRef = tray, plantRef = plant;

    level.entities()->removeDead();
    ASSERT_TRUE(patientRef) << "a living listed grandchild keeps its dead bed waiting";
    EXPECT_EQ(level.find("BED"), bed);
    EXPECT_EQ(level.find("PATIENT"), patient);
    EXPECT_EQ(level.find("PILLOW"), nullptr) << "the bed's dead pillow goes meanwhile";
    EXPECT_FALSE(plantRef) << "a dead entity after the waiting bed is still reached";

    patient->setDead(true);
    level.entities()->removeDead();
    EXPECT_FALSE(patientRef);
    EXPECT_FALSE(trayRef) << "the unlisted tray goes with its bed";
    EXPECT_EQ(level.find("BED"), nullptr);
}

// Takes the first content of the first bed out of the level in the middle of the controller pass.
class PluckingController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override {
        return std::make_unique<PluckingController>(*this);
    }
    void update() override {
        CMapEntity* bed = collection()->findByTypeId(level_test::kBedType);
        if (bed && bed->hasContents()) bed->removeEntity(bed->contentAt(1));
    }
};

TEST_F(Scene, AListedContentRemovedInMidFrameLeavesTheList) {
    level_test::LevelThing::Setup setup;
    setup.name = "PLUCKER";
    CMapEntitiesFactory::getInstance()->registerEntity(std::make_unique<level_test::LevelThing>(setup));
    world.templates.add(std::make_unique<PluckingController>(nullptr, nullptr, nullptr, "PLUCKER"));
    CMapEntity* cursor = add("CURSOR", 405, 105);
    CMapEntity* bed = add("BED", 400, 100);
    EntityRef<CMapEntity> pillow = bed->contentAt(1);
    const CMapEntity* pillowAddress = pillow.get();
    add("PLUCKER", 10, 10);

    level.frame();
    EXPECT_FALSE(pillow);
    EXPECT_FALSE(bed->hasContents());
    const std::vector<CListedEntity>& list = level.entities()->entities();
    EXPECT_EQ(std::count(list.begin(), list.end(), pillowAddress), 0) << "a deleted content stays in no list";
    // The frames that follow walk the list: binding, collision pass, controller pass, remove-dead pass.
    cursor->setPosition(406, 105);
    level.frame();
    level.frame();
    EXPECT_TRUE(cursor->hasContact(bed));
    EXPECT_EQ(level.names(), (std::vector<std::string>{"PLUCKER", "BED", "FRONTAAKCI", "CURSOR"}));
}

TEST_F(Scene, FindsAndActivationFollowTheListOrder) {
    CMapEntity* p1 = add("PATIENT", 100, 300);
    CMapEntity* p2 = add("PATIENT", 200, 300);
    CMapEntity* bed = add("BED", 400, 100);
    CMapEntitiesCollection* c = level.entities();
    EXPECT_EQ(c->findByTypeId(level_test::kPatientType), p1);
    EXPECT_EQ(c->findLastByKind(level_test::kPatientKind), p2);
    EXPECT_TRUE(c->containsKind(level_test::kBedKind));
    EXPECT_FALSE(c->containsKind(99));

    c->deactivateAllExcept(p2);
    EXPECT_FALSE(p1->isActive());
    EXPECT_TRUE(p2->isActive());
    EXPECT_FALSE(bed->contentAt(1)->isActive()) << "contents follow their container";
    c->activate(p1);
    EXPECT_TRUE(p1->isActive());
    p2->setPaused(false);
    c->activateAll();
    c->deactivatePaused();
    EXPECT_FALSE(p1->isActive());
    EXPECT_TRUE(p2->isActive());
}

} // namespace
