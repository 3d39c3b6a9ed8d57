// The doctor's care of a patient in bed: the idle frame's tests in their order (a later one overrides an
// earlier one), the examination with its time, fast service and prescription, the medicines handed to the
// bed of their number, items, the payment, the cure touch and the chains' pay and texts.
#include "equipment/TestWard.h"

#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <equipment/Automat.h>
#include <equipment/Kurzor.h>
#include <equipment/Lek.h>
#include <equipment/Lekarna.h>
#include <equipment/Postel.h>
#include <screens/DayDisplay.h>
#include <screens/StatusBar.h>
#include <ward/Doctor.h>
#include <ward/LevelGame.h>
#include <ward/PacientClass.h>
#include <ward/PacientController.h>
#include <ward/PlayerController.h>

#include <algorithm>
#include <cmath>

namespace {

// Cells are 32 pixels wide and high, so the doctor's feet stand at 10 * 32 + 16 = 336 on both
// axes. The expected way to the counter further down is computed from the same two constants.
constexpr int kCellX = 10, kCellY = 10;
using P = CPacientController;

// A cure-touch icon with a number of armed uses.
class FakeCureTouchIcon : public CMapEntity_Game, public CCureTouchIcon {
public:
    // The icon counts as ready while uses is above zero, and each counted use takes one off. A
    // test reads what is left in uses to see how often the touch was really spent.
    explicit FakeCureTouchIcon(int armedUses)
        : CMapEntity_Game(
              0, 0, false,
              SEntitySetup{.typeId = 272, .name = "ICON", .sprite = "PLAYER1", .frameset = "DOWN"}),
          uses(armedUses) {}
    bool isCureTouchReady() const override { return uses > 0; }
    void countCureTouchUse() override { --uses; }
    int uses;
};

// A test calls load() for a small level with a patient already in bed 1, changes the few fields it
// is about, then calls touching(), which sets the doctor's contacts by hand and runs his
// controller once. What happened is read back from the hands, the contents of the patient or
// counter, the recorded sounds and the text entities of the level. Time passes for the timers
// through advance(), so a wait has to be followed by another update before it shows.
class PatientCare : public TestWard {
protected:
    void SetUp() override {
        TestWard::SetUp();
        captureSounds();
        // These two times are static and outlive a level. The instant cure, for one, puts
        // lastBusyTime 60000 ms ahead, which would reach into the next test without this reset.
        P::lastBusyTime = P::lastCallTime = 0;
    }
    void TearDown() override {
        // The examination test installs a reader of its own. It is taken out here so that later
        // tests do not see its upgrade levels.
        setUpgradeLevelReader(nullptr);
        TestWard::TearDown();
    }
    // The doctor's feet on the centre of cell (10, 10), which is the use point of bed 1; a second bed, the
    // counter far away, the status bar and a patient lying in bed 1, selected and calling.
    void load(bool withCounter = true) {
        // The second bed is placed at x = 600 because the loop below tells the two beds apart by
        // that value alone; move it and the loop must change too. Passing false leaves out only
        // the counter.
        loadOwnLevel(entityXml("KURZOR", 780, 580) + doctorAt(kCellX, kCellY) +
                         bedServedFrom(kCellX, kCellY) + entityXml("POSTEL1", 600, 60) +
                         (withCounter ? entityXml("LEKARNA4", 300, 450) : "") +
                         entityXml("STATUSBAR", 0, 540) + entityXml("MEDDRINK", 20, 20),
                     nullptr);
        frame();
        d = first<CMapEntity_Player>();
        control = dynamic_cast<CPlayerController*>(d->controller());
        counter = first<CMapEntity_LekarnaClass>();
        for (CMapEntity_PostelClass* b : beds())
            (b->x() == 600 ? otherBed : bed) = b;
        ASSERT_TRUE(bed && otherBed);
        ASSERT_TRUE(d && control && first<CMapEntity_StatusBar>());
        // The medicine tests rely on the number alone to tell whose medicine it is, so equal
        // numbers would make them meaningless.
        ASSERT_NE(bed->bedNumber, otherBed->bedNumber);
        // release() gives up the smart pointer, and the patient is then put into the level's
        // entity list. The level can remove him at the end of a frame, after which this raw
        // pointer must not be used.
        patient = dynamic_cast<CMapEntity_PacientClass*>(
            CMapEntitiesFactory::getInstance()->createEntity("PACIENT2").release());
        patient->setPosition(bed->x() + 20, bed->y() + 10);
        app.level()->entities()->addEntity(patient);
        // Phase, illness and bed are set directly instead of letting the patient arrive and lie
        // down, so a test starts at the state it needs. Tests overwrite illness or phase after
        // load().
        patient->phase = P::InBed;
        patient->illness = P::Calling;
        patient->bed = bed;
        patient->setSelected(1);
        // Sounds made while loading are dropped, so count() starts from zero for the test itself.
        sounds.clear();
    }
    // One update of the doctor's controller while he touches exactly these, just arrived or not.
    void touching(std::initializer_list<CMapEntity*> things, bool arrived = true) {
        // Old contacts are cleared first, so the controller sees exactly the given things and
        // nothing left from an earlier frame or call. Only the doctor's controller is updated
        // here; patient, beds and counter do not move on.
        d->clearContacts();
        for (CMapEntity* e : things)
            d->addContact(e);
        // The flag is written on each call because a service spends the arrival. Without it a
        // second call would count as the doctor merely standing there.
        control->justArrived = arrived ? 1 : 0;
        control->update();
    }
    CMapEntity* carry(const char* name, uint16_t bedNumber = 0) {
        CMapEntity* made = CMapEntitiesFactory::getInstance()->createEntity(name).release();
        // The bed number matters for a LEK only; for other items the argument is ignored.
        if (auto* lek = dynamic_cast<CMapEntity_Lek*>(made)) lek->bedNumber = bedNumber;
        d->addToHand(made, true);
        return made;
    }
    std::vector<CMapEntity*> inHands() const {
        std::vector<CMapEntity*> held;
        // The search goes through the left hand before the right and starts at index 1, as do the
        // other searches of contents here. Things marked dead but not yet removed do not count as
        // held.
        for (CMapEntity* hand : {d->leftHand(), d->rightHand()})
            for (size_t i = 1; i < hand->contentCount(); ++i)
                if (!hand->contentAt(i)->isDead()) held.push_back(hand->contentAt(i));
        return held;
    }
    // The first match wins. With medicines for two beds in the hands this may be either of them,
    // so the caller has to compare the pointer or the bed number.
    CMapEntity* held(int typeId) const {
        for (CMapEntity* e : inHands())
            if (e->typeId() == typeId) return e;
        return nullptr;
    }
    bool patientHolds(int typeId) const {
        for (size_t i = 1; i < patient->contentCount(); ++i)
            if (patient->contentAt(i)->typeId() == typeId) return true;
        return false;
    }
    int count(const char* sound) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }
    std::vector<CMapEntity_BonusText*> texts() const {
        std::vector<CMapEntity_BonusText*> found;
        for (CMapEntity* e : app.level()->entities()->entities())
            if (auto* t = dynamic_cast<CMapEntity_BonusText*>(e)) found.push_back(t);
        return found;
    }
    // The whole text must match, amount included: "CASH +50" is not found by "CASH +". Null means
    // that no such text is in the level.
    CMapEntity_BonusText* text(const std::string& wanted) const {
        for (CMapEntity_BonusText* t : texts())
            if (t->text() == wanted) return t;
        return nullptr;
    }
    // Only the fake clock moves. A timer that has run out takes effect at the next touching() or
    // frame().
    void advance(uint32_t ms) { CFakeTime::getInstance()->ms += ms; }
    FakeCureTouchIcon* armCureTouch(int uses) {
        auto* icon = new FakeCureTouchIcon(uses);
        // The icon goes into the status bar of the loaded level, so load() must come first, and a
        // further load() needs a new icon.
        first<CMapEntity_StatusBar>()->addEntity(icon, false, false);
        return icon;
    }
    CLevel_Game* day() const { return dynamic_cast<CLevel_Game*>(app.level()); }
    // The division is an integer one, so the step rises by 3 with every second level: index 0 and
    // 1 give 25, 2 and 3 give 28, and 5 gives 2 * 3 + 25 = 31.
    int32_t perChainStep() const { return (app.levelIndex() / 2) * 3 + 25; }

