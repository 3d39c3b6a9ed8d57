/*
 * Runs the first day's lesson as a chain of panels, each with a controller that usually sets its
 * arrows in init and on update waits for one condition in the ward. When it holds, advance puts up
 * the next panel by entity name and removes the current one, so the names passed there are the
 * order of the lesson. No step number is stored: progress is read afresh from the live patient,
 * beds, chair and doctor. Some steps leave the level changed for a later one, such as the disabled
 * bed 2 or the second patient, so a step cannot be moved or dropped alone.
 */
#include "TutorialSteps.h"

#include "Sipka.h"

#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <equipment/Postel.h>
#include <equipment/Zidle.h>
#include <ward/Doctor.h>
#include <ward/PacientClass.h>
#include <ward/PacientController.h>

namespace {
using Care = CPacientController::Illness;

constexpr float kTurned = 180.0f;
constexpr uint16_t kDoctorDiagnosing = CMapEntity_Player::DoctorExamining;

// Takes null and an entity without a sprite, so a lookup's result can be passed in unchecked.
void showFrameset(CMapEntity* e, const char* name) {
    if (e && e->sprite()) e->sprite()->setFrameset(name);
}

// An arrow flagged once and then forgotten; one that is gone already counts as flagged.
void flagArrow(EntityRef<CMapEntity>& arrow) {
    if (CMapEntity* a = arrow.get()) a->setDead();
    // Emptied as well as flagged, because the steps test the reference itself: 9C takes an empty
    // one for a bed already made.
    arrow.reset();
}
} // namespace

// ---- Shared steps

void CTutorialStepController::holdMood(float value) const {
    if (CMapEntity_PacientClass* patient = newestPatient()) patient->setMood(value);
}

// Steps go on using their members and the patient after this call, so the removal has to stay
// deferred to the end of the frame.
CMapEntity* CTutorialStepController::advance(const std::string& next, float x, float y) {
    CMapEntity* made = spawn(next, x, y);
    removeEntity();
    return made;
}

// Without a collection the list is empty, which the loops of steps 8 and 9 read as no bed occupied
// and no bed dirty.
std::vector<CMapEntity_PostelClass*> CTutorialStepController::beds() const {
    std::vector<CMapEntity_PostelClass*> found;
    if (!collection()) return found;
    for (CMapEntity* e : collection()->entities())
        if (e->kind() == kBedKind)
            if (auto* bed = dynamic_cast<CMapEntity_PostelClass*>(e)) found.push_back(bed);
    return found;
}

// Switched on by step 1B and off again by step 8; the bed is found by its number, not by its
// place.
void CTutorialStepController::disableSpareBed(bool on) const {
    for (CMapEntity_PostelClass* bed : beds())
        if (bed->bedNumber == kSpareBedNumber) bed->setDisabled(on);
}

CMapEntity_DiagnosticTool* CTutorialStepController::chair() const {
    if (!collection()) return nullptr;
    // The cast also gives nullptr when the last entity of that kind is of another class.
    return dynamic_cast<CMapEntity_DiagnosticTool*>(collection()->findLastByKind(kChairKind));
}

bool CTutorialStepController::doctorHolds(int32_t typeId) const {
    CMapEntity_Player* d = doctor();
    if (!d) return false;
    CMapEntity* held = d->findChildByTypeId(static_cast<uint16_t>(typeId));
    // A match on the doctor itself does not count as something carried.
    return held && held != d;
}

void CTutorialStepController::showOnPatient(CMapEntity_PacientClass& patient, const char* body,
                                            const char* head, const char* arm) {
    showFrameset(&patient, body);
    // Head and arm are looked up as children with framesets of their own. A lookup that answers
    // with the patient is skipped, or it would overwrite the body's frameset set just above.
    if (CMapEntity* h = patient.findChildByKind(CMapEntity_PacientClass::kHeadKind); h != &patient)
        showFrameset(h, head);
    if (CMapEntity* a = patient.findChildByKind(CMapEntity_PacientClass::kArmKind); a != &patient)
        showFrameset(a, arm);
    patient.playAnimation();
}

// ---- To the chair

std::unique_ptr<CEntityController> CTutorial1Controller::clone() const {
    return std::make_unique<CTutorial1Controller>(*this);
}

