/*
 * Turns mouse clicks on a small level into queued actions and checks their order, their owners and
 * their removal. A click moves the cursor, runs a frame so that the level notices what it touches,
 * and then sends the press; the resulting actions wait as pending until they are merged into the
 * queue. Later frames let the head of the queue act, and the journal records what was carried out.
 * The journal and the number of frames per action lie outside the fixture, so tests set or clear
 * them before relying on them.
 */
#include "LevelTestSupport.h"

#include <engine/CollisionPass.h>
#include <engine/EntitiesCollection.h>

namespace {

using level_test::ClickController;
using level_test::journal;
using level_test::LevelWorld;
using level_test::TestLevelScreen;

// Two patients, a bed, the doctor and the cursor in a level with its action queue, bound and settled.
struct Clicks : testing::Test {
    // Declared before the level, which is given a pointer to its templates, so it is destroyed
    // after the level.
    LevelWorld world;
    TestLevelScreen level;
    CMapEntity* cursor = nullptr;
    CMapEntity* p1 = nullptr;
    CMapEntity* p2 = nullptr;
    CMapEntity* bed = nullptr;
    CMapEntity* doctor = nullptr;
    CMapEntity_FrontaAkci* queue = nullptr;

    Clicks() {
        level.setControllerTemplates(&world.templates);
        level.createLevelEntities();
        level.collisionPass()->init(level.map(), level.entities());
        cursor = add("CURSOR", 700, 550);
        p1 = add("PATIENT", 100, 300);
        p2 = add("PATIENT", 300, 300);
        bed = add("BED", 500, 100);
        doctor = add("DOCTOR", 600, 400);
        // The fixture does not add the queue itself: it is looked up among the level's own
        // entities. The pointer would be null in a level built without one.
        queue = dynamic_cast<CMapEntity_FrontaAkci*>(
            level.entities()->findByTypeId(CMapEntity_FrontaAkci::kTypeId));
        level.frame();
    }

    // Ownership passes to the level's collection. The returned pointer is only for looking at the
    // entity and is good until the level deletes it, as happens in a frame after setDead.
    CMapEntity* add(const std::string& name, float x, float y) {
        auto entity = CMapEntitiesFactory::getInstance()->createEntity(name);
        entity->setPosition(x, y);
        CMapEntity* listed = entity.release();
        level.entities()->addEntity(listed);
        return listed;
    }

    // The mouse moves there (the cursor follows, the next frame finds what it touches), then presses.
    void clickAt(int x, int y, int button = K_BUTTON_LEFT) {
        cursor->setPosition(float(x), float(y));
        level.frame();
        level.handleEvent(LevelWorld::press(x, y, button));
    }

    // Keeps only the lines about actions carried out, in journal order. Finding the text at
    // position 0 is a prefix test, so "select " does not match inside "deselect ".
    std::vector<std::string> doneActions() const {
        std::vector<std::string> out;
        for (const auto& line : journal().lines)
            if (line.rfind("select ", 0) == 0 || line.rfind("deselect ", 0) == 0 ||
                line.rfind("walk ", 0) == 0)
                out.push_back(line);
        return out;
    }

