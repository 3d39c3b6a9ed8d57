// The first day's tutorial steps: what each waits for, what comes next and where, the arrows each puts up,
// and what each does to the ward while it is up. The ward things the steps read (the patient, the doctor,
// the chair, the beds, the medicine) are made inert here, so the test alone sets what they show.
#include "equipment/TestWard.h"

#include <KInput.h>
#include <KMouse.h>
#include <core/SharedFlags.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <equipment/Postel.h>
#include <equipment/Zidle.h>
#include <screens/Sipka.h>
#include <screens/Tutorial.h>
#include <ward/Doctor.h>
#include <ward/PacientClass.h>
#include <ward/PacientController.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Care = CPacientController::Illness;

using Point = StagedWard::Point;

class TutorialSteps : public StagedWard {
public:
    void SetUp() override {
        StagedWard::SetUp();
        KMouse::setScriptedPosition(400, 300);
        loadOwnLevel("", nullptr);
        frame();
        doctor = inert<CMapEntity_Player>("PLAYER", 400, 200);
        chair = inert<CMapEntity_DiagnosticTool>("ZIDLE", 668, 420);
        leftBed = inert<CMapEntity_PostelClass>("POSTEL1", 48, 110);
        rightBed = inert<CMapEntity_PostelClass>("POSTEL1", 208, 110);
        leftBed->bedNumber = 1;
        rightBed->bedNumber = 2;
        patient = patientAt(0, 425);
    }
    int count(const std::string& name) const {
        int n = 0;
        for (CMapEntity* e : level()->entities())
            if (e->name() == name && !e->isDead()) ++n;
        return n;
    }
    std::vector<CMapEntity*> arrowsOf(const CMapEntity* panel) const {
        std::vector<CMapEntity*> arrows;
        for (size_t i = 0; i < panel->contentCount(); ++i)
            if (panel->contentAt(i)->typeId() == CMapEntity_Sipka::kTypeId && !panel->contentAt(i)->isDead())
                arrows.push_back(panel->contentAt(i));
        return arrows;
    }
    // The arrows of the level that no panel holds.
    std::vector<CMapEntity*> looseArrows() const {
        std::vector<CMapEntity*> arrows;
        for (CMapEntity* e : level()->entities())
            if (e->typeId() == CMapEntity_Sipka::kTypeId && !e->container() && !e->isDead())
                arrows.push_back(e);
        return arrows;
    }
    static bool turned(const CMapEntity* arrow) { return arrow->sprite()->angle() == 180.0f; }
    CMapEntity* giveDoctor(const char* name) {
        CMapEntity* item = CMapEntitiesFactory::getInstance()->createEntity(name).release();
        doctor->addToHand(item, true);
        return item;
    }
    static std::string framesetOf(CMapEntity* e) {
        return e && e->currentFrameset() ? e->currentFrameset()->name() : std::string();
    }

    CMapEntity_Player* doctor = nullptr;
    CMapEntity_DiagnosticTool* chair = nullptr;
    CMapEntity_PostelClass* leftBed = nullptr;
    CMapEntity_PostelClass* rightBed = nullptr;
    CMapEntity_PacientClass* patient = nullptr;
};

// ---- The chain

struct ChainCase {
    const char* step;
    Point place;
    // Sets the ward so that the step must wait.
    std::function<void(TutorialSteps&)> hold;
    // Does what the player (or the ward) does to move the step on.
    std::function<void(TutorialSteps&)> act;
    // At most this many frames after the act.
    int frames;
    const char* next;
    Point nextPlace;
};

class TutorialChain : public TutorialSteps {
protected:
    void run(const ChainCase& c) {
        SCOPED_TRACE(c.step);
        c.hold(*this);
        place(c.step, c.place.x, c.place.y);
        step(60);
        ASSERT_NE(find(c.step), nullptr) << "moved on before the player acted";
        if (c.next) {
            EXPECT_EQ(find(c.next), nullptr);
        }
        c.act(*this);
        // The next step may move on in its turn as soon as it runs: look right after this one went.
        for (int i = 0; i < c.frames && find(c.step); ++i)
            step();
        EXPECT_EQ(find(c.step), nullptr);
        if (!c.next) return;
        CMapEntity* next = find(c.next);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(at(next), c.nextPlace);
        EXPECT_EQ(count(c.next), 1);
    }
};

