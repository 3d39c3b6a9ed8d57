/*
 * Supplies the decorations of a map screen and the controllers that move some of them. Most pieces
 * are plain data: a name, which is also the sprite, a depth and whether the animation runs. The
 * controllers add motion on each update: clouds drift and wrap round, an aeroplane alternates
 * between waiting and flying, a chimney gives off dust and a periscope jumps about. The aeroplane
 * and the chimney also create new entities and hand them to the collection; the aeroplane's smoke
 * then has a controller of its own that fades and removes it.
 */
#include "MapScenery.h"

#include <core/GameContext.h>
#include <core/SoundManager.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <equipment/Particles.h>

#include <cstdlib>
#include <string>

namespace {

// The scenery's common opening: its sprite is its name, it starts animating unless told otherwise.
SEntitySetup scenery(uint16_t typeId, const char* name, int32_t depth = 0, bool playing = true) {
    // MAPVLAJKA2, for example, passes depth 4 and gets the sprite MAPVLAJKA2, already playing.
    // Pieces whose sprite differs from their name, or that need a frameset, write the setup out
    // themselves.
    return {.typeId = typeId, .name = name, .sprite = name, .playing = playing, .depth = depth};
}

// A random number modulo n, from the shared generator.
int randomBelow(int n) {
    // The result lies between 0 and n - 1. n must be above zero, since a modulo by zero is
    // undefined.
    return std::rand() % n;
}

} // namespace

