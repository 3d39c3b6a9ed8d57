/*
 * Fades a holder's contents in or out, and for an adder then brings new entities into the level.
 * Each unpaused update puts the controller's alpha on the contents through showContents() and then
 * moves it one step. An adder goes through fade, pulse and goLive(), which builds live entities
 * from the previews' names and removes the holder; a deadder has only the fade and the removal.
 */
#include "Adders.h"

#include "Postel.h"

#include <core/GameContext.h>
#include <core/SoundManager.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>

namespace {

constexpr int32_t kBedKind = 13;
constexpr int32_t kLevelCompletedBannerType = 201;

// Scales a step by the game speed: 0.006 at a multiplier of 2 becomes 0.012, so the fade needs
// half as many updates.
float perUpdate(float step) {
    return step * CGlobals::getInstance()->speedMultiplier;
}

void emptyActionBox(CMapEntity& entity) {
    // The size is set on the current frame only, so the callers repeat this every update.
    if (TSFrame* frame = entity.currentFrame()) {
        frame->setActionWidth(0);
        frame->setActionHeight(0);
    }
}

// The contents at the container's alpha, the container at the depth of its last content, and nothing of
// them can be touched or clicked.
void showContents(CMapEntity& container, float alpha) {
    emptyActionBox(container);
    // Contents are read from index 1, so a count of 1 leaves nothing to show.
    for (size_t i = 1; i < container.contentCount(); ++i) {
        CMapEntity* content = container.contentAt(i);
        content->setAlpha(alpha, true);
        container.setDepth(content->depth(), false);
        emptyActionBox(*content);
    }
}

} // namespace

CMapEntity_Adder::CMapEntity_Adder(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = kTypeId, .name = "ADDER", .sprite = "EMPTY"}) {}

std::unique_ptr<CMapEntity> CMapEntity_Adder::clone() const {
    return std::make_unique<CMapEntity_Adder>(*this);
}

CMapEntity_DeAdder::CMapEntity_DeAdder(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = kTypeId, .name = "DEADDER", .sprite = "EMPTY"}) {}

std::unique_ptr<CMapEntity> CMapEntity_DeAdder::clone() const {
    return std::make_unique<CMapEntity_DeAdder>(*this);
}

// ---- CAdderController

std::unique_ptr<CEntityController> CAdderController::clone() const {
    return std::make_unique<CAdderController>(*this);
}

void CAdderController::init() {
    if (CMapEntity* adder = entity()) adder->setAlpha(0.0f, true);
}

void CAdderController::update() {
    CMapEntity* adder = entity();
    if (!adder || CGlobals::getInstance()->paused) return;
    showContents(*adder, alpha);
    if (!shown) alpha += perUpdate(0.006f);
    CMapEntity* first = adder->hasContents() ? adder->contentAt(1) : nullptr;
    // Runs once, as shown stays true. Restarting the timer here makes the wait count from full
    // opacity, not from when the controller was built.
    if (alpha > 1.0f && !shown) {
        alpha = 1.0f;
        shown = true;
        revealTimer.restart();
        if (first) first->restartHighlight();
    }
    if (shown && first) first->updateHighlight(0.06f, 0.8f, true);
    if (shown && revealTimer.elapsed()) goLive(*adder);
}

void CAdderController::goLive(CMapEntity& adder) {
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    CSoundManager* sounds = game() ? game()->soundManager() : nullptr;
    for (size_t i = 1; i < adder.contentCount(); ++i) {
        CMapEntity* preview = adder.contentAt(i);
        // Built from the name alone: apart from the position and a bed's colour and number,
        // nothing set on the preview carries over.
        CMapEntity* live = factory->createEntity(preview->name()).release();
        // Placed before it is added, so the penalties are computed with the entity already in
        // position.
        live->setPosition(adder.x(), adder.y());
        if (entityCollection) {
            entityCollection->addEntity(live);
            // A new bed blocks the doctor's path at once.
            entityCollection->computePenalties();
        }
        auto* previewBed = dynamic_cast<CMapEntity_PostelClass*>(preview);
        auto* liveBed = dynamic_cast<CMapEntity_PostelClass*>(live);
        if (preview->kind() == kBedKind && previewBed && liveBed) {
            liveBed->setColourIndex(previewBed->colourIndex);
            liveBed->bedNumber = previewBed->bedNumber;
        }
        if (sounds)
            sounds->playSound(preview->typeId() == kLevelCompletedBannerType ? "MAP_DOT" : "NEWUPGRADE");
    }
    // The previews go with the adder; whatever still points at them reads none from the end of this frame.
    removeEntity();
}

// ---- CDeAdderController

CDeAdderController::CDeAdderController(const CDeAdderController& other)
    : CEntityController(other), alpha(1.0f) {}

// The copy constructor sets alpha to 1, while a controller built directly starts at 0 and would
// remove its entity on its first update.
std::unique_ptr<CEntityController> CDeAdderController::clone() const {
    return std::make_unique<CDeAdderController>(*this);
}

void CDeAdderController::init() {
    if (CMapEntity* deadder = entity()) deadder->setAlpha(1.0f, true);
}

void CDeAdderController::update() {
    CMapEntity* deadder = entity();
    if (!deadder || CGlobals::getInstance()->paused) return;
    showContents(*deadder, alpha);
    alpha -= perUpdate(0.02f);
    // At a multiplier of 1 this comes after about 50 updates.
    if (alpha <= 0.0f) removeEntity();
}
