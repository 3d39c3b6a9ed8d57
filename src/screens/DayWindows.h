#pragma once
#include <engine/EntityController.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>
#include <string>

class TSSprite;

// The day's intro window: a dimming layer, a notebook page and the day's text. The level fills it.
class CMapEntity_HelpWindow : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 1002;
    CMapEntity_HelpWindow(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_HelpWindow(const CMapEntity_HelpWindow& source);
    std::unique_ptr<CMapEntity> clone() const override;

    // Closing the window finishes the level.
    uint8_t finishOnClose = 0;
};

// The day's summary window: a dimming layer, the summary page and the outro text.
class CMapEntity_SummaryWindow : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 1017;
    CMapEntity_SummaryWindow(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_SummaryWindow(const CMapEntity_SummaryWindow& source);
    std::unique_ptr<CMapEntity> clone() const override;

    uint8_t finishOnClose = 0;
};

// The intro's notebook page; with the sidebar flag it shows the flap on which a new patient kind stands.
class CMapEntity_Sesit : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 53;
    CMapEntity_Sesit(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Sesit(const CMapEntity_Sesit& source);
    ~CMapEntity_Sesit() override;
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic* graphic) override;

    uint8_t sidebar = 0;

private:
    std::unique_ptr<TSSprite> sidebarSprite;
};

// The summary's page: a title, the day's four figures and, for an expert result, "EXPERT SCORE!".
class CMapEntity_SummarySesit : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 184;
    CMapEntity_SummarySesit(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_SummarySesit(const CMapEntity_SummarySesit& source);
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic* graphic) override;

    // The title, set like a text box's text.
    void setText(std::string value) { title = std::move(value); }

    std::string title;
    int32_t score = 0;
    int32_t cured = 0;
    int32_t lost = 0;
    int32_t moneySaved = 0;
    uint8_t expert = 0;
};

// Pops a day window in, pauses the game once the page has popped in, and closes the window on a left
// click (finishing the level when the window says so).
class CHelpWindowController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;

private:
    uint8_t closeRequest = 0;
};
