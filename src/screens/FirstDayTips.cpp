/*
 * Drives the first day's lesson as a relay of controllers. In update() each one fetches the newest
 * patient, returns until its condition holds, then spawns the next by name and removes itself,
 * from TIP1 through the outbreaks to TIPSRDICKA. Nothing is passed along directly: the steps share
 * state only through the patient and doctor, whose chair, bed, illness and state they read. Most
 * steps also rewrite the patient's mood at every update, so the lesson is not upset by a patient
 * losing patience.
 */
#include "FirstDayTips.h"

#include <engine/EntitiesCollection.h>
#include <engine/Sprite.h>
#include <equipment/Tlakomer.h>
#include <equipment/Zidle.h>
#include <ward/Doctor.h>
#include <ward/PacientClass.h>
#include <ward/PacientController.h>

namespace {
constexpr int32_t kLastTutorialStepTypeId = 1014;

using Care = CPacientController::Illness;
constexpr uint16_t kDoctorDiagnosing = CMapEntity_Player::DoctorExamining;

// Does nothing for a null entity or one without a sprite, so callers can pass on the result of a
// search.
void showFrameset(CMapEntity* e, const char* name) {
    if (e && e->sprite()) e->sprite()->setFrameset(name);
}

// The patient, its head and its pyjama arm show the calling face, and the patient calls again.
void startOutbreak(CMapEntity_PacientClass& patient, CPacientController* control) {
    showFrameset(&patient, "ILL1");
    // The comparison with the patient keeps a search that returns the patient itself from being
    // treated as a separate head; the arm below is handled the same way.
    if (CMapEntity* head = patient.findChildByKind(CMapEntity_PacientClass::kHeadKind); head != &patient)
        showFrameset(head, "ILL1");
    if (CMapEntity* arm = patient.findChildByKind(CMapEntity_PacientClass::kArmKind); arm != &patient)
        showFrameset(arm, "ILL1");
    patient.playAnimation();
    patient.illness = Care::Calling;
    // Restarting the timer gives the patient the full period before worsening. Called at every
    // update, as during the held outbreak, it keeps that period from running out.
    if (control && control->worseningTimer()) control->worseningTimer()->restart();
}

bool doctorDiagnosing(const CMapEntity_Player& doctor) {
    return doctor.doctorState == kDoctorDiagnosing;
}

// One line of the meter lesson: the panel's text, the mood forced on the patient meanwhile, and
// how long both last.
struct ScriptStep {
    const char* text;
    // Negative: the mood stays as it is.
    float mood;
    uint32_t lastsMs;
};

// The moods fall from 0.61 through 0.21 to 0.11, then climb from 0.41 to 1.0 to match the texts.
// The six steps last 29000 ms, or 35000 ms with the opening wait. The array size is fixed by
// kScriptSteps, so a step added or dropped means changing that too.
constexpr ScriptStep kMeterScript[CTipSrdickaController::kScriptSteps] = {
    {"When you keep a patient waiting for their medicine...", 0.61f, 4000},
    {"...diagnosis, or you leave them waiting in line for too long,| their Happiness Meter will drop.", 0.21f,
     6000},
    {"When the Happiness Meter is empty, the patient| will leave the clinic without paying!", 0.11f, 4500},
    {"On the other hand, if you perform extra fast service...", 0.41f, 4000},
    {"...or bring him something to help pass the time,| his Happiness Meter will fill up!", 1.0f, 6000},
    {"Great, that's it! Now let's just finish up this | patient and then get started.", -1.0f, 4500},
};
} // namespace

// ---- Examination

std::unique_ptr<CEntityController> CTip1TriggerController::clone() const {
    return std::make_unique<CTip1TriggerController>(*this);
}

void CTip1TriggerController::update() {
    CMapEntity_PacientClass* patient = newestPatient();
    if (!patient || !patient->chair) return;
    // The tutorial's last step is ended first, so that its panel does not stand beside TIP1.
    if (CMapEntity* lastStep = collection()->findByTypeId(kLastTutorialStepTypeId)) lastStep->setDead();
    spawn("TIP1", 0, 0);
    removeEntity();
}

std::unique_ptr<CEntityController> CTip1Controller::clone() const {
    return std::make_unique<CTip1Controller>(*this);
}

void CTip1Controller::init() {
    addArrow(705, 350);
}

void CTip1Controller::update() {
    CMapEntity_PacientClass* patient = newestPatient();
    if (!patient) return;
    patient->setMood(0.65f);
    // While the patient sits, the step waits for a full gauge; a chair that is no diagnostic tool,
    // or has no gauge, also keeps it waiting. If the patient has already left the chair, the whole
    // check is skipped and TIP2 follows at once.
    if (CMapEntity* chair = patient->chair.get()) {
        auto* tool = dynamic_cast<CMapEntity_DiagnosticTool*>(chair);
        CMapEntity_Tlakomer* gauge = tool ? tool->gauge.get() : nullptr;
        if (!gauge || !gauge->full) return;
        if (CPacientController* control = controllerOf(patient); control && control->pressureTimer())
            control->pressureTimer()->setPeriod(50000);
    }
    spawn("TIP2", 0, 0);
    removeEntity();
}

std::unique_ptr<CEntityController> CTip2Controller::clone() const {
    return std::make_unique<CTip2Controller>(*this);
}

void CTip2Controller::update() {
    CMapEntity_PacientClass* patient = newestPatient();
    // The examination counts as over when the patient no longer has a chair.
    if (!patient || patient->chair) return;
    patient->setMood(1.0f);
    spawn("TIPOUTBREAKTRIGGER", 0, 0);
    removeEntity();
}

