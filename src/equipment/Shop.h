#pragma once
#include "Upgrades.h"

#include <core/Timing.h>
#include <engine/EntityController.h>
#include <engine/EntityRef.h>
#include <engine/MapEntityGame.h>
#include <screens/MenuWindows.h>

#include <cstdint>
#include <memory>
#include <vector>

class CMapEntitiesCollection;

// The upgrade shop: one window holding the rows of the upgrades and perks, and a basket of the rows about to
// be bought. Buying the basket is the only place where the shop spends money and where the progress record
// gains owned upgrades and perks.
class CMapEntity_UpgradeMenu : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 900;

    CMapEntity_UpgradeMenu(uint16_t x, uint16_t y, bool blocksPath);
    // Starts with an empty basket and adds the close box.
    CMapEntity_UpgradeMenu(const CMapEntity_UpgradeMenu& source);
    ~CMapEntity_UpgradeMenu() override;
    std::unique_ptr<CMapEntity> clone() const override;
    // The titles, and the player's money (not less the basket's total).
    void drawOverlay(KGraphic* graphic) override;

    // The sum of the basket's next prices (a perk costs nothing).
    void computeTotal();
    // Takes the row out of the basket (false) or puts it in (true). A perk goes in only while it is selected
    // and no other perk lies in the basket; true is returned even when it did not go in.
    bool toggle(CMapEntity_UpgradeClass* row);
    void removeByTypeId(uint16_t typeId);
    void clearBasket();
    // Buys the whole basket, or nothing when the money does not cover the total (false). Each row's owned
    // entry is replaced by a clone of the row; a perk is marked owned and its row starts to fade.
    bool buy();

    int32_t total() const { return totalValue; }
    // The basket's rows that still exist, in order.
    std::vector<CMapEntity_UpgradeClass*> basket() const;

private:
    // The rows are the window's contents; the basket only points at them.
    std::vector<EntityRef<CMapEntity_UpgradeClass>> basketRows;
    int32_t totalValue = 0;
};

// The buy button of a row: "BUY" between two magnets.
class CMapEntity_UpgradeOK : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 901;
    CMapEntity_UpgradeOK(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_UpgradeOK(const CMapEntity_UpgradeOK& source);
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic* graphic) override;
};

// A cancel button that closes whatever holds it; only a level's entities file can place one.
class CMapEntity_UpgradeCancel : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 907;
    CMapEntity_UpgradeCancel(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_UpgradeCancel(const CMapEntity_UpgradeCancel& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// What the shop's controllers share: the cursor tests, the hover pulse, the sound.
class CShopController : public CEntityController {
public:
    using CEntityController::CEntityController;

protected:
    // The cursor entity: the first of type id 0 in the level, or nullptr.
    CMapEntity* cursor() const;
    // The cursor's contacts hold the entity (the hover test).
    bool cursorHovers(const CMapEntity* target) const;
    // The entity's contacts hold the cursor (the click test).
    static bool touchedByCursor(const CMapEntity* target);
    // The cursor also lies on something drawn over the entity's window (the shop tip's panel or arrows),
    // which hides the entity there.
    bool coveredAtCursor(const CMapEntity* target) const;
    static bool isLeftClick(const InputEventRecord& event);
    // The highlight restarts while the cursor rests on the entity and runs on, up to 0.35, from the first
    // touch on.
    void hoverPulse(CMapEntity& target, bool hovered, bool withContents);
    // The open shop window of the level, or nullptr.
    CMapEntity_UpgradeMenu* window() const;
    // Every selected row of the window is unselected, tinted white and taken out of the basket.
    void deselectPass() const;
    void playSound(const char* key) const;

    uint8_t hoverFlag = 0;
};

// The shop button: opens the window (and the shop tip the first time), and closes it again.
class CUpgradeController : public CShopController {
public:
    using CShopController::CShopController;
    std::unique_ptr<CEntityController> clone() const override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;
};

// Fills the window with the four upgrade rows and the perk area, and fades the perks out once one is taken.
class CUpgradeMenuController : public CShopController {
public:
    using CShopController::CShopController;
    ~CUpgradeMenuController() override;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

    // A perk was clicked: every 1800 ms of game time from now, the perk rows left in the window fade out.
    void armPerkFade();
    bool armed() const { return armedFlag != 0; }

private:
    CTimer perkTimer{1800, false};
    uint8_t armedFlag = 0;
};

// Every row: follows the owned level, shows its help while the cursor is on it, takes a perk on a click, and
// fades a taken perk out.
class CUpgradeFen1Controller : public CShopController {
public:
    using CShopController::CShopController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;
};

// A row's buy button: one click puts the row into the basket and buys the basket at once.
class CUpgradeOKController : public CShopController {
public:
    using CShopController::CShopController;
    std::unique_ptr<CEntityController> clone() const override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;
};

class CUpgradeCancelController : public CShopController {
public:
    using CShopController::CShopController;
    std::unique_ptr<CEntityController> clone() const override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;

private:
    uint8_t closeRequest = 0;
};

// "Yes" to leaving the world map without buying: the day starts with the play button's 1000 ms fade.
class CMenuQuestionWindowBuyUpgradesController : public CMenuQuestionWindowController {
public:
    using CMenuQuestionWindowController::CMenuQuestionWindowController;
    std::unique_ptr<CEntityController> clone() const override;
    void onPress() override;
};

// Rows of the window, relative to it.
struct SShopRowPlace {
    const char* name;
    uint16_t typeId;
    float x;
    float y;
};
inline constexpr SShopRowPlace kShopUpgradeRows[] = {
    {"UPGRADEMEDS1", 67, 30, 140},
    {"UPGRADECHARISMA", 902, 30, 190},
    {"UPGRADEDIAGNOSTIC", 904, 30, 240},
    {"UPGRADESPEED", 905, 30, 290},
};
inline constexpr SShopRowPlace kShopPerkRows[] = {
    {"PERKCURETOUCH", 270, 111, 416},
    {"PERKBURST", 274, 38, 413},
    {"PERKLUCK", 296, 186, 414},
    {"PERKVIRUS", 308, 260, 410},
};
inline constexpr SShopRowPlace kShopPerksArea = {"PERKSAREA", 394, 38, 413};