    // Filled by load() and pointing into the level loaded last. Tests that load once per case must
    // read them again after each load.
    CMapEntity_Player* d = nullptr;
    CPlayerController* control = nullptr;
    CMapEntity_LekarnaClass* counter = nullptr;
    CMapEntity_PostelClass* bed = nullptr;
    CMapEntity_PostelClass* otherBed = nullptr;
    CMapEntity_PacientClass* patient = nullptr;
};

} // namespace

// Each row sets up a fresh level, runs one single update and names the one outcome that may
// follow. The other outcomes are checked for absence too, so a row also fails when the doctor does
// two things in one frame.
TEST_F(PatientCare, TheIdleFramesTestsRunInTheirOrderALaterOneOverriding) {
    enum Outcome { Nothing, HandedIn, Examining, GaveMedicine, GaveItem, TookMedicine, Paying };
    struct Case {
        const char* what;
        uint8_t illness;
        bool selected, dragged, arrived, atUsePoint, touchCounter, carryPrescription, carryMedicine,
            carryDrink, touchMedicine;
        Outcome outcome;
        // Puts a second drink in the hands, so that neither is free. It is used together with
        // carryDrink.
        bool full = false;
        uint8_t phase = P::InBed;
    } const cases[] = {
        {"a counter alone takes the prescription", P::Resting, true, false, true, true, true, true, false,
         false, false, HandedIn},
        {"an examination overrides the counter", P::Calling, true, false, true, true, true, true, false,
         false, false, Examining},
        {"a selected medicine in reach overrides the examination", P::Calling, true, false, true, true, false,
         false, false, false, true, TookMedicine},
        {"an examination spends the arrival: a carried drink stays", P::Calling, true, false, true, true,
         false, false, false, true, false, Examining},
        {"the medicine spends the arrival: a carried drink stays", P::AwaitingMedicine, true, false, true,
         true, false, false, true, true, false, GaveMedicine},
        {"with both hands full he does not examine: the drink goes instead", P::Calling, true, false, true,
         true, false, false, false, true, false, GaveItem, true},
        {"a drink goes to a patient whatever its illness", P::Resting, true, false, true, true, false, false,
         false, true, false, GaveItem},
        {"payment once cured", P::WantsToPay, true, false, true, true, false, false, false, false, false,
         Paying},
        {"no arrival, no examination", P::Calling, true, false, false, true, false, false, false, false,
         false, Nothing},
        {"away from the use point, no examination", P::Calling, true, false, true, false, false, false, false,
         false, false, Nothing},
        {"an unselected patient is not served", P::Calling, false, false, true, true, false, false, false,
         false, false, Nothing},
        {"a dragged patient is not served", P::WantsToPay, true, true, true, true, false, false, false, false,
         false, Nothing},
        {"a patient getting up is paid once only", P::WantsToPay, true, false, true, true, false, false,
         false, false, false, Nothing, false, P::GettingUp},
        {"a leaving patient is paid once only", P::WantsToPay, true, false, true, true, false, false, false,
         false, false, Nothing, false, P::Leaving},
        {"a leaving caller is not examined", P::Calling, true, false, true, true, false, false, false, false,
         false, Nothing, false, P::Leaving},
        {"a leaving patient takes no drink", P::Resting, true, false, true, true, false, false, false, true,
         false, Nothing, false, P::Leaving},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load();
        patient->phase = c.phase;
        patient->illness = c.illness;
        patient->setSelected(c.selected ? 1 : 0);
        patient->setDragged(c.dragged);
        // 40 pixels are more than a cell: the feet move from 336 to 376, which is column 11, while
        // the use point is in column 10.
        if (!c.atUsePoint) d->setPosition(d->x() + 40, d->y());
        if (c.carryPrescription) carry("RECEPT");
        if (c.carryMedicine) carry("LEK", bed->bedNumber);
        if (c.carryDrink) carry("DRINK");
        if (c.full) carry("DRINK");
        CMapEntity_Lek* lying = nullptr;
        if (c.touchMedicine) {
            lying = dynamic_cast<CMapEntity_Lek*>(
                CMapEntitiesFactory::getInstance()->createEntity("LEK").release());
            app.level()->entities()->addEntity(lying);
            // The medicine is picked up only as a selected one, and it has no bed number set, as
            // taking it does not depend on the bed here.
            lying->setSelected(1);
        }
        std::vector<CMapEntity*> things{patient};
        if (c.touchCounter) things.push_back(counter);
        if (lying) things.push_back(lying);
        // The same steps as touching(), written out because the list of contacts is built at run
        // time and cannot be passed as an initializer list.
        d->clearContacts();
        for (CMapEntity* e : things)
            d->addContact(e);
        control->justArrived = c.arrived ? 1 : 0;
        control->update();

        bool handedIn = false;
        for (size_t i = 1; i < counter->contentCount(); ++i)
            handedIn = handedIn || counter->contentAt(i)->typeId() == CMapEntity_Recept::kTypeId;
        EXPECT_EQ(handedIn, c.outcome == HandedIn);
        EXPECT_EQ(d->doctorState == CMapEntity_Player::DoctorExamining, c.outcome == Examining);
        EXPECT_EQ(patientHolds(CMapEntity_Lek::kTypeId), c.outcome == GaveMedicine);
        // 55 is the type id of the item made as "DRINK"; the check on the hands below uses it too.
        EXPECT_EQ(patientHolds(55), c.outcome == GaveItem);
        // A medicine taken from the level is marked dead, which is how picking it up shows here.
        EXPECT_EQ(lying && lying->isDead(), c.outcome == TookMedicine);
        EXPECT_EQ(patient->phase, c.outcome == Paying ? uint8_t{P::GettingUp} : c.phase);
        // 5 is the chain kind a payment leaves behind. Each row loads anew, so a kind from the row
        // before cannot pass for it.
        EXPECT_EQ(control->chainKind == 5, c.outcome == Paying);
        // A drink that was not handed over has to be in the hands still. This shows that the
        // service which won the frame did not also swallow the item.
        if (c.carryDrink && c.outcome != GaveItem) {
            EXPECT_NE(held(55), nullptr);
        }
    }
}

