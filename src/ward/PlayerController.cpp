/*
 * Turns mouse clicks into queued walks and runs the doctor's state machine once per frame. A left
 * click adds a walk target to the action queue; update takes it when it is at the head, and the
 * idle and walking frames move the doctor cell by cell along the path. Arriving sets justArrived,
 * which lasts into the next update, where the finished walk is removed and an action may be chosen
 * from what the doctor touches. Chosen actions run in that same update, and chainBonus rewards
 * repeating one kind. Init has to run first, because clicks and updates are ignored without the
 * queue.
 */
#include "PlayerController.h"

#include "Doctor.h"
#include "LevelGame.h"
#include "PacientClass.h"

#include <KInput.h>
#include <core/EventLog.h>
#include <core/GameContext.h>
#include <core/Logger.h>
#include <core/SoundManager.h>
#include <engine/ActionQueue.h>
#include <engine/EntitiesCollection.h>
#include <engine/PathFinder.h>
#include <engine/Sprite.h>
#include <screens/Tips.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr uint16_t kCursorTypeId = 0;
constexpr uint16_t kPropadlinaTypeId = 159;
// Side of a path cell in pixels; walk targets are cell centres, 16 pixels in.
constexpr int32_t kCell = 32;
constexpr uint16_t kCounterKind = 19;
constexpr uint16_t kPrescriptionTypeId = 44;
// The chain of linen emptied into a hamper: it pays from its first action on.
constexpr int16_t kLinenChainKind = 3;

// Patient phases in which a click on the patient sends the doctor to it.
constexpr uint8_t kInBed = 3, kLeaving = 4, kGettingUp = 5, kMonkeyOn = 17;

// A random wait of 2000 to 3999 ms, drawn anew each time so that the idle animations don't fall
// into a rhythm.
uint32_t boredPeriod() {
    return 2000u + static_cast<uint32_t>(std::rand() % 2000);
}

uint32_t gameNow() {
    return CFakeTime::getInstance()->ms;
}

float speedFactorNow() {
    return CGlobals::getInstance()->speedFactor;
}

// Touching any of these makes handleEvent drop the whole click, even if something walkable lies
// under the cursor too.
bool ignoredByWalkClick(int32_t typeId) {
    switch (typeId) {
    case 34463: // difficulty adjuster
    case 113:   // band podium
    case 98:    // repairman
    case 198:   // clown
    case 310:   // status panel
    case 214:   // monkey
    case 600:
    case 601:
    case 602:
    case 603:
        return true;
    default:
        return false;
    }
}

// Zero stands for an entity without a use point. The click code requires both coordinates to be
// non-zero, while isAtUsePoint simply adds the value as an offset.
int32_t useX(const CMapEntity* e) {
    auto* game = dynamic_cast<const CMapEntity_Game*>(e);
    return game ? game->usePointX() : 0;
}

int32_t useY(const CMapEntity* e) {
    auto* game = dynamic_cast<const CMapEntity_Game*>(e);
    return game ? game->usePointY() : 0;
}

// The fraction is cut off before dividing: 95.9 falls in cell 2. Negative positions above -32 also
// give cell 0.
int32_t cellOf(float pixel) {
    return static_cast<int32_t>(pixel) / kCell;
}

} // namespace

CPlayerController::CPlayerController(CMapEntity* entity, CMapEntitiesCollection* collection,
                                     CGameContext* game, std::string name)
    : CEntityController(entity, collection, game, std::move(name)) {
    doctorBoredTimer.setPeriod(boredPeriod());
}

// Copies just the listed state; the other members of this class start from their own initial
// values. The work timer takes its period from the diagnosis upgrade owned at the moment of
// copying, and the bored period is drawn afresh.
CPlayerController::CPlayerController(const CPlayerController& other)
    : CEntityController(other), savedX(other.savedX), savedY(other.savedY), boredPlaying(other.boredPlaying),
      justArrived(other.justArrived), sprayReady(1),
      workTimer(examinationTime(ownedUpgradeLevel(kUpgradeDiagnosis)), false) {
    doctorBoredTimer.setPeriod(boredPeriod());
}

std::unique_ptr<CEntityController> CPlayerController::clone() const {
    return std::make_unique<CPlayerController>(*this);
}

// Levels outside 0 to 4 fall back to 6.0, which is slower than having no upgrade.
float CPlayerController::walkSpeedForUpgrade(int32_t level) {
    switch (level) {
    case 0:
        return 7.0f;
    case 1:
        return 8.0f;
    case 2:
        return 9.0f;
    case 3:
        return 10.5f;
    case 4:
        return 12.0f;
    default:
        return 6.0f;
    }
}

