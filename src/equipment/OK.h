#pragma once
#include <core/Timing.h>
#include <engine/EntityController.h>
#include <engine/MapEntityGame.h>

// The "OK" sign a click on a ward object leaves at the mouse + (9, 24) for a moment.
class CMapEntity_OK : public CMapEntity_Game {
public:
    CMapEntity_OK(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_OK(const CMapEntity_OK& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// Removes its sign 700 ms of game time after its first update; a left press marks the sign selected when
// it lands strictly inside the sign's base box.
class COKController : public CEntityController {
public:
    using CEntityController::CEntityController;
    // A fresh 700 ms timer: it starts at the copy's first update.
    COKController(const COKController& other);
    std::unique_ptr<CEntityController> clone() const override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;

private:
    CTimer lifeTimer{700, false};
};
