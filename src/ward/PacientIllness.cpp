// The patient in bed: its illness, what reaches it in bed, running away, getting up, paying and leaving.
#include "LevelGame.h"
#include "ObtiznostAdjuster.h"
#include "PacientClass.h"
#include "PacientController.h"
#include "PatientParts.h"

#include <KMouse.h>
#include <core/GameContext.h>
#include <core/Logger.h>
#include <core/PlayerProgress.h>
#include <engine/ActionQueue.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <equipment/Kurzor.h>
#include <equipment/Postel.h>
#include <equipment/Tlakomer.h>
#include <equipment/Zidle.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr uint16_t kBedKind = 13;
constexpr uint16_t kBlanketKind = 14;
constexpr uint16_t kItemKind = 18;
constexpr uint16_t kAuraKind = 12;
constexpr uint16_t kRailKind = 34;
constexpr uint16_t kMedicineTypeId = 46;
constexpr uint16_t kRedLampTypeId = 248;
constexpr uint16_t kGreenLampTypeId = 252;
constexpr uint16_t kGermCloudTypeId = 261;
constexpr uint16_t kNotesTypeId = 269;
constexpr uint16_t kWornBedTypeId = 77;
constexpr uint16_t kMedicineUpgradeTypeId = 67;

uint32_t now() {
    // Game clock in milliseconds. All the quiet, busy and call times in this code are readings of
    // it, so they can be subtracted from each other.
    return CFakeTime::getInstance()->ms;
}

// "MALE_", "FEMALE_" or "CHILD_" for the body kinds that have voices; big men and big women have none.
const char* voiceOf(uint16_t bodyKind) {
    switch (bodyKind) {
    case 0:
        return "MALE_";
    case 1:
        return "FEMALE_";
    case 4:
        return "CHILD_";
    default:
        return nullptr;
    }
}

// A contained entity (never the entity itself) of that type id or kind.
CMapEntity* childByTypeId(CMapEntity* e, uint16_t typeId) {
    CMapEntity* c = e ? e->findChildByTypeId(typeId) : nullptr;
    return c == e ? nullptr : c;
}
CMapEntity* childByKind(CMapEntity* e, uint16_t kind) {
    CMapEntity* c = e ? e->findChildByKind(kind) : nullptr;
    return c == e ? nullptr : c;
}
} // namespace

// Null when the patient has no bed, or when what it refers to is not a bed entity; the steps below
// test for that before using it.
CMapEntity_PostelClass* CPacientController::bedOf() const {
    CMapEntity_PacientClass* p = patient();
    return p ? dynamic_cast<CMapEntity_PostelClass*>(p->bed.get()) : nullptr;
}

// The lamp is a child of the bed and stays there when off, only invisible. Without a bed or a lamp
// of that type nothing happens.
void CPacientController::setLamp(uint16_t typeId, bool on) {
    CMapEntity* lamp = childByTypeId(bedOf(), typeId);
    if (!lamp) return;
    if (on) {
        lamp->setAlpha(1.0f, true);
        lamp->pulseScale(0.6f, -1);
    } else {
        lamp->setAlpha(0.0f, false);
    }
}

// Lowers the illness meter, where 0 means cured. A better bed and a higher recoveryspeed speed it
// up, and difficulty slows it down. With base 0.092, bed factor 1, recoveryspeed 1 and difficulty
// 2, one call takes off 0.046.
void CPacientController::recover(float base) {
    CMapEntity_PacientClass* p = patient();
    CMapEntity_PostelClass* bed = bedOf();
    const CLevel_Game* l = level();
    float factor = 1.0f;
    // Once the day's time is up the remaining patients heal faster, so the ward empties: three
    // times as fast with up to three occupied beds, twice as fast with more.
    if (l && l->isTimeUp()) factor = countOccupiedBeds() <= 3 ? 3.0f : 2.0f;
    const float bedFactor = bed ? bed->recoveryFactor : 1.0f;
    p->changeMeter(-(factor * base * bedFactor / difficulty() * p->recoveryspeed));
}

// ---- Waking up

bool CPacientController::wakeTestA() const {
    CMapEntity_PacientClass* p = patient();
    const bool fired = p->wakeTimer && p->wakeTimer->elapsed();
    return fired || static_cast<float>(now() - lastBusyTime) > 5500.0f / difficulty();
}

