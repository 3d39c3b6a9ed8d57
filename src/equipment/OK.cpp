/*
 * A short-lived sign and its controller: a left press sets or clears the sign's selection, and
 * update() removes the sign once its timer has elapsed.
 */
#include "OK.h"

#include <KInput.h>
#include <KMouse.h>
#include <engine/Sprite.h>

CMapEntity_OK::CMapEntity_OK(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = 50, .name = "OK", .sprite = "OK", .depth = 6}) {}

std::unique_ptr<CMapEntity> CMapEntity_OK::clone() const {
    return std::make_unique<CMapEntity_OK>(*this);
}

COKController::COKController(const COKController& other) : CEntityController(other) {}

std::unique_ptr<CEntityController> COKController::clone() const {
    return std::make_unique<COKController>(*this);
}

void COKController::handleEvent(const InputEventRecord& event) {
    CMapEntity* sign = entity();
    if (!sign || event.type != K_EVENT_MOUSEDOWN || event.button != K_BUTTON_LEFT) return;
    const TSFrame* frame = sign->currentFrame();
    bool inside = false;
    if (frame) {
        // Fractions of the position are cut off before the frame's base offset is added. The edges
        // do not count: with left 100 and width 20, the mouse is inside from 101 to 119.
        const int32_t left = static_cast<int16_t>(sign->x()) + frame->baseX();
        const int32_t top = static_cast<int16_t>(sign->y()) + frame->baseY();
        const int32_t mx = KMouse::getX();
        const int32_t my = KMouse::getY();
        inside = mx > left && mx < left + frame->baseWidth() && my > top && my < top + frame->baseHeight();
    }
    // A press outside clears an earlier selection, and so does a press while the sign has no
    // current frame.
    sign->setSelected(inside ? 1 : 0);
}

void COKController::update() {
    if (lifeTimer.elapsed()) removeEntity();
}
