/*
 * Drives the monkey that pesters patients, the generator that sends it and the repairman who mends
 * broken beds. A spawned monkey picks an occupied bed at random, falls onto it, rides the patient
 * while lowering the mood, and drops away when the doctor touches it or its time is up. The
 * repairman is dragged by the cursor onto a bed with no durability left and restores it in timed
 * steps. Stages are kept on the entities, timers and speeds in the controllers, and beds are
 * looked up through references at each use because a bed can vanish midway.
 */
#include "WardEvents.h"

#include "LevelGame.h"
#include "PacientClass.h"
#include "WardLife.h"

#include <KInput.h>
#include <KMouse.h>
#include <engine/EntitiesCollection.h>
#include <engine/Level.h>
#include <equipment/EventProps.h>
#include <equipment/Kurzor.h>
#include <equipment/Postel.h>

#include <cstdlib>

namespace {
constexpr uint16_t kDoctorTypeId = 7;
constexpr uint16_t kCursorTypeId = 0;
constexpr uint16_t kRailKind = 34;
constexpr uint16_t kAuraKind = 12;

// Gives null for a missing bed, an empty one and an occupant of another class alike, so callers
// need a single test for nobody there.
CMapEntity_PacientClass* patientIn(const CMapEntity_PostelClass* bed) {
    return bed ? dynamic_cast<CMapEntity_PacientClass*>(bed->patient.get()) : nullptr;
}
} // namespace

// ---- The monkey

COpickaController::COpickaController(CMapEntity* entity, CMapEntitiesCollection* collection,
                                     CGameContext* game, std::string name)
    : CEntityController(entity, collection, game, std::move(name)) {}

// Carries the target point and the speeds over, but not the target bed or the stay and hit timers,
// which start afresh in each bound copy.
COpickaController::COpickaController(const COpickaController& other)
    : CEntityController(other), targetX(other.targetX), targetY(other.targetY), fallSpeed(other.fallSpeed),
      leaveSpeedY(other.leaveSpeedY), leaveSpeedX(other.leaveSpeedX), leaveY(other.leaveY),
      alpha(other.alpha) {}

std::unique_ptr<CEntityController> COpickaController::clone() const {
    return std::make_unique<COpickaController>(*this);
}

void COpickaController::init() {
    if (CMapEntity* monkey = entity()) monkey->setAlpha(alpha, true);
}

void COpickaController::update() {
    auto* monkey = dynamic_cast<CMapEntity_Opicka*>(entity());
    // The monkey every level load draws off screen to load its pictures is already flagged for removal: it
    // must not walk the ward (its coin tosses would shift every later random draw).
    if (!monkey || monkey->isDead()) return;
    // One stage runs per update; a stage change made inside a handler takes effect on the next
    // call.
    switch (monkey->monkeyState) {
    case Choosing:
        choose();
        break;
    case Falling:
        fall();
        break;
    case Riding:
        ride();
        break;
    case Leaving:
        leave();
        break;
    default:
        break;
    }
}

void COpickaController::choose() {
    auto* monkey = static_cast<CMapEntity_Opicka*>(entity());
    for (CMapEntity* e : collection()->entities()) {
        // The coin is tossed for every entity visited, bed or not, before the other tests. Moving
        // it behind them would use fewer draws and shift all later random results.
        const bool heads = (std::rand() & 1) == 0;
        auto* bed = dynamic_cast<CMapEntity_PostelClass*>(e);
        // The first occupied bed to get heads wins, so the chances fall with the order in the
        // collection: 1/2, 1/4, 1/8. With three such beds the monkey finds none one time in eight.
        // A pause rejects every bed.
        if (!heads || CGlobals::getInstance()->paused || !bed || bed->kind() != wardlife::kBedKind ||
            !bed->patient)
            continue;
        // The landing point lies 30 right of and 95 above the bed's position: a bed at 200, 300
        // gives 230, 205, and the fall starts at 230, -100.
        targetX = bed->x() + 30.0f;
        targetY = bed->y() - 95.0f;
        monkey->monkeyState = Falling;
        monkey->setFrameset("JUMP");
        monkey->setPosition(targetX, -100.0f);
        targetBed = bed;
        wardlife::play(game(), "MONKEY_APPEARS");
        return;
    }
    // A monkey without a bed is dropped rather than kept for another try; the next one comes from
    // the generator.
    removeEntity();
}

