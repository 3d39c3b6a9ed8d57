#pragma once
#include "Tips.h"

#include <core/Timing.h>
#include <engine/EntityRef.h>

#include <array>
#include <memory>

// The two tips of the upgrade shop: the walk through the window the first time it opens, and the pointer at
// the perks each time the world map opens the shop.

// Six timed texts with arrows at the rows, the money, a price, the buy buttons and a level star; at its end
// the shop tip counts as shown and every entity is active again.
class CTipShopController : public CTipStepController {
public:
    using CTipStepController::CTipStepController;
    CTipShopController(const CTipShopController& other) = default;
    // Arrows standing on the level go with the tip, also when the tip is closed early with the shop.
    ~CTipShopController() override;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

    int32_t phase() const { return phaseValue; }
    int32_t step() const { return stepNumber; }

private:
    void nextStep();
    // A top-level arrow above the shop window.
    CMapEntity* standingArrow(float x, float y, float angle = 0.0f) const;
    void showStar(const char* frameset) const;

    CTimer waitTimer{3000, false};
    CTimer stepTimer{4000, false};
    int32_t phaseValue = 0;
    int32_t stepNumber = 0;
    // The four arrows at the rows live in the panel; the later ones stand on the level.
    std::array<EntityRef<CMapEntity>, 4> rowArrows;
    EntityRef<CMapEntity> arrow;
    EntityRef<CMapEntity> keptArrow;
    // The first level star of the medicine row, filled while the tip tells what a star is.
    EntityRef<CMapEntity> star;
};

// Points at the perks for 8000 ms of real time.
class CTipShopPerkController : public CTipStepController {
public:
    using CTipStepController::CTipStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

private:
    CTimer closeTimer{8000, true};
};
