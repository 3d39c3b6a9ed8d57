// The doctor's fetching, carrying and spraying: the idle frame's tests in their order (a later one
// overrides an earlier one), items out of dispensers one a hand, the spray out of its stand and back,
// stripping an empty bed and emptying the sheets into a hamper with the chain's pay.
#include "equipment/TestWard.h"

#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <equipment/Automat.h>
#include <equipment/Lek.h>
#include <equipment/Postel.h>
#include <equipment/Vozik.h>
#include <screens/DayDisplay.h>
#include <ward/Bacily.h>
#include <ward/Doctor.h>
#include <ward/LevelGame.h>
#include <ward/PacientClass.h>
#include <ward/PlayerController.h>

#include <algorithm>

namespace {

// Puts one doctor next to chosen things and runs single steps of his controller, then checks what
// went into his hands, stayed in the machine, happened to the bed or was paid. load() builds the
// ward and fills the pointers; a test then sets selection, justArrived and entity states, calls
// touching() for one controller step and reads the result through inHands(), held(), shownDrink()
// and count(). A used-up item is only marked dead by that step and leaves at the next frame(), so
// the reading helpers skip dead items, and a test that needs the freed hand or machine slot runs a
// frame between two visits.
constexpr int kCellX = 10, kCellY = 10;

class Fetching : public TestWard {
protected:
    void SetUp() override {
        TestWard::SetUp();
        captureSounds();
    }
    // The doctor's feet on the centre of cell (10, 10), a bed and a spray stand served from there, a
    // drink machine, a hamper and a medicine. The last three stand in the playfield's corner, far from the
    // doctor: the tests put things into his contact list themselves, as the collision pass does when he
    // touches them.
    void load(const std::string& more = "") {
        // The cell centre is at 10 * 32 + 16 = 336 on both axes, so the stand goes to (306, 266).
        // The offsets of 30 and 70 put the place it is served from under the doctor's feet; change
        // the cell or an offset alone and he no longer stands there.
        loadOwnLevel(entityXml("KURZOR", 780, 580) + doctorAt(kCellX, kCellY) +
                         bedServedFrom(kCellX, kCellY) +
                         entityXml("ANTIV", kCellX * 32 + 16 - 30, kCellY * 32 + 16 - 70) +
                         entityXml("MEDDRINK", 20, 20) + entityXml("VOZIK", 100, 20) +
                         entityXml("LEK", 200, 20) + more,
                     nullptr);
        frame();
        d = first<CMapEntity_Player>();
        control = dynamic_cast<CPlayerController*>(d->controller());
        machine = first<CMapEntity_MedDrink>();
        hamper = first<CMapEntity_Vozik>();
        medicine = first<CMapEntity_Lek>();
        bed = first<CMapEntity_PostelClass>();
        stand = first<CMapEntity_AntiV>();
        // ASSERT_TRUE returns from the enclosing function without a value, so load() has to stay
        // void.
        ASSERT_TRUE(d && control && machine && hamper && medicine && bed && stand);
        // A drink ready in the machine.
        CMapEntity* drink = CMapEntitiesFactory::getInstance()->createEntity("DRINK").release();
        // The pointer was released by the factory's owner above, as the machine keeps the drink as
        // its child from here on; a smart pointer still holding it would delete it at the end of
        // load().
        machine->addEntity(drink, true, true);
        // Drops whatever the loading, the first frame and the filling of the machine logged, so
        // that count() sees only the visits of the test.
        sounds.clear();
    }
    // One update of the doctor's controller while he touches exactly these.
    void touching(std::initializer_list<CMapEntity*> things) {
        // A contact left from an earlier visit would set off its own test in the idle frame. The
        // things are added in the order given, which the spraying test depends on. justArrived is
        // left alone: a test that needs an arrival sets it right before the call.
        d->clearContacts();
        for (CMapEntity* e : things)
            d->addContact(e);
        control->update();
    }
    // Gives the drink that can still be taken. A search that ends at the machine itself counts as
    // no drink, and so does a drink already marked dead, which stays among the children until the
    // next frame.
    CMapEntity* shownDrink() const {
        CMapEntity* item = machine->findChildByKind(CMapEntity_DrinkClass::kKind);
        return item == machine || (item && item->isDead()) ? nullptr : item;
    }
    // Entry 0 of a hand's content is not a carried item, so the loop starts at 1: an empty hand
    // has a contentCount of 1, a hand with one bundle has 2 and gives the entry at index 1.
    std::vector<CMapEntity*> inHands() const {
        std::vector<CMapEntity*> held;
        for (CMapEntity* hand : {d->leftHand(), d->rightHand()})
            for (size_t i = 1; i < hand->contentCount(); ++i)
                if (!hand->contentAt(i)->isDead()) held.push_back(hand->contentAt(i));
        return held;
    }
    int held(int typeId) const {
        auto h = inHands();
        return static_cast<int>(
            std::count_if(h.begin(), h.end(), [&](CMapEntity* e) { return e->typeId() == typeId; }));
    }
    int count(const char* sound) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }

