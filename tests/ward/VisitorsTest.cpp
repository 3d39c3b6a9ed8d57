// Ward life beside the patients, on small levels of our own with the scripted mouse: visiting parents and
// their generator, the monkey, the repairman and the band podium, and the luck perk's colour rule.
#include "equipment/TestWard.h"

#include <core/EventLog.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <equipment/Captions.h>
#include <equipment/Decorations.h>
#include <equipment/EventProps.h>
#include <equipment/Kurzor.h>
#include <equipment/Podium.h>
#include <screens/DayDisplay.h>
#include <screens/StatusBar.h>
#include <ward/Doctor.h>
#include <ward/LevelGame.h>
#include <ward/PacientClass.h>
#include <ward/PacientController.h>
#include <ward/Rodice.h>
#include <ward/Staff.h>
#include <ward/Visitors.h>
#include <ward/WardEvents.h>

#include <algorithm>

namespace {

using P = CPacientController;

// The fixture builds a small ward from entity strings and puts in patients whose mood moves only
// when a visitor acts on it. The tests then jump the fake clock or script the mouse, and compare
// mood, sounds, money and framesets with the values taken before.
class WardVisitors : public TestWard {
protected:
    void SetUp() override {
        TestWard::SetUp();
        captureSounds();
    }
    void TearDown() override {
        // The perk callback is static, so one set by the luck test would still be in force for the
        // next test if it were not cleared here.
        P::perkIconActive = nullptr;
        TestWard::TearDown();
    }

