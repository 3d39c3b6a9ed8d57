#pragma once
#include <engine/EntityController.h>
#include <engine/EntityRef.h>

class CMapEntity_FrontaAkci;

// Every bed's reaction to the mouse: the bed and its rail brighten while the cursor is over it, and a left
// click on it selects it (and the patient lying in it) through the action queue and leaves an "OK" sign,
// while every other bed deselects itself. The selection is carried out only when the action reaches the
// head of the queue.
class CPostelController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    // Finds the level's action queue; a level without one ends the program.
    void init() override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;

private:
    EntityRef<CMapEntity_FrontaAkci> actionQueue;
    // Set by the first touch of the cursor, never cleared: the highlight then runs every frame and dies away
    // after the cursor has left.
    uint8_t hover = 0;
};
