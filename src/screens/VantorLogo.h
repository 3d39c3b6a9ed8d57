#pragma once
#include <engine/EntityController.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>

// The publisher-logo screen: an invisible entity whose controller plays the logo movie in the game window
// once, when it is bound. What the screen does afterwards is up to the level's other entities.
class CMapEntity_VantorLogo : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 390;
    CMapEntity_VantorLogo(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_VantorLogo(const CMapEntity_VantorLogo& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// Plays data\gfx\vlogo.avi inside its init, blocking the game thread until the movie ends. The level-switch
// flag stays set meanwhile, so the input and the window's activation messages of that time are dropped.
// A command that fails is not reported; the others are sent all the same.
class CVantorLogoController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
};
