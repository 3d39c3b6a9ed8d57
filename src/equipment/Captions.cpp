/*
 * Builds the captions and hearts of the ward and runs the one animation that makes them float up
 * and vanish. The entity constructors fix type id, name, sprite and, for some, draw depth, and
 * each clone() copies the whole object. CNapisController adds no state of its own: the entity's
 * alpha serves as the clock, set to 1.0 in init() and counted down in update() until the entity is
 * removed.
 */
#include "Captions.h"

#include <core/Timing.h>
#include <engine/MapEntity.h>

CMapEntity_NapisCured::CMapEntity_NapisCured(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = 63, .name = "NAPISCURED", .sprite = "NAPISCURED", .depth = 2}) {}

std::unique_ptr<CMapEntity> CMapEntity_NapisCured::clone() const {
    return std::make_unique<CMapEntity_NapisCured>(*this);
}

CMapEntity_NapisLost::CMapEntity_NapisLost(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = 62, .name = "NAPISLOST", .sprite = "NAPISLOST", .depth = 2}) {}

std::unique_ptr<CMapEntity> CMapEntity_NapisLost::clone() const {
    return std::make_unique<CMapEntity_NapisLost>(*this);
}

CMapEntity_Srdicka::CMapEntity_Srdicka(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = 92, .name = "SRDICKA", .sprite = "SRDICKA"}) {}

std::unique_ptr<CMapEntity> CMapEntity_Srdicka::clone() const {
    return std::make_unique<CMapEntity_Srdicka>(*this);
}

std::unique_ptr<CEntityController> CNapisController::clone() const {
    return std::make_unique<CNapisController>(*this);
}

void CNapisController::init() {
    if (CMapEntity* e = entity()) e->setAlpha(1.0f, true);
}

void CNapisController::update() {
    CMapEntity* e = entity();
    if (!e) return;
    // The alpha and scale steps are per update, not per 20 ms of play.
    const float step = CGlobals::getInstance()->speedMultiplier;
    e->moveY(-0.5f);
    // Alpha sets the lifetime: at a speed factor of 1 it takes about 200 updates to fall from 1.0
    // to 0, by which time the scale has grown by about 2.4. At a factor of 0 both stand still.
    e->setAlpha(e->alpha() - 0.005f * step, true);
    e->setScale(e->scale() + 0.012f * step);
    // Removal comes last because e is used up to this test.
    if (e->alpha() <= 0.0f) removeEntity();
}

CMapEntity_Srdce::CMapEntity_Srdce(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = 74, .name = "SRDCE", .sprite = "SRDCE", .depth = 2}) {}

std::unique_ptr<CMapEntity> CMapEntity_Srdce::clone() const {
    return std::make_unique<CMapEntity_Srdce>(*this);
}

CMapEntity_ModreSrdce::CMapEntity_ModreSrdce(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = 298, .name = "MODRESRDCE", .sprite = "MODRESRDCE", .depth = 2}) {}

std::unique_ptr<CMapEntity> CMapEntity_ModreSrdce::clone() const {
    return std::make_unique<CMapEntity_ModreSrdce>(*this);
}
