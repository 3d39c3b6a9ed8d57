#pragma once
#include "MenuButton.h"
#include "MenuWindows.h"

#include <core/TextPicture.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>

// The main menu of level 0: it greets the active player, offers NEW GAME, CONTINUE GAME (only with a saved
// game), OPTIONS, CHANGE PLAYER and QUIT, and leads through the hero choice into the first day. The
// new-game and quit buttons and their questions also serve the in-game menu.

class CMapEntity_MainMenu : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 218;
    CMapEntity_MainMenu(uint16_t x, uint16_t y, bool blocksPath);
    // The buttons are chosen once, here: a save written later shows only in a menu built later.
    CMapEntity_MainMenu(const CMapEntity_MainMenu& source);
    std::unique_ptr<CMapEntity> clone() const override;
    // The greeting at the bottom of the screen, wherever the panel is, and the title.
    void drawOverlay(KGraphic* graphic) override;

private:
    // Copies of the menu share the picture of the greeting.
    std::shared_ptr<CTextPicture> greeting_ = std::make_shared<CTextPicture>();
};

class CMapEntity_PlayerMenu : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 300;
    CMapEntity_PlayerMenu(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_PlayerMenu(const CMapEntity_PlayerMenu& source);
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic* graphic) override;
};

class CMapEntity_MenuButtonNewGame : public CMapEntity_MenuButton {
public:
    static constexpr uint16_t kTypeId = 217;
    CMapEntity_MenuButtonNewGame(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuButtonNewGame(const CMapEntity_MenuButtonNewGame& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_MenuButtonContinue : public CMapEntity_MenuButton {
public:
    static constexpr uint16_t kTypeId = 257;
    CMapEntity_MenuButtonContinue(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuButtonContinue(const CMapEntity_MenuButtonContinue& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_MenuButtonQuit : public CMapEntity_MenuButton {
public:
    static constexpr uint16_t kTypeId = 220;
    CMapEntity_MenuButtonQuit(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuButtonQuit(const CMapEntity_MenuButtonQuit& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_MenuButtonNewGameBack : public CMapEntity_MenuButton {
public:
    static constexpr uint16_t kTypeId = 347;
    CMapEntity_MenuButtonNewGameBack(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuButtonNewGameBack(const CMapEntity_MenuButtonNewGameBack& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

// A hero picture without magnets, its name below it.
class CMapEntity_MenuButtonHero : public CMapEntity_MenuButton {
public:
    CMapEntity_MenuButtonHero(uint16_t x, uint16_t y, bool blocksPath, SEntitySetup setup,
                              int32_t captionWidth);
    CMapEntity_MenuButtonHero(const CMapEntity_MenuButtonHero& source);
    void drawOverlay(KGraphic* graphic) override;

private:
    int32_t captionWidth_;
};

class CMapEntity_MenuButtonMale : public CMapEntity_MenuButtonHero {
public:
    static constexpr uint16_t kTypeId = 301;
    // The caption is centred over this width from the picture's left edge, below it.
    static constexpr int32_t kCaptionWidth = 53;
    CMapEntity_MenuButtonMale(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuButtonMale(const CMapEntity_MenuButtonMale& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_MenuButtonFemale : public CMapEntity_MenuButtonHero {
public:
    static constexpr uint16_t kTypeId = 302;
    static constexpr int32_t kCaptionWidth = 65;
    CMapEntity_MenuButtonFemale(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuButtonFemale(const CMapEntity_MenuButtonFemale& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMenuButtonNewGameController : public CMenuButtonController {
public:
    using CMenuButtonController::CMenuButtonController;
    std::unique_ptr<CEntityController> clone() const override;
    // In the in-game menu the button reads "MAIN MENU".
    void init() override;
    void onPress() override;
};

class CMenuButtonContinueController : public CMenuButtonController {
public:
    using CMenuButtonController::CMenuButtonController;
    std::unique_ptr<CEntityController> clone() const override;
    void onPress() override;
};

class CMenuButtonQuitController : public CMenuButtonController {
public:
    using CMenuButtonController::CMenuButtonController;
    std::unique_ptr<CEntityController> clone() const override;
    void onPress() override;
};

// The hero's gender, then the menu level ends: the level switch starts the game.
class CMenuButtonMaleController : public CMenuButtonController {
public:
    using CMenuButtonController::CMenuButtonController;
    std::unique_ptr<CEntityController> clone() const override;
    void onPress() override;
};

class CMenuButtonFemaleController : public CMenuButtonController {
public:
    using CMenuButtonController::CMenuButtonController;
    std::unique_ptr<CEntityController> clone() const override;
    void onPress() override;
};

class CMenuButtonNewGameBackController : public CMenuButtonController {
public:
    using CMenuButtonController::CMenuButtonController;
    std::unique_ptr<CEntityController> clone() const override;
    void onPress() override;
};

// On the main menu "Yes" opens the hero choice; in play it returns to the main menu with a fresh record,
// without testing the day's goal.
class CMenuQuestionWindowNewGameController : public CMenuQuestionWindowController {
public:
    using CMenuQuestionWindowController::CMenuQuestionWindowController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void onPress() override;
};

class CMenuQuestionWindowQuitController : public CMenuQuestionWindowController {
public:
    using CMenuQuestionWindowController::CMenuQuestionWindowController;
    std::unique_ptr<CEntityController> clone() const override;
    void onPress() override;
};