TEST_F(PatientCare, ExaminationTakesItsTimeThenLeavesAPrescriptionForTheBedAndLightsTheCounter) {
    struct Case {
        // Levels 1 to 4 shorten the examination; -1, 0 and 5 lie outside that range and must fall
        // back to 1500 ms.
        int32_t diagnosisLevel;
        uint32_t ms;
    } const cases[] = {{-1, 1500}, {0, 1500}, {1, 1200}, {2, 910}, {3, 600}, {4, 400}, {5, 1500}};
    // Static because the lambda below captures nothing and could not use an ordinary local
    // variable.
    static int32_t level;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diagnosisLevel);
        level = c.diagnosisLevel;
        // Answers for the diagnosis upgrade only and gives -1 for any other type, so no other
        // upgrade influences the result.
        setUpgradeLevelReader(
            [](const CPlayerProgress&, uint16_t typeId) { return typeId == kUpgradeDiagnosis ? level : -1; });
        load();
        // The controller bound to this doctor was cloned when the record said so.
        auto fresh = control->clone();
        EXPECT_EQ(dynamic_cast<CPlayerController*>(fresh.get())->workTimer.getPeriod(), c.ms);
        // The clone has shown that the period follows the upgrade. The live controller is given
        // the same period by hand, so that the run below is timed with it.
        control->workTimer.setPeriod(c.ms);
        // Taken before the update, because the examination moves the doctor to the bedside and
        // must bring him back to this very place.
        const float startX = d->x(), startY = d->y();
        touching({patient});
        ASSERT_EQ(d->doctorState, CMapEntity_Player::DoctorExamining);
        EXPECT_EQ(patient->illness, P::AwaitingMedicine);
        EXPECT_FLOAT_EQ(d->x(), bed->x() + 64);
        EXPECT_FLOAT_EQ(d->y(), bed->y() - 28);
        EXPECT_EQ(count("DR_USES_STETHOSCOPE"), 1);
        // One millisecond short of the period there must be no prescription yet; the last one,
        // added below, ends the examination. For level 2 that is 909 and then 910 ms.
        advance(c.ms - 1);
        touching({});
        EXPECT_EQ(held(CMapEntity_Recept::kTypeId), nullptr);
        advance(1);
        touching({});
        EXPECT_EQ(d->doctorState, CMapEntity_Player::DoctorIdle);
        EXPECT_FLOAT_EQ(d->x(), startX);
        EXPECT_FLOAT_EQ(d->y(), startY);
        auto* prescription = dynamic_cast<CMapEntity_Recept*>(held(CMapEntity_Recept::kTypeId));
        ASSERT_NE(prescription, nullptr);
        EXPECT_EQ(prescription->bedNumber, bed->bedNumber);
        EXPECT_TRUE(counter->isGlowOn());
    }
}

