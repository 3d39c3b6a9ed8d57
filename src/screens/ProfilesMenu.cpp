#include "ProfilesMenu.h"

CMapEntity_MenuButtonProfiles::CMapEntity_MenuButtonProfiles(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_MenuButton(x, y, blocksPath, {.typeId = kTypeId, .name = "MENUBUTTONPROFILES"}) {}

CMapEntity_MenuButtonProfiles::CMapEntity_MenuButtonProfiles(const CMapEntity_MenuButtonProfiles& source)
    : CMapEntity_MenuButton(source) {
    setCaption("CHANGE PLAYER");
}

std::unique_ptr<CMapEntity> CMapEntity_MenuButtonProfiles::clone() const {
    return std::make_unique<CMapEntity_MenuButtonProfiles>(*this);
}