// Needs more than two outbreak delays since this patient's quiet time: with the fallback of 5000
// ms that is over 10 seconds. startCalling() and the end of a medicine both start the wait again.
bool CPacientController::wakeTestB() const {
    const CLevel_Game* l = level();
    const int32_t delay = l ? l->outbreakDelay() : 5000;
    // Signed: a quiet time moved into the future keeps the patient quiet until then.
    return static_cast<int32_t>(now() - quietSince) > 2 * delay;
}

// Caps the calls of one patient: with outbreakmaxcount 2 the test passes at 0 and 1 calls made and
// fails at 2.
bool CPacientController::wakeTestC() const {
    CMapEntity_PacientClass* p = patient();
    return p->callsMade < p->outbreakmaxcount;
}

// At most two patients may call at the same time. The count goes by illness and not by phase,
// across the whole collection.
bool CPacientController::wakeTestD() const {
    int32_t calling = 0;
    for (CMapEntity* e : collection()->entities())
        // A caller counts whatever sits on it or takes it away: a monkey on a calling patient does not let
        // a third one call.
        if (auto* other = dynamic_cast<CMapEntity_PacientClass*>(e); other && other->illness == Calling)
            ++calling;
    return calling < 2;
}

// Spaces calls across the ward: lastCallTime is shared by all patients, so a call by one holds
// back the others for one outbreak delay.
bool CPacientController::wakeTestE() const {
    const CLevel_Game* l = level();
    const int32_t delay = l ? l->outbreakDelay() : 5000;
    return now() - lastCallTime > static_cast<uint32_t>(delay);
}

// Callers run the wake tests first; nothing is checked again here. From the next dispatch
// callingStep() takes over until help comes or the worsening timer fires.
void CPacientController::startCalling() {
    CMapEntity_PacientClass* p = patient();
    // One reading resets three waits: the gap between calls in wakeTestE(), the idle time in
    // wakeTestA() for every patient, and this patient's own quiet time.
    lastCallTime = lastBusyTime = quietSince = now();
    p->hasCalled = 1;
    p->illness = Calling;
    if (const std::string line = p->callSound(); !line.empty()) play(line);
    if (p->quickCallTimer) p->quickCallTimer->restart();
    symptomTimer->restart();
    setFramesets("ILL1", true, true, true);
    p->playAnimation();
    // The period is set anew for each call because other code may have changed it through
    // worseningTimer(). The player has 6500 ms from here.
    worseningTimer_->setPeriod(6500);
    worseningTimer_->restart();
}

// ---- In bed