TEST_F(TutorialChain, EachStepWaitsForItsMomentThenPutsUpTheNextInItsPlace) {
    auto nothing = [](TutorialSteps&) {};
    const ChainCase cases[] = {
        {"TUTORIAL1",
         {0, 0},
         nothing,
         [](TutorialSteps& t) { t.chair->taken = true; },
         2,
         "TUTORIAL1B",
         {0, 0}},
        {"TUTORIAL1B",
         {0, 0},
         [](TutorialSteps& t) { t.patient->chair = t.chair; },
         [](TutorialSteps& t) { t.patient->chair = nullptr; },
         2,
         "TUTORIAL2",
         {0, 0}},
        {"TUTORIAL2",
         {0, 0},
         nothing,
         [](TutorialSteps& t) { t.patient->bed = t.leftBed; },
         2,
         "TUTORIAL2B",
         {0, 420}},
        {"TUTORIAL2B",
         {0, 420},
         [](TutorialSteps& t) { t.patient->illness = Care::Resting; },
         [](TutorialSteps& t) { t.patient->illness = Care::Calling; },
         2,
         "TUTORIAL3",
         {0, 420}},
        {"TUTORIAL3",
         {0, 420},
         nothing,
         [](TutorialSteps& t) { t.patient->illness = Care::AwaitingMedicine; },
         2,
         "TUTORIAL4",
         {0, 420}},
        {"TUTORIAL4",
         {0, 420},
         [](TutorialSteps& t) { t.giveDoctor("RECEPT"); },
         [](TutorialSteps& t) { t.doctor->findChildByTypeId(44)->setDead(); },
         3,
         "TUTORIAL5",
         {0, 420}},
        {"TUTORIAL5",
         {0, 420},
         nothing,
         [](TutorialSteps& t) { t.inert("LEK", 342, 71); },
         2,
         "TUTORIAL6",
         {0, 420}},
        {"TUTORIAL6",
         {0, 420},
         [](TutorialSteps& t) { t.patient->illness = Care::TakingMedicine; },
         [](TutorialSteps& t) { t.patient->illness = Care::Resting; },
         2,
         "TUTORIAL7",
         {0, 420}},
        // The medicine just handed over ends the step as well.
        {"TUTORIAL6",
         {0, 420},
         [](TutorialSteps& t) { t.patient->illness = Care::TakingMedicine; },
         [](TutorialSteps& t) { t.patient->illness = Care::MedicineHandedOver; },
         2,
         "TUTORIAL7",
         {0, 420}},
        {"TUTORIAL7",
         {0, 420},
         nothing,
         [](TutorialSteps& t) { t.patient->illness = Care::WantsToPay; },
         2,
         "TUTORIAL8",
         {0, 420}},
        {"TUTORIAL8",
         {0, 420},
         [](TutorialSteps& t) { t.leftBed->occupied = 1; },
         [](TutorialSteps& t) { t.leftBed->occupied = 0; },
         2,
         "TUTORIAL9",
         {0, 0}},
        {"TUTORIAL9",
         {0, 0},
         [](TutorialSteps& t) { t.leftBed->clean = 0; },
         [](TutorialSteps& t) { t.leftBed->clean = 1; },
         2,
         "TUTORIAL9B",
         {0, 0}},
        // 4000 ms after it appeared: 60 frames gone, 140 to come.
        {"TUTORIAL9B", {0, 0}, nothing, nothing, 142, "TUTORIAL9C", {0, 0}},
        {"TUTORIAL9C",
         {0, 0},
         [](TutorialSteps& t) { t.leftBed->clean = t.rightBed->clean = 0; },
         [](TutorialSteps& t) { t.leftBed->clean = t.rightBed->clean = 1; },
         2,
         "TUTORIAL9D",
         {0, 0}},
        {"TUTORIAL9D",
         {0, 0},
         [](TutorialSteps& t) { t.giveDoctor("ODPAD"); },
         [](TutorialSteps& t) { t.doctor->findChildByTypeId(47)->setDead(); },
         3,
         "TUTORIAL9E",
         {0, 0}},
        {"TUTORIAL9E", {0, 0}, nothing, nothing, 142, "TUTORIAL10", {0, 0}},
        {"TUTORIAL10", {0, 0}, nothing, nothing, 192, nullptr, {0, 0}},
    };
    for (const ChainCase& c : cases) {
        TearDown();
        SetUp();
        run(c);
        if (HasFatalFailure()) return;
    }
}

