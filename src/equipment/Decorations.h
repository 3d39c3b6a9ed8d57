#pragma once
#include "Scenery.h"

#include <engine/EntityController.h>

// The ward decorations that upgrades bring: scenery that a level places, directly or inside an adder.
class CMapEntity_Clinic1Upgrade1 : public CSceneryProp<CMapEntity_Clinic1Upgrade1> {
public:
    CMapEntity_Clinic1Upgrade1(uint16_t x, uint16_t y, bool blocksPath);
};

class CMapEntity_Clinic1Upgrade2 : public CSceneryProp<CMapEntity_Clinic1Upgrade2> {
public:
    CMapEntity_Clinic1Upgrade2(uint16_t x, uint16_t y, bool blocksPath);
};

class CMapEntity_Clinic1Upgrade3 : public CSceneryProp<CMapEntity_Clinic1Upgrade3> {
public:
    CMapEntity_Clinic1Upgrade3(uint16_t x, uint16_t y, bool blocksPath);
};

class CMapEntity_Clinic2Upgrade1 : public CSceneryProp<CMapEntity_Clinic2Upgrade1> {
public:
    CMapEntity_Clinic2Upgrade1(uint16_t x, uint16_t y, bool blocksPath);
};

class CMapEntity_Clinic2Upgrade2 : public CSceneryProp<CMapEntity_Clinic2Upgrade2> {
public:
    CMapEntity_Clinic2Upgrade2(uint16_t x, uint16_t y, bool blocksPath);
};

// Pulses once each time visiting parents arrive: the parents' generator sets the request.
class CMapEntity_Clinic2Upgrade3 : public CSceneryProp<CMapEntity_Clinic2Upgrade3> {
public:
    CMapEntity_Clinic2Upgrade3(uint16_t x, uint16_t y, bool blocksPath);

    uint8_t pulseRequest = 0;
};

class CMapEntity_Clinic3Upgrade1 : public CSceneryProp<CMapEntity_Clinic3Upgrade1> {
public:
    CMapEntity_Clinic3Upgrade1(uint16_t x, uint16_t y, bool blocksPath);
};

class CMapEntity_Clinic3Upgrade2 : public CSceneryProp<CMapEntity_Clinic3Upgrade2> {
public:
    CMapEntity_Clinic3Upgrade2(uint16_t x, uint16_t y, bool blocksPath);
};

class CMapEntity_Clinic3Upgrade3 : public CSceneryProp<CMapEntity_Clinic3Upgrade3> {
public:
    CMapEntity_Clinic3Upgrade3(uint16_t x, uint16_t y, bool blocksPath);
};

// A floor decoration: drawn beneath everything of depth 0 and up.
class CMapEntity_Clinic4Upgrade1 : public CSceneryProp<CMapEntity_Clinic4Upgrade1> {
public:
    CMapEntity_Clinic4Upgrade1(uint16_t x, uint16_t y, bool blocksPath);
};

// One highlight pulse up to 1.0 and back per request; a request during a pulse starts it again. It pulses
// in a pause too (the highlight then stands, as the speed factor is 0).
class CClinic2Upgrade3Controller : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

    bool pulsing = false;

private:
    EntityRef<CMapEntity> actionQueue;
};
