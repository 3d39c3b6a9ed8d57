// The game's mouse pointers: following the mouse, the frameset that shows what a click would do, and the
// pressed frame.
#include "support/Harness.h"

#include <KInput.h>
#include <KMouse.h>
#include <KPaths.h>
#include <core/SharedFlags.h>
#include <engine/MapEntity.h>
#include <engine/MapEntityGame.h>
#include <engine/Sprite.h>
#include <equipment/Kurzor.h>
#include <equipment/KurzorController.h>

#include <memory>
#include <vector>

namespace {

// Drives the ward pointer and the map pointer by hand and checks where they stand and which
// frameset and frame they show. A test binds a local cursor to its controller, lays contacts under
// it or sets a scripted mouse position, then calls the controller's event, init or update methods
// directly. No level and no collision pass run, so a cursor touches just what the test gave it.
// Contacts must be laid before the event is sent, because the event is what makes the controller
// look at them.
struct Contact {
    int32_t typeId = 100;
    bool active = true;
    bool clickable = false;
    bool draggable = false;
};

class Cursors : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The collection is global and loaded once for the process; a suite that ran earlier may
        // already have filled it.
        if (!spriteCollection) {
            spriteCollection = new TSSpriteCollection("kolekce");
            spriteCollection->loadXml(KPaths::makeFilePath("data\\gfx\\sprites.xml"));
        }
    }
    void SetUp() override {
        // Mouse state is static, so it is cleared before each test. Scripted mode then takes the
        // position from the test.
        KMouse::reset();
        KMouse::setScripted(true);
    }
    void TearDown() override { KMouse::setScripted(false); }

    // Lays the contacts under the cursor, as the collision pass would.
    void touch(CMapEntity& cursor, const std::vector<Contact>& contacts) {
        // Clearing first makes each call replace the contacts of the one before.
        cursor.clearContacts();
        for (const Contact& c : contacts) {
            auto entity = std::make_unique<CMapEntity_Game>(0, 0, false);
            entity->setTypeId(c.typeId);
            entity->setActive(c.active);
            entity->setClickable(c.clickable);
            entity->setDraggable(c.draggable);
            cursor.addContact(entity.get());
            // addContact() gets only a raw pointer, so the entity is kept here until the test
            // ends. Moving the unique_ptr does not move the entity, and the pointer stays valid.
            touched.push_back(std::move(entity));
        }
    }
    static InputEventRecord event(int32_t type, int32_t button = K_BUTTON_NONE) {
        InputEventRecord e;
        e.type = type;
        e.button = button;
        return e;
    }
    static std::string frameset(const CMapEntity& e) { return e.currentFrameset()->name(); }

    std::vector<std::unique_ptr<CMapEntity>> touched;
};

} // namespace