    // Owners are controllers, so they are mapped to their entities, which tests can compare with
    // p1, bed and the others.
    std::vector<std::pair<CMapEntity*, int16_t>> queued() const {
        std::vector<std::pair<CMapEntity*, int16_t>> out;
        for (const auto& a : queue->queued())
            out.emplace_back(a->owner->entity(), a->code);
        return out;
    }
};

TEST_F(Clicks, ActionsRunOneAfterAnotherByPriorityThenClickOrder) {
    ClickController::framesPerAction = 3; // each action takes a while, so a later click has to wait
    journal().clear();
    clickAt(110, 310);
    // Merged after the event: the other things' deselects (in event order: the top-most first), then the
    // clicked patient's select, then the doctor's walk to the centre of the clicked cell.
    EXPECT_EQ(
        queued(),
        (std::vector<std::pair<CMapEntity*, int16_t>>{
            {p2, ACTION_DESELECT}, {bed, ACTION_DESELECT}, {p1, ACTION_SELECT}, {doctor, ACTION_WALK}}));
    // Merging moves the actions over, so none may stay behind to be merged a second time.
    EXPECT_TRUE(queue->pendingActions().empty());
    level.frame();
    // Only a frame or two have passed, so the first action is still running when this click adds
    // four more behind it.
    clickAt(310, 330);
    // Eight actions of three frames need about 24 frames; 40 leaves room to spare.
    for (int i = 0; i < 40; ++i)
        level.frame();
    // Priority orders only the actions merged together: the first walk still comes before the
    // deselects of the second click. The walk targets fit cells of 32 pixels: x = 110 lies in 96
    // to 127, whose centre is 112, and x = 310 in 288 to 319, whose centre is 304.
    EXPECT_EQ(doneActions(),
              (std::vector<std::string>{"deselect PATIENT@300", "deselect BED@500", "select PATIENT@100",
                                        "walk DOCTOR 112,304", "deselect PATIENT@100", "deselect BED@500",
                                        "select PATIENT@300", "walk DOCTOR 304,336"}));
    EXPECT_TRUE(queue->queued().empty());
}

TEST_F(Clicks, OnlyTheHeadsOwnerActs) {
    clickAt(110, 310);
    const CEntityController* doctorController = doctor->controller();
    EXPECT_FALSE(queue->isHead(doctorController, ACTION_WALK)) << "the walk waits behind the deselects";
    EXPECT_TRUE(queue->isHead(p2->controller(), ACTION_DESELECT));
    EXPECT_FALSE(queue->isHead(p2->controller(), ACTION_SELECT)) << "owner and code must both match";
    ASSERT_NE(queue->find(doctorController, ACTION_WALK), nullptr);
    // The values of a walk are its target, the centre of the clicked cell.
    EXPECT_EQ(*queue->find(doctorController, ACTION_WALK), (std::vector<int32_t>{112, 304}));
    EXPECT_EQ(queue->find(doctorController, ACTION_SELECT), nullptr);

    const size_t before = queue->queued().size();
    // Both owners do have an action waiting, but under another code, so a removal that looked at
    // the owner alone would be caught here.
    queue->remove(doctorController, ACTION_SELECT);
    queue->remove(bed->controller(), ACTION_SELECT);
    EXPECT_EQ(queue->queued().size(), before) << "removing what is not queued changes nothing";
    queue->remove(doctorController, ACTION_WALK);
    EXPECT_EQ(queue->queued().size(), before - 1);
}

TEST_F(Clicks, ARightClickEmptiesTheQueueAndTheDoctorsTarget) {
    clickAt(110, 310);
    ASSERT_FALSE(queue->queued().empty());
    // An action queued in the same event as the right click goes too.
    queue->enqueue(std::make_unique<CQueuedAction>(p1->controller(), ACTION_SELECT, 1));
    // The press has to empty both lists, the merged actions of the first click and the one still
    // pending.
    clickAt(200, 200, K_BUTTON_RIGHT);
    EXPECT_TRUE(queue->queued().empty());
    EXPECT_TRUE(queue->pendingActions().empty());
    // The request is used up by the clearing and does not linger for the next event.
    EXPECT_FALSE(queue->clearRequested());
    EXPECT_EQ(level.doctorTargetResetFor, doctor);
    // The journal is emptied first, so that anything found after these frames could only come from
    // an action that survived the clearing.
    journal().clear();
    for (int i = 0; i < 5; ++i)
        level.frame();
    EXPECT_TRUE(doneActions().empty());
}

TEST_F(Clicks, AnEntitysDeathTakesItsWaitingActionsAlong) {
    // Long enough that no action finishes during the few frames of this test, so the queue changes
    // only through clicks and deaths.
    ClickController::framesPerAction = 100;
    clickAt(110, 310);
    clickAt(310, 330);
    // p2's deselect is at the head and stays there; p1's deselect of the second click waits further down.
    p1->setDead(true);
    level.frame();
    for (const auto& [owner, code] : queued())
        EXPECT_NE(owner, nullptr) << "no action of a deleted entity";
    // Two clicks queued eight actions; the select and the later deselect of p1 are gone, and the
    // other six keep their order.
    EXPECT_EQ(queued(), (std::vector<std::pair<CMapEntity*, int16_t>>{{p2, ACTION_DESELECT},
                                                                      {bed, ACTION_DESELECT},
                                                                      {doctor, ACTION_WALK},
                                                                      {bed, ACTION_DESELECT},
                                                                      {p2, ACTION_SELECT},
                                                                      {doctor, ACTION_WALK}}));
    // The head's owner leaves: the next action becomes the head.
    p2->setDead(true);
    level.frame();
    EXPECT_TRUE(queue->isHead(bed->controller(), ACTION_DESELECT));
}

// Without a queue both buttons must still reach the patient, hence two events, and nothing may
// depend on the queue being there.
TEST_F(Clicks, ALevelWithoutTheQueueMergesNothing) {
    TestLevelScreen bare(false);
    bare.setControllerTemplates(&world.templates);
    auto patient = CMapEntitiesFactory::getInstance()->createEntity("PATIENT");
    bare.entities()->addEntity(patient.release());
    bare.frame();
    journal().clear();
    bare.handleEvent(LevelWorld::press(5, 5, K_BUTTON_RIGHT));
    bare.handleEvent(LevelWorld::press(5, 5));
    EXPECT_EQ(journal().count("event PATIENT"), 2u);
}

// Uses a queue outside any level, so the test itself calls mergePending. The priorities go in as
// 3, 0, 1, 0; the two zeros must come out with a before b, which a sort that is not stable could
// swap.
TEST(ActionQueue, EqualPrioritiesKeepTheirQueuingOrderAndCopiesStartEmpty) {
    level_test::LevelWorld world;
    CMapEntity_FrontaAkci queue(0, 0, false);
    EXPECT_EQ(queue.typeId(), 73);
    EXPECT_EQ(queue.name(), "FRONTAAKCI");
    EXPECT_EQ(queue.depth(), 5);
    CEntityController a(nullptr, nullptr, nullptr, "A"), b(nullptr, nullptr, nullptr, "B");
    queue.enqueue(std::make_unique<CQueuedAction>(&a, ACTION_WALK, 3));
    queue.enqueue(std::make_unique<CQueuedAction>(&a, ACTION_DESELECT, 0));
    queue.enqueue(std::make_unique<CQueuedAction>(&b, ACTION_SELECT, 1));
    queue.enqueue(std::make_unique<CQueuedAction>(&b, ACTION_DESELECT, 0));
    queue.mergePending();
    std::vector<std::pair<const CEntityController*, int16_t>> order;
    for (const auto& action : queue.queued())
        order.emplace_back(action->owner, action->code);
    EXPECT_EQ(order,
              (std::vector<std::pair<const CEntityController*, int16_t>>{
                  {&a, ACTION_DESELECT}, {&b, ACTION_DESELECT}, {&b, ACTION_SELECT}, {&a, ACTION_WALK}}));

    // Now the merged list, the pending list and the clear request are all set, so the clone shows
    // which of them it takes over: only the request.
    queue.setClearRequest(true);
    queue.enqueue(std::make_unique<CQueuedAction>(&a, ACTION_SELECT, 1));
    std::unique_ptr<CMapEntity> copy = queue.clone();
    auto* copied = dynamic_cast<CMapEntity_FrontaAkci*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->queued().empty());
    EXPECT_TRUE(copied->pendingActions().empty());
    EXPECT_TRUE(copied->clearRequested());
    queue.clearAll();
    EXPECT_TRUE(queue.queued().empty());
    EXPECT_TRUE(queue.pendingActions().empty());
}

} // namespace
