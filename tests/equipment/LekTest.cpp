// The medicine: its picture by the medicine upgrade of its making, its bed number drawn centred and hidden
// with an invisible hand, the bed it lights while carried, and its removal once its patient no longer waits
// for it.
#include "TestWard.h"

#include <core/BitmapFont.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <equipment/Lek.h>
#include <equipment/Postel.h>
#include <ward/Doctor.h>
#include <ward/PacientClass.h>

#include <algorithm>

namespace {

class Medicine : public TestWard {
protected:
    void TearDown() override {
        setUpgradeLevelReader(nullptr);
        TestWard::TearDown();
    }
    // Two beds, a patient lying in the first, waiting for its medicine.
    void load() {
        loadOwnLevel(
            "<entity name=\"POSTEL1\" x=\"100\" y=\"100\"/><entity name=\"POSTEL1\" x=\"400\" y=\"100\"/>"
            "<entity name=\"KURZOR\" x=\"780\" y=\"580\"/>",
            nullptr);
        frame();
        for (CMapEntity_PostelClass* b : beds())
            (b->x() == 100 ? bed : otherBed) = b;
        ASSERT_TRUE(bed && otherBed);
        patient = lieIn(bed);
    }
    // A patient waiting for its medicine in that bed, owned by the bed and driven by no controller.
    static CMapEntity_PacientClass* lieIn(CMapEntity_PostelClass* where) {
        auto* p = dynamic_cast<CMapEntity_PacientClass*>(
            CMapEntitiesFactory::getInstance()->createEntity("PACIENT2").release());
        p->illness = 12;
        where->patient = p;
        where->addEntity(p, false, false);
        return p;
    }
    CMapEntity_Lek* make(uint16_t bedNumber) {
        auto* lek =
            dynamic_cast<CMapEntity_Lek*>(CMapEntitiesFactory::getInstance()->createEntity("LEK").release());
        lek->bedNumber = bedNumber;
        return lek;
    }
    CLekController* control(CMapEntity_Lek* lek) const {
        return dynamic_cast<CLekController*>(lek->controller());
    }

    CMapEntity_PostelClass* bed = nullptr;
    CMapEntity_PostelClass* otherBed = nullptr;
    CMapEntity_PacientClass* patient = nullptr;
};

} // namespace

TEST_F(Medicine, ItsPictureFollowsTheMedicineUpgradeOfItsMaking) {
    struct Case {
        int32_t level;
        const char* sprite;
    } const cases[] = {{-1, "LEK1"}, {0, "LEK2"}, {1, "LEK3"}, {2, "LEK4"},
                       {3, "LEK5"},  {4, "LEK5"}, {5, "LEK1"}};
    load();
    static int32_t level;
    setUpgradeLevelReader([](const CPlayerProgress&, uint16_t typeId) {
        return typeId == CMapEntity_Lek::kUpgradeTypeId ? level : -1;
    });
    std::vector<std::unique_ptr<CMapEntity_Lek>> made;
    for (const Case& c : cases) {
        level = c.level;
        made.emplace_back(make(1));
        EXPECT_EQ(made.back()->sprite()->name(), c.sprite) << c.level;
        EXPECT_TRUE(made.back()->isClickable());
    }
    // Made earlier, kept as they were.
    EXPECT_EQ(made.front()->sprite()->name(), "LEK1");
}

TEST_F(Medicine, TheBedNumberIsDrawnCentredAndHiddenInAnInvisibleHand) {
    load();
    auto centre = [&](uint16_t number, const char* frameset, float& alpha) {
        std::unique_ptr<CMapEntity_Lek> lek(make(number));
        lek->setPosition(200, 300);
        lek->setFrameset(frameset);
        std::vector<CBitmapFont::GlyphDraw> glyphs;
        CBitmapFont::setDrawRecorder([&](const CBitmapFont::GlyphDraw& g) { glyphs.push_back(g); });
        lek->drawOverlay(sharedGraphic);
        CBitmapFont::setDrawRecorder(nullptr);
        EXPECT_EQ(glyphs.size(), std::to_string(number).size());
        if (glyphs.empty()) return 0;
        alpha = glyphs.front().a;
        EXPECT_EQ(glyphs.front().y, 300 + 23);
        EXPECT_EQ(std::make_tuple(glyphs.front().r, glyphs.front().g, glyphs.front().b),
                  std::make_tuple(0.f, 0.f, 0.f));
        const CBitmapFont* font = glyphs.front().font;
        const int width = font->getStringWidth(std::to_string(number), 0);
        return glyphs.front().x * 2 + width;
    };
    float alpha = -1;
    const int seven = centre(7, "FRAMESET1", alpha);
    EXPECT_EQ(alpha, 1.0f);
    EXPECT_NEAR(centre(12, "FRAMESET1", alpha), seven, 1);
    EXPECT_NEAR(seven, 2 * (200 + 10), 1);
    centre(7, "INVISIBLE", alpha);
    EXPECT_EQ(alpha, 0.0f);
}

TEST_F(Medicine, ACarriedMedicineLightsItsBedAndGoesOnceItsPatientNoLongerWaits) {
    load();
    // Carried (inside something): its bed lights up; on the counter it does not.
    CMapEntity_Lek* carried = make(bed->bedNumber);
    CMapEntity_Lek* lying = make(bed->bedNumber);
    CMapEntity_Lek* stray = make(99);
    otherBed->addEntity(carried, true, false);
    app.level()->entities()->addEntity(lying);
    app.level()->entities()->addEntity(stray);
    frame();
    EXPECT_TRUE(bed->isGlowOn());
    EXPECT_TRUE(control(carried)->isBedLit());
    EXPECT_FALSE(control(lying)->isBedLit());
    EXPECT_EQ(control(lying)->matchingBed(), bed);
    EXPECT_EQ(control(stray)->matchingBed(), nullptr);
    frame();
    EXPECT_FALSE(carried->isDead());
    EXPECT_FALSE(lying->isDead());
    // The patient took a medicine: both go at the end of the frame, the bed's glow with them.
    patient->illness = 16;
    for (CMapEntity_Lek* lek : {carried, lying, stray})
        control(lek)->update();
    EXPECT_TRUE(carried->isDead());
    EXPECT_TRUE(lying->isDead());
    EXPECT_FALSE(bed->isGlowOn());
    EXPECT_FALSE(stray->isDead());
}

TEST_F(Medicine, ABedDeletedUnderItsMedicineIsForgotten) {
    load();
    lieIn(otherBed);
    CMapEntity_Lek* lek = make(otherBed->bedNumber);
    app.level()->entities()->addEntity(lek);
    frame();
    ASSERT_EQ(control(lek)->matchingBed(), otherBed);
    otherBed->setDead();
    frame();
    EXPECT_EQ(control(lek)->matchingBed(), nullptr);
    frame();
    EXPECT_FALSE(lek->isDead());
}