CMapEntity_Player* CPlayerController::doctor() const {
    return dynamic_cast<CMapEntity_Player*>(entity());
}

void CPlayerController::init() {
    if (CMapEntity_Player* d = doctor()) {
        d->setAlpha(-1.0f, true);
        d->setColor(1.0f, 1.0f, 1.0f, true);
        d->walkSpeed = walkSpeedForUpgrade(ownedUpgradeLevel(kUpgradeWalkSpeed));
    }
    actionQueue = CMapEntity_FrontaAkci::require(collection());
}

void CPlayerController::handleEvent(const InputEventRecord& event) {
    if (event.type != K_EVENT_MOUSEDOWN) return;
    CMapEntity_FrontaAkci* queue = actionQueue.get();
    if (!queue) return;
    // A right click asks the queue to clear itself and never becomes a walk.
    if (event.button == K_BUTTON_RIGHT) {
        queue->setClearRequest(true);
        return;
    }
    if (event.button != K_BUTTON_LEFT) return;
    // What was clicked is taken from the cursor entity's contacts, not from coordinates in the
    // event.
    const CMapEntity* cursor = collection() ? collection()->findByTypeId(kCursorTypeId) : nullptr;
    if (!cursor) return;
    std::vector<CMapEntity*> touched;
    for (const auto& ref : cursor->contacts())
        if (CMapEntity* e = ref.get()) touched.push_back(e);
    if (touched.empty()) return;

    // These flags gather over all touched entities, because some clicks are refused or allowed by
    // the combination. onlyInHands starts true and is cleared by the first holder that isn't a
    // hand.
    bool bed = false, self = false, germ = false, contained = false, onlyInHands = true;
    const CMapEntity_PacientClass* patient = nullptr;
    for (const CMapEntity* e : touched) {
        if (e->kind() == 13) bed = true;
        if (e->typeId() == CMapEntity_Player::kTypeId) self = true;
        if (e->kind() == 27) germ = true;
        if (e->kind() == 17) return;
        if (ignoredByWalkClick(e->typeId())) return;
        if (e->kind() == 23 || e->kind() == 28 || e->kind() == 36) return;
        // A panel of the first day (a tutorial step or a tip after it) covers the ward like the status
        // panel: a press on it is the panel's, not a walk to the floor under it.
        if (isFirstDayPanel(*e)) return;
        if (e->kind() == 15)
            if (auto* p = dynamic_cast<const CMapEntity_PacientClass*>(e)) patient = p;
        if (const CMapEntity* holder = e->container()) {
            contained = true;
            if (holder->typeId() != CMapEntity_Player::kLeftHand &&
                holder->typeId() != CMapEntity_Player::kRightHand)
                onlyInHands = false;
        }
    }
    // A click on the doctor goes nowhere unless a bed is touched as well, so a bed he is standing
    // in front of can still be chosen. The same exception holds for the germs below.
    if (self && !bed) return;
    if (germ && !bed) return;
    // The contained flag is needed too: with nothing held among the touched entities, onlyInHands
    // is still true and every plain floor click would be dropped.
    if (contained && onlyInHands) return;
    if (patient && patient->phase != kInBed && patient->phase != kLeaving && patient->phase != kGettingUp &&
        patient->phase != kMonkeyOn)
        return;

    int32_t cellX = cellOf(cursor->x());
    int32_t cellY = cellOf(cursor->y());
    // Starts from the clicked cell and lets each touched entity override it, the last one winning.
    // Within one entity a path-blocking holder beats its own use point, and the bed of a patient
    // lying in it beats both.
    for (const CMapEntity* e : touched) {
        if (useX(e) != 0 && useY(e) != 0) {
            cellX = cellOf(e->x() + static_cast<float>(useX(e)));
            cellY = cellOf(e->y() + static_cast<float>(useY(e)));
        }
        if (const CMapEntity* holder = e->container(); holder && holder->blocksPath()) {
            cellX = cellOf(holder->x() + static_cast<float>(useX(holder)));
            cellY = cellOf(holder->y() + static_cast<float>(useY(holder)));
        }
        if (e->kind() == 15)
            if (auto* p = dynamic_cast<const CMapEntity_PacientClass*>(e); p && p->phase == kInBed)
                if (const CMapEntity* inBed = p->bed.get()) {
                    cellX = cellOf(inBed->x() + static_cast<float>(useX(inBed)));
                    cellY = cellOf(inBed->y() + static_cast<float>(useY(inBed)));
                }
    }
    auto walk = std::make_unique<CQueuedAction>(this, ACTION_WALK, 3);
    // Stored as the centre of the cell in pixels: a use point at x 140 lies in cell 4 and becomes
    // 144.
    walk->addTarget(cellX * kCell + kCell / 2);
    walk->addTarget(cellY * kCell + kCell / 2);
    queue->enqueue(std::move(walk));
}

