/*
 * Counters take in prescriptions and turn each into a "LEK" medicine for the same bed after a
 * delay. A prescription placed among the counter's contents is found by
 * CLekarnaController::update(), copied into a CMedicineOrder with its own timer and marked dead.
 * When the timer has elapsed, the same method creates the medicine, asks medicinePlace() for its
 * spot and hands it to the collection. The counter models differ in their offsets, aura and table
 * of places. The two nurses are swapped according to whether orders are pending.
 */
#include "Lekarna.h"

#include "Lek.h"

#include <KInput.h>
#include <core/GameContext.h>
#include <core/Logger.h>
#include <core/SoundManager.h>
#include <engine/ActionQueue.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>
#include <screens/Tips.h>

namespace {
constexpr uint16_t kCursorTypeId = 0;
constexpr uint16_t kPharmacyNurseKind = 25;
} // namespace

// ---- Counters

CMapEntity_LekarnaClass::CMapEntity_LekarnaClass(uint16_t x, uint16_t y, bool blocksPath, SEntitySetup setup,
                                                 int32_t offsetX, int32_t offsetY)
    : CMapEntity_Game(x, y, blocksPath,
                      [&] {
                          // Kind and starting frameset are forced here, so whatever a model passes
                          // in its setup, counters share them.
                          setup.kind = kKind;
                          setup.frameset = "EMPTY";
                          return setup;
                      }()),
      medicineOffsetX(offsetX), medicineOffsetY(offsetY) {
    clickable_ = true;
}

// medicinePlaces is left empty on purpose of the models: their copy constructors append to it, and
// a copied table would grow by eight entries with each generation of clones.
CMapEntity_LekarnaClass::CMapEntity_LekarnaClass(const CMapEntity_LekarnaClass& source)
    : CMapEntity_Game(source), medicineOffsetX(source.medicineOffsetX),
      medicineOffsetY(source.medicineOffsetY), productionTime(source.productionTime) {}

std::unique_ptr<CMapEntity> CMapEntity_LekarnaClass::clone() const {
    return std::make_unique<CMapEntity_LekarnaClass>(*this);
}

void CMapEntity_LekarnaClass::addAura(const std::string& name, float relativeX, float relativeY) {
    CMapEntity* aura = CMapEntitiesFactory::getInstance()->createEntity(name).release();
    // The pointer was released from its unique_ptr above, so the counter's contents take the aura
    // over here. It starts at alpha 0 and is then registered as the glow child.
    addEntity(aura, true, true);
    aura->setAlpha(0.0f, true);
    aura->setRelativeX(relativeX, true);
    aura->setRelativeY(relativeY, true);
    setGlowChild(aura);
}

std::pair<float, float> CMapEntity_LekarnaClass::medicinePlace(uint16_t bedNumber) const {
    // Bed numbers count from 1. Bed 0 wraps round to 4294967295, fails the size test and so
    // reaches the fallback without a check of its own.
    const auto index = static_cast<uint32_t>(bedNumber) - 1u;
    if (index < medicinePlaces.size())
        return {static_cast<float>(medicinePlaces[index].first),
                static_cast<float>(medicinePlaces[index].second)};
    // Places from the table are map coordinates, but this fallback is relative to the counter, one
    // step of 17 per bed. For CMapEntity_Lekarna (offsets -150, -13) bed 3 gives x - 150 + 51 = x
    // - 99 and y - 13.
    return {x_ + static_cast<float>(medicineOffsetX + 17 * bedNumber),
            y_ + static_cast<float>(medicineOffsetY)};
}

