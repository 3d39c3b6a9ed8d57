// The doctor: what his two hands hold and how they look, his look from the progress record, and his walk:
// clicks queue walks, the walk at the head of the queue is carried out cell by cell around walls, a right
// click stops him at the end of his cell step, and arrival never stalls at high frame rates.
#include "equipment/TestWard.h"
#include "support/LogCapture.h"

#include <core/PlayerProgress.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <equipment/Kurzor.h>
#include <equipment/Lek.h>
#include <equipment/Lekarna.h>
#include <ward/Doctor.h>
#include <ward/LevelGame.h>
#include <ward/PlayerController.h>

#include <algorithm>
#include <cmath>

namespace {

using testing_support::LogCapture;

constexpr const char* kCursor = "<entity name=\"KURZOR\" x=\"400\" y=\"300\"/>";

class Doctor : public TestWard {
protected:
    void TearDown() override {
        setUpgradeLevelReader(nullptr);
        TestWard::TearDown();
    }
    // A level of our own: floor everywhere, and a wall (tile 2) in each listed cell.
    void loadWard(const std::string& entities, const std::vector<std::pair<int, int>>& walls = {}) {
        writeProgramFolder(program, {LevelSpec("menu"), LevelSpec("ward", 0, false, entities)});
        program.write("data/maps/tiles.xml",
                      "<tiledef src=\"tiles.png\">\n"
                      "  <tileSprite name=\"FLOOR\" x=\"0\" y=\"0\"/>\n"
                      "  <tile name=\"floor\" id=\"1\" walkable=\"1\" special=\"0\" tileSprite=\"FLOOR\"/>\n"
                      "  <tile name=\"wall\" id=\"2\" walkable=\"0\" special=\"0\" tileSprite=\"FLOOR\"/>\n"
                      "</tiledef>\n");
        std::string map = "<map name=\"ward\"><layer name=\"floor\" bgtiles=\"1\">";
        for (auto [x, y] : walls)
            map += "<tile id=\"2\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>";
        program.write("data/maps/medium/ward_map.xml", map + "</layer></map>\n");
        KPaths::setModulePath(program.path());
        app.startNewGame();
        goTo(1);
        KPaths::setModulePath(testing_support::buildDir());
        frame();
    }
    CMapEntity_Player* doctor() const { return first<CMapEntity_Player>(); }
    CPlayerController* control() const { return dynamic_cast<CPlayerController*>(doctor()->controller()); }
    void rightClick() {
        InputEventRecord e;
        e.type = K_EVENT_MOUSEDOWN;
        e.button = K_BUTTON_RIGHT;
        app.level()->handleEvent(e);
    }
    std::pair<int, int> feetCell() const {
        const TSFrame* f = doctor()->currentFrame();
        const int fx = f->baseX() + static_cast<int16_t>(doctor()->x()) + f->baseWidth() / 2;
        const int fy = f->baseY() + static_cast<int16_t>(doctor()->y()) + f->baseHeight() / 2;
        return {fx / 32, fy / 32};
    }
    // A click on the bed served from cell (cx, cy).
    void clickBedServedFrom(int cx, int cy) { press(cx * 32 + 16 - 120 + 40, cy * 32 + 16 - 100 + 46); }
    size_t walks() const {
        size_t n = 0;
        for (const auto& a : queue()->queued())
            if (a->code == ACTION_WALK) ++n;
        return n;
    }
    std::vector<int32_t> firstWalk() const {
        for (const auto& a : queue()->queued())
            if (a->code == ACTION_WALK) return a->parameters;
        return {};
    }
    // Frames until the doctor stands idle with no target and no walk queued (at most limit).
    int walkUntilStill(int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            frame();
            if (doctor()->targetX == -1 && walks() == 0 &&
                doctor()->doctorState == CMapEntity_Player::DoctorIdle)
                return i;
        }
        return -1;
    }
    // Something to carry that the cursor can touch (it has an action box).
    CMapEntity* touchableItem() {
        return new CMapEntity_Game(
            0, 0, false,
            SEntitySetup{.typeId = 9999, .name = "THING", .sprite = "PLAYER1", .frameset = "DOWN"});
    }
    CMapEntity* item(const std::string& name) {
        return CMapEntitiesFactory::getInstance()->createEntity(name).release();
    }
};