void CPlayerController::computeFeet(float& x, float& y) const {
    const CMapEntity_Player* d = doctor();
    const TSFrame* frame = d ? d->currentFrame() : nullptr;
    // Without a frame the output arguments keep their old values, so callers must have set them
    // beforehand.
    if (!frame) return;
    const auto px = static_cast<int16_t>(d->x());
    const auto py = static_cast<int16_t>(d->y());
    // The feet are the middle of the frame's base rectangle: position 100, base offset 10 and
    // width 24 give 122.
    x = static_cast<float>(frame->baseX() + px) + static_cast<float>(frame->baseWidth()) / 2.0f;
    y = static_cast<float>(frame->baseY() + py) + static_cast<float>(frame->baseHeight()) / 2.0f;
}

void CPlayerController::refreshFeet() {
    computeFeet(feetX, feetY);
}

bool CPlayerController::hasArrived() const {
    const CMapEntity_Player* d = doctor();
    if (!d) return false;
    // Below one step per 20 ms the step shrinks under the tolerance at which the path step already counts
    // the doctor as near: a doctor stopped a few pixels off his cell centre would then neither walk nor
    // arrive. The arrival tolerance therefore never drops below that near tolerance.
    const float step = std::max(speedFactorNow(), 1.0f) * d->speedMultiplier * d->walkSpeed;
    // Both axes have to be within one step. With speedFactor 0.5 and a pace of 7 the tolerance is
    // 7, not 3.5.
    return static_cast<float>(std::abs(d->targetX - static_cast<int32_t>(feetX))) <= step &&
           static_cast<float>(std::abs(d->targetY - static_cast<int32_t>(feetY))) <= step;
}

bool CPlayerController::isAtUsePoint(const CMapEntity* e) {
    // Refreshes feetX and feetY as a side effect, even for a null entity. Near means less than
    // half a cell, 16 pixels, on both axes.
    refreshFeet();
    if (!e) return false;
    return std::abs(static_cast<int32_t>(feetX - (e->x() + static_cast<float>(useX(e))))) < 16 &&
           std::abs(static_cast<int32_t>(feetY - (e->y() + static_cast<float>(useY(e))))) < 16;
}

void CPlayerController::arrive() {
    CMapEntity_Player* d = doctor();
    doctorBoredTimer.setPeriod(boredPeriod());
    doctorBoredTimer.restart();
    d->stopAnimation();
    d->setFrameAt(0, gameNow());
    // Set from the idle or walking frame, after update has cleared the flag, so it is still there
    // when the next update chooses an action.
    justArrived = 1;
    if (CEventLog::enabled()) {
        refreshFeet();
        CEventLog::record("doctor at " + std::to_string(cellOf(feetX)) + " " + std::to_string(cellOf(feetY)));
    }
    // -1 on both axes means no target and lets update take the next walk from the queue.
    d->targetX = -1;
    d->targetY = -1;
    d->stopAnimation();
}

void CPlayerController::update() {
    CMapEntity_Player* d = doctor();
    CMapEntity_FrontaAkci* queue = actionQueue.get();
    if (!d || !queue) return;
    // The finished walk has to leave the queue before the check below, or the same target would be
    // taken again.
    if (justArrived) queue->remove(this, ACTION_WALK);
    if (queue->isHead(this, ACTION_WALK) && d->targetX == -1 && d->targetY == -1)
        if (const std::vector<int32_t>* target = queue->find(this, ACTION_WALK);
            target && target->size() >= 2) {
            d->targetX = (*target)[0];
            d->targetY = (*target)[1];
        }
    // The order of these calls matters: an action chosen here is carried out further down in the
    // same update, and one that ends in idle lets the idle frame run right after it.
    if (d->doctorState == CMapEntity_Player::DoctorIdle) selectAction();
    runFetchingStates();
    if (d->doctorState == CMapEntity_Player::DoctorDeliverPrescriptions) deliverPrescriptions();
    if (d->doctorState == CMapEntity_Player::DoctorStartExamination) startExamination();
    if (d->doctorState == CMapEntity_Player::DoctorGiveMedicine) giveMedicine();
    if (d->doctorState == CMapEntity_Player::DoctorGiveItem) giveItem();
    if (d->doctorState == CMapEntity_Player::DoctorExamining) examining();
    // The arrival counts for one update. It must be cleared before the two frames below, since
    // they may set it for the next one.
    justArrived = 0;
    if (d->doctorState == CMapEntity_Player::DoctorIdle) idleFrame();
    if (d->doctorState == CMapEntity_Player::DoctorWalking) walkingFrame();
}

