#pragma once
#include <core/Timing.h>
#include <engine/EntityController.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>

// The invisible holder of entities that are to come into a running level: the level's entities file fills
// it, its controller fades the contents in and then puts live copies of them at its place.
class CMapEntity_Adder : public CMapEntity_Game {
public:
    static constexpr int kTypeId = 10000;
    CMapEntity_Adder(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Adder(const CMapEntity_Adder& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The invisible holder of entities that are to leave: faded out and removed with it.
class CMapEntity_DeAdder : public CMapEntity_Game {
public:
    static constexpr int kTypeId = 364;
    CMapEntity_DeAdder(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_DeAdder(const CMapEntity_DeAdder& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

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
