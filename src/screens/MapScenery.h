#pragma once
#include <core/Timing.h>
#include <engine/EntityController.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>

// The world map's scenery: pieces that only animate where the map's entities file puts them, and the five
// that move: the clouds drift, the plane crosses the map now and then trailing smoke, a chimney smokes and
// the periscope pops up in the sea. None of it reacts to the player.

template <class Self> class CMapSceneryPiece : public CMapEntity_Game {
public:
    using CMapEntity_Game::CMapEntity_Game;
    std::unique_ptr<CMapEntity> clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

#define PLUMORA_MAP_SCENERY(CLASS, TYPE_ID)                                                                  \
    class CLASS : public CMapSceneryPiece<CLASS> {                                                           \
    public:                                                                                                  \
        static constexpr uint16_t kTypeId = TYPE_ID;                                                         \
        CLASS(uint16_t x, uint16_t y, bool blocksPath);                                                      \
    };

PLUMORA_MAP_SCENERY(CMapEntity_MapVlny, 328)
PLUMORA_MAP_SCENERY(CMapEntity_MapAuticka, 338)
PLUMORA_MAP_SCENERY(CMapEntity_MapVlajka1, 339)
PLUMORA_MAP_SCENERY(CMapEntity_MapVlajka2, 340)
PLUMORA_MAP_SCENERY(CMapEntity_MapVlajka3, 341)
PLUMORA_MAP_SCENERY(CMapEntity_MapVlajka4, 342)
PLUMORA_MAP_SCENERY(CMapEntity_MapMadOver, 346)
// The clouds keep their drift in the speed field.
PLUMORA_MAP_SCENERY(CMapEntity_MapCloud1, 343)
PLUMORA_MAP_SCENERY(CMapEntity_MapCloud2, 344)
PLUMORA_MAP_SCENERY(CMapEntity_MapCloud3, 345)
PLUMORA_MAP_SCENERY(CMapEntity_MapaPacient, 205)
PLUMORA_MAP_SCENERY(CMapEntity_MapaSestra1, 207)
PLUMORA_MAP_SCENERY(CMapEntity_MapaSestra2, 208)
PLUMORA_MAP_SCENERY(CMapEntity_MapaDoktor, 206)
// A plane that stands still; the one that flies is MAPPLANE.
PLUMORA_MAP_SCENERY(CMapEntity_MapaLetadlo, 204)
PLUMORA_MAP_SCENERY(CMapEntity_MapRiver1, 349)
PLUMORA_MAP_SCENERY(CMapEntity_MapRiver2, 350)
PLUMORA_MAP_SCENERY(CMapEntity_MapRiverStone, 351)
PLUMORA_MAP_SCENERY(CMapEntity_MapKolecko1, 352)
PLUMORA_MAP_SCENERY(CMapEntity_MapKolecko2, 353)
PLUMORA_MAP_SCENERY(CMapEntity_MapPeriskop, 329)
PLUMORA_MAP_SCENERY(CMapEntity_MapBirds, 335)
PLUMORA_MAP_SCENERY(CMapEntity_MapPlane, 330)
PLUMORA_MAP_SCENERY(CMapEntity_MapLodky, 334)
PLUMORA_MAP_SCENERY(CMapEntity_MapEyes, 336)
PLUMORA_MAP_SCENERY(CMapEntity_MapAligator, 332)
PLUMORA_MAP_SCENERY(CMapEntity_MapOpice, 331)
PLUMORA_MAP_SCENERY(CMapEntity_MapWindow, 337)
// A puff of the plane's smoke trail.
PLUMORA_MAP_SCENERY(CMapEntity_LetadloKour, 209)
// Invisible: only marks the chimney the smoke rises from.
PLUMORA_MAP_SCENERY(CMapEntity_DomovKour, 354)

#undef PLUMORA_MAP_SCENERY

// Drifts right by the cloud's speed a step and comes back in from the left once past the right edge.
class CMapCloudController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;
};

// The plane waits 1000 to 2499 ms of game time, then flies right 3 and down 1 a step until it is past the
// right edge, trailing two puffs of smoke every 50 ms; after a wait of 10 to 25 s it starts again from
// (-120, 50).
class CMapaLetadloController : public CEntityController {
public:
    enum : uint8_t { Flying = 0, Waiting = 1, FirstWait = 3 };
    CMapaLetadloController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                           std::string name);
    // Each copy draws its own first wait.
    CMapaLetadloController(const CMapaLetadloController& other);
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

    uint8_t state = FirstWait;
    CTimer flightTimer{0, false};
    CTimer smokeTimer{50, false};

private:
    void puff(float dx, float dy);
};

// A puff fades by 0.005 and grows by 0.012 a frame and removes itself once invisible.
class CLetadloKourController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;
};

// Every 220 ms of game time a faint dust puff of random size leaves the chimney and drifts up.
class CDomovKourController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;

    CTimer puffTimer{220, false};
};

// Every 7000 ms of game time the periscope surfaces somewhere in x 715..794, y 165..214.
class CPeriskopController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;

    CTimer jumpTimer{7000, false};
};