TEST_F(TutorialChain, TimedStepsWaitTheirFullTimeOnTheGameClock) {
    struct Timed {
        const char* step;
        int frames;
        const char* next;
    };
    // Counted from the frame each appears on, the paused frames left out.
    for (const Timed& c : {Timed{"TUTORIAL9B", 201, "TUTORIAL9C"}, Timed{"TUTORIAL9E", 201, "TUTORIAL10"},
                           Timed{"TUTORIAL10", 251, nullptr}}) {
        SCOPED_TRACE(c.step);
        TearDown();
        SetUp();
        place(c.step);
        step(c.frames - 3);
        CGlobals::getInstance()->paused = true;
        step(50);
        CGlobals::getInstance()->paused = false;
        // To the frame: one frame short of its time the step still stands.
        step(2);
        ASSERT_NE(find(c.step), nullptr);
        step(1);
        EXPECT_EQ(find(c.step), nullptr);
        if (c.next) {
            EXPECT_NE(find(c.next), nullptr);
        }
    }

    // 9B counts from its appearance, not from its first update: frames it stands frozen (a window woke
    // only itself, the clock running on) count.
    TearDown();
    SetUp();
    CMapEntity* frozen = place("TUTORIAL9B");
    frozen->setActive(false);
    step(100);
    frozen->setActive(true);
    step(100);
    ASSERT_NE(find("TUTORIAL9B"), nullptr);
    step(1);
    EXPECT_EQ(find("TUTORIAL9B"), nullptr);
}

// ---- Arrows

struct ArrowCase {
    const char* step;
    Point place;
    std::vector<std::pair<Point, bool>> arrows; // screen position, turned
};

TEST_F(TutorialSteps, EachStepPointsFromItsFixedScreenPoints) {
    const ArrowCase cases[] = {
        {"TUTORIAL1", {0, 0}, {{{668, 350}, false}}},
        {"TUTORIAL1B", {0, 0}, {}},
        {"TUTORIAL2", {0, 0}, {{{96, 80}, false}}},
        {"TUTORIAL2B", {0, 420}, {}},
        {"TUTORIAL3", {0, 420}, {{{96, 80}, false}}},
        {"TUTORIAL4", {0, 420}, {{{458, 80}, true}}},
        {"TUTORIAL5", {0, 420}, {}},
        {"TUTORIAL6", {0, 420}, {{{96, 80}, false}}},
        {"TUTORIAL7", {0, 420}, {{{54, 170}, true}}},
        {"TUTORIAL8", {0, 420}, {{{96, 50}, false}}},
        {"TUTORIAL9", {0, 0}, {{{96, 80}, false}}},
        {"TUTORIAL9B", {0, 0}, {}},
        {"TUTORIAL9C", {0, 0}, {{{88, 220}, true}, {{248, 220}, true}}},
        {"TUTORIAL9D", {0, 0}, {{{530, 210}, false}}},
        {"TUTORIAL9E", {0, 0}, {}},
        {"TUTORIAL10", {0, 0}, {{{10, 380}, false}, {{668, 350}, false}}},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.step);
        TearDown();
        SetUp();
        // Things that would move some steps on at once.
        patient->chair = chair;
        patient->illness = Care::AwaitingMedicine;
        doctor->doctorState = CMapEntity_Player::DoctorExamining;
        leftBed->occupied = 1;
        leftBed->clean = rightBed->clean = 0;
        giveDoctor("RECEPT");
        // The sheets would turn the bed-making step to the hamper, the medicine move the waiting one on.
        if (std::string(c.step) != "TUTORIAL9") giveDoctor("ODPAD");
        if (std::string(c.step) != "TUTORIAL5") inert("LEK", 342, 71);
        CMapEntity* panel = place(c.step, c.place.x, c.place.y);
        step();
        ASSERT_NE(find(c.step), nullptr);
        std::vector<std::pair<Point, bool>> shown;
        for (CMapEntity* arrow : arrowsOf(panel))
            shown.push_back({at(arrow), turned(arrow)});
        EXPECT_EQ(shown, c.arrows);
    }
}

