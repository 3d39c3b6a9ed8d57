/*
 * Moves a patient from the arrival couch through the examination chair and the colour bench into a
 * bed. update() runs once a frame and picks the step for the patient's phase; the step that
 * advances the phase also hands over the seat, chair or bed. The couch and bench steps share the
 * dragging: tryPickUp() stores the patient in the cursor's heldEntity, following() and dropping()
 * then read the mouse button, and a refused drop returns the patient to placeX and placeY.
 * handleEvent() turns clicks into queue entries that update() serves. init() has to come first,
 * because it finds the queue and the cursor.
 */
#include "PacientController.h"

#include "LevelGame.h"
#include "PacientClass.h"

#include <KInput.h>
#include <KMouse.h>
#include <core/Colours.h>
#include <core/GameContext.h>
#include <core/Logger.h>
#include <core/SharedFlags.h>
#include <core/SoundManager.h>
#include <engine/ActionQueue.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <equipment/Gauc.h>
#include <equipment/Kurzor.h>
#include <equipment/Postel.h>
#include <equipment/Tlakomer.h>
#include <equipment/Zidle.h>
#include <screens/DayDisplay.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {
constexpr uint16_t kCursorTypeId = 0;
constexpr uint16_t kNurseTypeId = 60;
constexpr uint16_t kBedKind = 13;
constexpr uint16_t kBlanketKind = 14;
constexpr uint16_t kPatientKind = 15;
constexpr uint16_t kChairKind = 17;
constexpr uint16_t kArrivalCouchKind = 22;
constexpr uint16_t kColourCouchKind = 24;
constexpr uint16_t kRailKind = 34;
constexpr uint16_t kPillowKind = 35;

std::unique_ptr<CTimer> gameTimer(uint32_t ms) {
    return std::make_unique<CTimer>(ms, false);
}

// A null couch gives a null table, so callers can pass the result of a search straight in and test
// once.
CSeatTable* seatsOf(CMapEntity* couch) {
    return dynamic_cast<CSeatTable*>(couch);
}
} // namespace

// The 3000 ms of symptomTimer is a placeholder until init() sets the period to the patient's own
// duration.
CPacientController::CPacientController(CMapEntity* entity, CMapEntitiesCollection* collection,
                                       CGameContext* game, std::string name)
    : CEntityController(entity, collection, game, std::move(name)), tickTimer(gameTimer(1500)),
      wearTimer(gameTimer(1500)), pressureTimer_(gameTimer(2500)), worseningTimer_(gameTimer(5000)),
      exitTimer(gameTimer(2000)), symptomTimer(gameTimer(3000)), zTimer(gameTimer(800)),
      boredTimer(gameTimer(2000)), pleasedTimer(gameTimer(2000)), medicineTimer(gameTimer(3000)) {}

// The timers are held by unique_ptr and cannot be shared, so a copy gets new ones instead of the
// source's progress. boredTimer draws its period from 2000 to 7499 ms, which keeps copies of one
// prototype from falling into step.
CPacientController::CPacientController(const CPacientController& other)
    : CEntityController(other), adjusterPauseSeen(other.adjusterPauseSeen), cuffMissed(other.cuffMissed),
      previewing(other.previewing), previewBed(other.previewBed), savedPhase(other.savedPhase),
      placeX(other.placeX), placeY(other.placeY), tickTimer(gameTimer(1500)), wearTimer(gameTimer(1500)),
      pressureTimer_(gameTimer(2500)), worseningTimer_(gameTimer(5000)), exitTimer(gameTimer(2000)),
      symptomTimer(gameTimer(3000)), zTimer(gameTimer(800)), pressureMaxPlayed(other.pressureMaxPlayed),
      yuckTint(other.yuckTint), yuckTintLevel(other.yuckTintLevel), headCopy(other.headCopy),
      mouseX(other.mouseX), mouseY(other.mouseY),
      boredTimer(gameTimer(2000 + static_cast<uint32_t>(std::rand() % 5500))), actionQueue(other.actionQueue),
      cursor(other.cursor), pleasedTimer(gameTimer(2000)), medicineTimer(gameTimer(3000)),
      heartsPulsing(other.heartsPulsing), quietSince(other.quietSince) {}

CPacientController::~CPacientController() = default;

std::unique_ptr<CEntityController> CPacientController::clone() const {
    return std::make_unique<CPacientController>(*this);
}

// Null when the controlled entity is not a patient; the steps called from update() rely on the
// test made there.
CMapEntity_PacientClass* CPacientController::patient() const {
    return dynamic_cast<CMapEntity_PacientClass*>(entity());
}

// Null when the running level is not a game level, so money, losses and colour choice are skipped
// there.
CLevel_Game* CPacientController::level() const {
    return dynamic_cast<CLevel_Game*>(CLevel::current());
}

// Scales the mood lost per tick: with patience 0.02 and the fallback 0.85 a tick asks for a loss
// of 0.017.
float CPacientController::difficulty() const {
    return game() ? game()->difficulty() : 0.85f;
}

