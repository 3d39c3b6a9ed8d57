#pragma once
#include <core/Timing.h>
#include <engine/EntityController.h>
#include <engine/MapEntityGame.h>
#include <ward/Staff.h>

// A butterfly perched on the window line; the cursor makes it hop.
class CMapEntity_Motyl : public CMapEntity_Game {
public:
    CMapEntity_Motyl(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Motyl(const CMapEntity_Motyl& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;

    // 0 perched, 1 flying.
    int32_t flightState = 0;
};

class CSasekController : public CEntityController {
public:
    enum Step : int32_t { Waiting = 0, WalkingIn = 1, OnStage = 2, WalkingOut = 3, Performing = 4 };
    // The template draws nothing: each bound copy draws its own first appearance, 40 to 55 s.
    CSasekController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                     std::string name);
    CSasekController(const CSasekController& other);
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

private:
    void perform(CMapEntity_Sasek& clown);

    CTimer appearTimer;
    CTimer stayTimer{1500, false};
    uint8_t hover = 0;
};

class CDoktorkaController : public CEntityController {
public:
    // The template draws nothing: each bound copy draws its first walk period, 10 to 25 s.
    CDoktorkaController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                        std::string name);
    CDoktorkaController(const CDoktorkaController& other);
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

private:
    static uint32_t drawWalkPeriod();
    CTimer walkTimer;
    // 3 waiting on the left, 0 walking right, 1 waiting on the right, 2 walking left.
    int32_t strollState = 3;
};

class CMotylController : public CEntityController {
public:
    using CEntityController::CEntityController;
    CMotylController(const CMotylController& other) = default;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

private:
    float verticalSpeed = -0.3f;
    bool rising = true;
};

// Drifts a germ cloud or the happy notes by their own drift values while they fade; gone at alpha 0.
class CNemocnejBacilyController : public CEntityController {
public:
    using CEntityController::CEntityController;
    CNemocnejBacilyController(const CNemocnejBacilyController& other) = default;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;
};
