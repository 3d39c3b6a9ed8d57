#pragma once
#include <core/Timing.h>
#include <engine/EntityController.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>

// The invisible difficulty adjuster of a ward day: it holds the window in which no outbreak starts and no
// patient calls (game-clock ms, open while start < now < end).
class CMapEntity_ObtiznostAdjuster : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 34463;
    CMapEntity_ObtiznostAdjuster(uint16_t x, uint16_t y, bool blocksPath);
    // A placed adjuster starts with an empty window at the current time, so its long pauses follow from the
    // day's start.
    CMapEntity_ObtiznostAdjuster(const CMapEntity_ObtiznostAdjuster& source);
    std::unique_ptr<CMapEntity> clone() const override;

    bool isPauseActive() const;
    void setPause(uint32_t start, uint32_t end) {
        pauseStart = start;
        pauseEnd = end;
    }

    uint32_t pauseStart = 0;
    uint32_t pauseEnd = 0;
};

// The hand and the glass of the adjuster's dial: pictures only.
class CMapEntity_ObtiznostAdjusterRucicka : public CMapEntity_Game {
public:
    CMapEntity_ObtiznostAdjusterRucicka(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_ObtiznostAdjusterRucicka(const CMapEntity_ObtiznostAdjusterRucicka& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_ObtiznostAdjusterSklo : public CMapEntity_Game {
public:
    CMapEntity_ObtiznostAdjusterSklo(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_ObtiznostAdjusterSklo(const CMapEntity_ObtiznostAdjusterSklo& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// Re-arms the adjuster's pause window from the day's pause values whenever the last one has ended, and
// learns from the patients leaving their beds: the unhappier they leave, the weaker the germs (the game's
// germ factor, kept within 0.62 to 0.85 and carried from day to day).
class CObtiznostAdjusterController : public CEntityController {
public:
    static constexpr float kLowest = 0.62f;
    static constexpr float kHighest = 0.85f;

    CObtiznostAdjusterController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                                 std::string name);
    CObtiznostAdjusterController(const CObtiznostAdjusterController& other);
    ~CObtiznostAdjusterController() override;

    std::unique_ptr<CEntityController> clone() const override;
    void update() override;

private:
    void sampleLeavingPatients();

    float baseDivisor = 0.85f;
    bool enabled = true;
    std::unique_ptr<CTimer> samplingTimer;
};
