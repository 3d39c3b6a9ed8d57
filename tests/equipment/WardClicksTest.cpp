// Clicks in the test ward: the cursor's contact list decides what was clicked; beds queue their select and
// deselect actions and carry them out only at the head of the queue; a click on a bed drops the OK sign,
// which lives its time and goes. Chairs and their gauges, and levels with odd data.
#include "TestWard.h"

#include <KGraphic.h>
#include <core/Colours.h>
#include <engine/MapEntitiesFactory.h>
#include <equipment/Gauc.h>
#include <equipment/OK.h>
#include <equipment/PostelController.h>
#include <equipment/PostelParts.h>
#include <equipment/Tlakomer.h>
#include <equipment/Zidle.h>

#include <algorithm>
#include <tuple>

namespace {

// Three beds, a chair and the cursor, for levels of a test's own.
const char* const kSmallWard = "<entity name=\"POSTEL1\" x=\"40\" y=\"96\"/>"
                               "<entity name=\"POSTEL4\" x=\"200\" y=\"96\"/>"
                               "<entity name=\"POSTEL5C\" x=\"360\" y=\"96\"/>"
                               "<entity name=\"ZIDLE\" x=\"500\" y=\"250\"/>";
const char* const kCursor = "<entity name=\"KURZOR\" x=\"400\" y=\"300\"/>";

class WardClicks : public TestWard {
protected:
    std::vector<CMapEntity_OK*> signs() const {
        std::vector<CMapEntity_OK*> found;
        for (CMapEntity* e : app.level()->entities()->entities())
            if (auto* sign = dynamic_cast<CMapEntity_OK*>(e)) found.push_back(sign);
        return found;
    }
    std::vector<int> selectedBeds() const {
        std::vector<int> numbers;
        for (CMapEntity_PostelClass* bed : beds())
            if (bed->isSelected()) numbers.push_back(bed->bedNumber);
        return numbers;
    }
    size_t queued(int16_t code) const {
        return std::count_if(queue()->queued().begin(), queue()->queued().end(),
                             [&](const auto& a) { return a->code == code; });
    }
};

} // namespace

