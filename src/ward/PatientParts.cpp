/*
 * Builds the small entities that hang on or around a patient, each with fixed type data, and
 * clones them from their prototypes. The arm is the one with behaviour: it owns a second sprite
 * for the skin, which is created on request, drawn in the overlay pass and started together with
 * the arm's own animation.
 */
#include "PatientParts.h"

#include "PacientClass.h"

#include <engine/Sprite.h>

CMapEntity_PyzamoRuka::CMapEntity_PyzamoRuka(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(
          x, y, blocksPath,
          {.kind = 26, .typeId = 196, .name = "PYZAMORUKA", .sprite = "WOMANPYZAMORUKA", .depth = -1}) {}

// The overlay is held by a unique_ptr, which can't be copied, so just the base part is taken over
// and the pointer starts out null.
CMapEntity_PyzamoRuka::CMapEntity_PyzamoRuka(const CMapEntity_PyzamoRuka& source) : CMapEntity_Game(source) {}

// Defined here and not in the header because destroying the unique_ptr needs the full TSSprite
// type, which the header merely forward-declares.
CMapEntity_PyzamoRuka::~CMapEntity_PyzamoRuka() = default;

std::unique_ptr<CMapEntity> CMapEntity_PyzamoRuka::clone() const {
    return std::make_unique<CMapEntity_PyzamoRuka>(*this);
}

void CMapEntity_PyzamoRuka::createSkinOverlay() {
    // Without a sprite or a collection the call returns early and leaves any overlay made earlier
    // in place.
    if (!sprite() || !spriteCollection) return;
    skinOverlaySprite = spriteCollection->createCopy(sprite()->name() + "_SKIN");
    skinOverlaySprite->setFrameset("FRAMESET1");
    skinOverlaySprite->playAll();
}

void CMapEntity_PyzamoRuka::drawOverlay(KGraphic*) {
    if (skinOverlaySprite) drawSkinOverlay(*skinOverlaySprite, *this);
}

void CMapEntity_PyzamoRuka::playAnimation() {
    CMapEntity::playAnimation();
    // The overlay runs its own frameset, so it has to be started along with the arm or the two
    // pictures would drift apart.
    if (skinOverlaySprite)
        if (TSFrameset* fs = skinOverlaySprite->currentFrameset()) fs->play();
}

CMapEntity_Bar::CMapEntity_Bar(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = 19, .name = "BAR", .sprite = "BAR"}) {}

std::unique_ptr<CMapEntity> CMapEntity_Bar::clone() const {
    return std::make_unique<CMapEntity_Bar>(*this);
}

CMapEntity_BarPozadi::CMapEntity_BarPozadi(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = 20, .name = "BARPOZADI", .sprite = "BAROUTLINE"}) {}

std::unique_ptr<CMapEntity> CMapEntity_BarPozadi::clone() const {
    return std::make_unique<CMapEntity_BarPozadi>(*this);
}

CMapEntity_NemocnejBacily::CMapEntity_NemocnejBacily(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.kind = 27, .typeId = 261, .name = "NEMOCNEJBACILY", .sprite = "BACILY", .depth = 2}) {
}

// The owner comes from the prototype (none); the step starts at rest.
CMapEntity_NemocnejBacily::CMapEntity_NemocnejBacily(const CMapEntity_NemocnejBacily& source)
    : CMapEntity_Game(source), owner(source.owner) {}

std::unique_ptr<CMapEntity> CMapEntity_NemocnejBacily::clone() const {
    return std::make_unique<CMapEntity_NemocnejBacily>(*this);
}
