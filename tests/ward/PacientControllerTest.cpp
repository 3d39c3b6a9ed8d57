// A patient's way through the test ward with the scripted mouse: the drag from the couch onto a chair, the
// pressure click, the bench, the drag into a bed with its preview, the colour and beds-full bonuses, drops
// that fail; then its illness in bed, payment and loss.
#include "equipment/TestWard.h"

#include <KWindow.h>

#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <equipment/Gauc.h>
#include <equipment/Kurzor.h>
#include <equipment/Tlakomer.h>
#include <equipment/Zidle.h>
#include <screens/DayDisplay.h>
#include <ward/Doctor.h>
#include <ward/LevelGame.h>
#include <ward/PacientClass.h>
#include <ward/PacientController.h>
#include <ward/PatientParts.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using P = CPacientController;

// Fixture for one test ward per test. Its helpers put patients on the couch, the bench or into a
// bed, some by the scripted mouse and some by writing phase and position directly, so that a test
// can start at the step it is about.
class PatientLife : public TestWard {
protected:
    void SetUp() override {
        TestWard::SetUp();
        captureSounds();
        // These two times are static, shared by all patients and kept from one test to the next. A
        // value left over from an earlier test would shift the moment at which sleepers may call.
        P::lastBusyTime = P::lastCallTime = 0;
    }

    void TearDown() override {
        // The medicine test installs a reader for upgrade levels. Removing it here works even when
        // a fatal assertion has ended that test early.
        setUpgradeLevelReader(nullptr);
        TestWard::TearDown();
    }

    // Null when the current level is not a CLevel_Game. The tests use the result without a check,
    // so a ward has to be loaded first.
    CLevel_Game* day() const { return dynamic_cast<CLevel_Game*>(app.level()); }
    // The test ward's entities in a level of that name (some rules hold on one named day only).
    void loadTestWardNamed(const std::string& name) {
        std::ifstream in(testing_support::testDataDir() + "/levels/testward_entities.xml");
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        // The search position is moved past the opening tag, so the part cut out holds only the
        // elements between the tags. The file has to contain both tags, as the positions are used
        // as found.
        const size_t from = all.find("<mapEntities>") + std::string("<mapEntities>").size();
        const std::string entities = all.substr(from, all.find("</mapEntities>") - from);
        writeProgramFolder(program, {LevelSpec("menu"), LevelSpec("ward", 0, false, entities)});
        // Written after the program folder, so that this definition with the wanted name is the
        // one on disk when the game starts. A time of 0 means the day's time is up from the
        // beginning.
        program.write("data/maps/medium/ward_defs.xml",
                      "<leveldef><level tiledef=\"tiles.xml\" name=\"" + name +
                          "\" time=\"0\" moneyLimit=\"0\" maxcolors=\"3\"/></leveldef>\n");
        // The module path points at the temporary program only while the game starts and the level
        // loads; it goes back to the build folder before the name is checked.
        KPaths::setModulePath(program.path());
        app.startNewGame();
        // Level 0 is the menu and level 1 the ward, in the order of the LevelSpec list above.
        goTo(1);
        KPaths::setModulePath(testing_support::buildDir());
        ASSERT_EQ(levelName(), name);
    }
    // A new patient of that kind seated on the arrival couch, bound to its controller.
    CMapEntity_PacientClass* arrive(const char* name = "PACIENT2") {
        // The first couch in the level takes the patient; it needs a free seat, since the seat
        // number it returns is used straight away for the position.
        auto* couch = first<CMapEntity_GaucClass>();
        auto* p = dynamic_cast<CMapEntity_PacientClass*>(
            CMapEntitiesFactory::getInstance()->createEntity(name).release());
        // Being seated takes two steps: the couch's seat table records the patient, and the
        // patient is then moved to that seat's offset from the couch's own position. With only one
        // of them, the table and the screen would disagree.
        const int32_t seat = couch->seatPatient(p);
        const CSeatTable::Offset o = couch->seatOffset(seat);
        p->setPosition(couch->x() + o.x, couch->y() + o.y);
        app.level()->entities()->addEntity(p);
        // One frame with the patient in the level before a test touches it; controllerOf is called
        // on it only after this.
        frame();
        return p;
    }
    P* controllerOf(CMapEntity_PacientClass* p) const { return dynamic_cast<P*>(p->controller()); }
    // Grabs the patient where it sits and carries it to (x, y) in small steps, without letting go.
    void grabAndCarry(CMapEntity_PacientClass* p, int x, int y) {
        int px, py;
        centreOf(p, px, py);
        // The pointer goes to the patient's centre before the button goes down, so that the press
        // lands on the patient.
        mouseTo(px, py);
        button(true);
        // Four steps, multiplied before dividing, so the last one lands exactly on the target.
        // From x 100 to 500 the pointer passes 200, 300, 400 and 500. The caller lets go with
        // button(false, 2).
        for (int i = 1; i <= 4; ++i)
            mouseTo(px + (x - px) * i / 4, py + (y - py) * i / 4);
    }
    // Finds a chair by its exact x, which works because the chairs stand at whole numbers such as
    // 420 and 520. Null when no chair stands there, for example after a test has removed it.
    CMapEntity_DiagnosticTool* chairAt(float x) const {
        for (CMapEntity* e : app.level()->entities()->entities())
            if (auto* c = dynamic_cast<CMapEntity_DiagnosticTool*>(e); c && c->x() == x) return c;
        return nullptr;
    }
    // Null when no bed has that number; the callers pass numbers that the test ward has.
    CMapEntity_PostelClass* bed(int number) const {
        for (CMapEntity_PostelClass* b : beds())
            if (b->bedNumber == number) return b;
        return nullptr;
    }
    // Onto the first chair, gauge to full, the pressure click: the patient waits on the bench.
    void toBench(CMapEntity_PacientClass* p) {
        // The point (445, 290) lies on the chair whose x is 420. That chair must be free, or the
        // drop sends the patient back to its seat.
        grabAndCarry(p, 445, 290);
        button(false, 2);
        ASSERT_EQ(p->phase, P::AtChair);
        // The gauge belongs to the chair, so it is fetched from the chair and not from the
        // patient. The loop gives it 200 frames, 4 seconds, so that a gauge that never fills ends
        // in a failed check and not in an endless loop.
        CMapEntity_Tlakomer* gauge = chairAt(420)->gauge.get();
        for (int i = 0; i < 200 && !gauge->full; ++i)
            frame();
        int px, py;
        centreOf(p, px, py);
        mouseTo(px, py);
        // Pressed and released on the same spot: a click, not a drag. With the gauge full and a
        // seat free on the bench, it sends the patient on.
        button(true);
        button(false);
        ASSERT_EQ(p->phase, P::OnColourCouch);
    }
    // Counts exact names among the sounds captured since the list was last cleared, so a test that
    // wants the sounds of one step clears the list before it.
    size_t count(const std::string& sound) const { return std::count(sounds.begin(), sounds.end(), sound); }
    // Reads the texts from the entities now in the level, so a bonus is found only while its text
    // entity is still there.
    std::vector<std::string> bonusTexts() const {
        std::vector<std::string> texts;
        for (CMapEntity* e : app.level()->entities()->entities())
            if (auto* t = dynamic_cast<CMapEntity_BonusText*>(e)) texts.push_back(t->text());
        return texts;
    }

