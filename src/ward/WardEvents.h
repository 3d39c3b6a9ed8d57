#pragma once
#include <core/Timing.h>
#include <engine/EntityController.h>
#include <engine/EntityRef.h>
#include <engine/MapEntityGame.h>

#include <cstdint>

class CMapEntity_Kurzor;
class CMapEntity_PostelClass;

// The monkey: picks a bed with a patient at random on its first frame (or vanishes), falls onto it, rides
// the patient costing mood until the doctor touches it or 10 s pass, then jumps off and fades away.
class COpickaController : public CEntityController {
public:
    enum Phase : uint16_t { Choosing = 0, Falling = 1, Riding = 2, Leaving = 3 };
    COpickaController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                      std::string name);
    COpickaController(const COpickaController& other);
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

private:
    void choose();
    void fall();
    void ride();
    void leave();
    void startLeaving();

    float targetX = 0.0f;
    float targetY = 0.0f;
    float fallSpeed = 1.0f;
    float leaveSpeedY = -4.0f;
    float leaveSpeedX = 1.0f;
    float leaveY = 0.0f;
    float alpha = 1.0f;
    CTimer hitTimer{800, false};
    CTimer stayTimer{10000, false};
    EntityRef<CMapEntity_PostelClass> targetBed;
};

// Sends a monkey 45 s after the day starts, then every "monkeyTimer" of the level.
class COpickaGeneratorController : public CEntityController {
public:
    COpickaGeneratorController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                               std::string name);
    COpickaGeneratorController(const COpickaGeneratorController& other);
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;

    // The pause between monkeys: the level's "monkeyTimer", or 15000 ms for a value of 0 or less, which
    // would otherwise send a monkey every frame (0) or never again (negative).
    static uint32_t monkeyPeriod(int32_t levelValue);

private:
    CTimer monkeyTimer{45000, false};
};

// The repairman: idles at his place until dragged onto a broken bed, which he then mends in 1 s.
class CMapEntity_Opravar : public CMapEntity_Game {
public:
    CMapEntity_Opravar(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Opravar(const CMapEntity_Opravar& source);
    std::unique_ptr<CMapEntity> clone() const override;

    uint8_t working = 0;
    EntityRef<CMapEntity_PostelClass> repairBed;
};

class COpravarController : public CEntityController {
public:
    static constexpr int32_t kHomeX = 550;
    static constexpr int32_t kHomeY = 60;
    COpravarController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                       std::string name);
    COpravarController(const COpravarController& other);
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;

private:
    void dragStep(CMapEntity_Opravar& man);
    void repairStep(CMapEntity_Opravar& man);

    int16_t mouseX = 0;
    int16_t mouseY = 0;
    CTimer repairTimer{100, false};
    EntityRef<CMapEntity_Kurzor> cursor;
    uint8_t highlightOn = 0;
};

// The litter generator a level may place; it only keeps its timer going and never makes litter.
class COdpadkyGeneratorController : public CEntityController {
public:
    COdpadkyGeneratorController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                                std::string name);
    COdpadkyGeneratorController(const COdpadkyGeneratorController& other);
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;

private:
    CTimer litterTimer{15000, false};
};