// ---- What the steps do to the ward

TEST_F(TutorialSteps, FirstStepFollowsThePatientWithItsOwnArrowAndReadiesThePatientAtTheChair) {
    place("TUTORIAL1");
    step();
    ASSERT_EQ(looseArrows().size(), 1u);
    CMapEntity* follower = looseArrows()[0];
    EXPECT_EQ(at(follower), Point(10, 358));
    // A patient dragged to a bed instead keeps the step waiting; the arrow follows.
    patient->setPosition(60, 120);
    patient->setMood(0.2f);
    step();
    EXPECT_EQ(at(follower), Point(70, 53));
    EXPECT_FLOAT_EQ(patient->mood(), 1.0f);
    EXPECT_NE(find("TUTORIAL1"), nullptr);

    patient->recoveryspeed = 0.3f;
    patient->setMeter(0.4f);
    chair->taken = true;
    step(2);
    EXPECT_EQ(find("TUTORIAL1"), nullptr);
    EXPECT_TRUE(looseArrows().empty());
    EXPECT_FLOAT_EQ(patient->meter(), 1.0f);
    EXPECT_FLOAT_EQ(patient->recoveryspeed, 0.8f);
    EXPECT_EQ(framesetOf(patient->head()), "ILL1");
}

TEST_F(TutorialSteps, BedTwoIsOutOfPlayFromTheExaminationUntilTheFirstPatientIsCured) {
    CMapEntity_PostelClass* third = inert<CMapEntity_PostelClass>("POSTEL1", 400, 110);
    third->bedNumber = 3;
    patient->chair = chair;
    place("TUTORIAL1B");
    step();
    EXPECT_FALSE(leftBed->isDisabled());
    EXPECT_TRUE(rightBed->isDisabled());
    EXPECT_FALSE(third->isDisabled());

    TearDown();
    SetUp();
    rightBed->setDisabled(true);
    leftBed->occupied = 1;
    leftBed->clean = 0;
    place("TUTORIAL8", 0, 420);
    step();
    EXPECT_FALSE(rightBed->isDisabled());
    // A second occupied bed keeps the step waiting.
    leftBed->occupied = 0;
    rightBed->occupied = 1;
    step(5);
    EXPECT_NE(find("TUTORIAL8"), nullptr);
    rightBed->occupied = 0;
    step(2);
    EXPECT_NE(find("TUTORIAL9"), nullptr);
}

TEST_F(TutorialSteps, MoodIsHeldWhereTheStepsHoldIt) {
    struct MoodCase {
        const char* step;
        float held; // negative: left alone
    };
    const MoodCase cases[] = {
        {"TUTORIAL1", 1.0f},   {"TUTORIAL1B", 1.0f},  {"TUTORIAL2", 1.0f},   {"TUTORIAL2B", -1.0f},
        {"TUTORIAL3", 1.0f},   {"TUTORIAL4", 1.0f},   {"TUTORIAL5", 1.0f},   {"TUTORIAL6", 1.0f},
        {"TUTORIAL7", 1.0f},   {"TUTORIAL8", 0.65f},  {"TUTORIAL9", 0.65f},  {"TUTORIAL9B", 0.65f},
        {"TUTORIAL9C", 0.65f}, {"TUTORIAL9D", 0.65f}, {"TUTORIAL9E", 0.65f}, {"TUTORIAL10", -1.0f},
    };
    for (const MoodCase& c : cases) {
        SCOPED_TRACE(c.step);
        TearDown();
        SetUp();
        // Nothing moves the steps on meanwhile.
        patient->chair = chair;
        patient->illness = Care::Sleeping;
        leftBed->occupied = 1;
        leftBed->clean = rightBed->clean = 0;
        giveDoctor("RECEPT");
        giveDoctor("ODPAD");
        place(c.step);
        patient->setMood(0.3f);
        step(3);
        ASSERT_NE(find(c.step), nullptr);
        EXPECT_FLOAT_EQ(patient->mood(), c.held < 0 ? 0.3f : c.held);
    }
}

