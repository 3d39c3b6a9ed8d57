#pragma once
#include <core/Timing.h>
#include <engine/EntityController.h>
#include <engine/EntityRef.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>
#include <string>

// A germ: released by an outbreak, by a multiplying germ or by a sick patient, it floats from bed to bed
// and spoils the mood of whoever lies there. The five variants differ only in their controllers; the entity
// keeps where the germ is in its round.
class CMapEntity_Bacily : public CMapEntity_Game {
public:
    enum State : int16_t { ChoosingBed = 0, Floating = 1, AtBed = 2 };

    CMapEntity_Bacily(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Bacily(const CMapEntity_Bacily& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;

    int16_t state = ChoosingBed;

protected:
    CMapEntity_Bacily(uint16_t x, uint16_t y, bool blocksPath, int32_t typeId, const std::string& name);
};

class CMapEntity_Bacily2 : public CMapEntity_Bacily {
public:
    CMapEntity_Bacily2(uint16_t x, uint16_t y, bool blocksPath);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Bacily3 : public CMapEntity_Bacily {
public:
    CMapEntity_Bacily3(uint16_t x, uint16_t y, bool blocksPath);
    std::unique_ptr<CMapEntity> clone() const override;
};

// The variant that multiplies.
class CMapEntity_Bacily4 : public CMapEntity_Bacily {
public:
    CMapEntity_Bacily4(uint16_t x, uint16_t y, bool blocksPath);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Bacily5 : public CMapEntity_Bacily {
public:
    CMapEntity_Bacily5(uint16_t x, uint16_t y, bool blocksPath);
    std::unique_ptr<CMapEntity> clone() const override;
};

// One puff of the doctor's spray: every germ it touches dies. It drifts and fades under the dust puffs'
// controller.
class CMapEntity_SprejKour : public CMapEntity_Game {
public:
    static constexpr int32_t kTypeId = 71;
    CMapEntity_SprejKour(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_SprejKour(const CMapEntity_SprejKour& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// How a variant moves and harms; f is the game's germ factor (0.62 to 0.85).
struct SGermVariant {
    // Pixels per axis per 20 ms step, and how close counts as arrived.
    float step;
    // Mood taken from the patient every 500 ms, before the factor.
    float moodLoss;
    // The step is scaled by the factor too.
    bool stepScaled;
};

// Walks its germ round the beds: choose a bed, float to it, stay four seconds hurting its patient, choose
// again. A spray puff touching the germ ends it.
class CBacilyController : public CEntityController {
public:
    CBacilyController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                      std::string name);
    CBacilyController(const CBacilyController& other);
    ~CBacilyController() override;

    std::unique_ptr<CEntityController> clone() const override;
    void update() override;

    // The step and the arrival tolerance at the current germ factor.
    float step() const;
    float moodLoss() const;
    float targetX() const { return targetX_; }
    float targetY() const { return targetY_; }
    CMapEntity* bed() const { return bed_.get(); }

protected:
    CBacilyController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                      std::string name, SGermVariant variant);
    // Runs first in every update; the multiplying variant copies itself here.
    virtual void beforeRound(CMapEntity_Bacily&) {}
    void play(const std::string& key) const;
    float factor() const;

private:
    bool chooseBed(CMapEntity_Bacily& germ);
    void floatToBed(CMapEntity_Bacily& germ);
    void stayAtBed(CMapEntity_Bacily& germ);

    SGermVariant variant;
    float targetX_ = 0.0f;
    float targetY_ = 0.0f;
    std::unique_ptr<CTimer> stayTimer;
    std::unique_ptr<CTimer> damageTimer;
    EntityRef<CMapEntity> bed_;
};

class CBacily2Controller : public CBacilyController {
public:
    CBacily2Controller(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                       std::string name);
    std::unique_ptr<CEntityController> clone() const override;
};

class CBacily3Controller : public CBacilyController {
public:
    CBacily3Controller(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                       std::string name);
    std::unique_ptr<CEntityController> clone() const override;
};

// Every 10000 ms adds a copy of its germ where it floats, while the ward holds fewer than five germs.
class CBacily4Controller : public CBacilyController {
public:
    CBacily4Controller(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                       std::string name);
    CBacily4Controller(const CBacily4Controller& other);
    std::unique_ptr<CEntityController> clone() const override;

protected:
    void beforeRound(CMapEntity_Bacily& germ) override;

private:
    std::unique_ptr<CTimer> replicationTimer;
};

class CBacily5Controller : public CBacilyController {
public:
    CBacily5Controller(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                       std::string name);
    std::unique_ptr<CEntityController> clone() const override;
};

// Germs and germ clouds in the collection: kind 27.
int32_t countGerms(const CMapEntitiesCollection& collection);
