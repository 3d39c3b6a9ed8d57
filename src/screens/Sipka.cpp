/*
 * Provides the arrow entity and the controller that animates it: init makes the arrow opaque, then
 * each update pulses its scale, and both do nothing while the controller has no entity.
 */
#include "Sipka.h"

CMapEntity_Sipka::CMapEntity_Sipka(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = kTypeId, .name = "SIPKA", .sprite = "SIPKA"}) {
    setUsePoint(32, 50);
}

std::unique_ptr<CMapEntity> CMapEntity_Sipka::clone() const {
    return std::make_unique<CMapEntity_Sipka>(*this);
}

std::unique_ptr<CEntityController> CSipkaController::clone() const {
    return std::make_unique<CSipkaController>(*this);
}

void CSipkaController::init() {
    if (CMapEntity* arrow = entity()) arrow->setAlpha(1.0f, true);
}

void CSipkaController::update() {
    if (CMapEntity* arrow = entity()) arrow->pulseScale(0.2f, -1);
}