void CPacientController::inBedStep() {
    CMapEntity_PacientClass* p = patient();
    CMapEntity_PostelClass* bed = bedOf();
    CMapEntity* hearts = childByTypeId(p, CMapEntity_PacientClass::kHeartsTypeId);

    if (CMapEntity* item = childByKind(p, kItemKind)) {
        // Taking the item out at once makes it count a single time; left inside, it would raise
        // the mood every frame.
        p->removeEntity(item);
        p->changeMood(0.4f);
        p->updateHearts();
        addToLevel(CMapEntity_PacientClass::createHeartIcon(*p));
        if (hearts) hearts->resetScale();
    }
    for (const EntityRef<CMapEntity>& contact : p->contacts()) {
        auto* cloud = dynamic_cast<CMapEntity_NemocnejBacily*>(contact.get());
        // The patient's own germs don't disgust it; callingStep() sets the owner on each cloud for
        // this test.
        if (!cloud || cloud->typeId() != kGermCloudTypeId || cloud->isDead() || cloud->owner.get() == p)
            continue;
        // While the head is still tinted from an earlier cloud, new ones are neither used up nor
        // felt, so a group of clouds costs 0.3 mood once and not once per cloud.
        if (yuckTint) break;
        if (const char* voice = voiceOf(p->bodyKind)) play(std::string(voice) + "YUCK");
        cloud->setDead();
        p->changeMood(-0.3f);
        p->updateHearts();
        addToLevel(p->createBlueHeart());
        yuckTint = 1;
        break;
    }
    for (const EntityRef<CMapEntity>& contact : p->contacts()) {
        CMapEntity* notes = contact.get();
        if (!notes || notes->typeId() != kNotesTypeId || notes->isDead()) continue;
        // Marked dead before the mood rises, so that the same notes are skipped next frame. The
        // loop stops after one, so several notes are used up one per frame.
        notes->setDead();
        p->changeMood(0.15f);
        p->updateHearts();
        break;
    }
    if (p->monkey) {
        // The phase is stored before MonkeyOn overwrites it; otherwise the state to return to
        // would be lost.
        savedPhase = p->phase;
        p->phase = MonkeyOn;
        if (p->illness == Resting) setFramesets("VERYBAD", true, false, false);
    }
    // The escape timer is polled only for a runner at rest, because a poll uses up the firing.
    // Ill, sleeping or paying patients therefore don't run.
    if (p->runner && p->illness == Resting && p->escapeTimer && p->escapeTimer->elapsed() && bed) {
        leaveBedKeepingBlanket(p, bed);
        p->setDepth(0, false);
        p->phase = Escaping;
        p->setClickable(false);
        p->setDraggable(true);
        setFramesets("FRAMESET1", false, true, false);
        setFramesets("RUNNING", false, false, true);
        setFramesets("ILL2", true, false, false);
        if (CMapEntity* bar = childByTypeId(p, CMapEntity_PacientClass::kMeterBarTypeId))
            bar->setAlpha(0.0f, true);
        p->playAnimation();
        p->setPosition(325.0f, p->y());
        // Start of the run, kept as whole pixels. escapingStep() puts the patient back here when a
        // drag ends anywhere but on its own bed.
        placeX = static_cast<int16_t>(p->x());
        placeY = static_cast<int16_t>(p->y());
        play(std::rand() % 2 == 0 ? "CUSTOMER_RUNS" : "CUSTOMER_RUNS_ALT");
        // Leaving here skips the illness steps and the mood check, which would otherwise overwrite
        // the Escaping phase or act on a patient no longer in bed.
        return;
    }
    if (bed && bed->typeId() == kWornBedTypeId && wearTimer->elapsed()) {
        // Each firing of the wear timer takes 2 from the durability. At 0 every later firing still
        // costs mood, while the breaking sound is held back once the bed shows "BROKEN".
        bed->reduceDurability(2);
        if (bed->durability() == 0) {
            const TSFrameset* shown = bed->currentFrameset();
            if (!shown || shown->name() != "BROKEN") play("BED_BREAKS");
            bed->setFrameset("BROKEN");
            if (CMapEntity* rail = childByKind(bed, kRailKind)) rail->setFrameset("BROKEN");
            if (CMapEntity* aura = childByKind(bed, kAuraKind)) aura->setFrameset("BROKEN");
            const CLevel_Game* l = level();
            p->changeMood(l && l->name() == "Day 31" ? -0.05f : -0.2f);
        }
    }
    if (yuckTint) {
        if (CMapEntity* h = p->head(); h && h != p) {
            h->setAlpha(1.0f, true);
            h->setColor(1.0f, yuckTintLevel, yuckTintLevel, true);
            // Green and blue climb from 0 to 1, so the head goes from red back to its normal
            // colour. At speed factor 1 that takes about 100 frames; at 0.5 it takes twice as
            // many, so the time stays the same.
            yuckTintLevel += 0.01f * CGlobals::getInstance()->speedFactor;
            if (yuckTintLevel >= 1.0f) {
                h->setColor(1.0f, 1.0f, 1.0f, true);
                yuckTintLevel = 0.0f;
                yuckTint = 0;
            }
        }
    }

    // A monkey that landed just now does not stop this frame's illness; from the next frame it holds it.
    if (p->phase == InBed || p->phase == MonkeyOn) {
        if (p->illness != Sleeping) p->hasCalled = 1;
        // Separate tests instead of a switch, so a change of illness can carry on in the same
        // frame if its step comes later: a sleeper that starts calling also runs callingStep()
        // now. A change to an earlier one, such as Calling to Sleeping, waits for the next frame.
        if (p->illness == Sleeping) sleepingStep();
        if (p->illness == Resting) restingStep();
        if (p->illness == WantsToPay) wantsToPayStep();
        if (p->illness == PleasedBeforeMedicine) pleasedStep();
        if (p->illness == TakingMedicine) takingMedicineStep();
        if (p->illness == Calling) callingStep();
        if (p->illness == AwaitingMedicine) awaitingMedicineStep();
    }
    // Being cured overrides calling, sleeping and resting, but a medicine under way is left to
    // finish, because takingMedicineStep() still has to remove the head copy. The green lamp tells
    // the player to collect.
    if (p->meter() == 0.0f && p->illness != TakingMedicine && p->illness != PleasedBeforeMedicine) {
        setLamp(kGreenLampTypeId, true);
        p->illness = WantsToPay;
        setFramesets("GIVEMONEY", true, true, true);
        p->playAnimation();
    }
    // Checked last, so running out of mood wins over everything above, even a patient that has
    // just become ready to pay.
    if (p->mood() == 0.0f) p->phase = GettingUp;
}

