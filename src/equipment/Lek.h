#pragma once
#include <engine/MapEntityGame.h>

#include <cstdint>

// A medicine for one bed, placed by a pharmacy counter and carried by the doctor to that bed.
class CMapEntity_Lek : public CMapEntity_Game {
public:
    static constexpr int kTypeId = 46;
    CMapEntity_Lek(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Lek(const CMapEntity_Lek& source);
    std::unique_ptr<CMapEntity> clone() const override;
    uint16_t bedNumber = 0;
    float numberAlpha = 1.0f;
};