    // A minute into the day, patients in beds 1 and 2 calling (their worsening timers fresh) and a third
    // in bed 3 whose quiet time and the ward's last call lie 30 s back, so that only the two callers can
    // hold it from calling.
    struct TwoCallers {
        std::vector<CMapEntity_PacientClass*> callers;
        CMapEntity_PacientClass* third;
    };
    TwoCallers twoCallersBesideAThird() {
        // The clock moves on first, so that the times set 30 seconds back below still lie within
        // the day.
        CFakeTime::getInstance()->ms += 60000;
        // A braced list is evaluated from left to right, so beds 1, 2 and 3 are filled in that
        // order, and the clock runs on with each drag.
        TwoCallers ward{{inBed("PACIENT2", 1), inBed("PACIENT2", 2)}, inBed("PACIENT2", 3)};
        for (CMapEntity_PacientClass* p : ward.callers) {
            // The call is set by hand, without waiting for the quiet time. The timer has to start
            // again with it, because a call whose worsening timer runs out ends with the patient
            // asleep, and then fewer than two would be calling.
            p->illness = P::Calling;
            controllerOf(p)->worseningTimer()->restart();
        }
        // The quiet time is kept by each controller, while the two times on the next line are
        // shared by the ward. All three must lie far enough back, or the third patient would stay
        // asleep for another reason than the two callers.
        controllerOf(ward.third)->setQuietSince(now() - 30000);
        P::lastBusyTime = P::lastCallTime = now() - 30000;
        return ward;
    }

    // A patient of that kind put straight on the bench (as the pressure click leaves it) and dragged from
    // there into the bed of that number.
    CMapEntity_PacientClass* inBed(const char* name, int number) {
        CMapEntity_PacientClass* p = arrive(name);
        // The couch seat is given up before the bench seat is taken, so the patient does not hold
        // both and the next arrival finds the couch free.
        first<CMapEntity_GaucClass>()->freeSeat(p);
        auto* bench = first<CMapEntity_GaucColorsClass>();
        const CSeatTable::Offset o = bench->seatOffset(bench->seatPatient(p));
        p->setPosition(bench->x() + o.x, bench->y() + o.y);
        // Phase and draggability are what the pressure click would have changed. Both are set
        // before the next frame, so that the grab from the bench is accepted.
        p->phase = P::OnColourCouch;
        p->setDraggable(true);
        frame();
        int bx, by;
        centreOf(bed(number), bx, by);
        grabAndCarry(p, bx, by);
        button(false, 2);
        // A non-fatal check, since a fatal one cannot be used in a function that returns a value.
        // The patient is returned even if the drop failed.
        EXPECT_EQ(p->phase, P::InBed);
        // The sounds of the drag and the drop are dropped here, so the caller counts only what
        // happens once the patient lies in bed.
        sounds.clear();
        return p;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // The fake clock in milliseconds. A frame updates the level and then moves the clock on by 20,
    // which is why a time stamped during the last frame is compared with now() - 20.
    uint32_t now() const { return CFakeTime::getInstance()->ms; }
};

} // namespace

TEST_F(PatientLife, CouchToChairToBenchToBedWithThePreview) {
    loadTestWard();
    CMapEntity_PacientClass* p = arrive();
    P* c = controllerOf(p);
    ASSERT_NE(c, nullptr);
    const float seatX = p->x(), seatY = p->y();

    // The button is still held here, so the glow of the chair under the patient can be checked
    // before the drop and its absence after it.
    grabAndCarry(p, 445, 290);
    EXPECT_TRUE(p->isDragged());
    EXPECT_TRUE(chairAt(420)->isGlowOn());
    button(false, 2);
    ASSERT_EQ(p->phase, P::AtChair);
    EXPECT_TRUE(chairAt(420)->taken);
    EXPECT_FALSE(chairAt(420)->isGlowOn());
    EXPECT_EQ(p->chair.get(), chairAt(420));
    CMapEntity_Tlakomer* gauge = chairAt(420)->gauge.get();
    EXPECT_TRUE(gauge->rising);
    // The gauge takes its rising speed from the patient, so the time at the chair differs with the
    // patient's pressurespeed.
    EXPECT_FLOAT_EQ(gauge->riseStep, p->pressurespeed);
    // The couch seat is given up only by a drop that succeeds; a failed drop needs it to return
    // the patient to.
    EXPECT_EQ(first<CMapEntity_GaucClass>()->occupantAt(0), nullptr);

    for (int i = 0; i < 200 && !gauge->full; ++i)
        frame();
    ASSERT_TRUE(gauge->full);
    // One more frame after the gauge is full, then the sound must have been heard exactly once and
    // not once for every frame at full pressure.
    frame();
    EXPECT_EQ(count("PRESSUREMAX"), 1u);
    const float mood = p->mood();
    int px, py;
    centreOf(p, px, py);
    mouseTo(px, py);
    button(true);
    button(false);
    ASSERT_EQ(p->phase, P::OnColourCouch);
    EXPECT_EQ(count("CUSTOMER_CUFF_GOOD"), 1u);
    EXPECT_GT(p->mood(), mood);
    // Leaving for the bench undoes everything the chair held: it is free again, the patient no
    // longer refers to it and its gauge is back at 0 for the next patient.
    EXPECT_FALSE(chairAt(420)->taken);
    EXPECT_EQ(p->chair.get(), nullptr);
    EXPECT_FLOAT_EQ(gauge->value, 0.0f);
    auto* bench = first<CMapEntity_GaucColorsClass>();
    EXPECT_EQ(bench->occupantAt(0), p);
    EXPECT_NE(std::find(bonusTexts().begin(), bonusTexts().end(), p->diseaseName()), bonusTexts().end());

    // Over bed 1 the patient lies in it as a preview; off every bed the preview is withdrawn.
    CMapEntity_PostelClass* b1 = bed(1);
    // Still a drag: the bed becomes the patient's container for the preview, although the patient
    // has not been put to bed yet.
    grabAndCarry(p, 100, 150);
    EXPECT_TRUE(c->isPreviewing());
    EXPECT_EQ(c->previewedBed(), b1);
    EXPECT_EQ(p->container(), b1);
    // The point (600, 520) lies over no bed, so the preview must be undone without the button
    // being released.
    mouseTo(600, 520);
    EXPECT_FALSE(c->isPreviewing());
    EXPECT_EQ(p->container(), nullptr);
    // The bed is made again as it was: its blanket back in place, no longer shown taken.
    ASSERT_NE(b1->findChildByKind(14), nullptr);
    EXPECT_EQ(b1->findChildByKind(14)->currentFrameset()->name(), "FRAMESET1");
    mouseTo(100, 150);
    ASSERT_EQ(c->previewedBed(), b1);
    // The bed is given the patient's own colour while the preview is on, which makes the coming
    // drop a match whatever colours the ward started with. The money is read just before the
    // release, so only the drop's pay is measured.
    b1->colourIndex = p->colourIndex;
    const int32_t money = day()->money();
    button(false, 2);
    ASSERT_EQ(p->phase, P::InBed);
    EXPECT_EQ(p->illness, P::Sleeping);
    EXPECT_TRUE(b1->occupied);
    EXPECT_EQ(b1->patient.get(), p);
    EXPECT_EQ(p->bed.get(), b1);
    EXPECT_EQ(p->container(), b1);
    // The bench keeps the seat during the whole drag and frees it only now, because a refused drop
    // has to bring the patient back there.
    EXPECT_EQ(bench->occupantAt(0), nullptr);
    EXPECT_FALSE(p->isDragged());
    EXPECT_EQ(count("RECOLOR"), 1u);
    // A match: the chain goes from 1 to 2 and pays colorbonus x 2.
    EXPECT_EQ(b1->colourChain, 2);
    EXPECT_EQ(day()->money(), money + static_cast<int32_t>(p->colorbonus * 2));
    EXPECT_NE(std::find(bonusTexts().begin(), bonusTexts().end(), "2x"), bonusTexts().end());
    (void)seatX;
    (void)seatY;
}