// Sleep is what follows an unanswered call. The patient heals slowly and, when all five wake tests
// pass, calls again.
void CPacientController::sleepingStep() {
    CMapEntity_PacientClass* p = patient();
    if (zTimer->elapsed())
        if (CMapEntity* z = spawn("Z", p->x() + 16, p->y() + 6)) z->setScale(0.15f);
    // Sleep heals at about a sixth of the resting rate and stops once the meter is at 0.5 or less,
    // so a patient left asleep can't be cured this way.
    if (tickTimer->elapsed() && p->meter() > 0.5f) recover(0.015f);
    if (symptomTimer->elapsed()) {
        // One time in three the sleeper stays silent, with or without a voice.
        const int r = std::rand() % 3;
        if (const char* voice = voiceOf(p->bodyKind); voice && r < 2)
            play(std::string(voice) + (r == 0 ? "SLEEP1" : "SLEEP2"));
    }
    const CLevel_Game* l = level();
    // The pause is tested before wakeTestA(), so the wake timer is not polled and its firing is
    // not spent. After time is up, the pause no longer holds sleepers back.
    if (outbreakPauseActive() && !(l && l->isTimeUp())) return;
    if (!wakeTestA()) return;
    if (!wakeTestB() || !wakeTestC()) return;
    // When two others already call, the quiet time starts over, so this patient waits two full
    // outbreak delays before trying again. A call made too recently also restarts its wake timer.
    if (!wakeTestD()) {
        quietSince = now();
    } else if (!wakeTestE()) {
        quietSince = now();
        if (p->wakeTimer) p->wakeTimer->restart();
    } else {
        startCalling();
    }
}

void CPacientController::restingStep() {
    CMapEntity_PacientClass* p = patient();
    if (boredTimer->elapsed()) {
        // A new random wait of 2000 to 7499 ms each time keeps patients from looking bored in
        // step.
        boredTimer->setPeriod(2000 + static_cast<uint32_t>(std::rand() % 5500));
        boredTimer->restart();
        p->setBored();
    }
    if (tickTimer->elapsed()) {
        recover(0.092f);
        p->updateHeadMood();
    }
    if (outbreakPauseActive()) return;
    // A nearly cured patient, with the meter at 0.28 or less, doesn't call any more and just heals
    // to the end. wakeTestA() stands first, so the wake timer is polled even then.
    if (!wakeTestA() || !(p->meter() > 0.28f) || !wakeTestB() || !wakeTestC()) return;
    const CLevel_Game* l = level();
    // A single patient in the ward, or any resting one after time is up, is not made to call. Here
    // quietSince stays as it is, unlike in sleepingStep(), so the patient can call as soon as the
    // ward allows it.
    if (!wakeTestD() || countOccupiedBeds() <= 1 || (l && l->isTimeUp())) {
        if (p->wakeTimer) p->wakeTimer->restart();
    } else if (!wakeTestE()) {
        quietSince = now();
        if (p->wakeTimer) p->wakeTimer->restart();
    } else {
        startCalling();
    }
}

void CPacientController::wantsToPayStep() {
    CMapEntity_PacientClass* p = patient();
    // Set every frame while the patient waits, so the idle time in wakeTestA() doesn't run out and
    // wake others while the player has something to do.
    lastBusyTime = now();
    if (tickTimer->elapsed()) {
        // Here patience is a rate of loss: a higher value makes the mood fall faster. With
        // patience 0.02 and difficulty 1.5 each tick costs 0.03.
        p->changeMood(-(p->patience * difficulty()));
        p->updateHearts();
        if (p->moodLevel() < p->previousMoodLevel()) heartsPulsing = 1;
    }
}

