// Germ outbreaks on a small ward of our own: the generators' rolls and alarms, the germs' round of the beds,
// their harm and their end in a spray puff, and the difficulty adjuster's pause window and germ factor.
#include "equipment/TestWard.h"

#include <engine/MapEntitiesFactory.h>
#include <equipment/Particles.h>
#include <ward/Bacily.h>
#include <ward/BacilyGenerator.h>
#include <ward/Hlasic.h>
#include <ward/ObtiznostAdjuster.h>
#include <ward/PacientClass.h>
#include <ward/PacientController.h>
#include <ward/PatientParts.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

using P = CPacientController;

class Outbreaks : public TestWard {
protected:
    void SetUp() override {
        TestWard::SetUp();
        captureSounds();
        P::lastBusyTime = P::lastCallTime = 0;
        CFakeTime::getInstance()->ms = 100000;
    }
    void TearDown() override {
        app.setDifficulty(0.85f, {});
        TestWard::TearDown();
    }

    // A ward day of our own, ten minutes long, with these entity elements and extra level attributes.
    void load(const std::string& entities, const std::string& attributes = "") {
        writeProgramFolder(program, {LevelSpec("menu"), LevelSpec("ward", 0, false, entities)});
        program.write("data/maps/medium/ward_defs.xml",
                      "<leveldef><level tiledef=\"tiles.xml\" name=\"ward\" time=\"600000\" "
                      "moneyLimit=\"100000\" maxcolors=\"3\" " +
                          attributes + "/></leveldef>\n");
        KPaths::setModulePath(program.path());
        app.startNewGame();
        goTo(1);
        KPaths::setModulePath(testing_support::buildDir());
        ASSERT_EQ(levelName(), "ward");
    }
    uint32_t now() const { return CFakeTime::getInstance()->ms; }
    // Frames up to (not past) that game time.
    void runTo(uint32_t t) {
        while (now() < t)
            frame();
    }
    // Moves the clock on and runs one frame there, as a long quiet stretch of play would end.
    void jumpTo(uint32_t t) {
        CFakeTime::getInstance()->ms = t;
        frame();
    }
    template <class T> std::vector<T*> all() const {
        std::vector<T*> found;
        for (CMapEntity* e : app.level()->entities()->entities())
            if (auto* t = dynamic_cast<T*>(e); t && !t->isDead()) found.push_back(t);
        return found;
    }
    CMapEntity_Bacily* addGerm(const char* name, float x, float y) {
        auto* germ = dynamic_cast<CMapEntity_Bacily*>(
            CMapEntitiesFactory::getInstance()->createEntity(name).release());
        germ->setPosition(x, y);
        app.level()->entities()->addEntity(germ);
        return germ;
    }
    // Frames until the germ has drawn a bed (an even draw for a bed comes soon).
    void untilFloating(CMapEntity_Bacily* germ) {
        for (int i = 0; i < 100 && germ->state == CMapEntity_Bacily::ChoosingBed; ++i)
            frame();
        ASSERT_EQ(germ->state, CMapEntity_Bacily::Floating);
    }
    static CBacilyController* controllerOf(CMapEntity* e) {
        return dynamic_cast<CBacilyController*>(e->controller());
    }
    // A patient lying in that bed, resting, that neither calls nor loses patience by itself.
    CMapEntity_PacientClass* patientIn(CMapEntity_PostelClass* bed) {
        auto* p = dynamic_cast<CMapEntity_PacientClass*>(
            CMapEntitiesFactory::getInstance()->createEntity("PACIENT2").release());
        p->setPosition(bed->x(), bed->y());
        app.level()->entities()->addEntity(p);
        frame();
        p->phase = P::InBed;
        p->illness = P::Resting;
        p->patience = 0.0f;
        p->outbreakmaxcount = 0.0f;
        p->setMood(1.0f);
        p->bed = bed;
        bed->patient = p;
        bed->occupied = 1;
        return p;
    }
    size_t count(const std::string& sound) const { return std::count(sounds.begin(), sounds.end(), sound); }
};

// ---- Generators and the alarm

