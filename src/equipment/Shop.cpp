/*
 * Runs the upgrade shop, from opening its window to writing a purchase into the player's progress
 * record. The shop button's controller opens the window, and the window's controller fills it with
 * rows. A click on a perk row or on a row's buy button then selects the row, puts it into the
 * basket with toggle, calls buy, and finishes with deselectPass, which takes the selected rows out
 * again. The controllers talk to each other through the rows' selected flag and level, the basket,
 * and the perk-chosen and perk-owned flags of the progress record. The selected flag has to be set
 * before a perk is toggled in, because toggle refuses an unselected one.
 */
#include "Shop.h"

#include <KInput.h>
#include <core/BitmapFont.h>
#include <core/FontManager.h>
#include <core/GameContext.h>
#include <core/PlayerProgress.h>
#include <core/SoundManager.h>
#include <engine/EntitiesCollection.h>
#include <engine/Fader.h>
#include <engine/Level.h>
#include <engine/MapEntitiesFactory.h>
#include <screens/MenuSupport.h>
#include <screens/WorldMap.h>

#include <algorithm>
#include <string>

namespace {
constexpr uint16_t kCursorTypeId = 0;
constexpr uint16_t kPlayButtonTypeId = 203;
constexpr uint16_t kShopTipTypeId = 365;
constexpr uint16_t kPerksAreaTypeId = 394;
constexpr int kStarParticles = 15;

// Null when there is no game context or it has no record, so callers test the result before using
// it.
CPlayerProgress* progressRecord() {
    return gameContext ? gameContext->playerProgress() : nullptr;
}

CBitmapFont* gameFont() {
    CFontManager* fonts = gameContext ? gameContext->fontManager() : nullptr;
    if (!fonts) return nullptr;
    // currentFont takes no name and so depends on this selection having been made first.
    fonts->selectFont("gamefont");
    return fonts->currentFont();
}

// The owned entry of the row's type, and whether it leaves a step to buy: an upgrade bought to its last
// step leaves none.
const CMapEntity_UpgradeClass* ownedEntry(const CMapEntity& row) {
    const CPlayerProgress* record = progressRecord();
    return record ? record->findOwnedItem(static_cast<uint16_t>(row.typeId())) : nullptr;
}
bool lastStepBought(const CMapEntity_UpgradeClass& owned) {
    // With four prices, an owned level of 1 gives 3 and leaves a step to buy, while level 2 gives
    // 4 and leaves none. The sum is widened to 64 bits so that it cannot overflow and the
    // comparison stays signed.
    return static_cast<int64_t>(owned.level()) + 2 >= static_cast<int64_t>(owned.priceCount());
}
} // namespace

// ---- The window

CMapEntity_UpgradeMenu::CMapEntity_UpgradeMenu(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "UPGRADEMENU", .sprite = "UPGRADESESIT2", .depth = 7}) {}

// The basket is not copied, since its references point at rows of the source window. The close box
// is added only here, so a window built from coordinates alone has none until it is cloned.
CMapEntity_UpgradeMenu::CMapEntity_UpgradeMenu(const CMapEntity_UpgradeMenu& source)
    : CMapEntity_Game(source), totalValue(source.totalValue) {
    menu::addChild(*this, "MENUCLOSE", 314, 10);
}

CMapEntity_UpgradeMenu::~CMapEntity_UpgradeMenu() = default;

std::unique_ptr<CMapEntity> CMapEntity_UpgradeMenu::clone() const {
    return std::make_unique<CMapEntity_UpgradeMenu>(*this);
}

// Skips references whose row is gone, so computeTotal and buy never touch a dead row. The returned
// pointers own nothing and are good only while the window keeps its rows.
std::vector<CMapEntity_UpgradeClass*> CMapEntity_UpgradeMenu::basket() const {
    std::vector<CMapEntity_UpgradeClass*> rows;
    for (const auto& row : basketRows)
        if (row) rows.push_back(row.get());
    return rows;
}

// Adds up from zero on each call because a row's next price moves with its level, which the row's
// controller may change between two calls.
void CMapEntity_UpgradeMenu::computeTotal() {
    totalValue = 0;
    for (CMapEntity_UpgradeClass* row : basket())
        if (!row->isPerk()) totalValue += row->nextPrice();
}