void CPacientController::play(const std::string& key) const {
    if (game() && game()->soundManager()) game()->soundManager()->playSound(key);
}

// Returns null without a collection or a prototype of that name. Otherwise the new entity is
// handed to the collection and the returned pointer is only for adjusting it; the caller must not
// delete it.
CMapEntity* CPacientController::spawn(const std::string& name, float x, float y) const {
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    if (!collection() || !factory->hasPrototype(name)) return nullptr;
    std::unique_ptr<CMapEntity> created = factory->createEntity(name);
    created->setPosition(x, y);
    CMapEntity* raw = created.release();
    collection()->addEntity(raw);
    return raw;
}

// Without a collection the entity is destroyed here together with the parameter, so nothing leaks.
void CPacientController::addToLevel(std::unique_ptr<CMapEntity> created) const {
    if (created && collection()) collection()->addEntity(created.release());
}

// The result may be null, or an entity of another class if the prototype is not a bonus text; the
// text and tint are then left alone.
CMapEntity* CPacientController::spawnBonusText(float x, float y, const std::string& text, bool tinted) const {
    CMapEntity* created = spawn("BONUSTEXT", x, y);
    if (auto* bonus = dynamic_cast<CMapEntity_BonusText*>(created)) {
        bonus->setText(text);
        if (tinted) {
            bonus->red = 0.8f;
            bonus->green = 0.15f;
            bonus->blue = 0.5f;
        }
    }
    return created;
}

// Searches from the back, so of several contacts of the kind the one listed last wins. References
// whose entity is gone read as null and are passed over.
CMapEntity* CPacientController::cursorContactOfKind(uint16_t kind) const {
    CMapEntity_Kurzor* c = cursor.get();
    if (!c) return nullptr;
    const auto& contacts = c->contacts();
    for (auto it = contacts.rbegin(); it != contacts.rend(); ++it)
        if (CMapEntity* e = it->get(); e && e->kind() == kind) return e;
    return nullptr;
}

bool CPacientController::cursorTouchesPatient() const {
    CMapEntity_PacientClass* p = patient();
    return p && p->findContactByTypeId(kCursorTypeId) != nullptr;
}

void CPacientController::init() {
    CMapEntity_PacientClass* p = patient();
    if (!p) return;
    // The place a refused drop returns to. It is stored in whole pixels and taken again whenever
    // the patient moves on to the next seat.
    placeX = static_cast<int16_t>(p->x());
    placeY = static_cast<int16_t>(p->y());
    symptomTimer->setPeriod(static_cast<uint32_t>(p->duration));
    actionQueue = CMapEntity_FrontaAkci::require(collection());
    setFramesets("ILL1", true, false, false);
    p->playAnimation();
    p->refreshMeterBar();
    // May stay null in a level without a cursor; tryPickUp(), following() and dropping() test for
    // that, so dragging simply never starts.
    cursor = dynamic_cast<CMapEntity_Kurzor*>(collection()->findByTypeId(kCursorTypeId));
}

void CPacientController::handleEvent(const InputEventRecord& event) {
    CMapEntity_PacientClass* p = patient();
    if (!p || p->isDisabled()) return;
    // Moves are only remembered: follow() places the dragged patient from these values, and the
    // click mark below uses them too.
    if (event.type == K_EVENT_MOUSEMOVE) {
        mouseX = event.mouseX;
        mouseY = event.mouseY;
        return;
    }
    if (event.type != K_EVENT_MOUSEDOWN || event.button != K_BUTTON_LEFT) return;
    CMapEntity_FrontaAkci* queue = actionQueue.get();
    if (!queue) return;
    const bool touched = cursor && cursor->hasContact(p);
    const bool clickable =
        p->phase == InBed || p->phase == MonkeyOn || p->phase == GettingUp || p->phase == Leaving;
    // While clickTakenFlag is set, further clicks on the patient add nothing to the queue.
    if (clickable && !clickTakenFlag && touched) {
        queue->enqueue(std::make_unique<CQueuedAction>(this, ACTION_SELECT, 1));
        spawn("OK", static_cast<float>(mouseX + 9), static_cast<float>(mouseY + 24));
        clickTakenFlag = true;
        // A bed whose controller is not bound yet gets no select: it could never take it off the queue.
        if (CMapEntity* bed = p->bed.get(); bed && bed->controller())
            queue->enqueue(std::make_unique<CQueuedAction>(bed->controller(), ACTION_SELECT, 1));
    }
    // A left click elsewhere deselects this patient, whatever its phase. It cannot follow a select
    // from the same click, since that needs touched to be true.
    if (!touched) queue->enqueue(std::make_unique<CQueuedAction>(this, ACTION_DESELECT, 0));
}