// A patient's hearts beat when its mood falls a band, twice, then stand still; below 0.4 they beat on.
TEST_F(PatientLife, HeartsBeatOnAFallInMoodAndOnWhileItIsLow) {
    loadTestWard();
    CMapEntity_PacientClass* p = arrive();
    CMapEntity* hearts = p->findChildByTypeId(CMapEntity_PacientClass::kHeartsTypeId);
    ASSERT_NE(hearts, nullptr);
    // Runs n frames and returns the largest scale the hearts reached. Hearts at rest have scale 1,
    // so a result above 1 means that they beat at some moment in that stretch.
    auto largestOver = [&](int n) {
        float largest = 0.0f;
        for (int i = 0; i < n; ++i) {
            frame();
            largest = std::max(largest, hearts->scale());
        }
        return largest;
    };
    p->setMood(1.0f);
    p->setMood(1.0f);
    EXPECT_FLOAT_EQ(largestOver(5), 1.0f) << "a content patient's hearts stand still";
    // From 1.0 to 0.7, one fall. The 20 frames that follow are 400 ms, enough to see the beat rise
    // above 1.3.
    p->changeMood(-0.3f);
    EXPECT_GT(largestOver(20), 1.3f) << "no beat on a fall in mood";
    p->setMood(0.3f);
    p->setMood(0.3f);
    // These 60 frames, 1.2 seconds, let the beats caused by the fall itself pass, so that the next
    // measurement sees only the beating that goes on at mood 0.3, below the limit of 0.4.
    largestOver(60);
    EXPECT_GT(largestOver(20), 1.2f) << "no beat while the mood is low";
}

TEST_F(PatientLife, FailedDropsReturnThePatientToItsPlace) {
    loadTestWard();
    // Two patients on the couch in different seats; the order matters, since the first has to take
    // the chair before the second is refused there.
    CMapEntity_PacientClass* other = arrive();
    CMapEntity_PacientClass* p = arrive();
    const float seatX = p->x(), seatY = p->y();
    // The chair is taken by the first patient: the second goes back to its seat.
    grabAndCarry(other, 445, 290);
    button(false, 2);
    ASSERT_EQ(other->phase, P::AtChair);
    grabAndCarry(p, 445, 290);
    button(false, 2);
    // Arriving is the phase of a patient on the couch. Phase and position must both be as before
    // the drag.
    EXPECT_EQ(p->phase, P::Arriving);
    EXPECT_FLOAT_EQ(p->x(), seatX);
    EXPECT_FLOAT_EQ(p->y(), seatY);

    // From the bench: a dirty bed and a taken bed refuse the patient.
    toBench(other);
    const float benchX = other->x(), benchY = other->y();
    // Each bed has one reason to refuse: bed 1 is free but not clean, bed 2 is marked occupied
    // though no patient is entered in it.
    bed(1)->setClean(false);
    bed(2)->occupied = 1;
    // The second round starts from the bench seat again, so it depends on the first refusal having
    // put the patient back.
    for (int number : {1, 2}) {
        SCOPED_TRACE(number);
        int bx, by;
        centreOf(bed(number), bx, by);
        grabAndCarry(other, bx, by);
        // A bed that would refuse the drop does not show a preview during the drag either.
        EXPECT_FALSE(controllerOf(other)->isPreviewing());
        button(false, 2);
        EXPECT_EQ(other->phase, P::OnColourCouch);
        EXPECT_FLOAT_EQ(other->x(), benchX);
        EXPECT_FLOAT_EQ(other->y(), benchY);
        EXPECT_EQ(other->container(), nullptr);
    }
}

TEST_F(PatientLife, SleepingPatientCallsOnceTheWardHasBeenQuietAndGoesBackToSleepUnanswered) {
    loadTestWard();
    CFakeTime::getInstance()->ms += 60000;
    CMapEntity_PacientClass* p = inBed("PACIENT2", 1);
    P* c = controllerOf(p);
    ASSERT_EQ(p->illness, P::Sleeping);
    // Put to bed just now: quiet for 2 x outbreakDelay first.
    // The test ward's time is up (it has none), so the quiet time starts 3000 ms after the seating.
    const uint32_t seated = c->quietSinceTime();
    // The drop set this time to its own moment plus 3000. The release ran two frames of 20 ms
    // since then, so the clock now stands 40 ms after the drop.
    EXPECT_EQ(seated, now() + 3000 - 40);
    // Asleep, it gives off a small Z beside its head every 800 ms; the Z rises from there.
    auto firstZ = [&]() -> const CMapEntity* {
        for (const CMapEntity* e : app.level()->entities()->entities())
            if (e->name() == "Z") return e;
        return nullptr;
    };
    // 41 frames are 820 ms, just over the 800 ms between two Zs. The loop stops at the first Z, so
    // that it is measured close to where it started.
    for (int i = 0; i < 41 && !firstZ(); ++i)
        frame();
    const CMapEntity* z = firstZ();
    ASSERT_NE(z, nullptr);
    // The Z starts at 16 to the right of the patient's position and 6 below it. It may have risen
    // a little by now, but by less than 3 pixels.
    EXPECT_NEAR(z->x(), p->x() + 16, 1.0f);
    EXPECT_LE(z->y(), p->y() + 6);
    EXPECT_GT(z->y(), p->y() + 6 - 3);
    EXPECT_FLOAT_EQ(z->scale(), 0.15f);
    // The start of the quiet time may still lie in the future. Unsigned, 2960 ms too early would
    // read as 4294964336 and end the loop at once; the signed value is -2960 and lets it run.
    while (p->illness == P::Sleeping && static_cast<int32_t>(now() - seated) < 20000)
        frame();
    // The frames fall on whole steps of 20 ms from the start of the quiet time. At 10000 ms the
    // strict comparison does not hold yet, at 10020 it does; the 20 taken off below is the clock's
    // step after that frame's update.
    ASSERT_EQ(p->illness, P::Calling);
    // Quiet since it was put to bed: strictly more than 2 x outbreakDelay, seen at the next frame.
    EXPECT_EQ(now() - 20 - seated, 10020u);
    // The start of a call is stamped in both places, for the ward and for this patient, so both
    // waiting times run from the same moment.
    EXPECT_EQ(P::lastCallTime, c->quietSinceTime());
    EXPECT_EQ(c->worseningTimer()->getPeriod(), 6500u);
    EXPECT_TRUE(p->hasCalled);
    const float mood = p->mood(), meter = p->meter();
    const uint32_t calledAt = now();
    // The limit of 8000 ms lies above the timer's 6500, so the loop normally ends by the patient
    // giving up.
    while (p->illness == P::Calling && now() - calledAt < 8000)
        frame();
    EXPECT_EQ(p->illness, P::Sleeping);
    EXPECT_NEAR(now() - calledAt, 6520, 40);
    // An unanswered call costs 0.3 of mood and makes the illness worse: the meter rises by a fifth
    // of recoveryspeed, divided by the difficulty of 0.85. The meter counts down to 0 for a cure.
    EXPECT_NEAR(p->mood(), mood - 0.3f, 1e-5);
    EXPECT_NEAR(p->meter(), meter + p->recoveryspeed * 0.2f / 0.85f, 1e-5);
    // Quiet time moved a minute ahead (as the doctor's healing touch does) keeps it asleep until then.
    c->setQuietSince(now() + 60000);
    // 1000 frames are 20 seconds, twice the 10 seconds of quiet that were enough before, yet well
    // short of the minute set here.
    frames(1000);
    EXPECT_EQ(p->illness, P::Sleeping);
}

