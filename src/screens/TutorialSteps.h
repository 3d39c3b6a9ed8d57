#pragma once
#include "Tips.h"

#include <core/Timing.h>
#include <engine/EntityRef.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMapEntity_DiagnosticTool;
class CMapEntity_PostelClass;

// The first day's tutorial: sixteen panels, one after the other, that walk the player through one patient's
// whole treatment with the real ward rules. Each step points with arrows, steers the patient so that the
// lesson can be seen (it keeps the patient content, holds or cancels outbreaks, takes bed 2 out of play),
// waits for the player's action, then puts up the next step and goes with its arrows. The last one hands
// over to the first-day tips. The steps react to no input, but a press on a panel is the panel's (as for
// every first-day panel).
class CTutorialStepController : public CTipStepController {
public:
    using CTipStepController::CTipStepController;

protected:
    static constexpr int32_t kBedKind = 13;
    static constexpr int32_t kChairKind = 17;
    static constexpr int32_t kPrescriptionTypeId = 44;
    static constexpr int32_t kMedicineTypeId = 46;
    static constexpr int32_t kDirtySheetsTypeId = 47;
    // The bed the tutorial keeps out of play while the first patient is treated.
    static constexpr uint16_t kSpareBedNumber = 2;

    // The patient's mood held at that value, when there is a patient.
    void holdMood(float value) const;
    // Puts up the next step at (x, y) and takes this panel away with its arrows at the end of the frame.
    CMapEntity* advance(const std::string& next, float x, float y);
    std::vector<CMapEntity_PostelClass*> beds() const;
    void disableSpareBed(bool on) const;
    // The last examination chair of the level, or nullptr.
    CMapEntity_DiagnosticTool* chair() const;
    // Whether the doctor carries an entity of that type id; false without a doctor.
    bool doctorHolds(int32_t typeId) const;
    // The patient, its head and its pyjama arm show that frameset, and the patient plays it.
    static void showOnPatient(CMapEntity_PacientClass& patient, const char* body, const char* head,
                              const char* arm);
};

// Points at the patient on the couch (an arrow of its own follows it) and at the chair.
class CTutorial1Controller : public CTutorialStepController {
public:
    using CTutorialStepController::CTutorialStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

private:
    EntityRef<CMapEntity> patientArrow;
};

// Waits for the examination to end; bed 2 is out of play from here until the first patient has gone.
class CTutorial1bController : public CTutorialStepController {
public:
    using CTutorialStepController::CTutorialStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;
};

class CTutorial2Controller : public CTutorialStepController {
public:
    using CTutorialStepController::CTutorialStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;
};

// Leaves the patient alone until it calls.
class CTutorial2bController : public CTutorialStepController {
public:
    using CTutorialStepController::CTutorialStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;
};

// Holds the outbreak, unworsened, until the doctor has finished the diagnosis.
class CTutorial3Controller : public CTutorialStepController {
public:
    using CTutorialStepController::CTutorialStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;
};

class CTutorial4Controller : public CTutorialStepController {
public:
    using CTutorialStepController::CTutorialStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;
};

class CTutorial5Controller : public CTutorialStepController {
public:
    using CTutorialStepController::CTutorialStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;
};

// Points at the bed and at the medicine on the counter; the counter's arrow goes once the medicine is
// picked up.
class CTutorial6Controller : public CTutorialStepController {
public:
    using CTutorialStepController::CTutorialStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

private:
    EntityRef<CMapEntity> pharmacyArrow;
};

// Cancels every outbreak until the patient is cured, then lets in the second patient, kept out of play.
class CTutorial7Controller : public CTutorialStepController {
public:
    using CTutorialStepController::CTutorialStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;
};

class CTutorial8Controller : public CTutorialStepController {
public:
    using CTutorialStepController::CTutorialStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;
};

// Making the bed: first at the bed, then, once the doctor carries the sheets, at the hamper.
class CTutorial9Controller : public CTutorialStepController {
public:
    using CTutorialStepController::CTutorialStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

private:
    EntityRef<CMapEntity> firstArrow;
    EntityRef<CMapEntity> hamperArrow;
};

// After a pause, every bed is unmade at once for practice.
class CTutorial9bController : public CTutorialStepController {
public:
    using CTutorialStepController::CTutorialStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

private:
    CTimer pauseTimer{4000, false};
};

// One arrow under each of the two beds; each goes when its bed is made again.
class CTutorial9cController : public CTutorialStepController {
public:
    static constexpr float kLeftBedX = 48.0f;
    static constexpr float kRightBedX = 208.0f;

    using CTutorialStepController::CTutorialStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

private:
    EntityRef<CMapEntity> leftArrow;
    EntityRef<CMapEntity> rightArrow;
};

class CTutorial9dController : public CTutorialStepController {
public:
    using CTutorialStepController::CTutorialStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;
};

// Releases the second patient to the ward's rules and starts the first-day tips.
class CTutorial9eController : public CTutorialStepController {
public:
    using CTutorialStepController::CTutorialStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;

private:
    CTimer pauseTimer{4000, false};
};

// The last words; the tips may take the panel away earlier.
class CTutorial10Controller : public CTutorialStepController {
public:
    using CTutorialStepController::CTutorialStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

private:
    CTimer closeTimer{5000, false};
};
