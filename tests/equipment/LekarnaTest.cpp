// The pharmacy counter: where each model puts the medicine for a bed, prescriptions handed in becoming
// medicines 4000 ms of game clock later (the nurse at work meanwhile), selection through the action queue,
// and the prescription's single flash.
#include "TestWard.h"

#include <engine/MapEntitiesFactory.h>
#include <equipment/Lek.h>
#include <equipment/Lekarna.h>

namespace {

// The counter stands at (300, 200) here, a place the tests build on: the click at (400, 230) is
// meant for it, and the medicine for bed 9 is measured from it.
const char* const kPharmacy = "<entity name=\"LEKARNA4\" x=\"300\" y=\"200\"/>"
                              "<entity name=\"SESTRALEKARNASMALL\" x=\"380\" y=\"150\"/>"
                              "<entity name=\"SESTRAPULT\" x=\"600\" y=\"100\"/>"
                              "<entity name=\"KURZOR\" x=\"400\" y=\"500\"/>";

class Pharmacy : public TestWard {
protected:
    // Looked up in the current level on each call, not stored, because a test may load several
    // levels in turn and a kept pointer would belong to the one before.
    CMapEntity_LekarnaClass* counter() const { return first<CMapEntity_LekarnaClass>(); }
    CLekarnaController* control() const { return dynamic_cast<CLekarnaController*>(counter()->controller()); }
    CMapEntity* nurse() const { return first<CMapEntity_SestraLekarnaSmall>(); }
    CMapEntity* desk() const { return first<CMapEntity_SestraPult>(); }
    // The result keeps the order of the level's entity list, so a comparison with an exact list
    // also fixes which medicine comes first.
    std::vector<CMapEntity_Lek*> medicines() const {
        std::vector<CMapEntity_Lek*> found;
        for (CMapEntity* e : app.level()->entities()->entities())
            if (auto* m = dynamic_cast<CMapEntity_Lek*>(e)) found.push_back(m);
        return found;
    }
    // The prescription gets its bed number before it enters the counter. Nothing is taken yet when
    // this returns: the counter's controller turns it into an order during a following frame.
    void handIn(uint16_t bed) {
        auto* prescription = dynamic_cast<CMapEntity_Recept*>(
            CMapEntitiesFactory::getInstance()->createEntity("RECEPT").release());
        prescription->bedNumber = bed;
        counter()->addEntity(prescription, true, true);
    }
    // The counter made here belongs to the caller and is in no level, so its place can be asked
    // for without running a frame.
    std::unique_ptr<CMapEntity_LekarnaClass> model(const std::string& name, float x, float y) {
        auto made = CMapEntitiesFactory::getInstance()->createEntity(name);
        made->setPosition(x, y);
        return std::unique_ptr<CMapEntity_LekarnaClass>(
            dynamic_cast<CMapEntity_LekarnaClass*>(made.release()));
    }
};

} // namespace

TEST_F(Pharmacy, EachModelPutsTheMedicineOnItsPlaceForTheBed) {
    loadOwnLevel(kPharmacy, nullptr);
    // Where the place depends on the counter, the bed number shifts it 17 pixels to the right for
    // each bed: 51 for bed 3, 153 for bed 9, nothing for bed 0. The plain numbers are screen
    // places that do not follow the counter's (100, 60).
    struct Case {
        const char* model;
        uint16_t bed;
        float x, y;
    } const cases[] = {
        {"LEKARNA", 3, 100 - 150 + 51, 60 - 13},
        {"LEKARNA", 0, 100 - 150, 60 - 13},
        {"LEKARNA2", 1, 342, 71},
        {"LEKARNA2", 8, 513, 62},
        {"LEKARNA3", 3, 392, 72},
        {"LEKARNA4", 8, 504, 72},
        {"LEKARNA4", 9, 100 + 20 + 153, 60 - 10},
        {"LEKARNA4", 0, 100 + 20, 60 - 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " bed " + std::to_string(c.bed));
        auto counter = model(c.model, 100, 60);
        EXPECT_EQ(counter->medicinePlace(c.bed), std::make_pair(c.x, c.y));
        // The level takes over the released pointer, with the counter already marked dead. No
        // frame runs in this test after that.
        counter->setDead();
        app.level()->entities()->addEntity(counter.release());
    }
}