// Short show of thanks after fast service, entered from awaitingMedicineStep() and leading into
// the normal medicine step.
void CPacientController::pleasedStep() {
    setFramesets("ILIKEYOU", true, true, true);
    if (!pleasedTimer->elapsed()) return;
    patient()->illness = TakingMedicine;
    // Restarted because it has been running since the medicine arrived; without this the thanks
    // would cut into the drinking time.
    medicineTimer->restart();
    setFramesets("DRINKING", false, true, true);
    if (CMapEntity* copy = headCopy.get()) copy->setFrameset("ILL3WAITING");
    patient()->playAnimation();
}

// While the medicine timer runs, the ill head copy fades out over the recovered head fading in.
// When it fires, the meter drops and the patient rests again.
void CPacientController::takingMedicineStep() {
    CMapEntity_PacientClass* p = patient();
    symptomTimer->setPeriod(static_cast<uint32_t>(p->duration));
    setFramesets("DRINKING", false, true, true);
    // A fade step is already scaled by the speed factor: scaled twice, the heads would cross only part
    // of the way in the medicine's 3000 ms at high frame rates and jump at its end.
    if (CMapEntity* copy = headCopy.get()) copy->fade(-0.007f, true);
    CMapEntity* h = p->head();
    if (h && h != p) {
        // At speed factor 1 a full fade takes about 143 frames. The clean-up below sets full
        // opacity if the timer fires sooner.
        h->fade(0.007f, false);
        h->setFrameset("GOOD");
    }
    if (!medicineTimer->elapsed()) return;
    float bonus = 0.0f;
    if (CMapEntity_PacientClass::ownedUpgradeLevel) {
        const int32_t upgrade = CMapEntity_PacientClass::ownedUpgradeLevel(kMedicineUpgradeTypeId);
        // Level 0 gives 0.10 and level 1 gives 0.15; a negative level gives no bonus.
        if (upgrade >= 0) bonus = static_cast<float>(upgrade + 2) / 20.0f;
    }
    // The upgrade bonus is not scaled by recoveryspeed, but difficulty divides both. With
    // recoveryspeed 1, upgrade level 0 and difficulty 2, the meter falls by 0.11.
    p->changeMeter((-0.12f * p->recoveryspeed - bonus) / difficulty());
    if (h && h != p) {
        if (CMapEntity* copy = childByKind(h, CMapEntity_PacientClass::kHeadKind)) h->removeEntity(copy);
        if (h->alpha() != 1.0f) h->setAlpha(1.0f, false);
    }
    // The copy has been taken out of the head, so the reference is dropped before later code can
    // use it.
    headCopy.reset();
    quietSince = now();
    p->illness = Resting;
    setFramesets("LYING", false, true, true);
    p->updateContainedCopies();
}

// The patient keeps the red lamp lit and spreads symptoms until its illness is changed from
// outside or the worsening timer puts it to sleep.
void CPacientController::callingStep() {
    CMapEntity_PacientClass* p = patient();
    lastBusyTime = now();
    setLamp(kRedLampTypeId, true);
    // Symptoms stop after maxkaselcount. The timer is polled first, so its firings are still used
    // up after that.
    if (symptomTimer->elapsed() && p->coughCount < p->maxkaselcount) {
        if (p->symptomKind != 0) {
            ++p->coughCount;
            if (const char* voice = voiceOf(p->bodyKind)) play(std::string(voice) + "YUCK2B");
        }
        // Spawns one germ cloud just below the patient's top edge and gives it a direction. The
        // owner keeps it from disgusting its own source; if nothing was spawned, nothing is set.
        auto cloud = [&](int32_t dx, int32_t dy) {
            if (auto* c =
                    dynamic_cast<CMapEntity_NemocnejBacily*>(spawn("NEMOCNEJBACILY", p->x(), p->y() + 20))) {
                c->owner = p;
                c->dx = dx;
                c->dy = dy;
            }
        };
        switch (p->symptomKind) {
        case 1:
            play("COUGH");
            cloud(0, 2);
            break;
        case 2:
            cloud(2, 2);
            cloud(-2, 2);
            cloud(0, 2);
            break;
        case 3:
            spawn("BACILY", p->x(), p->y() + 20);
            break;
        case 4:
            cloud(2, 2);
            cloud(-2, 2);
            cloud(0, 2);
            cloud(0, -2);
            break;
        default:
            break;
        }
    }
    // No help came in time: mood falls, the illness grows and the patient falls asleep. With
    // recoveryspeed 1 and difficulty 2 the meter rises by 0.1.
    if (!worseningTimer_->elapsed()) return;
    // This step relights the lamp every frame while calling, so it has to be switched off on the
    // way out.
    if (CMapEntity* lamp = childByTypeId(bedOf(), kRedLampTypeId)) lamp->setAlpha(0.0f, false);
    p->changeMood(-0.3f);
    addToLevel(p->createBlueHeart());
    p->changeMeter(p->recoveryspeed * 0.2f / difficulty());
    if (p->wakeTimer) p->wakeTimer->restart();
    setFramesets("LYING", false, true, true);
    setFramesets("ILL3", true, false, false);
    p->illness = Sleeping;
    if (p->moodLevel() < p->previousMoodLevel()) heartsPulsing = 1;
    sleepSound();
}

