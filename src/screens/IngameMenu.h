#pragma once
#include "MenuButton.h"
#include "MenuWindows.h"

#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>

class CMapEntitiesCollection;

// The in-game menu: Space, Escape, the status bar's menu button or the loss of the window's focus stop the
// game clock and show it over a darkened day; CONTINUE GAME, RESTART DAY, MAIN MENU, OPTIONS and QUIT.

class CMapEntity_IngameMenu : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 263;
    CMapEntity_IngameMenu(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_IngameMenu(const CMapEntity_IngameMenu& source);
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic*) override {}
};

// Invisible: its controller watches the keys and the window's focus. It must hear keys while the menu has
// made everything else inactive, so it is never paused.
class CMapEntity_KeysIngame : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 259;
    CMapEntity_KeysIngame(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_KeysIngame(const CMapEntity_KeysIngame& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_MenuButtonContinueIngame : public CMapEntity_MenuButton {
public:
    static constexpr uint16_t kTypeId = 267;
    CMapEntity_MenuButtonContinueIngame(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuButtonContinueIngame(const CMapEntity_MenuButtonContinueIngame& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_MenuButtonRestart : public CMapEntity_MenuButton {
public:
    static constexpr uint16_t kTypeId = 397;
    CMapEntity_MenuButtonRestart(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuButtonRestart(const CMapEntity_MenuButtonRestart& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_MenuButtonOptionsIngame : public CMapEntity_MenuButton {
public:
    static constexpr uint16_t kTypeId = 264;
    CMapEntity_MenuButtonOptionsIngame(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuButtonOptionsIngame(const CMapEntity_MenuButtonOptionsIngame& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

// Opens the in-game menu on its own (paused, the rest of the level inactive but the status bar's menu
// button); returns the menu.
CMapEntity* openIngameMenu(CMapEntitiesCollection& entities);

class CKeysIngameController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    // Space or Escape: closes an open menu or options panel at once, else opens the menu.
    void handleEvent(const InputEventRecord& event) override;
    // A focus loss during play opens the menu, silently.
    void update() override;
};

class CMenuButtonContinueIngameController : public CMenuButtonController {
public:
    using CMenuButtonController::CMenuButtonController;
    std::unique_ptr<CEntityController> clone() const override;
    void onPress() override;
};

class CMenuButtonRestartController : public CMenuButtonController {
public:
    using CMenuButtonController::CMenuButtonController;
    std::unique_ptr<CEntityController> clone() const override;
    void onPress() override;
};

class CMenuButtonOptionsIngameController : public CMenuButtonController {
public:
    using CMenuButtonController::CMenuButtonController;
    std::unique_ptr<CEntityController> clone() const override;
    void onPress() override;
};

// "Yes" replays the same day, rebuilt, whatever it has earned so far.
class CMenuQuestionWindowRestartController : public CMenuQuestionWindowController {
public:
    using CMenuQuestionWindowController::CMenuQuestionWindowController;
    std::unique_ptr<CEntityController> clone() const override;
    void onPress() override;
};