    // Plain pointers that own nothing. Each load() fills them anew, so a table test that loads
    // once per case must also look up again whatever it found by itself, such as the patient.
    CMapEntity_Player* d = nullptr;
    CPlayerController* control = nullptr;
    CMapEntity_Automat* machine = nullptr;
    CMapEntity* hamper = nullptr;
    CMapEntity_Lek* medicine = nullptr;
    CMapEntity_PostelClass* bed = nullptr;
    CMapEntity* stand = nullptr;
};

} // namespace

TEST_F(Fetching, LaterTestsOfTheIdleFrameOverrideEarlierOnes) {
    // The values are single bits, so a case is a mask of the things touched: Medicine | Hamper is
    // 5, the number the trace prints.
    enum Thing { Medicine = 1, Machine = 2, Hamper = 4 };
    struct Case {
        int touched;
        bool medicineTaken, drinkTaken;
    } const cases[] = {
        {Medicine, true, false},           {Machine, false, true},
        {Medicine | Machine, false, true}, {Medicine | Hamper, false, false},
        {Machine | Hamper, false, false},  {Medicine | Machine | Hamper, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.touched);
        load();
        medicine->bedNumber = 4;
        medicine->setSelected(1);
        machine->setSelected(1);
        std::vector<CMapEntity*> things;
        if (c.touched & Medicine) things.push_back(medicine);
        if (c.touched & Machine) things.push_back(machine);
        // The hamper is not selected in this test; its touch alone is enough to leave both the
        // medicine and the drink where they are.
        if (c.touched & Hamper) things.push_back(hamper);
        // Done by hand because touching() takes an initializer list, which has to be written out
        // in the source, while this mix is put together at run time.
        d->clearContacts();
        for (CMapEntity* e : things)
            d->addContact(e);
        control->update();
        EXPECT_EQ(medicine->isDead(), c.medicineTaken);
        EXPECT_EQ(held(CMapEntity_Lek::kTypeId), c.medicineTaken ? 1 : 0);
        EXPECT_EQ(shownDrink() == nullptr, c.drinkTaken);
        EXPECT_EQ(held(CMapEntity_Drink::kTypeId), c.drinkTaken ? 1 : 0);
        EXPECT_EQ(d->doctorState, CMapEntity_Player::DoctorIdle);
    }
}

TEST_F(Fetching, MedicineTakenKeepsItsBedNumberOnlyWhenSelected) {
    load();
    medicine->bedNumber = 3;
    // A touch without a click: walking past the medicine must leave it lying.
    touching({medicine});
    EXPECT_FALSE(medicine->isDead());
    medicine->setSelected(1);
    touching({medicine});
    EXPECT_TRUE(medicine->isDead());
    auto* carriedMedicine = dynamic_cast<CMapEntity_Lek*>(d->findChildByTypeId(CMapEntity_Lek::kTypeId));
    ASSERT_NE(carriedMedicine, nullptr);
    // The hand gets a new entity while the touched one is marked dead, so the bed number has to be
    // copied across; here the 3 must arrive in the new one.
    EXPECT_NE(carriedMedicine, medicine);
    EXPECT_EQ(carriedMedicine->bedNumber, 3);
    EXPECT_EQ(count("PHARMACY_TAKE"), 1);
}