struct GeneratorCase {
    const char* generator;
    const char* germ;
    uint32_t period;
    uint32_t coolDown;
};

TEST_F(Outbreaks, EachGeneratorRollsOneFullPeriodAfterItsFirstPollThenAlarmsAndReleasesItsGerm) {
    const GeneratorCase cases[] = {{"BACILYGENERATOR", "BACILY", 60000, 20000},
                                   {"BACILY2GENERATOR", "BACILY2", 45000, 15000},
                                   {"BACILY3GENERATOR", "BACILY3", 45000, 15000},
                                   {"BACILY4GENERATOR", "BACILY4", 45000, 15000},
                                   {"BACILY5GENERATOR", "BACILY5", 45000, 15000}};
    for (const GeneratorCase& c : cases) {
        SCOPED_TRACE(c.generator);
        sounds.clear();
        // An empty ward of two beds rolls 1 in 1: every roll succeeds.
        load(std::string("<entity name=\"") + c.generator +
             "\" x=\"0\" y=\"0\"/><entity name=\"HLASIC\" x=\"700\" y=\"40\"/>"
             "<entity name=\"OBTIZNOSTADJUSTER\" x=\"0\" y=\"0\"/>"
             "<entity name=\"POSTEL1\" x=\"40\" y=\"96\"/><entity name=\"POSTEL2\" x=\"200\" y=\"96\"/>");
        auto* announcer = first<CMapEntity_Hlasic>();
        ASSERT_NE(announcer, nullptr);
        ASSERT_NE(announcer->redLight(), nullptr);
        auto* adjuster = first<CMapEntity_ObtiznostAdjuster>();
        const uint32_t firstPoll = now();
        frame();
        jumpTo(firstPoll + c.period - 1);
        EXPECT_EQ(count("VIRUS_ALARM"), 0u);
        EXPECT_EQ(announcer->redLight()->alpha(), 0.0f);

        jumpTo(firstPoll + c.period);
        const uint32_t alarmAt = firstPoll + c.period;
        EXPECT_EQ(count("VIRUS_ALARM"), 1u);
        EXPECT_TRUE(announcer->isAlarmOn());
        EXPECT_EQ(announcer->redLight()->alpha(), 1.0f);
        EXPECT_TRUE(all<CMapEntity_Bacily>().empty());
        // While the alarm sounds the red light pulses.
        frame();
        EXPECT_GT(announcer->redLight()->scale(), 1.0f);

        runTo(alarmAt + 4000);
        EXPECT_TRUE(all<CMapEntity_Bacily>().empty());
        frame();
        EXPECT_FALSE(announcer->isAlarmOn());
        EXPECT_EQ(announcer->redLight()->alpha(), 0.0f);
        EXPECT_EQ(count("VIRUSSPAWN"), 1u);
        std::vector<CMapEntity_Bacily*> germs = all<CMapEntity_Bacily>();
        ASSERT_EQ(germs.size(), 1u);
        EXPECT_EQ(germs[0]->name(), c.germ);
        // The cool-down: no generator alarms until it has passed.
        EXPECT_EQ(adjuster->pauseStart, alarmAt + 4000);
        EXPECT_EQ(adjuster->pauseEnd, alarmAt + 4000 + c.coolDown);
    }
}

TEST_F(Outbreaks, ActivePauseAndDayOverHoldTheRollButNotAnAlarmAlreadyRaised) {
    load("<entity name=\"BACILY2GENERATOR\" x=\"0\" y=\"0\"/><entity name=\"OBTIZNOSTADJUSTER\" x=\"0\" "
         "y=\"0\"/>"
         "<entity name=\"POSTEL1\" x=\"40\" y=\"96\"/>",
         "zacatekpauzy=\"0\" delkapauzy=\"0\"");
    auto* adjuster = first<CMapEntity_ObtiznostAdjuster>();
    const uint32_t firstPoll = now();
    frame();
    adjuster->setPause(firstPoll, firstPoll + 50000);
    jumpTo(firstPoll + 45000);
    EXPECT_EQ(count("VIRUS_ALARM"), 0u);
    // The pause's end re-arms an empty window (the day's pause values are 0); the next period rolls.
    jumpTo(firstPoll + 90000);
    EXPECT_EQ(count("VIRUS_ALARM"), 1u);

    // The day ends 3 seconds into the alarm: its germ still comes; the next roll is held.
    app.level()->levelTimer()->startAt(now() + 3000 - 600000);
    runTo(firstPoll + 90000 + 4020);
    EXPECT_EQ(count("VIRUSSPAWN"), 1u);
    jumpTo(firstPoll + 90000 + 45000 * 3);
    EXPECT_EQ(count("VIRUS_ALARM"), 1u);
}