// Looks for the row by type and level. A match is removed, otherwise the row is added, so a second
// call with an unchanged row undoes the first. The total is brought up to date on both paths.
bool CMapEntity_UpgradeMenu::toggle(CMapEntity_UpgradeClass* row) {
    if (!row) return false;
    CPlayerProgress* record = progressRecord();
    for (auto it = basketRows.begin(); it != basketRows.end(); ++it) {
        CMapEntity_UpgradeClass* entry = it->get();
        // An entry of the same type at the same level is this row; another level is passed over.
        if (!entry || entry->typeId() != row->typeId() || entry->level() != row->level()) continue;
        // Erasing invalidates the iterator, which is why this branch returns instead of going on
        // with the loop. The row itself lives on in the window.
        basketRows.erase(it);
        // Frees the single perk place, so that another perk can be put in.
        if (row->isPerk() && record) record->setPerkChosen(false);
        computeTotal();
        return false;
    }
    if (!row->isPerk()) {
        basketRows.emplace_back(row);
    } else if (record && !record->perkChosen() && row->isSelected()) {
        basketRows.emplace_back(row);
        // From here on toggle turns other perks away until this one is toggled out or the window's
        // controller is destroyed.
        record->setPerkChosen(true);
    }
    computeTotal();
    return true;
}

// Also sweeps out references whose row is gone. Unlike toggle, it leaves the perk flag and the
// total alone; buy and drawOverlay work out the total again before they use it.
void CMapEntity_UpgradeMenu::removeByTypeId(uint16_t typeId) {
    std::erase_if(basketRows, [typeId](const EntityRef<CMapEntity_UpgradeClass>& row) {
        return !row || static_cast<uint16_t>(row->typeId()) == typeId;
    });
}

void CMapEntity_UpgradeMenu::clearBasket() {
    basketRows.clear();
}

// An empty basket totals 0, so with no debt the call returns true without buying anything. A
// caller that wants to know whether its own row was bought must remember whether it put the row
// in.
bool CMapEntity_UpgradeMenu::buy() {
    computeTotal();
    CPlayerProgress* record = progressRecord();
    if (!record || record->money() < totalValue) return false;
    const std::vector<CMapEntity_UpgradeClass*> rows = basket();
    auto& owned = record->ownedItems();
    // Drops the earlier step of each upgrade first: with level 0 owned and a row at level 1, the
    // level 0 entry goes and the copy made below takes its place.
    for (CMapEntity_UpgradeClass* row : rows)
        std::erase_if(owned, [row](const CPlayerProgress::OwnedItem& item) {
            return item->typeId() == row->typeId() && item->level() != row->level();
        });
    for (CMapEntity_UpgradeClass* row : rows) {
        // A bare copy of the row: its level, perk flag, text and prices, none of its stars or buttons.
        std::unique_ptr<CMapEntity> copy = row->clone();
        // The cast comes before release, so a copy of the wrong class is still destroyed by its
        // unique_ptr. After release the record is the one that holds the copy.
        auto* item = dynamic_cast<CMapEntity_UpgradeClass*>(copy.get());
        if (!item) continue;
        copy.release();
        record->addOwnedItem(item);
        if (row->isPerk()) {
            // The row's own controller sees this flag in its update, fades the row and marks it
            // dead. The perk-owned flag set next keeps the other perk rows from answering clicks.
            row->fadeOut = 1;
            record->setPerkOwned(true);
        }
    }
    // Charges the same sum that was checked against the money above, as this function does not
    // recompute the total in between.
    record->addMoney(-totalValue);
    // A purchase reaches save.dat at once: the money is spent, and a quit right after must not lose what it
    // bought. The main menu keeps no save.
    if (!rows.empty() && gameContext && gameContext->levelIndex() != 0) gameContext->saveGame();
    return true;
}

void CMapEntity_UpgradeMenu::drawOverlay(KGraphic*) {
    CBitmapFont* font = gameFont();
    // Done before the font check, so the total is refreshed on each draw even when there is no
    // font.
    computeTotal();
    if (!font) return;
    const int left = static_cast<int>(x());
    const int top = static_cast<int>(y());
    font->setColor(0.0f, 0.39f, 0.51f, 1.0f);
    font->drawStringCentered("UPGRADES", left + 12, left + 350, top + 38, 0);
    // The same word again, one pixel to the right, which thickens its strokes.
    font->drawStringCentered("UPGRADES", left + 13, left + 351, top + 38, 0);
    font->drawStringCentered("PERKS", left + 12, left + 350, top + 388, 0);
    font->drawStringCentered("PERKS", left + 13, left + 351, top + 388, 0);
    const CPlayerProgress* record = progressRecord();
    font->setColor(0.0f, 0.39f, 0.51f, 1.0f);
    font->drawStringRight("$" + std::to_string(record ? record->money() : 0), left + 265, top + 76, 0);
    font->setColor(0.0f, 0.39f, 0.51f, 1.0f);
    font->drawString("Money", left + 86, top + 76, 0);
}