// Mood drains as it does for a patient waiting to pay, until a medicine shows up among the
// patient's contained entities. Then the patient starts taking it, or says thanks first if it came
// quickly.
void CPacientController::awaitingMedicineStep() {
    CMapEntity_PacientClass* p = patient();
    if (CMapEntity* lamp = childByTypeId(bedOf(), kRedLampTypeId)) lamp->setAlpha(0.0f, false);
    lastBusyTime = now();
    if (tickTimer->elapsed()) {
        p->changeMood(-(p->patience * difficulty()));
        p->updateHearts();
    }
    CMapEntity* medicine = childByTypeId(p, kMedicineTypeId);
    if (!medicine) return;
    if (CMapEntity* bar = childByTypeId(p, CMapEntity_PacientClass::kMeterBarTypeId)) bar->restartHighlight();
    play(p->medsSound());
    lastBusyTime = quietSince = now();
    if (CMapEntity_PostelClass* bed = bedOf()) bed->setGlowOn(false);
    // Removed so that it can't be taken for a fresh medicine the next time this step runs.
    p->removeEntity(medicine);
    if (p->wakeTimer) p->wakeTimer->restart();
    setFramesets("LYING", true, true, true);
    p->updateHeadMood();
    CMapEntity* h = p->head();
    if (h && h != p) {
        // A second head of the same name is put on the real one, which turns invisible.
        // takingMedicineStep() fades between the two and removes the copy at the end.
        std::unique_ptr<CMapEntity> copy = CMapEntitiesFactory::getInstance()->createEntity(h->name());
        CMapEntity* raw = copy.release();
        h->addEntity(raw, true, true);
        raw->setDepth(6, false);
        raw->setAlpha(1.0f, true);
        h->setAlpha(0.0f, false);
        headCopy = raw;
    }
    p->illness = TakingMedicine;
    medicineTimer->restart();
    p->updateHeadMood();
    if (CMapEntity* copy = headCopy.get()) copy->setFrameset("ILL3WAITING");
    // The quick timer has not fired yet, so the service was fast: 0.35 mood, 50 money, and
    // PleasedBeforeMedicine replaces the TakingMedicine set above.
    if (p->quickMedicineTimer && !p->quickMedicineTimer->elapsed()) {
        if (CMapEntity* copy = headCopy.get()) copy->setFrameset("ILL1WAITING");
        p->changeMood(0.35f);
        p->updateHearts();
        addToLevel(CMapEntity_PacientClass::createHeartIcon(*p));
        spawnBonusText(p->x() - 50, p->y(), "FAST SERVICE +50", true);
        play("CHAIN2");
        if (CLevel_Game* l = level()) l->addMoney(50);
        p->illness = PleasedBeforeMedicine;
        pleasedTimer->restart();
        if (CMapEntity* hearts = childByTypeId(p, CMapEntity_PacientClass::kHeartsTypeId))
            hearts->resetScale();
    }
}

// ---- Running away