// Gives the chosen parts one frameset name, so body and face can differ when called twice. A
// search that answers with the patient itself is not taken as a head or an arm.
void CPacientController::setFramesets(const std::string& name, bool head, bool arm, bool body) {
    CMapEntity_PacientClass* p = patient();
    if (!p) return;
    if (head)
        if (CMapEntity* h = p->findChildByKind(CMapEntity_PacientClass::kHeadKind); h && h != p)
            h->setFrameset(name);
    if (arm) {
        if (CMapEntity* a = p->findChildByKind(CMapEntity_PacientClass::kArmKind); a && a != p) {
            a->setFrameset(name);
            // Lying patients of body kinds 0 and 4 have the arm behind the body, at depth -1; in
            // the other cases it goes to 5, which also undoes the -1 when the patient gets up.
            const bool behind = name == "LYING" && (p->bodyKind == 0 || p->bodyKind == 4);
            a->setDepth(behind ? -1 : 5, false);
            p->updateContainedCopies();
        }
    }
    if (body) p->setFrameset(name);
}

// Counts by the bed's patient reference, which seatInBed() sets. A patient merely shown in a bed
// by showPreview() is not counted.
int32_t CPacientController::countOccupiedBeds() const {
    int32_t n = 0;
    if (!collection()) return 0;
    for (CMapEntity* e : collection()->entities())
        if (auto* bed = dynamic_cast<CMapEntity_PostelClass*>(e);
            bed && bed->kind() == kBedKind && bed->patient)
            ++n;
    return n;
}

void CPacientController::queueDeselect() {
    if (CMapEntity_FrontaAkci* queue = actionQueue.get())
        queue->enqueue(std::make_unique<CQueuedAction>(this, ACTION_DESELECT, 0));
}

// ---- Dragging

bool CPacientController::tryPickUp(bool ignoreLock) {
    CMapEntity_PacientClass* p = patient();
    CMapEntity_Kurzor* c = cursor.get();
    if (!p || !c) return false;
    // The cursor holds one entity at a time, so a patient cannot be picked up while another is
    // being carried.
    if (!cursorTouchesPatient() || !KMouse::isLeftButtonDown() || c->heldEntity || !p->isActive())
        return false;
    if (!ignoreLock && p->isDisabled()) return false;
    c->heldEntity = p;
    c->setFrameAt(1, CFakeTime::getInstance()->ms);
    // Raised while carried; the drop code sets the depth back to 0.
    p->setDepth(2, false);
    return true;
}

// Differs from dropping() only in the button: for the held patient, button down means carried and
// button up means released. An inactive patient is neither.
bool CPacientController::following() const {
    CMapEntity_PacientClass* p = patient();
    CMapEntity_Kurzor* c = cursor.get();
    return p && c && c->heldEntity.get() == p && KMouse::isLeftButtonDown() && p->isActive();
}

// Call only after following() has returned true, because the cursor is used without a test.
void CPacientController::follow(int32_t extraX) {
    CMapEntity_PacientClass* p = patient();
    cursor->setFrameAt(1, CFakeTime::getInstance()->ms);
    FrameBox box;
    if (TSFrame* frame = p->currentFrame()) box = frame->actionBox();
    // Centres the action box on the mouse: with the mouse at 400, a box at x 10 of width 60 and
    // extraX 15, the patient goes to 400 - 30 - 10 + 15 = 375.
    const int32_t x = mouseX - box.width / 2 - box.x + extraX;
    p->setPosition(static_cast<float>(x), static_cast<float>(mouseY - 20));
    p->setDragged(true);
}

bool CPacientController::dropping() const {
    CMapEntity_PacientClass* p = patient();
    CMapEntity_Kurzor* c = cursor.get();
    return p && c && c->heldEntity.get() == p && !KMouse::isLeftButtonDown() && p->isActive();
}

// ---- The per-frame update

void CPacientController::update() {
    // The order of the steps decides what happens within one frame. A patient dropped on a chair
    // by arrivingStep() gets its first atChairStep() in the next frame, while one moved to the
    // bench by atChairStep() runs the bench step at once.
    CMapEntity_PacientClass* p = patient();
    if (!p) return;
    if (CMapEntity_FrontaAkci* queue = actionQueue.get()) {
        queue->serveSelection(this, p);
    }
    CMapEntity* hearts = p->findChildByTypeId(CMapEntity_PacientClass::kHeartsTypeId);
    if (hearts == p) hearts = nullptr;
    // A fall to a lower band starts a short pulse of the hearts, which runs until isPulseDone().
    // The pulse for a mood under 0.4 waits until that one has ended, so the two do not fight over
    // the scale.
    if (p->moodLevel() < p->previousMoodLevel()) heartsPulsing = 1;
    if (heartsPulsing && hearts) {
        hearts->pulseScale(0.6f, 2);
        if (hearts->isPulseDone()) heartsPulsing = 0;
    }
    if (p->mood() < 0.4f && !heartsPulsing && hearts) hearts->pulseScale(0.35f, -1);
    // An alpha of -1 means unset and draws as 1. It is also below 1, so it has to be excluded or
    // an ordinary patient would start fading.
    if (p->alpha() < 1.0f && p->alpha() != -1.0f) p->fade(0.02f, true);

    atChairStep();
    arrivingStep();
    if (p->phase == OnColourCouch) {
        onColourCouchStep();
        // A patient lost on the bench has been cleaned up already.
        if (p->isDead()) return;
    }
    escapingStep();
    // When the monkey is gone the earlier phase comes back. This stands before the bed checks so
    // that the restored phase gets its step in the same frame.
    if (p->phase == MonkeyOn && !p->monkey) p->phase = static_cast<uint8_t>(savedPhase);
    if (p->phase == InBed) inBedStep();
    if (p->phase == GettingUp) gettingUpStep();
    if (p->phase == Leaving) leavingStep();
    closingSteps();
}