TEST_F(Fetching, OneItemAHandAndASecondOnlyWhileAPatientLiesInBed) {
    struct Case {
        uint8_t patientPhase;
        int drinksHeld;
    } const cases[] = {{3, 2}, {2, 1}, {4, 1}};
    // Phase 3 is the only one of the three that counts as lying in bed. The first drink comes out
    // in each case; with phase 2 or 4 the second visit leaves him at one, with phase 3 he gets to
    // two and is then stopped by his full hands.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.patientPhase));
        load(entityXml("PACIENT2", 600, 400));
        auto* patient = first<CMapEntity_PacientClass>();
        ASSERT_NE(patient, nullptr);
        patient->phase = c.patientPhase;
        // Selected once for all visits of a case: handing out a drink does not let the machine go.
        machine->setSelected(1);
        touching({machine});
        EXPECT_EQ(held(CMapEntity_Drink::kTypeId), 1);
        EXPECT_EQ(count("DRINK_PICKUP"), 1);
        frame(); // the taken drink leaves the machine
        machine->addEntity(CMapEntitiesFactory::getInstance()->createEntity("DRINK").release(), true, true);
        // frame() ran the whole level, the patient included, so its phase is set again before the
        // step that reads it.
        patient->phase = c.patientPhase;
        touching({machine});
        EXPECT_EQ(held(CMapEntity_Drink::kTypeId), c.drinksHeld);
        // Without a patient in bed the drink stays in the machine; with both hands full a third one does.
        if (c.drinksHeld == 2) {
            // The second drink, too, has to leave the machine before a third is put in, otherwise
            // the refill would meet the one just taken.
            frame();
            machine->addEntity(CMapEntitiesFactory::getInstance()->createEntity("DRINK").release(), true,
                               true);
            patient->phase = c.patientPhase;
            touching({machine});
        }
        EXPECT_EQ(static_cast<int>(inHands().size()), c.drinksHeld);
        EXPECT_NE(shownDrink(), nullptr);
    }
}

