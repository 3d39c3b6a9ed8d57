#pragma once
#include <core/Timing.h>
#include <engine/EntityController.h>
#include <engine/EntityRef.h>
#include <engine/MapEntityGame.h>

class CMapEntity_Kurzor;

// The band: a podium that builds its two musicians, each with a glow aura shown while the band is ready.
class CMapEntity_Podium : public CMapEntity_Game {
public:
    CMapEntity_Podium(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Podium(const CMapEntity_Podium& source);
    std::unique_ptr<CMapEntity> clone() const override;

    // Stores the flag; the musicians glow while it is set.
    void setReady(bool flag);
    bool isReady() const { return ready != 0; }
    // The podium's musician of that type id (111 or 112), or nullptr.
    CMapEntity_Game* musician(uint16_t typeId);

private:
    uint8_t ready = 0;
};

class CMapEntity_Hudebnik1 : public CMapEntity_Game {
public:
    CMapEntity_Hudebnik1(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Hudebnik1(const CMapEntity_Hudebnik1& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Hudebnik2 : public CMapEntity_Game {
public:
    CMapEntity_Hudebnik2(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Hudebnik2(const CMapEntity_Hudebnik2& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Hudebnik1Aura : public CMapEntity_Game {
public:
    CMapEntity_Hudebnik1Aura(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Hudebnik1Aura(const CMapEntity_Hudebnik1Aura& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Hudebnik2Aura : public CMapEntity_Game {
public:
    CMapEntity_Hudebnik2Aura(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Hudebnik2Aura(const CMapEntity_Hudebnik2Aura& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// Makes the band ready every 35 s of game time; a click on the ready podium plays for 4 s, and 3 s into
// the performance every patient of the ward gains 0.15 mood. A click while not ready does nothing.
class CPodiumController : public CEntityController {
public:
    CPodiumController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                      std::string name);
    CPodiumController(const CPodiumController& other);
    std::unique_ptr<CEntityController> clone() const override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;

    bool isPlaying() const { return playing != 0; }

private:
    CMapEntity_Podium* podium() const;
    CMapEntity* cursor() const;
    void restartHighlights(CMapEntity_Podium& p);

    CTimer readyTimer{35000, false};
    CTimer playTimer{4000, false};
    CTimer moodTimer{3000, false};
    uint8_t playing = 0;
    uint8_t hover = 0;
};
