/*
 * Builds and clones the props of the ward events: two spawners with the EMPTY sprite and the
 * monkey, whose animation plays from the start. The constructors only fill in the setup, and no
 * behaviour is implemented here.
 */
#include "EventProps.h"

CMapEntity_OdpadkyGenerator::CMapEntity_OdpadkyGenerator(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = 156, .name = "ODPADKYGENERATOR", .sprite = "EMPTY"}) {}

std::unique_ptr<CMapEntity> CMapEntity_OdpadkyGenerator::clone() const {
    return std::make_unique<CMapEntity_OdpadkyGenerator>(*this);
}

CMapEntity_Opicka::CMapEntity_Opicka(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = 214, .name = "OPICKA", .sprite = "OPICKA", .playing = true, .depth = 2}) {}

// The copy takes monkeyState along, so a clone starts in its source's state.
std::unique_ptr<CMapEntity> CMapEntity_Opicka::clone() const {
    return std::make_unique<CMapEntity_Opicka>(*this);
}

CMapEntity_OpickaGenerator::CMapEntity_OpickaGenerator(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = 215, .name = "OPICKAGENERATOR", .sprite = "EMPTY"}) {}

std::unique_ptr<CMapEntity> CMapEntity_OpickaGenerator::clone() const {
    return std::make_unique<CMapEntity_OpickaGenerator>(*this);
}
