#pragma once
#include <engine/EntityController.h>
#include <engine/EntityRef.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>

class CMapEntity_Fader;
class CPlayerProgress;
class KGraphic;

// The world map between working days: the four ward buildings, the star on the ward to play next, the play
// and main-menu buttons and one dot per finished day. Where everything stands is the map level's data.

// The star on the ward to play next; it twinkles from the start.
class CMapEntity_MapStar : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 381;
    CMapEntity_MapStar(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MapStar(const CMapEntity_MapStar& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_MapClinic1 : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 317;
    CMapEntity_MapClinic1(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MapClinic1(const CMapEntity_MapClinic1& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_MapClinic2 : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 318;
    CMapEntity_MapClinic2(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MapClinic2(const CMapEntity_MapClinic2& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_MapClinic3 : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 326;
    CMapEntity_MapClinic3(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MapClinic3(const CMapEntity_MapClinic3& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_MapClinic4 : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 327;
    CMapEntity_MapClinic4(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MapClinic4(const CMapEntity_MapClinic4& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// Starts the next day like the star. Draws no glow.
class CMapEntity_PlayButton : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 203;
    CMapEntity_PlayButton(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_PlayButton(const CMapEntity_PlayButton& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic*) override {}
};

// Back to the main menu. Draws no glow.
class CMapEntity_MainMenuButton : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 357;
    CMapEntity_MainMenuButton(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MainMenuButton(const CMapEntity_MainMenuButton& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic*) override {}
};

// One finished day. The dots of a map are numbered 0, 1, 2 ... in the order they are cloned, and dot i
// stands for the i-th (level, result) pair of the player's record: "FRAMESET2" for the expert goal,
// "FRAMESET1" for the goal, the prototype's frameset when the record has no such pair.
//
// The numbering rests on one count of live dots shared by all of them: every clone takes the count as its
// number and raises it; a dot put into a container (the newest dot waits in an adder until it is revealed)
// gives its number back, so the live copy the adder makes later takes the same number; a dot that stood on
// the map itself (never in a container) sets the count back to 0 when it is deleted, so the next map
// counts from 0 again.
class CMapEntity_LevelCompleted : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 201;
    CMapEntity_LevelCompleted(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_LevelCompleted(const CMapEntity_LevelCompleted& source);
    ~CMapEntity_LevelCompleted() override;
    std::unique_ptr<CMapEntity> clone() const override;
    void updateFromContainer() override;
    void drawOverlay(KGraphic*) override {}

    int32_t dotNumber() const { return dotNumber_; }
    static int32_t liveCount() { return liveCount_; }
    // For a test that starts without a map level.
    static void resetLiveCount() { liveCount_ = 0; }

private:
    int32_t dotNumber_ = 0;
    // Set once the dot gave its number back; such a dot leaves the count alone when it is deleted.
    bool placedInContainer = false;
    static int32_t liveCount_;
};

// The hover pulse of the map's buttons and dots: the highlight rises to 0.35 while the cursor touches the
// entity and dies away after it left. `hovered` is set by the first touch and never cleared.
void mapHoverPulse(CMapEntity& entity, bool touched, uint8_t& hovered);

// The star and the play button leave the map the same way: a press while the cursor is on them starts the
// day with a 1000 ms fade to black, or, while a perk can be taken, opens the shop instead.
class CMapLeaveController : public CEntityController {
public:
    static constexpr uint32_t kFadeMs = 1000;
    using CEntityController::CEntityController;
    void update() override;

    // The fade this controller started, owned by the level; none before the press.
    CMapEntity_Fader* fader() const { return faderRef.get(); }
    // A fade started elsewhere (the leave-without-buying question) ends the map all the same.
    void setFader(CMapEntity_Fader* fader);
    bool isClicked() const { return clicked != 0; }

protected:
    // Whether a perk can be taken now; the play button's controller knows.
    virtual bool perksAvailableNow() const = 0;
    // Runs before the press test each frame (the play button lights the shop button there).
    virtual void beforePress() {}

    uint8_t clicked = 0;
    uint8_t hovered = 0;
    EntityRef<CMapEntity_Fader> faderRef;

private:
    void startDay();
    void openPerkShop();
};

// Besides leaving the map, shows the shop button "OPEN" while something can be bought or a perk taken.
class CPlayButtonController : public CMapLeaveController {
public:
    using CMapLeaveController::CMapLeaveController;
    std::unique_ptr<CEntityController> clone() const override;

    // The map's level allows a perk, none was bought on this visit, none was used on this day and the
    // player does not already own all four (then the shop would offer none and the day could never start).
    bool perksAvailable() const;
    // A further step of an owned upgrade is affordable, or, while not all four upgrades are owned, the
    // money reaches the first step's 700.
    bool upgradesAffordable() const;

protected:
    bool perksAvailableNow() const override { return perksAvailable(); }
    void beforePress() override;
};

class CMapStarController : public CMapLeaveController {
public:
    using CMapLeaveController::CMapLeaveController;
    std::unique_ptr<CEntityController> clone() const override;

protected:
    bool perksAvailableNow() const override;
};

// A click on a dot replays its day: the jump is served at the end of the frame, without a fade.
class CLevelCompletedController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;
    void handleEvent(const InputEventRecord& event) override;

private:
    uint8_t hovered = 0;
};

// Saves, starts a fresh record and goes to the main menu. Either cursor works it.
class CMainMenuButtonController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;
    void handleEvent(const InputEventRecord& event) override;

private:
    bool touched() const;
    uint8_t hovered = 0;
};