void CTutorial1Controller::init() {
    // This place lasts only until the first update that finds a patient, which moves the arrow to
    // it.
    patientArrow = addLooseArrow(10, 400);
    addArrow(668, 350);
}

void CTutorial1Controller::update() {
    CMapEntity_PacientClass* patient = newestPatient();
    if (!patient) return;
    // The arrow follows the patient while it is moved about: at (40, 460) the arrow goes to (50,
    // 393).
    if (CMapEntity* arrow = patientArrow.get())
        arrow->setPosition(patient->x() + 10.0f, patient->y() - 67.0f);
    patient->setMood(1.0f);
    CMapEntity_DiagnosticTool* seat = chair();
    if (!seat || !seat->taken) return;
    advance("TUTORIAL1B", 0, 0);
    // The following arrow is a loose one, so the step flags it itself when it leaves.
    flagArrow(patientArrow);
    // A patient worth examining: a full meter that goes down quickly, and an ill face.
    patient->setMeter(1.0f);
    patient->recoveryspeed = 0.8f;
    if (CMapEntity* head = patient->head(); head && head != patient) showFrameset(head, "ILL1");
}

std::unique_ptr<CEntityController> CTutorial1bController::clone() const {
    return std::make_unique<CTutorial1bController>(*this);
}

void CTutorial1bController::init() {
    // Done while the patient is still in the chair, so that bed 2 is already out of play when a
    // bed has to be chosen.
    disableSpareBed(true);
}

void CTutorial1bController::update() {
    CMapEntity_PacientClass* patient = newestPatient();
    if (!patient) return;
    patient->setMood(1.0f);
    // The examination lasts as long as the patient is tied to a chair.
    if (patient->chair) return;
    advance("TUTORIAL2", 0, 0);
}

// ---- To bed, and the first call

std::unique_ptr<CEntityController> CTutorial2Controller::clone() const {
    return std::make_unique<CTutorial2Controller>(*this);
}

void CTutorial2Controller::init() {
    addArrow(96, 80);
}

void CTutorial2Controller::update() {
    CMapEntity_PacientClass* patient = newestPatient();
    if (!patient) return;
    patient->setMood(1.0f);
    if (!patient->bed) return;
    // From here to step 8 the panels stand at y 420 instead of 0.
    advance("TUTORIAL2B", 0, 420);
}

std::unique_ptr<CEntityController> CTutorial2bController::clone() const {
    return std::make_unique<CTutorial2bController>(*this);
}

void CTutorial2bController::update() {
    CMapEntity_PacientClass* patient = newestPatient();
    // Nothing here starts the call; the step only watches for it.
    if (!patient || patient->illness != Care::Calling) return;
    advance("TUTORIAL3", 0, 420);
}

std::unique_ptr<CEntityController> CTutorial3Controller::clone() const {
    return std::make_unique<CTutorial3Controller>(*this);
}

void CTutorial3Controller::init() {
    addArrow(96, -340);
}

void CTutorial3Controller::update() {
    CMapEntity_PacientClass* patient = newestPatient();
    if (!patient) return;
    // The call waits, unworsened, for the doctor.
    if (patient->illness != Care::AwaitingMedicine) {
        // Rewritten on each update, so a change to any state other than AwaitingMedicine is undone
        // until the doctor's diagnosis brings that one.
        showOnPatient(*patient, "ILL1", "ILL1", "ILL1");
        patient->illness = Care::Calling;
        if (CPacientController* control = controllerOf(patient); control && control->worseningTimer())
            control->worseningTimer()->restart();
    }
    CMapEntity_Player* d = doctor();
    // The state alone is not enough: the doctor may still be examining when it changes, and the
    // prescription lesson waits until that is over.
    if (d && patient->illness == Care::AwaitingMedicine && d->doctorState != kDoctorDiagnosing)
        advance("TUTORIAL4", 0, 420);
    patient->setMood(1.0f);
    patient->updateHearts();
}

// ---- The prescription and the medicine

std::unique_ptr<CEntityController> CTutorial4Controller::clone() const {
    return std::make_unique<CTutorial4Controller>(*this);
}

void CTutorial4Controller::init() {
    addArrow(458, -340, kTurned);
}

