#pragma once
#include "Selectable.h"

#include <core/Timing.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>
#include <string>

// A dispenser standing in the ward (drink machine, banana tree, bookcase, toy box): it shows at most one
// item at its item offset and names the entity the doctor takes out of it.
class CMapEntity_Automat : public CMapEntity_Game {
public:
    static constexpr int kKind = 21;
    CMapEntity_Automat(uint16_t x, uint16_t y, bool blocksPath);
    // A model's opening: kind, path penalty and durability are the family's.
    CMapEntity_Automat(uint16_t x, uint16_t y, bool blocksPath, SEntitySetup setup);
    // Copies the item name and offset; the copy gets a production timer of its own.
    CMapEntity_Automat(const CMapEntity_Automat& source);
    std::unique_ptr<CMapEntity> clone() const override;

    std::string itemName() const { return itemName_; }

protected:
    std::string itemName_;

public:
    float itemOffsetX = 0.0f;
    float itemOffsetY = 0.0f;
    // Game clock; the controller sets the working period.
    std::unique_ptr<CTimer> productionTimer;
};

class CMapEntity_MedDrink : public CMapEntity_Automat {
public:
    static constexpr int kTypeId = 54;
    CMapEntity_MedDrink(uint16_t x, uint16_t y, bool blocksPath);
    // Adds the lamp.
    CMapEntity_MedDrink(const CMapEntity_MedDrink& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_StromAutomat : public CMapEntity_Automat {
public:
    static constexpr int kTypeId = 101;
    CMapEntity_StromAutomat(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_StromAutomat(const CMapEntity_StromAutomat& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Knihovna : public CMapEntity_Automat {
public:
    static constexpr int kTypeId = 162;
    CMapEntity_Knihovna(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Knihovna(const CMapEntity_Knihovna& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_ToyMate : public CMapEntity_Automat {
public:
    static constexpr int kTypeId = 135;
    CMapEntity_ToyMate(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_ToyMate(const CMapEntity_ToyMate& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The drink machine's lamp: "GREEN" while a drink is ready, "RED" while the machine is empty.
class CMapEntity_AutomatSvetlo : public CMapEntity_Game {
public:
    static constexpr int kTypeId = 210;
    CMapEntity_AutomatSvetlo(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_AutomatSvetlo(const CMapEntity_AutomatSvetlo& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// Something the doctor carries to a patient in bed (kind 18).
class CMapEntity_DrinkClass : public CMapEntity_Game {
public:
    static constexpr int kKind = 18;
    CMapEntity_DrinkClass(uint16_t x, uint16_t y, bool blocksPath, SEntitySetup setup);
    CMapEntity_DrinkClass(const CMapEntity_DrinkClass& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Drink : public CMapEntity_DrinkClass {
public:
    static constexpr int kTypeId = 55;
    CMapEntity_Drink(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Drink(const CMapEntity_Drink& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The banana.
class CMapEntity_GreenDrink : public CMapEntity_DrinkClass {
public:
    static constexpr int kTypeId = 102;
    CMapEntity_GreenDrink(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_GreenDrink(const CMapEntity_GreenDrink& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The book.
class CMapEntity_Kniha : public CMapEntity_DrinkClass {
public:
    static constexpr int kTypeId = 163;
    CMapEntity_Kniha(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Kniha(const CMapEntity_Kniha& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Toy : public CMapEntity_DrinkClass {
public:
    static constexpr int kTypeId = 136;
    CMapEntity_Toy(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Toy(const CMapEntity_Toy& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The sound a carried item makes when it appears ("DRINK_PICKUP" ...) or is handed over ("DRINK_DELIVER"
// ...), by its type id; nullptr for anything else.
const char* itemPickupSound(int32_t typeId);
const char* itemDeliverSound(int32_t typeId);

// A dispenser's selection, and its production: a new item 15000 ms of game clock after the last one was
// taken (the first one 15000 ms after the first update), never a second one while one is shown.
class CMedDrinkController : public CSelectableController {
public:
    using CSelectableController::CSelectableController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

    bool isFilled() const { return filled; }

private:
    bool filled = false;
};