CMapEntity_MapVlny::CMapEntity_MapVlny(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPVLNY")) {}

CMapEntity_MapAuticka::CMapEntity_MapAuticka(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPAUTICKA")) {}

CMapEntity_MapVlajka1::CMapEntity_MapVlajka1(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPVLAJKA1")) {}

CMapEntity_MapVlajka2::CMapEntity_MapVlajka2(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPVLAJKA2", 4)) {}

CMapEntity_MapVlajka3::CMapEntity_MapVlajka3(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPVLAJKA3")) {}

CMapEntity_MapVlajka4::CMapEntity_MapVlajka4(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPVLAJKA4")) {}

// Starts with its animation stopped, unlike most of the pieces around it.
CMapEntity_MapMadOver::CMapEntity_MapMadOver(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPMADOVER", 2, false)) {}

CMapEntity_MapCloud1::CMapEntity_MapCloud1(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPCLOUD1")) {
    // CMapCloudController passes this speed to moveX on each update. The three clouds differ in
    // it, so they drift apart: this one covers 2.5 times the way of MAPCLOUD2.
    setSpeed(0.25f);
}

CMapEntity_MapCloud2::CMapEntity_MapCloud2(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPCLOUD2")) {
    setSpeed(0.1f);
}

CMapEntity_MapCloud3::CMapEntity_MapCloud3(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPCLOUD3")) {
    setSpeed(0.2f);
}

CMapEntity_MapaPacient::CMapEntity_MapaPacient(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPAPACIENT")) {}

CMapEntity_MapaSestra1::CMapEntity_MapaSestra1(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPASESTRA1")) {}

CMapEntity_MapaSestra2::CMapEntity_MapaSestra2(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPASESTRA2")) {}

CMapEntity_MapaDoktor::CMapEntity_MapaDoktor(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPADOKTOR")) {}

// Written out in full because scenery() has no parameter for the frameset.
CMapEntity_MapaLetadlo::CMapEntity_MapaLetadlo(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath,
                       {.typeId = kTypeId,
                        .name = "MAPALETADLO",
                        .sprite = "MAPALETADLO",
                        .frameset = "RIGHT",
                        .playing = true,
                        .depth = 4}) {
    setPaused(false);
}

CMapEntity_MapRiver1::CMapEntity_MapRiver1(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPRIVER1")) {}

CMapEntity_MapRiver2::CMapEntity_MapRiver2(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPRIVER2")) {}

CMapEntity_MapRiverStone::CMapEntity_MapRiverStone(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPRIVERSTONE")) {}

CMapEntity_MapKolecko1::CMapEntity_MapKolecko1(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPKOLECKO1", 3)) {}

CMapEntity_MapKolecko2::CMapEntity_MapKolecko2(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPKOLECKO2", 3)) {}

CMapEntity_MapPeriskop::CMapEntity_MapPeriskop(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPPERISKOP")) {}

CMapEntity_MapBirds::CMapEntity_MapBirds(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPBIRDS", 1)) {}

CMapEntity_MapPlane::CMapEntity_MapPlane(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPPLANE", 6)) {
    setPaused(false);
}

CMapEntity_MapLodky::CMapEntity_MapLodky(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPLODKY")) {}

CMapEntity_MapEyes::CMapEntity_MapEyes(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPEYES", 4)) {}

CMapEntity_MapAligator::CMapEntity_MapAligator(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPALIGATOR")) {}

CMapEntity_MapOpice::CMapEntity_MapOpice(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPOPICE", 3)) {}

CMapEntity_MapWindow::CMapEntity_MapWindow(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "MAPWINDOW", 2)) {}

CMapEntity_LetadloKour::CMapEntity_LetadloKour(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(x, y, blocksPath, scenery(kTypeId, "LETADLOKOUR", 5, false)) {
    setPaused(false);
}

// Has the EMPTY sprite and serves as the point where CDomovKourController lets its dust out.
CMapEntity_DomovKour::CMapEntity_DomovKour(uint16_t x, uint16_t y, bool blocksPath)
    : CMapSceneryPiece(
          x, y, blocksPath,
          {.typeId = kTypeId, .name = "DOMOVKOUR", .sprite = "EMPTY", .playing = true, .depth = 3}) {
    setPaused(false);
}

// ---- Controllers

std::unique_ptr<CEntityController> CMapCloudController::clone() const {
    return std::make_unique<CMapCloudController>(*this);
}

// Drifts to the right and starts again on the left at the same height. The test is strict: a cloud
// at exactly 800 moves once more, and one at 800.2 goes back to -200, without the extra 0.2.
void CMapCloudController::update() {
    CMapEntity* cloud = entity();
    if (!cloud) return;
    cloud->moveX(cloud->speed());
    if (cloud->x() > 800.0f) cloud->setPosition(-200.0f, cloud->y());
}

CMapaLetadloController::CMapaLetadloController(CMapEntity* entity, CMapEntitiesCollection* collection,
                                               CGameContext* game, std::string name)
    : CEntityController(entity, collection, game, std::move(name)) {}

// A copy does not take over the source's state or timers. It begins in FirstWait with a wait of
// its own, so aeroplanes copied from one source need not start together.
CMapaLetadloController::CMapaLetadloController(const CMapaLetadloController& other)
    : CEntityController(other), state(FirstWait), flightTimer(0, false), smokeTimer(50, false) {
    // Between 1000 and 2499: a draw of 0 gives 1000, and 1499 gives 2499.
    flightTimer.setPeriod(static_cast<uint32_t>(randomBelow(1500) + 1000));
}

std::unique_ptr<CEntityController> CMapaLetadloController::clone() const {
    return std::make_unique<CMapaLetadloController>(*this);
}

void CMapaLetadloController::init() {
    if (CMapEntity* plane = entity()) plane->setAlpha(1.0f, true);
}

// FirstWait leads to Flying once, and from then on Flying and Waiting take turns. The sound is
// played at each take-off, and a missing sound manager silences it without stopping the flight.
void CMapaLetadloController::update() {
    CMapEntity* plane = entity();
    if (!plane) return;
    CSoundManager* sounds = game() ? game()->soundManager() : nullptr;
    switch (state) {
    case FirstWait:
        // The first flight starts wherever the map has placed the aeroplane; only later ones start
        // from the fixed point set in Waiting.
        if (flightTimer.elapsed()) {
            state = Flying;
            if (sounds) sounds->playSound("AIRPLANE");
        }
        break;
    case Flying:
        // Three to the right for each one down. Taking these steps at face value, a flight from
        // -120, 50 needs 307 of them and ends at 801, 357.
        if (plane->x() < 800.0f) {
            plane->moveX(3.0f);
            plane->moveY(1.0f);
        } else {
            flightTimer.restart();
            // The next pause is drawn anew after each flight, from 10000 to 24999, much longer
            // than the first wait.
            flightTimer.setPeriod(static_cast<uint32_t>(randomBelow(15000) + 10000));
            state = Waiting;
        }
        // The frame that ends the flight still leaves its smoke.
        if (smokeTimer.elapsed()) {
            puff(16.0f, 44.0f);
            puff(53.0f, 23.0f);
        }
        break;
    case Waiting:
        if (flightTimer.elapsed()) {
            if (sounds) sounds->playSound("AIRPLANE");
            // The aeroplane spends the wait where its flight ended, past x 800, and is moved back
            // only now, just before it flies again.
            plane->setPosition(-120.0f, 50.0f);
            state = Flying;
        }
        break;
    default:
        break;
    }
}

// The smoke joins the collection as an entity of its own, so it stays behind while the aeroplane
// flies on. release() is needed because the unique_ptr would otherwise delete it here.
void CMapaLetadloController::puff(float dx, float dy) {
    CMapEntity* plane = entity();
    if (!plane || !entityCollection) return;
    CMapEntity* smoke = CMapEntitiesFactory::getInstance()->createEntity("LETADLOKOUR").release();
    smoke->setPosition(plane->x() + dx, plane->y() + dy);
    entityCollection->addEntity(smoke);
}

std::unique_ptr<CEntityController> CLetadloKourController::clone() const {
    return std::make_unique<CLetadloKourController>(*this);
}

// The fade in update() counts down from this value, so it has to start at full opacity.
void CLetadloKourController::init() {
    if (CMapEntity* smoke = entity()) smoke->setAlpha(1.0f, true);
}

void CLetadloKourController::update() {
    CMapEntity* smoke = entity();
    if (!smoke) return;
    // Both changes are scaled by the same factor, so a faster game shortens the puff's life but
    // not its final size. At 1 the alpha runs out after about 200 updates, by which time the scale
    // has grown by about 2.4; at 2 it takes about 100 updates for the same growth.
    const float step = CGlobals::getInstance()->speedMultiplier;
    smoke->setAlpha(smoke->alpha() - 0.005f * step, true);
    smoke->setScale(smoke->scale() + 0.012f * step);
    if (smoke->alpha() <= 0.0f) removeEntity();
}

std::unique_ptr<CEntityController> CDomovKourController::clone() const {
    return std::make_unique<CDomovKourController>(*this);
}

void CDomovKourController::update() {
    CMapEntity* chimney = entity();
    // The timer is asked last, so it is not consulted without an entity or a collection to work
    // with.
    if (!chimney || !entityCollection || !puffTimer.elapsed()) return;
    // The unique_ptr keeps the dust until it is fully set up; the collection gets it in the last
    // line.
    std::unique_ptr<CMapEntity> made = CMapEntitiesFactory::getInstance()->createEntity("PRACH");
    made->setPosition(chimney->x(), chimney->y());
    made->setAlpha(0.3f, true);
    made->setDepth(4, true);
    made->setPaused(false);
    if (TSFrame* frame = made->currentFrame()) {
        frame->setActionWidth(0);
        frame->setActionHeight(0);
    }
    // Between 0.2 and 0.9, in steps of 0.1: a draw of 0 gives 2 / 10, and 7 gives 9 / 10.
    made->setScale(static_cast<float>(randomBelow(8) + 2) / 10.0f);
    // The sideways speed is 0 to 0.4, so dust never drifts left, and the negative y leads upwards,
    // as y grows down the screen. Dust of another class would still be added, only without these
    // speeds.
    if (auto* dust = dynamic_cast<CMapEntity_Prach*>(made.get())) {
        dust->velocityX = static_cast<float>(randomBelow(5)) / 10.0f;
        dust->velocityY = -0.45f;
    }
    entityCollection->addEntity(made.release());
}

std::unique_ptr<CEntityController> CPeriskopController::clone() const {
    return std::make_unique<CPeriskopController>(*this);
}

void CPeriskopController::update() {
    CMapEntity* periscope = entity();
    if (!periscope || !jumpTimer.elapsed()) return;
    // Two separate statements fix which draw goes to which axis; as arguments of one call, their
    // order would be up to the compiler.
    const int a = std::rand();
    const int b = std::rand();
    // x lies between 715 and 794, y between 165 and 214. With a = 120 and b = 200 the periscope
    // goes to 40 + 715 = 755 and 20 + 165 = 185.
    periscope->setPosition(static_cast<float>(b % 80 + 715), static_cast<float>(a % 50 + 165));
}