TEST_F(Outbreaks, NoAnnouncerAndNoAdjusterStillLetGermsIn) {
    load("<entity name=\"BACILYGENERATOR\" x=\"0\" y=\"0\"/>");
    const uint32_t firstPoll = now();
    frame();
    jumpTo(firstPoll + 60000);
    runTo(firstPoll + 64020);
    EXPECT_EQ(count("VIRUS_ALARM"), 1u);
    EXPECT_EQ(all<CMapEntity_Bacily>().size(), 1u);
    // No cool-down without an adjuster: the next period rolls again.
    jumpTo(firstPoll + 120000);
    EXPECT_EQ(count("VIRUS_ALARM"), 2u);
}

// ---- The roll

struct RollCase {
    int beds;
    int occupied;
    int germs;
    bool handsFull;
    int m; // 0: never
};

class OutbreakRoll : public GameWorld {};

TEST_F(OutbreakRoll, ChancesFollowGermsBedsAndTheDoctorsHands) {
    const RollCase cases[] = {
        {10, 4, 0, false, 1},  // ratio 0.4 adds 1, four patients take 1 away
        {10, 10, 4, true, 11}, // 1 + 4 + 3 + 1 + 2
        {0, 0, 0, false, 1},   // no beds: no ratio
        {10, 5, 0, false, 2},  // ratio 0.5; five patients add nothing
        {8, 6, 0, false, 2},   // ratio 0.75 adds 1; six add nothing
        {10, 9, 0, false, 3},  // ratio 0.9 adds 2; nine add nothing
        {8, 7, 1, false, 5},   // ratio 0.875 adds 2, seven add 1
        {20, 6, 2, true, 5},   // ratio 0.3 adds 1; six add nothing
        {4, 4, 0, false, 3},   // ratio 1 adds 3, four take 1 away
        {10, 2, 5, false, 0},  // five germs: never
    };
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    for (const RollCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.beds << " beds, " << c.occupied << " occupied, " << c.germs
                                        << " germs, hands full " << c.handsFull);
        CMapEntitiesCollection ward;
        for (int i = 0; i < c.beds; ++i) {
            auto* bed = dynamic_cast<CMapEntity_PostelClass*>(factory->createEntity("POSTEL1").release());
            ward.addEntity(bed);
            if (i < c.occupied) {
                CMapEntity* lying = factory->createEntity("REDLIGHT").release();
                ward.addEntity(lying);
                bed->patient = lying;
            }
        }
        for (int i = 0; i < c.germs; ++i)
            ward.addEntity(factory->createEntity(i % 2 ? "BACILY" : "NEMOCNEJBACILY").release());
        CMapEntity* doctor = factory->createEntity("PLAYER").release();
        ward.addEntity(doctor);
        if (c.handsFull) {
            doctor->spawnChild("LEK");
            doctor->spawnChild("LEK");
        }
        ASSERT_EQ(doctor->isFull(), c.handsFull);
        for (unsigned seed = 1; seed <= 40; ++seed) {
            std::srand(seed);
            const int r = std::rand();
            std::srand(seed);
            EXPECT_EQ(rollOutbreak(ward), c.m != 0 && r % c.m == 0) << "seed " << seed;
        }
    }
}

// ---- Germs

