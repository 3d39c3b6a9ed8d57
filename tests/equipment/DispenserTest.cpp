// Dispensers and the other clickable ward objects: each dispenser makes its item 15000 ms of game clock
// after the last one was taken and never holds two, the drink machine's lamp shows whether a drink is
// ready, clicks select and deselect through the action queue, and loose items pulse under the cursor
// while items in the doctor's hands do not.
#include "TestWard.h"

#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <equipment/Automat.h>
#include <equipment/Vozik.h>
#include <ward/Doctor.h>

#include <algorithm>

namespace {

constexpr const char* kCursor = "<entity name=\"KURZOR\" x=\"400\" y=\"500\"/>";

class Dispenser : public TestWard {
protected:
    void SetUp() override {
        TestWard::SetUp();
        captureSounds();
    }
    CMapEntity* shownItem(CMapEntity_Automat* d) const {
        CMapEntity* item = d->findChildByKind(CMapEntity_DrinkClass::kKind);
        return item == d ? nullptr : item;
    }
    CMapEntity* lamp(CMapEntity_Automat* d) const {
        CMapEntity* l = d->findChildByTypeId(CMapEntity_AutomatSvetlo::kTypeId);
        return l == d ? nullptr : l;
    }
    // Frames until the dispenser shows an item; the game-clock milliseconds that took (-1: none in limit).
    int msUntilItem(CMapEntity_Automat* d, int limitMs = 40000) {
        for (int ms = 0; ms <= limitMs; ms += 20) {
            if (shownItem(d)) return ms;
            frame();
        }
        return -1;
    }
    // A left press as the window delivers it, the mouse having moved there first.
    void click(int x, int y) {
        frame(); // controllers of a level just loaded are bound
        InputEventRecord move;
        move.type = K_EVENT_MOUSEMOVE;
        move.mouseX = x;
        move.mouseY = y;
        app.level()->handleEvent(move);
        press(x, y);
    }
};

} // namespace

TEST_F(Dispenser, EachModelMakesItsItemAtItsOffsetWithItsSound) {
    struct Case {
        const char* model;
        const char* item;
        float offsetX, offsetY;
        const char* sound;
        bool lamp;
        int useX, useY;
    } const cases[] = {
        {"MEDDRINK", "DRINK", 29, 80, "DRINK_PICKUP", true, 30, 150},
        {"STROMAUTOMAT", "GREENDRINK", 9, 100, "BANANA_PICKUP", false, 25, 130},
        {"KNIHOVNA", "KNIHA", 95, 115, "BOOK_PICKUP", false, 110, 220},
        {"TOYMATE", "TOY", 42, 0, "TOY_PICKUP", false, 50, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        loadOwnLevel(entityXml(c.model, 300, 200) + kCursor, nullptr);
        sounds.clear();
        auto* d = first<CMapEntity_Automat>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->usePointX(), c.useX);
        EXPECT_EQ(d->usePointY(), c.useY);
        EXPECT_EQ(lamp(d) != nullptr, c.lamp);
        const int ms = msUntilItem(d);
        // The first update only starts the production timer; the item comes one period later.
        EXPECT_GE(ms, 15000);
        EXPECT_LE(ms, 15040);
        CMapEntity* item = shownItem(d);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->name(), c.item);
        EXPECT_FLOAT_EQ(item->x(), 300 + c.offsetX);
        EXPECT_FLOAT_EQ(item->y(), 200 + c.offsetY);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), c.sound), 1);
        // Listed in the level as well, so that it can be clicked where it lies.
        const auto& listed = app.level()->entities()->entities();
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](CMapEntity* e) { return e == item; }));
    }
}

TEST_F(Dispenser, NeverHoldsTwoItemsAndRefillsOnePeriodAfterTheItemWasTaken) {
    loadOwnLevel(entityXml("MEDDRINK", 300, 200) + kCursor, nullptr);
    auto* d = first<CMapEntity_Automat>();
    ASSERT_NE(msUntilItem(d), -1);
    CMapEntity* item = shownItem(d);
    // The drink at (329, 280), its lamp at (310, 287), green and playing.
    EXPECT_FLOAT_EQ(item->x(), 329.0f);
    EXPECT_FLOAT_EQ(item->y(), 280.0f);
    ASSERT_NE(lamp(d), nullptr);
    EXPECT_FLOAT_EQ(lamp(d)->x(), 310.0f);
    EXPECT_FLOAT_EQ(lamp(d)->y(), 287.0f);
    EXPECT_EQ(lamp(d)->currentFrameset()->name(), "GREEN");
    EXPECT_TRUE(lamp(d)->currentFrameset()->isPlaying());

    // Two more periods with the item still shown: nothing more is made.
    for (int ms = 0; ms < 31000; ms += 20)
        frame();
    int items = 0;
    for (size_t i = 1; i < d->contentCount(); ++i)
        if (d->contentAt(i)->kind() == CMapEntity_DrinkClass::kKind) ++items;
    EXPECT_EQ(items, 1);

    // Taken: the lamp turns red and the next drink comes a full period after that.
    item->setDead();
    frame();
    frame();
    EXPECT_EQ(lamp(d)->currentFrameset()->name(), "RED");
    const int ms = msUntilItem(d);
    EXPECT_GE(ms, 14960);
    EXPECT_LE(ms, 15020);
    EXPECT_EQ(lamp(d)->currentFrameset()->name(), "GREEN");
}

