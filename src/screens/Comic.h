#pragma once
#include <engine/EntityController.h>
#include <engine/EntityRef.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>

class CMapEntity_Fader;

// The story comic: one full-screen picture. Also placed in the victory level, where its fader ends the
// credits roll.
class CMapEntity_Comic : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 325;
    // Written along the strip the picture leaves free at its bottom, once a click goes on.
    static constexpr const char* kHint = "Click to continue";
    static constexpr int kHintY = 578;
    CMapEntity_Comic(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Comic(const CMapEntity_Comic& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
    // The hint, relative to the picture's place, while the picture stands fully shown.
    void drawOverlay(KGraphic* graphic) override;
};

// Fades the screen in from black over 1000 ms; a left button that is down once the picture is fully shown
// fades it to black again, and the black screen finishes the level. The button is polled, so a press during
// the fade-in is forgotten, while one held through it counts at once.
class CComicController : public CEntityController {
public:
    static constexpr uint32_t kFadeMs = 1000;
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

    // The fader this comic made, owned by the level (none before init or once the level deleted it). The
    // credits roll starts its fade to black from outside.
    CMapEntity_Fader* fader() const { return faderRef.get(); }

private:
    EntityRef<CMapEntity_Fader> faderRef;
};
