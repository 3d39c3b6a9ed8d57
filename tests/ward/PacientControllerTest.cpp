// A patient's way through the test ward with the scripted mouse: the drag from the couch onto a chair, the
// pressure click, the bench, the drag into a bed with its preview, the colour and beds-full bonuses, drops
// that fail; then its illness in bed, payment and loss.
#include "equipment/TestWard.h"

#include <core/EventLog.h>
#include <core/SoundManager.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <equipment/Gauc.h>
#include <equipment/Kurzor.h>
#include <equipment/Tlakomer.h>
#include <equipment/Zidle.h>
#include <screens/DayDisplay.h>
#include <ward/LevelGame.h>
#include <ward/PacientClass.h>
#include <ward/PacientController.h>

#include <algorithm>

namespace {

using P = CPacientController;

class PatientLife : public TestWard {
protected:
    void SetUp() override {
        TestWard::SetUp();
        app.setSoundManager(std::make_unique<CSoundManager>());
        CEventLog::setSink([this](const std::string& line) {
            if (line.rfind("sound ", 0) == 0) sounds.push_back(line.substr(6));
        });
        P::lastBusyTime = P::lastCallTime = 0;
    }
    void TearDown() override {
        CEventLog::setSink({});
        app.setSoundManager(nullptr);
        TestWard::TearDown();
    }

    CLevel_Game* day() const { return dynamic_cast<CLevel_Game*>(app.level()); }
    // A new patient of that kind seated on the arrival couch, bound to its controller.
    CMapEntity_PacientClass* arrive(const char* name = "PACIENT2") {
        auto* couch = first<CMapEntity_GaucClass>();
        auto* p = dynamic_cast<CMapEntity_PacientClass*>(
            CMapEntitiesFactory::getInstance()->createEntity(name).release());
        const int32_t seat = couch->takeSeat(p);
        const CSeatTable::Offset o = couch->seatOffset(seat);
        p->setPosition(couch->x() + o.x, couch->y() + o.y);
        app.level()->entities()->addEntity(p);
        frame();
        return p;
    }
    P* controllerOf(CMapEntity_PacientClass* p) const { return dynamic_cast<P*>(p->controller()); }
    static void centreOf(const CMapEntity* e, int& x, int& y) {
        FrameBox box = e->currentFrame()->actionBox();
        x = static_cast<int>(e->x()) + box.x + box.width / 2;
        y = static_cast<int>(e->y()) + box.y + box.height / 2;
    }
    void mouseTo(int x, int y, int frames = 2) {
        KMouse::setScriptedPosition(x, y);
        InputEventRecord e;
        e.type = K_EVENT_MOUSEMOVE;
        e.mouseX = x;
        e.mouseY = y;
        app.level()->handleEvent(e);
        for (int i = 0; i < frames; ++i)
            frame();
    }
    void button(bool down, int frames = 1) {
        KMouse::setScriptedLeftButton(down);
        for (int i = 0; i < frames; ++i)
            frame();
    }
    // Grabs the patient where it sits and carries it to (x, y) in small steps, without letting go.
    void grabAndCarry(CMapEntity_PacientClass* p, int x, int y) {
        int px, py;
        centreOf(p, px, py);
        mouseTo(px, py);
        button(true);
        for (int i = 1; i <= 4; ++i)
            mouseTo(px + (x - px) * i / 4, py + (y - py) * i / 4);
    }
    CMapEntity_DiagnosticTool* chairAt(float x) const {
        for (CMapEntity* e : app.level()->entities()->entities())
            if (auto* c = dynamic_cast<CMapEntity_DiagnosticTool*>(e); c && c->x() == x) return c;
        return nullptr;
    }
    CMapEntity_PostelClass* bed(int number) const {
        for (CMapEntity_PostelClass* b : beds())
            if (b->bedNumber == number) return b;
        return nullptr;
    }
    // Onto the first chair, gauge to full, the pressure click: the patient waits on the bench.
    void toBench(CMapEntity_PacientClass* p) {
        grabAndCarry(p, 445, 290);
        button(false, 2);
        ASSERT_EQ(p->phase, P::AtChair);
        CMapEntity_Tlakomer* gauge = chairAt(420)->gauge.get();
        for (int i = 0; i < 200 && !gauge->full; ++i)
            frame();
        int px, py;
        centreOf(p, px, py);
        mouseTo(px, py);
        button(true);
        button(false);
        ASSERT_EQ(p->phase, P::OnColourCouch);
    }
    size_t count(const std::string& sound) const { return std::count(sounds.begin(), sounds.end(), sound); }
    std::vector<std::string> bonusTexts() const {
        std::vector<std::string> texts;
        for (CMapEntity* e : app.level()->entities()->entities())
            if (auto* t = dynamic_cast<CMapEntity_BonusText*>(e)) texts.push_back(t->text());
        return texts;
    }