TEST_F(Fetching, FullHandsWithNobodyInBedGiveOneOfTheDispensersOwnItemsBackOnArrivalAndLetItGo) {
    struct Case {
        const char* what;
        std::vector<const char*> carried;
        bool selected, arrived, patientInBed;
        int drinks, books, sheets; // what he holds after a few frames at the machine
    } const cases[] = {
        {"two drinks", {"DRINK", "DRINK"}, true, true, false, 1, 0, 0},
        {"a book and a drink: the drink goes back", {"KNIHA", "DRINK"}, true, true, false, 0, 1, 0},
        {"the sheets and a drink: the drink goes back", {"ODPAD", "DRINK"}, true, true, false, 0, 0, 1},
        {"nothing of the machine's own", {"KNIHA", "KNIHA"}, true, true, false, 0, 2, 0},
        {"the machine not clicked", {"DRINK", "DRINK"}, false, true, false, 2, 0, 0},
        {"passing by the clicked machine", {"DRINK", "DRINK"}, true, false, false, 2, 0, 0},
        {"someone in bed to hand them to", {"DRINK", "DRINK"}, true, true, true, 2, 0, 0},
        {"someone in bed: a second drink comes out and stays", {"DRINK"}, true, true, true, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(entityXml("PACIENT2", 600, 400));
        auto* patient = first<CMapEntity_PacientClass>();
        // 3 is a patient in bed; 4 stands for a ward where nobody could be handed anything.
        const uint8_t phase = c.patientInBed ? 3 : 4;
        for (const char* name : c.carried)
            d->addToHand(CMapEntitiesFactory::getInstance()->createEntity(name).release(), true);
        if (c.selected) {
            machine->setSelected(1);
            // A click is kept in two places, the selected flag and a queued ACTION_SELECT. Both
            // are set up here because letting the machine go has to clear both; a leftover action
            // would keep the click alive.
            queue()->enqueue(std::make_unique<CQueuedAction>(machine->controller(), ACTION_SELECT, 1));
            queue()->mergePending();
        }
        // The expected totals tell what should happen. Two drinks ending as one is 1 < 2, so one
        // goes back; one drink ending as two is 2 > 1, so one comes out; equal numbers mean that
        // nothing moves and the machine stays selected.
        const int kept = c.drinks + c.books + c.sheets;
        const int carried = static_cast<int>(c.carried.size());
        const bool givesBack = kept < carried;
        const bool takesOne = kept > carried;
        patient->phase = phase;
        control->justArrived = c.arrived ? 1 : 0;
        touching({machine});
        // Given back, the machine is let go, its click forgotten.
        EXPECT_EQ(machine->isSelected() == 1, c.selected && !givesBack);
        EXPECT_EQ(queue()->find(machine->controller(), ACTION_SELECT) != nullptr, c.selected && !givesBack);
        // The doctor stays at the machine a few frames; what he gave back goes with the first frame's
        // remove-dead pass, which frees its hand.
        for (int i = 0; i < 4; ++i) {
            frame();
            patient->phase = phase;
            // The repeated visits show that the outcome is stable: a drink given back is not
            // handed out again, and no second item is given away.
            touching({machine});
        }
        EXPECT_EQ(held(CMapEntity_Drink::kTypeId), c.drinks);
        EXPECT_EQ(held(CMapEntity_Kniha::kTypeId), c.books);
        EXPECT_EQ(held(CMapEntity_Odpad::kTypeId), c.sheets);
        EXPECT_EQ(static_cast<int>(inHands().size()), kept);
        EXPECT_EQ(d->isFull(), kept == 2);
        // The same sound marks a drink going either way, so it is heard once for a return, once
        // for a drink taken and not at all otherwise.
        EXPECT_EQ(count("DRINK_PICKUP"), givesBack || takesOne ? 1 : 0);
        // Only a drink taken out empties the machine. One given back does not, as the drink from
        // load() is still there.
        EXPECT_EQ(shownDrink() == nullptr, takesOne);
    }
}

// With nobody in bed to take the drinks, full hands would block the stripping of the bed, and the
// ward could not be tidied. The test walks the way out: return one drink, strip the bed, empty the
// sheets.
TEST_F(Fetching, BothHandsFullOfDrinksNobodyInBedAndTheWardCanStillBeTidied) {
    load();
    auto* day = dynamic_cast<CLevel_Game*>(app.level());
    bed->setClean(false);
    d->addToHand(CMapEntitiesFactory::getInstance()->createEntity("DRINK").release(), true);
    d->addToHand(CMapEntitiesFactory::getInstance()->createEntity("DRINK").release(), true);
    bed->setSelected(1);
    control->justArrived = 1;
    touching({bed});
    ASSERT_EQ(held(CMapEntity_Odpad::kTypeId), 0);
    ASSERT_FALSE(day->isWardTidy());

    machine->setSelected(1);
    control->justArrived = 1;
    touching({machine});
    // The returned drink fills its hand until this frame removes it; without the frame the bed
    // would still meet two full hands.
    frame();
    bed->setSelected(1);
    control->justArrived = 1;
    touching({bed});
    EXPECT_EQ(held(CMapEntity_Odpad::kTypeId), 1);
    hamper->setSelected(1);
    control->justArrived = 1;
    touching({hamper});
    frame();
    EXPECT_EQ(held(CMapEntity_Drink::kTypeId), 1);
    // The drink left in his other hand does not count against a tidy ward.
    EXPECT_TRUE(day->isWardTidy());
}

TEST_F(Fetching, StrippingNeedsAnEmptyUncleanSelectedBedAnArrivalAtItsUsePointAndAFreeHand) {
    // The first case meets each condition and the other five break exactly one, so a failing case
    // names the condition that is no longer tested.
    struct Case {
        bool selected, arrived, occupied, clean, handsFull;
        bool stripped;
    } const cases[] = {
        {true, true, false, false, false, true},   {false, true, false, false, false, false},
        {true, false, false, false, false, false}, {true, true, true, false, false, false},
        {true, true, false, true, false, false},   {true, true, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.selected << c.arrived << c.occupied << c.clean << c.handsFull);
        load();
        bed->setSelected(c.selected ? 1 : 0);
        bed->occupied = c.occupied ? 1 : 0;
        bed->setClean(c.clean);
        if (c.handsFull) {
            // Two children fill both hands; what they are does not matter for this test.
            d->spawnChild("OK");
            d->spawnChild("OK");
        }
        control->justArrived = c.arrived ? 1 : 0;
        touching({bed});
        // A bed that was clean from the start stays clean without being stripped, so the flag
        // alone proves nothing; the sheets in hand and the sound tell the two apart.
        EXPECT_EQ(bed->clean == 1, c.stripped || c.clean);
        EXPECT_EQ(held(CMapEntity_Odpad::kTypeId), c.stripped ? 1 : 0);
        EXPECT_EQ(count("DR_MAKES_BED"), c.stripped ? 1 : 0);
    }
}

TEST_F(Fetching, NotAtTheBedsUsePointNothingIsStripped) {
    load();
    bed->setSelected(1);
    bed->setClean(false);
    // Still touching, selected and arrived, but 40 pixels to the right: the doctor's position is
    // tested as well, not just the arrival flag.
    d->setPosition(d->x() + 40, d->y());
    control->justArrived = 1;
    touching({bed});
    EXPECT_EQ(bed->clean, 0);
    EXPECT_EQ(held(CMapEntity_Odpad::kTypeId), 0);
}

TEST_F(Fetching, TwoBundlesAtAChainOfFourPayFiveTimesThenStartANewChain) {
    load();
    d->spawnChild("ODPAD");
    d->spawnChild("ODPAD");
    // The chain stands one short of its full length of five. The first bundle raises 4 to 5 and
    // pays 5 x 25 = 125, which ends the chain; the second starts again at 1 and pays 25. Together
    // that is 150, with a count of 1 left over.
    control->chainKind = 3;
    control->chainCount = 4;
    hamper->setSelected(1);
    // Not arrived: nothing is emptied.
    touching({hamper});
    EXPECT_EQ(held(CMapEntity_Odpad::kTypeId), 2);
    control->justArrived = 1;
    touching({hamper});
    EXPECT_EQ(held(CMapEntity_Odpad::kTypeId), 0);
    EXPECT_EQ(count("DR_DUMP_HAMPER"), 2);
    // Level index 1: a unit of 1 / 2 x 3 + 25 = 25.
    EXPECT_EQ(dynamic_cast<CLevel_Game*>(app.level())->money(), 5 * 25 + 1 * 25);
    EXPECT_EQ(control->chainCount, 1);
    struct Text {
        std::string text;
        float dx, dy;
    };
    // The texts are gathered in the order of the entity list, the first bundle's pair before the
    // second's. Their places are taken relative to the doctor, so the checks do not depend on
    // where he stands.
    std::vector<Text> texts;
    for (CMapEntity* e : app.level()->entities()->entities())
        if (auto* t = dynamic_cast<CMapEntity_BonusText*>(e))
            texts.push_back({t->text(), t->x() - d->x(), t->y() - d->y()});
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, "CLEANUP +125");
    EXPECT_EQ(texts[0].dx, -30.0f);
    EXPECT_EQ(texts[0].dy, -20.0f);
    EXPECT_EQ(texts[1].text, "5x");
    // The multiplier stands 20 pixels left of its amount, and the first bundle's pair 20 pixels
    // above the second's, so the four texts do not lie on one spot.
    EXPECT_EQ(texts[1].dx, -50.0f);
    EXPECT_EQ(texts[2].text, "CLEANUP +25");
    EXPECT_EQ(texts[2].dy, 0.0f);
    EXPECT_EQ(texts[3].text, "1x");
    EXPECT_EQ(texts[3].dy, 0.0f);
    // The bundles go with the frame's remove-dead pass, which lowers both hands.
    frame();
    EXPECT_EQ(d->leftHand()->contentCount(), 1u);
    EXPECT_EQ(d->rightHand()->contentCount(), 1u);
}

