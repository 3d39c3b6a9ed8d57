#pragma once
#include "MenuButton.h"

#include <cstdint>
#include <memory>

// The profiles panel: one button per profile, the name box and the reset of a profile.

// CHANGE PLAYER on the main menu: opens and closes the profiles panel.
class CMapEntity_MenuButtonProfiles : public CMapEntity_MenuButton {
public:
    static constexpr uint16_t kTypeId = 237;
    CMapEntity_MenuButtonProfiles(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuButtonProfiles(const CMapEntity_MenuButtonProfiles& source);
    std::unique_ptr<CMapEntity> clone() const override;
};
