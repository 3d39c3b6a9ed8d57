/*
 * Sets up the clickable ward objects and the controllers that let the player select them. The
 * entities differ mainly in type id, sprite and use point; the two stands also receive the item
 * they hold when they are copied. Selection itself comes from CSelectableController, and the
 * controllers here adjust it: one adds a highlight under the cursor, one replaces the hit test,
 * and the rest only supply clone().
 */
#include "Vozik.h"

#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>

namespace {
constexpr uint16_t kCursorKind = 32;
// The doctor's lower hands: what they hold does not pulse under the cursor.
constexpr int32_t kLeftHand = 600, kRightHand = 601;
} // namespace

// ---- Hampers, sheets, cabinet, stick

CMapEntity_Vozik::CMapEntity_Vozik(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Vozik(x, y, blocksPath, kTypeId, "VOZIK") {}

// Shared by the hamper variants, which pass only a type id and a name. The name doubles as the
// sprite name, so a new variant needs a sprite called the same.
CMapEntity_Vozik::CMapEntity_Vozik(uint16_t x, uint16_t y, bool blocksPath, int32_t typeId, const char* name)
    : CMapEntity_Game(x, y, blocksPath,
                      {.kind = kKind, .typeId = typeId, .name = name, .sprite = name, .penalty = 1000}) {
    clickable_ = true;
    setUsePoint(40, 90);
}

std::unique_ptr<CMapEntity> CMapEntity_Vozik::clone() const {
    return std::make_unique<CMapEntity_Vozik>(*this);
}

CMapEntity_Odpad::CMapEntity_Odpad(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = kTypeId, .name = "ODPAD", .sprite = "ODPAD"}) {}

std::unique_ptr<CMapEntity> CMapEntity_Odpad::clone() const {
    return std::make_unique<CMapEntity_Odpad>(*this);
}

CMapEntity_Skrinka::CMapEntity_Skrinka(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = kTypeId, .name = "SKRINKA", .sprite = "SKRINKA"}) {
    setUsePoint(40, 90);
}

std::unique_ptr<CMapEntity> CMapEntity_Skrinka::clone() const {
    return std::make_unique<CMapEntity_Skrinka>(*this);
}

CMapEntity_Hulka::CMapEntity_Hulka(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = kTypeId, .name = "HULKA", .sprite = "HULKA"}) {}

std::unique_ptr<CMapEntity> CMapEntity_Hulka::clone() const {
    return std::make_unique<CMapEntity_Hulka>(*this);
}

CMapEntity_HulkaPodstavec::CMapEntity_HulkaPodstavec(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "HULKAPODSTAVEC", .sprite = "HULKAPODSTAVEC"}) {
    setUsePoint(10, 32);
}

// The stick is created by name during the copy, so a stand made by the other constructor is empty.
CMapEntity_HulkaPodstavec::CMapEntity_HulkaPodstavec(const CMapEntity_HulkaPodstavec& source)
    : CMapEntity_Game(source) {
    addChildByName(*this, "HULKA", 0, 0);
}

std::unique_ptr<CMapEntity> CMapEntity_HulkaPodstavec::clone() const {
    return std::make_unique<CMapEntity_HulkaPodstavec>(*this);
}

// ---- Spray

CMapEntity_Sprej::CMapEntity_Sprej(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = kTypeId, .name = "SPREJ", .sprite = "SPREJ"}) {}

std::unique_ptr<CMapEntity> CMapEntity_Sprej::clone() const {
    return std::make_unique<CMapEntity_Sprej>(*this);
}

CMapEntity_AntiV::CMapEntity_AntiV(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "ANTIV", .sprite = "ANTIV", .penalty = 1000}) {
    clickable_ = true;
    setUsePoint(30, 70);
}

// The can's place comes from the public constants kCanX and kCanY, so other code can refer to the
// same spot.
CMapEntity_AntiV::CMapEntity_AntiV(const CMapEntity_AntiV& source) : CMapEntity_Game(source) {
    addChildByName(*this, "SPREJ", kCanX, kCanY);
}

std::unique_ptr<CMapEntity> CMapEntity_AntiV::clone() const {
    return std::make_unique<CMapEntity_AntiV>(*this);
}

// ---- Controllers

std::unique_ptr<CEntityController> CVozikController::clone() const {
    // The copy takes the hover flag along, so the clone of a controller that is already pulsing
    // pulses from its first update.
    return std::make_unique<CVozikController>(*this);
}

void CVozikController::update() {
    CMapEntity* object = entity();
    if (!object) return;
    const CMapEntity* cursor = collection() ? collection()->findLastByKind(kCursorKind) : nullptr;
    // Only the direct container is compared with the hands. Being held blocks a new start of the
    // pulse but does not stop one that began before the object was picked up.
    const CMapEntity* holder = object->container();
    const bool inHand = holder && (holder->typeId() == kLeftHand || holder->typeId() == kRightHand);
    if (cursor && cursor->hasContact(object) && !inHand) {
        hover = true;
        object->restartHighlight();
    }
    // Once set the pulse goes on: the hover flag is never cleared.
    if (hover) object->updateHighlight(0.03f, 0.15f, false);
    // This override does not call the base class's update(), so selection has to be served here or
    // clicks on the object would go unanswered.
    serveSelection();
}

std::unique_ptr<CEntityController> CPixlaBlackController::clone() const {
    return std::make_unique<CPixlaBlackController>(*this);
}

std::unique_ptr<CEntityController> CHulkaPodstavecController::clone() const {
    return std::make_unique<CHulkaPodstavecController>(*this);
}

bool CHulkaPodstavecController::hitTest() const {
    const CMapEntity* stand = entity();
    const TSFrame* frame = stand ? stand->currentFrame() : nullptr;
    if (!frame) return false;
    // The position is cut to whole 16-bit pixels before the frame's box is added. A stand at x
    // 100.7 with a box at 5, 40 wide, gives left 105: the mouse hits between 105 and 145, while
    // 105 and 145 themselves miss.
    const int32_t left = frame->actionX() + static_cast<int16_t>(stand->x());
    const int32_t top = frame->actionY() + static_cast<int16_t>(stand->y());
    return left < lastMouseX && lastMouseX < left + frame->actionWidth() && top < lastMouseY &&
           lastMouseY < top + frame->actionHeight();
}

// Like the stick stand's controller, this one leaves ignoresEventsWhileDisabled() to the base
// class, whereas those of the hampers and the stick return true.
std::unique_ptr<CEntityController> CAntiVController::clone() const {
    return std::make_unique<CAntiVController>(*this);
}