TEST_F(PatientCare, FastServiceAndTheQuickMedicineTimeFromTheWayToTheCounter) {
    for (bool quick : {true, false}) {
        SCOPED_TRACE(quick);
        load();
        patient->fastservice = 20.0f;
        patient->setMood(0.4f);
        // Fast service is measured from this restart. Served at once, the patient pays his
        // fastservice of 20 and his mood rises; after 3500 ms it is too late for both.
        patient->quickCallTimer->restart();
        if (!quick) advance(3500);
        const int32_t money = day()->money();
        touching({patient});
        EXPECT_EQ(day()->money(), money + (quick ? 20 : 0));
        EXPECT_EQ(text("FAST SERVICE +20") != nullptr, quick);
        EXPECT_EQ(count("CHAIN2"), quick ? 1 : 0);
        // The bounds of the late case only leave room for rounding around the mood of 0.4 set
        // above, so the mood must stay as it was.
        EXPECT_GT(patient->mood(), quick ? 0.6f : 0.39f);
        EXPECT_LT(patient->mood(), quick ? 1.0f : 0.41f);
        // From the doctor's place before he stepped to the bed: the way there and back at his pace.
        const float dx = static_cast<float>(300 - static_cast<int32_t>(kCellX * 32 + 16 - 32));
        // The doctor stands at 336 - 32 = 304 and 336 - 92 = 244, so dx is -4 and dy is 206, a
        // distance of about 206.04.
        const float dy = static_cast<float>(450 - static_cast<int32_t>(kCellY * 32 + 16 - 92));
        const auto way = static_cast<uint32_t>(std::sqrt(dx * dx + dy * dy) / 2.8f / (50.0f * d->walkSpeed) *
                                               10.0f * 1000.0f);
        // With a walkSpeed of 1 the way comes to 206.04 / 2.8 / 50 * 10000 = 14717 ms, and the
        // period to 4000 + 14717 + 5500 = 24217 ms.
        EXPECT_EQ(patient->quickMedicineTimer->getPeriod(), 4000u + way + 5500u);
        EXPECT_EQ(patient->callsMade, 1.0f);
    }
}

