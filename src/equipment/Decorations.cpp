/*
 * Gives each upgrade decoration its type id, name and sprite, and lets one of them,
 * CMapEntity_Clinic2Upgrade3, pulse on demand. The pulse is a handshake through the entity: other
 * code sets pulseRequest, and the controller's next update() restarts the highlight and clears the
 * request. The controller then keeps advancing the highlight from its own pulsing flag, so the
 * request need not stay set.
 */
#include "Decorations.h"

#include <engine/ActionQueue.h>

CMapEntity_Clinic1Upgrade1::CMapEntity_Clinic1Upgrade1(uint16_t x, uint16_t y, bool blocksPath)
    : CSceneryProp(x, y, blocksPath, {.typeId = 65, .name = "CLINIC1UPGRADE1", .sprite = "CLINIC1UPGRADE1"}) {
}

CMapEntity_Clinic1Upgrade2::CMapEntity_Clinic1Upgrade2(uint16_t x, uint16_t y, bool blocksPath)
    : CSceneryProp(x, y, blocksPath, {.typeId = 66, .name = "CLINIC1UPGRADE2", .sprite = "CLINIC1UPGRADE2"}) {
}

// The ids do not run on with the names (65 and 66, then 268 here), so none can be worked out from
// the clinic and upgrade numbers.
CMapEntity_Clinic1Upgrade3::CMapEntity_Clinic1Upgrade3(uint16_t x, uint16_t y, bool blocksPath)
    : CSceneryProp(x, y, blocksPath,
                   {.typeId = 268, .name = "CLINIC1UPGRADE3", .sprite = "CLINIC1UPGRADE3"}) {}

CMapEntity_Clinic2Upgrade1::CMapEntity_Clinic2Upgrade1(uint16_t x, uint16_t y, bool blocksPath)
    : CSceneryProp(x, y, blocksPath,
                   {.typeId = 174, .name = "CLINIC2UPGRADE1", .sprite = "CLINIC2UPGRADE1"}) {}

CMapEntity_Clinic2Upgrade2::CMapEntity_Clinic2Upgrade2(uint16_t x, uint16_t y, bool blocksPath)
    : CSceneryProp(x, y, blocksPath,
                   {.typeId = 175, .name = "CLINIC2UPGRADE2", .sprite = "CLINIC2UPGRADE2"}) {}

CMapEntity_Clinic2Upgrade3::CMapEntity_Clinic2Upgrade3(uint16_t x, uint16_t y, bool blocksPath)
    : CSceneryProp(x, y, blocksPath,
                   {.typeId = 176, .name = "CLINIC2UPGRADE3", .sprite = "CLINIC2UPGRADE3"}) {}

CMapEntity_Clinic3Upgrade1::CMapEntity_Clinic3Upgrade1(uint16_t x, uint16_t y, bool blocksPath)
    : CSceneryProp(x, y, blocksPath,
                   {.typeId = 177, .name = "CLINIC3UPGRADE1", .sprite = "CLINIC3UPGRADE1"}) {}

CMapEntity_Clinic3Upgrade2::CMapEntity_Clinic3Upgrade2(uint16_t x, uint16_t y, bool blocksPath)
    : CSceneryProp(x, y, blocksPath,
                   {.typeId = 178, .name = "CLINIC3UPGRADE2", .sprite = "CLINIC3UPGRADE2"}) {}

CMapEntity_Clinic3Upgrade3::CMapEntity_Clinic3Upgrade3(uint16_t x, uint16_t y, bool blocksPath)
    : CSceneryProp(x, y, blocksPath,
                   {.typeId = 281, .name = "CLINIC3UPGRADE3", .sprite = "CLINIC3UPGRADE3"}) {}

CMapEntity_Clinic4Upgrade1::CMapEntity_Clinic4Upgrade1(uint16_t x, uint16_t y, bool blocksPath)
    : CSceneryProp(x, y, blocksPath,
                   {.typeId = 183, .name = "CLINIC4UPGRADE1", .sprite = "CLINIC4UPGRADE1", .depth = -1}) {}

std::unique_ptr<CEntityController> CClinic2Upgrade3Controller::clone() const {
    return std::make_unique<CClinic2Upgrade3Controller>(*this);
}

void CClinic2Upgrade3Controller::init() {
    actionQueue = CMapEntity_FrontaAkci::require(entityCollection);
}

void CClinic2Upgrade3Controller::update() {
    // Attached to an entity of another type, the controller does nothing.
    auto* decoration = dynamic_cast<CMapEntity_Clinic2Upgrade3*>(entity());
    if (!decoration) return;
    // Tested just for non-zero and then cleared, so several requests between two updates merge
    // into one pulse.
    if (decoration->pulseRequest) {
        decoration->restartHighlight();
        decoration->pulseRequest = 0;
        pulsing = true;
    }
    // Nothing in this method resets pulsing, so after the first request the highlight is advanced
    // on every update; before it, the highlight is left alone.
    if (pulsing) decoration->updateHighlight(0.1f, 1.0f, true);
}
