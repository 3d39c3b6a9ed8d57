#pragma once
#include <engine/EntityController.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>
#include <string>

// The victory level's pictures: the doctor the player chose, the congratulations and the falling confetti.

// A picture of the hero the player chose: stem + "M" for the male doctor (gender 1), + "F" for any other.
std::string victorySpriteFor(const std::string& stem);

// Shows the male doctor when the hero's gender is 1, the female one otherwise (chosen when cloned).
class CMapEntity_VictoryPlayer : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 383;
    CMapEntity_VictoryPlayer(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_VictoryPlayer(const CMapEntity_VictoryPlayer& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_VictoryCongrats : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 385;
    CMapEntity_VictoryCongrats(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_VictoryCongrats(const CMapEntity_VictoryCongrats& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_VictoryConfetti : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 384;
    CMapEntity_VictoryConfetti(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_VictoryConfetti(const CMapEntity_VictoryConfetti& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The crowd cheers once; the confetti falls 2 pixels a step and, once below the screen, starts again one
// screen above it at x 0.
class CConfettiController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;
};