TEST_F(Outbreaks, AGermChoosesBedsByOneDrawPerEntityInListOrderAndNotWhilePaused) {
    load("<entity name=\"POSTEL1\" x=\"40\" y=\"96\"/><entity name=\"POSTEL2\" x=\"200\" y=\"96\"/>"
         "<entity name=\"POSTEL3\" x=\"360\" y=\"96\"/>");
    CMapEntity_Bacily* germ = addGerm("BACILY", 50, 50);
    frame();
    CBacilyController* c = controllerOf(germ);
    ASSERT_NE(c, nullptr);
    // The frame chose a bed already; from here on each choice is checked against the draws.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        germ->state = CMapEntity_Bacily::ChoosingBed;
        std::srand(seed);
        CMapEntity* expected = nullptr;
        for (CMapEntity* e : app.level()->entities()->entities())
            if (std::rand() % 2 == 0 && e->kind() == 13) {
                expected = e;
                break;
            }
        std::srand(seed);
        CGlobals::getInstance()->paused = true;
        c->update();
        EXPECT_EQ(germ->state, CMapEntity_Bacily::ChoosingBed);
        CGlobals::getInstance()->paused = false;
        std::srand(seed);
        c->update();
        if (!expected) {
            EXPECT_EQ(germ->state, CMapEntity_Bacily::ChoosingBed) << "seed " << seed;
            continue;
        }
        EXPECT_EQ(c->bed(), expected) << "seed " << seed;
        EXPECT_EQ(germ->state, CMapEntity_Bacily::Floating);
        auto* bed = dynamic_cast<CMapEntity_Game*>(expected);
        EXPECT_EQ(c->targetX(), bed->x() + bed->usePointX() - 20);
        EXPECT_EQ(c->targetY(), bed->y() + bed->usePointY() - 70);
    }
}

TEST_F(Outbreaks, AGermFloatsToItsBedStaysFourSecondsAndMovesOn) {
    // From above left and from below right of its place: it comes down each axis from either side.
    for (const auto& [startX, startY, dx] :
         {std::tuple{50.0f, 50.0f, 2.0f}, std::tuple{600.0f, 500.0f, -2.0f}}) {
        SCOPED_TRACE(testing::Message() << "from " << startX << ", " << startY);
        load("<entity name=\"POSTEL1\" x=\"300\" y=\"300\"/>");
        CMapEntity_Bacily* germ = addGerm("BACILY", startX, startY);
        untilFloating(germ);
        CBacilyController* c = controllerOf(germ);
        const float x0 = germ->x(), y0 = germ->y();
        frame();
        // Diagonally, one step per axis.
        EXPECT_FLOAT_EQ(germ->x() - x0, dx);
        EXPECT_FLOAT_EQ(germ->y() - y0, dx);
        int frames = 0;
        while (germ->state == CMapEntity_Bacily::Floating && frames++ < 1000)
            frame();
        ASSERT_EQ(germ->state, CMapEntity_Bacily::AtBed);
        // It stops on each axis as soon as it is within a step of its place: steps of 2 from where it
        // started floating, never one more.
        const auto stopsAt = [](float away) {
            while (away > 2.0f)
                away -= 2.0f;
            while (away < -2.0f)
                away += 2.0f;
            return away;
        };
        EXPECT_FLOAT_EQ(germ->x() - c->targetX(), stopsAt(x0 - c->targetX()));
        EXPECT_FLOAT_EQ(germ->y() - c->targetY(), stopsAt(y0 - c->targetY()));
        const uint32_t arrived = now() - 20;
        runTo(arrived + 4000);
        EXPECT_EQ(germ->state, CMapEntity_Bacily::AtBed);
        frame();
        EXPECT_NE(germ->state, CMapEntity_Bacily::AtBed);
    }
}

struct VariantCase {
    const char* germ;
    float factor;
    float step;
    float moodLoss;
};

