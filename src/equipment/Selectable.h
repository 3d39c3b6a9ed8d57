#pragma once
#include <engine/EntityController.h>
#include <engine/EntityRef.h>

#include <cstdint>

class CMapEntity_FrontaAkci;

// Selection of a ward object through the action queue: a left click on the object queues its select
// action (code 1, priority 1) and shows an "OK" sign beside the mouse, every other left click queues its
// deselect action (code 2, priority 0); the object is selected or deselected when its action reaches the
// head of the queue. The doctor reads the selected flag when his walk brings him there. The click is never
// taken, so the doctor's controller queues his walk on the same click.
class CSelectableController : public CEntityController {
public:
    using CEntityController::CEntityController;
    // Takes the level's action queue (a level without one ends the program).
    void init() override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;

protected:
    // The click lands on the object: by default the cursor (type id 0) touches it.
    virtual bool hitTest() const;
    // Hampers, loose items and the stick ignore clicks while their entity is disabled.
    virtual bool ignoresEventsWhileDisabled() const { return false; }
    void serveSelection();
    CMapEntity_FrontaAkci* actionQueue() const { return queue.get(); }

    int32_t lastMouseX = 0;
    int32_t lastMouseY = 0;

private:
    EntityRef<CMapEntity_FrontaAkci> queue;
};