TEST_F(Fetching, SprayComesOutOfItsStandAndGoesBackToItsPlace) {
    load();
    CMapEntity* can = stand->findChildByTypeId(CMapEntity_Sprej::kTypeId);
    // The stand itself as the result would mean that there is no can in it.
    ASSERT_NE(can, stand);
    EXPECT_FLOAT_EQ(can->x(), stand->x() + 8);
    EXPECT_FLOAT_EQ(can->y(), stand->y() + 23);
    // Not selected: nothing happens on arrival.
    control->justArrived = 1;
    touching({stand});
    EXPECT_TRUE(stand->contains(can));

    stand->setSelected(1);
    queue()->enqueue(std::make_unique<CQueuedAction>(stand->controller(), ACTION_SELECT, 1));
    queue()->mergePending();
    control->justArrived = 1;
    touching({stand});
    // Unlike the medicine, the can is moved and not copied: the same entity leaves the stand here
    // and has to be back in it after the second visit.
    EXPECT_FALSE(stand->contains(can));
    EXPECT_EQ(held(CMapEntity_Sprej::kTypeId), 1);
    // Taking the can ends the visit at once, whereas the machine stays selected after handing out
    // a drink. Were the stand still selected, the next arrival would put the can straight back.
    EXPECT_FALSE(stand->isSelected());
    EXPECT_EQ(queue()->find(stand->controller(), ACTION_SELECT), nullptr);
    EXPECT_EQ(count("SPRAY_PICKUP"), 1);

    // Clicked again while carrying it: the can goes back at (8, 23).
    stand->setSelected(1);
    control->justArrived = 1;
    touching({stand});
    EXPECT_TRUE(stand->contains(can));
    EXPECT_EQ(held(CMapEntity_Sprej::kTypeId), 0);
    EXPECT_FLOAT_EQ(can->x(), stand->x() + 8);
    EXPECT_FLOAT_EQ(can->y(), stand->y() + 23);
    EXPECT_EQ(can->currentFrameset()->name(), "FRAMESET1");
    EXPECT_FALSE(stand->isSelected());
    // One sound for taking the can and one for putting it back.
    EXPECT_EQ(count("SPRAY_PICKUP"), 2);
}

