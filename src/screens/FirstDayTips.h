#pragma once
#include "Tips.h"

#include <core/Timing.h>

#include <cstdint>
#include <memory>

// The chain that follows the first day's tutorial: it walks the next patient through the examination, a
// first outbreak held until the doctor diagnoses it, a second outbreak forced by the tips, and the lesson
// on the happiness meter. Exactly one of its steps exists at a time; each watches the newest patient and
// hands over to the next.

class CTip1TriggerController : public CTipTriggerController {
public:
    using CTipTriggerController::CTipTriggerController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;
};

// Waits for the gauge; the pressure check is then made very patient so the player can catch it.
class CTip1Controller : public CTipStepController {
public:
    using CTipStepController::CTipStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;
};

class CTip2Controller : public CTipStepController {
public:
    using CTipStepController::CTipStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;
};

// Holds the patient's first outbreak, unworsened, until the doctor diagnoses it.
class CTipOutbreakTriggerController : public CTipTriggerController {
public:
    using CTipTriggerController::CTipTriggerController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;

private:
    uint8_t bedSeen = 0;
    uint8_t outbreakHold = 0;
};

// Forces a second outbreak 8000 ms of game time after it appears.
class CTipOutbreakController : public CTipStepController {
public:
    using CTipStepController::CTipStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;

private:
    CTimer outbreakTimer{8000, false};
};

class CTipOutbreak2Controller : public CTipStepController {
public:
    using CTipStepController::CTipStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;
};

class CTipSrdickaTriggerController : public CTipTriggerController {
public:
    using CTipTriggerController::CTipTriggerController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;
};

// The happiness-meter lesson: the panel's own text for 6000 ms, then six scripted texts while the
// patient's hearts act them out; then the chain ends.
class CTipSrdickaController : public CTipStepController {
public:
    static constexpr int32_t kScriptSteps = 6;

    using CTipStepController::CTipStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;

private:
    CTimer waitTimer{6000, false};
    CTimer stepTimer{4000, false};
    uint8_t phase = 0;
    int32_t step = 0;
};
