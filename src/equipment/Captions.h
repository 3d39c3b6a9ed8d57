#pragma once
#include <engine/EntityController.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>

// The floating captions of the ward ("cured", "lost", and the day's goal banners, which are a "cured"
// caption with another picture): they rise, grow and fade away by themselves.
class CMapEntity_NapisCured : public CMapEntity_Game {
public:
    CMapEntity_NapisCured(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_NapisCured(const CMapEntity_NapisCured& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_NapisLost : public CMapEntity_Game {
public:
    CMapEntity_NapisLost(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_NapisLost(const CMapEntity_NapisLost& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// A patient's row of hearts, one frameset per mood band; the patient sets it, nothing drives it.
class CMapEntity_Srdicka : public CMapEntity_Game {
public:
    CMapEntity_Srdicka(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Srdicka(const CMapEntity_Srdicka& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The heart that rises over a patient whose mood went up, and the blue one of a mood lost.
class CMapEntity_Srdce : public CMapEntity_Game {
public:
    CMapEntity_Srdce(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Srdce(const CMapEntity_Srdce& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_ModreSrdce : public CMapEntity_Game {
public:
    CMapEntity_ModreSrdce(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_ModreSrdce(const CMapEntity_ModreSrdce& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;

    // A spare value of the blue heart, copied with it; nothing reads it.
    uint16_t value = 0;
};

// Captions and hearts: rise by half a step, fade by 0.005 and grow by 0.012 per update, then go.
class CNapisController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;
};