// ---- Arrival couch and examination chair

void CPacientController::leaveUnserved(uint16_t couchKind) {
    // The sound, the sign and the seat all need the patient, so they come before removeEntity().
    // couchKind must name the couch the patient sits on, or its seat would stay taken.
    CMapEntity_PacientClass* p = patient();
    play(p->exitAngrySound());
    spawn("NAPISLOST", p->x() - 65, p->y() - 30);
    if (CSeatTable* seats = seatsOf(collection()->findLastByKind(couchKind))) seats->freeSeat(p);
    removeEntity();
    if (CLevel_Game* l = level()) l->addLost();
}

// Centres the patient's base box on the chair's and puts its height above the middle of the
// chair's base. With the chair at x 200, its box at 10 and 60 wide, and a patient box 40 wide, x
// is 210 + 30 - 20 = 220.
void CPacientController::snapOntoChair(CMapEntity* chair) {
    CMapEntity_PacientClass* p = patient();
    FrameBox cb, pb;
    if (TSFrame* f = chair->currentFrame()) cb = f->baseBox();
    if (TSFrame* f = p->currentFrame()) pb = f->baseBox();
    const int32_t x =
        static_cast<int32_t>(chair->x() + static_cast<float>(cb.x)) + cb.width / 2 - pb.width / 2;
    const float y = chair->y() + static_cast<float>(cb.y) + static_cast<float>(cb.height) / 2.0f -
                    static_cast<float>(pb.height);
    p->setPosition(static_cast<float>(x), y);
}

void CPacientController::arrivingStep() {
    CMapEntity_PacientClass* p = patient();
    if (p->phase != Arriving) return;
    setFramesets(cursorTouchesPatient() ? "ILL2WAITING" : "ILL1", true, false, false);
    // Comparing with exactly 0 works because changeMood() keeps the mood within 0..1, so a loss
    // past the bottom ends on 0.
    if (p->mood() == 0.0f) leaveUnserved(kArrivalCouchKind);
    if (tickTimer->elapsed()) {
        p->changeMood(-(p->patience * difficulty()));
        p->updateHearts();
    }
    tryPickUp(false);
    // The chairs matter only while the patient is held; every waiting patient runs this each frame.
    std::vector<CMapEntity_DiagnosticTool*> chairs;
    if (following() || dropping())
        for (CMapEntity* e : collection()->entities())
            if (e->kind() == kChairKind)
                if (auto* chair = dynamic_cast<CMapEntity_DiagnosticTool*>(e)) chairs.push_back(chair);
    if (following()) {
        follow(0);
        for (CMapEntity_DiagnosticTool* chair : chairs)
            chair->setGlowOn(true);
        // Only shows where the patient would sit: the next follow() puts it back under the mouse,
        // and the chair is not claimed before the drop.
        if (CMapEntity* chair = cursorContactOfKind(kChairKind)) snapOntoChair(chair);
    }
    if (!dropping()) return;
    p->setDepth(0, false);
    for (CMapEntity_DiagnosticTool* chair : chairs)
        chair->setGlowOn(false);
    // Let go before the drop is judged, so the cursor is free whether the chair is accepted or
    // not.
    cursor->heldEntity = nullptr;
    auto* chair = dynamic_cast<CMapEntity_DiagnosticTool*>(cursorContactOfKind(kChairKind));
    CSeatTable* bench = seatsOf(collection()->findLastByKind(kColourCouchKind));
    // The bench must have a free seat already, although the patient goes there only after the
    // examination. A refused patient has kept its couch seat and returns to it.
    if (!chair || chair->taken || !bench || !bench->hasFreeSeat()) {
        p->setPosition(placeX, placeY);
        setFramesets("FRAMESET1", false, false, true);
        return;
    }
    queueDeselect();
    // The flag and the patient's chair reference belong together: moveToColourCouch() reaches the
    // chair through the reference to clear the flag.
    chair->taken = true;
    p->chair = chair;
    snapOntoChair(chair);
    p->phase = AtChair;
    p->setClickable(true);
    p->setDraggable(false);
    // The couch seat is given up only now that the chair is certain.
    if (CSeatTable* couch = seatsOf(collection()->findLastByKind(kArrivalCouchKind))) couch->freeSeat(p);
    setFramesets("ILL1", true, false, false);
    bool allTaken = true;
    for (CMapEntity_DiagnosticTool* c : chairs)
        allTaken = allTaken && c->taken;
    // Counted after this chair was marked, so the patient who fills the last one earns the bonus:
    // 2 chairs give 100, 3 give 150. A single chair gives nothing.
    if (chairs.size() >= 2 && allTaken && level())
        level()->addMoney(static_cast<int32_t>(chairs.size()) * 50);
    pressureTimer_->restart();
    if (CMapEntity* nurse = collection()->findByTypeId(kNurseTypeId)) {
        nurse->setFrameset("AKTIVNI");
        nurse->playAnimation();
    }
    if (CMapEntity_Tlakomer* gauge = chair->gauge.get()) {
        gauge->value = 0.0f;
        gauge->rising = true;
        gauge->setFullLight(false);
        gauge->riseStep = p->pressurespeed;
    }
}