// Ends when the prescription has left the doctor's hands, so it relies on the doctor already
// holding one when this panel comes up.
void CTutorial4Controller::update() {
    holdMood(1.0f);
    // The doctor is tested first because doctorHolds is also false without one, which would pass
    // for a prescription handed in.
    if (!doctor() || doctorHolds(kPrescriptionTypeId)) return;
    advance("TUTORIAL5", 0, 420);
}

std::unique_ptr<CEntityController> CTutorial5Controller::clone() const {
    return std::make_unique<CTutorial5Controller>(*this);
}

void CTutorial5Controller::update() {
    holdMood(1.0f);
    // The medicine's mere presence in the level ends the step; who holds it does not matter.
    if (!collection() || !collection()->findByTypeId(kMedicineTypeId)) return;
    advance("TUTORIAL6", 0, 420);
}

std::unique_ptr<CEntityController> CTutorial6Controller::clone() const {
    return std::make_unique<CTutorial6Controller>(*this);
}

void CTutorial6Controller::init() {
    addArrow(96, -340);
    pharmacyArrow = addLooseArrow(320, 90, kTurned);
}

void CTutorial6Controller::update() {
    holdMood(1.0f);
    CMapEntity* medicine = collection() ? collection()->findByTypeId(kMedicineTypeId) : nullptr;
    // Picked up: the counter's arrow has done its work. Handed over: so has the bed's.
    if (medicine && medicine->container()) flagArrow(pharmacyArrow);
    // The bed's arrow was not stored in init, so it is looked up among the panel's children by
    // type id.
    if (!medicine)
        if (CMapEntity* panel = entity())
            if (CMapEntity* arrow = panel->findChildByTypeId(CMapEntity_Sipka::kTypeId);
                arrow && arrow != panel)
                arrow->setDead();
    // Both states are accepted, so the step does not hang if update first sees the patient already
    // resting.
    CMapEntity_PacientClass* patient = newestPatient();
    if (!patient || (patient->illness != Care::Resting && patient->illness != Care::MedicineHandedOver))
        return;
    advance("TUTORIAL7", 0, 420);
}

// ---- Cured, paid, and the next patient

std::unique_ptr<CEntityController> CTutorial7Controller::clone() const {
    return std::make_unique<CTutorial7Controller>(*this);
}

void CTutorial7Controller::init() {
    addArrow(54, -250, kTurned);
}

void CTutorial7Controller::update() {
    CMapEntity_PacientClass* patient = newestPatient();
    if (!patient) return;
    patient->setMood(1.0f);
    // An outbreak is undone in the update that sees it, pictures and state together, so the player
    // need not treat the patient again.
    if (patient->illness == Care::Calling) {
        showOnPatient(*patient, "LYING", "GOOD", "LYING");
        patient->illness = Care::Resting;
    }
    if (patient->illness != Care::WantsToPay) return;
    advance("TUTORIAL8", 0, 420);
    // Waits on the couch, out of the player's reach, until the tutorial lets it in.
    auto* second = dynamic_cast<CMapEntity_Game*>(
        CMapEntitiesFactory::getInstance()->createEntity("PACIENT2").release());
    second->setPosition(0, 425);
    // Stays disabled through steps 8 to 9D; step 9E enables it.
    second->setDisabled(true);
    collection()->addEntity(second);
}

std::unique_ptr<CEntityController> CTutorial8Controller::clone() const {
    return std::make_unique<CTutorial8Controller>(*this);
}

void CTutorial8Controller::init() {
    addArrow(96, -370);
    // Gives back the bed taken in step 1B; 9C needs both beds in play.
    disableSpareBed(false);
}

void CTutorial8Controller::update() {
    holdMood(0.65f);
    // One occupied bed is enough to keep the step waiting.
    for (CMapEntity_PostelClass* bed : beds())
        if (bed->occupied) return;
    advance("TUTORIAL9", 0, 0);
}

// ---- Making the beds

std::unique_ptr<CEntityController> CTutorial9Controller::clone() const {
    return std::make_unique<CTutorial9Controller>(*this);
}

void CTutorial9Controller::init() {
    firstArrow = addArrow(96, 80);
}