TEST_F(PatientLife, RecoveryInBedOnceTheDayIsUpGoesByTheTakenBedsAndInSleepOnlyAboveHalf) {
    loadTestWard();
    // The test ward's day is up from its first millisecond: its length is 0.
    frame();
    ASSERT_TRUE(day()->isTimeUp());
    // This entity is entered as the patient of other beds to make them count as taken, without a
    // real patient there whose illness would run as well.
    CMapEntity* stand = CMapEntitiesFactory::getInstance()->createEntity("CEDULKASTAVY").release();
    app.level()->entities()->addEntity(stand);
    struct Case {
        const char* what;
        uint8_t illness;
        float meter;
        int takenBeds;
        float fall; // the meter's fall at a tick, over the bed's factor / difficulty x recoveryspeed
    } const cases[] = {
        {"resting, three beds taken", P::Resting, 0.9f, 3, 3 * 0.092f},
        {"resting, four beds taken", P::Resting, 0.9f, 4, 2 * 0.092f},
        {"asleep above half", P::Sleeping, 0.55f, 1, 3 * 0.015f},
        {"asleep at half", P::Sleeping, 0.5f, 1, 0.0f},
        {"asleep below half", P::Sleeping, 0.45f, 1, 0.0f},
    };
    // Every case uses a bed of its own, so the expected value takes the recoveryFactor of the bed
    // in question.
    int number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMapEntity_PacientClass* p = inBed("PACIENT2", number);
        // The patient's own bed is one of the taken ones. For three taken beds the loop gives the
        // next two beds an occupant and empties the rest, which also clears what the case before
        // had set.
        int others = c.takenBeds - 1;
        for (CMapEntity_PostelClass* b : beds())
            if (b != bed(number)) b->patient = others-- > 0 ? stand : nullptr;
        // Illness and meter are set last, after the drag has used up its frames, so that no
        // earlier tick has touched the meter.
        p->illness = c.illness;
        p->setMeter(c.meter);
        // A tick comes within 1500 ms.
        for (int i = 0; i < 100 && p->meter() == c.meter; ++i)
            frame();
        // With three beds taken the fall is 0.276 times the bed's factor and recoveryspeed, over
        // 0.85; with four it is 0.184. In the cases with a fall of 0 the loop above ran its full
        // 100 frames, 2 seconds, without a change.
        EXPECT_NEAR(c.meter - p->meter(), c.fall * bed(number)->recoveryFactor / 0.85f * p->recoveryspeed,
                    1e-5);
        // The patient is removed before the next case, and two frames let the level deal with it,
        // so that it does not count as a taken bed there.
        p->setDead();
        frames(2);
        ++number;
    }
}

TEST_F(PatientLife, ASleeperWakesOnTheWardsQuietOnlyAfter5500MsOverTheDifficulty) {
    loadTestWard();
    // The limits 6470 and 6471 are only right at this difficulty, so the test stops here if it
    // differs.
    ASSERT_FLOAT_EQ(app.difficulty(), 0.85f);
    // 5500 / 0.85 = 6470.6 ms; the patient's own wake timer never fires here.
    struct Case {
        uint32_t quiet;
        bool calls;
    } const cases[] = {{6470, false}, {6471, true}};
    int number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quiet);
        CMapEntity_PacientClass* p = inBed("PACIENT2", number++);
        // A period of 1000 seconds keeps the patient's own timer out of the way.
        p->wakeTimer->setPeriod(1000000);
        p->wakeTimer->restart();
        // The patient's quiet time and the last call lie 30 seconds back and no longer hold it
        // asleep, which leaves the ward's last busy time as the only thing that decides.
        controllerOf(p)->setQuietSince(now() - 30000);
        P::lastCallTime = now() - 30000;
        P::lastBusyTime = now() - c.quiet;
        // Exactly one frame: a second one would see the clock 20 ms later, and the 6470 of the
        // first case would have grown past the limit.
        frame();
        EXPECT_EQ(p->illness, c.calls ? P::Calling : P::Sleeping);
        p->setDead();
        frames(2);
    }
}

TEST_F(PatientLife, AThirdPatientNeverCallsWhileTwoAreCalling) {
    loadTestWard();
    CMapEntity_PacientClass* third = twoCallersBesideAThird().third;
    // One frame is enough, since every waiting time of the third patient is already over; without
    // the two callers it would call in this frame.
    frame();
    EXPECT_EQ(third->illness, P::Sleeping);
    // Held back by the two callers: its quiet time starts again.
    EXPECT_EQ(controllerOf(third)->quietSinceTime(), now() - 20);
}

TEST_F(PatientLife, OnlyTwoPatientsCallAtOnceAndCallsAreSpacedByTheOutbreakDelay) {
    loadTestWard();
    CFakeTime::getInstance()->ms += 60000;
    std::vector<CMapEntity_PacientClass*> ps;
    for (int number : {1, 2, 3})
        ps.push_back(inBed("PACIENT2", number));
    std::vector<uint32_t> starts;
    size_t maxCalling = 0;
    for (int i = 0; i < 1500; ++i) {
        // The illness before the frame is kept, so that a call is counted once, when it begins,
        // and not in every frame it lasts.
        std::vector<uint8_t> before;
        for (auto* p : ps)
            before.push_back(p->illness);
        frame();
        size_t calling = 0;
        for (size_t k = 0; k < ps.size(); ++k) {
            calling += ps[k]->illness == P::Calling;
            if (ps[k]->illness == P::Calling && before[k] != P::Calling) starts.push_back(now());
        }
        maxCalling = std::max(maxCalling, calling);
    }
    // Three calls give at least two gaps to check below. In the 30 seconds of the loop patients
    // call, go back to sleep unanswered and make room for others.
    ASSERT_GE(starts.size(), 3u);
    // Exactly two: the limit is kept, and two patients did call at the same time, so the limit was
    // really reached.
    EXPECT_EQ(maxCalling, 2u);
    // Both times are read after their frame, so the clock's 20 ms step cancels out in the
    // difference. The gap has to be more than the outbreakDelay of 5000 ms.
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_GT(starts[i] - starts[i - 1], 5000u) << i;
}

TEST_F(PatientLife, MedicineQuickAndSlowThenRestingPaysWhenCollected) {
    loadTestWard();
    struct Case {
        const char* what;
        bool quick;
        int32_t upgrade; // the medicine upgrade's level, -1 for none owned
        float dose;      // what the upgrade adds to the dose: (level + 2) / 20
    };
    // Static, so that the reader below can use it without a capture. Each case sets it before its
    // patient gets the medicine.
    static int32_t upgrade;
    // Only type 67 has a level here; every other upgrade reads as not owned, so nothing else can
    // change the dose.
    setUpgradeLevelReader(
        [](const CPlayerProgress&, uint16_t typeId) { return typeId == 67 ? upgrade : -1; });
    int number = 1;
    for (const Case& k :
         {Case{"slow medicine", false, -1, 0.0f}, Case{"quick medicine", true, -1, 0.0f},
          Case{"slow, upgrade level 0", false, 0, 0.1f}, Case{"quick, upgrade level 3", true, 3, 0.25f}}) {
        SCOPED_TRACE(k.what);
        upgrade = k.upgrade;
        CMapEntity_PacientClass* p = inBed("PACIENT2", number++);
        p->illness = P::AwaitingMedicine;
        p->setMeter(0.9f);
        // The quick bonus depends on this timer. The slow cases jump 8000 ms ahead, and the frame
        // after that lets the patient see that it has run out before the medicine arrives.
        p->quickMedicineTimer->restart();
        if (!k.quick) CFakeTime::getInstance()->ms += 8000;
        frame();
        const int32_t money = day()->money();
        const float mood = p->mood();
        CMapEntity* medicine = CMapEntitiesFactory::getInstance()->createEntity("OK").release();
        // Type 46 is what makes this entity count as the medicine. It is given to the patient as a
        // child, and one frame later it must be gone, used up.
        medicine->setTypeId(46);
        p->addEntity(medicine, true, true);
        frame();
        EXPECT_EQ(p->findChildByTypeId(46), nullptr);
        if (k.quick) {
            // Quick medicine puts a moment of joy in front of the treatment, with 50 of money and
            // 0.35 of mood. The 100 frames, 2 seconds, let it pass, so that both kinds of case
            // reach TakingMedicine at the check below.
            EXPECT_EQ(p->illness, P::PleasedBeforeMedicine);
            EXPECT_EQ(day()->money(), money + 50);
            EXPECT_NEAR(p->mood(), mood + 0.35f, 1e-5);
            EXPECT_EQ(count("CHAIN2"), 1u);
            frames(100);
        } else {
            EXPECT_EQ(day()->money(), money);
        }
        EXPECT_EQ(p->illness, P::TakingMedicine);
        const float meter = p->meter();
        // 150 frames, 3 seconds, are enough for the treatment to end in Resting.
        frames(150);
        EXPECT_EQ(p->illness, P::Resting);
        // The upgrade's part is added before the division by the difficulty. At level 3 it is (3 +
        // 2) / 20 = 0.25, so the meter falls by (0.12 x recoveryspeed + 0.25) / 0.85.
        EXPECT_NEAR(p->meter(), meter - (0.12f * p->recoveryspeed + k.dose) / 0.85f, 1e-4);
        sounds.clear();
    }
}

