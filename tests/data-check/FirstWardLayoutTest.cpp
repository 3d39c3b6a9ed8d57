// The first ward's working days as a player sees them: the patients waiting on the bed-waiting bench, and
// the rows of hearts over them, stand clear of the pharmacy counter and of the arrival couch, and the
// medicines the counter sets out for the beds lie clear of those patients, on every day of the ward (the
// first is written by hand, the others by the day maker) in every difficulty.
#include "LayoutBoxes.h"
#include "app/GameWorld.h"

#include <engine/EntitiesCollection.h>
#include <engine/MapEntity.h>
#include <equipment/Gauc.h>
#include <equipment/Lekarna.h>
#include <equipment/Postel.h>

#include <vector>

namespace {

using data_check::Box;
using data_check::pictureOf;

class FirstWard : public GameWorld {};

} // namespace

TEST_F(FirstWard, PatientsOnTheBenchStandClearOfTheCounterTheCouchAndTheMedicines) {
    // The widest and tallest patient body, and the hearts 48 right of it and 26 down.
    const float bodyWidth = 56, bodyHeight = 100, clear = 16;
    KPaths::setModulePath(testing_support::buildDir());
    const TSFrame* heartsFrame = CMapEntitiesFactory::getInstance()->findPrototype("SRDICKA")->currentFrame();
    ASSERT_NE(heartsFrame, nullptr);
    const float heartsWidth = static_cast<float>(heartsFrame->width()),
                heartsHeight = static_cast<float>(heartsFrame->height());
    const TSFrame* medicine = CMapEntitiesFactory::getInstance()->findPrototype("LEK")->currentFrame();
    ASSERT_NE(medicine, nullptr);
    for (uint8_t difficulty = 0; difficulty < 3; ++difficulty)
        for (int day = 1; day <= 8; ++day) {
            const std::string name = "day" + std::to_string(day);
            SCOPED_TRACE(name + " of difficulty " + std::to_string(difficulty));
            CGameOptions::getInstance()->setDifficulty(difficulty);
            app.startNewGame();
            goToLevel(name);
            ASSERT_EQ(levelName(), "Day " + std::to_string(day));

            const CMapEntity* bench = nullptr;
            const CMapEntity_LekarnaClass* counter = nullptr;
            uint16_t beds = 0;
            std::vector<const CMapEntity*> furniture;
            for (CMapEntity* e : app.level()->entities()->entities()) {
                if (dynamic_cast<CMapEntity_GaucColors*>(e)) bench = e;
                if (e->kind() == 19 || e->kind() == 22) furniture.push_back(e);
                if (auto* c = dynamic_cast<CMapEntity_LekarnaClass*>(e)) counter = c;
                if (dynamic_cast<CMapEntity_PostelClass*>(e)) ++beds;
            }
            ASSERT_NE(bench, nullptr);
            ASSERT_NE(counter, nullptr);
            ASSERT_GE(beds, 3);
            ASSERT_GE(furniture.size(), 2u);
            // Where the counter sets out the medicine of each bed of the day.
            std::vector<Box> medicines;
            for (uint16_t bed = 1; bed <= beds; ++bed) {
                const auto [mx, my] = counter->medicinePlace(bed);
                medicines.push_back({mx, my, mx + static_cast<float>(medicine->width()),
                                     my + static_cast<float>(medicine->height())});
            }
            const auto* table = dynamic_cast<const CSeatTable*>(bench);
            ASSERT_NE(table, nullptr);
            for (int32_t seat = 0; seat < table->seatCount(); ++seat) {
                const float x = bench->x() + table->seatOffset(seat).x,
                            y = bench->y() + table->seatOffset(seat).y;
                const Box body{x, y, x + bodyWidth, y + bodyHeight};
                const Box hearts{x + 48, y + 26, x + 48 + heartsWidth, y + 26 + heartsHeight};
                for (const CMapEntity* thing : furniture) {
                    EXPECT_FALSE(body.grown(clear).meets(pictureOf(*thing)))
                        << "seat " << seat << " " << testing::PrintToString(body) << " and " << thing->name()
                        << " " << testing::PrintToString(pictureOf(*thing));
                    EXPECT_FALSE(hearts.grown(clear).meets(pictureOf(*thing))) << "hearts of seat " << seat;
                }
                for (size_t bed = 0; bed < medicines.size(); ++bed)
                    EXPECT_FALSE(body.grown(clear).meets(medicines[bed]))
                        << "seat " << seat << " " << testing::PrintToString(body)
                        << " and the medicine of bed " << bed + 1 << " "
                        << testing::PrintToString(medicines[bed]);
            }
        }
}
