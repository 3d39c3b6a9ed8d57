/*
 * Turns mouse contact into highlights and left clicks into queued selections of a bed. handleEvent
 * only enqueues actions, and update lets the queue serve them, so both depend on the queue that
 * init looks up. clickTakenFlag keeps a second bed under the cursor from taking the same click.
 */
#include "PostelController.h"

#include "Postel.h"

#include <KInput.h>
#include <KMouse.h>
#include <core/SharedFlags.h>
#include <engine/ActionQueue.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>

namespace {
constexpr uint16_t kCursorTypeId = 0;
constexpr uint16_t kRailKind = 34;

// The ward cursor, or nullptr in a level without one: then nothing lies under the mouse.
CMapEntity* cursorOf(const CMapEntitiesCollection* collection) {
    return collection ? collection->findByTypeId(kCursorTypeId) : nullptr;
}
} // namespace

std::unique_ptr<CEntityController> CPostelController::clone() const {
    return std::make_unique<CPostelController>(*this);
}

void CPostelController::init() {
    actionQueue = CMapEntity_FrontaAkci::require(collection());
}

void CPostelController::handleEvent(const InputEventRecord& event) {
    const int32_t mouseX = KMouse::getX();
    const int32_t mouseY = KMouse::getY();
    auto* bed = dynamic_cast<CMapEntity_PostelClass*>(entity());
    CMapEntity_FrontaAkci* queue = actionQueue.get();
    if (!bed || !queue || bed->isDisabled()) return;
    if (event.type != K_EVENT_MOUSEDOWN || event.button != K_BUTTON_LEFT) return;

    const CMapEntity* cursor = cursorOf(collection());
    // Tested before clickTakenFlag, so a bed away from the cursor deselects itself even when
    // another bed has already taken the click.
    if (!cursor || !cursor->hasContact(bed)) {
        queue->enqueue(std::make_unique<CQueuedAction>(this, ACTION_DESELECT, 0));
        return;
    }
    // A bed that is under the cursor but comes too late for the click neither selects nor
    // deselects itself.
    if (clickTakenFlag) return;
    queue->enqueue(std::make_unique<CQueuedAction>(this, ACTION_SELECT, 1));
    std::unique_ptr<CMapEntity> sign = CMapEntitiesFactory::getInstance()->createEntity("OK");
    sign->setPosition(static_cast<float>(mouseX + 9), static_cast<float>(mouseY + 24));
    if (collection()) collection()->addEntity(sign.release());
    // A patient whose controller is not bound yet gets no select: an action without an owner would stay at
    // the head of the queue for ever.
    if (CMapEntity* patient = bed->patient.get(); patient && patient->controller())
        queue->enqueue(std::make_unique<CQueuedAction>(patient->controller(), ACTION_SELECT, 1));
    clickTakenFlag = true;
}

void CPostelController::update() {
    CMapEntity* bed = entity();
    if (!bed) return;
    CMapEntity* rail = bed->findChildByKind(kRailKind);
    const CMapEntity* cursor = cursorOf(collection());
    if (cursor && cursor->hasContact(bed)) {
        hover = 1;
        bed->restartHighlight();
        if (rail) rail->restartHighlight();
    }
    if (hover) {
        bed->updateHighlight(0.02f, 0.15f, false);
        if (rail) rail->updateHighlight(0.02f, 0.15f, false);
    }
    CMapEntity_FrontaAkci* queue = actionQueue.get();
    if (!queue) return;
    // Runs at each update, hovered or not, because a queued selection may reach its turn after the
    // cursor has left the bed.
    queue->serveSelection(this, bed);
}