TEST_F(PatientLife, WhileTheMedicineIsTakenTheHeadsCrossFullyAtAHighFrameRate) {
    loadTestWard();
    CMapEntity_PacientClass* p = inBed("PACIENT2", 1);
    // Long in the ward: no longer fading in.
    p->setAlpha(1.0f, true);
    p->illness = P::AwaitingMedicine;
    p->setMeter(0.9f);
    // Too late for the quick medicine's joy: the medicine is taken at once.
    p->quickMedicineTimer->restart();
    CFakeTime::getInstance()->ms += 8000;
    frame();
    CMapEntity* medicine = CMapEntitiesFactory::getInstance()->createEntity("OK").release();
    medicine->setTypeId(46);
    p->addEntity(medicine, true, true);
    frame();
    ASSERT_EQ(p->illness, P::TakingMedicine);
    CMapEntity* head = p->head();
    // During the treatment the head holds a second head among its contents, and the two fade
    // against each other. The search starts at index 1 and returns null once the copy is gone.
    auto copyOf = [&]() -> CMapEntity* {
        for (size_t i = 1; i < head->contentCount(); ++i)
            if (head->contentAt(i)->kind() == CMapEntity_PacientClass::kHeadKind) return head->contentAt(i);
        return nullptr;
    };
    // 144 frames a second: 7 ms a frame, each step scaled by 0.35.
    CGlobals::getInstance()->speedFactor = 0.35f;
    float copyAlpha = 1.0f, headAlpha = 0.0f;
    // The level is updated directly and not through frame(), which would move the clock by 20 ms;
    // here it has to be 7. The speed factor goes with it: 7 / 20 = 0.35.
    for (int i = 0; i < 1000 && p->illness == P::TakingMedicine; ++i) {
        app.level()->update();
        CFakeTime::getInstance()->ms += 7;
        // The copy is removed in the update that ends the treatment. Leaving before the reads
        // keeps the last alphas seen while both heads were still there.
        if (p->illness != P::TakingMedicine) break;
        ASSERT_NE(copyOf(), nullptr);
        copyAlpha = copyOf()->alpha();
        headAlpha = head->alpha();
    }
    EXPECT_EQ(p->illness, P::Resting);
    // Just before the end the copy is nearly gone and the head nearly full, so the change to the
    // final state cannot be seen as a jump.
    EXPECT_LT(copyAlpha, 0.05f);
    EXPECT_GT(headAlpha, 0.95f);
    EXPECT_EQ(copyOf(), nullptr);
    EXPECT_EQ(head->alpha(), 1.0f);

    // A speed factor behind the frame times (its average still catching up after a slow stretch) leaves the
    // fade short when the medicine ends: the head is shown fully all the same.
    p->illness = P::AwaitingMedicine;
    p->setMeter(0.9f);
    p->quickMedicineTimer->restart();
    CFakeTime::getInstance()->ms += 8000;
    frame();
    medicine = CMapEntitiesFactory::getInstance()->createEntity("OK").release();
    medicine->setTypeId(46);
    p->addEntity(medicine, true, true);
    frame();
    ASSERT_EQ(p->illness, P::TakingMedicine);
    // Frames of 7 ms would need 0.35, so at 0.1 the fade covers only about 29 percent of its way
    // in the same time.
    CGlobals::getInstance()->speedFactor = 0.1f;
    for (int i = 0; i < 1000 && p->illness == P::TakingMedicine; ++i) {
        // Read before the update, so after the loop it holds the head's alpha from just before the
        // treatment ended, not the full value set at the end.
        headAlpha = head->alpha();
        app.level()->update();
        CFakeTime::getInstance()->ms += 7;
    }
    EXPECT_EQ(p->illness, P::Resting);
    EXPECT_LT(headAlpha, 0.5f);
    EXPECT_EQ(head->alpha(), 1.0f);
    EXPECT_EQ(copyOf(), nullptr);
}

TEST_F(PatientLife, CuredPatientPaysMoneyTimes150TimesMoodAndLeavesTheBedUnclean) {
    loadTestWard();
    CMapEntity_PacientClass* p = inBed("PACIENT2", 1);
    CMapEntity_PostelClass* b = bed(1);
    // A meter at 0 means cured; the next frame turns that into the wish to pay.
    p->setMeter(0.0f);
    frame();
    ASSERT_EQ(p->illness, P::WantsToPay);
    // The doctor collects: 4 x 150 x 0.5 = 300.
    p->money = 4.0f;
    p->setMood(0.5f);
    p->phase = P::GettingUp;
    const int32_t money = day()->money();
    const int32_t cured = day()->curedCount(), lost = day()->lostCount();
    frame();
    EXPECT_EQ(p->phase, P::Leaving);
    // The bed is given up as soon as the patient stands up, but stays unclean and so refuses the
    // next patient until it is cleaned.
    EXPECT_FALSE(b->occupied);
    EXPECT_FALSE(b->clean);
    EXPECT_EQ(b->patient.get(), nullptr);
    // The payment comes when the patient has gone, about 2 seconds after it got up: not yet after
    // 99 frames, but done after two more. That fixes the moment to within 40 ms.
    frames(99);
    EXPECT_EQ(day()->money(), money);
    frames(2);
    EXPECT_EQ(day()->money(), money + 300);
    EXPECT_EQ(day()->curedCount(), cured + 1);
    EXPECT_EQ(day()->lostCount(), lost);
    EXPECT_EQ(count("EXIT"), 1u);
    EXPECT_NE(std::find(bonusTexts().begin(), bonusTexts().end(), "CASH +300"), bonusTexts().end());
    frame();
    // One frame after the payment the patient is out of the level's list. Only the pointer's value
    // is compared here; p itself is not read any more.
    for (CMapEntity* e : app.level()->entities()->entities())
        EXPECT_NE(dynamic_cast<CMapEntity_PacientClass*>(e), p);
}

TEST_F(PatientLife, MoodAtZeroInBedGetsUpBadAndIsLostEvenWhenCured) {
    loadTestWard();
    CMapEntity_PacientClass* p = inBed("PACIENT2", 1);
    // With the meter at 0 the patient would count as cured, so this puts both outcomes against
    // each other: the mood at 0 wins, and no money is paid.
    p->setMeter(0.0f);
    const int32_t money = day()->money();
    const int32_t cured = day()->curedCount(), lost = day()->lostCount();
    p->changeMood(-1.0f);
    frame();
    EXPECT_EQ(p->phase, P::Leaving);
    // The same stretch as for a cured patient, 99 and 2 frames, after which the loss has been
    // counted.
    frames(101);
    EXPECT_EQ(day()->lostCount(), lost + 1);
    EXPECT_EQ(day()->curedCount(), cured);
    EXPECT_EQ(day()->money(), money);
}

