#pragma once
#include <core/Timing.h>
#include <engine/EntityController.h>
#include <engine/EntityRef.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The end of a lab level: the clock that gives the player 40 s of play, and the summary that lists the
// completed strands, adds up the grant, pays it into the player's money on a click and ends the level.

// The lab clock: shows the time left as "MM:SS", ending at its own x.
class CMapEntity_MiniGameOver : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 321;
    CMapEntity_MiniGameOver(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MiniGameOver(const CMapEntity_MiniGameOver& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic* graphic) override;

    // ms left, as last shown.
    int32_t shownTime = 0;
    // ms of play; grows by every pause of the clock while the dishes change.
    int32_t duration = 40000;
};

// "MM:SS" of a time in ms, each part with a leading zero below 10.
std::string clockText(int32_t ms);

// The summary: a dimming layer and the notebook, popping in over the stopped lab.
class CMapEntity_MiniGameSummaryWindow : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 323;
    CMapEntity_MiniGameSummaryWindow(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MiniGameSummaryWindow(const CMapEntity_MiniGameSummaryWindow& source);
    std::unique_ptr<CMapEntity> clone() const override;

    // Set once the notebook stands; only then does the close finish the level.
    uint8_t ready = 0;
};

// The summary's notebook: "RESEARCH COMPLETED" and two columns of lines, the strands and their prices.
class CMapEntity_MiniGameSummarySesit : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 324;
    CMapEntity_MiniGameSummarySesit(uint16_t x, uint16_t y, bool blocksPath);
    // The columns start empty in every copy.
    CMapEntity_MiniGameSummarySesit(const CMapEntity_MiniGameSummarySesit& source);
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic* graphic) override;

    void addLeftLine(const std::string& text) { leftLines.push_back(text); }
    void addRightLine(const std::string& text) { rightLines.push_back(text); }
    const std::vector<std::string>& left() const { return leftLines; }
    const std::vector<std::string>& right() const { return rightLines; }

private:
    std::vector<std::string> leftLines;
    std::vector<std::string> rightLines;
};

// Counts the lab's time down on the game clock, stands still while the dishes of a completed stage fade,
// and opens the summary when the time is up.
class CMiniGameOverController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

private:
    CTimer clockTimer{0, false};
    bool frozen = false;
    uint32_t frozenAt = 0;
    int32_t durationAtFreeze = 0;
};

// Pops the notebook in, then (the game paused) adds one strand line a second of real time and the total;
// a left click once every strand is listed pays the grant and closes the summary.
class CMiniGameSummaryController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;

    int32_t total() const { return totalGrant; }

private:
    // The completed strands of the level's dish set (none without one).
    size_t strandCount() const;
    void showNextLine(CMapEntity_MiniGameSummarySesit& notebook);

    bool closeRequest = false;
    uint32_t linesShown = 0;
    CTimer lineTimer{1000, true};
    EntityRef<CMapEntity> dishSet;
    int32_t totalGrant = 0;
};

// Appends the lab's record (the level's name and the grant) to levellog.txt in the per-user folder; a
// folder that cannot be written gets nothing and the lab goes on.
void appendLabRecord(const std::string& levelName, int32_t total);
