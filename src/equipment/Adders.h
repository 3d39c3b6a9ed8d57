#pragma once
#include <core/Timing.h>
#include <engine/EntityController.h>
#include <engine/MapEntityGame.h>
#include <ward/Staff.h>

#include <cstdint>
#include <memory>

// An adder (CMapEntity_Adder) holds entities that are to come into a running level, a deadder
// (CMapEntity_DeAdder) entities that are to leave; the level's entities file fills both.

// Fades an adder's previews in (0.006 an update, about 167 updates whatever they last), pulses the first,
// and 2000 ms of game time later adds a live entity of each preview's name at the adder's place, each with
// its sound, and removes the adder with its previews. A live bed keeps the preview's colour and number.
// The previews can never be touched: their action boxes are emptied every update.
class CAdderController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

    float alpha = 0.0f;
    bool shown = false;
    // On the game clock: it stands in a pause.
    CTimer revealTimer{2000, false};

private:
    void goLive(CMapEntity& adder);
};

// Fades a deadder's contents out (0.02 an update from 1.0) and removes the deadder with them.
class CDeAdderController : public CEntityController {
public:
    using CEntityController::CEntityController;
    // Every working copy starts opaque.
    CDeAdderController(const CDeAdderController& other);
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

    float alpha = 0.0f;
};