TEST_F(PatientLife, WhatReachesAPatientInBedChangesItsMood) {
    loadTestWard();
    struct Case {
        const char* what;
        // The change from a mood of 0.5. The results are 0.9, 0.65 and 0.2, all inside the range
        // from 0 to 1, so no limit can hide a wrong amount.
        float expected;
    };
    CMapEntity_PacientClass* other = inBed("PACIENT2", 2);
    int number = 3;
    for (const Case& k : {Case{"an item", 0.4f}, Case{"music notes", 0.15f}, Case{"a germ cloud", -0.3f}}) {
        SCOPED_TRACE(k.what);
        CMapEntity_PacientClass* p = inBed("PACIENT2", number++);
        p->setMood(0.5f);
        CMapEntity* thing = nullptr;
        // The item is recognised by its kind, 18, and becomes a child of the patient; the notes
        // and the cloud stay entities of the level next to it.
        if (std::string(k.what) == "an item") {
            thing = CMapEntitiesFactory::getInstance()->createEntity("OK").release();
            thing->setKind(18);
            p->addEntity(thing, true, true);
        } else if (std::string(k.what) == "music notes") {
            thing = CMapEntitiesFactory::getInstance()->createEntity("NEMOCNEJBACILY").release();
            thing->setTypeId(269);
            thing->setPosition(p->x() + 10, p->y() + 30);
            app.level()->entities()->addEntity(thing);
        } else {
            auto* cloud = dynamic_cast<CMapEntity_NemocnejBacily*>(
                CMapEntitiesFactory::getInstance()->createEntity("NEMOCNEJBACILY").release());
            // The cloud must belong to another patient, the one in bed 2, because a patient is not
            // touched by its own.
            cloud->owner = other;
            cloud->setPosition(p->x() + 10, p->y() + 30);
            app.level()->entities()->addEntity(cloud);
            thing = cloud;
        }
        // The contact is entered by hand, so the test does not depend on the two shapes being
        // found to overlap.
        p->addContact(thing);
        frame();
        EXPECT_NEAR(p->mood(), 0.5f + k.expected, 1e-5);
        // The patient's own cloud never touches it.
        p->setMood(0.5f);
        p->setDead();
        frames(2);
    }
}

TEST_F(PatientLife, AWornBedBreaksAndCostsMood) {
    struct Case {
        const char* day;
        float cost; // mood lost at each wear of the broken bed
    };
    // The level is loaded anew for each case, since the cost of lying in a broken bed depends on
    // the day's name.
    for (const Case& k : {Case{"Test Ward", 0.2f}, Case{"Day 31", 0.05f}}) {
        SCOPED_TRACE(k.day);
        if (std::string(k.day) == "Test Ward")
            loadTestWard();
        else
            loadTestWardNamed(k.day);
        sounds.clear();
        CMapEntity_PacientClass* p = inBed("PACIENT2", 5);
        ASSERT_EQ(bed(5)->typeId(), 77);
        // Durability and mood are set after the drop, so that wear starts from known values.
        bed(5)->setDurability(2);
        p->setMood(0.8f);
        // 76 frames are 1520 ms and the 75 below are 1500; each stretch holds one wear that costs
        // mood. From 0.8 the mood goes to 0.6 and 0.4 in the test ward, but to 0.75 and 0.7 on Day
        // 31.
        frames(76);
        EXPECT_EQ(bed(5)->durability(), 0);
        EXPECT_EQ(count("BED_BREAKS"), 1u);
        EXPECT_EQ(bed(5)->currentFrameset()->name(), "BROKEN");
        EXPECT_NEAR(p->mood(), 0.8f - k.cost, 1e-5);
        frames(75);
        // The bed goes on costing mood at every wear, but the sound belongs to the moment it
        // breaks and is not repeated.
        EXPECT_EQ(count("BED_BREAKS"), 1u);
        EXPECT_NEAR(p->mood(), 0.8f - 2 * k.cost, 1e-5);
    }
}

TEST_F(PatientLife, RunawayCaughtByADragOrEscapingUncounted) {
    loadTestWard();
    for (bool caught : {true, false}) {
        SCOPED_TRACE(caught ? "caught" : "escapes");
        CMapEntity_PacientClass* p = inBed("BLAZEN3", 1);
        p->illness = P::Resting;
        // Alone in the ward it never calls, and its meter lasts past the escape.
        p->setMeter(1.0f);
        const uint32_t start = now();
        // The escape comes after 12 seconds; the limit of 700 frames is 14, so a runaway that
        // stays in bed fails the check below.
        for (int i = 0; i < 700 && p->phase != P::Escaping; ++i)
            frame();
        ASSERT_EQ(p->phase, P::Escaping);
        EXPECT_NEAR(now() - start, 12000, 60);
        EXPECT_EQ(p->container(), nullptr);
        EXPECT_FLOAT_EQ(p->x(), 325.0f);
        // The bed stays reserved for the runaway as long as it is on its way out, so no other
        // patient can be put there.
        EXPECT_TRUE(bed(1)->occupied);
        const int32_t money = day()->money();
        const int32_t cured = day()->curedCount(), lost = day()->lostCount();
        if (caught) {
            int bx, by;
            centreOf(bed(1), bx, by);
            // The bed is still marked occupied, yet it shows the preview and takes the patient
            // back, because it is the runaway's own bed.
            grabAndCarry(p, bx, by);
            EXPECT_TRUE(controllerOf(p)->isPreviewing());
            button(false, 2);
            EXPECT_EQ(p->phase, P::InBed);
            EXPECT_EQ(p->illness, P::Resting);
            EXPECT_EQ(day()->money(), money + 100);
            // No longer a runner, so it cannot set off again while it is driven out of the ward
            // for the next case.
            p->runner = 0;
            p->changeMood(-1.0f);
            frames(110);
        } else {
            // The reference turns false when the entity is gone, whereas the plain pointer could
            // not be tested for that.
            EntityRef<CMapEntity> alive(p);
            for (int i = 0; i < 800 && alive; ++i)
                frame();
            EXPECT_FALSE(alive);
            EXPECT_FALSE(bed(1)->occupied);
            EXPECT_FALSE(bed(1)->clean);
            EXPECT_EQ(bed(1)->patient.get(), nullptr);
            // An escape frees the bed and leaves it unclean like any other departure, but counts
            // neither as a cure nor as a loss.
            EXPECT_EQ(day()->curedCount(), cured);
            EXPECT_EQ(day()->lostCount(), lost);
        }
        // The next case uses the same bed, and a bed that is dirty or occupied would refuse its
        // patient.
        bed(1)->setClean(true);
        bed(1)->occupied = 0;
    }
}