TEST_F(Outbreaks, VariantsFloatAndHarmByTheirStepAndTheGermFactor) {
    const VariantCase cases[] = {
        {"BACILY", 0.85f, 2.0f, 0.015f * 0.85f},         {"BACILY", 0.62f, 2.0f, 0.015f * 0.62f},
        {"BACILY2", 0.62f, 2.5f, 0.03f * 0.62f},         {"BACILY3", 0.85f, 2.5f * 0.85f, 0.05f * 0.85f},
        {"BACILY4", 0.62f, 2.5f * 0.62f, 0.05f * 0.62f}, {"BACILY5", 0.85f, 2.975f, 0.03f * 0.85f},
        {"BACILY5", 0.62f, 2.17f, 0.03f * 0.62f},
    };
    load("<entity name=\"POSTEL1\" x=\"300\" y=\"300\"/>");
    auto* bed = first<CMapEntity_PostelClass>();
    CMapEntity_PacientClass* p = patientIn(bed);
    for (const VariantCase& v : cases) {
        SCOPED_TRACE(testing::Message() << v.germ << " at " << v.factor);
        app.setDifficulty(v.factor, {});
        CMapEntity_Bacily* germ = addGerm(v.germ, 100, 100);
        untilFloating(germ);
        CBacilyController* c = controllerOf(germ);
        const float x0 = germ->x();
        frame();
        EXPECT_NEAR(germ->x() - x0, v.step, 1e-4f);
        germ->setPosition(c->targetX(), c->targetY());
        frame();
        ASSERT_EQ(germ->state, CMapEntity_Bacily::AtBed);
        p->setMood(1.0f);
        int frames = 0;
        while (p->mood() == 1.0f && frames++ < 60)
            frame();
        EXPECT_NEAR(1.0f - p->mood(), v.moodLoss, 1e-5f);
        germ->setDead();
        frame();
    }
}

TEST_F(Outbreaks, ABacilyAtAnOccupiedBedCostsAboutEightLossesInItsStay) {
    load("<entity name=\"POSTEL1\" x=\"300\" y=\"300\"/>");
    CMapEntity_PacientClass* p = patientIn(first<CMapEntity_PostelClass>());
    CMapEntity_Bacily* germ = addGerm("BACILY", 100, 100);
    untilFloating(germ);
    CBacilyController* c = controllerOf(germ);
    germ->setPosition(c->targetX(), c->targetY());
    for (int i = 0; i < 10 && germ->state != CMapEntity_Bacily::AtBed; ++i)
        frame();
    ASSERT_EQ(germ->state, CMapEntity_Bacily::AtBed);
    for (int i = 0; i < 300 && germ->state == CMapEntity_Bacily::AtBed; ++i)
        frame();
    // About eight: the damage timer's first test at a bed only starts it.
    const float loss = 0.015f * 0.85f;
    const float losses = std::round((1.0f - p->mood()) / loss);
    EXPECT_NEAR(losses * loss, 1.0f - p->mood(), 1e-5f);
    EXPECT_GE(losses, 7.0f);
    EXPECT_LE(losses, 8.0f);
}

// At four 20 ms steps a frame the step (8 pixels) jumps over the arrival window (5 pixels wide); the germ
// still lands instead of swinging round its bed.
TEST_F(Outbreaks, ASlowMachineStillBringsTheGermToItsBed) {
    load("<entity name=\"POSTEL1\" x=\"300\" y=\"300\"/>");
    CMapEntity_Bacily* germ = addGerm("BACILY", 50, 51);
    untilFloating(germ);
    CBacilyController* c = controllerOf(germ);
    germ->setPosition(c->targetX() + 101.0f, c->targetY() + 101.0f);
    CGlobals::getInstance()->speedFactor = 4.0f;
    for (int i = 0; i < 200 && germ->state == CMapEntity_Bacily::Floating; ++i)
        frame();
    EXPECT_EQ(germ->state, CMapEntity_Bacily::AtBed);
}

TEST_F(Outbreaks, ABedThatGoesLeavesItsGermUnharmedAndMovingOn) {
    load("<entity name=\"POSTEL1\" x=\"300\" y=\"300\"/>");
    auto* bed = first<CMapEntity_PostelClass>();
    CMapEntity_Bacily* germ = addGerm("BACILY", 100, 100);
    untilFloating(germ);
    CBacilyController* c = controllerOf(germ);
    germ->setPosition(c->targetX(), c->targetY());
    frame();
    ASSERT_EQ(germ->state, CMapEntity_Bacily::AtBed);
    bed->setDead();
    frame();
    EXPECT_EQ(c->bed(), nullptr);
    runTo(now() + 4000);
    frame();
    EXPECT_EQ(germ->state, CMapEntity_Bacily::ChoosingBed);
}

