#pragma once
#include <engine/MapEntityGame.h>
#include <equipment/Adders.h>

#include <cstdint>
#include <memory>

// The ward's staff and helpers beside the doctor. None of them acts by itself: what they do on screen
// comes from the controllers bound to their names, or, for the diagnosis nurse, from the patient
// controller that animates her while it measures a blood pressure.

class CMapEntity_SestraDiagnoza : public CMapEntity_Game {
public:
    static constexpr int kTypeId = 60;
    CMapEntity_SestraDiagnoza(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_SestraDiagnoza(const CMapEntity_SestraDiagnoza& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The visiting clown.
class CMapEntity_Sasek : public CMapEntity_Game {
public:
    static constexpr int kTypeId = 198;
    CMapEntity_Sasek(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Sasek(const CMapEntity_Sasek& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;

    // The stage of the visit; the values belong to the clown's controller.
    int32_t step = 0;
};

// The second doctor who strolls across the ward.
class CMapEntity_Doktorka : public CMapEntity_Game {
public:
    static constexpr int kTypeId = 200;
    CMapEntity_Doktorka(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Doktorka(const CMapEntity_Doktorka& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};
