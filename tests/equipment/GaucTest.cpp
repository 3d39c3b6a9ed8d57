// Couches and the bed-waiting bench: seating by index, freeing, the free-seat count and the seat offsets, and
// room for the rows of hearts of the patients seated side by side.
#include "app/GameWorld.h"
#include "support/Harness.h"

#include <KGraphic.h>
#include <KPaths.h>
#include <core/Timing.h>
#include <engine/MapEntityGame.h>
#include <engine/Sprite.h>
#include <equipment/Captions.h>
#include <equipment/Gauc.h>
#include <ward/PacientClass.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class Couches : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!spriteCollection) {
            spriteCollection = new TSSpriteCollection("kolekce");
            spriteCollection->loadXml(KPaths::makeFilePath("data\\gfx\\sprites.xml"));
        }
    }
    // Working copies are clones, as the factory makes them.
    template <class T> static std::unique_ptr<CMapEntity> placed() {
        T prototype(0, 0, false);
        return prototype.clone();
    }
    static CSeatTable& seats(const std::unique_ptr<CMapEntity>& e) {
        return *dynamic_cast<CSeatTable*>(e.get());
    }

    CMapEntity* patient() {
        patients.push_back(std::make_unique<CMapEntity_Game>(0, 0, false));
        return patients.back().get();
    }
    std::vector<std::unique_ptr<CMapEntity>> patients;
};

} // namespace

TEST_F(Couches, EachModelSeatsItsCountInIndexOrderAtItsOffsets) {
    struct Case {
        const char* name;
        std::unique_ptr<CMapEntity> couch;
        int32_t typeId;
        int32_t kind;
        int32_t seatCount;
    };
    Case cases[] = {
        {"GAUC1", placed<CMapEntity_Gauc1>(), 110, 22, 5},
        {"GAUC1B", placed<CMapEntity_Gauc1b>(), 242, 22, 6},
        {"GAUC2", placed<CMapEntity_Gauc2>(), 128, 22, 5},
        {"GAUC3", placed<CMapEntity_Gauc3>(), 277, 22, 5},
        {"GAUC4", placed<CMapEntity_Gauc4>(), 287, 22, 5},
        {"GAUCCOLORS", placed<CMapEntity_GaucColors>(), 172, 24, 4},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.couch->name(), c.name);
        EXPECT_EQ(c.couch->typeId(), c.typeId);
        EXPECT_EQ(c.couch->kind(), c.kind);
        EXPECT_EQ(c.couch->pathPenalty(), 1000);
        CSeatTable& table = seats(c.couch);
        EXPECT_EQ(table.seatCount(), c.seatCount);
        for (int32_t i = 0; i < c.seatCount; ++i) {
            EXPECT_EQ(table.freeSeatCount(), c.seatCount - i);
            EXPECT_TRUE(table.hasFreeSeat());
            const int32_t seat = table.seatPatient(patient());
            EXPECT_EQ(seat, i);
            EXPECT_EQ(table.seatOffset(seat).x, 55 * i);
            EXPECT_EQ(table.seatOffset(seat).y, 0);
        }
        // One more finds no seat.
        EXPECT_FALSE(table.hasFreeSeat());
        EXPECT_EQ(table.freeSeatCount(), 0);
        EXPECT_EQ(table.seatPatient(patient()), -1);
    }
}

TEST_F(Couches, FreedSeatIsTakenAgainBeforeLaterOnes) {
    std::unique_ptr<CMapEntity> couch = placed<CMapEntity_Gauc1>();
    CSeatTable& table = seats(couch);
    CMapEntity* first = patient();
    CMapEntity* second = patient();
    table.seatPatient(first);
    table.seatPatient(second);
    table.seatPatient(patient());
    table.freeSeat(second);
    EXPECT_EQ(table.occupantAt(1), nullptr);
    EXPECT_EQ(table.freeSeatCount(), 3);
    EXPECT_EQ(table.seatPatient(patient()), 1);
    EXPECT_EQ(table.occupantAt(0), first);
    // Freeing someone who sits nowhere changes nothing.
    table.freeSeat(second);
    EXPECT_EQ(table.freeSeatCount(), 2);
}

TEST_F(Couches, FreeingAnEntityFreesEverySeatItHolds) {
    std::unique_ptr<CMapEntity> bench = placed<CMapEntity_GaucColors>();
    CSeatTable& table = seats(bench);
    CMapEntity* twice = patient();
    table.seatPatient(twice);
    table.seatPatient(patient());
    table.seatPatient(twice);
    table.freeSeat(twice);
    EXPECT_EQ(table.freeSeatCount(), 3);
    EXPECT_EQ(table.seatPatient(patient()), 0);
    EXPECT_EQ(table.seatPatient(patient()), 2);
}