void CPlayerController::idleFrame() {
    CMapEntity_Player* d = doctor();
    const bool hasTarget = d->targetX != -1 || d->targetY != -1;
    if (hasTarget && hasArrived()) arrive();

    if (d->targetX == -1 && d->targetY == -1) {
        if (doctorBoredTimer.elapsed()) {
            boredPlaying = 1;
            doctorBoredTimer.setPeriod(boredPeriod());
            d->setFrameset("BORED" + std::to_string(1 + std::rand() % 3));
            d->setFrame(-1);
            d->playAnimation();
            for (uint16_t hand : {CMapEntity_Player::kLeftHand, CMapEntity_Player::kRightHand})
                if (CMapEntity* h = d->CMapEntity::findChildByTypeId(hand)) h->setFrameset("INVISIBLE");
        }
        const TSFrameset* set = d->currentFrameset();
        // When the bored animation has run out, the doctor goes back to his standing pose.
        if (boredPlaying && set && !set->isPlaying()) {
            d->setFrameset("DOWN");
            d->setFrame(-1);
            d->stopAnimation();
        }
    }

    refreshFeet();
    feetCellX = cellOf(feetX);
    feetCellY = cellOf(feetY);

    if (d->targetX == -1 && d->targetY == -1) return;
    const float tolerance = d->speedMultiplier * d->walkSpeed;
    // Already close enough, so no path is asked for; hasArrived never has a smaller tolerance than
    // this one, so it settles the arrival.
    if (static_cast<float>(std::abs(d->targetX - static_cast<int32_t>(feetX))) <= tolerance &&
        static_cast<float>(std::abs(d->targetY - static_cast<int32_t>(feetY))) <= tolerance)
        return;
    boredPlaying = 0;
    const auto wantX = static_cast<uint16_t>(d->targetX / kCell);
    const auto wantY = static_cast<uint16_t>(d->targetY / kCell);
    uint16_t usedX = wantX, usedY = wantY;
    const PathStep next = CPathFinder::getInstance()->findPath(
        static_cast<uint16_t>(feetCellX), static_cast<uint16_t>(feetCellY), wantX, wantY, usedX, usedY);
    // The path finder may settle on another cell than the one wanted. The target moves there, as
    // hasArrived would otherwise wait for a cell the doctor isn't being led to.
    if ((usedX != wantX || usedY != wantY) && usedX != CPathFinder::kNoCell) {
        d->targetX = usedX * kCell + kCell / 2;
        d->targetY = usedY * kCell + kCell / 2;
    }
    stepCellX = next.x;
    stepCellY = next.y;
    const int32_t dx = next.x - feetCellX;
    const int32_t dy = next.y - feetCellY;
    // Diagonal steps use the sideways pictures: a step of 1, -1 shows RIGHT. A next cell equal to
    // the current one leaves the frameset as it is.
    if (dx == 1 && dy >= -1 && dy <= 1)
        d->setFrameset("RIGHT");
    else if (dx == -1 && dy >= -1 && dy <= 1)
        d->setFrameset("LEFT");
    else if (dx == 0 && dy == -1)
        d->setFrameset("UP");
    else if (dx == 0 && dy == 1)
        d->setFrameset("DOWN");
    d->playAnimation();
    // Update tests for walking right after the idle frame, so the first step is made in this same
    // frame.
    d->doctorState = CMapEntity_Player::DoctorWalking;
}

void CPlayerController::walkingFrame() {
    CMapEntity_Player* d = doctor();
    // -1 marks a step already completed.
    if (stepCellX != -1 && stepCellY != -1) walkStep(stepCellX, stepCellY);
    // Worked out after the step, so entering or leaving a kPropadlinaTypeId entity changes the
    // pace from the next step on.
    d->speedMultiplier = d->findOverlapByTypeId(kPropadlinaTypeId) ? 0.5f : 1.0f;
    if (hasArrived()) {
        arrive();
        d->doctorState = CMapEntity_Player::DoctorIdle;
    }
}