// Goes through two phases. A dirty bed and empty hands: wait at the bed. Sheets in hand: point at
// the hamper. Empty hands and clean beds: on to 9B.
void CTutorial9Controller::update() {
    holdMood(0.65f);
    if (!doctor()) return;
    const bool carriesSheets = doctorHolds(kDirtySheetsTypeId);
    bool allClean = true;
    for (CMapEntity_PostelClass* bed : beds())
        if (!bed->clean) allClean = false;
    // Empty hands alone prove nothing, since they are empty at the start too, before the bed is
    // stripped.
    if (!carriesSheets && allClean) {
        advance("TUTORIAL9B", 0, 0);
        flagArrow(hamperArrow);
        return;
    }
    // The hamper arrow doubles as the mark that the switch was made; without this test each update
    // would add another arrow.
    if (carriesSheets && !hamperArrow) {
        flagArrow(firstArrow);
        hamperArrow = addArrow(540, 210);
        if (auto* panel = dynamic_cast<CMapEntity_TutorialClass*>(entity()))
            panel->setText("Click on the hamper to get rid of the dirty sheets!");
    }
}

std::unique_ptr<CEntityController> CTutorial9bController::clone() const {
    return std::make_unique<CTutorial9bController>(*this);
}

void CTutorial9bController::init() {
    // Restarted here so that the pause of 4000 counts from the panel's appearance.
    pauseTimer.restart();
}

void CTutorial9bController::update() {
    holdMood(0.65f);
    if (!pauseTimer.elapsed()) return;
    advance("TUTORIAL9C", 0, 0);
    // Must happen in the update that puts up 9C: that step drops the arrow of any bed it finds
    // clean, and would end at once.
    for (CMapEntity_PostelClass* bed : beds())
        bed->setClean(false);
}

std::unique_ptr<CEntityController> CTutorial9cController::clone() const {
    return std::make_unique<CTutorial9cController>(*this);
}

void CTutorial9cController::init() {
    // Each arrow stands 40 to the right of its bed's x: 48 + 40 = 88 and 208 + 40 = 248.
    leftArrow = addArrow(88, 220, kTurned);
    rightArrow = addArrow(248, 220, kTurned);
}

void CTutorial9cController::update() {
    holdMood(0.65f);
    for (CMapEntity_PostelClass* bed : beds()) {
        if (!bed->clean) continue;
        // Compared exactly, so a bed placed at another x in the level needs its constant changed
        // too, or its arrow stays and the step does not end.
        if (bed->x() == kLeftBedX) flagArrow(leftArrow);
        if (bed->x() == kRightBedX) flagArrow(rightArrow);
    }
    // A dropped arrow stays dropped, so the beds can be made in either order.
    if (leftArrow || rightArrow) return;
    advance("TUTORIAL9D", 0, 0);
}

std::unique_ptr<CEntityController> CTutorial9dController::clone() const {
    return std::make_unique<CTutorial9dController>(*this);
}

void CTutorial9dController::init() {
    addArrow(530, 210);
}

void CTutorial9dController::update() {
    holdMood(0.65f);
    // As in step 4, a missing doctor must not pass for empty hands.
    if (!doctor() || doctorHolds(kDirtySheetsTypeId)) return;
    advance("TUTORIAL9E", 0, 0);
}

// ---- Hand-over

std::unique_ptr<CEntityController> CTutorial9eController::clone() const {
    return std::make_unique<CTutorial9eController>(*this);
}

void CTutorial9eController::update() {
    CMapEntity_PacientClass* patient = newestPatient();
    if (!patient) return;
    patient->setMood(0.65f);
    if (!pauseTimer.elapsed()) return;
    advance("TUTORIAL10", 0, 0);
    // Almost cured already, so the first-day tips can get through their lessons with this patient.
    patient->setMeterValue(0.005f);
    patient->setDisabled(false);
    // Spawned beside TUTORIAL10 rather than after it, so the last panel and the tips' trigger are
    // in the level together.
    spawn("TIP1TRIGGER", 0, 0);
}

std::unique_ptr<CEntityController> CTutorial10Controller::clone() const {
    return std::make_unique<CTutorial10Controller>(*this);
}

void CTutorial10Controller::init() {
    addArrow(10, 380);
    addArrow(668, 350);
}

void CTutorial10Controller::update() {
    // The chain ends here: the panel goes without putting up another.
    if (closeTimer.elapsed()) removeEntity();
}