void CPacientController::atChairStep() {
    CMapEntity_PacientClass* p = patient();
    if (p->phase != AtChair) return;
    auto* chair = dynamic_cast<CMapEntity_DiagnosticTool*>(p->chair.get());
    CMapEntity_Tlakomer* gauge = chair ? chair->gauge.get() : nullptr;
    // A patient in this phase must have a chair with a gauge, since all that follows reads it;
    // without one the game stops here.
    if (!gauge) fatalExit("Chair without gauge!", -1);
    // pressureMaxPlayed makes this happen once. Restarting the timer here gives the player the
    // full 2500 ms from the moment the gauge is full, not from when the patient sat down.
    if (gauge->full && !pressureMaxPlayed) {
        play("PRESSUREMAX");
        pressureMaxPlayed = 1;
        pressureTimer_->restart();
    }
    CMapEntity* nurse = collection()->findByTypeId(kNurseTypeId);
    auto nurseRests = [nurse] {
        if (!nurse) return;
        nurse->setFrameset("FRAMESET1");
        nurse->stopAnimation();
    };
    if (cursorTouchesPatient() && KMouse::isLeftButtonDown() && p->isActive() && gauge->full) {
        play("CUSTOMER_CUFF_GOOD");
        addToLevel(CMapEntity_PacientClass::createHeartIcon(*p));
        // A timely click asks for a gain of 0.4, before the charisma scaling: 0.5 would become
        // 0.9, and 0.65 stops at the upper limit of 1.
        p->changeMood(0.4f);
        p->updateHearts();
        gauge->setPressure(0.0f);
        nurseRests();
        if (CSeatTable* bench = seatsOf(collection()->findLastByKind(kColourCouchKind))) {
            if (bench->hasFreeSeat())
                moveToColourCouch();
            else
                cuffMissed = 1;
        }
        placeX = static_cast<int16_t>(p->x());
        placeY = static_cast<int16_t>(p->y());
    }
    // The click may have moved the patient on; the timer is polled all the same.
    if (pressureTimer_->elapsed() && pressureMaxPlayed && p->chair) {
        gauge->setPressure(0.0f);
        nurseRests();
        CSeatTable* bench = seatsOf(collection()->findLastByKind(kColourCouchKind));
        // With no free seat the patient stays at the chair; pressureMaxPlayed remains set, so a
        // later run of the timer tries again.
        if (bench && bench->hasFreeSeat()) {
            moveToColourCouch();
            play(cuffMissed ? "CUSTOMER_CUFF_GOOD" : "CUSTOMER_CUFF_BAD");
            cuffMissed = 0;
        }
        placeX = static_cast<int16_t>(p->x());
        placeY = static_cast<int16_t>(p->y());
    }
}

// Callers check for a free bench seat first, because the seat number is used here without a test.
void CPacientController::moveToColourCouch() {
    CMapEntity_PacientClass* p = patient();
    p->phase = OnColourCouch;
    p->setClickable(false);
    p->setDraggable(true);
    // Free the chair while the patient still refers to it; after the reset it could no longer be
    // reached.
    if (auto* chair = dynamic_cast<CMapEntity_DiagnosticTool*>(p->chair.get())) chair->taken = false;
    p->chair.reset();
    spawnBonusText(p->x() - 60, p->y(), p->diseaseName(), false);
    // The colour is chosen before the dust is made, since puffDust() tints the puffs with it.
    chooseColour();
    p->changeIntoPyjamas();
    CMapEntity* couch = collection()->findLastByKind(kColourCouchKind);
    if (CSeatTable* seats = seatsOf(couch)) {
        const int32_t seat = seats->seatPatient(p);
        const CSeatTable::Offset offset = seats->seatOffset(seat);
        p->setPosition(couch->x() + static_cast<float>(offset.x), couch->y() + static_cast<float>(offset.y));
        // Body kind 4 keeps the seat's x but takes a fixed height of 40 below the couch's top
        // instead of the seat's own.
        if (p->bodyKind == 4) p->setPosition(p->x(), couch->y() + 40);
    }
    puffDust();
}