TEST_F(Outbreaks, TheFourthKindCopiesItselfUpToFiveGerms) {
    load("<entity name=\"POSTEL1\" x=\"300\" y=\"300\"/>");
    CMapEntity_Bacily* parent = addGerm("BACILY4", 100, 100);
    frame();
    const uint32_t firstPoll = now() - 20;
    jumpTo(firstPoll + 9999);
    EXPECT_EQ(all<CMapEntity_Bacily>().size(), 1u);
    jumpTo(firstPoll + 10000);
    std::vector<CMapEntity_Bacily*> germs = all<CMapEntity_Bacily>();
    ASSERT_EQ(germs.size(), 2u);
    EXPECT_EQ(germs[1]->name(), "BACILY4");
    EXPECT_EQ(count("VIRUSSPAWN"), 1u);

    // With the germ clouds of the ward the cap counts every kind-27 entity.
    for (CMapEntity_Bacily* g : germs)
        if (g != parent) g->setDead();
    addGerm("BACILY", 100, 100);
    addGerm("BACILY2", 100, 100);
    CMapEntity* cloud = CMapEntitiesFactory::getInstance()->createEntity("NEMOCNEJBACILY").release();
    app.level()->entities()->addEntity(cloud);
    frame();
    jumpTo(firstPoll + 20000);
    EXPECT_EQ(all<CMapEntity_Bacily>().size(), 4u);
    EXPECT_EQ(count("VIRUSSPAWN"), 2u);
    jumpTo(firstPoll + 30000);
    EXPECT_EQ(all<CMapEntity_Bacily>().size(), 4u);
    EXPECT_EQ(count("VIRUSSPAWN"), 2u);
}

TEST_F(Outbreaks, ASprayPuffKillsTheGermsItTouchesOnTheirWay) {
    load("<entity name=\"POSTEL1\" x=\"600\" y=\"400\"/>");
    CMapEntity_Bacily* touched = addGerm("BACILY3", 100, 100);
    CMapEntity_Bacily* away = addGerm("BACILY", 400, 100);
    untilFloating(touched);
    CMapEntity* puff = CMapEntitiesFactory::getInstance()->createEntity("SPREJKOUR").release();
    puff->setPosition(touched->x(), touched->y());
    app.level()->entities()->addEntity(puff);
    frame();
    frame();
    std::vector<CMapEntity_Bacily*> germs = all<CMapEntity_Bacily>();
    ASSERT_EQ(germs.size(), 1u);
    EXPECT_EQ(germs[0], away);
}

TEST_F(Outbreaks, GermCloudsAndHappyNotesDriftByTheirOwnValuesAndFadeAway) {
    load("");
    for (const char* name : {"NEMOCNEJBACILY", "HAPPYNOTES"}) {
        SCOPED_TRACE(name);
        CMapEntity* e = CMapEntitiesFactory::getInstance()->createEntity(name).release();
        if (auto* cloud = dynamic_cast<CMapEntity_NemocnejBacily*>(e)) {
            cloud->dx = 3;
            cloud->dy = -2;
        } else if (auto* notes = dynamic_cast<CMapEntity_HappyNotes*>(e)) {
            notes->driftX = 3;
            notes->driftY = -2;
        }
        e->setPosition(100.0f, 100.0f);
        app.level()->entities()->addEntity(e);
        frame();
        frame();
        EXPECT_GT(e->x(), 100.0f);
        EXPECT_LT(e->y(), 100.0f);
        EXPECT_FLOAT_EQ((e->x() - 100.0f) * 2.0f, (100.0f - e->y()) * 3.0f);
        EXPECT_LT(e->alpha(), 1.0f);
        // Faded out, it removes itself (compared by address only: it is deleted at the end of its frame).
        const auto present = [&] {
            const auto& list = app.level()->entities()->entities();
            return std::find(list.begin(), list.end(), e) != list.end();
        };
        for (int i = 0; i < 400 && present(); ++i)
            frame();
        EXPECT_FALSE(present());
    }
}