TEST_F(Couches, OffsetOfAnIndexOutsideTheListIsMinusOne) {
    std::unique_ptr<CMapEntity> couch = placed<CMapEntity_Gauc1b>();
    std::unique_ptr<CMapEntity> bench = placed<CMapEntity_GaucColors>();
    struct Case {
        const std::unique_ptr<CMapEntity>& furniture;
        int32_t index;
        int32_t x, y;
    };
    const Case cases[] = {
        {couch, 5, 275, 0},
        {couch, 6, -1, -1},
        {couch, -1, -1, -1},
        // The bench keeps the base's fifth offset that none of its four seats uses.
        {bench, 3, 165, 0},
        {bench, 4, 220, 0},
        {bench, 5, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(seats(c.furniture).seatOffset(c.index).x, c.x);
        EXPECT_EQ(seats(c.furniture).seatOffset(c.index).y, c.y);
    }
    // Who sits on a seat past either end: nobody, even on a full couch.
    for (int i = 0; i < 6; ++i)
        seats(couch).seatPatient(patient());
    EXPECT_NE(seats(couch).occupantAt(5), nullptr);
    EXPECT_EQ(seats(couch).occupantAt(6), nullptr);
    EXPECT_EQ(seats(couch).occupantAt(-1), nullptr);
}

TEST_F(Couches, DeletedOccupantLeavesItsSeatFree) {
    std::unique_ptr<CMapEntity> couch = placed<CMapEntity_Gauc2>();
    CSeatTable& table = seats(couch);
    table.seatPatient(patient());
    auto leaving = std::make_unique<CMapEntity_Game>(0, 0, false);
    EXPECT_EQ(table.seatPatient(leaving.get()), 1);
    table.seatPatient(patient());
    leaving.reset();
    EXPECT_EQ(table.occupantAt(1), nullptr);
    EXPECT_EQ(table.freeSeatCount(), 3);
    EXPECT_EQ(table.seatPatient(patient()), 1);
}

TEST_F(Couches, NewCopyStartsWithEverySeatFree) {
    std::unique_ptr<CMapEntity> couch = placed<CMapEntity_Gauc1>();
    seats(couch).seatPatient(patient());
    std::unique_ptr<CMapEntity> copy = couch->clone();
    EXPECT_EQ(seats(copy).freeSeatCount(), 5);
    EXPECT_EQ(seats(copy).seatOffset(4).x, 220);
}

// Every patient's row of hearts hangs at the same place beside it, so on a full couch or bench the rows of
// neighbours lie one seat apart. A row bounces about its centre: on and on while the mood is low, and
// higher for a moment after the mood drops. Two neighbours bouncing on and on, or one of them just after a
// drop, never reach into each other.
TEST_F(Couches, RowsOfHeartsOfNeighboursNeverOverlapEvenBouncing) {
    CGlobals::getInstance()->speedFactor = 1.0f;
    const auto largest = [](float amplitude, int32_t count) {
        CMapEntity_Srdicka hearts(0, 0, false);
        float top = 1.0f;
        for (int frame = 0; frame < 500; ++frame) {
            hearts.pulseScale(amplitude, count);
            top = std::max(top, hearts.scale());
        }
        return top;
    };
    const float low = largest(0.35f, -1), dropped = largest(0.6f, 2);
    CMapEntity_Srdicka hearts(0, 0, false);
    ASSERT_NE(hearts.currentFrame(), nullptr);
    const float width = static_cast<float>(hearts.currentFrame()->width());
    // Five hearts that can be told apart, side by side or one above the other.
    ASSERT_GT(std::max(width, static_cast<float>(hearts.currentFrame()->height())), 20.0f);
    const std::unique_ptr<CMapEntity> couches[] = {
        placed<CMapEntity_Gauc1>(), placed<CMapEntity_Gauc1b>(), placed<CMapEntity_Gauc2>(),
        placed<CMapEntity_Gauc3>(), placed<CMapEntity_Gauc4>(),  placed<CMapEntity_GaucColors>(),
    };
    for (const auto& couch : couches) {
        SCOPED_TRACE(couch->name());
        const CSeatTable& table = seats(couch);
        for (int32_t i = 0; i + 1 < table.seatCount(); ++i) {
            const float apart = static_cast<float>(table.seatOffset(i + 1).x - table.seatOffset(i).x);
            EXPECT_LE(width * low / 2 + width * low / 2, apart)
                << "both bouncing, seats " << i << ", " << i + 1;
            EXPECT_LE(width * dropped / 2 + width * low / 2, apart) << "one just dropped, seats " << i;
        }
    }
    CGlobals::getInstance()->speedFactor = 0.0f;
}

namespace {

// Patients of every kind seated side by side, drawn as the ward draws them.
class SeatedPatients : public GameWorld {
protected:
    std::unique_ptr<CMapEntity_PacientClass> seated(const std::string& kind, bool pyjamas) {
        std::unique_ptr<CMapEntity> made = CMapEntitiesFactory::getInstance()->createEntity(kind);
        std::unique_ptr<CMapEntity_PacientClass> p(dynamic_cast<CMapEntity_PacientClass*>(made.release()));
        if (!p) return p;
        if (pyjamas) p->changeIntoPyjamas();
        p->setAlpha(1.0f, true);
        p->setMood(1.0f);
        p->updateHearts();
        return p;
    }
};

} // namespace

// Each patient's hearts hang 48 pixels right of it and 26 down, and the next seat is 55 pixels on, where
// the next patient is drawn after it. On the couch in their own clothes and on the bench in pyjamas (where
// a child sits 40 lower), whoever sits next, every heart of the row stays in sight. The row is drawn over
// its own patient, so only whether that patient is a child, and sits lower on the bench, matters.
TEST_F(SeatedPatients, EveryHeartShowsBesideAnyNeighbour) {
    const char* owners[] = {"PACIENT1", "DITEPACIENT1"};
    const char* kinds[] = {
        "NEMOCNEJ1",    "PACIENT1",     "PACIENT2",     "PACIENT3",     "PACIENT4",  "PACIENT5",
        "PACIENT9",     "PACIENT10",    "PACIENT11",    "PACIENT12",    "PACIENT13", "PACIENTSTAROSTA",
        "PACIENTSAMAN", "BLAZEN1",      "BLAZEN2",      "BLAZEN3",      "BLAZEN4",   "BLAZENCELEBRITA",
        "DITEPACIENT1", "DITEPACIENT2", "DITEPACIENT3", "DITEPACIENT4", "DITEHELMUT"};
    const CMapEntity_Gauc1 couch(0, 0, false);
    const std::unique_ptr<CMapEntity> bench = CMapEntity_GaucColors(0, 0, false).clone();
    KGraphic hearts;
    ASSERT_TRUE(hearts.loadPicture(KPaths::makeFilePath("data\\gfx\\spr_srdicka.png")));
    std::vector<uint32_t> heartPixels;
    ASSERT_TRUE(hearts.readPixels(heartPixels));
    const int left = 100, top = 100;
    for (bool onBench : {false, true}) {
        const CSeatTable& seats = onBench ? *dynamic_cast<const CSeatTable*>(bench.get()) : couch;
        const int apart = seats.seatOffset(1).x - seats.seatOffset(0).x;
        ASSERT_EQ(apart, 55);
        for (const char* own : owners)
            for (const char* next : kinds) {
                SCOPED_TRACE(std::string(own) + " beside " + next +
                             (onBench ? " on the bench" : " on the couch"));
                auto first = seated(own, onBench);
                auto second = seated(next, onBench);
                ASSERT_TRUE(first && second);
                const auto lift = [&](const CMapEntity_PacientClass& p) {
                    return onBench && p.bodyKind == 4 ? 40 : 0;
                };
                first->setPosition(left, float(top + lift(*first)));
                second->setPosition(float(left + apart), float(top + lift(*second)));
                graphic->fillRect(-0.5f, -0.5f, 800, 600, 0, 0, 0, 1);
                first->draw(sharedGraphic);
                second->draw(sharedGraphic);
                const CMapEntity* row = first->findChildByTypeId(92);
                ASSERT_NE(row, nullptr);
                ASSERT_EQ(row->x(), first->x() + 48);
                const TSFrame* frame = row->currentFrame();
                std::vector<uint32_t> screen;
                ASSERT_TRUE(window->readPixels(screen));
                int opaque = 0, shown = 0;
                for (int y = 0; y < frame->height(); ++y)
                    for (int x = 0; x < frame->width(); ++x) {
                        const uint32_t want =
                            heartPixels[size_t(frame->y() + y) * hearts.width() + frame->x() + x];
                        if ((want >> 24) < 255) continue;
                        ++opaque;
                        const uint32_t got = screen[size_t(int(row->y()) + y) * 800 + int(row->x()) + x];
                        shown += (got & 0xFFFFFF) == (want & 0xFFFFFF);
                    }
                ASSERT_GT(opaque, 20);
                EXPECT_EQ(shown, opaque);
            }
    }
}
