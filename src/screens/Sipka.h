#pragma once
#include <engine/EntityController.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>

// The bobbing arrow with which the tips and the first day's steps point at things. Contained in a panel it
// moves, fades and goes with the panel; top-level it stays until its step flags it dead.
class CMapEntity_Sipka : public CMapEntity_Game {
public:
    static constexpr int32_t kTypeId = 189;
    CMapEntity_Sipka(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Sipka(const CMapEntity_Sipka& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// Shows the arrow at once and lets it bob (scale 1 to 1.2) for as long as it lives; it takes no input.
class CSipkaController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;
};