// ---- Buy and cancel buttons

CMapEntity_UpgradeOK::CMapEntity_UpgradeOK(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = kTypeId, .name = "UPGRADEOK", .sprite = "BUYBUTTON"}) {}

// The magnets come with copying only; a button built from coordinates alone has none.
CMapEntity_UpgradeOK::CMapEntity_UpgradeOK(const CMapEntity_UpgradeOK& source) : CMapEntity_Game(source) {
    menu::addChild(*this, "MAGNET", -5, 15);
    menu::addChild(*this, "MAGNET", 75, 10);
    setAlpha(1.0f, true);
}

std::unique_ptr<CMapEntity> CMapEntity_UpgradeOK::clone() const {
    return std::make_unique<CMapEntity_UpgradeOK>(*this);
}

void CMapEntity_UpgradeOK::drawOverlay(KGraphic*) {
    CBitmapFont* font = gameFont();
    if (!font) return;
    font->setColor(0.36f, 0.30f, 0.23f, 1.0f);
    const int left = static_cast<int>(x());
    font->drawStringCentered("BUY", left, static_cast<int>(x() + 87.0f), static_cast<int>(y() + 12.0f), 0);
    // The font object is shared and keeps its colour, so black is put back for whatever is drawn
    // with it next.
    font->setColor(0.0f, 0.0f, 0.0f, 1.0f);
}

CMapEntity_UpgradeCancel::CMapEntity_UpgradeCancel(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "UPGRADECANCEL", .sprite = "UPGRADECANCEL"}) {}

std::unique_ptr<CMapEntity> CMapEntity_UpgradeCancel::clone() const {
    return std::make_unique<CMapEntity_UpgradeCancel>(*this);
}

// ---- Shared controller steps

CMapEntity* CShopController::cursor() const {
    return collection() ? collection()->findByTypeId(kCursorTypeId) : nullptr;
}

bool CShopController::cursorHovers(const CMapEntity* target) const {
    const CMapEntity* pointer = cursor();
    return pointer && target && pointer->hasContact(target);
}

bool CShopController::touchedByCursor(const CMapEntity* target) {
    return target && target->findContactByTypeId(kCursorTypeId) != nullptr;
}

// Climbs from the target and from each thing under the cursor to their outermost containers and
// compares those. Anything inside the target's own window therefore never covers it, such as a
// row's help or buttons. The shop window is built with depth 7, so a visible panel of depth 8
// covers its rows and one of depth 7 does not. Without a cursor nothing counts as covered.
bool CShopController::coveredAtCursor(const CMapEntity* target) const {
    const CMapEntity* pointer = cursor();
    if (!pointer || !target) return false;
    const auto topLevel = [](const CMapEntity* e) {
        while (e->container())
            e = e->container();
        return e;
    };
    const CMapEntity* window = topLevel(target);
    for (const EntityRef<CMapEntity>& contact : pointer->contacts()) {
        const CMapEntity* other = contact.get();
        if (!other || other == pointer) continue;
        const CMapEntity* top = topLevel(other);
        if (top != window && top->isVisible() && top->depth() > window->depth()) return true;
    }
    return false;
}

bool CShopController::isLeftClick(const InputEventRecord& event) {
    return event.type == K_EVENT_MOUSEDOWN && event.button == K_BUTTON_LEFT;
}

void CShopController::hoverPulse(CMapEntity& target, bool hovered, bool withContents) {
    if (hovered) {
        // Stays set once the cursor has been here, so the highlight can run its course after the
        // cursor has left instead of stopping halfway.
        hoverFlag = 1;
        target.restartHighlight();
    }
    if (hoverFlag) target.updateHighlight(0.1f, 0.35f, withContents);
}

