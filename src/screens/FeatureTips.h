#pragma once
#include "Tips.h"

#include <core/Timing.h>

#include <memory>

// The single tips that introduce a ward feature when it first matters: the germs and the spray, the
// visiting clown, the perk icons and the announcer's alarm. The first three are shown once per progress
// record; the alarm tip on every day that places its trigger.

class CTipVirusTriggerController : public CTipTriggerController {
public:
    using CTipTriggerController::CTipTriggerController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;
};

// Points at the spray stand until the doctor holds the spray.
class CTipVirusController : public CTipStepController {
public:
    using CTipStepController::CTipStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;
};

class CTipClownTriggerController : public CTipTriggerController {
public:
    using CTipTriggerController::CTipTriggerController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;
};

// Points at the clown's stage until the clown's show is over and he walks out.
class CTipClownController : public CTipStepController {
public:
    using CTipStepController::CTipStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;
};

class CTipPerkTriggerController : public CTipTriggerController {
public:
    using CTipTriggerController::CTipTriggerController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;

private:
    CTimer waitTimer{1000, false};
};

// Points at the four perk icons and keeps every patient content while the player reads it; goes after
// 7000 ms of real time.
class CTipPerkController : public CTipStepController {
public:
    using CTipStepController::CTipStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

private:
    CTimer closeTimer{7000, true};
};

class CTipHlasicTriggerController : public CTipTriggerController {
public:
    using CTipTriggerController::CTipTriggerController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;

private:
    CTimer waitTimer{5000, false};
};

// Points at the announcer for 6000 ms of game time.
class CTipHlasicController : public CTipStepController {
public:
    using CTipStepController::CTipStepController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

private:
    CTimer closeTimer{6000, false};
};
