#pragma once
#include <core/Timing.h>
#include <engine/EntityController.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One line of the credits roll in its colour (each 0..1); an empty text still takes its place.
struct CCreditLine {
    std::string text;
    float r = 1.0f, g = 1.0f, b = 1.0f;
};

// A list of credit lines drawn in the "bonus" font, centred over 800 pixels from x, 20 pixels apart, at the
// entity's alpha. The credits pictures carry their title above kTitleBottom: a line fades out over the
// kTitleFade pixels before it would reach it, so the roll never runs across the title's letters.
class CCreditLines {
public:
    static constexpr int kLineHeight = 20;
    static constexpr int kTitleBottom = 80;
    static constexpr int kTitleFade = 60;
    void addLine(const CCreditLine& line) { lines.push_back(line); }
    const std::vector<CCreditLine>& list() const { return lines; }
    void clear() { lines.clear(); }
    // Every line, those off the screen too; y is the first line's top.
    void draw(float x, float y, float alpha) const;

private:
    std::vector<CCreditLine> lines;
};

// The credits roll: a full-screen picture of the hero (or of the menu, when opened from it) over which the
// lines scroll up, and a white flash (its DARKSCREEN child) that stages the picture as a photograph.
class CMapEntity_Credits : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 387;
    CMapEntity_Credits(uint16_t x, uint16_t y, bool blocksPath);
    // Each copy starts without lines, with its own flash and the picture of the hero the player chose.
    CMapEntity_Credits(const CMapEntity_Credits& source);
    std::unique_ptr<CMapEntity> clone() const override;
    // The lines, after the picture and before the flash. The entity's own y plays no part.
    void drawOverlay(KGraphic* graphic) override;

    void addLine(const CCreditLine& line) { lines.addLine(line); }
    const std::vector<CCreditLine>& lineList() const { return lines.list(); }

    // Where the first line stands (pixels from the top of the screen).
    float scrollOffset = 0.0f;
    // Set by the main menu's CREDITS button: the roll ends by fading out back into the menu.
    uint8_t openedFromMenu = 0;

private:
    CCreditLines lines;
};

// A second line list drawn from its own position. Nothing fills it, so it shows nothing.
class CMapEntity_CreditsText : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 388;
    CMapEntity_CreditsText(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_CreditsText(const CMapEntity_CreditsText& source);
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic* graphic) override;

    void addLine(const CCreditLine& line) { lines.addLine(line); }

private:
    CCreditLines lines;
};

// Flash up, click at the peak, the picture shown at once while the flash fades, then the lines scroll up at
// 0.6 pixels a step. In the victory level the roll ends through the comic's fade to black once every line
// has left the screen; opened from the menu it ends the same way, or when the left button is down a second
// (of game time) after it was first seen down, by fading out and giving the menu back.
class CCreditsController : public CEntityController {
public:
    static constexpr uint16_t kFlashTypeId = 1101;
    static constexpr uint16_t kConfettiTypeId = 384;
    static constexpr uint16_t kComicTypeId = 325;

    using CEntityController::CEntityController;
    CCreditsController(const CCreditsController& other);
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

    bool flashRising() const { return rising; }
    bool endingStarted() const { return ending; }

private:
    void startComicFade();

    // Game clock, 1000 ms; polled only while the left button is down. Only a bound copy has one.
    std::unique_ptr<CTimer> skipTimer;
    bool rising = true;
    bool ending = false;
};