TEST_F(PatientLife, ColourChainRunsTwoToFiveAndBedsFullBonusShrinks) {
    loadTestWard();
    // Matching drops into one bed that starts at chain 1 pay colorbonus x 2, 3, 4, 5, then x 2 again.
    CMapEntity_PostelClass* b = bed(1);
    for (int chain : {2, 3, 4, 5, 2}) {
        SCOPED_TRACE(chain);
        CMapEntity_PacientClass* p = arrive();
        // The bed takes the colour of each new patient, so every drop matches and the chain grows
        // by one. After 5 the next match starts again at 2.
        b->setColourIndex(p->colourIndex);
        const int32_t money = day()->money();
        // The same steps as in inBed, written out here because the bed's colour and the money have
        // to be dealt with between the arrival and the drop.
        first<CMapEntity_GaucClass>()->freeSeat(p);
        auto* bench = first<CMapEntity_GaucColorsClass>();
        const CSeatTable::Offset o = bench->seatOffset(bench->seatPatient(p));
        p->setPosition(bench->x() + o.x, bench->y() + o.y);
        p->phase = P::OnColourCouch;
        frame();
        int bx, by;
        centreOf(b, bx, by);
        grabAndCarry(p, bx, by);
        button(false, 2);
        ASSERT_EQ(p->phase, P::InBed);
        EXPECT_EQ(b->colourChain, chain);
        EXPECT_EQ(day()->money(), money + static_cast<int32_t>(p->colorbonus * static_cast<float>(chain)));
        // The patient is driven out through its mood, which pays nothing. After 110 frames the bed
        // is free, and made clean it can take the next one while its chain goes on.
        p->changeMood(-1.0f);
        frames(110);
        b->setClean(true);
    }
    // Every bed taken: 9 beds pay 900, then 450, then 300 in the same level.
    CMapEntity* stand = CMapEntitiesFactory::getInstance()->createEntity("CEDULKASTAVY").release();
    app.level()->entities()->addEntity(stand);
    // 100 for each of the 9 beds, divided by how many times the bonus has been paid in this level:
    // 900 / 1, 900 / 2, 900 / 3.
    for (int expected : {900, 450, 300}) {
        SCOPED_TRACE(expected);
        for (CMapEntity_PostelClass* other : beds())
            if (other != bed(3)) other->patient = stand;
        const int32_t money = day()->money();
        CMapEntity_PacientClass* last = inBed("PACIENT2", 3);
        // The colour of bed 3 is not set here, so a match may happen by chance. A chain above 1
        // after the drop shows that it did, and its pay is then added to the expected sum.
        const int32_t chainPay =
            bed(3)->colourChain > 1 ? static_cast<int32_t>(last->colorbonus * bed(3)->colourChain) : 0;
        EXPECT_EQ(day()->money(), money + expected + chainPay);
        EXPECT_NE(
            std::find(bonusTexts().begin(), bonusTexts().end(), "BEDS FULL +" + std::to_string(expected)),
            bonusTexts().end());
        last->changeMood(-1.0f);
        frames(110);
        bed(3)->setClean(true);
    }
}

TEST_F(PatientLife, PatienceRunningOutOnTheCouchOrWhileDraggedFromTheBenchIsALoss) {
    loadTestWard();
    CMapEntity_PacientClass* waiting = arrive();
    auto* couch = first<CMapEntity_GaucClass>();
    const int32_t lost = day()->lostCount();
    // The names are copied now, since the patient may be gone when they are counted.
    const std::string angry1 = waiting->soundexitangry1, angry2 = waiting->soundexitangry2;
    waiting->changeMood(-1.0f);
    // On the couch one frame is enough for the loss to be counted; there is no way out of a bed to
    // wait for.
    frame();
    EXPECT_EQ(day()->lostCount(), lost + 1);
    EXPECT_EQ(couch->occupantAt(0), nullptr);
    // One of the two angry sounds is played. If both names are the same, that one sound is counted
    // by both calls and the sum is 2.
    EXPECT_EQ(count(angry1) + count(angry2), angry1 == angry2 ? 2u : 1u);
    frame();

    // Dragged from the bench over a bed when its patience runs out: the preview goes, the cursor lets go.
    CMapEntity_PacientClass* p = arrive();
    first<CMapEntity_GaucClass>()->freeSeat(p);
    auto* bench = first<CMapEntity_GaucColorsClass>();
    const CSeatTable::Offset o = bench->seatOffset(bench->seatPatient(p));
    p->setPosition(bench->x() + o.x, bench->y() + o.y);
    p->phase = P::OnColourCouch;
    frame();
    int bx, by;
    centreOf(bed(1), bx, by);
    grabAndCarry(p, bx, by);
    // The preview has to be on for this case, because the patient then has three ties to undo: the
    // bed as its container, the cursor and the bench seat.
    ASSERT_EQ(p->container(), bed(1));
    auto* cursor = first<CMapEntity_Kurzor>();
    ASSERT_EQ(cursor->heldEntity.get(), p);
    p->changeMood(-1.0f);
    frame();
    EXPECT_EQ(cursor->heldEntity.get(), nullptr);
    EXPECT_EQ(day()->lostCount(), lost + 2);
    EXPECT_EQ(bench->occupantAt(0), nullptr);
    EXPECT_FALSE(bed(1)->occupied);
    // The button comes up only after the patient is lost. With nothing held any more, the release
    // must not put anything into the bed.
    button(false, 2);
    // The bed is whole again: its blanket came back before the patient went.
    EXPECT_NE(bed(1)->findChildByKind(14), nullptr);
}

TEST_F(PatientLife, ACallerWithAMonkeyOnItStillHoldsAThirdPatientBack) {
    loadTestWard();
    const auto [callers, third] = twoCallersBesideAThird();
    CMapEntity* monkey = CMapEntitiesFactory::getInstance()->createEntity("CEDULKASTAVY").release();
    app.level()->entities()->addEntity(monkey);
    // The entity only has to exist to hold the place of the monkey. Phase and reference are set
    // together, so that the patient keeps MonkeyOn in the next frame.
    callers[1]->monkey = monkey;
    callers[1]->phase = P::MonkeyOn;
    frame();
    EXPECT_EQ(callers[1]->phase, P::MonkeyOn);
    // The second caller is still Calling in its illness although its phase is no longer InBed.
    // Callers must therefore be counted by illness, or the third patient would call here.
    EXPECT_EQ(third->illness, P::Sleeping);
    EXPECT_EQ(controllerOf(third)->quietSinceTime(), now() - 20);
}

TEST_F(PatientLife, ThePressureClickOrTheGaugesTimeSendsThePatientOnOnceTheBenchHasASeat) {
    loadTestWard();
    enum class Hand { Click, Tap, None };
    struct Case {
        const char* what;
        Hand hand;
        // How often each cuff sound is heard up to the bench. After a click the good one comes
        // twice, at the click and when the patient is sent on; without a click the bad one comes
        // once.
        size_t good, bad;
    };
    CMapEntity* stand = CMapEntitiesFactory::getInstance()->createEntity("CEDULKASTAVY").release();
    app.level()->entities()->addEntity(stand);
    auto* bench = first<CMapEntity_GaucColorsClass>();
    for (const Case& k : {Case{"clicked at full pressure", Hand::Click, 2, 0},
                          Case{"tapped at full pressure, down and up between two frames", Hand::Tap, 2, 0},
                          Case{"left to the gauge", Hand::None, 0, 1}}) {
        SCOPED_TRACE(k.what);
        CMapEntity_PacientClass* p = arrive();
        grabAndCarry(p, 445, 290);
        button(false, 2);
        ASSERT_EQ(p->phase, P::AtChair);
        // The bench fills up while the pressure is measured.
        while (bench->hasFreeSeat())
            bench->seatPatient(stand);
        CMapEntity_Tlakomer* gauge = chairAt(420)->gauge.get();
        for (int i = 0; i < 200 && !gauge->full; ++i)
            frame();
        ASSERT_TRUE(gauge->full);
        frame();
        sounds.clear();
        if (k.hand != Hand::None) {
            int px, py;
            centreOf(p, px, py);
            mouseTo(px, py);
            if (k.hand == Hand::Click) {
                button(true);
                button(false);
            } else {
                // As the window pumps a quick tap: the polled button has already come up again.
                KMouse::setScripted(false);
                gameWindow->injectMouseMove(px, py);
                gameWindow->injectMouseButton(K_BUTTON_LEFT, true, px, py);
                gameWindow->injectMouseButton(K_BUTTON_LEFT, false, px, py);
                gameWindow->processEvents();
                frame();
                KMouse::setScripted(true);
            }
            EXPECT_EQ(count("CUSTOMER_CUFF_GOOD"), 1u);
        } else {
            // The pointer is moved away from the patient, so that nothing but the gauge's own time
            // can send it on.
            mouseTo(600, 520);
        }
        // 300 frames, 6 seconds, with the bench full: the patient has to stay at the chair
        // whatever the player did.
        frames(300);
        EXPECT_EQ(p->phase, P::AtChair);
        // From here a seat is free and the patient moves on without another click, so the earlier
        // click has been remembered.
        bench->freeSeat(stand);
        for (int i = 0; i < 200 && p->phase == P::AtChair; ++i)
            frame();
        EXPECT_EQ(p->phase, P::OnColourCouch);
        EXPECT_EQ(count("CUSTOMER_CUFF_GOOD"), k.good);
        EXPECT_EQ(count("CUSTOMER_CUFF_BAD"), k.bad);
        // The patient's seat is given back before it is removed, so the next case starts with a
        // known bench and a free chair.
        bench->freeSeat(p);
        p->setDead();
        frames(2);
    }
}

