/*
 * Sets the alarm flag and the alpha of the red lamp together in setAlarm(), and pulses the lamp
 * from the controller while the flag is set. The lamp is a child entity added by the copy
 * constructor, which clone() goes through; the plain constructor adds none.
 */
#include "Hlasic.h"

#include <engine/MapEntitiesFactory.h>

CMapEntity_Hlasic::CMapEntity_Hlasic(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = kTypeId, .name = "HLASIC", .sprite = "HLASIC"}) {
    setAlarm(false);
}

CMapEntity_Hlasic::CMapEntity_Hlasic(const CMapEntity_Hlasic& source) : CMapEntity_Game(source) {
    CMapEntity* light = CMapEntitiesFactory::getInstance()->createEntity("REDLIGHT").release();
    addEntity(light, true, true);
    light->setRelativeX(-22.0f, true);
    light->setRelativeY(-20.0f, true);
    light->setAlpha(0.0f, true);
    alarm = source.alarm;
}

std::unique_ptr<CMapEntity> CMapEntity_Hlasic::clone() const {
    return std::make_unique<CMapEntity_Hlasic>(*this);
}

CMapEntity* CMapEntity_Hlasic::redLight() const {
    CMapEntity* light = const_cast<CMapEntity_Hlasic*>(this)->findChildByTypeId(kRedLightTypeId);
    // A search that ends at the announcer itself counts as no lamp, so callers never fade or scale
    // the whole announcer.
    return light == this ? nullptr : light;
}

void CMapEntity_Hlasic::setAlarm(bool on) {
    alarm = on ? 1 : 0;
    if (CMapEntity* light = redLight()) light->setAlpha(on ? 1.0f : 0.0f, true);
}

std::unique_ptr<CEntityController> CHlasicController::clone() const {
    return std::make_unique<CHlasicController>(*this);
}

void CHlasicController::update() {
    auto* announcer = dynamic_cast<CMapEntity_Hlasic*>(entity());
    if (!announcer || !announcer->isAlarmOn()) return;
    if (CMapEntity* light = announcer->redLight()) light->pulseScale(0.6f, -1);
}
