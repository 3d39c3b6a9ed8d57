#pragma once
#include <core/Timing.h>
#include <engine/EntityController.h>
#include <engine/MapEntityGame.h>
#include <ward/PlayerController.h>

#include <cstdint>
#include <memory>

// A perk's icon on the status bar, one for each perk the player owns on the day. A click fires the perk;
// it is green while it runs (or, for the cure touch, while armed), and the share of it that is drawn
// shrinks with each use until, used up, it is disabled and no longer drawn.
class CMapEntity_PerkIconClass : public CMapEntity_Game {
public:
    static constexpr int32_t kKind = 28;

    CMapEntity_PerkIconClass(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_PerkIconClass(const CMapEntity_PerkIconClass& source);
    std::unique_ptr<CMapEntity> clone() const override;
    // Clips the icon to the share that is left: whole when fresh, nothing once used up.
    void drawOverlay(KGraphic* graphic) override;

    // One use more. Once the uses reach the uses allowed (a value below 1 from the variables file counts
    // as 1), the icon goes white, inactive and disabled for the rest of the day.
    void countUse();
    // Green and active, as a click leaves it; back to white and inactive.
    void activate();
    void deactivate();

    uint8_t active = 0;
    int32_t uses = 0;
    int32_t maxuses = 1;
    // Length of a timed perk (ms of game time).
    int32_t duration = 20000;
    // The share of the icon that is drawn: 1 - uses / maxuses.
    float remaining = 1.0f;

protected:
    CMapEntity_PerkIconClass(uint16_t x, uint16_t y, bool blocksPath, SEntitySetup setup);
};

class CMapEntity_PerkBurstIcon : public CMapEntity_PerkIconClass {
public:
    static constexpr uint16_t kTypeId = 275;
    CMapEntity_PerkBurstIcon(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_PerkBurstIcon(const CMapEntity_PerkBurstIcon& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_PerkLuckIcon : public CMapEntity_PerkIconClass {
public:
    static constexpr uint16_t kTypeId = 297;
    CMapEntity_PerkLuckIcon(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_PerkLuckIcon(const CMapEntity_PerkLuckIcon& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_PerkVirusIcon : public CMapEntity_PerkIconClass {
public:
    static constexpr uint16_t kTypeId = 309;
    CMapEntity_PerkVirusIcon(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_PerkVirusIcon(const CMapEntity_PerkVirusIcon& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The doctor reads it at his next diagnosis: armed means the diagnosis is a cure touch.
class CMapEntity_PerkCureTouchIcon : public CMapEntity_PerkIconClass, public CCureTouchIcon {
public:
    static constexpr uint16_t kTypeId = 272;
    CMapEntity_PerkCureTouchIcon(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_PerkCureTouchIcon(const CMapEntity_PerkCureTouchIcon& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
    bool isCureTouchReady() const override { return active != 0; }
    void countCureTouchUse() override { countUse(); }
};

// What every perk icon does on a click: a left press while the cursor touches a ready icon sounds
// "PERK_ACTIVATE", turns it green and sends up red stars at the doctor; then the perk's own start.
class CPerkIconController : public CEntityController {
public:
    using CEntityController::CEntityController;
    void handleEvent(const InputEventRecord& event) override;

protected:
    CMapEntity_PerkIconClass* icon() const;
    // The doctor (the first entity of type id 7), or nullptr.
    CMapEntity* doctor() const;
    // Twelve red stars about the doctor; none without one.
    void starsAtDoctor() const;
    void redStars(const CMapEntity& at, int count) const;
    virtual void fire() {}
};

// The timed perks (burst, luck, virus): the icon flashes in the last 5000 ms and the perk ends when the
// timer fires, all on the game clock, so a pause holds them.
class CTimedPerkIconController : public CPerkIconController {
public:
    using CPerkIconController::CPerkIconController;
    // The timer's period is the icon's duration.
    void init() override;
    void update() override;

    bool running = false;
    CTimer timer{0, false};

protected:
    virtual void sweep() {}
    virtual void finish() = 0;
};

// The doctor walks twice as fast while it runs.
class CPerkBurstIconController : public CTimedPerkIconController {
public:
    using CTimedPerkIconController::CTimedPerkIconController;
    std::unique_ptr<CEntityController> clone() const override;

protected:
    void fire() override;
    void finish() override;

private:
    // The doctor's walking speed at the click, given back at the end: doubling and halving the product
    // with his multiplier would leave him slower for the day had he stood on a trapdoor meanwhile.
    float keptSpeed = 0.0f;
    bool speedKept = false;
};

// New patients match the free beds while it runs (the patients read the icon's active flag).
class CPerkLuckIconController : public CTimedPerkIconController {
public:
    using CTimedPerkIconController::CTimedPerkIconController;
    std::unique_ptr<CEntityController> clone() const override;

protected:
    void fire() override;
    void finish() override;
};

// Every germ in the ward goes, and every germ that comes in while it runs. Its timer is never restarted:
// it runs from the first frame, so the perk ends at the timer's next firing after the click.
class CPerkVirusIconController : public CTimedPerkIconController {
public:
    using CTimedPerkIconController::CTimedPerkIconController;
    std::unique_ptr<CEntityController> clone() const override;

    bool sweeping = false;

protected:
    void fire() override;
    void sweep() override;
    void finish() override;
};

// Only the click: the doctor's diagnosis uses the armed icon up.
class CPerkCureTouchIconController : public CPerkIconController {
public:
    using CPerkIconController::CPerkIconController;
    std::unique_ptr<CEntityController> clone() const override;
};