TEST_F(PatientLife, TakingTheLastOfTheChairsPaysFiftyPerChair) {
    loadTestWard();
    // Only the drop that fills every chair pays, 50 a chair, and only in a ward of two chairs or more. The
    // ward loses chairs from one case to the next; the first chair stays, for the drop.
    struct Case {
        std::vector<float> removed; // chairs taken away before this case
        bool othersTaken;
        int32_t pay;
    } const cases[] = {{{}, false, 0}, {{}, true, 200}, {{620.0f, 720.0f}, true, 100}, {{520.0f}, true, 0}};
    for (const Case& c : cases) {
        for (float x : c.removed)
            chairAt(x)->setDead();
        // The frame lets the removed chairs leave the level before the remaining ones are
        // collected.
        frame();
        std::vector<CMapEntity_DiagnosticTool*> others;
        for (CMapEntity* e : app.level()->entities()->entities())
            if (auto* chair = dynamic_cast<CMapEntity_DiagnosticTool*>(e); chair && chair->x() != 420.0f)
                others.push_back(chair);
        SCOPED_TRACE(testing::Message() << others.size() + 1 << " chairs, others taken " << c.othersTaken);
        // Set in every case, also to false, so that no state is carried over from the case before.
        for (CMapEntity_DiagnosticTool* chair : others)
            chair->taken = c.othersTaken;
        CMapEntity_PacientClass* p = arrive();
        const int32_t money = day()->money();
        grabAndCarry(p, 445, 290);
        button(false, 2);
        ASSERT_EQ(p->phase, P::AtChair);
        EXPECT_EQ(day()->money(), money + c.pay);
        p->setDead();
        frames(2);
        // A patient removed while at the chair frees it, which the next case needs for its own
        // drop.
        EXPECT_FALSE(chairAt(420)->taken);
    }
}

TEST_F(PatientLife, TheFirstCureOfAnExtraSavedKindPaysHalfAgainIntoBothGoalRewards) {
    loadTestWard();
    // This is the player's list of kinds already saved. It has to be empty, or the first patient
    // might count as a repeated one.
    app.playerProgress()->reservedList().clear();
    for (bool first : {true, false}) {
        SCOPED_TRACE(first ? "first of its kind" : "second of its kind");
        CMapEntity_PacientClass* p = inBed("PACIENT2", first ? 1 : 2);
        // Money 4 and mood 0.5 make a payment of 4 x 150 x 0.5 = 300; half of that, 150, is the
        // extra that goes into both rewards.
        p->extraSavedKind = 1;
        p->money = 4.0f;
        p->setMood(0.5f);
        p->setMeter(0.0f);
        p->phase = P::GettingUp;
        const int32_t m = day()->goalReward(), e = day()->expertGoalReward();
        EntityRef<CMapEntity> alive(p);
        // The kind is read now, because the patient may be gone when the saved list is checked.
        const uint16_t kind = p->typeId();
        // The loop stops in the frame in which the patient leaves, while the bonus text is still
        // in the level to be found.
        for (int i = 0; i < 200 && alive && !alive->isDead(); ++i)
            frame();
        const std::vector<std::string> texts = bonusTexts();
        const bool shown = std::find(texts.begin(), texts.end(), "EXTRA SAVED +150") != texts.end();
        EXPECT_EQ(shown, first);
        EXPECT_EQ(day()->goalReward(), m + (first ? 150 : 0));
        EXPECT_EQ(day()->expertGoalReward(), e + (first ? 150 : 0));
        const std::vector<int32_t>& saved = app.playerProgress()->reservedList();
        // Once after the first cure and still once after the second: a kind that is already in the
        // list is not entered again.
        EXPECT_EQ(std::count(saved.begin(), saved.end(), kind), 1);
        // 4 seconds for the first text to vanish, so that the second round does not find it and
        // take it for its own.
        frames(200);
    }
}

TEST_F(PatientLife, ACallingPatientGivesOffItsSymptomOnlyUpToItsCoughLimit) {
    loadTestWard();
    struct Case {
        int32_t symptomKind, limit;
        size_t coughs;
    };
    int number = 1;
    // Kind 0 gives off nothing, whatever the limit. Kind 1 is heard as COUGH up to the limit. Kind
    // 2 is counted and voiced in the same way, but without that sound.
    for (const Case& k : {Case{0, 1, 0}, Case{1, 1, 1}, Case{1, 2, 2}, Case{2, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << "kind " << k.symptomKind << " limit " << k.limit);
        CMapEntity_PacientClass* p = inBed("PACIENT2", number++);
        ASSERT_GT(p->duration, 0);
        p->symptomKind = k.symptomKind;
        p->maxkaselcount = k.limit;
        p->illness = P::Calling;
        // Nobody answers, but the call does not end while the symptoms are counted.
        controllerOf(p)->worseningTimer()->setPeriod(1000000);
        controllerOf(p)->worseningTimer()->restart();
        // Four times the duration in frames of 20 ms, and 10 more: a duration of 1000 gives 210
        // frames. That is longer than two symptoms need, so a missing limit would show as a count
        // that is too high.
        frames(4 * p->duration / 20 + 10);
        ASSERT_EQ(p->illness, P::Calling);
        EXPECT_EQ(p->coughCount, k.symptomKind != 0 ? k.limit : 0);
        EXPECT_EQ(count("COUGH"), k.coughs);
        // The voice's name varies in its first part, so only the ending of 7 characters is
        // compared, and something has to stand before it. It is heard once for every symptom
        // counted.
        const size_t voiced = std::count_if(sounds.begin(), sounds.end(), [](const std::string& s) {
            return s.size() > 7 && s.compare(s.size() - 7, 7, "_YUCK2B") == 0;
        });
        EXPECT_EQ(voiced, static_cast<size_t>(p->coughCount));
        sounds.clear();
        // The patient stays in its bed, so its call is ended by hand; a caller left over could
        // affect the next case.
        p->illness = P::Sleeping;
    }
}

TEST_F(PatientLife, AMonkeyHoldsTheIllnessFromTheFrameAfterItLands) {
    loadTestWard();
    CMapEntity_PacientClass* p = inBed("PACIENT2", 1);
    // A patient that wants to pay keeps the ward busy in every frame, which makes lastBusyTime
    // show whether its illness is still being handled.
    p->setMeter(0.0f);
    frame();
    ASSERT_EQ(p->illness, P::WantsToPay);
    CMapEntity* monkey = CMapEntitiesFactory::getInstance()->createEntity("CEDULKASTAVY").release();
    app.level()->entities()->addEntity(monkey);
    // Only the reference is set; the change to MonkeyOn is left to the patient's own next update.
    p->monkey = monkey;
    // The frame it lands the patient still wants the player; after that it waits under the monkey.
    P::lastBusyTime = 0;
    frame();
    EXPECT_EQ(p->phase, P::MonkeyOn);
    EXPECT_EQ(P::lastBusyTime, now() - 20);
    // Set to 0 again and still 0 after three frames: under the monkey the patient no longer marks
    // the ward as busy.
    P::lastBusyTime = 0;
    frames(3);
    EXPECT_EQ(P::lastBusyTime, 0u);
    // Once the reference is empty, the next frame brings the patient back to InBed without any
    // other help.
    p->monkey.reset();
    frame();
    EXPECT_EQ(p->phase, P::InBed);
}