    // A ward of our own at that level index, with these entities and extra attributes of its definition.
    void loadWard(const std::string& entities, int index = 1, const std::string& attributes = "") {
        writeProgramFolder(program, {LevelSpec("menu"), LevelSpec("ward", 0, false, entities)});
        // Written after the program folder, so that the definition carrying the caller's
        // attributes is the one the level reads.
        program.write("data/maps/medium/ward_defs.xml",
                      "<leveldef><level tiledef=\"tiles.xml\" name=\"ward\" maxcolors=\"0\" " + attributes +
                          "/></leveldef>\n");
        // The module path points at the written folder only while the game starts and enters level
        // 1. It goes back to the build folder before the first frame runs.
        KPaths::setModulePath(program.path());
        app.startNewGame();
        goTo(1);
        KPaths::setModulePath(testing_support::buildDir());
        // Controllers are bound at the level's first update and read the index then.
        app.setLevelIndex(static_cast<uint16_t>(index));
        frame();
    }
    // Gives nullptr when no bed has that number. The callers use the result unchecked, so a test
    // may only ask for the numbers 1 to 4 that kBeds provides.
    CMapEntity_PostelClass* bed(int number) const {
        for (CMapEntity_PostelClass* b : beds())
            if (b->bedNumber == number) return b;
        return nullptr;
    }
    // A patient lying in that bed whose own controller stands still, so only what visits it changes its
    // mood.
    CMapEntity_PacientClass* patientIn(int number) {
        auto* p = dynamic_cast<CMapEntity_PacientClass*>(
            CMapEntitiesFactory::getInstance()->createEntity("PACIENT2").release());
        // The bed must already be in the level, because its position is read at once to lay the
        // patient on it.
        CMapEntity_PostelClass* b = bed(number);
        p->setPosition(b->x(), b->y());
        app.level()->entities()->addEntity(p);
        // The controller that would put the patient to bed is switched off below, so the phase and
        // both links, patient to bed and bed to patient, are set by hand. Visitors look for a
        // patient through this state, and one link alone would leave the pair inconsistent.
        p->phase = P::InBed;
        p->bed = b;
        b->patient = p;
        p->setActive(false);
        p->setPaused(true);
        return p;
    }
    // An entity marked dead can still stand in the level's list, so it is skipped here. A visitor
    // therefore counts as gone from the moment it is marked. Subclasses of T are found too.
    template <class T> std::vector<T*> all() const {
        std::vector<T*> found;
        for (CMapEntity* e : app.level()->entities()->entities())
            if (auto* t = dynamic_cast<T*>(e); t && !e->isDead()) found.push_back(t);
        return found;
    }
    // The returned pointer does not own the entity, which now belongs to the level's list. Where
    // it may vanish within a few frames, as a monkey can, hold it in an EntityRef instead.
    CMapEntity* add(const std::string& name, float x, float y) {
        CMapEntity* e = CMapEntitiesFactory::getInstance()->createEntity(name).release();
        e->setPosition(x, y);
        app.level()->entities()->addEntity(e);
        return e;
    }
    // The game clock jumps on by that much between two frames: the timers polled in the second see it.
    void wait(uint32_t ms) {
        // However long the jump, only one frame runs after it. A timer polled once a frame
        // therefore fires once, not once for every period that fits in the jump.
        CFakeTime::getInstance()->ms += ms;
        frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // Picks the entity up where it stands and carries it onto the centre of the target, button still down.
    void carryOnto(const CMapEntity* what, const CMapEntity* target) {
        int x, y, tx, ty;
        centreOf(what, x, y);
        centreOf(target, tx, ty);
        mouseTo(x, y);
        button(true);
        // Multiplying before dividing makes the last step land exactly on the target. From x 100
        // to 300 the mouse passes 150, 200, 250 and 300.
        for (int i = 1; i <= 4; ++i)
            mouseTo(x + (tx - x) * i / 4, y + (ty - y) * i / 4);
    }
    void dragOnto(const CMapEntity* what, const CMapEntity* target) {
        carryOnto(what, target);
        button(false, 2);
    }
    // Counts since the last clear of the list, not since the last level load, so a test that loads
    // several wards in a loop has to clear the sounds itself.
    size_t count(const std::string& sound) const { return std::count(sounds.begin(), sounds.end(), sound); }
    std::vector<std::string> bonusTexts() const {
        std::vector<std::string> texts;
        for (auto* t : all<CMapEntity_BonusText>())
            texts.push_back(t->text());
        return texts;
    }
    CLevel_Game* day() const { return dynamic_cast<CLevel_Game*>(app.level()); }
    // An entity without a frameset gives an empty string, so a comparison fails in the test rather
    // than reading through a null pointer.
    static std::string frameset(const CMapEntity* e) {
        return e->currentFrameset() ? e->currentFrameset()->name() : std::string();
    }
};

// Four beds in one row, 160 pixels apart, with the mouse cursor entity that the drags and clicks
// need.
const std::string kBeds = "<entity name=\"POSTEL1\" x=\"40\" y=\"300\"/>"
                          "<entity name=\"POSTEL1\" x=\"200\" y=\"300\"/>"
                          "<entity name=\"POSTEL1\" x=\"360\" y=\"300\"/>"
                          "<entity name=\"POSTEL1\" x=\"520\" y=\"300\"/>"
                          "<entity name=\"KURZOR\" x=\"400\" y=\"300\"/>";
// Built from kBeds, so it has to stay below it: constants of one source file are initialised in
// the order they are written.
const std::string kParentsWard = kBeds + "<entity name=\"RODICEGENERATOR\" x=\"0\" y=\"0\"/>";

} // namespace

// ---- Visiting parents

TEST_F(WardVisitors, ParentsPerRoundGrowWithTheLevelIndexFrom25On) {
    loadWard(kBeds);
    const struct {
        int index;
        int32_t perRound;
    } cases[] = {{10, -1}, {19, 0}, {24, 0}, {25, 1}, {30, 1}, {31, 2}, {36, 2}, {37, 3}, {42, 3}};
    // The cases sit on both sides of each step: 24 gives 0 and 25 gives 1, 30 still 1 and 31 gives
    // 2, 36 still 2 and 37 gives 3. So the number grows by one every six indexes from 25 on. Index
    // 10 gives -1, which is kept apart from the 0 of index 19.
    for (const auto& c : cases) {
        // The index has to be set before the new generator's first frame, because its controller
        // reads it when it is bound. A generator already running would keep the number of the case
        // before.
        app.setLevelIndex(static_cast<uint16_t>(c.index));
        auto* generator = dynamic_cast<CMapEntity_RodiceGenerator*>(add("RODICEGENERATOR", 0, 0));
        frame();
        EXPECT_EQ(generator->parentsPerRound, c.perRound) << "level index " << c.index;
        generator->setDead();
    }
}

TEST_F(WardVisitors, AParentComesEvery36SecondsForABedWithoutVisitorInAFreePlace) {
    loadWard(kParentsWard + "<entity name=\"CLINIC2UPGRADE3\" x=\"300\" y=\"100\"/>", 25);
    auto* decoration = all<CMapEntity_Clinic2Upgrade3>().at(0);
    EXPECT_EQ(decoration->highlight(), 0.0f);
    patientIn(2);
    frame();
    // This stops just short of the 36 s round, and the 100 ms that follow carry the clock past it,
    // so the two checks enclose the moment of arrival.
    wait(35900);
    EXPECT_TRUE(all<CMapEntity_RodiceClass>().empty());
    wait(100);
    auto parents = all<CMapEntity_RodiceClass>();
    ASSERT_EQ(parents.size(), 1u);
    EXPECT_EQ(parents[0]->bedNumber, 2);
    EXPECT_EQ(parents[0]->slot, 0);
    EXPECT_FLOAT_EQ(parents[0]->x(), 720.0f);
    EXPECT_FLOAT_EQ(parents[0]->y(), 80.0f);
    EXPECT_EQ(count("PARENTS_APPEAR"), 1u);
    // The arrival sets the decoration pulsing.
    frame();
    // The request is back at 0 while the highlight is above 0: the decoration has taken the
    // request up and started to pulse.
    EXPECT_EQ(decoration->pulseRequest, 0);
    EXPECT_GT(decoration->highlight(), 0.0f);
    // That bed has its visitor: the next round sends nobody.
    wait(36000);
    EXPECT_EQ(all<CMapEntity_RodiceClass>().size(), 1u);
    EXPECT_EQ(count("PARENTS_APPEAR"), 1u);
}

TEST_F(WardVisitors, NoParentComesOnceTheDayIsUp) {
    loadWard(kParentsWard, 25, "time=\"600000\"");
    patientIn(2);
    frame();
    // Starting the level timer 600000 ms in the past uses up the whole day at once. The
    // generator's own 36 s still have to run, so the round comes due after the end of the day.
    app.level()->levelTimer()->startAt(CFakeTime::getInstance()->ms - 600000);
    wait(36000);
    EXPECT_TRUE(all<CMapEntity_RodiceClass>().empty());
    EXPECT_EQ(count("PARENTS_APPEAR"), 0u);
}

TEST_F(WardVisitors, ThreePlacesSideBySideAndNoFourthParent) {
    // Index 37 sends three parents a round, so all three places can fill in a single round while a
    // fourth patient is left over.
    loadWard(kParentsWard, 37);
    for (int n = 1; n <= 4; ++n)
        patientIn(n);
    frame();
    wait(36000);
    auto parents = all<CMapEntity_RodiceClass>();
    ASSERT_EQ(parents.size(), 3u);
    std::vector<float> xs;
    std::vector<int> numbers;
    for (auto* r : parents) {
        xs.push_back(r->x());
        numbers.push_back(r->bedNumber);
    }
    // The places run from right to left, 75 pixels apart.
    EXPECT_EQ(xs, (std::vector<float>{720.0f, 645.0f, 570.0f}));
    // The last patient in the list without a visitor goes first.
    EXPECT_EQ(numbers, (std::vector<int>{4, 3, 2}));
    // Bed 1's patient is still without a visitor, so in this round it is the lack of a free place
    // that keeps a fourth parent away.
    wait(36000);
    EXPECT_EQ(all<CMapEntity_RodiceClass>().size(), 3u);
}

TEST_F(WardVisitors, AWaitingParentSaddensItsPatientEveryFewSeconds) {
    loadWard(kParentsWard, 25);
    CMapEntity_PacientClass* p = patientIn(1);
    frame();
    wait(36000);
    frame();
    const float before = p->mood();
    // One frame after a 9 s jump means a single deduction of 0.08. The patient's own controller is
    // off, so nothing else moves the mood.
    wait(9000);
    EXPECT_NEAR(p->mood(), before - 0.08f, 1e-5f);
    EXPECT_EQ(frameset(all<CMapEntity_RodiceClass>()[0]), "SMUTNO");
}

TEST_F(WardVisitors, DroppedOnItsBedTheParentVisits2SecondsCheersAndFreesItsPlace) {
    loadWard(kParentsWard, 25);
    patientIn(1);
    CMapEntity_PacientClass* p = patientIn(2);
    frame();
    wait(36000);
    // One parent a round, for the last patient in bed without visitor: bed 2's. On bed 1 it goes back.
    ASSERT_EQ(all<CMapEntity_RodiceClass>().size(), 1u);
    CMapEntity_RodiceClass* parent = all<CMapEntity_RodiceClass>()[0];
    ASSERT_EQ(parent->bedNumber, 2);
    carryOnto(parent, bed(1));
    // Over a bed the carried parent snaps beside it.
    EXPECT_TRUE(parent->isDragged());
    EXPECT_FLOAT_EQ(parent->x(), bed(1)->x() - 40.0f);
    EXPECT_EQ(frameset(parent), "MATCH");
    // Let go over a bed that is not its own, the parent returns to its place and can be picked up
    // again, which the second drag relies on.
    button(false, 2);
    EXPECT_FALSE(parent->arrived);
    EXPECT_FLOAT_EQ(parent->x(), 720.0f);
    EXPECT_FLOAT_EQ(parent->y(), 80.0f);
    EXPECT_EQ(frameset(parent), "WAITING");
    EXPECT_FALSE(parent->isDragged());

    dragOnto(parent, bed(2));
    ASSERT_TRUE(parent->arrived);
    EXPECT_FLOAT_EQ(parent->x(), bed(2)->x() - 40.0f);
    EXPECT_FLOAT_EQ(parent->y(), bed(2)->y() - 60.0f);
    EXPECT_EQ(frameset(parent), "MATCH");
    EXPECT_EQ(count("PARENTS_VISIT"), 1u);
    EXPECT_EQ(bonusTexts(), std::vector<std::string>{"MATCH!"});
    EXPECT_FALSE(all<CMapEntity_Srdce>().empty());
    EXPECT_LT(parent->alpha(), 1.0f);
    const float before = p->mood();
    // The visit lasts 2000 ms: at about 1900 the parent is still there, and the next 100 end it
    // and pay out the 0.2 of mood.
    wait(1900);
    EXPECT_FALSE(parent->isDead());
    wait(100);
    EXPECT_NEAR(p->mood(), before + 0.2f, 1e-5f);
    EXPECT_TRUE(all<CMapEntity_RodiceClass>().empty());
    auto* control =
        dynamic_cast<CRodiceGeneratorController*>(first<CMapEntity_RodiceGenerator>()->controller());
    // The generator keeps its own record of taken places, so an empty ward does not prove that the
    // place is free. Slot 0 is the one this parent held, and it must be on offer again.
    EXPECT_EQ(control->findFreeSlot(), 0);
}

// Its patient gone, a waiting parent leaves at once and frees its place, whether the bed was emptied or
// went itself.
TEST_F(WardVisitors, AParentWhosePatientOrBedIsGoneLeavesAndFreesItsPlace) {
    for (bool bedGoes : {false, true}) {
        SCOPED_TRACE(bedGoes ? "bed gone" : "patient gone");
        loadWard(kParentsWard, 25);
        CMapEntity_PacientClass* p = patientIn(3);
        frame();
        wait(36000);
        frame();
        ASSERT_EQ(all<CMapEntity_RodiceClass>().size(), 1u);
        if (bedGoes) {
            bed(3)->setDead();
        } else {
            // The bed's link is cleared along with the patient's death, so the bed itself is left
            // standing and empty. The other pass removes the bed and leaves the patient alive.
            bed(3)->patient.reset();
            p->setDead();
        }
        frames(2);
        EXPECT_TRUE(all<CMapEntity_RodiceClass>().empty());
        auto* control =
            dynamic_cast<CRodiceGeneratorController*>(first<CMapEntity_RodiceGenerator>()->controller());
        EXPECT_EQ(control->findFreeSlot(), 0);
    }
}

// ---- The clown

TEST_F(WardVisitors, AClickOnTheClownOnStageCheersEveryPatient) {
    loadWard(kBeds + "<entity name=\"SASEK\" x=\"600\" y=\"150\"/>");
    CMapEntity_PacientClass* first = patientIn(1);
    CMapEntity_PacientClass* second = patientIn(3);
    // Lowering the two moods by different amounts shows that the click adds the same 0.13 to each,
    // rather than setting both to one value.
    first->changeMood(-0.5f);
    second->changeMood(-0.3f);
    const float before[] = {first->mood(), second->mood()};
    // The local variable named first hides the fixture's first<T>() in this test, so the clown is
    // looked up through all<T>().
    auto* clown = all<CMapEntity_Sasek>().at(0);
    // Setting the step by hand skips the appear timer and the walk in, which have a test of their
    // own.
    clown->step = CSasekController::OnStage;
    int x, y;
    centreOf(clown, x, y);
    mouseTo(x, y);
    button(true);
    EXPECT_EQ(clown->step, CSasekController::Performing);
    EXPECT_NEAR(first->mood(), before[0] + 0.13f, 1e-5f);
    EXPECT_NEAR(second->mood(), before[1] + 0.13f, 1e-5f);
    EXPECT_EQ(count("JASPERFUNNY"), 1u);
}

// The clown's first visit: he comes once his appear timer (40 to 55 s) has run, walks in to x 740 and stays
// on stage 5 s while the player has not yet been shown the clown tip, 1.5 s once it has.
TEST_F(WardVisitors, TheClownStaysLongerOnStageWhileHisTipIsUnseen) {
    const struct {
        int32_t tipShown;
        uint32_t stayMs;
    } cases[] = {{0, 5000}, {1, 1500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tipShown);
        sounds.clear();
        // Set before the ward is loaded, so that the clown's whole visit runs with this value.
        app.playerProgress()->setClownTipShown(c.tipShown);
        loadWard(kBeds + "<entity name=\"SASEK\" x=\"760\" y=\"150\"/>");
        auto* clown = all<CMapEntity_Sasek>().at(0);
        EXPECT_EQ(clown->step, CSasekController::Waiting);
        // The longest value the appear timer can have, so he comes whichever time was drawn.
        wait(55000);
        // From x 760 he has 20 pixels to walk. The limit on the frames makes a clown who never
        // arrives fail the next check instead of looping for ever.
        for (int i = 0; i < 20 && clown->step != CSasekController::OnStage; ++i)
            frame();
        ASSERT_EQ(clown->step, CSasekController::OnStage);
        EXPECT_LE(clown->x(), 740.0f);
        EXPECT_EQ(count("JASPERAPPEARS"), 1u);
        // The stay timer started in the frame he arrived; 20 ms of it have gone by since.
        wait(c.stayMs - 120);
        EXPECT_EQ(clown->step, CSasekController::OnStage);
        wait(200);
        EXPECT_EQ(clown->step, CSasekController::WalkingOut);
    }
}

// ---- The butterfly

TEST_F(WardVisitors, TheTouchedButterflyHopsUpAndPerchesBackOnItsLine) {
    loadWard(kBeds + "<entity name=\"MOTYL\" x=\"100\" y=\"85\"/>");
    auto* butterfly = all<CMapEntity_Motyl>().at(0);
    int x, y;
    centreOf(butterfly, x, y);
    mouseTo(x, y);
    EXPECT_EQ(butterfly->flightState, 1);
    EXPECT_EQ(frameset(butterfly), "LET");
    // The mouse moves away so that the butterfly is not touched again on its way down and can come
    // to rest.
    mouseTo(700, 500);
    float highest = butterfly->y();
    for (int i = 0; i < 1000 && butterfly->flightState != 0; ++i) {
        frame();
        // The y axis points down, so the smallest y seen is the top of the hop. From 85 it must
        // rise more than 25 pixels.
        highest = std::min(highest, butterfly->y());
    }
    EXPECT_EQ(butterfly->flightState, 0);
    EXPECT_LT(highest, 60.0f);
    EXPECT_FLOAT_EQ(butterfly->y(), 85.0f);
    EXPECT_EQ(frameset(butterfly), "FRAMESET1");
}

// ---- The monkey

TEST_F(WardVisitors, MonkeysComeAfter45SecondsThenEveryMonkeyTimerOf15SecondsWhenNotPositive) {
    const struct {
        int32_t levelValue;
        uint32_t period;
    } cases[] = {{20000, 20000}, {1, 1}, {0, 15000}, {-3, 15000}};
    // A positive value is used as it stands, even 1. Zero and negative values fall back to 15000
    // ms, because a period of 0 would send a monkey in every frame.
    for (const auto& c : cases)
        EXPECT_EQ(COpickaGeneratorController::monkeyPeriod(c.levelValue), c.period) << c.levelValue;

    loadWard(kBeds + "<entity name=\"OPICKAGENERATOR\" x=\"0\" y=\"0\"/>", 1, "monkeyTimer=\"0\"");
    std::vector<std::string> added;
    // No patient lies in this ward, so each monkey vanishes almost at once and could be missed in
    // the entity list. The log line of its being added remains and can be counted.
    CEventLog::setSink([&](const std::string& line) {
        if (line == "add OPICKA 214") added.push_back(line);
    });
    // The generator's timer started in the level's first frame, 20 ms before these.
    wait(44900);
    EXPECT_TRUE(added.empty());
    wait(100);
    EXPECT_EQ(added.size(), 1u);
    // With "monkeyTimer" 0 the next one comes 15 s later, not in every frame.
    frames(5);
    EXPECT_EQ(added.size(), 1u);
    wait(15000);
    EXPECT_EQ(added.size(), 2u);
}

class Monkey : public WardVisitors {
protected:
    // Monkeys until one wins its coin toss for a bed with a patient.
    CMapEntity_Opicka* comingMonkey() {
        for (int attempt = 0; attempt < 20; ++attempt) {
            // A monkey that loses the toss is removed within these two frames. The EntityRef then
            // reads as empty, where a plain pointer would be left pointing at a deleted entity.
            EntityRef<CMapEntity_Opicka> monkey(dynamic_cast<CMapEntity_Opicka*>(add("OPICKA", -136, -120)));
            frames(2);
            if (monkey && monkey->monkeyState == COpickaController::Falling) return monkey.get();
        }
        return nullptr;
    }
    CMapEntity_Opicka* ridingMonkey(CMapEntity_PacientClass* p) {
        CMapEntity_Opicka* monkey = comingMonkey();
        for (int i = 0; i < 200 && monkey && monkey->monkeyState == COpickaController::Falling; ++i)
            frame();
        // With no monkey both sides are null and this check passes, so the caller still has to
        // test the result for nullptr.
        EXPECT_EQ(p->monkey.get(), monkey);
        return monkey;
    }
};

TEST_F(Monkey, ItFallsOntoAPatientInBedAndRidesItCostingMood) {
    loadWard(kBeds);
    CMapEntity_PacientClass* p = patientIn(2);
    CMapEntity_Opicka* monkey = comingMonkey();
    ASSERT_NE(monkey, nullptr);
    EXPECT_EQ(count("MONKEY_APPEARS"), 1u);
    EXPECT_EQ(frameset(monkey), "JUMP");
    // The monkey is already lined up with its bed while it falls, 30 pixels to the right of the
    // bed's x.
    EXPECT_FLOAT_EQ(monkey->x(), bed(2)->x() + 30.0f);
    for (int i = 0; i < 200 && monkey->monkeyState == COpickaController::Falling; ++i)
        frame();
    ASSERT_EQ(monkey->monkeyState, COpickaController::Riding);
    EXPECT_GT(monkey->y(), bed(2)->y() - 95.0f);
    EXPECT_EQ(p->monkey.get(), monkey);
    EXPECT_EQ(frameset(monkey), "RAJTUJE");
    frame();
    const float before = p->mood();
    wait(800);
    EXPECT_NEAR(p->mood(), before - 0.16f, 1e-5f);
}

// Chased by the doctor the monkey pays 80 and cheers the patient; riding out its 10 s it only leaves.
TEST_F(Monkey, TheRideEndsByTheDoctorOrAfter10Seconds) {
    for (bool doctor : {true, false}) {
        SCOPED_TRACE(doctor ? "doctor" : "time");
        // The doctor starts far from bed 1, so in the second pass he does not chase the monkey and
        // the ride runs its full time.
        loadWard(kBeds + "<entity name=\"PLAYER\" x=\"600\" y=\"500\"/>");
        sounds.clear();
        CMapEntity_PacientClass* p = patientIn(1);
        CMapEntity_Opicka* monkey = ridingMonkey(p);
        ASSERT_NE(monkey, nullptr);
        frame();
        const float before = p->mood();
        const int32_t money = day()->money();
        if (doctor) {
            CMapEntity* player = first<CMapEntity_Player>();
            // Standing where the monkey is suffices: no click or drag is needed to chase it away.
            player->setPosition(monkey->x(), monkey->y());
            frames(2);
        } else {
            wait(10000);
        }
        EXPECT_EQ(monkey->monkeyState, COpickaController::Leaving);
        EXPECT_FALSE(p->monkey);
        EXPECT_EQ(count("MONKEY_DEFEATED"), 1u);
        EXPECT_EQ(frameset(monkey), "DESTROYED");
        EXPECT_EQ(day()->money(), money + (doctor ? 80 : 0));
        // The 10 s pass in a single frame and the expected change without the doctor is 0. The end
        // of the ride therefore goes ahead of the mood cost that would otherwise fall due in that
        // frame.
        EXPECT_NEAR(p->mood(), before + (doctor ? 0.25f : 0.0f), 1e-5f);
        EXPECT_EQ(bonusTexts(),
                  doctor ? std::vector<std::string>{"MONKEY DEFEATED +80"} : std::vector<std::string>{});
        // The monkey is deleted once it has left, so from here on it is watched through a
        // reference that turns empty.
        EntityRef<CMapEntity_Opicka> alive(monkey);
        for (int i = 0; i < 300 && alive; ++i)
            frame();
        EXPECT_FALSE(alive);
    }
}

// A monkey that finds no patient in bed, or comes in a paused frame, vanishes at once; one whose bed went
// while it fell jumps away without touching anyone.
TEST_F(Monkey, WithoutAPatientToLandOnItGoes) {
    loadWard(kBeds);
    EntityRef<CMapEntity_Opicka> alone(dynamic_cast<CMapEntity_Opicka*>(add("OPICKA", -136, -120)));
    frames(2);
    EXPECT_FALSE(alone);
    EXPECT_EQ(count("MONKEY_APPEARS"), 0u);

    // With a patient in bed there is somewhere to land, so the next monkey's vanishing is down to
    // the pause.
    patientIn(1);
    CGlobals::getInstance()->paused = true;
    EntityRef<CMapEntity_Opicka> paused(dynamic_cast<CMapEntity_Opicka*>(add("OPICKA", -136, -120)));
    frames(2);
    EXPECT_FALSE(paused);
    // This has to come before comingMonkey(), since in a paused game none of its attempts would
    // survive.
    CGlobals::getInstance()->paused = false;

    CMapEntity_Opicka* monkey = comingMonkey();
    ASSERT_NE(monkey, nullptr);
    bed(1)->setDead();
    for (int i = 0; i < 200 && monkey->monkeyState == COpickaController::Falling; ++i)
        frame();
    EXPECT_EQ(monkey->monkeyState, COpickaController::Leaving);
}

// ---- The repairman

TEST_F(WardVisitors, TheRepairmanMendsOnlyACompletelyBrokenBedIn1Second) {
    // Durability 1 is the smallest value that is not completely broken, so the two passes sit on
    // either side of the rule.
    for (uint16_t durability : {0, 1}) {
        SCOPED_TRACE(durability);
        loadWard(kBeds + "<entity name=\"OPRAVAR\" x=\"550\" y=\"60\"/>");
        sounds.clear();
        CMapEntity_PacientClass* p = patientIn(2);
        bed(2)->setDurability(durability);
        auto* man = first<CMapEntity_Opravar>();
        frame();
        const float before = p->mood();
        dragOnto(man, bed(2));
        EXPECT_FALSE(man->isDragged());
        // Refused, he returns to where he was picked up, and the bed keeps its durability of 1.
        if (durability != 0) {
            EXPECT_FALSE(man->working);
            EXPECT_FLOAT_EQ(man->x(), 550.0f);
            EXPECT_FLOAT_EQ(man->y(), 60.0f);
            EXPECT_EQ(bed(2)->durability(), 1);
            EXPECT_EQ(count("BED_FIXED"), 0u);
            continue;
        }
        ASSERT_TRUE(man->working);
        EXPECT_EQ(count("BED_FIXED"), 1u);
        EXPECT_FLOAT_EQ(man->x(), bed(2)->x() + 105.0f);
        EXPECT_EQ(frameset(man), "WORK");
        // The repair adds 10 for each 100 ms: nine steps bring the bed from 0 to 90, and the tenth
        // reaches 100, sends him back and cheers the patient.
        for (int i = 0; i < 9; ++i)
            wait(100);
        EXPECT_TRUE(man->working);
        EXPECT_EQ(bed(2)->durability(), 90);
        wait(100);
        EXPECT_FALSE(man->working);
        EXPECT_EQ(bed(2)->durability(), 100);
        EXPECT_EQ(frameset(man), "NUDA");
        EXPECT_FLOAT_EQ(man->x(), 550.0f);
        EXPECT_NEAR(p->mood(), before + 0.25f, 1e-5f);
    }
}

// ---- The band

TEST_F(WardVisitors, TheBandIsReadyEvery35SecondsAndAClickPlaysItOnce) {
    loadWard(kBeds + "<entity name=\"PODIUM\" x=\"300\" y=\"500\"/>");
    CMapEntity_PacientClass* p = patientIn(1);
    auto* podium = first<CMapEntity_Podium>();
    frame();
    int x, y;
    centreOf(podium, x, y);
    auto click = [&] { press(x, y); };
    auto* control = dynamic_cast<CPodiumController*>(podium->controller());

    // Before the 35 s are up the click is ignored, and it must not start the band later either.
    click();
    EXPECT_FALSE(control->isPlaying());
    EXPECT_EQ(count("BAND_PLAYS"), 0u);
    wait(35000);
    ASSERT_TRUE(podium->isReady());
    for (uint16_t id : {111, 112})
        EXPECT_TRUE(podium->musician(id)->isGlowOn()) << id;
    // Ready, the band still wants a click on its podium: one beside it plays nothing.
    press(x + 250, y);
    EXPECT_TRUE(podium->isReady());
    EXPECT_EQ(count("BAND_PLAYS"), 0u);

    click();
    EXPECT_TRUE(control->isPlaying());
    EXPECT_FALSE(podium->isReady());
    EXPECT_FALSE(podium->musician(111)->isGlowOn());
    // A click while the band plays does not start it again, so the sound is still counted once.
    click();
    EXPECT_EQ(count("BAND_PLAYS"), 1u);

    const float before = p->mood();
    // The patients are cheered 3 s into the playing, and the band stops about a second later.
    // Checking the mood again at the end shows that the 0.15 is given once, not again at the stop.
    wait(2900);
    EXPECT_FLOAT_EQ(p->mood(), before);
    wait(100);
    EXPECT_NEAR(p->mood(), before + 0.15f, 1e-5f);
    wait(1000);
    EXPECT_FALSE(control->isPlaying());
    EXPECT_EQ(frameset(podium), "FRAMESET1");
    EXPECT_FALSE(podium->currentFrameset()->isPlaying());
    EXPECT_NEAR(p->mood(), before + 0.15f, 1e-5f);
}

// ---- The luck perk

TEST_F(WardVisitors, WithTheLuckPerkActiveANewPatientGetsTheColourOfAFreeBed) {
    const struct {
        const char* name;
        bool bar;
        bool active;
        // The perk needs both the icon in a status bar and a callback that calls it active. The
        // second and third cases each take one of the two away and get colour 0.
        uint16_t colour;
    } cases[] = {{"luck on", true, true, 3}, {"luck off", true, false, 0}, {"no status bar", false, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadWard(kBeds + (c.bar ? "<entity name=\"STATUSBAR\" x=\"0\" y=\"0\"/>" : ""));
        // Bed 3 alone has colour 3 and is the one bed left without a patient, so a newcomer of
        // colour 3 must have taken it from the free bed.
        for (int n = 1; n <= 4; ++n)
            bed(n)->setColourIndex(n == 3 ? 3 : 2);
        for (int n : {1, 2, 4})
            patientIn(n);
        if (CMapEntity* bar = first<CMapEntity_StatusBar>()) {
            CMapEntity* icon = CMapEntitiesFactory::getInstance()->createEntity("OK").release();
            // An ordinary button entity stands in for the perk's icon. Only the type id 297
            // matters, because the callback below looks at nothing else.
            icon->setTypeId(297);
            bar->addEntity(icon, true, false);
        }
        // The unary plus turns the lambda, which captures nothing, into a plain function pointer,
        // so that it can share the conditional with nullptr.
        P::perkIconActive =
            c.active ? +[](const CMapEntity* icon) { return icon->typeId() == 297; } : nullptr;
        auto* newcomer = dynamic_cast<CMapEntity_PacientClass*>(add("PACIENT2", 300, 450));
        // The newcomer's controller is bound in this frame, so it has to run before controller()
        // is used.
        frame();
        // Several draws, so that a colour picked by chance does not pass for the rule.
        for (int draw = 0; draw < 5; ++draw) {
            dynamic_cast<P*>(newcomer->controller())->chooseColour();
            EXPECT_EQ(newcomer->colourIndex, c.colour);
        }
    }
}

TEST_F(WardVisitors, LateInTheDayANewPatientIsHelpedToABedColourWhenTheWardLooksShortOfTheGoal) {
    // One patient in bed would pay 4 x 150 x 0.5 = 300 now; nothing is earned yet. Helping counts that
    // twice until 0.85 of the day, then 1.2 times. Every bed is blue and "any colour" is red here, so a
    // blue patient was helped.
    const struct {
        // At 0.7 the 300 count as 600: short of 700, so help is given, but enough for 500. At 0.9
        // they count as 360: short of 400, enough for 300. At 0.5 no help comes even with a goal
        // far out of reach, as it is too early in the day.
        float fraction;
        int32_t goal;
        bool helped;
    } cases[] = {
        {0.5f, 100000, false}, {0.7f, 700, true}, {0.7f, 500, false}, {0.9f, 400, true}, {0.9f, 300, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "fraction " << c.fraction << ", goal " << c.goal);
        loadWard(kBeds, 1, "time=\"100000\" moneyLimit=\"" + std::to_string(c.goal) + "\"");
        for (int n = 1; n <= 4; ++n)
            bed(n)->setColourIndex(3);
        CMapEntity_PacientClass* lying = patientIn(1);
        lying->money = 4.0f;
        lying->setMood(0.5f);
        auto* newcomer = dynamic_cast<CMapEntity_PacientClass*>(add("PACIENT2", 300, 450));
        frame();
        // With no money of its own the newcomer adds nothing to the 300 expected from the patient
        // in bed.
        newcomer->money = 0.0f;
        ASSERT_EQ(day()->money(), 0);
        // The clock moves by the missing part of the day only: at fraction 0.0004 and a target of
        // 0.7 that is 69960 ms. No frame follows, so mood, money and time stand still during the
        // draws.
        CFakeTime::getInstance()->ms += static_cast<uint32_t>(100000 * (c.fraction - day()->timeFraction()));
        ASSERT_NEAR(day()->timeFraction(), c.fraction, 1e-6);
        int blue = 0;
        // Help is a matter of chance in each draw, so one blue among 30 is enough to show it.
        // Where none is due, not a single blue may turn up.
        for (int draw = 0; draw < 30; ++draw) {
            dynamic_cast<P*>(newcomer->controller())->chooseColour();
            ASSERT_TRUE(newcomer->colourIndex == 0 || newcomer->colourIndex == 3) << newcomer->colourIndex;
            blue += newcomer->colourIndex == 3;
        }
        EXPECT_EQ(blue > 0, c.helped) << blue;
    }
}