// Picks the patient's colour, leaning towards colours of existing beds when luck is on or when,
// late in the level, the expected money falls short of the goal. The lists keep duplicates, so a
// colour on two beds is twice as likely as one on a single bed.
void CPacientController::chooseColour() {
    CMapEntity_PacientClass* p = patient();
    CLevel_Game* l = level();
    if (!l) return;
    std::vector<uint16_t> allBeds, freeBeds;
    float predicted = 0.0f;
    for (CMapEntity* e : collection()->entities()) {
        if (auto* bed = dynamic_cast<CMapEntity_PostelClass*>(e); bed && bed->kind() == kBedKind) {
            allBeds.push_back(bed->colourIndex);
            if (!bed->patient) freeBeds.push_back(bed->colourIndex);
        }
        if (auto* other = dynamic_cast<CMapEntity_PacientClass*>(e); other && other->kind() == kPatientKind)
            predicted += std::trunc(other->money * 150.0f * other->mood());
    }
    const int32_t maxColours = l->maxColors();
    const int32_t goal = l->moneyGoal();
    const int32_t money = l->money();
    const float f = l->timeFraction();
    auto any = [&] { return randomColourIndex(maxColours); };
    // An empty list gives any colour: a level without beds has no bed colour to offer.
    auto fromList = [&](const std::vector<uint16_t>& list) {
        return list.empty() ? any() : list[static_cast<size_t>(std::rand()) % list.size()];
    };
    // Luck overrides the time and money rules: a free bed's colour, or any bed's when none is
    // free.
    if (luckActive()) {
        p->setColour(fromList(freeBeds.empty() ? allBeds : freeBeds));
    } else if (f < 0.65f) {
        p->setColour(any());
    } else if (f < 0.85f) {
        // With 400 earned and 200 predicted the estimate is 400 + 2 * 200 = 800. Against a goal of
        // 900 the patient gets a bed's colour in one case of three, from all beds, occupied ones
        // included.
        const int32_t total = static_cast<int32_t>(static_cast<float>(money) + 2.0f * predicted);
        if (total < goal) {
            CLogger::getInstance()->log(
                "Helping, predpoklad skore(aktual)/potrebne:" + signedIntToString(total) + "(" +
                signedIntToString(money) + ") / " + signedIntToString(goal));
            p->setColour(std::rand() % 3 == 1 ? fromList(allBeds) : any());
        } else {
            p->setColour(any());
        }
    } else if (f <= 1.0f) {
        // Near the end the prediction weighs less: the same 400 and 200 give 640. Free beds are
        // preferred now, with a chance of one in two, rising to four in five once the fraction
        // reaches 1.
        const int32_t total = static_cast<int32_t>(static_cast<float>(money) + 1.2f * predicted);
        if (total < goal) {
            CLogger::getInstance()->log(
                "Helping 2, predpoklad skore(aktual)/potrebne faze:" + signedIntToString(total) + "(" +
                signedIntToString(money) + ") / " + signedIntToString(goal));
            const std::vector<uint16_t>& list = freeBeds.empty() ? allBeds : freeBeds;
            if (f < 1.0f)
                p->setColour(std::rand() % 2 == 1 ? fromList(list) : any());
            else
                p->setColour(std::rand() % 5 == 1 ? any() : fromList(list));
        } else {
            p->setColour(any());
        }
    }
}

// False unless the status bar holds the luck icon and the perkIconActive callback is installed and
// confirms it.
bool CPacientController::luckActive() const {
    constexpr uint16_t kStatusBarTypeId = 239;
    constexpr uint16_t kLuckIconTypeId = 297;
    CMapEntity* bar = collection() ? collection()->findByTypeId(kStatusBarTypeId) : nullptr;
    CMapEntity* icon = bar ? bar->findChildByTypeId(kLuckIconTypeId) : nullptr;
    return icon && icon != bar && perkIconActive && perkIconActive(icon);
}

void CPacientController::puffDust() {
    CMapEntity_PacientClass* p = patient();
    static constexpr int32_t offsets[8][2] = {{0, 20},   {25, 20}, {10, 15}, {35, 30},
                                              {-10, 45}, {25, 45}, {10, 55}, {35, 60}};
    // A colour index beyond the table falls back to entry 0 instead of reading past its end.
    const ColourRGB& c = colourTable[p->colourIndex < kColourTableSize ? p->colourIndex : 0];
    for (const auto& o : offsets)
        if (CMapEntity* puff =
                spawn("PRACH", p->x() + static_cast<float>(o[0]), p->y() + static_cast<float>(o[1])))
            puff->setColor(c.r, c.g, c.b, true);
}

// ---- Colour bench and bed

void CPacientController::showPreview(CMapEntity_PostelClass* bed) {
    // Lays the patient in the bed for show while it is still held. The bed's occupied flag and
    // patient reference stay untouched, so undoPreview() can take it all back.
    CMapEntity_PacientClass* p = patient();
    lastBusyTime = CFakeTime::getInstance()->ms;
    const int32_t yOff = p->bodyKind == 4 ? -7 : (p->bodyKind == 1 || p->bodyKind == 3) ? -8 : -9;
    layInBed(bed, yOff, 4);
    p->updateHearts();
    setFramesets("LYING", false, true, true);
    setFramesets("ILL3", true, false, false);
    previewing = 1;
    previewBed = bed;
}

