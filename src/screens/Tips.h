#pragma once
#include "Tutorial.h"

#include <core/Timing.h>
#include <engine/EntityController.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>
#include <string>

class CMapEntity_PacientClass;
class CMapEntity_Player;
class CPacientController;

// ---- Trigger entities: invisible watchers whose controllers create a tip's panel when its moment comes.
#define PLUMORA_TIP_TRIGGER(Class, TypeId, Name)                                                             \
    class Class : public CMapEntity_Game {                                                                   \
    public:                                                                                                  \
        static constexpr int32_t kTypeId = TypeId;                                                           \
        Class(uint16_t x, uint16_t y, bool blocksPath)                                                       \
            : CMapEntity_Game(x, y, blocksPath, {.typeId = kTypeId, .name = Name, .sprite = "EMPTY"}) {}     \
        Class(const Class& source) = default;                                                                \
        std::unique_ptr<CMapEntity> clone() const override { return std::make_unique<Class>(*this); }        \
    };

PLUMORA_TIP_TRIGGER(CMapEntity_HelpTrigger, 1003, "HELPTRIGGER")
PLUMORA_TIP_TRIGGER(CMapEntity_Tip1Trigger, 303, "TIP1TRIGGER")
PLUMORA_TIP_TRIGGER(CMapEntity_TipOutbreakTrigger, 359, "TIPOUTBREAKTRIGGER")
PLUMORA_TIP_TRIGGER(CMapEntity_TipSrdickaTrigger, 363, "TIPSRDICKATRIGGER")
PLUMORA_TIP_TRIGGER(CMapEntity_TipVirusTrigger, 306, "TIPVIRUSTRIGGER")
PLUMORA_TIP_TRIGGER(CMapEntity_TipClownTrigger, 314, "TIPCLOWNTRIGGER")
PLUMORA_TIP_TRIGGER(CMapEntity_TipPerkTrigger, 378, "TIPPERKTRIGGER")
PLUMORA_TIP_TRIGGER(CMapEntity_TipHlasicTrigger, 316, "TIPHLASICTRIGGER")
PLUMORA_TIP_TRIGGER(CMapEntity_RemindPressureTrigger, 396, "REMINDPRESSURETRIGGER")

// ---- Tip panels: tutorial panels with their own names; their controllers run the tips' scripts.
#define PLUMORA_TIP_PANEL(Class, TypeId, Name, Depth)                                                        \
    class Class : public CMapEntity_TutorialClass {                                                          \
    public:                                                                                                  \
        static constexpr int32_t kTypeId = TypeId;                                                           \
        Class(uint16_t x, uint16_t y, bool blocksPath)                                                       \
            : CMapEntity_TutorialClass(x, y, blocksPath, kTypeId, Name) {                                    \
            setDepth(Depth, false);                                                                          \
        }                                                                                                    \
        Class(const Class& source);                                                                          \
        std::unique_ptr<CMapEntity> clone() const override { return std::make_unique<Class>(*this); }        \
    };

PLUMORA_TIP_PANEL(CMapEntity_Tip1, 304, "TIP1", 3)
PLUMORA_TIP_PANEL(CMapEntity_Tip2, 305, "TIP2", 3)
PLUMORA_TIP_PANEL(CMapEntity_TipOutbreak, 360, "TIPOUTBREAK", 3)
PLUMORA_TIP_PANEL(CMapEntity_TipOutbreak2, 361, "TIPOUTBREAK2", 3)
PLUMORA_TIP_PANEL(CMapEntity_TipSrdicka, 362, "TIPSRDICKA", 3)
// Its text box stands higher, at y 55.
PLUMORA_TIP_PANEL(CMapEntity_TipVirus, 307, "TIPVIRUS", 3)
PLUMORA_TIP_PANEL(CMapEntity_TipClown, 313, "TIPCLOWN", 3)
// Its trigger raises it to depth 6 above the status bar.
PLUMORA_TIP_PANEL(CMapEntity_TipPerk, 377, "TIPPERK", 3)
PLUMORA_TIP_PANEL(CMapEntity_TipHlasic, 315, "TIPHLASIC", 3)
PLUMORA_TIP_PANEL(CMapEntity_TipShop, 365, "TIPSHOP", 8)
PLUMORA_TIP_PANEL(CMapEntity_TipShopPerk, 379, "TIPSHOPPERK", 8)
// Its text box stands higher, at y 55.
PLUMORA_TIP_PANEL(CMapEntity_RemindPressure, 395, "REMINDPRESSURE", 3)

// The first day's panels, the tutorial's steps and the tips that follow them, are opaque boards over the
// ward: a press on one is meant for the panel and must not reach what lies under it. The tips of the later
// days turn see-through under the pointer instead and let presses through.
bool isFirstDayPanel(const CMapEntity& entity);
// Whether the cursor rests on one of the first day's panels: a press there is the panel's.
bool touchesFirstDayPanel(const CMapEntity* cursor);

// ---- What every trigger and panel controller shares.
class CTipStepController : public CEntityController {
public:
    using CEntityController::CEntityController;
    // A press on a first-day panel is taken, so that the beds and patients it covers let it be.
    void handleEvent(const InputEventRecord& event) override;

protected:
    static constexpr int32_t kPatientKind = 15;
    static constexpr int32_t kDoctorTypeId = 7;
    static constexpr int32_t kDoctorKind = 1;

    // The last patient of the level's list, or nullptr.
    CMapEntity_PacientClass* newestPatient() const;
    static CPacientController* controllerOf(CMapEntity_PacientClass* patient);
    // The doctor found by his type id, or nullptr.
    CMapEntity_Player* doctor() const;
    // A new top-level entity of that name at (x, y), added to the level; the factory ends the program for
    // an unknown name.
    CMapEntity* spawn(const std::string& name, float x, float y) const;
    // A new arrow inside this step's panel at that offset, turned by the angle; nullptr without a panel.
    CMapEntity* addArrow(float relativeX, float relativeY, float angle = 0.0f) const;
    // A new arrow inside that panel at that offset, turned by the angle: it moves, fades and goes with it.
    static CMapEntity* addArrowTo(CMapEntity& panel, float relativeX, float relativeY, float angle = 0.0f);
    // An arrow of the level's own at (x, y), not of a panel, turned by the angle: it stays until flagged
    // dead.
    CMapEntity* addLooseArrow(float x, float y, float angle = 0.0f) const;
    // The panel turns see-through (0.3) while the pointer lies in the band from its top to 100 pixels
    // below, both ends excluded, so the player can see what it covers.
    void applyBandTranslucency() const;
    void playSound(const std::string& key) const;
};

// Triggers follow the pointer (each mouse move puts the trigger under it); nothing else reacts to input.
class CTipTriggerController : public CTipStepController {
public:
    using CTipStepController::CTipStepController;
    void handleEvent(const InputEventRecord& event) override;
};

// Starts the first day's tutorial 1000 ms of game time after the level begins.
class CHelpTriggerController : public CTipTriggerController {
public:
    using CTipTriggerController::CTipTriggerController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;

private:
    CTimer startTimer{1000, false};
};

// Shows the blood-pressure reminder as soon as a slow-pressure patient is in the level, with an arrow
// over that patient.
class CRemindPressureTriggerController : public CTipTriggerController {
public:
    using CTipTriggerController::CTipTriggerController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;
};

// Points at the gauge as well and goes after 7500 ms of real time, even while the game is paused.
class CRemindPressureController : public CTipStepController {
public:
    using CTipStepController::CTipStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

private:
    CTimer closeTimer{7500, true};
};