// Remembers the height at which the drop begins, since leave measures its distance from there. It
// does not touch the patient's link to the monkey, so a caller that still has a patient must clear
// that first.
void COpickaController::startLeaving() {
    auto* monkey = static_cast<CMapEntity_Opicka*>(entity());
    leaveY = monkey->y();
    monkey->monkeyState = Leaving;
    monkey->setFrameset("DESTROYED");
}

void COpickaController::fall() {
    auto* monkey = static_cast<CMapEntity_Opicka*>(entity());
    monkey->moveY(fallSpeed);
    // The speed grows by 0.3 per update until it reaches 7, and y grows downwards, so the monkey
    // is above its target until the test below fails.
    if (fallSpeed < 7.0f) fallSpeed += 0.3f;
    if (monkey->y() <= targetY) return;
    // A bed that has gone in the meantime has no patient to land on either.
    if (CMapEntity_PacientClass* patient = patientIn(targetBed.get())) {
        // The patient is looked up on landing, not when the bed was chosen, because the bed may
        // have emptied during the fall. The link set here is undone in ride.
        patient->monkey = monkey;
        fallSpeed = 1.0f;
        monkey->setFrameset("RAJTUJE");
        monkey->monkeyState = Riding;
    } else {
        startLeaving();
    }
}

void COpickaController::ride() {
    auto* monkey = static_cast<CMapEntity_Opicka*>(entity());
    CMapEntity* doctor = monkey->findContactByTypeId(kDoctorTypeId);
    CMapEntity_PacientClass* patient = patientIn(targetBed.get());
    // Either event ends the ride, but the heart, the mood and the money are given only for the
    // doctor's touch. The sound plays after a timeout too.
    if (doctor || stayTimer.elapsed()) {
        if (patient) {
            // The link goes before the monkey starts to leave, so the patient does not keep
            // pointing at an entity that is about to be removed.
            patient->monkey = nullptr;
            if (doctor) {
                if (auto heart = CMapEntity_PacientClass::createHeartIcon(*patient))
                    collection()->addEntity(heart.release());
                patient->changeMood(0.25f);
                patient->updateHearts();
                wardlife::spawnBonusText(collection(), doctor->x() - 50.0f, doctor->y(),
                                         "MONKEY DEFEATED +80");
                // Without a current game level the money is skipped, while the patient's rewards
                // stand.
                if (auto* level = dynamic_cast<CLevel_Game*>(CLevel::current())) level->addMoney(80);
            }
        }
        startLeaving();
        wardlife::play(game(), "MONKEY_DEFEATED");
        return;
    }
    if (patient) {
        if (hitTimer.elapsed()) {
            // Each hit costs 0.16, so the 0.25 for a rescue makes up for about one and a half
            // hits.
            patient->changeMood(-0.16f);
            patient->updateHearts();
        }
    } else {
        // The patient left during the ride: the monkey goes with neither reward nor sound.
        startLeaving();
    }
}

void COpickaController::leave() {
    CMapEntity* monkey = entity();
    if (leaveSpeedY < 4.0f) leaveSpeedY += 0.2f;
    monkey->moveX(leaveSpeedX);
    monkey->moveY(leaveSpeedY);
    if (monkey->alpha() > 0.0f) monkey->fade(-0.01f, true);
    // Distance decides the removal, not the fade: a monkey that let go at y 205 is removed once it
    // is below 285, whatever its alpha.
    if (monkey->y() > leaveY + 80.0f) removeEntity();
}

// ---- The monkey's generator