TEST_F(Fetching, FullHandsTakeNoSprayAndAFailedHandOverStillEndsTheVisit) {
    load();
    d->spawnChild("OK");
    d->spawnChild("OK");
    stand->setSelected(1);
    control->justArrived = 1;
    touching({stand});
    EXPECT_NE(stand->findChildByTypeId(CMapEntity_Sprej::kTypeId), stand);
    // With no free hand nothing is tried, so the click stays; compare the failed return below,
    // which does clear it.
    EXPECT_TRUE(stand->isSelected());

    // A second can offered to a stand that is full: the hand-over fails, the stand is let go all the same.
    load();
    CMapEntity* spare = CMapEntitiesFactory::getInstance()->createEntity("SPREJ").release();
    d->addToHand(spare, true);
    // Capacity 0 makes the stand refuse the carried can even after its own can has been dropped,
    // so the return is tried and fails.
    stand->setCapacity(0);
    stand->dropEntity(stand->findChildByTypeId(CMapEntity_Sprej::kTypeId));
    stand->setSelected(1);
    control->justArrived = 1;
    touching({stand});
    EXPECT_EQ(held(CMapEntity_Sprej::kTypeId), 1);
    EXPECT_FALSE(stand->isSelected());
    EXPECT_EQ(count("SPRAY_PICKUP"), 0);
}

TEST_F(Fetching, SprayingAGermBurstsAtOnceThenAtMostOncePerSecond) {
    load();
    // A germ of the germs' kind, and the cloud that sits over a sick patient (of the same kind).
    auto* germ = new CMapEntity_Game(
        600, 300, false, SEntitySetup{.kind = 27, .typeId = 284, .name = "GERM", .sprite = "EMPTY"});
    auto* cloud = new CMapEntity_Game(
        600, 300, false, SEntitySetup{.kind = 27, .typeId = 261, .name = "CLOUD", .sprite = "EMPTY"});
    app.level()->entities()->addEntity(germ);
    app.level()->entities()->addEntity(cloud);
    auto puffs = [&] {
        int n = 0;
        for (CMapEntity* e : app.level()->entities()->entities())
            if (e->typeId() == CMapEntity_SprejKour::kTypeId) ++n;
        return n;
    };
    // Without the can nothing is sprayed.
    touching({germ});
    EXPECT_EQ(puffs(), 0);
    CMapEntity* can = stand->findChildByTypeId(CMapEntity_Sprej::kTypeId);
    // The can changes its parent, so it is taken out of the stand before the hand gets it.
    stand->dropEntity(can);
    d->addToHand(can, false);

    // The last germ contact is the cloud: no burst in that frame.
    touching({germ, cloud});
    EXPECT_EQ(puffs(), 0);

    // The same two contacts in the other order: now the germ is the last one and the burst comes.
    touching({cloud, germ});
    EXPECT_EQ(puffs(), 7);
    EXPECT_EQ(count("SPRAY_USE"), 1);
    for (CMapEntity* e : app.level()->entities()->entities())
        if (e->typeId() == CMapEntity_SprejKour::kTypeId) {
            // Each puff lands at a varying place in a box 70 pixels wide and 30 high beside the
            // doctor, so the bounds are checked and not exact places.
            EXPECT_GE(e->x(), d->x());
            EXPECT_LT(e->x(), d->x() + 70);
            EXPECT_GE(e->y(), d->y() + 20);
            EXPECT_LT(e->y(), d->y() + 50);
        }
    // Touching on: the next burst comes when 1000 ms of game clock have passed, not before.
    int bursts = 1;
    // Two more bursts fit into 2100 ms, which makes three with the first. Whether they come at
    // 1000 and 2000 or a step or two later is left open: the inner check stops below 1000, and the
    // last 100 ms give room for the delay.
    for (int ms = 20; ms <= 2100; ms += 20) {
        // touching() runs no frame, so the clock is moved by hand.
        CFakeTime::getInstance()->ms += 20;
        touching({germ});
        bursts = count("SPRAY_USE");
        if (ms < 1000) {
            EXPECT_EQ(bursts, 1) << ms;
        }
    }
    EXPECT_EQ(bursts, 3);
    EXPECT_EQ(d->doctorState, CMapEntity_Player::DoctorIdle);
}
