#pragma once
#include "MenuButton.h"

#include <core/Timing.h>
#include <engine/EntityController.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>

// The ward clock; its hand turns 3 degrees a step while the game runs.
class CMapEntity_Hodiny : public CMapEntity_Game {
public:
    CMapEntity_Hodiny(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Hodiny(const CMapEntity_Hodiny& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_HodinyRucicka : public CMapEntity_Game {
public:
    CMapEntity_HodinyRucicka(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_HodinyRucicka(const CMapEntity_HodinyRucicka& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The rising, fading caption that announces money and bonuses. Its text is drawn left-aligned in the
// "bonus" font in its own colour (white unless its creator sets one), never in the entity's tint.
class CMapEntity_BonusText : public CMapEntity_TextBox {
public:
    CMapEntity_BonusText(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_BonusText(const CMapEntity_BonusText& source);
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic* graphic) override;

    float red = 1.0f, green = 1.0f, blue = 1.0f;
};

// The "CLOSED" sign the level puts up when the day's time is over; it fades in and stays.
class CMapEntity_Closed : public CMapEntity_Game {
public:
    CMapEntity_Closed(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Closed(const CMapEntity_Closed& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CHodinyRucickaController : public CEntityController {
public:
    using CEntityController::CEntityController;
    CHodinyRucickaController(const CHodinyRucickaController& other);
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;

    float angle() const { return angleValue; }

private:
    float angleValue = 0.0f;
    // Only a bound copy has one.
    std::unique_ptr<CTimer> stepTimer;
};

// Rises for 1000 ms of game time, then rises and fades over 20 updates and removes itself.
class CBonusTextController : public CEntityController {
public:
    using CEntityController::CEntityController;
    CBonusTextController(const CBonusTextController& other);
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

private:
    float riseSpeed = 1.7f;
    bool fading = false;
    std::unique_ptr<CTimer> fadeTimer;
};

class CClosedController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;
};