TEST_F(PatientCare, WithoutACounterTheExaminationEndsTheGame) {
    load(false);
    // The counter's place goes into the quick medicine time, so an examination cannot do without
    // one. The message must name the class that was looked for.
    testing_support::expectFatal([&] { touching({patient}); }, "Class LEKARNA not found!", -1);
}

TEST_F(PatientCare, APatientGoneDuringTheExaminationGetsNoPrescription) {
    load();
    touching({patient});
    ASSERT_EQ(d->doctorState, CMapEntity_Player::DoctorExamining);
    // Read while the examination runs: the doctor is at the bedside now, and these fields hold the
    // place he will return to.
    const float x = control->savedX, y = control->savedY;
    // Lost meanwhile: removed by the level at the end of a frame.
    patient->setDead();
    frame();
    // The controller's reference empties itself once the level has removed the patient. The end of
    // the examination has to cope with that and still send the doctor back.
    ASSERT_EQ(control->patient.get(), nullptr);
    advance(1500);
    touching({});
    EXPECT_EQ(d->doctorState, CMapEntity_Player::DoctorIdle);
    EXPECT_EQ(held(CMapEntity_Recept::kTypeId), nullptr);
    EXPECT_FLOAT_EQ(d->x(), x);
    EXPECT_FLOAT_EQ(d->y(), y);
}

TEST_F(PatientCare, MedicinesGoOnlyToTheBedOfTheirNumber) {
    load();
    patient->illness = P::AwaitingMedicine;
    // One medicine for each bed, so a single update has to hand over one and refuse the other.
    CMapEntity* other = carry("LEK", otherBed->bedNumber);
    CMapEntity* mine = carry("LEK", bed->bedNumber);
    touching({patient});
    // The medicine is not destroyed when handed over: it moves into the patient's contents and
    // becomes invisible.
    EXPECT_EQ(mine->container(), patient);
    EXPECT_FALSE(mine->isVisible());
    EXPECT_EQ(held(CMapEntity_Lek::kTypeId), other);
    EXPECT_EQ(count("NONO"), 1);
    EXPECT_EQ(d->doctorState, CMapEntity_Player::DoctorIdle);
    // Only a medicine for another bed: nothing is handed over, "NONO" once more, the medicine kept.
    touching({patient});
    EXPECT_EQ(held(CMapEntity_Lek::kTypeId), other);
    EXPECT_EQ(count("NONO"), 2);
}

