/*
 * Dispensers produce an item on a timer, show it as a child at their own offset and hold back the
 * next one until it is gone. The dispenser entity carries the data, namely item name, offset and
 * timer, and CMedDrinkController does the work for whichever CMapEntity_Automat it is attached to.
 * It finds the item by kind and the lamp by type id among the dispenser's children, so no pointer
 * to either is kept between updates. The controller's filled flag remembers that an item was put
 * out, which is how its removal is noticed.
 */
#include "Automat.h"

#include <core/GameContext.h>
#include <core/SoundManager.h>
#include <engine/MapEntitiesFactory.h>

namespace {
// The period a timer is built with. The controller's init() replaces it with the production
// period, so this one lasts only until then.
constexpr uint32_t kBuiltPeriod = 12000;
constexpr uint32_t kProductionPeriod = 15000;
} // namespace

// ---- Dispensers

CMapEntity_Automat::CMapEntity_Automat(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Automat(x, y, blocksPath, SEntitySetup{.penalty = 1000}) {}

// The setup is taken by value and altered before the base class is built from it. Kind and
// durability are forced, whatever the caller passed; the penalty is left as given.
CMapEntity_Automat::CMapEntity_Automat(uint16_t x, uint16_t y, bool blocksPath, SEntitySetup setup)
    : CMapEntity_Game(x, y, blocksPath,
                      [&] {
                          setup.kind = kKind;
                          setup.durability = 100;
                          return setup;
                      }()),
      productionTimer(std::make_unique<CTimer>(kBuiltPeriod, false)) {
    clickable_ = true;
    // A default that the concrete dispensers replace in their own constructors.
    setUsePoint(30, 150);
}

// The timer cannot be copied with its owner, so each copy gets a new one with the initial period.
// It neither shares nor continues the source's timing.
CMapEntity_Automat::CMapEntity_Automat(const CMapEntity_Automat& source)
    : CMapEntity_Game(source), itemName_(source.itemName_), itemOffsetX(source.itemOffsetX),
      itemOffsetY(source.itemOffsetY), productionTimer(std::make_unique<CTimer>(kBuiltPeriod, false)) {}

std::unique_ptr<CMapEntity> CMapEntity_Automat::clone() const {
    return std::make_unique<CMapEntity_Automat>(*this);
}

CMapEntity_MedDrink::CMapEntity_MedDrink(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Automat(x, y, blocksPath,
                         {.typeId = kTypeId, .name = "MEDDRINK", .sprite = "MEDDRINK", .penalty = 1000}) {
    setUsePoint(30, 150);
    // This name goes to the entity factory when an item is due, so it must be one the factory can
    // create.
    itemName_ = "DRINK";
    itemOffsetX = 29;
    itemOffsetY = 80;
}

// The lamp is made here and not in the plain constructor, so a dispenser gets it through clone().
// The other dispensers have none.
CMapEntity_MedDrink::CMapEntity_MedDrink(const CMapEntity_MedDrink& source) : CMapEntity_Automat(source) {
    CMapEntity* lamp = CMapEntitiesFactory::getInstance()->createEntity("AUTOMATSVETLO").release();
    addEntity(lamp, true, true);
    // The offsets are relative to the dispenser, so they are set once the lamp has been attached
    // to it.
    lamp->setRelativeX(10, false);
    lamp->setRelativeY(87, false);
}

std::unique_ptr<CMapEntity> CMapEntity_MedDrink::clone() const {
    return std::make_unique<CMapEntity_MedDrink>(*this);
}

// Unlike MEDDRINK, this setup names no penalty, so the default of SEntitySetup applies.
CMapEntity_StromAutomat::CMapEntity_StromAutomat(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Automat(x, y, blocksPath,
                         {.typeId = kTypeId, .name = "STROMAUTOMAT", .sprite = "STROMAUTOMAT"}) {
    setUsePoint(25, 130);
    itemName_ = "GREENDRINK";
    itemOffsetX = 9;
    itemOffsetY = 100;
}

std::unique_ptr<CMapEntity> CMapEntity_StromAutomat::clone() const {
    return std::make_unique<CMapEntity_StromAutomat>(*this);
}

CMapEntity_Knihovna::CMapEntity_Knihovna(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Automat(x, y, blocksPath, {.typeId = kTypeId, .name = "KNIHOVNA", .sprite = "KNIHOVNA"}) {
    setUsePoint(110, 220);
    itemName_ = "KNIHA";
    itemOffsetX = 95;
    itemOffsetY = 115;
}

std::unique_ptr<CMapEntity> CMapEntity_Knihovna::clone() const {
    return std::make_unique<CMapEntity_Knihovna>(*this);
}

CMapEntity_ToyMate::CMapEntity_ToyMate(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Automat(x, y, blocksPath, {.typeId = kTypeId, .name = "TOYMATE", .sprite = "TOYMATE"}) {
    setUsePoint(50, 100);
    itemName_ = "TOY";
    itemOffsetX = 42;
    itemOffsetY = 0;
}

std::unique_ptr<CMapEntity> CMapEntity_ToyMate::clone() const {
    return std::make_unique<CMapEntity_ToyMate>(*this);
}

// Starts on the RED frameset; the controller switches it to GREEN while an item is waiting.
CMapEntity_AutomatSvetlo::CMapEntity_AutomatSvetlo(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(
          x, y, blocksPath,
          {.typeId = kTypeId, .name = "AUTOMATSVETLO", .sprite = "AUTOMATSVETLO", .frameset = "RED"}) {}

std::unique_ptr<CMapEntity> CMapEntity_AutomatSvetlo::clone() const {
    return std::make_unique<CMapEntity_AutomatSvetlo>(*this);
}

// ---- Carried items

CMapEntity_DrinkClass::CMapEntity_DrinkClass(uint16_t x, uint16_t y, bool blocksPath, SEntitySetup setup)
    : CMapEntity_Game(x, y, blocksPath, [&] {
          // Kind and penalty are the same for all carried items. The controller looks for this
          // kind to see whether an item is still in place, so an item without it would count as
          // taken at once.
          setup.kind = kKind;
          setup.penalty = 200;
          return setup;
      }()) {}

std::unique_ptr<CMapEntity> CMapEntity_DrinkClass::clone() const {
    return std::make_unique<CMapEntity_DrinkClass>(*this);
}

CMapEntity_Drink::CMapEntity_Drink(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_DrinkClass(x, y, blocksPath, {.typeId = kTypeId, .name = "DRINK", .sprite = "DRINK"}) {}

std::unique_ptr<CMapEntity> CMapEntity_Drink::clone() const {
    return std::make_unique<CMapEntity_Drink>(*this);
}

CMapEntity_GreenDrink::CMapEntity_GreenDrink(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_DrinkClass(x, y, blocksPath,
                            {.typeId = kTypeId, .name = "GREENDRINK", .sprite = "GREENDRINK"}) {}

std::unique_ptr<CMapEntity> CMapEntity_GreenDrink::clone() const {
    return std::make_unique<CMapEntity_GreenDrink>(*this);
}

CMapEntity_Kniha::CMapEntity_Kniha(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_DrinkClass(x, y, blocksPath, {.typeId = kTypeId, .name = "KNIHA", .sprite = "KNIHA"}) {}

std::unique_ptr<CMapEntity> CMapEntity_Kniha::clone() const {
    return std::make_unique<CMapEntity_Kniha>(*this);
}

CMapEntity_Toy::CMapEntity_Toy(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_DrinkClass(x, y, blocksPath, {.typeId = kTypeId, .name = "TOY", .sprite = "TOY"}) {}

std::unique_ptr<CMapEntity> CMapEntity_Toy::clone() const {
    return std::make_unique<CMapEntity_Toy>(*this);
}

// Gives nullptr for a type that is not listed, so callers must test the result before playing it.
// A new item type needs a case here and in itemDeliverSound().
const char* itemPickupSound(int32_t typeId) {
    switch (typeId) {
    case CMapEntity_Drink::kTypeId:
        return "DRINK_PICKUP";
    case CMapEntity_GreenDrink::kTypeId:
        return "BANANA_PICKUP";
    case CMapEntity_Kniha::kTypeId:
        return "BOOK_PICKUP";
    case CMapEntity_Toy::kTypeId:
        return "TOY_PICKUP";
    default:
        return nullptr;
    }
}

// Also nullptr for types not listed.
const char* itemDeliverSound(int32_t typeId) {
    switch (typeId) {
    case CMapEntity_Drink::kTypeId:
        return "DRINK_DELIVER";
    case CMapEntity_GreenDrink::kTypeId:
        return "BANANA_DELIVER";
    case CMapEntity_Kniha::kTypeId:
        return "BOOK_DELIVER";
    case CMapEntity_Toy::kTypeId:
        return "TOY_DELIVER";
    default:
        return nullptr;
    }
}

// ---- Production

std::unique_ptr<CEntityController> CMedDrinkController::clone() const {
    auto copy = std::make_unique<CMedDrinkController>(*this);
    // A clone has put out no item yet. With the flag left true, its first update would find no
    // item, take it as collected and restart the timer.
    copy->filled = false;
    return copy;
}

void CMedDrinkController::init() {
    CSelectableController::init();
    // The cast also gives null when there is no entity or it is not a dispenser, and the period is
    // then left alone.
    if (auto* dispenser = dynamic_cast<CMapEntity_Automat*>(entity());
        dispenser && dispenser->productionTimer)
        dispenser->productionTimer->setPeriod(kProductionPeriod);
}

void CMedDrinkController::update() {
    // Comes before the dispenser check, so selection is served even where production cannot run.
    serveSelection();
    auto* dispenser = dynamic_cast<CMapEntity_Automat*>(entity());
    if (!dispenser || !dispenser->productionTimer) return;
    // The timer is asked first: its first call only starts it, so the first item comes one period after
    // the first update, and a period that ends while an item is still shown simply starts the next one.
    if (dispenser->productionTimer->elapsed() && !dispenser->findChildByKind(CMapEntity_DrinkClass::kKind)) {
        dispenser->resetScale();
        CMapEntity* item = CMapEntitiesFactory::getInstance()->createEntity(dispenser->itemName()).release();
        dispenser->addEntity(item, true, true);
        // Items without a pickup sound, or a game without a sound manager, are simply silent.
        if (const char* sound = itemPickupSound(item->typeId()))
            if (CSoundManager* sounds = game() ? game()->soundManager() : nullptr) sounds->playSound(sound);
        item->setRelativeX(dispenser->itemOffsetX, false);
        item->setRelativeY(dispenser->itemOffsetY, false);
        filled = true;
        // The lamp is optional, as only some dispensers carry one. The comparison keeps the
        // dispenser itself from being treated as its lamp.
        if (CMapEntity* lamp = dispenser->findChildByTypeId(CMapEntity_AutomatSvetlo::kTypeId);
            lamp && lamp != dispenser) {
            lamp->setFrameset("GREEN");
            lamp->playAnimation();
        }
    }
    // The item was put out earlier and is no longer a child, so it has been taken. In the update
    // that creates an item this is false, because the item was attached just above.
    if (filled && !dispenser->findChildByKind(CMapEntity_DrinkClass::kKind)) {
        if (CMapEntity* lamp = dispenser->findChildByTypeId(CMapEntity_AutomatSvetlo::kTypeId);
            lamp && lamp != dispenser)
            lamp->setFrameset("RED");
        // Cleared so that this runs once for each item taken.
        filled = false;
        // The timer kept running while the item waited. Restarting gives a full period from the
        // pickup: an item taken 5 seconds into a period is followed by the next after 15 seconds,
        // not 10.
        dispenser->productionTimer->restart();
    }
}
