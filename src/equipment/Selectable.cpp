/*
 * Turns left presses into select and deselect actions on a shared queue. handleEvent() only
 * enqueues; update() later lets the queue serve this controller's object, so init() must have
 * found the queue first.
 */
#include "Selectable.h"

#include <KInput.h>
#include <engine/ActionQueue.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/MapEntityGame.h>
#include <screens/Tips.h>

namespace {
constexpr uint16_t kCursorTypeId = 0;
} // namespace

void CSelectableController::init() {
    queue = CMapEntity_FrontaAkci::require(collection());
}

// Tests contact with the cursor entity, not mouse coordinates; without a cursor nothing is hit.
bool CSelectableController::hitTest() const {
    const CMapEntity* cursor = collection() ? collection()->findByTypeId(kCursorTypeId) : nullptr;
    return cursor && entity() && cursor->hasContact(entity());
}

void CSelectableController::handleEvent(const InputEventRecord& event) {
    // Stands before the move branch, so a disabled object that ignores events records no mouse
    // position either.
    if (ignoresEventsWhileDisabled())
        if (auto* game = dynamic_cast<const CMapEntity_Game*>(entity()); game && game->isDisabled()) return;
    if (event.type == K_EVENT_MOUSEMOVE) {
        lastMouseX = event.mouseX;
        lastMouseY = event.mouseY;
        return;
    }
    if (event.type != K_EVENT_MOUSEDOWN || event.button != K_BUTTON_LEFT) return;
    CMapEntity_FrontaAkci* actions = queue.get();
    if (!actions || !entity()) return;
    if (hitTest()) {
        // Under a panel of the first day (a tutorial step or a tip after it) the press is the panel's.
        if (touchesFirstDayPanel(collection()->findByTypeId(kCursorTypeId))) return;
        actions->enqueue(std::make_unique<CQueuedAction>(this, ACTION_SELECT, 1));
        std::unique_ptr<CMapEntity> sign = CMapEntitiesFactory::getInstance()->createEntity("OK");
        // Placed from the last recorded move, not from the press: a mouse at 100, 200 puts the
        // sign at 109, 224.
        sign->setPosition(static_cast<float>(lastMouseX + 9), static_cast<float>(lastMouseY + 24));
        collection()->addEntity(sign.release());
    } else {
        // A press anywhere else deselects, so each controller reacts to every left press.
        actions->enqueue(std::make_unique<CQueuedAction>(this, ACTION_DESELECT, 0));
    }
}

void CSelectableController::serveSelection() {
    CMapEntity_FrontaAkci* actions = queue.get();
    CMapEntity* object = entity();
    if (!actions || !object) return;
    actions->serveSelection(this, object);
}

void CSelectableController::update() {
    serveSelection();
}