TEST_F(WardClicks, ContactListDecidesWhatAClickSelects) {
    loadTestWard();
    struct Case {
        const char* what;
        int x, y;
        size_t selects, deselects, signsAdded;
        std::vector<int> selectedAfter;
    };
    const Case cases[] = {
        {"bed 1", 100, 150, 1, 8, 1, {1}},
        {"bed 9, the one without lamps", 330, 280, 1, 8, 1, {9}},
        {"a chair: no action of its own", 445, 290, 0, 9, 0, {}},
        {"empty floor", 560, 520, 0, 9, 0, {}},
        {"bed 5 after the floor", 570, 150, 1, 8, 1, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int> before = selectedBeds();
        const size_t signsBefore = signs().size();
        press(c.x, c.y);
        EXPECT_EQ(queued(ACTION_SELECT), c.selects);
        EXPECT_EQ(queued(ACTION_DESELECT), c.deselects);
        // Deselects go first (priority 0), the select after them (priority 1), ahead of a doctor's walk.
        for (size_t i = 0; i < queue()->queued().size(); ++i) {
            const CQueuedAction& a = *queue()->queued()[i];
            EXPECT_EQ(a.priority, a.code == ACTION_SELECT ? 1 : 0) << i;
            if (a.code == ACTION_SELECT) {
                EXPECT_EQ(i, queue()->queued().size() - 1);
            }
        }
        ASSERT_EQ(signs().size(), signsBefore + c.signsAdded);
        if (c.signsAdded) {
            EXPECT_EQ(signs().back()->x(), c.x + 9);
            EXPECT_EQ(signs().back()->y(), c.y + 24);
        }
        // Nothing is carried out before the actions reach the head of the queue.
        EXPECT_EQ(selectedBeds(), before);
        for (int i = 0; i < 12; ++i)
            frame();
        EXPECT_TRUE(queue()->queued().empty());
        EXPECT_EQ(selectedBeds(), c.selectedAfter);
    }
}

TEST_F(WardClicks, SelectWaitsBehindAnotherOwnersActionAtTheHead) {
    loadTestWard();
    frame();
    CMapEntity_Tlakomer* gauge = first<CMapEntity_Tlakomer>();
    ASSERT_NE(gauge, nullptr);
    ASSERT_NE(gauge->controller(), nullptr);
    // An action nobody carries out in these frames blocks the head.
    queue()->enqueue(std::make_unique<CQueuedAction>(gauge->controller(), 7, -1));
    press(100, 150);
    for (int i = 0; i < 12; ++i)
        frame();
    EXPECT_TRUE(selectedBeds().empty());
    queue()->remove(gauge->controller(), 7);
    for (int i = 0; i < 12; ++i)
        frame();
    EXPECT_EQ(selectedBeds(), std::vector<int>{1});
}

TEST_F(WardClicks, ClickOnAnOccupiedBedAlsoSelectsThePatient) {
    loadTestWard();
    frame();
    // Whatever lies in the bed is selected through its own controller: here a gauge stands in.
    CMapEntity_Tlakomer* lying = first<CMapEntity_Tlakomer>();
    beds().front()->patient = lying;
    press(100, 150);
    EXPECT_NE(queue()->find(lying->controller(), ACTION_SELECT), nullptr);
}

TEST_F(WardClicks, TakenClickDisabledBedAndOtherEventsQueueNothingForTheBed) {
    loadTestWard();
    frame();
    CMapEntity_PostelClass* clicked = beds().front();
    // Another controller took the click first: the bed under the cursor queues nothing.
    KMouse::setScriptedPosition(100, 150);
    frame();
    frame();
    InputEventRecord e;
    e.type = K_EVENT_MOUSEDOWN;
    e.button = K_BUTTON_LEFT;
    clickTakenFlag = true;
    app.level()->handleEvent(e);
    EXPECT_EQ(queue()->find(clicked->controller(), ACTION_SELECT), nullptr);
    EXPECT_EQ(queue()->find(clicked->controller(), ACTION_DESELECT), nullptr);
    EXPECT_EQ(queued(ACTION_DESELECT), 8u);
    for (int i = 0; i < 12; ++i)
        frame();
    // A disabled bed neither selects nor deselects.
    clicked->setDisabled(true);
    press(100, 150);
    EXPECT_EQ(queue()->queued().size(), 8u);
    EXPECT_EQ(queue()->find(clicked->controller(), ACTION_SELECT), nullptr);
    clicked->setDisabled(false);
    for (int i = 0; i < 12; ++i)
        frame();
    // Right presses and keys queue nothing.
    for (int32_t type : {K_EVENT_MOUSEDOWN, K_EVENT_KEYDOWN}) {
        InputEventRecord other;
        other.type = type;
        other.button = K_BUTTON_RIGHT;
        app.level()->handleEvent(other);
        clickTakenFlag = false;
    }
    EXPECT_TRUE(queue()->queued().empty());
}

TEST_F(WardClicks, OkSignLivesSevenHundredMillisecondsOfGameTime) {
    loadTestWard();
    press(100, 150);
    ASSERT_EQ(signs().size(), 1u);
    CMapEntity_OK* sign = signs().front();
    // Bound at the next frame, whose update starts its timer.
    frame();
    ASSERT_NE(sign->controller(), nullptr);
    EXPECT_EQ(sign->typeId(), 50);
    EXPECT_EQ(sign->depth(), 6);
    // A press strictly inside its base box marks it; on its edge or outside, not.
    struct Probe {
        int dx, dy;
        bool selected;
    };
    for (const Probe& p : {Probe{5, 5, true}, Probe{0, 5, false}, Probe{31, 19, true}, Probe{32, 5, false}}) {
        SCOPED_TRACE(p.dx);
        KMouse::setScriptedPosition(static_cast<int>(sign->x()) + p.dx, static_cast<int>(sign->y()) + p.dy);
        InputEventRecord e;
        e.type = K_EVENT_MOUSEDOWN;
        e.button = K_BUTTON_LEFT;
        sign->controller()->handleEvent(e);
        EXPECT_EQ(sign->isSelected(), p.selected);
    }
    // 700 ms are 35 frames of 20 ms after the first update.
    for (int i = 0; i < 34; ++i)
        frame();
    EXPECT_EQ(signs().size(), 1u);
    frame();
    EXPECT_TRUE(signs().empty());
}

TEST_F(WardClicks, HoverBrightensBedAndRailAndDiesAwayAfterTheCursorLeaves) {
    loadTestWard();
    CMapEntity_PostelClass* bed = beds().front();
    CMapEntity* rail = bed->findChildByKind(34);
    KMouse::setScriptedPosition(100, 150);
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_FLOAT_EQ(bed->highlight(), 0.15f);
    EXPECT_FLOAT_EQ(rail->highlight(), 0.15f);
    EXPECT_EQ(beds()[1]->highlight(), 0.0f);
    KMouse::setScriptedPosition(560, 520);
    // 0.15 down to 0 at 0.02 a frame: eight frames, and one for the cursor's contacts to change.
    for (int i = 0; i < 10; ++i) {
        frame();
        const float expected = std::max(0.0f, 0.15f - 0.02f * static_cast<float>(i));
        EXPECT_NEAR(bed->highlight(), expected, 1e-4f) << i;
        EXPECT_NEAR(rail->highlight(), expected, 1e-4f) << i;
    }
    EXPECT_EQ(bed->highlight(), 0.0f);
    EXPECT_EQ(rail->highlight(), 0.0f);
}

// The cursor follows the mouse; a move shows what a click would do at the place its contacts describe.
TEST_F(WardClicks, CursorPointsOverBedsAndIsNeutralOverTheFloor) {
    loadTestWard();
    CMapEntity* cursor = app.level()->entities()->findByTypeId(0);
    ASSERT_NE(cursor, nullptr);
    InputEventRecord move;
    move.type = K_EVENT_MOUSEMOVE;
    for (const auto& [x, y, look] :
         {std::tuple{100, 150, "POINT"}, std::tuple{560, 520, "NEUTRAL"}, std::tuple{330, 280, "POINT"}}) {
        SCOPED_TRACE(look);
        KMouse::setScriptedPosition(x, y);
        frame();
        frame();
        EXPECT_EQ(cursor->x(), x);
        EXPECT_EQ(cursor->y(), y);
        app.level()->handleEvent(move);
        EXPECT_EQ(cursor->currentFrameset()->name(), look);
    }
}

// A bed whose parts have no prototype, and a blanket whose skin has no sprite, end the program when built.
TEST_F(WardClicks, MissingPartsAndSkinsEndTheProgram) {
    ensurePrototypes();
    CMapEntity_PostelClass bed(0, 0, true, {.name = "NOSUCHBED"}, {.auraName = "POSTEL1AURA"});
    testing_support::expectFatal([&] { (void)bed.clone(); },
                                 "Entity NOSUCHBEDPOLSTAR not found in global entity object!");
    struct Blanket : CMapEntity_PostelPrikryvkaClass {
        Blanket()
            : CMapEntity_PostelPrikryvkaClass(0, 0, false, {.kind = 14, .sprite = "POSTEL1POLSTAR"}, {}) {}
    } blanket;
    testing_support::expectFatal([&] { CMapEntity_PostelPrikryvkaClass copy(blanket); },
                                 "Cannot create TSSprite copy, TSSprite POSTEL1POLSTAR_SKIN not found!");
}

TEST_F(WardClicks, BedControllerNeedsTheActionQueue) {
    CMapEntitiesCollection level;
    CPostelController controller(nullptr, nullptr, nullptr, "POSTEL1");
    controller.setCollection(&level);
    testing_support::expectFatal([&] { controller.init(); }, "Entita nemuze pracovat bez FRONTAAKCI, exit");
}

TEST_F(WardClicks, ChairsStandTheirGaugesBesideThemAndPulseUnderTheCursor) {
    loadTestWard();
    frame();
    struct Case {
        const char* name;
        int32_t typeId;
        int dx;
        float auraX, auraY;
    };
    const Case cases[] = {{"ZIDLE", 1, 45, 0, 0},
                          {"ZIDLE2", 126, 58, 0, 0},
                          {"ZIDLE3", 154, 34, -3, -9},
                          {"ZIDLE4", 85, 43, 0, 0}};
    std::vector<CMapEntity_DiagnosticTool*> chairs;
    for (CMapEntity* e : app.level()->entities()->entities())
        if (auto* chair = dynamic_cast<CMapEntity_DiagnosticTool*>(e)) chairs.push_back(chair);
    ASSERT_EQ(chairs.size(), std::size(cases));
    for (size_t i = 0; i < chairs.size(); ++i) {
        const Case& c = cases[i];
        CMapEntity_DiagnosticTool* chair = chairs[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chair->name(), c.name);
        EXPECT_EQ(chair->typeId(), c.typeId);
        EXPECT_EQ(chair->kind(), 17);
        EXPECT_FALSE(chair->taken);
        ASSERT_NE(chair->gauge.get(), nullptr);
        EXPECT_EQ(chair->gauge->x(), chair->x() + c.dx);
        EXPECT_EQ(chair->gauge->y(), chair->y() - 5);
        const CMapEntity* aura = chair->glowChild();
        ASSERT_NE(aura, nullptr);
        EXPECT_EQ(aura->kind(), 12);
        EXPECT_EQ(aura->alpha(), 0.0f);
        EXPECT_EQ(aura->x(), chair->x() + c.auraX);
        EXPECT_EQ(aura->y(), chair->y() + c.auraY);
    }
    // A click on a chair sends nothing: it has no actions (its controller is not a queue user).
    KMouse::setScriptedPosition(static_cast<int>(chairs[2]->x()) + 20, static_cast<int>(chairs[2]->y()) + 40);
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_FLOAT_EQ(chairs[2]->highlight(), 0.15f);
    EXPECT_EQ(chairs[1]->highlight(), 0.0f);
    EXPECT_EQ(chairs[3]->highlight(), 0.0f);
}

TEST_F(WardClicks, ChairBeingFadedInGetsNoGauge) {
    loadOwnLevel(std::string(kSmallWard) + kCursor, "3");
    auto* chair = first<CMapEntity_DiagnosticTool>();
    ASSERT_NE(chair, nullptr);
    chair->setAlpha(0.5f, true);
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(chair->gauge.get(), nullptr);
    EXPECT_EQ(first<CMapEntity_Tlakomer>(), nullptr);
}

// Colour counts a definition may hold: absent (-1), 0, 8 and 200. Every level loads and runs; beds draw
// colours inside the count and inside the colour table.
TEST_F(WardClicks, OddColourCountsAndLevelsWithoutCursorRunWithoutFault) {
    struct Case {
        const char* maxColors;
        bool cursor;
        int highestAllowed;
    };
    const Case cases[] = {{nullptr, true, 0}, {"0", true, 0},  {"8", true, 8},
                          {"200", true, 11},  {"3", false, 3}, {"-1", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxColors ? c.maxColors : "absent");
        std::string entities;
        for (int i = 0; i < 8; ++i)
            entities += kSmallWard;
        if (c.cursor) entities += kCursor;
        loadOwnLevel(entities, c.maxColors);
        int highest = 0;
        for (CMapEntity_PostelClass* bed : beds()) {
            EXPECT_LE(bed->colourIndex, c.highestAllowed);
            highest = std::max<int>(highest, bed->colourIndex);
            bed->colourChain = 2;
        }
        if (c.highestAllowed > 3) {
            EXPECT_GT(highest, 3) << "the colours past the bed colours are reached";
        }
        for (int i = 0; i < 3; ++i)
            frame();
        press(100, 150);
        EXPECT_EQ(signs().size(), c.cursor ? 1u : 0u);
        // The eight beds stacked under the cursor: the first takes the click, the others queue nothing.
        // Without a cursor nothing lies under the mouse.
        EXPECT_EQ(queued(ACTION_DESELECT), c.cursor ? beds().size() - 8 : beds().size());
        for (int i = 0; i < 3; ++i)
            frame();
    }
}

TEST_F(WardClicks, GaugeClampsBeforeDrawingAndItsFillFollowsTheValue) {
    loadTestWard();
    frame();
    CMapEntity_Tlakomer* gauge = first<CMapEntity_Tlakomer>();
    CMapEntity* fill = gauge->findChildByTypeId(251);
    CMapEntity* lamp = gauge->findChildByTypeId(248);
    ASSERT_NE(fill, gauge);
    ASSERT_NE(lamp, gauge);
    EXPECT_EQ(fill->x(), gauge->x() + 19);
    EXPECT_EQ(lamp->x(), gauge->x() - 6);
    EXPECT_EQ(lamp->y(), gauge->y() - 29);

    struct Case {
        float value;
        int16_t clipY;
        const char* frameset;
        bool full;
    };
    const Case cases[] = {
        {0.0f, 67, "FRAMESET1", false},
        {0.3f, 46, "FRAMESET1", false},
        {0.5f, 33, "FRAMESET1", false},
        {0.75f, 16, "FRAMESET2", false},
        // The bound 0.9 is a double: the float nearest 0.9 lies below it.
        {0.9f, 6, "FRAMESET2", false},
        {0.95f, 3, "FRAMESET3", false},
        {1.0f, 0, "FRAMESET3", false},
        // Past 1: drawn before it is held at 1, the clip stays inside the picture.
        {1.2f, 0, "FRAMESET3", true},
        // Below 0: kept, not taken for empty (the lamp stays as it was), and the clip hides the whole
        // picture.
        {-0.5f, 67, "FRAMESET1", true},
        {0.0f, 67, "FRAMESET1", false},
        {-0.5f, 67, "FRAMESET1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        gauge->setPressure(c.value);
        EXPECT_EQ(fill->clipY(), c.clipY);
        EXPECT_EQ(gauge->currentFrameset()->name(), c.frameset);
        EXPECT_EQ(gauge->full, c.full);
        EXPECT_EQ(lamp->alpha(), c.full ? 1.0f : 0.0f);
    }
    EXPECT_EQ(gauge->value, -0.5f);
    // Exactly 1 is not past 1: no lamp, and a rising gauge goes on rising.
    gauge->rising = true;
    gauge->setPressure(1.0f);
    EXPECT_FALSE(gauge->full);
    EXPECT_TRUE(gauge->rising);

    // Rising exactly to 1 is not past it: not full, still rising.
    gauge->setPressure(0.0f);
    gauge->value = 0.5f;
    gauge->rising = true;
    gauge->riseStep = 0.5f;
    frame();
    EXPECT_EQ(gauge->value, 1.0f);
    EXPECT_FALSE(gauge->full);
    EXPECT_TRUE(gauge->rising);
    // Rising: a step that overshoots 1 leaves the clip at 0, full, rising stopped.
    gauge->setPressure(0.0f);
    gauge->value = 0.99f;
    gauge->rising = true;
    gauge->riseStep = 0.05f;
    frame();
    EXPECT_EQ(gauge->value, 1.0f);
    EXPECT_EQ(fill->clipY(), 0);
    EXPECT_TRUE(gauge->full);
    EXPECT_FALSE(gauge->rising);
    // While full the lamp throbs.
    float biggest = 1.0f;
    for (int i = 0; i < 20; ++i) {
        frame();
        biggest = std::max(biggest, lamp->scale());
    }
    // Up to 1.6, in steps of 0.05.
    EXPECT_NEAR(biggest, 1.6f, 0.06f);
    // A paused game stands still.
    gauge->setPressure(0.0f);
    gauge->rising = true;
    CGlobals::getInstance()->speedFactor = 0.0f;
    frame();
    EXPECT_EQ(gauge->value, 0.0f);
    CGlobals::getInstance()->speedFactor = 1.0f;
    frame();
    EXPECT_FLOAT_EQ(gauge->value, 0.05f);
}

// The fill picture drawn alone on black: rows above the clip stay black, rows below show it.
TEST_F(WardClicks, GaugeFillShowsOnlyTheRowsOfItsValue) {
    loadTestWard();
    frame();
    CMapEntity_Tlakomer* gauge = first<CMapEntity_Tlakomer>();
    CMapEntity* fill = gauge->findChildByTypeId(251);
    for (float value : {0.3f, 0.8f}) {
        SCOPED_TRACE(value);
        gauge->setPressure(value);
        sharedGraphic->fillRect(-0.5f, -0.5f, 800, 600, 0, 0, 0, 1);
        fill->drawSprite(sharedGraphic);
        const std::vector<uint32_t> pixels = screen();
        const int x = static_cast<int>(fill->x()) + 3;
        const int top = static_cast<int>(fill->y());
        const int hidden = static_cast<int>(67 - 67 * value);
        auto redAt = [&](int row) { return (pixels[static_cast<size_t>(top + row) * 800 + x] >> 16) & 0xFF; };
        for (int row = 1; row < hidden; ++row)
            EXPECT_EQ(redAt(row), 0) << row;
        for (int row = hidden; row < 66; ++row)
            EXPECT_GT(redAt(row), 150) << row;
    }
}
