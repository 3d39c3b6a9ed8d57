/*
 * Two controllers keep a cursor entity on the mouse and pick its picture from what it touches. The
 * position is polled from KMouse in init() and update(), while frame and frameset change only in
 * handleEvent(). On a mouse move both controllers first handle an empty contact list, then give
 * way to the doctor, and only then reduce the contacts to a ContactSummary. When no branch
 * applies, the frameset set earlier stays.
 */
#include "KurzorController.h"

#include <KInput.h>
#include <KMouse.h>
#include <core/Timing.h>
#include <engine/MapEntity.h>
#include <engine/MapEntityGame.h>

namespace {
void followMouse(CMapEntity* cursor) {
    if (cursor) cursor->setPosition(static_cast<float>(KMouse::getX()), static_cast<float>(KMouse::getY()));
}

struct ContactSummary {
    bool anyActive = false;
    bool clickable = false;
    bool draggable = false;
};

ContactSummary summarise(const CMapEntity& cursor) {
    ContactSummary s;
    for (const EntityRef<CMapEntity>& ref : cursor.contacts()) {
        const CMapEntity* contact = ref.get();
        // A reference may resolve to nothing and inactive contacts are skipped, so a cursor with a
        // non-empty contact list can still give anyActive == false.
        if (!contact || !contact->isActive()) continue;
        s.anyActive = true;
        s.clickable = s.clickable || contact->isClickable();
        s.draggable = s.draggable || contact->isDraggable();
    }
    return s;
}

bool isDisabled(const CMapEntity& cursor) {
    // An entity that is not a CMapEntity_Game fails the cast and counts as not disabled.
    const auto* game = dynamic_cast<const CMapEntity_Game*>(&cursor);
    return game && game->isDisabled();
}

constexpr uint16_t kDoctorTypeId = 7;
} // namespace

std::unique_ptr<CEntityController> CKurzorController::clone() const {
    return std::make_unique<CKurzorController>(*this);
}

void CKurzorController::init() {
    followMouse(entity());
}
void CKurzorController::update() {
    followMouse(entity());
}

void CKurzorController::handleEvent(const InputEventRecord& event) {
    CMapEntity* cursor = entity();
    if (!cursor) return;
    switch (event.type) {
    case K_EVENT_MOUSEDOWN:
        if (event.button == K_BUTTON_LEFT) cursor->setFrameAt(1, CFakeTime::getInstance()->ms);
        break;
    case K_EVENT_MOUSEUP:
        // Releasing any button returns to frame 0, though only the left one sets frame 1.
        cursor->setFrameAt(0, CFakeTime::getInstance()->ms);
        break;
    case K_EVENT_MOUSEMOVE: {
        if (cursor->contacts().empty()) {
            cursor->setFrameset("NEUTRAL");
            break;
        }
        if (cursor->findContactByTypeId(kDoctorTypeId)) break;
        const ContactSummary s = summarise(*cursor);
        if (isDisabled(*cursor) || !s.anyActive) break;
        if (s.clickable) cursor->setFrameset("POINT");
        // Tested after clickable, so "DRAG" wins when the contacts offer both, even if they are
        // two different entities.
        if (s.draggable) cursor->setFrameset("DRAG");
        break;
    }
    default:
        break;
    }
}

std::unique_ptr<CEntityController> CKurzor2Controller::clone() const {
    return std::make_unique<CKurzor2Controller>(*this);
}

void CKurzor2Controller::init() {
    followMouse(entity());
}
void CKurzor2Controller::update() {
    followMouse(entity());
}

void CKurzor2Controller::handleEvent(const InputEventRecord& event) {
    CMapEntity* cursor = entity();
    if (!cursor || event.type != K_EVENT_MOUSEMOVE) return;
    if (cursor->contacts().empty()) {
        cursor->setFrameset("FRAMESET1");
        return;
    }
    if (cursor->findContactByTypeId(kDoctorTypeId)) return;
    if (summarise(*cursor).anyActive && !isDisabled(*cursor)) cursor->setFrameset("ACTIVE");
}