CMapEntity_Lekarna::CMapEntity_Lekarna(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_LekarnaClass(x, y, blocksPath, {.typeId = 45, .name = "LEKARNA", .sprite = "LEKARNA"}, -150,
                              -13) {
    productionTime = 4000;
}

CMapEntity_Lekarna::CMapEntity_Lekarna(const CMapEntity_Lekarna& source) : CMapEntity_LekarnaClass(source) {
    // The aura is added on copying, not in the plain constructor, so the template holds none of
    // its own and each clone asks the factory for one. This model fills no table and relies on the
    // offsets for every bed.
    addAura("LEKARNAAURA", -8, -9);
}

std::unique_ptr<CMapEntity> CMapEntity_Lekarna::clone() const {
    return std::make_unique<CMapEntity_Lekarna>(*this);
}

CMapEntity_Lekarna2::CMapEntity_Lekarna2(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_LekarnaClass(x, y, blocksPath, {.typeId = 122, .name = "LEKARNA2", .sprite = "LEKARNA2"}, 20,
                              -10) {}

CMapEntity_Lekarna2::CMapEntity_Lekarna2(const CMapEntity_Lekarna2& source)
    : CMapEntity_LekarnaClass(source) {
    addAura("LEKARNA2AURA", -4, -14);
    // Entry 0 belongs to bed 1, so bed 1 lies at (342, 71) and bed 8 at (513, 62). Bed 9 is past
    // the end and falls back to x + 20 + 153, y - 10.
    medicinePlaces = {{342, 71}, {365, 73}, {389, 75}, {414, 75}, {439, 76}, {463, 74}, {488, 69}, {513, 62}};
}

std::unique_ptr<CMapEntity> CMapEntity_Lekarna2::clone() const {
    return std::make_unique<CMapEntity_Lekarna2>(*this);
}

CMapEntity_Lekarna3::CMapEntity_Lekarna3(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_LekarnaClass(x, y, blocksPath, {.typeId = 150, .name = "LEKARNA3", .sprite = "LEKARNA3"}, 20,
                              -10) {}

CMapEntity_Lekarna3::CMapEntity_Lekarna3(const CMapEntity_Lekarna3& source)
    : CMapEntity_LekarnaClass(source) {
    addAura("LEKARNA3AURA", -8, -9);
    // Eight places in one row at y 72; the gaps are not quite even, hence the list instead of a
    // formula.
    for (int32_t x : {350, 372, 392, 414, 435, 456, 477, 498})
        medicinePlaces.emplace_back(x, 72);
}

std::unique_ptr<CMapEntity> CMapEntity_Lekarna3::clone() const {
    return std::make_unique<CMapEntity_Lekarna3>(*this);
}

CMapEntity_Lekarna4::CMapEntity_Lekarna4(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_LekarnaClass(x, y, blocksPath, {.typeId = 75, .name = "LEKARNA4", .sprite = "LEKARNA4"}, 20,
                              -10) {}

CMapEntity_Lekarna4::CMapEntity_Lekarna4(const CMapEntity_Lekarna4& source)
    : CMapEntity_LekarnaClass(source) {
    addAura("LEKARNA4AURA", -8, -9);
    // Beds 1 to 8 stand 22 apart: bed 1 at x 350, bed 5 at 350 + 88 = 438, bed 8 at 504.
    for (int32_t i = 0; i < 8; ++i)
        medicinePlaces.emplace_back(350 + 22 * i, 72);
}

std::unique_ptr<CMapEntity> CMapEntity_Lekarna4::clone() const {
    return std::make_unique<CMapEntity_Lekarna4>(*this);
}

CMapEntity_LekarnaAuraBase::CMapEntity_LekarnaAuraBase(uint16_t x, uint16_t y, bool blocksPath,
                                                       int32_t typeId, const char* name, const char* sprite)
    : CMapEntity_Game(x, y, blocksPath, {.kind = 12, .typeId = typeId, .name = name, .sprite = sprite}) {}

std::unique_ptr<CMapEntity> CMapEntity_LekarnaAuraBase::clone() const {
    return std::make_unique<CMapEntity_LekarnaAuraBase>(*this);
}

// ---- Prescription and nurses

CMapEntity_Recept::CMapEntity_Recept(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = kTypeId, .name = "RECEPT", .sprite = "RECEPT"}) {}

std::unique_ptr<CMapEntity> CMapEntity_Recept::clone() const {
    return std::make_unique<CMapEntity_Recept>(*this);
}

CMapEntity_SestraLekarnaSmall::CMapEntity_SestraLekarnaSmall(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.kind = kPharmacyNurseKind,
                       .typeId = 185,
                       .name = "SESTRALEKARNASMALL",
                       .sprite = "SESTRALEKARNASMALL",
                       .playing = true}) {
    // Hidden until showNurses(true) runs for the first order.
    visible_ = false;
}

std::unique_ptr<CMapEntity> CMapEntity_SestraLekarnaSmall::clone() const {
    return std::make_unique<CMapEntity_SestraLekarnaSmall>(*this);
}

CMapEntity_SestraPult::CMapEntity_SestraPult(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "SESTRAPULT", .sprite = "SESTRAPULT", .playing = true}) {}

std::unique_ptr<CMapEntity> CMapEntity_SestraPult::clone() const {
    return std::make_unique<CMapEntity_SestraPult>(*this);
}

// ---- Production

CMedicineOrder::CMedicineOrder(const CMapEntity_Recept& source, int32_t productionTime)
    : prescription(source.clone()), timer(std::make_unique<CTimer>(0, false)) {
    // The timer is built with period 0, so the real period must be set before restart() begins the
    // wait. The prescription is cloned because the caller marks the handed-in one dead right
    // afterwards.
    timer->setPeriod(static_cast<uint32_t>(productionTime));
    timer->restart();
}

// Orders are held by unique_ptr and are not copied: a cloned controller starts with no production
// and no queue until init() finds one.
CLekarnaController::CLekarnaController(const CLekarnaController& other)
    : CEntityController(other), hover(other.hover) {}

CLekarnaController::~CLekarnaController() = default;

std::unique_ptr<CEntityController> CLekarnaController::clone() const {
    return std::make_unique<CLekarnaController>(*this);
}

void CLekarnaController::init() {
    actionQueue = CMapEntity_FrontaAkci::require(collection());
    // Gives each counter the same 4000 ms; except for CMapEntity_Lekarna, the models leave the
    // time at 0, which would finish an order at once.
    if (auto* counter = dynamic_cast<CMapEntity_LekarnaClass*>(entity())) counter->productionTime = 4000;
}

void CLekarnaController::handleEvent(const InputEventRecord& event) {
    if (event.type == K_EVENT_MOUSEMOVE) {
        // The position is remembered from move events, and a later press uses it to place its
        // sign.
        lastMouseX = event.mouseX;
        lastMouseY = event.mouseY;
        return;
    }
    if (event.type != K_EVENT_MOUSEDOWN || event.button != K_BUTTON_LEFT) return;
    CMapEntity_FrontaAkci* queue = actionQueue.get();
    CMapEntity* counter = entity();
    if (!queue || !counter) return;
    const CMapEntity* cursor = collection() ? collection()->findByTypeId(kCursorTypeId) : nullptr;
    if (cursor && cursor->hasContact(counter)) {
        // Under a panel of the first day (a tutorial step or a tip after it) the press is the panel's.
        if (touchesFirstDayPanel(cursor)) return;
        queue->enqueue(std::make_unique<CQueuedAction>(this, ACTION_SELECT, 1));
        std::unique_ptr<CMapEntity> sign = CMapEntitiesFactory::getInstance()->createEntity("OK");
        sign->setPosition(static_cast<float>(lastMouseX + 9), static_cast<float>(lastMouseY + 24));
        // The cursor came from collection(), so it is not null in this branch.
        collection()->addEntity(sign.release());
    } else {
        queue->enqueue(std::make_unique<CQueuedAction>(this, ACTION_DESELECT, 0));
    }
}

// Shows one nurse and hides the other. Either may be absent from the level, and then only the one
// present changes.
void CLekarnaController::showNurses(bool producing) {
    if (!collection()) return;
    if (CMapEntity* nurse = collection()->findLastByKind(kPharmacyNurseKind)) nurse->setVisible(producing);
    if (CMapEntity* desk = collection()->findByTypeId(CMapEntity_SestraPult::kTypeId))
        desk->setVisible(!producing);
}

void CLekarnaController::update() {
    auto* counter = dynamic_cast<CMapEntity_LekarnaClass*>(entity());
    CMapEntity_FrontaAkci* queue = actionQueue.get();
    if (!counter || !queue) return;

    const CMapEntity* cursor = collection() ? collection()->findByTypeId(kCursorTypeId) : nullptr;
    if (cursor && cursor->hasContact(counter)) {
        hover = true;
        counter->restartHighlight();
    }
    // Once the cursor has touched the counter, hover stays set and the highlight advances on every
    // update; each further touch restarts it.
    if (hover) counter->updateHighlight(0.03f, 0.3f, false);

    queue->serveSelection(this, counter);

    // Each pass takes the last live prescription, so those at indexes 1, 2 and 3 are ordered as 3,
    // 2, 1. setDead() is what ends the loop: without it the same prescription would be found again
    // forever.
    for (;;) {
        CMapEntity_Recept* handedIn = nullptr;
        // Starts at 1, leaving out the first content; the models put their aura in during
        // construction, before anything can be handed in.
        for (size_t i = 1; i < counter->contentCount(); ++i)
            if (auto* p = dynamic_cast<CMapEntity_Recept*>(counter->contentAt(i)); p && !p->isDead())
                handedIn = p;
        if (!handedIn) break;
        productionOrders.push_back(std::make_unique<CMedicineOrder>(*handedIn, counter->productionTime));
        handedIn->setDead();
        showNurses(true);
    }

    // The index moves on only past an unfinished order. After an erase the next order slides into
    // the same slot: with A, B, C and B finished, C is at index 1 and is examined next.
    for (size_t i = 0; i < productionOrders.size();) {
        if (!productionOrders[i]->timer->elapsed()) {
            ++i;
            continue;
        }
        // The number is copied out first because the erase below destroys the order together with
        // its prescription. The static cast holds since the order was built from a
        // CMapEntity_Recept.
        const uint16_t bed =
            static_cast<CMapEntity_Recept*>(productionOrders[i]->prescription.get())->bedNumber;
        productionOrders.erase(productionOrders.begin() + static_cast<std::ptrdiff_t>(i));
        // With other orders still running the producing nurse stays.
        if (productionOrders.empty()) showNurses(false);
        if (game() && game()->soundManager()) game()->soundManager()->playSound("PHARMACY_PLACE");
        std::unique_ptr<CMapEntity> made = CMapEntitiesFactory::getInstance()->createEntity("LEK");
        auto* medicine = dynamic_cast<CMapEntity_Lek*>(made.get());
        // The number has to be in place before the medicine joins the collection, because
        // CLekController::init() uses it to find the bed.
        if (medicine) medicine->bedNumber = bed;
        CLogger::getInstance()->log("Producing med:" + std::to_string(bed));
        const auto [x, y] = counter->medicinePlace(bed);
        made->setPosition(x, y);
        collection()->addEntity(made.release());
    }
}

std::unique_ptr<CEntityController> CFlashObjektController::clone() const {
    return std::make_unique<CFlashObjektController>(*this);
}

void CFlashObjektController::init() {
    actionQueue = CMapEntity_FrontaAkci::require(collection());
}

void CFlashObjektController::update() {
    // There is no hover condition as at the counters, so the highlight runs from the first update
    // without any touch by the cursor.
    if (CMapEntity* e = entity()) e->updateHighlight(0.1f, 1.0f, true);
}
