/*
 * A medicine is cloned from a template, takes its sprite from the upgrade level at that moment and
 * draws its bed number over itself. Its controller's init() finds the action queue and the bed
 * with the same number, so bedNumber has to be set before init() runs. handleEvent() only queues
 * selections, and update() serves them, runs the highlight and follows the patient in the bed.
 * When that patient stops waiting, the medicine is marked dead and the bed's glow goes out.
 */
#include "Lek.h"

#include "Postel.h"

#include <KInput.h>
#include <KMouse.h>
#include <core/BitmapFont.h>
#include <core/FontManager.h>
#include <core/GameContext.h>
#include <engine/ActionQueue.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <ward/Doctor.h>
#include <ward/PacientClass.h>

namespace {
constexpr uint16_t kCursorTypeId = 0;
constexpr uint16_t kCursorKind = 32;
constexpr uint16_t kBedKind = 13;
constexpr uint8_t kAwaitingMedicine = 12;
} // namespace

CMapEntity_Lek::CMapEntity_Lek(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = kTypeId, .name = "LEK", .sprite = "LEK1"}) {}

CMapEntity_Lek::CMapEntity_Lek(const CMapEntity_Lek& source)
    : CMapEntity_Game(source), bedNumber(source.bedNumber), numberAlpha(source.numberAlpha) {
    // The plain constructor leaves "LEK1"; the copy asks for the upgrade level again, so medicines
    // made before a purchase keep their old sprite. With level 1 the copy shows "LEK3".
    clickable_ = true;
    setSprite(spriteForUpgrade(ownedUpgradeLevel(kUpgradeTypeId)));
    setFrameset("FRAMESET1");
    numberAlpha = 1.0f;
}

std::unique_ptr<CMapEntity> CMapEntity_Lek::clone() const {
    return std::make_unique<CMapEntity_Lek>(*this);
}

std::string CMapEntity_Lek::spriteForUpgrade(int32_t level) {
    switch (level) {
    case 0:
        return "LEK2";
    case 1:
        return "LEK3";
    case 2:
        return "LEK4";
    case 3:
    case 4:
        return "LEK5";
    // Covers -1 (not owned) and any level above 4.
    default:
        return "LEK1";
    }
}

void CMapEntity_Lek::drawOverlay(KGraphic*) {
    const TSFrameset* set = currentFrameset();
    // The alpha is recomputed on each draw, so the number comes back as soon as the frameset is no
    // longer "INVISIBLE".
    numberAlpha = set && set->name() == "INVISIBLE" ? 0.0f : 1.0f;
    CFontManager* fonts = gameContext ? gameContext->fontManager() : nullptr;
    if (!fonts) return;
    fonts->selectFont("small2");
    CBitmapFont* font = fonts->currentFont();
    if (!font) return;
    font->setColor(0.0f, 0.0f, 0.0f, numberAlpha);
    font->drawStringCentered(std::to_string(bedNumber), static_cast<int>(x()), static_cast<int>(x() + 20.0f),
                             static_cast<int>(y() + 23.0f), 0);
}

// ---- Controller

CLekController::CLekController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                               std::string name)
    : CEntityController(entity, collection, game, std::move(name)) {}

// Only hover is carried over. The bed, the queue and bedLit start empty in the copy, and init()
// looks them up for the new medicine.
CLekController::CLekController(const CLekController& other) : CEntityController(other), hover(other.hover) {}

std::unique_ptr<CEntityController> CLekController::clone() const {
    return std::make_unique<CLekController>(*this);
}

CMapEntity_Lek* CLekController::medicine() const {
    return dynamic_cast<CMapEntity_Lek*>(entity());
}

void CLekController::lightBed(bool on) const {
    if (auto* glowing = dynamic_cast<CMapEntity_Game*>(bed.get())) glowing->setGlowOn(on);
}

