#pragma once
#include <core/Timing.h>
#include <engine/EntityController.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>

// Short-lived sparks: the burst over a bought upgrade and the sparks the perks spray. Each one moves, grows
// and fades under its own controller and removes itself once invisible.
class CMapEntity_Particle : public CMapEntity_Game {
public:
    // How the particle moves.
    enum : int32_t { kRisingSway = 0, kBurst = 2 };

    CMapEntity_Particle(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Particle(const CMapEntity_Particle& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;

    int32_t motionMode = kRisingSway;

protected:
    CMapEntity_Particle(uint16_t x, uint16_t y, bool blocksPath, SEntitySetup setup, float startAlpha,
                        int32_t mode);
};

class CMapEntity_StarParticle : public CMapEntity_Particle {
public:
    CMapEntity_StarParticle(uint16_t x, uint16_t y, bool blocksPath);
    // A copy starts at the prototype's alpha again (a copy of an entity starts unset).
    CMapEntity_StarParticle(const CMapEntity_StarParticle& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_RedStarParticle : public CMapEntity_Particle {
public:
    CMapEntity_RedStarParticle(uint16_t x, uint16_t y, bool blocksPath);
    // Also set again: from the unset alpha the particle would be removed on its first update, unseen.
    CMapEntity_RedStarParticle(const CMapEntity_RedStarParticle& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_WhiteParticle : public CMapEntity_Particle {
public:
    CMapEntity_WhiteParticle(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_WhiteParticle(const CMapEntity_WhiteParticle& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

// A dust puff. Its own velocity, when set by its creator, replaces the rise.
class CMapEntity_Prach : public CMapEntity_Game {
public:
    CMapEntity_Prach(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Prach(const CMapEntity_Prach& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;

    float velocityX = 0.0f;
    float velocityY = 0.0f;
};

// A sleep letter over a resting patient.
class CMapEntity_Z : public CMapEntity_Game {
public:
    CMapEntity_Z(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Z(const CMapEntity_Z& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;

    float velocityX = 0.0f;
    float velocityY = 0.0f;
};

// A bubble that rises for ever, wrapping back to the bottom of the screen.
class CMapEntity_Bublina : public CMapEntity_Game {
public:
    CMapEntity_Bublina(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Bublina(const CMapEntity_Bublina& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The music notes over a happy patient: counted among the germs by kind, drifted by the germ cloud's
// controller.
class CMapEntity_HappyNotes : public CMapEntity_Game {
public:
    CMapEntity_HappyNotes(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_HappyNotes(const CMapEntity_HappyNotes& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;

    int32_t driftX = 0;
    int32_t driftY = 0;
    // The patient the notes belong to (none when built; nothing sets it yet).
    EntityRef<CMapEntity> owner;
};

// Sparks. The alpha, scale and gravity steps are per update (the step multiplier), the moves and the spin
// follow the speed factor, so in a pause a fading spark still fades where it stands.
class CParticleController : public CEntityController {
public:
    using CEntityController::CEntityController;
    CParticleController(const CParticleController& other);
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

    float verticalSpeed = 0.0f;
    float horizontalSpeed = 0.0f;
    float spin = 0.0f;
    bool fading = false;

private:
    int32_t mode() const;
    CTimer fadeTimer{1000, false};
};

// Dust and smoke puffs (and the spray's puff): rise, grow and, from 1000 ms of game time on, fade. The
// sleep letters do the same with their own constants.
class CPrachController : public CEntityController {
public:
    using CEntityController::CEntityController;
    // The copy made for an entity draws its rise speed.
    CPrachController(const CPrachController& other);
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;

    float riseSpeed = 0.0f;
    bool fading = false;

protected:
    struct Steps {
        int32_t ownTypeId;
        float fade;
        float grow;
    };
    void step(const Steps& steps);
    CTimer fadeTimer{1000, false};
};

class CZController : public CPrachController {
public:
    using CPrachController::CPrachController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;
};

class CBublinaController : public CEntityController {
public:
    using CEntityController::CEntityController;
    // The copy made for an entity draws its rise speed.
    CBublinaController(const CBublinaController& other);
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

    float riseSpeed = 0.0f;
};
