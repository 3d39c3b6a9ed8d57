#pragma once
#include <engine/MapEntityGame.h>

// Props of the ward events whose behaviour lives with the ward life: the invisible litter spawner, the
// monkey and its invisible spawner.
class CMapEntity_OdpadkyGenerator : public CMapEntity_Game {
public:
    CMapEntity_OdpadkyGenerator(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_OdpadkyGenerator(const CMapEntity_OdpadkyGenerator& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The monkey that jumps on patients. Every level load preloads one off screen.
class CMapEntity_Opicka : public CMapEntity_Game {
public:
    CMapEntity_Opicka(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Opicka(const CMapEntity_Opicka& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;

    // Where the monkey is in its visit; the values belong to the monkey's controller.
    uint16_t monkeyState = 0;
};

class CMapEntity_OpickaGenerator : public CMapEntity_Game {
public:
    CMapEntity_OpickaGenerator(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_OpickaGenerator(const CMapEntity_OpickaGenerator& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};