// ---- The difficulty adjuster

TEST_F(Outbreaks, TheAdjusterReArmsItsWindowFromTheDaysPauseValues) {
    load("<entity name=\"OBTIZNOSTADJUSTER\" x=\"0\" y=\"0\"/>",
         "zacatekpauzy=\"30000\" zacatekpauzyrand=\"5000\" delkapauzy=\"20000\"");
    auto* adjuster = first<CMapEntity_ObtiznostAdjuster>();
    // Placed with an empty window at the load's time; the next frame after the clock moved re-arms it.
    const uint32_t loaded = adjuster->pauseStart;
    EXPECT_EQ(adjuster->pauseEnd, loaded);
    frame();
    frame();
    const uint32_t armedAt = now() - 20;
    EXPECT_EQ(adjuster->pauseStart, armedAt + 35000);
    EXPECT_EQ(adjuster->pauseEnd, armedAt + 55000);
    jumpTo(armedAt + 35001);
    EXPECT_TRUE(adjuster->isPauseActive());
    jumpTo(armedAt + 55000);
    EXPECT_FALSE(adjuster->isPauseActive());
    EXPECT_EQ(adjuster->pauseStart, armedAt + 35000);
    jumpTo(armedAt + 55001);
    EXPECT_EQ(adjuster->pauseStart, armedAt + 55001 + 35000);

    // A window that no generator and no clone armed stays unarmed.
    adjuster->setPause(0, 0);
    jumpTo(now() + 100000);
    EXPECT_EQ(adjuster->pauseStart, 0u);
    EXPECT_EQ(adjuster->pauseEnd, 0u);
}

TEST_F(Outbreaks, ThePauseHoldsCallsBackAndMovesTheQuietTimeOnOnce) {
    load("<entity name=\"OBTIZNOSTADJUSTER\" x=\"0\" y=\"0\"/>"
         "<entity name=\"POSTEL1\" x=\"40\" y=\"96\"/><entity name=\"POSTEL2\" x=\"300\" y=\"96\"/>");
    auto* adjuster = first<CMapEntity_ObtiznostAdjuster>();
    std::vector<CMapEntity_PacientClass*> patients;
    for (CMapEntity_PostelClass* bed : beds()) {
        CMapEntity_PacientClass* p = patientIn(bed);
        p->outbreakmaxcount = 2.0f;
        p->setMeter(1.0f);
        patients.push_back(p);
    }
    P* c = dynamic_cast<P*>(patients[0]->controller());
    const uint32_t quiet = c->quietSinceTime();
    adjuster->setPause(now() - 20, now() + 30000);
    frame();
    EXPECT_EQ(c->quietSinceTime(), quiet + 30020);
    frame();
    EXPECT_EQ(c->quietSinceTime(), quiet + 30020);
    for (int i = 0; i < 300; ++i)
        frame();
    for (CMapEntity_PacientClass* p : patients)
        EXPECT_EQ(p->illness, P::Resting);

    // Without the pause the same ward calls.
    adjuster->setPause(0, 0);
    for (auto* p : patients)
        dynamic_cast<P*>(p->controller())->setQuietSince(0);
    for (int i = 0; i < 300; ++i)
        frame();
    EXPECT_TRUE(
        std::any_of(patients.begin(), patients.end(), [](auto* p) { return p->illness == P::Calling; }));
}