TEST_F(TutorialSteps, TheCallWaitsUnworsenedUntilTheDoctorHasFinishedTheDiagnosis) {
    patient->bed = leftBed;
    patient->illness = Care::Calling;
    place("TUTORIAL3", 0, 420);
    step();
    CTimer* worsening = patientControl()->worseningTimer();
    for (int i = 0; i < 400; ++i) {
        patient->illness = Care::Sleeping;
        patient->setMood(0.2f);
        step();
        ASSERT_EQ(patient->illness, Care::Calling);
        ASSERT_LT(worsening->sinceStart(), 40u);
        ASSERT_FLOAT_EQ(patient->mood(), 1.0f);
    }
    EXPECT_EQ(framesetOf(patient), "ILL1");
    EXPECT_EQ(framesetOf(patient->head()), "ILL1");
    EXPECT_EQ(framesetOf(patient->findChildByKind(CMapEntity_PacientClass::kArmKind)), "ILL1");
    EXPECT_EQ(framesetOf(patient->findChildByTypeId(CMapEntity_PacientClass::kHeartsTypeId)), "FRAMESET5");

    // Diagnosed, but the doctor is still at it.
    giveDoctor("RECEPT");
    doctor->doctorState = CMapEntity_Player::DoctorExamining;
    patient->illness = Care::AwaitingMedicine;
    step(5);
    EXPECT_EQ(patient->illness, Care::AwaitingMedicine);
    EXPECT_NE(find("TUTORIAL3"), nullptr);
    doctor->doctorState = CMapEntity_Player::DoctorIdle;
    step(2);
    EXPECT_EQ(find("TUTORIAL3"), nullptr);
    EXPECT_NE(find("TUTORIAL4"), nullptr);
}

TEST_F(TutorialSteps, MedicineStepDropsTheCounterArrowOnPickUpAndTheBedArrowOnHandOver) {
    patient->illness = Care::AwaitingMedicine;
    CMapEntity* onCounter = inert("LEK", 342, 71);
    CMapEntity* panel = place("TUTORIAL6", 0, 420);
    step();
    ASSERT_EQ(looseArrows().size(), 1u);
    EXPECT_EQ(at(looseArrows()[0]), Point(320, 90));
    EXPECT_TRUE(turned(looseArrows()[0]));
    step(5);
    EXPECT_EQ(looseArrows().size(), 1u);
    EXPECT_EQ(arrowsOf(panel).size(), 1u);

    // Picked up: the doctor holds a medicine and the one on the counter is gone.
    onCounter->setDead();
    giveDoctor("LEK");
    step(2);
    EXPECT_TRUE(looseArrows().empty());
    EXPECT_EQ(arrowsOf(panel).size(), 1u);

    // Handed over: no medicine left anywhere.
    doctor->findChildByTypeId(46)->setDead();
    step(2);
    EXPECT_TRUE(arrowsOf(panel).empty());
    EXPECT_NE(find("TUTORIAL6"), nullptr);
    patient->illness = Care::Resting;
    step(2);
    EXPECT_NE(find("TUTORIAL7"), nullptr);
}

TEST_F(TutorialSteps, CounterArrowStaysInTheLevelWhenTheStepEndsBeforeThePickUp) {
    patient->illness = Care::Resting;
    inert("LEK", 342, 71);
    place("TUTORIAL6", 0, 420);
    step(3);
    EXPECT_NE(find("TUTORIAL7"), nullptr);
    ASSERT_EQ(looseArrows().size(), 1u);
    EXPECT_EQ(at(looseArrows()[0]), Point(320, 90));
}