TEST_F(Dispenser, ClicksSelectAndDeselectEachKindOfObject) {
    struct Case {
        const char* name;
        int x, y;
        int clickX, clickY;
    } const cases[] = {
        {"MEDDRINK", 300, 200, 330, 250},       {"VOZIK", 300, 200, 340, 230}, {"ANTIV", 300, 200, 310, 210},
        {"HULKAPODSTAVEC", 300, 200, 312, 224}, {"TOY", 300, 200, 305, 205},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadOwnLevel(entityXml(c.name, c.x, c.y) + kCursor, nullptr);
        CMapEntity* object = nullptr;
        for (CMapEntity* e : app.level()->entities()->entities())
            if (e->name() == c.name) object = e;
        ASSERT_NE(object, nullptr);
        click(c.clickX, c.clickY);
        for (int i = 0; i < 3; ++i)
            frame();
        EXPECT_TRUE(object->isSelected());
        click(100, 550);
        for (int i = 0; i < 3; ++i)
            frame();
        EXPECT_FALSE(object->isSelected());
    }
}

TEST_F(Dispenser, StickStandHitsOnlyStrictlyInsideItsActionBox) {
    loadOwnLevel(entityXml("HULKAPODSTAVEC", 300, 200) + kCursor, nullptr);
    auto* stand = first<CMapEntity_HulkaPodstavec>();
    ASSERT_NE(stand, nullptr);
    // The stick stands in it.
    ASSERT_EQ(stand->contentCount(), 2u);
    EXPECT_EQ(stand->contentAt(1)->typeId(), CMapEntity_Hulka::kTypeId);
    const FrameBox box = stand->currentFrame()->actionBox();
    const int left = 300 + box.x, top = 200 + box.y;
    struct Case {
        int x, y;
        int16_t code;
    } const cases[] = {
        {left + 1, top + 1, ACTION_SELECT},
        {left, top + 5, ACTION_DESELECT},
        {left + 5, top, ACTION_DESELECT},
        {left + box.width, top + 5, ACTION_DESELECT},
        {left + box.width - 1, top + box.height - 1, ACTION_SELECT},
        {left + 5, top + box.height, ACTION_DESELECT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        queue()->clearAll();
        click(c.x, c.y);
        queue()->mergePending();
        int16_t code = -1;
        for (const auto& a : queue()->queued())
            if (a->owner == stand->controller()) code = a->code;
        EXPECT_EQ(code, c.code);
    }
}

TEST_F(Dispenser, LooseItemPulsesUnderTheCursorButNotInTheDoctorsHand) {
    loadOwnLevel(entityXml("DRINK", 300, 200) + entityXml("PLAYER", 500, 300) + kCursor, nullptr);
    auto* loose = first<CMapEntity_Drink>();
    auto* d = first<CMapEntity_Player>();
    CMapEntity* held = CMapEntitiesFactory::getInstance()->createEntity("DRINK").release();
    d->addToHand(held, true);
    frame();
    auto pulseOver = [&](CMapEntity* e) {
        int x = static_cast<int>(e->x()) + 4, y = static_cast<int>(e->y()) + 4;
        KMouse::setScriptedPosition(x, y);
        float top = 0.0f;
        for (int i = 0; i < 10; ++i) {
            frame();
            top = std::max(top, e->highlight());
        }
        return top;
    };
    EXPECT_GT(pulseOver(loose), 0.0f);
    EXPECT_FLOAT_EQ(pulseOver(held), 0.0f);
    auto* control = dynamic_cast<CVozikController*>(held->controller());
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->isHovered());
}

TEST_F(Dispenser, DisabledHamperIgnoresClicks) {
    loadOwnLevel(entityXml("VOZIK", 300, 200) + kCursor, nullptr);
    auto* hamper = first<CMapEntity_Vozik>();
    hamper->setDisabled(true);
    click(340, 230);
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_FALSE(hamper->isSelected());
    hamper->setDisabled(false);
    click(340, 230);
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_TRUE(hamper->isSelected());
}
