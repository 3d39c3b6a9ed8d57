#pragma once
#include "MenuButton.h"
#include "MenuWidgets.h"
#include "MenuWindows.h"

#include <cstdint>
#include <memory>
#include <string>

// The profiles panel: one button per profile, the name box and the reset of a profile. Everything here acts
// on the position of the button pressed, never on its name: a reset can give two profiles the same name,
// and neither may then activate, rename or reset the other.

class CMapEntity_ProfilesMenu : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 236;
    CMapEntity_ProfilesMenu(uint16_t x, uint16_t y, bool blocksPath);
    // One button per profile of the list (at most six), then the close box.
    CMapEntity_ProfilesMenu(const CMapEntity_ProfilesMenu& source);
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic* graphic) override;
};

// CHANGE PLAYER on the main menu: opens and closes the profiles panel.
class CMapEntity_MenuButtonProfiles : public CMapEntity_MenuButton {
public:
    static constexpr uint16_t kTypeId = 237;
    CMapEntity_MenuButtonProfiles(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuButtonProfiles(const CMapEntity_MenuButtonProfiles& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

// A profile's button, captioned with its name; it remembers the profile's position in the list.
class CMapEntity_MenuButtonProfile : public CMapEntity_MenuButton {
public:
    static constexpr uint16_t kTypeId = 238;
    CMapEntity_MenuButtonProfile(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuButtonProfile(const CMapEntity_MenuButtonProfile& source);
    std::unique_ptr<CMapEntity> clone() const override;

    int32_t profilePosition = -1;
};

class CMapEntity_MenuButtonResetProfile : public CMapEntity_MenuButton {
public:
    static constexpr uint16_t kTypeId = 241;
    CMapEntity_MenuButtonResetProfile(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuButtonResetProfile(const CMapEntity_MenuButtonResetProfile& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

// The box that renames the profile being edited. The stored name is the profile's name when the editing
// began: Escape puts it back and Enter compares against the list.
class CMapEntity_MenuInputboxName : public CMapEntity_MenuInputbox {
public:
    static constexpr uint16_t kTypeId = 227;
    CMapEntity_MenuInputboxName(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuInputboxName(const CMapEntity_MenuInputboxName& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;

    // Stored name and text together, for the profile at that position.
    void beginEditing(int32_t position, const std::string& name);

    std::string storedName;
    int32_t profilePosition = -1;
};

class CMenuButtonProfilesController : public CMenuButtonController {
public:
    using CMenuButtonController::CMenuButtonController;
    std::unique_ptr<CEntityController> clone() const override;
    void onPress() override;
};

// Makes the profile active at once, rebuilds the main menu for it and shows the name box and the reset
// button under the list. Nothing is made inactive.
class CMenuButtonProfileController : public CMenuButtonController {
public:
    using CMenuButtonController::CMenuButtonController;
    std::unique_ptr<CEntityController> clone() const override;
    void onPress() override;
};

// Asks before the reset.
class CMenuButtonResetProfileController : public CMenuButtonController {
public:
    using CMenuButtonController::CMenuButtonController;
    std::unique_ptr<CEntityController> clone() const override;
    void onPress() override;
};

// Enter renames the profile unless the name is empty (then it acts as Escape) or already in the list (then
// a message says so); Escape restores the name.
class CMenuInputboxNameController : public CMenuInputboxController {
public:
    using CMenuInputboxController::CMenuInputboxController;
    std::unique_ptr<CEntityController> clone() const override;
    void onAccept() override;
    void onCancel() override;
};

// Yes: the profile of the name box is reset, and the main menu and the panel are rebuilt.
class CMenuQuestionWindowRemProfileController : public CMenuQuestionWindowController {
public:
    using CMenuQuestionWindowController::CMenuQuestionWindowController;
    std::unique_ptr<CEntityController> clone() const override;
    void onPress() override;
};
