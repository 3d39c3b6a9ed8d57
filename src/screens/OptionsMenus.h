#pragma once
#include "MenuButton.h"

#include <cstdint>
#include <memory>

// The options, video and sound panels with their buttons, check boxes and sliders.

// OPTIONS on the main menu: opens and closes the options panel.
class CMapEntity_MenuButtonOptions : public CMapEntity_MenuButton {
public:
    static constexpr uint16_t kTypeId = 219;
    CMapEntity_MenuButtonOptions(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuButtonOptions(const CMapEntity_MenuButtonOptions& source);
    std::unique_ptr<CMapEntity> clone() const override;
};
