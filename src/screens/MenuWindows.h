#pragma once
#include "MenuButton.h"

#include <core/Timing.h>
#include <engine/EntityController.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>
#include <string>

// The yes/no question windows and the one-button message window. A window is modal by convention: whoever
// opens it makes every other top-level entity inactive, and every way of closing it makes all entities
// active again. What "Yes" does belongs to the window's controller.

class CMapEntity_MenuQuestionWindow : public CMapEntity_Game {
public:
    static constexpr int32_t kKind = 37;
    CMapEntity_MenuQuestionWindow(uint16_t x, uint16_t y, bool blocksPath, SEntitySetup setup = {});
    CMapEntity_MenuQuestionWindow(const CMapEntity_MenuQuestionWindow& source);
    ~CMapEntity_MenuQuestionWindow() override;
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic*) override {}

    // Stored here and shown by the window's text box.
    void setText(std::string value);
    const std::string& text() const { return text_; }
    CMapEntity_TextBox* textBox() const { return textBox_.get(); }

protected:
    std::string text_;
    EntityRef<CMapEntity_TextBox> textBox_;
};

class CMapEntity_MenuQuestionWindowQuit : public CMapEntity_MenuQuestionWindow {
public:
    static constexpr uint16_t kTypeId = 256;
    CMapEntity_MenuQuestionWindowQuit(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuQuestionWindowQuit(const CMapEntity_MenuQuestionWindowQuit& source);
    ~CMapEntity_MenuQuestionWindowQuit() override;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_MenuQuestionWindowNewGame : public CMapEntity_MenuQuestionWindow {
public:
    static constexpr uint16_t kTypeId = 258;
    CMapEntity_MenuQuestionWindowNewGame(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuQuestionWindowNewGame(const CMapEntity_MenuQuestionWindowNewGame& source);
    ~CMapEntity_MenuQuestionWindowNewGame() override;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_MenuQuestionWindowRemProfile : public CMapEntity_MenuQuestionWindow {
public:
    static constexpr uint16_t kTypeId = 253;
    CMapEntity_MenuQuestionWindowRemProfile(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuQuestionWindowRemProfile(const CMapEntity_MenuQuestionWindowRemProfile& source);
    ~CMapEntity_MenuQuestionWindowRemProfile() override;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_MenuQuestionWindowRestart : public CMapEntity_MenuQuestionWindow {
public:
    static constexpr uint16_t kTypeId = 398;
    CMapEntity_MenuQuestionWindowRestart(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuQuestionWindowRestart(const CMapEntity_MenuQuestionWindowRestart& source);
    ~CMapEntity_MenuQuestionWindowRestart() override;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_MenuQuestionWindowBuyUpgrades : public CMapEntity_MenuQuestionWindow {
public:
    static constexpr uint16_t kTypeId = 348;
    CMapEntity_MenuQuestionWindowBuyUpgrades(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuQuestionWindowBuyUpgrades(const CMapEntity_MenuQuestionWindowBuyUpgrades& source);
    ~CMapEntity_MenuQuestionWindowBuyUpgrades() override;
    std::unique_ptr<CMapEntity> clone() const override;
};

// A message with an "OK" button (the No button's class), which closes it.
class CMapEntity_MenuMessageWindow : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 391;
    CMapEntity_MenuMessageWindow(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuMessageWindow(const CMapEntity_MenuMessageWindow& source);
    ~CMapEntity_MenuMessageWindow() override;
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic*) override {}

    void setText(std::string value);
    const std::string& text() const { return text_; }
    CMapEntity_TextBox* textBox() const { return textBox_.get(); }

private:
    std::string text_;
    EntityRef<CMapEntity_TextBox> textBox_;
};

class CMapEntity_MenuButtonQYes : public CMapEntity_MenuButton {
public:
    static constexpr uint16_t kTypeId = 254;
    CMapEntity_MenuButtonQYes(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuButtonQYes(const CMapEntity_MenuButtonQYes& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_MenuButtonQNo : public CMapEntity_MenuButton {
public:
    static constexpr uint16_t kTypeId = 255;
    CMapEntity_MenuButtonQNo(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuButtonQNo(const CMapEntity_MenuButtonQNo& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

// The controller of a question window: onPress is its "Yes" answer.
class CMenuQuestionWindowController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void handleEvent(const InputEventRecord&) override {}
    virtual void onPress() {}
};

// Hands the press to the controller of its window.
class CMenuButtonQYesController : public CMenuButtonController {
public:
    using CMenuButtonController::CMenuButtonController;
    std::unique_ptr<CEntityController> clone() const override;
    void onPress() override;
};

// Closes its window 100 ms (real clock) after the press, so that the click is heard while it still stands.
class CMenuButtonQNoController : public CMenuButtonController {
public:
    using CMenuButtonController::CMenuButtonController;
    std::unique_ptr<CEntityController> clone() const override;
    void onPress() override;
    void update() override;

private:
    uint8_t closing = 0;
    CTimer closeTimer{100, true};
};
