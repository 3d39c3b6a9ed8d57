#include "OptionsMenus.h"

CMapEntity_MenuButtonOptions::CMapEntity_MenuButtonOptions(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_MenuButton(x, y, blocksPath, {.typeId = kTypeId, .name = "MENUBUTTONOPTIONS"}) {}

CMapEntity_MenuButtonOptions::CMapEntity_MenuButtonOptions(const CMapEntity_MenuButtonOptions& source)
    : CMapEntity_MenuButton(source) {
    setCaption("OPTIONS");
}

std::unique_ptr<CMapEntity> CMapEntity_MenuButtonOptions::clone() const {
    return std::make_unique<CMapEntity_MenuButtonOptions>(*this);
}