CMapEntity_UpgradeMenu* CShopController::window() const {
    return collection() ? dynamic_cast<CMapEntity_UpgradeMenu*>(
                              collection()->findByTypeId(CMapEntity_UpgradeMenu::kTypeId))
                        : nullptr;
}

void CShopController::deselectPass() const {
    CMapEntity_UpgradeMenu* shop = window();
    if (!shop) return;
    // toggle changes the basket and not the window's contents, so the index stays valid throughout
    // the loop.
    for (size_t i = 1; i < shop->contentCount(); ++i) {
        auto* row = dynamic_cast<CMapEntity_UpgradeClass*>(shop->contentAt(i));
        if (!row || row->kind() != CMapEntity_UpgradeClass::kKind || !row->isSelected()) continue;
        // Cleared before toggle is called: a selected perk that is not in the basket would
        // otherwise be put in by it.
        row->setSelected(0);
        row->setColor(1.0f, 1.0f, 1.0f, false);
        shop->toggle(row);
    }
}

void CShopController::playSound(const char* key) const {
    if (game() && game()->soundManager()) game()->soundManager()->playSound(key);
}

// ---- The shop button

std::unique_ptr<CEntityController> CUpgradeController::clone() const {
    return std::make_unique<CUpgradeController>(*this);
}

void CUpgradeController::update() {
    if (CMapEntity* button = entity()) hoverPulse(*button, cursorHovers(button), true);
}

// Acts as a switch: with a window open the click closes it together with the shop tip and wakes
// the level's entities, otherwise it opens one.
void CUpgradeController::handleEvent(const InputEventRecord& event) {
    CMapEntitiesCollection* entities = collection();
    if (!entities || !isLeftClick(event) || !touchedByCursor(entity())) return;
    playSound("CLICK_BUTTON");
    if (CMapEntity_UpgradeMenu* open = window()) {
        open->setDead(true);
        menu::closePanel(*entities, kShopTipTypeId);
        entities->activateAll();
        return;
    }
    CMapEntity* shop = menu::openPanel(*entities, "UPGRADEMENU", 220, 60);
    // The order matters: the entities that must stay usable beside the window are activated after
    // this call, which would otherwise put them back to sleep. The tip is opened later still, so
    // this pass does not reach it.
    entities->deactivateAllExcept(shop);
    entities->activate(entities->findByTypeId(CMapEntity_Upgrade::kTypeId));
    if (CMapEntity* play = entities->findByTypeId(kPlayButtonTypeId)) entities->activate(play);
    const CPlayerProgress* record = progressRecord();
    if (record && record->shopTipShown() == 0) menu::openPanel(*entities, "TIPSHOP", 0, 425);
}

// ---- The window's controller

CUpgradeMenuController::~CUpgradeMenuController() {
    // The flag lives in the progress record and would outlast the window, leaving toggle to refuse
    // perks at the next visit. Copies made by clone clear it too when they are destroyed.
    if (CPlayerProgress* record = progressRecord()) record->setPerkChosen(false);
}

std::unique_ptr<CEntityController> CUpgradeMenuController::clone() const {
    return std::make_unique<CUpgradeMenuController>(*this);
}

void CUpgradeMenuController::init() {
    auto* shop = dynamic_cast<CMapEntity_UpgradeMenu*>(entity());
    if (!shop) return;
    // Builds one row and hands it to the window. The pointer is released only after the cast has
    // succeeded, so an entity of another class is destroyed here. The position is relative to the
    // window, so it is set after the row has been added and then applied by updateFromContainer.
    auto place = [shop](const SShopRowPlace& at) {
        std::unique_ptr<CMapEntity> made = CMapEntitiesFactory::getInstance()->createEntity(at.name);
        auto* row = dynamic_cast<CMapEntity_UpgradeClass*>(made.get());
        if (!row) return;
        made.release();
        row->buildRow();
        shop->addEntity(row, true, true);
        row->setRelativeX(at.x, false);
        row->setRelativeY(at.y, false);
        row->updateFromContainer();
    };
    for (const SShopRowPlace& at : kShopUpgradeRows)
        place(at);

    const CPlayerProgress* record = progressRecord();
    const CLevel* level = game() ? game()->currentLevel() : nullptr;
    const int32_t index = game() ? game()->levelIndex() : 0;
    // Perks are offered only if the level has them, none was used in this level and none is owned.
    // The test for a record is part of the condition, which is what lets the loop below use it
    // unchecked.
    const bool perksOnOffer =
        level && level->perks() && record && !record->perkUsedInLevel(index) && !record->perkOwned();
    if (perksOnOffer) {
        for (const SShopRowPlace& at : kShopPerkRows)
            if (!record->findOwnedItem(at.typeId)) place(at);
    } else {
        place(kShopPerksArea);
    }
    shop->clearBasket();
}