TEST_F(PatientCare, ItemsAreHandedOverWithTheirSound) {
    load();
    // A sleeping patient neither calls nor waits for medicine, so only the handing over of items
    // can apply.
    patient->illness = P::Sleeping;
    CMapEntity* drink = carry("DRINK");
    touching({patient});
    EXPECT_EQ(drink->container(), patient);
    EXPECT_EQ(count("DRINK_DELIVER"), 1);
    EXPECT_EQ(held(55), nullptr);
}

TEST_F(PatientCare, ChainsOfLikeCarePayAndShowTheirTexts) {
    load();
    const int32_t step = perChainStep();
    // Examination, then payment: the payment starts a chain of its own and pays nothing.
    touching({patient});
    advance(1500);
    touching({});
    patient->illness = P::WantsToPay;
    // Read after the examination, so that a fast service payment cannot blur the sums below.
    const int32_t money = day()->money();
    touching({patient});
    EXPECT_EQ(patient->phase, P::GettingUp);
    // The patient's own fee is not paid at the click either; it comes later, on his way out. Only
    // a chain of two or more pays at once.
    EXPECT_EQ(day()->money(), money);
    EXPECT_EQ(text("CASH +" + std::to_string(step)), nullptr);
    // A second payment in a row pays twice the step, with the amount and the multiplier over the patient.
    patient->phase = P::InBed;
    // With the phase put back to in bed and the illness still wanting to pay, the same patient can
    // be collected again. On level index 0 the step is 25, so this second payment brings 50 and
    // the texts "CASH +50" and "2x".
    touching({patient});
    EXPECT_EQ(day()->money(), money + 2 * step);
    CMapEntity_BonusText* amount = text("CASH +" + std::to_string(2 * step));
    ASSERT_NE(amount, nullptr);
    EXPECT_FLOAT_EQ(amount->x(), patient->x() - 30);
    EXPECT_FLOAT_EQ(amount->y(), patient->y() - 20);
    EXPECT_FLOAT_EQ(amount->red, 0.8f);
    CMapEntity_BonusText* times = text("2x");
    ASSERT_NE(times, nullptr);
    EXPECT_FLOAT_EQ(times->x(), patient->x() - 50);
    EXPECT_EQ(std::make_tuple(times->red, times->green, times->blue), std::make_tuple(0.0f, 1.0f, 1.0f));
}

TEST_F(PatientCare, ACollectedPatientIsPaidOnceAndLeavesWhateverClicksFollow) {
    load();
    // An empty meter makes the patient's own update turn him to wanting to pay, so here the state
    // is reached through frame() and not set by hand.
    patient->setMeter(0.0f);
    frame();
    ASSERT_EQ(patient->illness, P::WantsToPay);
    const int32_t money = day()->money();
    touching({patient});
    ASSERT_EQ(patient->phase, P::GettingUp);
    // Worked out now, as the patient will be gone when the money is compared. The fraction is cut
    // off: money 1 and mood 0.5 would give 75.
    const auto cash = static_cast<int32_t>(patient->money * 150.0f * patient->mood());
    // Clicked again once a second: each click brings the doctor back to the bed, arrived. It stays
    // selected, as nothing else was clicked.
    EntityRef<CMapEntity> alive(patient);
    // The loop ends as soon as the reference is empty, and 500 frames are the limit should he
    // never leave. The contact is taken from the reference, not from the raw pointer.
    for (int i = 1; i <= 500 && alive; ++i) {
        if (i % 50 == 0) touching({alive.get()});
        frame();
    }
    EXPECT_FALSE(alive);
    // A count of 1 shows that the repeated clicks did not lengthen the payment chain, which would
    // have paid extra money.
    EXPECT_EQ(control->chainCount, 1);
    EXPECT_EQ(day()->money(), money + cash);
    EXPECT_EQ(day()->curedCount(), 1);
}