void CLekController::init() {
    actionQueue = CMapEntity_FrontaAkci::require(collection());
    CMapEntity_Lek* lek = medicine();
    // The queue is fetched before this test, so a repeated init() still renews it, but a bed that
    // was already lit is not searched for again.
    if (bedLit || !lek || !collection()) return;
    for (CMapEntity* e : collection()->entities()) {
        auto* candidate = dynamic_cast<CMapEntity_PostelClass*>(e);
        if (!candidate || candidate->kind() != kBedKind || candidate->bedNumber != lek->bedNumber) continue;
        if (lek->container()) {
            candidate->setGlowOn(true);
            bedLit = true;
        }
        // The loop goes on after a match, so with several beds of the same number the last one is
        // kept, while each of them is lit if the medicine is already in a container.
        bed = candidate;
    }
}

void CLekController::handleEvent(const InputEventRecord& event) {
    const int mouseX = KMouse::getX();
    const int mouseY = KMouse::getY();
    CMapEntity_Lek* lek = medicine();
    CMapEntity_FrontaAkci* queue = actionQueue.get();
    if (!lek || !queue || lek->isDisabled()) return;
    if (event.type != K_EVENT_MOUSEDOWN || event.button != K_BUTTON_LEFT) return;
    const CMapEntity* cursor = collection() ? collection()->findByTypeId(kCursorTypeId) : nullptr;
    if (cursor && cursor->hasContact(lek)) {
        // The press is only queued here; update() acts on it through serveSelection(). A left
        // press away from the medicine queues a deselect with 0 instead of 1.
        queue->enqueue(std::make_unique<CQueuedAction>(this, ACTION_SELECT, 1));
        CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
        // Without an "OK" prototype the selection stays queued and just the sign is left out.
        if (!factory->hasPrototype("OK")) return;
        std::unique_ptr<CMapEntity> sign = factory->createEntity("OK");
        sign->setPosition(static_cast<float>(mouseX + 9), static_cast<float>(mouseY + 24));
        // collection() cannot be null here, because the cursor was found through it.
        collection()->addEntity(sign.release());
    } else {
        queue->enqueue(std::make_unique<CQueuedAction>(this, ACTION_DESELECT, 0));
    }
}

void CLekController::update() {
    CMapEntity_Lek* lek = medicine();
    CMapEntity_FrontaAkci* queue = actionQueue.get();
    if (!lek || !queue) return;

    const CMapEntity* cursor = collection() ? collection()->findLastByKind(kCursorKind) : nullptr;
    const CMapEntity* holder = lek->container();
    const bool inHand = holder && (holder->typeId() == CMapEntity_Player::kLeftHand ||
                                   holder->typeId() == CMapEntity_Player::kRightHand);
    // A medicine in either of the doctor's hands does not restart its highlight when the cursor
    // touches it; one lying free or in another container does.
    if (cursor && cursor->hasContact(lek) && !inHand) {
        hover = true;
        lek->restartHighlight();
    }
    // hover is not cleared again, so from the first touch on (or from the start, by its default)
    // the highlight advances on every update.
    if (hover) lek->updateHighlight(0.1f, 1.0f, false);

    queue->serveSelection(this, lek);

    auto* matching = dynamic_cast<CMapEntity_PostelClass*>(bed.get());
    // Selection and highlight above work without a bed; the removal below needs one, so a medicine
    // with no matching bed stays.
    if (!matching) return;
    if (lek->container()) matching->setGlowOn(true);
    auto* patient = dynamic_cast<const CMapEntity_PacientClass*>(matching->patient.get());
    // An empty bed gives a null patient and falls through, so the medicine is removed then as well
    // as when the illness changes.
    if (patient && patient->illness == kAwaitingMedicine) return;
    lek->setDead();
    matching->setGlowOn(false);
    // Forgetting the bed makes later updates stop at the check above, so this medicine no longer
    // touches the glow, which another one for the same bed may need.
    bed.reset();
}