// Makes the patient a child of the bed and the blanket a child of the patient. The depths build
// the stack: pillow 1, patient 2, blanket 3, rail as given; the head's 4 puts it above the blanket
// within the patient.
void CPacientController::layInBed(CMapEntity_PostelClass* bed, int32_t yOff, int32_t railDepth) {
    CMapEntity_PacientClass* p = patient();
    p->setRelativeX(38.0f, false);
    p->setRelativeY(static_cast<float>(yOff), false);
    bed->addEntity(p, false, true);
    if (CMapEntity* pillow = bed->findChildByKind(kPillowKind); pillow && pillow != bed)
        pillow->setDepth(1, false);
    p->setDepth(2, false);
    if (CMapEntity* blanket = bed->findChildByKind(kBlanketKind); blanket && blanket != bed) {
        // Cancels the patient's own offset so the blanket does not shift on the bed. With yOff -9
        // it gets -38 and 59, and 38 - 38 = 0 and -9 + 59 = 50 is the place
        // leaveBedKeepingBlanket() gives it back.
        blanket->setRelativeX(-38.0f, false);
        blanket->setRelativeY(static_cast<float>(50 - yOff), false);
        bed->giveEntityTo(p, blanket, false);
        blanket->setFrameset("OBSAZENE");
        blanket->setDepth(3, false);
    }
    if (CMapEntity* rail = bed->findChildByKind(kRailKind); rail && rail != bed)
        rail->setDepth(railDepth, false);
    if (CMapEntity* h = p->head(); h && h != p) h->setDepth(4, false);
    bed->updateContainedCopies();
    p->updateContainedCopies();
}

void CPacientController::leaveBedKeepingBlanket(CMapEntity_PacientClass* p, CMapEntity_PostelClass* bed) {
    CMapEntity* blanket = p->findChildByKind(kBlanketKind);
    if (blanket && blanket != p) {
        // The blanket returns to the bed before the patient is dropped; as the patient's child it
        // would otherwise leave with it.
        p->giveEntityTo(bed, blanket, false);
        blanket->setRelativeX(0.0f, false);
        blanket->setRelativeY(50.0f, false);
        blanket->setDepth(3, false);
    }
    bed->dropEntity(p);
    bed->updateContainedCopies();
}

void CPacientController::undoPreview() {
    CMapEntity_PacientClass* p = patient();
    previewing = 0;
    auto* bed = dynamic_cast<CMapEntity_PostelClass*>(previewBed.get());
    if (p && bed) {
        leaveBedKeepingBlanket(p, bed);
        // The bed's own values are set again, so its state does not change. The calls are for its
        // look: layInBed() switched the blanket to OBSAZENE and nothing else here switches it
        // back.
        bed->setClean(bed->clean != 0);
        bed->setColourIndex(bed->colourIndex);
    }
    // Runs even when the bed has vanished meanwhile, so the patient does not keep the lying pose.
    if (p) {
        setFramesets("FRAMESET1", false, true, true);
        setFramesets("ILL1", true, false, false);
    }
    previewBed.reset();
}

void CPacientController::sleepSound() {
    CMapEntity_PacientClass* p = patient();
    const bool first = std::rand() % 2 == 0;
    switch (p->bodyKind) {
    case 0:
        play(first ? "MALE_SLEEP1" : "MALE_SLEEP2");
        break;
    case 1:
        play(first ? "FEMALE_SLEEP1" : "FEMALE_SLEEP2");
        break;
    case 4:
        play(first ? "CHILD_SLEEP1" : "CHILD_SLEEP2");
        break;
    // Body kinds 2 and 3 have no sleeping sound.
    default:
        break;
    }
}

void CPacientController::onColourCouchStep() {
    CMapEntity_PacientClass* p = patient();
    if (p->mood() == 0.0f) {
        // The patient must be out of the bed, with the blanket returned, before it is removed.
        if (previewing) undoPreview();
        leaveUnserved(kColourCouchKind);
        // update() returns early for a dead patient, so the closing steps are run from here.
        closingSteps();
        return;
    }
    if (tickTimer->elapsed()) {
        p->changeMood(-(p->patience * difficulty()));
        p->updateHearts();
        if (p->moodLevel() < p->previousMoodLevel()) heartsPulsing = 1;
    }
    tryPickUp(false);
    if (following()) {
        follow(15);
        CMapEntity_PostelClass* candidate = nullptr;
        const auto& contacts = cursor->contacts();
        for (auto it = contacts.rbegin(); it != contacts.rend() && !candidate; ++it) {
            auto* bed = dynamic_cast<CMapEntity_PostelClass*>(it->get());
            if (!bed || bed->kind() != kBedKind || bed->isDisabled() || bed->occupied || !bed->clean)
                continue;
            CMapEntity* lying = bed->findChildByKind(kPatientKind);
            // During a preview the patient is itself a child of the bed. Without the test for p
            // the bed would stop being a candidate, and the preview would flicker on and off.
            if (lying == bed || lying == nullptr || lying == p) candidate = bed;
        }
        if (candidate) {
            // One bed is previewed at a time, so the old one is restored before the new one is
            // used. Staying over the same bed changes nothing.
            if (previewing && previewBed.get() != candidate) undoPreview();
            if (!previewing) showPreview(candidate);
        } else if (previewing) {
            undoPreview();
        }
    }
    if (!dropping()) return;
    cursor->heldEntity = nullptr;
    p->setDepth(0, false);
    auto* bed = dynamic_cast<CMapEntity_PostelClass*>(cursorContactOfKind(kBedKind));
    // The bed under the cursor must be the one previewed and fully visible; an alpha of -1 is
    // unset and counts as visible, while a bed still fading is refused.
    const bool accepted = bed && !bed->occupied && !bed->isDisabled() && bed->clean &&
                          (bed->alpha() == -1.0f || bed->alpha() == 1.0f) && previewing &&
                          previewBed.get() == bed;
    if (accepted) {
        // The preview is undone first so that seatInBed() starts with the blanket on the bed, and
        // layInBed() can hand it over anew.
        undoPreview();
        seatInBed(bed);
    } else {
        if (previewing) undoPreview();
        p->setPosition(placeX, placeY);
        setFramesets("FRAMESET1", false, true, true);
    }
    p->setDragged(false);
}

