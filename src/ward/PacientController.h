#pragma once
#include <core/Timing.h>
#include <engine/EntityController.h>
#include <engine/EntityRef.h>

#include <cstdint>
#include <memory>
#include <string>

class CLevel_Game;
class CMapEntity;
class CMapEntity_FrontaAkci;
class CMapEntity_Kurzor;
class CMapEntity_ObtiznostAdjuster;
class CMapEntity_PacientClass;
class CMapEntity_PostelClass;

// Drives one patient through its day: the wait on the arrival couch, the drag onto an examination chair,
// the colour bench, the drag into a bed, the illness in bed, and leaving cured or lost. Every patient
// entity name is bound to a clone of the one template.
//
// Timers fire once per period and restart when seen: whichever step polls a timer first in a frame is the
// one that sees it fire, so the order of the steps in update() is part of the rules.
class CPacientController : public CEntityController {
public:
    // Main state of the patient (its `phase`).
    enum Phase : uint8_t {
        Arriving = 0,
        AtChair = 1,
        OnColourCouch = 2,
        InBed = 3,
        Leaving = 4,
        GettingUp = 5,
        Escaping = 6,
        MonkeyOn = 17,
    };
    // Illness sub-state while in bed (its `illness`).
    enum Illness : uint8_t {
        Resting = 10,
        Calling = 11,
        AwaitingMedicine = 12,
        WantsToPay = 13,
        // The doctor has just handed over the medicine. No ward rule sets it today; the tutorial's medicine
        // step takes it for done all the same, as it does a patient resting again.
        MedicineHandedOver = 14,
        PleasedBeforeMedicine = 15,
        TakingMedicine = 16,
        Sleeping = 19,
    };

    // The template: its timers are never run.
    CPacientController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                       std::string name);
    CPacientController(const CPacientController& other);
    ~CPacientController() override;

    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;

    // Tips and tutorial steps hold a patient by restarting these or changing their periods.
    CTimer* pressureTimer() { return pressureTimer_.get(); }
    CTimer* worseningTimer() { return worseningTimer_.get(); }

    // Sets the frameset on the head, the pyjama arm and the body, as the flags say.
    void setFramesets(const std::string& name, bool head, bool arm, bool body);
    // Beds of the level that have a patient.
    int32_t countOccupiedBeds() const;
    // Picks the patient's bed colour from the day's progress and the beds there are.
    void chooseColour();
    void puffDust();
    void undoPreview();

    // The last time a patient needed the player, and the last time one started calling (game clock).
    static inline uint32_t lastBusyTime = 0;
    static inline uint32_t lastCallTime = 0;
    // Beds-full bonuses given in the current level; each one is smaller. The playable level resets it.
    static inline uint32_t bedsFullBonusCount = 0;
    // Whether a perk icon is in use; the perks' code installs it. Without it no perk is ever active.
    static inline bool (*perkIconActive)(const CMapEntity* icon) = nullptr;
    // The status bar holds the luck perk's icon and it is active; no status bar: no luck.
    bool luckActive() const;

    bool isPreviewing() const { return previewing != 0; }
    CMapEntity* previewedBed() const { return previewBed.get(); }
    uint32_t quietSinceTime() const { return quietSince; }
    void setQuietSince(uint32_t ms) { quietSince = ms; }

private:
    CMapEntity_PacientClass* patient() const;
    CLevel_Game* level() const;
    float difficulty() const;
    void play(const std::string& key) const;
    // A new entity of that name at (x, y), added to the level; nullptr when the game has no such entity.
    CMapEntity* spawn(const std::string& name, float x, float y) const;
    // Adds an entity made elsewhere to the level; nothing when there is none.
    void addToLevel(std::unique_ptr<CMapEntity> created) const;
    CMapEntity* spawnBonusText(float x, float y, const std::string& text, bool tinted) const;
    CMapEntity* cursorContactOfKind(uint16_t kind) const;
    bool cursorTouchesPatient() const;

    // Dragging, shared by the three gestures.
    bool tryPickUp(bool ignoreLock);
    bool following() const;
    void follow(int32_t extraX);
    bool dropping() const;

    void queueDeselect();
    void snapOntoChair(CMapEntity* chair);
    void leaveUnserved(uint16_t couchKind);
    void sleepSound();
    void showPreview(CMapEntity_PostelClass* bed);
    void layInBed(CMapEntity_PostelClass* bed, int32_t yOff, int32_t railDepth);
    void seatInBed(CMapEntity_PostelClass* bed);
    void moveToColourCouch();

    void arrivingStep();
    void atChairStep();
    void onColourCouchStep();
    void escapingStep();
    void inBedStep();
    void sleepingStep();
    void restingStep();
    void wantsToPayStep();
    void pleasedStep();
    void takingMedicineStep();
    void callingStep();
    void awaitingMedicineStep();
    void gettingUpStep();
    void leavingStep();
    void closingSteps();

    // The level's difficulty adjuster, and whether its outbreak pause holds calls back now.
    CMapEntity_ObtiznostAdjuster* outbreakAdjuster() const;
    bool outbreakPauseActive() const;
    bool wakeTestA() const;
    bool wakeTestB() const;
    bool wakeTestC() const;
    bool wakeTestD() const;
    bool wakeTestE() const;
    void startCalling();
    void recover(float base);
    CMapEntity_PostelClass* bedOf() const;
    // The patient gets out of the bed's contents; the blanket the patient carried stays on the bed.
    static void leaveBedKeepingBlanket(CMapEntity_PacientClass* p, CMapEntity_PostelClass* bed);
    void setLamp(uint16_t typeId, bool on);

    uint8_t adjusterPauseSeen = 0;
    uint8_t cuffMissed = 0;
    uint8_t previewing = 0;
    EntityRef<CMapEntity> previewBed;
    int32_t savedPhase = 0;
    int16_t placeX = 0;
    int16_t placeY = 0;
    std::unique_ptr<CTimer> tickTimer, wearTimer, pressureTimer_, worseningTimer_, exitTimer, symptomTimer,
        zTimer;
    uint8_t pressureMaxPlayed = 0;
    uint8_t yuckTint = 0;
    float yuckTintLevel = 0.0f;
    EntityRef<CMapEntity> headCopy;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    std::unique_ptr<CTimer> boredTimer;
    EntityRef<CMapEntity_FrontaAkci> actionQueue;
    EntityRef<CMapEntity_Kurzor> cursor;
    std::unique_ptr<CTimer> pleasedTimer, medicineTimer;
    uint8_t heartsPulsing = 0;
    uint32_t quietSince = 0;
};