TEST_F(PatientCare, TheCureTouchLowersASleepingPatientsMeterWhileTheIconIsArmed) {
    load();
    FakeCureTouchIcon* icon = armCureTouch(2);
    patient->illness = P::Sleeping;
    patient->setMeter(0.9f);
    // No arrival and no use point needed: every idle frame that touches the patient spends one use.
    d->setPosition(d->x() + 40, d->y());
    // Three touches against two armed uses: the third must change nothing, neither the meter nor
    // the count of uses, which would otherwise be -1.
    for (int i = 0; i < 3; ++i)
        touching({patient}, false);
    EXPECT_EQ(icon->uses, 0);
    // Two uses take 0.5 off the meter together, from 0.9 to 0.4.
    EXPECT_NEAR(patient->meter(), 0.4f, 1e-5);
    EXPECT_EQ(count("PERK_ACTIVATE"), 2);
}

TEST_F(PatientCare, ASleepingPatientBeingDraggedGetsNoCureTouch) {
    load();
    FakeCureTouchIcon* icon = armCureTouch(2);
    patient->illness = P::Sleeping;
    patient->setMeter(0.9f);
    // Apart from the number of touches, the drag is the only difference from the test before, so
    // it alone must hold back the touch, the sound and the use.
    patient->setDragged(true);
    d->setPosition(d->x() + 40, d->y());
    touching({patient}, false);
    EXPECT_EQ(icon->uses, 2);
    EXPECT_NEAR(patient->meter(), 0.9f, 1e-5);
    EXPECT_EQ(count("PERK_ACTIVATE"), 0);
}

TEST_F(PatientCare, AClickOnAPatientSendsTheDoctorOnlyInThePhasesOfABed) {
    load();
    // Counts the walk actions waiting in the queue. Walks from earlier rows may still be there, as
    // the level is loaded once for all rows, so only the difference over a click is compared.
    auto walks = [&] {
        size_t n = 0;
        for (const auto& a : queue()->queued())
            if (a->code == ACTION_WALK) ++n;
        return n;
    };
    struct Case {
        uint8_t phase;
        bool walks;
    } const cases[] = {{P::Arriving, false}, {P::AtChair, false},  {P::InBed, true},
                       {P::Leaving, true},   {P::GettingUp, true}, {P::MonkeyOn, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.phase));
        // The patient's own controller would act on the phase: it is set only for the click itself.
        patient->phase = P::InBed;
        // A point inside the patient. The frames that follow let the cursor take up the position
        // and find its contact.
        KMouse::setScriptedPosition(static_cast<int>(patient->x()) + 40, static_cast<int>(patient->y()) + 30);
        frame();
        frame();
        // Without this contact the click would miss the patient, and the rows that expect no walk
        // would pass for the wrong reason.
        ASSERT_TRUE(first<CMapEntity_Kurzor>()->hasContact(patient));
        const size_t before = walks();
        patient->phase = c.phase;
        InputEventRecord click;
        click.type = K_EVENT_MOUSEDOWN;
        click.button = K_BUTTON_LEFT;
        app.level()->handleEvent(click);
        patient->phase = P::InBed;
        EXPECT_EQ(walks() - before, c.walks ? 1u : 0u);
    }
}

// The armed touch takes the place of the examination: the patient goes straight from calling to
// resting, and the doctor never enters the examining state.
TEST_F(PatientCare, AnExaminationWithTheCureTouchArmedCuresAtOnce) {
    load();
    FakeCureTouchIcon* icon = armCureTouch(1);
    touching({patient});
    EXPECT_EQ(icon->uses, 0);
    EXPECT_EQ(patient->illness, P::Resting);
    EXPECT_EQ(d->doctorState, CMapEntity_Player::DoctorIdle);
    EXPECT_NE(text("HEALING TOUCH!"), nullptr);
    // The busy time is set a minute ahead of the present. The clock has not been moved since the
    // touch, so the sum is exact.
    EXPECT_EQ(P::lastBusyTime, CFakeTime::getInstance()->ms + 60000);
    // Longer than the 1500 ms of an examination without upgrades, so one started unnoticed would
    // have produced its prescription by now.
    advance(2000);
    touching({});
    EXPECT_EQ(held(CMapEntity_Recept::kTypeId), nullptr);
}