int32_t fixedUpgrades(const CPlayerProgress&, uint16_t typeId) {
    switch (typeId) {
    case kUpgradeCharisma:
        return 3;
    case kUpgradeWalkSpeed:
        return 4;
    default:
        return -1;
    }
}

} // namespace

TEST(DoctorLook, SpriteNameFromUpgradeLevelAndGender) {
    struct Case {
        int32_t level;
        bool male;
        const char* name;
    } const cases[] = {{-1, false, "PLAYER1"}, {0, false, "PLAYER2"}, {1, false, "PLAYER3"},
                       {2, true, "MPLAYER4"},  {3, false, "PLAYER5"}, {4, true, "MPLAYER5"},
                       {5, false, "PLAYER1"},  {-1, true, "MPLAYER1"}};
    for (const Case& c : cases)
        EXPECT_EQ(doctorSpriteName("PLAYER", c.level, c.male), c.name) << c.level;
    EXPECT_EQ(doctorSpriteName("STETO", 2, false), "STETO4");
    const float speeds[] = {6.0f, 7.0f, 8.0f, 9.0f, 10.5f, 12.0f, 6.0f};
    for (int level = -1; level <= 5; ++level)
        EXPECT_EQ(CPlayerController::walkSpeedForUpgrade(level), speeds[level + 1]) << level;
}

TEST_F(Doctor, LookAndPaceFollowTheRecordWhenCloned) {
    loadWard(doctorAt(5, 5) + kCursor);
    EXPECT_EQ(doctor()->bodySpriteName, "PLAYER1");
    EXPECT_EQ(doctor()->leftHand()->sprite()->name(), "PLAYER1LEFTDOWN");
    EXPECT_EQ(doctor()->walkSpeed, 6.0f);
    setUpgradeLevelReader(fixedUpgrades);
    app.playerProgress()->setGender(1);
    loadWard(doctorAt(5, 5) + kCursor);
    EXPECT_EQ(doctor()->bodySpriteName, "MPLAYER5");
    EXPECT_EQ(doctor()->sprite()->name(), "MPLAYER5");
    EXPECT_EQ(doctor()->leftHand()->sprite()->name(), "MPLAYER5LEFTDOWN");
    EXPECT_EQ(doctor()->shoesSprite()->name(), "MSHOES5");
    EXPECT_EQ(doctor()->stethoscopeSprite()->name(), "MSTETO1");
    EXPECT_EQ(doctor()->walkSpeed, 12.0f);
}

TEST_F(Doctor, HandsHoldOneItemEachLeftFirst) {
    loadWard(doctorAt(5, 5) + kCursor);
    CMapEntity_Player* d = doctor();
    ASSERT_EQ(d->contentCount(), 3u);
    EXPECT_EQ(d->contentAt(1)->typeId(), 600);
    EXPECT_EQ(d->contentAt(2)->typeId(), 601);
    CMapEntity* first = item("OK");
    d->addToHand(first, true);
    EXPECT_TRUE(d->leftHand()->contains(first));
    EXPECT_EQ(d->leftHand()->sprite()->name(), "PLAYER1LEFTUP");
    EXPECT_EQ(d->rightHand()->sprite()->name(), "PLAYER1RIGHTDOWN");
    EXPECT_FALSE(d->isFull());
    CMapEntity* second = d->spawnChild("OK");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(d->rightHand()->contains(second));
    EXPECT_EQ(d->rightHand()->sprite()->name(), "PLAYER1RIGHTUP");
    EXPECT_TRUE(d->isFull());
    CMapEntity* third = item("OK");
    d->addToHand(third, true);
    EXPECT_EQ(third->container(), nullptr);
    EXPECT_EQ(d->spawnChild("OK"), nullptr);
    delete third;

    // Searching by type id skips an item flagged for removal and finds the one in the other hand.
    first->setDead();
    EXPECT_EQ(d->findChildByTypeId(50), second);

    // Giving away the right hand's item lowers only the right hand.
    CMapEntity* receiver = d->leftHand(); // any container outside the item's tree
    (void)receiver;
    ASSERT_TRUE(d->dropFromHand(second));
    EXPECT_EQ(second->container(), nullptr);
    EXPECT_EQ(d->rightHand()->sprite()->name(), "PLAYER1RIGHTDOWN");
    EXPECT_EQ(d->leftHand()->sprite()->name(), "PLAYER1LEFTUP");
    second->setDead();
}

