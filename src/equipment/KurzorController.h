#pragma once
#include <engine/EntityController.h>

// Moves its cursor to the mouse (when bound and every frame) and shows by its frameset what a click would do:
// "NEUTRAL" over nothing, "POINT" over something clickable, "DRAG" over something draggable; frame 1 while
// the left button is down.
class CKurzorController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;
};

// The world map's cursor: "FRAMESET1" over nothing, "ACTIVE" over anything active; buttons change nothing.
class CKurzor2Controller : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;
};