void CPacientController::seatInBed(CMapEntity_PostelClass* bed) {
    CMapEntity_PacientClass* p = patient();
    queueDeselect();
    bed->setOccupied(true);
    p->setClickable(true);
    p->setDraggable(false);

    // Compared before the bed takes the patient's colour below, after which the two would always
    // match.
    if (bed->colourIndex == p->colourIndex) {
        bed->colourChain += 1;
        // Matches in a row raise the factor to 5, and the next one starts again at 2. With a
        // colorbonus of 10 and a chain going from 2 to 3 the bonus is 30. A patient of another
        // colour sets the chain to 1.
        if (bed->colourChain > 5) bed->colourChain = 2;
        const float amount = p->colorbonus * static_cast<float>(bed->colourChain);
        spawnBonusText(bed->x(), bed->y() - 25, "COLOR BONUS +" + floatToString(amount), true);
        if (bed->colourChain > 1) {
            CMapEntity* chain =
                spawnBonusText(bed->x() - 20, bed->y() - 25, std::to_string(bed->colourChain) + "x", false);
            if (auto* text = dynamic_cast<CMapEntity_BonusText*>(chain);
                text && bed->colourIndex < kColourTableSize) {
                text->red = colourTable[bed->colourIndex].r;
                text->green = colourTable[bed->colourIndex].g;
                text->blue = colourTable[bed->colourIndex].b;
            }
            if (CLevel_Game* l = level()) l->addMoney(static_cast<int32_t>(amount));
        }
    } else {
        bed->colourChain = 1;
    }

    if (CSeatTable* bench = seatsOf(collection()->findLastByKind(kColourCouchKind))) bench->freeSeat(p);
    bed->setColourIndex(p->colourIndex);
    puffDust();
    play("RECOLOR");
    sleepSound();

    p->bed = bed;
    const CLevel_Game* l = level();
    // When the level's time is up, the moment is set 3 seconds ahead.
    quietSince = CFakeTime::getInstance()->ms + (l && l->isTimeUp() ? 3000u : 0u);
    // Set before the beds are counted below, so this patient counts towards a full ward.
    bed->patient = p;

    const int32_t yOff = p->bodyKind == 4 ? -7 : -10;
    layInBed(bed, yOff, 4);
    p->phase = InBed;
    p->illness = Sleeping;
    if (CMapEntitiesFactory::getInstance()->hasPrototype("BAR")) {
        CMapEntity* bar = CMapEntitiesFactory::getInstance()->createEntity("BAR").release();
        bar->setRelativeX(-14.0f, false);
        // Undoes the patient's offset as the blanket's does: with yOff -10 the bar sits at 16
        // within the patient, which is 6 within the bed, the same for all body kinds.
        bar->setRelativeY(static_cast<float>(6 - yOff), false);
        p->addEntity(bar, true, true);
    }
    setFramesets("LYING", false, true, true);
    setFramesets("ILL3", true, false, false);

    int32_t bedCount = 0;
    bool allTaken = true;
    for (CMapEntity* e : collection()->entities())
        if (auto* b = dynamic_cast<CMapEntity_PostelClass*>(e); b && b->kind() == kBedKind) {
            ++bedCount;
            allTaken = allTaken && b->patient;
        }
    if (bedCount > 0 && allTaken) {
        // The bonus shrinks with each time it is paid: 6 beds give 600, then 300, then 200. The
        // division drops fractions, so 4 beds give 133 the third time.
        const int32_t bonus = bedCount * 100 / static_cast<int32_t>(bedsFullBonusCount + 1);
        ++bedsFullBonusCount;
        if (CLevel_Game* lg = level()) lg->addMoney(bonus);
        spawnBonusText(350, 300, "BEDS FULL +" + signedIntToString(bonus), true);
    }
    p->updateHearts();
    // Comes after the bar was added above, so the new bar shows the current meter from the start.
    p->refreshMeterBar();
}
