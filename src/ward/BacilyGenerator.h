#pragma once
#include <core/Timing.h>
#include <engine/EntityController.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>
#include <string>

// The invisible outbreak sources a level places, one per germ variant. Their position is not used.
class CMapEntity_BacilyGenerator : public CMapEntity_Game {
public:
    CMapEntity_BacilyGenerator(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_BacilyGenerator(const CMapEntity_BacilyGenerator& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;

protected:
    CMapEntity_BacilyGenerator(uint16_t x, uint16_t y, bool blocksPath, int32_t typeId,
                               const std::string& name);
};

class CMapEntity_Bacily2Generator : public CMapEntity_BacilyGenerator {
public:
    CMapEntity_Bacily2Generator(uint16_t x, uint16_t y, bool blocksPath);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Bacily3Generator : public CMapEntity_BacilyGenerator {
public:
    CMapEntity_Bacily3Generator(uint16_t x, uint16_t y, bool blocksPath);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Bacily4Generator : public CMapEntity_BacilyGenerator {
public:
    CMapEntity_Bacily4Generator(uint16_t x, uint16_t y, bool blocksPath);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Bacily5Generator : public CMapEntity_BacilyGenerator {
public:
    CMapEntity_Bacily5Generator(uint16_t x, uint16_t y, bool blocksPath);
    std::unique_ptr<CMapEntity> clone() const override;
};

// One roll for an outbreak over the level's entities: the more germs, the fuller the beds and the busier
// the doctor's hands, the less likely; never with five germs or more. Draws rand() once.
bool rollOutbreak(const CMapEntitiesCollection& collection);

// Rolls for an outbreak once a period. A success lights the alarm for four seconds, then lets a germ of
// its variant into the top-left corner of the ward and holds every generator back for a cool-down.
class CBacilyGeneratorController : public CEntityController {
public:
    CBacilyGeneratorController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                               std::string name);
    // A working copy rolls at its class's period from its first update on (the template's timer does not).
    CBacilyGeneratorController(const CBacilyGeneratorController& other);
    ~CBacilyGeneratorController() override;

    std::unique_ptr<CEntityController> clone() const override;
    void update() override;

    bool isAlarmPending() const { return alarmPending; }
    uint32_t rollPeriod() const { return rollPeriodMs; }
    uint32_t coolDown() const { return coolDownMs; }

protected:
    CBacilyGeneratorController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                               std::string name, std::string germ, uint32_t rollPeriod, uint32_t coolDown);

private:
    void play(const std::string& key) const;
    void setAlarm(bool on) const;

    std::string germName;
    uint32_t rollPeriodMs;
    uint32_t coolDownMs;
    std::unique_ptr<CTimer> checkTimer;
    std::unique_ptr<CTimer> alarmTimer;
    bool alarmPending = false;
};

class CBacily2GeneratorController : public CBacilyGeneratorController {
public:
    CBacily2GeneratorController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                                std::string name);
    std::unique_ptr<CEntityController> clone() const override;
};

class CBacily3GeneratorController : public CBacilyGeneratorController {
public:
    CBacily3GeneratorController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                                std::string name);
    std::unique_ptr<CEntityController> clone() const override;
};

class CBacily4GeneratorController : public CBacilyGeneratorController {
public:
    CBacily4GeneratorController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                                std::string name);
    std::unique_ptr<CEntityController> clone() const override;
};

class CBacily5GeneratorController : public CBacilyGeneratorController {
public:
    CBacily5GeneratorController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                                std::string name);
    std::unique_ptr<CEntityController> clone() const override;
};