// The log names the hand each item went to, what a tester reads to follow the doctor's hands; an item
// that finds both hands full is not taken and not logged.
TEST_F(Doctor, EachItemTakenIsLoggedWithTheHandThatHoldsIt) {
    loadWard(doctorAt(5, 5) + kCursor);
    CMapEntity_Player* d = doctor();
    std::vector<std::string> hands;
    {
        LogCapture log;
        for (int i = 0; i < 3; ++i) {
            CMapEntity* taken = item("OK");
            d->addToHand(taken, true);
            if (!taken->container()) delete taken;
        }
        for (const std::string& line : log.lines())
            if (line.rfind("Adding object to ", 0) == 0) hands.push_back(line);
    }
    EXPECT_EQ(hands, (std::vector<std::string>{"Adding object to LEFT HAND", "Adding object to RIGHT HAND"}));
}

TEST_F(Doctor, RemovingAnItemThroughItsHandLowersItWithoutLooping) {
    loadWard(doctorAt(5, 5) + kCursor);
    CMapEntity_Player* d = doctor();
    CMapEntity* held = item("OK");
    d->addToHand(held, true);
    // The remove-dead pass asks the item's container, the hand, which passes the request to the doctor.
    held->setDead();
    frame();
    EXPECT_FALSE(d->leftHand()->hasContents());
    EXPECT_EQ(d->leftHand()->sprite()->name(), "PLAYER1LEFTDOWN");
}

TEST_F(Doctor, ItemsSitOnTheHoldPointOfTheHandsFrameset) {
    loadWard(doctorAt(5, 5) + kCursor);
    CMapEntity_Player* d = doctor();
    d->setFrameset("UP"); // index 3 in the doctor's hand sprites
    CMapEntity* held = item("OK");
    d->addToHand(held, true);
    auto* hand = dynamic_cast<CMapEntity_PlayerHand*>(d->leftHand());
    ASSERT_EQ(hand->sprite()->currentFramesetIndex(), 0); // spawned items put the hand on "DOWN"
    const TSFrame* f = held->currentFrame();
    EXPECT_EQ(held->relativeX(), 58 - f->width() / 2);
    EXPECT_EQ(held->relativeY(), 30 - f->height() / 2);
    d->setFrameset("UP");
    ASSERT_EQ(hand->sprite()->currentFramesetIndex(), 3);
    EXPECT_EQ(held->relativeX(), 5 - held->currentFrame()->width() / 2);
    d->setFrameset("LEFT");
    EXPECT_EQ(held->relativeX(), 58 - held->currentFrame()->width() / 2);
    EXPECT_EQ(hand->holdPoint(4), std::make_pair(-1, -1));
}