COpickaGeneratorController::COpickaGeneratorController(CMapEntity* entity, CMapEntitiesCollection* collection,
                                                       CGameContext* game, std::string name)
    : CEntityController(entity, collection, game, std::move(name)) {}

COpickaGeneratorController::COpickaGeneratorController(const COpickaGeneratorController& other)
    : CEntityController(other) {}

std::unique_ptr<CEntityController> COpickaGeneratorController::clone() const {
    return std::make_unique<COpickaGeneratorController>(*this);
}

// Zero or a negative level value means none was given and falls back to 15000 ms; 6000 stays 6000.
uint32_t COpickaGeneratorController::monkeyPeriod(int32_t levelValue) {
    return levelValue > 0 ? static_cast<uint32_t>(levelValue) : 15000u;
}

void COpickaGeneratorController::update() {
    if (!entity() || !monkeyTimer.elapsed()) return;
    // The starting point is off screen and temporary, as choose moves the monkey above its bed.
    wardlife::spawn(collection(), "OPICKA", -136.0f, -120.0f);
    const CLevel* level = CLevel::current();
    // The level is asked again after every spawn, so a changed value applies from the next monkey
    // on.
    monkeyTimer.setPeriod(monkeyPeriod(level ? level->monkeyTimer() : 15000));
}

// ---- The repairman

CMapEntity_Opravar::CMapEntity_Opravar(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = 98, .name = "OPRAVAR", .sprite = "OPRAVAR", .playing = true}) {
    setDraggable(true);
}

// The bed under repair is not copied along with the working flag.
CMapEntity_Opravar::CMapEntity_Opravar(const CMapEntity_Opravar& source)
    : CMapEntity_Game(source), working(source.working) {}

std::unique_ptr<CMapEntity> CMapEntity_Opravar::clone() const {
    return std::make_unique<CMapEntity_Opravar>(*this);
}

COpravarController::COpravarController(CMapEntity* entity, CMapEntitiesCollection* collection,
                                       CGameContext* game, std::string name)
    : CEntityController(entity, collection, game, std::move(name)) {}

COpravarController::COpravarController(const COpravarController& other)
    : CEntityController(other), highlightOn(other.highlightOn) {}

std::unique_ptr<CEntityController> COpravarController::clone() const {
    return std::make_unique<COpravarController>(*this);
}

// Copies do not inherit the cursor reference, so each bound controller finds its own here. Later
// uses test it, as there may be no cursor.
void COpravarController::init() {
    cursor =
        collection() ? dynamic_cast<CMapEntity_Kurzor*>(collection()->findByTypeId(kCursorTypeId)) : nullptr;
}

void COpravarController::handleEvent(const InputEventRecord& event) {
    // The position is stored for every event, before the filter below, because dragStep reads it
    // later from update.
    mouseX = static_cast<int16_t>(KMouse::getX());
    mouseY = static_cast<int16_t>(KMouse::getY());
    CMapEntity* man = entity();
    if (!man || event.type != K_EVENT_MOUSEDOWN || event.button != K_BUTTON_LEFT) return;
    // A left press on the man selects him, and a press anywhere else deselects him.
    man->setSelected(cursor && cursor->hasContact(man) ? 1 : 0);
}

void COpravarController::update() {
    auto* man = dynamic_cast<CMapEntity_Opravar*>(entity());
    if (!man) return;
    if (cursor && cursor->hasContact(man) && !wardlife::inDoctorsHand(man)) {
        highlightOn = 1;
        man->restartHighlight();
    }
    if (highlightOn) man->updateHighlight(0.03f, 0.3f, false);
    if (!man->working) dragStep(*man);
    // The flag is read again after dragStep, so a drop on a broken bed starts the repair in the
    // same update. While he works he cannot be dragged.
    if (man->working) repairStep(*man);
    // A man removed while held must not stay in the cursor's hand.
    if (man->isDead())
        if (CMapEntity_Kurzor* c = cursor.get(); c && c->heldEntity.get() == man) c->heldEntity.reset();
}