void CPacientController::escapingStep() {
    CMapEntity_PacientClass* p = patient();
    if (p->phase != Escaping) return;
    p->moveY(1.0f);
    CMapEntity_PostelClass* bed = bedOf();
    if (p->y() > 600.0f) {
        play(std::rand() % 2 == 0 ? "CUSTOMER_ESCAPES" : "CUSTOMER_ESCAPES_ALT");
        if (bed) {
            // The bed is freed by hand since the patient won't pass through gettingUpStep(). It is
            // left dirty, and its reference to the removed patient is cleared.
            bed->occupied = 0;
            bed->setClean(false);
            bed->patient.reset();
        }
        removeEntity();
        return;
    }
    tryPickUp(true);
    if (following()) {
        follow(15);
        if (bed) bed->setGlowOn(true);
        auto* under = dynamic_cast<CMapEntity_PostelClass*>(cursorContactOfKind(kBedKind));
        if (under && under == bed) {
            // Shown once on entering the bed and undone on leaving it, not every frame of the
            // hover.
            if (!previewing) {
                showPreview(bed);
                setFramesets("VERYGOOD", true, false, false);
            }
        } else if (previewing) {
            undoPreview();
            setFramesets("ILL2", true, false, false);
        }
    }
    if (!dropping()) return;
    // The cursor lets go before the outcome is known, so both branches leave it empty.
    cursor->heldEntity = nullptr;
    p->setDepth(0, false);
    auto* under = dynamic_cast<CMapEntity_PostelClass*>(cursorContactOfKind(kBedKind));
    // A capture needs the bed to be enabled and its preview to be showing at the moment of the
    // drop. The preview is undone before the patient is really laid down.
    if (under && under == bed && !bed->isDisabled() && previewing && previewBed.get() == bed) {
        undoPreview();
        queueDeselect();
        bed->setOccupied(true);
        layInBed(bed, p->bodyKind == 4 ? -7 : -10, 6);
        p->phase = InBed;
        p->illness = Resting;
        setFramesets("LYING", false, true, true);
        setFramesets("VERYGOOD", true, false, false);
        p->updateHeadMood();
        if (CMapEntity* bar = childByTypeId(p, CMapEntity_PacientClass::kMeterBarTypeId))
            bar->setAlpha(1.0f, true);
        bed->setGlowOn(false);
        // A captured runner gets a full escape period in bed before it can run again.
        if (p->escapeTimer) p->escapeTimer->restart();
        spawnBonusText(p->x() - 50, p->y(), "PATIENT CAPTURED +100", true);
        if (CLevel_Game* l = level()) l->addMoney(100);
    } else {
        if (previewing) undoPreview();
        // A missed drop costs the player the distance gained: the run starts again from the stored
        // spot.
        p->setPosition(placeX, placeY);
        if (bed) bed->setGlowOn(false);
        setFramesets("FRAMESET1", false, true, false);
        setFramesets("ILL2", true, false, false);
        setFramesets("RUNNING", false, false, true);
    }
    p->setDragged(false);
}

// ---- Leaving

void CPacientController::gettingUpStep() {
    CMapEntity_PacientClass* p = patient();
    exitTimer->restart();
    if (CMapEntity_PostelClass* bed = bedOf()) {
        CMapEntity* blanket = childByKind(p, kBlanketKind);
        // The blanket moves to the bed before the patient goes, or it would leave with the
        // patient. Its position and depth are then set relative to the bed.
        if (blanket) p->giveEntityTo(bed, blanket, false);
        bed->setOccupied(false);
        bed->setClean(false);
        bed->patient.reset();
        if (blanket) {
            blanket->setRelativeX(0.0f, false);
            blanket->setRelativeY(50.0f, false);
            blanket->setDepth(3, false);
        }
        p->setDepth(2, false);
        if (CMapEntity* pillow = childByKind(bed, 35)) pillow->setDepth(1, false);
        if (CMapEntity* h = p->head(); h && h != p) h->setDepth(4, false);
        bed->updateContainedCopies();
        p->updateContainedCopies();
    }
    // Mood decides how the patient leaves: cured with some mood left is a happy exit, while mood 0
    // is an angry one even with the meter at 0.
    if (p->meter() == 0.0f && p->mood() != 0.0f) {
        setFramesets("EXITING_GOOD", false, false, true);
        play(p->exitHappySound());
    }
    if (p->mood() == 0.0f) setFramesets("EXITING_BAD", false, false, true);
    p->playAnimation();
    p->phase = Leaving;
}