TEST_F(TutorialSteps, RestingStepCancelsEveryCallThenLetsInTheSecondPatientOutOfReach) {
    patient->bed = leftBed;
    patient->illness = Care::Calling;
    patient->setFrameset("ILL1");
    place("TUTORIAL7", 0, 420);
    step();
    EXPECT_EQ(patient->illness, Care::Resting);
    EXPECT_EQ(framesetOf(patient), "LYING");
    EXPECT_EQ(framesetOf(patient->head()), "GOOD");
    EXPECT_EQ(framesetOf(patient->findChildByKind(CMapEntity_PacientClass::kArmKind)), "LYING");
    EXPECT_EQ(find("PACIENT2"), nullptr);

    patient->illness = Care::WantsToPay;
    step();
    auto* second = dynamic_cast<CMapEntity_PacientClass*>(find("PACIENT2"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(at(second), Point(0, 425));
    EXPECT_TRUE(second->isDisabled());
    EXPECT_NE(find("TUTORIAL8"), nullptr);
    // The step made it once and went.
    step(3);
    EXPECT_EQ(count("PACIENT2"), 1);
}

TEST_F(TutorialSteps, BedMakingStepTurnsToTheHamperOnceTheDoctorCarriesTheSheets) {
    leftBed->clean = 0;
    auto* panel = dynamic_cast<CMapEntity_TutorialClass*>(place("TUTORIAL9"));
    const std::string own = panel->text();
    step(3);
    ASSERT_EQ(arrowsOf(panel).size(), 1u);
    EXPECT_EQ(at(arrowsOf(panel)[0]), Point(96, 80));

    leftBed->clean = 1;
    CMapEntity* sheets = giveDoctor("ODPAD");
    step(2);
    ASSERT_EQ(arrowsOf(panel).size(), 1u);
    EXPECT_EQ(at(arrowsOf(panel)[0]), Point(540, 210));
    EXPECT_EQ(panel->text(), "Click on the hamper to get rid of the dirty sheets!");
    EXPECT_NE(own, panel->text());
    // Only one hamper arrow, however long the doctor carries the sheets.
    step(5);
    EXPECT_EQ(arrowsOf(panel).size(), 1u);

    sheets->setDead();
    step(3);
    EXPECT_EQ(find("TUTORIAL9"), nullptr);
    EXPECT_NE(find("TUTORIAL9B"), nullptr);
}

TEST_F(TutorialSteps, PracticeUnmakesEveryBedAndWaitsForTheTwoBedsByTheirPlaces) {
    CMapEntity_PostelClass* elsewhere = inert<CMapEntity_PostelClass>("POSTEL1", 400, 110);
    giveDoctor("ODPAD");
    place("TUTORIAL9B");
    step(202);
    for (CMapEntity_PostelClass* bed : {leftBed, rightBed, elsewhere}) {
        EXPECT_EQ(bed->clean, 0);
        EXPECT_EQ(framesetOf(bed->findChildByKind(14)), "ROZHAZENE");
        EXPECT_EQ(framesetOf(bed->findChildByKind(35)), "ROZHAZENE");
    }
    CMapEntity* panel = find("TUTORIAL9C");
    ASSERT_NE(panel, nullptr);
    step();
    ASSERT_EQ(arrowsOf(panel).size(), 2u);

    // The bed at x 208 made: its arrow goes, the other stays.
    rightBed->clean = 1;
    step(2);
    ASSERT_EQ(arrowsOf(panel).size(), 1u);
    EXPECT_EQ(at(arrowsOf(panel)[0]), Point(88, 220));
    // Unmade again, its arrow does not come back; a third bed does not matter.
    rightBed->clean = 0;
    step(2);
    EXPECT_EQ(arrowsOf(panel).size(), 1u);
    leftBed->clean = 1;
    step(2);
    EXPECT_EQ(find("TUTORIAL9C"), nullptr);
    EXPECT_NE(find("TUTORIAL9D"), nullptr);
    EXPECT_EQ(elsewhere->clean, 0);
}

TEST_F(TutorialSteps, HandOverReleasesTheSecondPatientNearlyCuredAndStartsTheTips) {
    patient->setDisabled(true);
    // The meter bar a patient in bed shows.
    CMapEntity* bar = CMapEntitiesFactory::getInstance()->createEntity("BAR").release();
    patient->addEntity(bar, true, true);
    patient->setMeter(0.6f);
    const int16_t barClip = bar->clipY();
    place("TUTORIAL9E");
    step(199);
    EXPECT_TRUE(patient->isDisabled());
    EXPECT_EQ(find("TIP1TRIGGER"), nullptr);
    step(3);
    EXPECT_FALSE(patient->isDisabled());
    EXPECT_FLOAT_EQ(patient->meter(), 0.005f);
    // The value alone: the bar catches up at the patient's next change.
    EXPECT_EQ(bar->clipY(), barClip);
    EXPECT_NE(find("TUTORIAL10"), nullptr);
    EXPECT_NE(find("TIP1TRIGGER"), nullptr);
    EXPECT_EQ(find("TUTORIAL9E"), nullptr);
}

TEST_F(TutorialSteps, StepsWaitWithoutAPatientOrADoctor) {
    patient->setDead();
    doctor->setDead();
    step();
    chair->taken = true;
    leftBed->clean = 1;
    for (const char* name : {"TUTORIAL1", "TUTORIAL1B", "TUTORIAL4", "TUTORIAL9", "TUTORIAL9D", "TUTORIAL9E"})
        place(name);
    step(300);
    for (const char* name : {"TUTORIAL1", "TUTORIAL1B", "TUTORIAL4", "TUTORIAL9", "TUTORIAL9D", "TUTORIAL9E"})
        EXPECT_NE(find(name), nullptr) << name;
}

// The first day as shipped, its ward live under the steps' panels.
class TutorialDay : public TestWard {
protected:
    CMapEntity* find(const std::string& name) const {
        for (CMapEntity* e : app.level()->entities()->entities())
            if (e->name() == name && !e->isDead()) return e;
        return nullptr;
    }
    size_t queued(int16_t code) const {
        return std::count_if(queue()->queued().begin(), queue()->queued().end(),
                             [&](const auto& a) { return a->code == code; });
    }
    int signs() const {
        int n = 0;
        for (CMapEntity* e : app.level()->entities()->entities())
            n += e->name() == "OK" && !e->isDead();
        return n;
    }
};

// The first day's panels, its tutorial steps and the tips that follow them, are opaque boards over the
// ward: a press on one is meant for the panel. The panel takes the click, the doctor does not walk under
// it, and the counter, the drink machine or the chair it covers are neither selected nor answer with an
// "OK" sign. The board leaves its left corner clear, where the couch and the first bed stay within reach.
// A tip of the later days turns see-through under the pointer and lets the same presses through, as do the
// first day's places once no panel is up.
TEST_F(TutorialDay, APressOnAFirstDayPanelStaysOnThePanel) {
    app.startNewGame();
    goToLevel("Tutorial");
    press(400, 300); // the intro window goes
    for (int i = 0; i < 200 && !find("TUTORIAL1"); ++i)
        frame();
    // The tutorial's own first step goes, so that only the panel of each case is up. Flagged before its
    // controller put up its arrows, it stays listed behind them, dead: it takes no press meanwhile.
    CMapEntity* tutorial = find("TUTORIAL1");
    ASSERT_NE(tutorial, nullptr);
    tutorial->setDead();
    // The newest patient (the last of the level's list, which runs from the top of the screen down) sits at
    // the examination chair, its gauge still filling: the examination tips wait for it while their panels
    // are up.
    CMapEntity* chair = find("ZIDLE");
    ASSERT_NE(chair, nullptr);
    auto* examined = dynamic_cast<CMapEntity_PacientClass*>(
        CMapEntitiesFactory::getInstance()->createEntity("PACIENT1").release());
    examined->setPosition(440, 440);
    examined->setHasController(true);
    examined->chair = chair;
    app.level()->entities()->addEntity(examined);
    frame();

    // A point of each thing's action box that lies under the panel's, or none.
    struct Point {
        int x, y;
    };
    auto under = [&](const CMapEntity& thing, const CMapEntity& panel) -> std::optional<Point> {
        const FrameBox box = thing.currentFrame()->actionBox();
        const FrameBox cover = panel.currentFrame()->actionBox();
        const int left = std::max(int(thing.x()) + box.x, int(panel.x()) + cover.x);
        const int right =
            std::min(int(thing.x()) + box.x + box.width, int(panel.x()) + cover.x + cover.width);
        const int upper = std::max(int(thing.y()) + box.y, int(panel.y()) + cover.y);
        const int lower =
            std::min(int(thing.y()) + box.y + box.height, int(panel.y()) + cover.y + cover.height);
        if (left + 4 >= right || upper + 4 >= lower) return std::nullopt;
        return Point{(left + right) / 2, (upper + lower) / 2};
    };
    const char* const things[] = {"LEKARNA2", "MEDDRINK", "POSTEL1", "GAUC1"};
    // Bare floor left of the chair, where a press sends the doctor walking.
    const Point floor{560, 480};
    auto onPanel = [](const Point& p, const CMapEntity& panel) {
        const FrameBox cover = panel.currentFrame()->actionBox();
        const int left = int(panel.x()) + cover.x, top = int(panel.y()) + cover.y;
        return p.x > left && p.x < left + cover.width && p.y > top && p.y < top + cover.height;
    };
    struct Case {
        const char* panel;
        float x, y;
        bool takesPresses;
        int covers; // how many of the things and the floor lie under it
    };
    const Case cases[] = {
        {"TUTORIAL1", 0, 0, true, 2},    {"TUTORIAL5", 0, 420, true, 1},   {"TIP1", 0, 0, true, 2},
        {"TIP2", 0, 0, true, 2},         {"TIPOUTBREAK", 0, 395, true, 1}, {"TIPOUTBREAK2", 0, 395, true, 1},
        {"TIPSRDICKA", 0, 395, true, 1}, {"TIPVIRUS", 0, 425, false, 1},
    };
    std::vector<Point> points;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        CMapEntity* panel = CMapEntitiesFactory::getInstance()->createEntity(c.panel).release();
        panel->setPosition(c.x, c.y);
        app.level()->entities()->addEntity(panel);
        frame();
        ASSERT_EQ(find(c.panel), panel) << "the panel went at once";
        std::vector<std::pair<std::string, Point>> probes;
        for (const char* name : things) {
            const CMapEntity* thing = find(name);
            ASSERT_NE(thing, nullptr) << name;
            if (const std::optional<Point> at = under(*thing, *panel)) probes.push_back({name, *at});
        }
        if (onPanel(floor, *panel)) probes.push_back({"the floor", floor});
        int covered = 0;
        for (const auto& [name, point] : probes) {
            SCOPED_TRACE(name);
            const Point* at = &point;
            ++covered;
            // Each thing is pressed once more with no panel up (the floor lets the see-through tip show
            // that a press there walks the doctor).
            if (name != "the floor") points.push_back(*at);
            const int signsBefore = signs();
            EXPECT_EQ(press(at->x, at->y), c.takesPresses);
            ASSERT_EQ(find(c.panel), panel) << "the panel went before the press";
            if (c.takesPresses) {
                EXPECT_EQ(queued(ACTION_WALK), 0u);
                EXPECT_EQ(queued(ACTION_SELECT), 0u);
                EXPECT_EQ(signs(), signsBefore);
            } else {
                EXPECT_GE(queued(ACTION_WALK) + queued(ACTION_SELECT), 1u);
            }
            queue()->clearAll();
        }
        EXPECT_EQ(covered, c.covers);
        panel->setDead();
        frame();
    }

    for (const Point& at : points) {
        SCOPED_TRACE(testing::Message() << "no panel at (" << at.x << ", " << at.y << ")");
        press(at.x, at.y);
        EXPECT_GE(queued(ACTION_WALK) + queued(ACTION_SELECT), 1u);
        queue()->clearAll();
        frame();
    }
    EXPECT_TRUE(std::any_of(app.level()->entities()->entities().begin(),
                            app.level()->entities()->entities().end(),
                            [&](const CMapEntity* e) { return e == tutorial; }))
        << "the dead step was gone before the presses";
}

} // namespace