TEST_F(Pharmacy, PrescriptionsBecomeMedicinesAfterTheProductionTimeWithTheNurseAtWork) {
    loadOwnLevel(kPharmacy, nullptr);
    frame();
    ASSERT_FALSE(nurse()->isVisible());
    ASSERT_TRUE(desk()->isVisible());
    EXPECT_EQ(counter()->productionTime, 4000);
    handIn(2);
    handIn(9);
    frame();
    // Both taken in the same frame: two orders that started together.
    ASSERT_EQ(control()->orders().size(), 2u);
    EXPECT_EQ(control()->orders()[0]->timer->startTime, control()->orders()[1]->timer->startTime);
    EXPECT_EQ(counter()->findChildByTypeId(CMapEntity_Recept::kTypeId), nullptr);
    EXPECT_TRUE(nurse()->isVisible());
    EXPECT_FALSE(desk()->isVisible());

    // A paused game: the clock stands, and so does production.
    for (int i = 0; i < 300; ++i)
        app.level()->update();
    // 300 updates would be 6000 ms at 20 ms each, well past the production time, so an order that
    // counted updates instead of clock time would be finished by now.
    EXPECT_TRUE(medicines().empty());
    int frames = 0;
    // The limit of 400 frames is twice the expected wait, so production that never ends fails the
    // check below instead of hanging the test.
    while (medicines().empty() && frames < 400) {
        frame();
        ++frames;
    }
    // 4000 ms of game clock at 20 ms a frame.
    EXPECT_NEAR(frames, 200, 2);
    ASSERT_EQ(medicines().size(), 2u);
    std::vector<std::pair<uint16_t, std::pair<float, float>>> made;
    for (CMapEntity_Lek* m : medicines())
        made.push_back({m->bedNumber, {m->x(), m->y()}});
    const float cx = counter()->x(), cy = counter()->y();
    // Bed 2 gets its fixed screen place, bed 9 the one measured from the counter: 300 + 20 + 153 =
    // 473 and 200 - 10 = 190.
    EXPECT_EQ(made, (std::vector<std::pair<uint16_t, std::pair<float, float>>>{
                        {2, {372, 72}}, {9, {cx + 20 + 153, cy - 10}}}));
    EXPECT_FALSE(nurse()->isVisible());
    EXPECT_TRUE(desk()->isVisible());
    EXPECT_TRUE(control()->orders().empty());
}

TEST_F(Pharmacy, TheNurseStaysWhileAnyOrderIsPending) {
    loadOwnLevel(kPharmacy, nullptr);
    frame();
    handIn(1);
    // 100 frames are 2000 ms, so the second order starts halfway through the first and ends about
    // 2000 ms after it. The checks between the two medicines fall into that gap.
    for (int i = 0; i < 100; ++i)
        frame();
    handIn(2);
    while (medicines().empty())
        frame();
    EXPECT_TRUE(nurse()->isVisible());
    EXPECT_FALSE(desk()->isVisible());
    while (medicines().size() < 2)
        frame();
    EXPECT_FALSE(nurse()->isVisible());
    EXPECT_TRUE(desk()->isVisible());
}

TEST_F(Pharmacy, AClickSelectsTheCounterAndAClickElsewhereDeselectsIt) {
    loadOwnLevel(kPharmacy, nullptr);
    press(400, 230);
    // The press alone changes nothing yet; the selection shows only after further frames, here and
    // for the deselection below.
    EXPECT_FALSE(counter()->isSelected());
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_TRUE(counter()->isSelected());
    press(100, 500);
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_FALSE(counter()->isSelected());
}

TEST_F(Pharmacy, APrescriptionFlashesOnceAsItComesIntoPlay) {
    loadOwnLevel(kPharmacy, nullptr);
    CMapEntity* prescription = CMapEntitiesFactory::getInstance()->createEntity("RECEPT").release();
    app.level()->entities()->addEntity(prescription);
    // The flash rises and falls within these 30 frames, so its peak has to be collected frame by
    // frame; the value after the loop is already back to 0.
    float top = 0.0f;
    for (int i = 0; i < 30; ++i) {
        frame();
        top = std::max(top, prescription->highlight());
    }
    EXPECT_FLOAT_EQ(top, 1.0f);
    EXPECT_FLOAT_EQ(prescription->highlight(), 0.0f);
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_FLOAT_EQ(prescription->highlight(), 0.0f);
}

// The back-wall counters stand where the wards put them, at (330, 16) under the pharmacy nurse; their
// medicine places lie on fixed screen places in front of the shelves. Every medicine made there is drawn
// after (over) its counter, and the nurse before (behind) it.
TEST_F(Pharmacy, OnTheBackWallEveryMedicineIsDrawnOverItsCounterAndTheNurseBehindIt) {
    for (const char* name : {"LEKARNA2", "LEKARNA3", "LEKARNA4"}) {
        SCOPED_TRACE(name);
        // The counter is written before the nurse although she must be drawn first, so the order
        // in the level text alone would not give the expected result.
        loadOwnLevel(entityXml(name, 330, 16) + entityXml("SESTRALEKARNASMALL", 400, -24) +
                         entityXml("KURZOR", 400, 500),
                     nullptr);
        frame();
        // Beds 1 to 8 are the ones with fixed places on these models; other numbers, such as 0 and
        // 9, are placed from the counter.
        for (uint16_t bed = 1; bed <= 8; ++bed)
            handIn(bed);
        while (medicines().size() < 8)
            frame();
        frame();
        const std::vector<CListedEntity>& drawn = app.level()->entities()->entities();
        // Gives the position in the entity list, where a lower number is drawn earlier. An entity
        // that is not listed would give the list's size.
        const auto at = [&drawn](const CMapEntity* e) {
            return std::find_if(drawn.begin(), drawn.end(),
                                [e](const CListedEntity& listed) { return listed.get() == e; }) -
                   drawn.begin();
        };
        for (CMapEntity_Lek* m : medicines())
            EXPECT_GT(at(m), at(counter())) << "medicine for bed " << m->bedNumber << " at y " << m->y();
        EXPECT_LT(at(nurse()), at(counter()));
    }
}