void CUpgradeMenuController::armPerkFade() {
    armedFlag = 1;
    perkTimer.restart();
}

void CUpgradeMenuController::update() {
    CMapEntity* shop = entity();
    // The timer is asked only once a perk click has armed it, so the perk rows stay put until
    // then.
    if (!shop || !armedFlag || !perkTimer.elapsed()) return;
    for (size_t i = 1; i < shop->contentCount(); ++i) {
        auto* row = dynamic_cast<CMapEntity_UpgradeClass*>(shop->contentAt(i));
        if (row && row->kind() == CMapEntity_UpgradeClass::kKind && row->isPerk()) row->fadeOut = 1;
    }
}

// ---- Rows

std::unique_ptr<CEntityController> CUpgradeFen1Controller::clone() const {
    return std::make_unique<CUpgradeFen1Controller>(*this);
}

void CUpgradeFen1Controller::init() {
    auto* row = dynamic_cast<CMapEntity_UpgradeClass*>(entity());
    if (!row) return;
    row->setAlpha(1.0f, true);
    // A row stands for the step to be bought next: with level 0 owned it shows level 1. A type not
    // owned yet keeps the level it was built with.
    if (const CMapEntity_UpgradeClass* owned = ownedEntry(*row)) row->setLevel(owned->level() + 1);
}

// Deals with perks only; an upgrade row is bought through its buy button. A click on something
// drawn over the row is ignored.
void CUpgradeFen1Controller::handleEvent(const InputEventRecord& event) {
    auto* row = dynamic_cast<CMapEntity_UpgradeClass*>(entity());
    const CPlayerProgress* record = progressRecord();
    if (!row || !record || !isLeftClick(event) || !touchedByCursor(row) || coveredAtCursor(row)) return;
    if (static_cast<uint16_t>(row->typeId()) == kPerksAreaTypeId || !row->isPerk()) return;
    if (record->perkChosen() || record->perkOwned()) return;
    CMapEntity* holder = row->container();
    if (!holder) return;
    if (auto* fader = dynamic_cast<CUpgradeMenuController*>(holder->controller())) fader->armPerkFade();
    // Must precede toggle, which takes a perk only while it is selected.
    row->setSelected(1);
    auto* shop = dynamic_cast<CMapEntity_UpgradeMenu*>(holder);
    const CMapEntity_UpgradeClass* owned = ownedEntry(*row);
    if (shop && (!owned || !lastStepBought(*owned))) shop->toggle(row);
    if (shop && shop->buy()) playSound("PERK_ACTIVATE");
    // Toggles the perk back out of the basket, which also clears the perk-chosen flag. After a
    // purchase the perk-owned flag set by buy is what blocks further perks.
    deselectPass();
}

void CUpgradeFen1Controller::update() {
    auto* row = dynamic_cast<CMapEntity_UpgradeClass*>(entity());
    if (!row) return;
    if (row->isPerk()) hoverPulse(*row, cursorHovers(row), false);
    CMapEntity* help = row->findChildByTypeId(CMapEntity_UpgradeHelp::kTypeId);
    // Not while the shop tip's panel lies over the row where the cursor is: the help of a hidden row would
    // pop up over the rows above for no reason the player can see.
    if (help && help != row) help->setVisible(touchedByCursor(row) && !coveredAtCursor(row));
    if (const CMapEntity_UpgradeClass* owned = ownedEntry(*row)) {
        // Repeated on each update, so a row moves on to its next step soon after buy has recorded
        // the current one.
        row->setLevel(owned->level() + 1);
        // Nothing is left to buy, so the row is unselected and may not stay in the basket, where
        // it would be paid for again.
        if (lastStepBought(*owned)) {
            row->setSelected(0);
            row->setColor(1.0f, 1.0f, 1.0f, false);
            if (auto* shop = dynamic_cast<CMapEntity_UpgradeMenu*>(row->container()))
                shop->removeByTypeId(static_cast<uint16_t>(row->typeId()));
        }
    }
    if (row->fadeOut) {
        row->fade(-0.02f, false);
        // The exact comparison relies on fade stopping at 0 rather than going below it.
        if (row->alpha() == 0.0f) row->setDead(true);
    }
}