TEST_F(Cursors, WardCursorShowsWhatAClickWouldDo) {
    struct Case {
        const char* what;
        std::vector<Contact> contacts;
        bool disabled;
        const char* before;
        const char* after;
    };
    // Where a change is expected, the frameset before differs from the one after, so a controller
    // that did nothing would fail. An active contact that is neither clickable nor draggable
    // leaves POINT as it was. Type 7 keeps the cursor NEUTRAL even with a clickable bed beside it.
    // A disabled cursor ignores the bed, yet still falls back from DRAG to NEUTRAL over nothing.
    const Case cases[] = {
        {"empty floor", {}, false, "POINT", "NEUTRAL"},
        {"a bed", {{100, true, true, false}}, false, "NEUTRAL", "POINT"},
        {"a waiting patient", {{100, true, false, true}}, false, "NEUTRAL", "DRAG"},
        {"drag wins over point",
         {{100, true, true, false}, {101, true, false, true}},
         false,
         "NEUTRAL",
         "DRAG"},
        {"something neither clickable nor draggable", {{100, true, false, false}}, false, "POINT", "POINT"},
        {"only inactive things", {{100, false, true, true}}, false, "NEUTRAL", "NEUTRAL"},
        {"the doctor", {{7, true, false, false}, {100, true, true, false}}, false, "NEUTRAL", "NEUTRAL"},
        {"a disabled cursor", {{100, true, true, false}}, true, "NEUTRAL", "NEUTRAL"},
        {"a disabled cursor over nothing", {}, true, "DRAG", "NEUTRAL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMapEntity_Kurzor cursor(0, 0, false);
        CKurzorController controller(nullptr, nullptr, nullptr, "KURZOR");
        controller.setEntity(&cursor);
        cursor.setDisabled(c.disabled);
        cursor.setFrameset(c.before);
        touch(cursor, c.contacts);
        controller.handleEvent(event(K_EVENT_MOUSEMOVE));
        EXPECT_EQ(frameset(cursor), c.after);
        // Locals are destroyed in reverse order, the controller first, so unbinding here means it
        // goes without holding the cursor.
        controller.setEntity(nullptr);
    }
}

TEST_F(Cursors, LeftButtonShowsThePressedFrameUntilAnyButtonIsReleased) {
    CMapEntity_Kurzor cursor(0, 0, false);
    CKurzorController controller(nullptr, nullptr, nullptr, "KURZOR");
    controller.setEntity(&cursor);
    // Frame 0 is the normal look and frame 1 the pressed one; a right press must leave frame 0.
    controller.handleEvent(event(K_EVENT_MOUSEDOWN, K_BUTTON_RIGHT));
    EXPECT_EQ(cursor.currentFrameset()->currentIndex(), 0);
    controller.handleEvent(event(K_EVENT_MOUSEDOWN, K_BUTTON_LEFT));
    EXPECT_EQ(cursor.currentFrameset()->currentIndex(), 1);
    // The release is not matched to the button that was pressed: letting go of the right one ends
    // the left one's pressed frame.
    controller.handleEvent(event(K_EVENT_MOUSEUP, K_BUTTON_RIGHT));
    EXPECT_EQ(cursor.currentFrameset()->currentIndex(), 0);
    controller.setEntity(nullptr);
}

TEST_F(Cursors, MapCursorLightsUpOverAnythingActive) {
    struct Case {
        const char* what;
        std::vector<Contact> contacts;
        bool disabled;
        const char* before;
        const char* after;
    };
    // Being active is enough here: the star is not clickable and still gives ACTIVE. Type 7 does
    // not light the cursor although it is both active and clickable.
    const Case cases[] = {
        {"nothing", {}, false, "ACTIVE", "FRAMESET1"},
        {"a star", {{100, true, false, false}}, false, "FRAMESET1", "ACTIVE"},
        {"only inactive things", {{100, false, true, false}}, false, "FRAMESET1", "FRAMESET1"},
        {"the doctor", {{7, true, true, false}}, false, "FRAMESET1", "FRAMESET1"},
        {"a disabled cursor", {{100, true, false, false}}, true, "FRAMESET1", "FRAMESET1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMapEntity_Kurzor2 cursor(0, 0, false);
        CKurzor2Controller controller(nullptr, nullptr, nullptr, "KURZOR2");
        controller.setEntity(&cursor);
        cursor.setDisabled(c.disabled);
        cursor.setFrameset(c.before);
        touch(cursor, c.contacts);
        controller.handleEvent(event(K_EVENT_MOUSEMOVE));
        // Buttons change nothing on the map.
        controller.handleEvent(event(K_EVENT_MOUSEDOWN, K_BUTTON_LEFT));
        EXPECT_EQ(frameset(cursor), c.after);
        controller.setEntity(nullptr);
    }
}

TEST_F(Cursors, BothCursorsFollowTheMouseWhenBoundAndEveryFrame) {
    CMapEntity_Kurzor cursor(0, 0, false);
    CMapEntity_Kurzor2 mapCursor(0, 0, false);
    CKurzorController controller(nullptr, nullptr, nullptr, "KURZOR");
    CKurzor2Controller mapController(nullptr, nullptr, nullptr, "KURZOR2");
    controller.setEntity(&cursor);
    mapController.setEntity(&mapCursor);

    KMouse::setScriptedPosition(123, 45);
    // Cleared first, so that a true value below can only come from the two init() calls. The check
    // covers the pair together, not each controller alone.
    collisionRequested = false;
    controller.init();
    mapController.init();
    EXPECT_FLOAT_EQ(cursor.x(), 123);
    EXPECT_FLOAT_EQ(cursor.y(), 45);
    EXPECT_FLOAT_EQ(mapCursor.x(), 123);
    // The contact list must be current for the next event.
    EXPECT_TRUE(collisionRequested);

    // A position different from the one used for init() shows that update() reads the mouse again.
    KMouse::setScriptedPosition(700, 580);
    controller.update();
    mapController.update();
    EXPECT_FLOAT_EQ(cursor.x(), 700);
    EXPECT_FLOAT_EQ(cursor.y(), 580);
    EXPECT_FLOAT_EQ(mapCursor.y(), 580);
    controller.setEntity(nullptr);
    mapController.setEntity(nullptr);
    // The flag is global, so the request made here is withdrawn before other tests run.
    collisionRequested = false;
}

TEST_F(Cursors, HeldEntityReadsNoneOnceTheEntityIsGone) {
    CMapEntity_Kurzor cursor(0, 0, false);
    {
        auto patient = std::make_unique<CMapEntity_Game>(0, 0, false);
        cursor.heldEntity = patient.get();
        // A clone keeps the reference to the same held entity; the entity itself is not copied.
        std::unique_ptr<CMapEntity> copy = cursor.clone();
        EXPECT_EQ(static_cast<CMapEntity_Kurzor*>(copy.get())->heldEntity.get(), patient.get());
    }
    // The block has ended and destroyed the patient, though the cursor still referred to it. So
    // heldEntity does not keep an entity alive, and reads null instead of dangling.
    EXPECT_EQ(cursor.heldEntity.get(), nullptr);
}
