// Ward staff and helpers: the level file places them (the adder and de-adder with their contents) and a
// clone of the clown carries the stage of its visit.
#include "equipment/TestWard.h"

#include <engine/MapEntitiesFactory.h>
#include <ward/Staff.h>

namespace {

class Staff : public TestWard {};

} // namespace

TEST_F(Staff, LevelFilePlacesStaffAndHelpersWithTheirContents) {
    loadOwnLevel("<entity name=\"KURZOR\" x=\"400\" y=\"300\"/>"
                 "<entity name=\"SASEK\" x=\"100\" y=\"120\"/>"
                 "<entity name=\"DOKTORKA\" x=\"300\" y=\"140\"/>"
                 "<entity name=\"SESTRADIAGNOZA\" x=\"500\" y=\"160\"/>"
                 "<adder x=\"200\" y=\"200\"><adderentity name=\"OK\"/></adder>"
                 "<deadder x=\"260\" y=\"220\"><deadderentity name=\"OK\"/></deadder>",
                 nullptr);
    for (int i = 0; i < 3; ++i)
        frame();
    auto* clown = first<CMapEntity_Sasek>();
    ASSERT_NE(clown, nullptr);
    EXPECT_EQ(clown->x(), 100.0f);
    // Its controller changes the look as the visit goes on; a fresh clone starts appearing.
    std::unique_ptr<CMapEntity> fresh = CMapEntitiesFactory::getInstance()->createEntity("SASEK");
    EXPECT_EQ(fresh->currentFrameset()->name(), "OBJEVENISE");
    EXPECT_TRUE(clown->isClickable());
    auto* stroller = first<CMapEntity_Doktorka>();
    ASSERT_NE(stroller, nullptr);
    EXPECT_TRUE(stroller->currentFrameset()->isPlaying());
    // The patient controller finds the nurse by her type id.
    EXPECT_NE(app.level()->entities()->findByTypeId(CMapEntity_SestraDiagnoza::kTypeId), nullptr);
    auto* adder = first<CMapEntity_Adder>();
    auto* deadder = first<CMapEntity_DeAdder>();
    ASSERT_NE(adder, nullptr);
    ASSERT_NE(deadder, nullptr);
    ASSERT_EQ(adder->contentCount(), 2u);
    EXPECT_EQ(adder->contentAt(1)->name(), "OK");
    ASSERT_EQ(deadder->contentCount(), 2u);
    EXPECT_EQ(deadder->contentAt(1)->name(), "OK");
}

TEST_F(Staff, CloneOfTheClownKeepsTheStageOfItsVisit) {
    loadOwnLevel("<entity name=\"KURZOR\" x=\"400\" y=\"300\"/><entity name=\"SASEK\" x=\"100\" y=\"120\"/>",
                 nullptr);
    auto* clown = first<CMapEntity_Sasek>();
    ASSERT_NE(clown, nullptr);
    clown->step = 3;
    std::unique_ptr<CMapEntity> copy = clown->clone();
    auto* copied = dynamic_cast<CMapEntity_Sasek*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->step, 3);
    EXPECT_EQ(copied->usePointX(), 32);
    EXPECT_EQ(copied->usePointY(), 50);
}
