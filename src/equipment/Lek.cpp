#include "Lek.h"

CMapEntity_Lek::CMapEntity_Lek(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = kTypeId, .name = "LEK", .sprite = "LEK1"}) {}

CMapEntity_Lek::CMapEntity_Lek(const CMapEntity_Lek& source)
    : CMapEntity_Game(source), bedNumber(source.bedNumber), numberAlpha(source.numberAlpha) {
    clickable_ = true;
}

std::unique_ptr<CMapEntity> CMapEntity_Lek::clone() const {
    return std::make_unique<CMapEntity_Lek>(*this);
}