// A patient on its way out tests the pause on its own tick: when every patient in a bed sleeps, the pause
// ends 5000 ms later.
TEST_F(Outbreaks, APauseOverASleepingWardEndsSoon) {
    for (const bool sleeping : {true, false}) {
        SCOPED_TRACE(sleeping ? "the bedded patient sleeps" : "the bedded patient rests");
        load("<entity name=\"OBTIZNOSTADJUSTER\" x=\"0\" y=\"0\"/><entity name=\"POSTEL1\" x=\"40\" "
             "y=\"96\"/>");
        auto* adjuster = first<CMapEntity_ObtiznostAdjuster>();
        CMapEntity_PacientClass* bedded = patientIn(first<CMapEntity_PostelClass>());
        if (sleeping) bedded->illness = P::Sleeping;
        auto* leaving = dynamic_cast<CMapEntity_PacientClass*>(
            CMapEntitiesFactory::getInstance()->createEntity("PACIENT2").release());
        leaving->setPosition(400, 300);
        app.level()->entities()->addEntity(leaving);
        // Its first frame, on the couch's rules, starts its tick.
        const uint32_t firstTest = now();
        frame();
        leaving->phase = P::Leaving;
        const uint32_t end = now() + 60000;
        adjuster->setPause(now() - 20, end);
        runTo(firstTest + 1500);
        EXPECT_EQ(adjuster->pauseEnd, end);
        frame();
        EXPECT_EQ(adjuster->pauseEnd, sleeping ? firstTest + 1500 + 5000 : end);
    }
}

struct SampleCase {
    std::vector<float> moods;
    float factor;
};

class Adjuster : public GameWorld {};

TEST_F(Adjuster, LearnsFromLeavingMoodsWithinItsBounds) {
    const SampleCase cases[] = {
        {{1.0f, 1.0f, 1.0f}, 0.85f},
        {{0.0f}, 0.85f},                                        // 106.25 / 129 / 0.85 is above the bound
        {std::vector<float>(10, 0.0f), 106.25f / 165 / 0.85f},  // 0.758
        {std::vector<float>(15, 0.0f), 106.25f / 185 / 0.85f},  // 0.676
        {std::vector<float>(100, 0.2f), 140.25f / 225 / 0.85f}, // 0.733
        {std::vector<float>(30, 0.0f), 0.62f},                  // 0.510 before the bound
        {std::vector<float>(50, 0.5f), 0.85f},
    };
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.moods.size() << " exits at " << c.moods.front());
        app.setDifficulty(0.85f, {});
        CMapEntitiesCollection ward;
        CMapEntity* adjuster = factory->createEntity("OBTIZNOSTADJUSTER").release();
        ward.addEntity(adjuster);
        std::unique_ptr<CEntityController> controller =
            app.controllerTemplateList()->cloneByName("OBTIZNOSTADJUSTER");
        controller->setEntity(adjuster);
        controller->setCollection(&ward);
        // One patient leaving, one still in bed: only the leaving one counts.
        auto* inBed = dynamic_cast<CMapEntity_PacientClass*>(factory->createEntity("PACIENT2").release());
        inBed->phase = P::InBed;
        inBed->setMood(0.0f);
        ward.addEntity(inBed);
        for (float mood : c.moods) {
            auto* p = dynamic_cast<CMapEntity_PacientClass*>(factory->createEntity("PACIENT2").release());
            p->phase = P::Leaving;
            p->setMood(mood);
            ward.addEntity(p);
        }
        // It looks at the ward every 200 ms of the game clock, not every frame: nothing before the first
        // tick.
        controller->update();
        EXPECT_EQ(app.difficultySamples().count, 125);
        // Several sampling ticks: each patient counts once.
        for (int i = 0; i < 50; ++i) {
            controller->update();
            CFakeTime::getInstance()->ms += 100;
        }
        EXPECT_NEAR(app.difficulty(), c.factor, 1e-4f);
        EXPECT_GE(app.difficulty(), 0.62f);
        EXPECT_LE(app.difficulty(), 0.85f);
        EXPECT_EQ(inBed->adjusterCounted, 0);
        int32_t zeros = static_cast<int32_t>(std::count(c.moods.begin(), c.moods.end(), 0.0f));
        EXPECT_EQ(app.difficultySamples().count, 125 + static_cast<int32_t>(c.moods.size()) + 3 * zeros);
    }
    app.setDifficulty(0.85f, {});
}

} // namespace
