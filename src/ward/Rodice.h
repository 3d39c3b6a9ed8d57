#pragma once
#include <core/Timing.h>
#include <engine/EntityController.h>
#include <engine/EntityRef.h>
#include <engine/MapEntityGame.h>

#include <array>
#include <cstdint>

class CMapEntity_FrontaAkci;
class CMapEntity_Kurzor;
class CMapEntity_PostelClass;

// A visiting parent: waits at the top of the ward in one of three places until the player drags it onto
// the bed of its patient. Its bed number is written under it.
class CMapEntity_RodiceClass : public CMapEntity_Game {
public:
    static constexpr int32_t kKind = 23;
    CMapEntity_RodiceClass(uint16_t x, uint16_t y, bool blocksPath, SEntitySetup setup = {});
    CMapEntity_RodiceClass(const CMapEntity_RodiceClass& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic* graphic) override;

    // The number of the bed whose patient the parent visits.
    uint16_t bedNumber = 0;
    // The parent stands at the bed.
    uint8_t arrived = 0;
    // The waiting place 0, 1 or 2 the parent took.
    int32_t slot = 0;
};

class CMapEntity_Rodice1 : public CMapEntity_RodiceClass {
public:
    CMapEntity_Rodice1(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Rodice1(const CMapEntity_Rodice1& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Rodice2 : public CMapEntity_RodiceClass {
public:
    CMapEntity_Rodice2(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Rodice2(const CMapEntity_Rodice2& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Rodice3 : public CMapEntity_RodiceClass {
public:
    CMapEntity_Rodice3(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Rodice3(const CMapEntity_Rodice3& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The invisible spawner of parents a level places where visitors come.
class CMapEntity_RodiceGenerator : public CMapEntity_Game {
public:
    static constexpr int32_t kTypeId = 130;
    CMapEntity_RodiceGenerator(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_RodiceGenerator(const CMapEntity_RodiceGenerator& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;

    // Parents released each time the spawn timer fires; set from the level index when the day starts.
    int32_t parentsPerRound = 1;
};

// Every 36 s of game time sends parents (the generator's number per round) for patients in bed that have
// no visitor yet, each into a free waiting place.
class CRodiceGeneratorController : public CEntityController {
public:
    CRodiceGeneratorController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                               std::string name);
    CRodiceGeneratorController(const CRodiceGeneratorController& other);
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

    // The first free place 0..2, or -1.
    int32_t findFreeSlot();
    // The index is kept in 0..2.
    void setSlot(uint8_t value, int32_t index);

private:
    CTimer spawnTimer{36000, false};
    std::array<uint8_t, 3> slots{};
};

// One parent: it saddens its patient while it waits, follows the mouse when dragged, and on the right bed
// stays 2 s, cheers its patient and goes, freeing its place. A parent whose patient has gone goes at once.
class CRodiceController : public CEntityController {
public:
    CRodiceController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                      std::string name);
    CRodiceController(const CRodiceController& other);
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;

private:
    CMapEntity_RodiceClass* parent() const;
    CMapEntity_Kurzor* lastCursor() const;
    void dragStep(CMapEntity_RodiceClass& p);
    void leave(CMapEntity_RodiceClass& p);

    uint8_t highlightOn = 1;
    int16_t mouseX = 0;
    int16_t mouseY = 0;
    CTimer sadTimer{9000, false};
    CTimer stayTimer{2000, false};
    EntityRef<CMapEntity_Kurzor> cursor;
    EntityRef<CMapEntity_PostelClass> bed;
    // A bed was found for the parent: once that bed is gone the parent has nobody left to visit.
    bool hadBed = false;
    bool visitOver = false;
    EntityRef<CMapEntity_FrontaAkci> actionQueue;
    int32_t homeX = 0;
    int32_t homeY = 0;
};