    std::vector<std::string> sounds;
};

} // namespace

TEST_F(PatientLife, CouchToChairToBenchToBedWithThePreview) {
    loadTestWard();
    CMapEntity_PacientClass* p = arrive();
    P* c = controllerOf(p);
    ASSERT_NE(c, nullptr);
    const float seatX = p->x(), seatY = p->y();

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
    EXPECT_FLOAT_EQ(gauge->riseStep, p->pressurespeed);
    EXPECT_EQ(first<CMapEntity_GaucClass>()->occupantAt(0), nullptr);

    for (int i = 0; i < 200 && !gauge->full; ++i)
        frame();
    ASSERT_TRUE(gauge->full);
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
    EXPECT_FALSE(chairAt(420)->taken);
    EXPECT_EQ(p->chair.get(), nullptr);
    EXPECT_FLOAT_EQ(gauge->value, 0.0f);
    auto* bench = first<CMapEntity_GaucColorsClass>();
    EXPECT_EQ(bench->occupantAt(0), p);
    EXPECT_NE(std::find(bonusTexts().begin(), bonusTexts().end(), p->diseaseName()), bonusTexts().end());

    // Over bed 1 the patient lies in it as a preview; off every bed the preview is withdrawn.
    CMapEntity_PostelClass* b1 = bed(1);
    grabAndCarry(p, 100, 150);
    EXPECT_TRUE(c->isPreviewing());
    EXPECT_EQ(c->previewedBed(), b1);
    EXPECT_EQ(p->container(), b1);
    mouseTo(600, 520);
    EXPECT_FALSE(c->isPreviewing());
    EXPECT_EQ(p->container(), nullptr);
    mouseTo(100, 150);
    ASSERT_EQ(c->previewedBed(), b1);
    b1->colourIndex = p->colourIndex;
    const int32_t money = day()->money();
    button(false, 2);
    ASSERT_EQ(p->phase, P::InBed);
    EXPECT_EQ(p->illness, P::Sleeping);
    EXPECT_TRUE(b1->occupied);
    EXPECT_EQ(b1->patient.get(), p);
    EXPECT_EQ(p->bed.get(), b1);
    EXPECT_EQ(p->container(), b1);
    EXPECT_EQ(bench->occupantAt(0), nullptr);
    EXPECT_FALSE(p->isDragged());
    EXPECT_EQ(count("RECOLOR"), 1u);
    // A match: the chain goes from 1 to 2 and pays colorbonus x 2.
    EXPECT_EQ(b1->colourBonus, 2);
    EXPECT_EQ(day()->money(), money + static_cast<int32_t>(p->colorbonus * 2));
    EXPECT_NE(std::find(bonusTexts().begin(), bonusTexts().end(), "2x"), bonusTexts().end());
    (void)seatX;
    (void)seatY;
}

TEST_F(PatientLife, FailedDropsReturnThePatientToItsPlace) {
    loadTestWard();
    CMapEntity_PacientClass* other = arrive();
    CMapEntity_PacientClass* p = arrive();
    const float seatX = p->x(), seatY = p->y();
    // The chair is taken by the first patient: the second goes back to its seat.
    grabAndCarry(other, 445, 290);
    button(false, 2);
    ASSERT_EQ(other->phase, P::AtChair);
    grabAndCarry(p, 445, 290);
    button(false, 2);
    EXPECT_EQ(p->phase, P::Arriving);
    EXPECT_FLOAT_EQ(p->x(), seatX);
    EXPECT_FLOAT_EQ(p->y(), seatY);

    // From the bench: a dirty bed and a taken bed refuse the patient.
    toBench(other);
    const float benchX = other->x(), benchY = other->y();
    bed(1)->setClean(false);
    bed(2)->occupied = 1;
    for (int number : {1, 2}) {
        SCOPED_TRACE(number);
        int bx, by;
        centreOf(bed(number), bx, by);
        grabAndCarry(other, bx, by);
        EXPECT_FALSE(controllerOf(other)->isPreviewing());
        button(false, 2);
        EXPECT_EQ(other->phase, P::OnColourCouch);
        EXPECT_FLOAT_EQ(other->x(), benchX);
        EXPECT_FLOAT_EQ(other->y(), benchY);
        EXPECT_EQ(other->container(), nullptr);
    }
}
