#pragma once
#include <engine/EntityController.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>

class TSSprite;

// The day's status bar along the bottom of the ward: its right half, the tray of the perk icons and the
// "GOAL"/"EXPERT" label drawn over it, the day-progress hand and the menu button inside it. The level draws
// the money figures over it.
class CMapEntity_StatusBar : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 239;
    CMapEntity_StatusBar(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_StatusBar(const CMapEntity_StatusBar& source);
    ~CMapEntity_StatusBar() override;
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic* graphic) override;

    TSSprite* rightPart() const { return rightPartSprite.get(); }
    TSSprite* iconBackground() const { return iconBackgroundSprite.get(); }
    // On "GOAL" until the day's money first reaches the goal, then "EXPERT".
    TSSprite* scoresLabel() const { return scoresLabelSprite.get(); }

private:
    std::unique_ptr<TSSprite> rightPartSprite;
    std::unique_ptr<TSSprite> iconBackgroundSprite;
    std::unique_ptr<TSSprite> scoresLabelSprite;
};

// The smaller bar: the hand only, no label and no menu button.
class CMapEntity_StatusBar2 : public CMapEntity_Game {
public:
    CMapEntity_StatusBar2(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_StatusBar2(const CMapEntity_StatusBar2& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

// The hand that walks from +90 to -90 degrees over the day.
class CMapEntity_BarRucicka : public CMapEntity_Game {
public:
    CMapEntity_BarRucicka(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_BarRucicka(const CMapEntity_BarRucicka& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The bar's menu button; its clickable area is 76 x 20 pixels.
class CMapEntity_StatusMenu : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 310;
    CMapEntity_StatusMenu(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_StatusMenu(const CMapEntity_StatusMenu& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CBarRucickaController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;
};

// Opens the in-game menu (pausing the game) and closes it again.
class CStatusMenuController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;

private:
    bool touched() const;
    bool hovered = false;
};
