/*
 * Runs four feature tips, each as a pair of controllers. A trigger polls the ward in update()
 * until its moment comes, spawns the panel by name and removes itself; the panel's controller
 * places its arrows in init() and removes itself once the player has acted, the event has passed
 * or its time is up. The virus, clown and perk triggers also check and set a flag in the player's
 * progress, which keeps a later trigger from repeating the tip.
 */
#include "FeatureTips.h"

#include <core/GameContext.h>
#include <core/PlayerProgress.h>
#include <engine/EntitiesCollection.h>
#include <engine/Sprite.h>
#include <ward/Doctor.h>
#include <ward/PacientClass.h>
#include <ward/Staff.h>
#include <ward/Visitors.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace {
constexpr int32_t kGermKind = 27;
// The germ cloud over a sick patient is no outbreak; the music notes over a happy one do count.
constexpr int32_t kSickPatientCloudTypeId = 261;
constexpr int32_t kSprayTypeId = 70;

// Null when the controller has no game; the triggers then do nothing and try again at the next
// update.
CPlayerProgress* progress(const CEntityController& controller) {
    return controller.game() ? controller.game()->playerProgress() : nullptr;
}

CMapEntity_Sasek* clown(const CMapEntitiesCollection* collection) {
    return collection ? dynamic_cast<CMapEntity_Sasek*>(collection->findByTypeId(CMapEntity_Sasek::kTypeId))
                      : nullptr;
}

// Compares the name of the head's current frameset with the six illness faces, by exact match. A
// head without a frameset counts as not ill.
bool showsIllness(const CMapEntity& head) {
    static constexpr std::array<std::string_view, 6> kIll = {"ILL1",        "ILL2",        "ILL3",
                                                             "ILL1WAITING", "ILL2WAITING", "ILL3WAITING"};
    const TSFrameset* shown = head.currentFrameset();
    return shown && std::find(kIll.begin(), kIll.end(), shown->name()) != kIll.end();
}
} // namespace

// ---- Virus tip

std::unique_ptr<CEntityController> CTipVirusTriggerController::clone() const {
    return std::make_unique<CTipVirusTriggerController>(*this);
}

void CTipVirusTriggerController::update() {
    CPlayerProgress* record = progress(*this);
    // Only the last entity of this kind is examined. If that is the cloud over a sick patient, the
    // trigger stays and looks again at the next update.
    CMapEntity* germ = collection() ? collection()->findLastByKind(kGermKind) : nullptr;
    if (!record || !germ || germ->typeId() == kSickPatientCloudTypeId || record->virusTipShown() != 0) return;
    spawn("TIPVIRUS", 0, 425);
    record->setVirusTipShown(1);
    removeEntity();
}

std::unique_ptr<CEntityController> CTipVirusController::clone() const {
    return std::make_unique<CTipVirusController>(*this);
}

void CTipVirusController::init() {
    addArrow(615, -350, 180);
}

void CTipVirusController::update() {
    applyBandTranslucency();
    CMapEntity* doctor = collection() ? collection()->findLastByKind(kDoctorKind) : nullptr;
    if (!doctor) return;
    // The spray counts as held once it is a child of the doctor. The comparison with the doctor
    // rules out a search result that is the doctor itself.
    CMapEntity* spray = doctor->findChildByTypeId(kSprayTypeId);
    if (spray && spray != doctor) removeEntity();
}

// ---- Clown tip

std::unique_ptr<CEntityController> CTipClownTriggerController::clone() const {
    return std::make_unique<CTipClownTriggerController>(*this);
}

void CTipClownTriggerController::update() {
    CPlayerProgress* record = progress(*this);
    CMapEntity_Sasek* visitor = clown(collection());
    // The clown must be caught while walking in; at any other step the trigger keeps waiting. If
    // the tip was shown before, the trigger stays but never spawns.
    if (!record || !visitor || visitor->step != CSasekController::WalkingIn || record->clownTipShown() != 0)
        return;
    spawn("TIPCLOWN", 0, 10);
    record->setClownTipShown(1);
    removeEntity();
}

std::unique_ptr<CEntityController> CTipClownController::clone() const {
    return std::make_unique<CTipClownController>(*this);
}

void CTipClownController::init() {
    addArrow(760, 170);
}

void CTipClownController::update() {
    applyBandTranslucency();
    CMapEntity_Sasek* visitor = clown(collection());
    // Closing needs a clown that is present and walking out, so the panel stays up through the
    // earlier steps of the visit.
    if (visitor && visitor->step == CSasekController::WalkingOut) removeEntity();
}

// ---- Perk tip

std::unique_ptr<CEntityController> CTipPerkTriggerController::clone() const {
    return std::make_unique<CTipPerkTriggerController>(*this);
}

void CTipPerkTriggerController::update() {
    // Gives the day 1000 ms of game time before the tip may appear.
    if (!waitTimer.elapsed()) return;
    CPlayerProgress* record = progress(*this);
    if (!record || record->perkTipShown() != 0) return;
    CMapEntity* panel = spawn("TIPPERK", 0, 10);
    panel->setDepth(6, true);
    record->setPerkTipShown(1);
    removeEntity();
}

std::unique_ptr<CEntityController> CTipPerkController::clone() const {
    return std::make_unique<CTipPerkController>(*this);
}

void CTipPerkController::init() {
    // One above each perk icon of the status bar.
    for (float x : {518.0f, 552.0f, 585.0f, 619.0f})
        addArrow(x, 514);
}

void CTipPerkController::update() {
    // Moods are left alone while the game is paused, but closeTimer counts real time, so the 7000
    // ms go on running and the panel can close during a pause.
    if (!CGlobals::getInstance()->paused && collection()) {
        for (CMapEntity* e : collection()->entities()) {
            auto* patient = dynamic_cast<CMapEntity_PacientClass*>(e);
            // The class alone is not enough: entities of the patient class with another kind are
            // skipped.
            if (!patient || patient->kind() != kPatientKind) continue;
            // Written again at every unpaused update, so a drop in mood between two updates does
            // not last while the panel is up.
            patient->setMood(0.9f);
            CMapEntity* head = patient->head();
            // An illness face is kept, as overwriting it would hide from the player that the
            // patient needs care.
            if (head && head != patient && !showsIllness(*head)) head->setFrameset("VERYGOOD");
        }
    }
    if (closeTimer.elapsed()) removeEntity();
}

// ---- Alarm tip

std::unique_ptr<CEntityController> CTipHlasicTriggerController::clone() const {
    return std::make_unique<CTipHlasicTriggerController>(*this);
}

// No progress flag is read or set here, so the tip comes after 5000 ms of game time wherever the
// trigger is placed.
void CTipHlasicTriggerController::update() {
    if (!waitTimer.elapsed()) return;
    spawn("TIPHLASIC", 0, 10);
    removeEntity();
}

std::unique_ptr<CEntityController> CTipHlasicController::clone() const {
    return std::make_unique<CTipHlasicController>(*this);
}

void CTipHlasicController::init() {
    addArrow(42, 5, -90);
}

void CTipHlasicController::update() {
    applyBandTranslucency();
    if (closeTimer.elapsed()) removeEntity();
}