void COpravarController::dragStep(CMapEntity_Opravar& man) {
    CMapEntity_Kurzor* c = cursor.get();
    const bool touches = man.findContactByTypeId(kCursorTypeId) != nullptr;
    switch (wardlife::drag(man, c, touches, mouseX, mouseY)) {
    case wardlife::DragStep::None:
        break;
    case wardlife::DragStep::Following:
        if (CMapEntity* over = c->findContactByKind(wardlife::kBedKind)) {
            // Over any bed he snaps to the working place beside it as a preview; whether the bed
            // needs him is checked on the drop.
            man.setPosition(over->x() + 105.0f, over->y());
            man.setFrameset("WORK");
        } else {
            man.setFrameset("FRAMESET1");
        }
        break;
    case wardlife::DragStep::Dropped: {
        auto* bed = dynamic_cast<CMapEntity_PostelClass*>(c->findContactByKind(wardlife::kBedKind));
        // Only a durability of exactly 0 counts as broken. A worn bed or a drop beside the beds
        // sends him home.
        if (!bed || bed->durability() != 0) {
            man.setPosition(kHomeX, kHomeY);
            man.setFrameset("FRAMESET1");
        } else {
            man.repairBed = bed;
            man.setPosition(bed->x() + 105.0f, bed->y());
            wardlife::play(game(), "BED_FIXED");
            man.setFrameset("WORK");
            man.playAnimation();
            man.working = 1;
        }
        man.setDragged(false);
        break;
    }
    }
}

void COpravarController::repairStep(CMapEntity_Opravar& man) {
    CMapEntity_PostelClass* bed = man.repairBed.get();
    if (!bed) {
        // The bed went while he worked on it: nothing is left to mend.
        man.setPosition(kHomeX, kHomeY);
        man.setFrameset("NUDA");
        man.working = 0;
        return;
    }
    if (!repairTimer.elapsed()) return;
    // Reducing by a negative amount adds 10. From 0, the tenth step brings the bed to 100, the
    // first value past the test below, and ends the repair.
    bed->reduceDurability(-10);
    if (bed->durability() <= 99) return;
    if (CMapEntity_PacientClass* patient = patientIn(bed)) {
        patient->changeMood(0.25f);
        if (auto heart = CMapEntity_PacientClass::createHeartIcon(*patient))
            collection()->addEntity(heart.release());
    }
    man.setPosition(kHomeX, kHomeY);
    man.setFrameset("NUDA");
    bed->setFrameset("FRAMESET1");
    // The rail and the aura are separate parts with framesets of their own. The search can hand
    // back the bed itself, which was already reset.
    for (uint16_t kind : {kRailKind, kAuraKind})
        if (CMapEntity* part = bed->findChildByKind(kind); part && part != bed)
            part->setFrameset("FRAMESET1");
    // Passing the bed its own values changes no state but applies its cleanliness and colour
    // again, so both calls must follow the reset to FRAMESET1.
    bed->setClean(bed->clean != 0);
    bed->setColourIndex(bed->colourIndex);
    man.working = 0;
}

// ---- The litter generator

COdpadkyGeneratorController::COdpadkyGeneratorController(CMapEntity* entity,
                                                         CMapEntitiesCollection* collection,
                                                         CGameContext* game, std::string name)
    : CEntityController(entity, collection, game, std::move(name)) {}

// Only the base is copied, so each bound generator counts with a fresh litterTimer.
COdpadkyGeneratorController::COdpadkyGeneratorController(const COdpadkyGeneratorController& other)
    : CEntityController(other) {}

std::unique_ptr<CEntityController> COdpadkyGeneratorController::clone() const {
    return std::make_unique<COdpadkyGeneratorController>(*this);
}

void COdpadkyGeneratorController::update() {
    if (litterTimer.elapsed()) litterTimer.setPeriod(15000);
}