// ---- First outbreak, held

std::unique_ptr<CEntityController> CTipOutbreakTriggerController::clone() const {
    return std::make_unique<CTipOutbreakTriggerController>(*this);
}

void CTipOutbreakTriggerController::update() {
    CMapEntity_PacientClass* patient = newestPatient();
    if (!patient) return;
    patient->setMood(1.0f);
    // Runs once, on the first update that finds the patient in bed; without bedSeen the meter and
    // face would be reset at every update.
    if (patient->bed && !bedSeen) {
        bedSeen = 1;
        patient->setMeter(1.0f);
        patient->recoveryspeed = 0.4f;
        if (CMapEntity* head = patient->head(); head && head != patient) head->setFrameset("ILL3");
    }
    // Latches the hold, so the outbreak is imposed again below even if the patient's illness has
    // changed since. With the doctor already diagnosing, the hold is set here and cleared again in
    // the same update.
    if (patient->illness == Care::Calling) outbreakHold = 1;
    // The hold ends on the frame the doctor diagnoses, so the patient is not forced back afterwards.
    if (CMapEntity_Player* d = doctor(); d && doctorDiagnosing(*d)) outbreakHold = 0;
    if (patient->bed && outbreakHold) startOutbreak(*patient, controllerOf(patient));
    // Reached only after the hold has let go and treatment has moved on; the next outbreak is
    // timed from this point.
    if (patient->illness == Care::TakingMedicine) {
        spawn("TIPOUTBREAK", 0, 395);
        removeEntity();
    }
}

// ---- Second outbreak, forced

std::unique_ptr<CEntityController> CTipOutbreakController::clone() const {
    return std::make_unique<CTipOutbreakController>(*this);
}

void CTipOutbreakController::update() {
    CMapEntity_PacientClass* patient = newestPatient();
    if (!patient) return;
    patient->setMood(1.0f);
    // The timer started with this controller. Until it runs out the patient is only kept in full
    // mood; then the outbreak is started once, not held as the first one was.
    if (!outbreakTimer.elapsed()) return;
    playSound("PANIC_COW1");
    startOutbreak(*patient, controllerOf(patient));
    spawn("TIPOUTBREAK2", 0, 395);
    removeEntity();
}

std::unique_ptr<CEntityController> CTipOutbreak2Controller::clone() const {
    return std::make_unique<CTipOutbreak2Controller>(*this);
}

void CTipOutbreak2Controller::update() {
    CMapEntity_PacientClass* patient = newestPatient();
    if (!patient) return;
    patient->setMood(1.0f);
    // Restarted at every update, so the forced outbreak cannot worsen while the player reads and
    // reacts.
    if (CPacientController* control = controllerOf(patient); control && control->worseningTimer())
        control->worseningTimer()->restart();
    CMapEntity_Player* d = doctor();
    // Both conditions are needed: the patient must be waiting for medicine and the doctor must
    // have finished diagnosing, or the next step would start too early.
    if (!d || patient->illness != Care::AwaitingMedicine || doctorDiagnosing(*d)) return;
    spawn("TIPSRDICKATRIGGER", 0, 425);
    removeEntity();
}

// ---- Happiness meter

std::unique_ptr<CEntityController> CTipSrdickaTriggerController::clone() const {
    return std::make_unique<CTipSrdickaTriggerController>(*this);
}

void CTipSrdickaTriggerController::update() {
    CMapEntity_PacientClass* patient = newestPatient();
    if (!patient) return;
    patient->setMood(1.0f);
    // Waits until the second outbreak is fully treated, so the lesson's forced moods do not mix
    // with the care of a calling patient.
    if (patient->illness != Care::Resting) return;
    spawn("TIPSRDICKA", 0, 395);
    removeEntity();
}

std::unique_ptr<CEntityController> CTipSrdickaController::clone() const {
    return std::make_unique<CTipSrdickaController>(*this);
}

void CTipSrdickaController::update() {
    CMapEntity_PacientClass* patient = newestPatient();
    auto* panel = dynamic_cast<CMapEntity_TutorialClass*>(entity());
    if (!patient || !panel) return;
    // Set before the phase check, so the meter is held at 0.5 during the opening wait as well as
    // the script.
    patient->setMeter(0.5f);
    if (phase == 0) {
        if (!waitTimer.elapsed()) return;
        phase = 1;
        // The arrow takes the patient's x at this moment and is placed only once, as phase leaves
        // 0 here for good.
        addArrow(patient->x() + 36.0f, -307.0f);
        // stepTimer was created together with waitTimer, so by now its 4000 ms are long past.
        // Without the restart the first text would be skipped after a single update.
        stepTimer.restart();
    }
    // Guards the array access below: after the last text step is 6, and the next update ends the
    // chain here.
    if (step >= kScriptSteps) {
        removeEntity();
        return;
    }
    const ScriptStep& now = kMeterScript[step];
    panel->setText(now.text);
    if (now.mood >= 0.0f) {
        patient->setMood(now.mood);
        patient->updateHearts();
    }
    if (stepTimer.elapsed()) {
        ++step;
        // The first entry's duration is not read, as step is already 1 when this first runs; the
        // first text lasts for stepTimer's initial 4000 ms, so the two values must be changed
        // together. The check avoids reading past the script's end.
        if (step < kScriptSteps) stepTimer.setPeriod(kMeterScript[step].lastsMs);
        stepTimer.restart();
    }
}