// Keeps the bed's lamps dark until the exit timer fires, then settles the result once and removes
// the patient.
void CPacientController::leavingStep() {
    CMapEntity_PacientClass* p = patient();
    if (CMapEntity_PostelClass* bed = bedOf()) {
        if (CMapEntity* lamp = childByTypeId(bed, kGreenLampTypeId)) lamp->setAlpha(0.0f, false);
        if (CMapEntity* lamp = childByTypeId(bed, kRedLampTypeId)) lamp->setAlpha(0.0f, false);
    }
    if (!exitTimer->elapsed()) return;
    CLevel_Game* l = level();
    if (p->mood() > 0.0f) {
        // Pay grows with the remaining mood and is cut to whole money: money 1 and mood 0.75 give
        // 112.5, so 112.
        const int32_t paid = static_cast<int32_t>(p->money * 150.0f * p->mood());
        if (l) l->addMoney(paid, MoneySource::Payment);
        spawn("NAPISCURED", p->x() - 65, p->y() - 30);
        play("EXIT");
        spawnBonusText(p->x() - 20, p->y(), "CASH +" + signedIntToString(paid), false);
        CPlayerProgress* progress = game() ? game()->playerProgress() : nullptr;
        if (p->extraSavedKind && progress) {
            std::vector<int32_t>& saved = progress->reservedList();
            // Each type id pays the extra once, because it is added to the saved list the first
            // time. Half of 75 paid is 37, as integer division drops the rest.
            if (std::find(saved.begin(), saved.end(), p->typeId()) == saved.end()) {
                saved.push_back(p->typeId());
                const int32_t half = paid / 2;
                spawnBonusText(p->x() - 40, p->y() + 30, "EXTRA SAVED +" + signedIntToString(half), true);
                if (l) {
                    l->addM(half);
                    l->addE(half);
                }
            }
        }
        if (l) l->addCured();
    } else {
        play(p->exitAngrySound());
        spawn("NAPISLOST", p->x() - 65, p->y() - 30);
        if (l) l->addLost();
    }
    removeEntity();
}

// Releases what a dead patient still holds and keeps the outbreak pause up to date.
void CPacientController::closingSteps() {
    CMapEntity_PacientClass* p = patient();
    if (p->isDead()) {
        // A patient that dies while dragged must be let go, and its chair freed with the gauge at
        // zero, or neither could be used for the next one.
        if (cursor && cursor->heldEntity.get() == p) cursor->heldEntity = nullptr;
        if (auto* chair = dynamic_cast<CMapEntity_DiagnosticTool*>(p->chair.get())) {
            if (CMapEntity_Tlakomer* gauge = chair->gauge.get()) gauge->setPressure(0.0f);
            chair->taken = false;
        }
    }
    // The pause moves the patient's quiet time on by its length once, so it does not call the moment the
    // pause ends; a ward where every bedded patient sleeps ends the pause early.
    const CLevel_Game* l = level();
    CMapEntity_ObtiznostAdjuster* adjuster = outbreakAdjuster();
    if (adjuster && adjuster->isPauseActive() && !(l && l->isTimeUp())) {
        if (!adjusterPauseSeen) {
            adjusterPauseSeen = 1;
            // A pause from 10000 to 40000 adds 30000 ms. quietSince may then lie in the future,
            // which wakeTestB() allows for.
            quietSince += adjuster->pauseEnd - adjuster->pauseStart;
        }
        // If an illness step has already seen this tick in the same frame, it is spent and the
        // count waits for a later one.
        if (tickTimer->elapsed()) {
            int32_t bedded = 0, sleeping = 0;
            for (CMapEntity* e : collection()->entities()) {
                auto* other = dynamic_cast<CMapEntity_PacientClass*>(e);
                if (!other || !other->bed) continue;
                ++bedded;
                if (other->illness == Sleeping) ++sleeping;
            }
            if (bedded == sleeping) adjuster->pauseEnd = now() + 5000;
        }
    } else {
        // Cleared between pauses so that the next one is added once again.
        adjusterPauseSeen = 0;
    }
}

CMapEntity_ObtiznostAdjuster* CPacientController::outbreakAdjuster() const {
    return collection() ? dynamic_cast<CMapEntity_ObtiznostAdjuster*>(
                              collection()->findByTypeId(CMapEntity_ObtiznostAdjuster::kTypeId))
                        : nullptr;
}

// Leaves out whether time is up; callers that let calls through after closing time test that
// themselves.
bool CPacientController::outbreakPauseActive() const {
    const CMapEntity_ObtiznostAdjuster* adjuster = outbreakAdjuster();
    return adjuster && adjuster->isPauseActive();
}