// ---- Buy button

std::unique_ptr<CEntityController> CUpgradeOKController::clone() const {
    return std::make_unique<CUpgradeOKController>(*this);
}

void CUpgradeOKController::update() {
    if (CMapEntity* button = entity()) hoverPulse(*button, cursorHovers(button), true);
}

void CUpgradeOKController::handleEvent(const InputEventRecord& event) {
    CMapEntity* button = entity();
    if (!button || !isLeftClick(event)) return;
    auto* row = dynamic_cast<CMapEntity_UpgradeClass*>(button->container());
    if (!touchedByCursor(button)) {
        // Every buy button drops its row's selection on every click elsewhere.
        if (button->container()) button->container()->setSelected(0);
        return;
    }
    if (!row) return;
    auto* shop = dynamic_cast<CMapEntity_UpgradeMenu*>(row->container());
    const CMapEntity_UpgradeClass* owned = ownedEntry(*row);
    bool added = false;
    // A type not owned yet can be bought straight away. An owned one needs a further step and a
    // next price other than -1.
    if (!owned || (!lastStepBought(*owned) && owned->nextPrice() != -1)) {
        if (shop) {
            shop->toggle(row);
            row->setSelected(1);
            added = true;
        }
    }
    const bool bought = shop && shop->buy();
    // buy also succeeds on an empty basket, so the added flag is needed to keep the sound and
    // stars for a real purchase.
    if (bought && added) {
        playSound("PERK_ACTIVATE");
        // Moves the burst 23 pixels along the row per level: level 0 gives 65, level 1 gives 88.
        // buy leaves the row's level alone, so this is still the step just bought.
        const float starX = static_cast<float>(row->level()) * 23.0f + 65.0f;
        for (int i = 0; i < kStarParticles; ++i) {
            CMapEntity* star = CMapEntitiesFactory::getInstance()->createEntity("STARPARTICLE").release();
            // Not handed the row's frameset: that would empty the row's stars and the particle's own.
            row->addEntity(star, true, false);
            star->setRelativeX(starX, false);
            star->setRelativeY(15.0f, false);
            star->updateFromContainer();
        }
    }
    // Runs whether or not the purchase went through, so a row the money did not cover does not
    // wait in the basket for a later click.
    deselectPass();
}

// ---- Cancel button

std::unique_ptr<CEntityController> CUpgradeCancelController::clone() const {
    return std::make_unique<CUpgradeCancelController>(*this);
}

void CUpgradeCancelController::handleEvent(const InputEventRecord& event) {
    CMapEntity* button = entity();
    if (!button || !isLeftClick(event)) return;
    if (touchedByCursor(button)) {
        button->setSelected(1);
        // Only notes the wish to close; update then marks the container dead, outside the handling
        // of the click.
        if (button->container()) closeRequest = 1;
    } else {
        button->setSelected(0);
    }
}

void CUpgradeCancelController::update() {
    CMapEntity* button = entity();
    if (closeRequest && button && button->container()) button->container()->setDead(true);
}

// ---- Leaving the map without buying

std::unique_ptr<CEntityController> CMenuQuestionWindowBuyUpgradesController::clone() const {
    return std::make_unique<CMenuQuestionWindowBuyUpgradesController>(*this);
}

// Starts the fade to black and passes it to the play button's controller, then wakes the level's
// entities and removes the question window.
void CMenuQuestionWindowBuyUpgradesController::onPress() {
    CMapEntitiesCollection* entities = collection();
    if (!entities) return;
    auto* fader = dynamic_cast<CMapEntity_Fader*>(menu::openPanel(*entities, "FADER", 0, 0));
    if (fader) {
        fader->start(CMapEntity_Fader::FadeOut);
        fader->setDuration(1000);
    }
    // Only the play button's controller finishes the map once the fade is done; without one the fade
    // just stands.
    CMapEntity* play = entities->findByTypeId(kPlayButtonTypeId);
    if (auto* leave = play ? dynamic_cast<CMapLeaveController*>(play->controller()) : nullptr)
        leave->setFader(fader);
    entities->activateAll();
    // Kept as the last step because it takes away the entity this controller belongs to.
    removeEntity();
}
