#pragma once
#include <engine/EntityController.h>
#include <engine/MapEntityGame.h>

// The blood-pressure gauge beside an examination chair. The patient on the chair drives it: it sets the
// value to 0 and the rise step, lets it rise, reads full, and empties it with setPressure(0). The fill
// picture rises inside the dial and the dial shows low, middle or high; when full its red lamp lights.
class CMapEntity_Tlakomer : public CMapEntity_Game {
public:
    CMapEntity_Tlakomer(uint16_t x, uint16_t y, bool blocksPath);
    // Builds the fill "TLAKOMERFULL" at (19, 0) and the red lamp at (-6, -29), dark.
    CMapEntity_Tlakomer(const CMapEntity_Tlakomer& source);
    std::unique_ptr<CMapEntity> clone() const override;

    // Shows the value: the fill's clip and the dial's frameset.
    void updateGauge();
    // Above 1: held at 1, lamp on, rising stops. Exactly 0: lamp off, rising stops. Negative values are
    // kept as they are.
    void setPressure(float v);
    // The lamp (alpha 1 or 0) follows the full flag.
    void setFullLight(bool f);
    // One step of rising, scaled by the speed factor; held at 1 once past it.
    void rise(float step);

    bool rising = false;
    bool full = false;
    float value = 0.0f;
    // Added per 20 ms while rising; the patient sets it from its "pressurespeed".
    float riseStep = 0.012f;
};

// The gauge's fill picture; its clip makes it rise.
class CMapEntity_TlakomerFull : public CMapEntity_Game {
public:
    CMapEntity_TlakomerFull(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_TlakomerFull(const CMapEntity_TlakomerFull& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// A status plate that levels place beside the gauges; nothing reads it.
class CMapEntity_CedulkaStavy : public CMapEntity_Game {
public:
    CMapEntity_CedulkaStavy(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_CedulkaStavy(const CMapEntity_CedulkaStavy& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// Lets a rising gauge rise and a full gauge's lamp throb.
class CTlakomerController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;
};