void CPlayerController::walkStep(int32_t cellX, int32_t cellY) {
    CMapEntity_Player* d = doctor();
    if (!d || d->doctorState != CMapEntity_Player::DoctorWalking) return;
    const float tx = static_cast<float>(cellX * kCell + kCell / 2);
    const float ty = static_cast<float>(cellY * kCell + kCell / 2);
    float fx = 0.0f, fy = 0.0f;
    computeFeet(fx, fy);
    const float dx = tx - fx;
    const float dy = ty - fy;
    const float pace = d->speedMultiplier * d->walkSpeed;
    const float step = speedFactorNow() * pace;
    // An axis nearer than one step is left alone while the other catches up, which prevents
    // swinging back and forth across the centre.
    if (step <= std::fabs(dx)) d->moveX(tx >= fx ? pace : -pace);
    if (step <= std::fabs(dy)) d->moveY(ty >= fy ? pace : -pace);
    // Once both axes are within a step the doctor is set exactly on the cell centre. The remainder
    // is added to his position because the target is meant for the feet: 3 and -2 left moves him
    // by just that. Going idle then makes the next idle frame ask for the following cell.
    if (step > std::fabs(dx) && step > std::fabs(dy)) {
        d->setPosition(d->x() + dx, d->y() + dy);
        CLogger::getInstance()->log("Korekce X:" + std::to_string(dx));
        CLogger::getInstance()->log("Korekce Y:" + std::to_string(dy));
        stepCellX = -1;
        stepCellY = -1;
        d->stopAnimation();
        d->doctorState = CMapEntity_Player::DoctorIdle;
    }
    // Touching a tile breaks off the step, and the next idle frame looks for a path from where he
    // stands.
    if (!d->tileContacts().empty()) d->doctorState = CMapEntity_Player::DoctorIdle;
}

void CPlayerController::selectAction() {
    CMapEntity_Player* d = doctor();
    // The counter comes first, so a state set by the two selections after it replaces the
    // delivery.
    counter = d->findContactByKind(kCounterKind);
    if (counter) d->doctorState = CMapEntity_Player::DoctorDeliverPrescriptions;
    selectPatientCare();
    selectFetching();
}

void CPlayerController::deliverPrescriptions() {
    CMapEntity_Player* d = doctor();
    // One prescription is delivered per call. Back in idle and still touching the counter, the
    // doctor delivers the next one in a following update.
    d->doctorState = CMapEntity_Player::DoctorIdle;
    CMapEntity* desk = counter.get();
    CMapEntity* prescription = d->findChildByTypeId(kPrescriptionTypeId);
    if (!desk || !prescription) return;
    prescription->setVisible(false);
    d->giveEntityTo(desk, prescription, true);
    // The glow stays on while another prescription is in hand.
    if (!d->findChildByTypeId(kPrescriptionTypeId))
        if (auto* glowing = dynamic_cast<CMapEntity_Game*>(desk)) glowing->setGlowOn(false);
    if (CSoundManager* sounds = game() ? game()->soundManager() : nullptr) {
        sounds->playSound("PHARMACY_SEARCH");
        sounds->playSound("DOCTOR_DELIVERS_PRESCRIPTS");
    }
}

int32_t CPlayerController::chainBonus(int16_t kind) {
    // Another kind of action or a full chain of five starts over, so a sixth action in a row
    // counts as the first again.
    if (kind != chainKind || chainCount == 5) {
        chainCount = 0;
        chainKind = kind;
    }
    ++chainCount;
    if (CSoundManager* sounds = game() ? game()->soundManager() : nullptr) {
        if (chainCount == 2) sounds->playSound("CHAIN2");
        if (chainCount == 3) sounds->playSound("CHAIN3");
        if (chainCount == 4 || chainCount == 5) sounds->playSound("CHAIN4");
    }
    // The first action of a chain earns nothing, except for linen.
    if (chainCount <= 1 && kind != kLinenChainKind) return 0;
    const int32_t levelIndex = game() ? game()->levelIndex() : 0;
    // The integer division raises the base by 3 every second level: at levelIndex 5 it is 2 * 3 +
    // 25 = 31, and the third action in a row pays 93.
    const int32_t amount = chainCount * ((levelIndex / 2) * 3 + 25);
    // Without a current level nothing is booked, yet the amount is still returned for the floating
    // text.
    if (auto* level = dynamic_cast<CLevel_Game*>(CLevel::current()))
        level->addMoney(amount, kind == kLinenChainKind ? MoneySource::Cleanup : MoneySource::Chain);
    return amount;
}