TEST_F(Doctor, ClicksQueueAWalkToTheCellOfWhatWasClicked) {
    // A bed at (320, 64) uses the point (440, 164): cell (13, 5).
    loadWard(doctorAt(3, 12) + "<entity name=\"POSTEL1\" x=\"320\" y=\"64\"/>" +
             "<entity name=\"ZIDLE\" x=\"600\" y=\"300\"/>" + kCursor);
    CMapEntity_Player* d = doctor();
    CMapEntity* held = item("OK");
    d->addToHand(held, true);
    frame();
    struct Case {
        const char* what;
        int x, y;
        std::vector<int32_t> walk; // empty: nothing queued
    } const cases[] = {
        {"empty floor: nothing under the cursor", 700, 100, {}},
        {"the doctor himself", 3 * 32 + 16, 12 * 32 - 30, {}},
        {"the item in his hand", static_cast<int>(held->x()) + 4, static_cast<int>(held->y()) + 4, {}},
        {"the examination chair", 620, 330, {}},
        {"the bed: its use point's cell", 360, 110, {13 * 32 + 16, 5 * 32 + 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rightClick();
        press(c.x, c.y);
        EXPECT_EQ(firstWalk(), c.walk);
    }
}

TEST_F(Doctor, AClickOnAThingInsideAPathBlockingHolderWalksToTheHoldersUsePoint) {
    for (bool blocks : {true, false}) {
        SCOPED_TRACE(blocks ? "holder blocks paths" : "holder open");
        loadWard(doctorAt(3, 12) + kCursor);
        // A holder at (400, 200), used from (430, 350): cell (13, 10).
        auto* holder = new CMapEntity_Game(
            0, 0, blocks,
            SEntitySetup{.typeId = 9998, .name = "HOLDER", .sprite = "PLAYER1", .frameset = "DOWN"});
        holder->setPosition(400, 200);
        holder->setUsePoint(30, 150);
        app.level()->entities()->addEntity(holder);
        CMapEntity* thing = touchableItem();
        holder->addEntity(thing, true, true);
        thing->setRelativeX(300, false);
        thing->setRelativeY(0, false);
        frame();
        const int x = static_cast<int>(thing->x()) + 40, y = static_cast<int>(thing->y()) + 60;
        press(x, y);
        ASSERT_TRUE(first<CMapEntity_Kurzor>()->hasContact(thing));
        ASSERT_FALSE(first<CMapEntity_Kurzor>()->hasContact(holder));
        const std::vector<int32_t> cursorCell{(x / 32) * 32 + 16, (y / 32) * 32 + 16};
        EXPECT_EQ(firstWalk(), blocks ? (std::vector<int32_t>{13 * 32 + 16, 10 * 32 + 16}) : cursorCell);
    }
}

TEST_F(Doctor, AClickOnWhatHeCarriesOverABedQueuesNothing) {
    loadWard(doctorAt(3, 12) + "<entity name=\"POSTEL1\" x=\"320\" y=\"64\"/>" + kCursor);
    CMapEntity_Player* d = doctor();
    CMapEntity* held = touchableItem();
    d->addToHand(held, true);
    // In front of the bed, the item in his hand lies over the bed: the bed does not make it a walk.
    d->setPosition(300, 50);
    frame();
    press(static_cast<int>(held->x()) + 40, static_cast<int>(held->y()) + 60);
    ASSERT_TRUE(held->hasContact(first<CMapEntity_PostelClass>()));
    EXPECT_TRUE(firstWalk().empty());
}

TEST_F(Doctor, WalksQueuedWalksInClickOrderAroundWalls) {
    // A wall across column 8 from row 2 to row 14 with a gap at the bottom (row 15 and below).
    std::vector<std::pair<int, int>> wall;
    for (int row = 0; row <= 14; ++row)
        wall.push_back({8, row});
    loadWard(doctorAt(4, 5) + "<entity name=\"POSTEL1\" x=\"320\" y=\"64\"/>" +
                 "<entity name=\"POSTEL1\" x=\"40\" y=\"300\"/>" + kCursor,
             wall);
    CMapEntity_Player* d = doctor();
    press(360, 110); // bed 1: cell (13, 5), behind the wall
    press(80, 340);  // bed 2: cell (5, 12)
    ASSERT_EQ(walks(), 2u);
    std::vector<std::pair<int, int>> visited;
    for (int i = 0; i < 600 && walks() > 0; ++i) {
        frame();
        const auto cell = feetCell();
        ASSERT_FALSE(cell.first == 8 && cell.second <= 14) << "stood in the wall at row " << cell.second;
        if (visited.empty() || visited.back() != cell) visited.push_back(cell);
        if (cell == std::make_pair(13, 5) && walks() == 1) break;
    }
    ASSERT_NE(std::find(visited.begin(), visited.end(), std::make_pair(13, 5)), visited.end());
    // He went round the bottom of the wall.
    EXPECT_NE(std::find(visited.begin(), visited.end(), std::make_pair(8, 15)), visited.end());
    ASSERT_GE(walkUntilStill(), 0);
    EXPECT_EQ(feetCell(), std::make_pair(5, 12));
    EXPECT_EQ(d->targetX, -1);
}

TEST_F(Doctor, FacesTheWayOfHisNextCell) {
    struct Case {
        int cx, cy;
        const char* frameset;
    } const cases[] = {{14, 10, "RIGHT"}, {6, 10, "LEFT"},  {10, 6, "UP"},
                       {10, 14, "DOWN"},  {14, 6, "RIGHT"}, {6, 14, "LEFT"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameset);
        loadWard(doctorAt(10, 10) + kCursor);
        CMapEntity_Player* d = doctor();
        d->setFrameset("VYSETRENI");
        d->targetX = c.cx * 32 + 16;
        d->targetY = c.cy * 32 + 16;
        frame();
        ASSERT_EQ(d->doctorState, CMapEntity_Player::DoctorWalking);
        EXPECT_EQ(d->currentFrameset()->name(), c.frameset);
    }
}

TEST_F(Doctor, RightClickEmptiesTheQueueAndStopsAtTheEndOfTheCellStep) {
    loadWard(doctorAt(2, 10) + bedServedFrom(20, 10) + bedServedFrom(20, 16) + kCursor);
    clickBedServedFrom(20, 10);
    clickBedServedFrom(20, 16);
    ASSERT_EQ(walks(), 2u);
    for (int i = 0; i < 30; ++i)
        frame();
    ASSERT_EQ(doctor()->doctorState, CMapEntity_Player::DoctorWalking);
    rightClick();
    EXPECT_EQ(walks(), 0u);
    EXPECT_EQ(doctor()->targetX, -1);
    ASSERT_GE(walkUntilStill(20), 0);
    const float stopX = doctor()->x();
    for (int i = 0; i < 50; ++i)
        frame();
    EXPECT_EQ(doctor()->x(), stopX);
    // He stands on a cell centre, not somewhere along his way.
    const TSFrame* f = doctor()->currentFrame();
    EXPECT_EQ((f->baseX() + static_cast<int>(doctor()->x()) + f->baseWidth() / 2) % 32, 16);
    EXPECT_LT(feetCell().first, 20);
}

TEST_F(Doctor, PaceIsSpeedTimesMultiplierAndHalvedOnPropadlina) {
    for (bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "walking-speed upgrade at level 4" : "no upgrade");
        setUpgradeLevelReader(upgraded ? fixedUpgrades : nullptr);
        loadWard(doctorAt(2, 10) + bedServedFrom(22, 10) + kCursor);
        clickBedServedFrom(22, 10);
        float last = doctor()->x();
        std::vector<float> paces;
        for (int i = 0; i < 12; ++i) {
            frame();
            if (doctor()->x() != last) paces.push_back(doctor()->x() - last);
            last = doctor()->x();
        }
        ASSERT_FALSE(paces.empty());
        EXPECT_EQ(paces.front(), upgraded ? 12.0f : 6.0f);

        // A "PROPADLINA" under his feet halves the pace from the next walking frame on.
        auto trap = std::make_unique<CMapEntity_Game>(
            0, 0, false,
            SEntitySetup{.typeId = 159, .name = "PROPADLINA", .sprite = "PLAYER1", .frameset = "DOWN"});
        trap->setPosition(doctor()->x() + 40, doctor()->y());
        app.level()->entities()->addEntity(trap.release());
        paces.clear();
        for (int i = 0; i < 20; ++i) {
            frame();
            if (doctor()->x() != last) paces.push_back(doctor()->x() - last);
            last = doctor()->x();
        }
        EXPECT_NE(std::find(paces.begin(), paces.end(), upgraded ? 6.0f : 3.0f), paces.end());
        // Past it he walks at his full pace again: nothing of the slowdown stays.
        EXPECT_EQ(paces.back(), upgraded ? 12.0f : 6.0f);
        EXPECT_EQ(doctor()->walkSpeed, upgraded ? 12.0f : 6.0f);
    }
}

TEST_F(Doctor, ArrivalAtHighFrameRatesNeverStallsOnAResidue) {
    // Placed 3 pixels right of his cell's centre; a click on his own cell.
    loadWard("<entity name=\"PLAYER\" x=\"" + std::to_string(5 * 32 + 16 - 32 + 3) + "\" y=\"" +
             std::to_string(5 * 32 + 16 - 92) + "\"/>" + bedServedFrom(5, 5) + kCursor);
    CGlobals::getInstance()->speedFactor = 0.05f; // about 1000 frames a second
    clickBedServedFrom(5, 5);
    ASSERT_EQ(walks(), 1u);
    EXPECT_GE(walkUntilStill(50), 0);
    EXPECT_EQ(doctor()->targetX, -1);
}

TEST_F(Doctor, ChainsOfLikeActionsPayFromTheSecondOnAndLinenAlways) {
    // The ward at level index 6: a chain step is worth 6 / 2 x 3 + 25 = 34.
    std::vector<LevelSpec> levels{LevelSpec("menu")};
    for (int i = 1; i < 6; ++i)
        levels.push_back(LevelSpec("pad" + std::to_string(i)));
    levels.push_back(LevelSpec("ward", 0, false, doctorAt(5, 5) + kCursor));
    writeProgramFolder(program, levels);
    KPaths::setModulePath(program.path());
    app.startNewGame();
    goTo(6);
    KPaths::setModulePath(testing_support::buildDir());
    frame();
    auto* level = dynamic_cast<CLevel_Game*>(app.level());
    ASSERT_NE(level, nullptr);
    struct Step {
        int16_t kind;
        int32_t paid;
    } const steps[] = {{1, 0},  {1, 68}, {1, 102}, {1, 136}, {1, 170}, // five examinations
                       {1, 0},                                         // the sixth starts a new chain
                       {5, 0},                                         // another kind starts afresh
                       {3, 34},                                        // linen pays even first
                       {2, 0},  {2, 68}};
    int32_t total = level->money();
    for (const Step& s : steps) {
        EXPECT_EQ(control()->chainBonus(s.kind), s.paid) << s.kind;
        total += s.paid;
        EXPECT_EQ(level->money(), total);
    }
}

TEST_F(Doctor, TouchingTheCounterHandsInHisPrescriptionsOneAFrame) {
    loadWard(doctorAt(5, 5) + "<entity name=\"LEKARNA4\" x=\"300\" y=\"300\"/>" + kCursor);
    CMapEntity_Player* d = doctor();
    auto* counter = first<CMapEntity_LekarnaClass>();
    counter->setGlowOn(true);
    for (uint16_t bed : {2, 3}) {
        auto* prescription = dynamic_cast<CMapEntity_Recept*>(d->spawnChild("RECEPT"));
        ASSERT_NE(prescription, nullptr);
        prescription->bedNumber = bed;
    }
    frame();
    EXPECT_FALSE(counter->hasContents() && counter->findChildByTypeId(CMapEntity_Recept::kTypeId));
    // In front of the counter: one prescription handed in per frame, the glow off with the last.
    d->setPosition(counter->x() + 40, counter->y() - 20);
    auto carried = [&] {
        int n = 0;
        for (CMapEntity* hand : {d->leftHand(), d->rightHand()})
            if (hand->findChildByKind(0) != hand) ++n;
        return n;
    };
    std::vector<std::pair<int, bool>> seen;
    for (int i = 0; i < 5; ++i) {
        frame();
        if (seen.empty() || seen.back().first != carried()) seen.push_back({carried(), counter->isGlowOn()});
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{1, true}, {0, false}}));
    EXPECT_EQ(d->findChildByTypeId(CMapEntity_Recept::kTypeId), nullptr);
    EXPECT_EQ(d->leftHand()->sprite()->name(), "PLAYER1LEFTDOWN");
    EXPECT_EQ(d->rightHand()->sprite()->name(), "PLAYER1RIGHTDOWN");
    std::vector<uint16_t> made;
    for (int i = 0; i < 220; ++i)
        frame();
    for (CMapEntity* e : app.level()->entities()->entities())
        if (auto* m = dynamic_cast<CMapEntity_Lek*>(e)) made.push_back(m->bedNumber);
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<uint16_t>{2, 3}));
}
