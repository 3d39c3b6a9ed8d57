#pragma once
#include <core/Timing.h>
#include <engine/EntityController.h>
#include <engine/EntityRef.h>

#include <cstdint>

class CMapEntity_Automat;
class CMapEntity_FrontaAkci;
class CMapEntity_Lek;
class CMapEntity_PacientClass;
class CMapEntity_Player;

// What the doctor asks of the cure-touch perk's icon (the status bar's child of type id 272): whether it is
// armed, and to count one use of it. The perk icons implement it.
class CCureTouchIcon {
public:
    virtual ~CCureTouchIcon() = default;
    virtual bool isCureTouchReady() const = 0;
    virtual void countCureTouchUse() = 0;
};

// The doctor's controller: clicks become walk actions in the level's action queue; the walk at the head
// of the queue is carried out cell by cell along the path finder's cells, with one idle frame between two
// cell steps. Arrival is a handshake over two frames: the frame that reaches the target sets justArrived,
// the next one deletes the finished walk, takes the next walk's target and lets the ward actions that
// need an arrival run once.
class CPlayerController : public CEntityController {
public:
    CPlayerController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                      std::string name);
    CPlayerController(const CPlayerController& other);
    std::unique_ptr<CEntityController> clone() const override;
    // Takes the doctor and the level's action queue (a level without one ends the program).
    void init() override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;

    bool hasArrived() const;
    bool isAtUsePoint(const CMapEntity* entity);
    void walkStep(int32_t cellX, int32_t cellY);

    int32_t stepCellX = -1, stepCellY = -1;
    int32_t feetCellX = -1, feetCellY = -1;
    float feetX = 0.0f, feetY = 0.0f;
    float savedX = 0.0f, savedY = 0.0f;
    int16_t chainKind = 0;
    uint16_t chainCount = 0;
    uint8_t boredPlaying = 0;
    uint8_t justArrived = 0;
    uint8_t sprayReady = 0;

    CTimer workTimer{1000, false};
    CTimer doctorBoredTimer{2000, false};
    CTimer sprayTimer{1000, false};

    // Counts one action of a chain (1 examination, 2 medicine handed over, 3 linen emptied, 5 payment) and
    // pays the chain's bonus: from the second like action in a row (the first already for linen), the
    // count times (level index / 2 x 3 + 25). Returns the amount paid, 0 for none.
    int32_t chainBonus(int16_t kind);

    // The walking speed the walking-speed upgrade gives (-1: none owned).
    static float walkSpeedForUpgrade(int32_t level);
    // The length of an examination with the diagnosis upgrade at that level (-1: none owned).
    static uint32_t examinationTime(int32_t level);

    // The patient the doctor serves.
    EntityRef<CMapEntity_PacientClass> patient;

private:
    CMapEntity_Player* doctor() const;
    // The centre of the base box of the doctor's current frame, the position truncated first.
    void computeFeet(float& x, float& y) const;
    void refreshFeet();
    void arrive();
    void idleFrame();
    void walkingFrame();
    // The idle frame's choice of what to do with what the doctor touches.
    void selectAction();
    void deliverPrescriptions();

    // Patient care (PlayerCare.cpp): the idle frame's tests on a touched patient in bed, and the states
    // they lead to.
    void selectPatientCare();
    void startExamination();
    void examining();
    void giveMedicine();
    void giveItem();
    void cureTouch(CMapEntity_PacientClass* p);
    void collectPayment(CMapEntity_PacientClass* p);
    // The armed cure-touch icon of the status bar, or nullptr.
    CCureTouchIcon* readyCureTouch() const;
    void sparkleBurst();
    // The amount and the chain's multiplier over the patient.
    void chainTexts(const CMapEntity* p, const std::string& label, int32_t amount, bool tinted);
    CMapEntity* spawn(const std::string& name, float x, float y) const;
    CMapEntity* spawnText(float x, float y, const std::string& text, bool tinted) const;
    void play(const std::string& key) const;
    // Fetching, carrying and spraying (PlayerFetching.cpp): the idle frame's choice among medicines,
    // dispensers, germs, beds to strip, the spray stand and carts, and the action states it leads to, run
    // in the frame order's fixed place before the prescriptions are delivered.
    void selectFetching();
    void runFetchingStates();
    // The doctor turns to the player with his hands down and stands still, after a hand-over or a pick-up.
    void standDown();
    void spray();
    void takeMedicine();
    void takeFromDispenser();
    // Whether a patient of the level lies in its bed, to receive a carried item.
    bool patientInBed() const;
    // An item the doctor carries that this dispenser hands out (left hand first), or nullptr.
    CMapEntity* ownItemHeld(const CMapEntity_Automat* machine) const;
    void stripBed();
    void dumpLinen();
    void showCleanupTexts(int32_t amount, float dy);
    EntityRef<CMapEntity> medicine;
    EntityRef<CMapEntity> dispenser;
    EntityRef<CMapEntity> bedToStrip;
    EntityRef<CMapEntity> cart;

    EntityRef<CMapEntity_FrontaAkci> actionQueue;
    // The pharmacy counter the doctor touches.
    EntityRef<CMapEntity> counter;
};
