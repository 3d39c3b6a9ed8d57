/*
 * Opens and leaves the in-game menu while keeping two things in step: the paused flag in CGlobals
 * and which entities of the level are active. The key presses and the focus check both go through
 * openIngameMenu, which builds the panel and puts the rest to sleep, and then set the flag
 * themselves. Going back to play has to undo both, with activateAll() and paused = false, or the
 * day would stay frozen. The options button swaps panels with the clock still stopped, and the
 * restart button only asks a question, whose "Yes" ends the level.
 */
#include "IngameMenu.h"

#include "MenuSupport.h"
#include "MenuWidgets.h"

#include <KInput.h>
#include <core/GameContext.h>
#include <core/SharedFlags.h>
#include <core/Timing.h>
#include <engine/EntitiesCollection.h>
#include <engine/Level.h>
#include <engine/MapEntitiesFactory.h>

namespace {
constexpr uint16_t kIngameOptions = 265;
constexpr uint16_t kIntroWindow = 1002;
constexpr uint16_t kStatusBar = 239;
constexpr uint16_t kStatusMenuButton = 310;
} // namespace

CMapEntity_IngameMenu::CMapEntity_IngameMenu(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "INGAMEMENU", .sprite = "MENUBG", .depth = 7}) {}

// Only a copy gets the children. The plain constructor makes a bare panel, so a menu meant for the
// screen has to come through here, directly or by clone().
CMapEntity_IngameMenu::CMapEntity_IngameMenu(const CMapEntity_IngameMenu& source) : CMapEntity_Game(source) {
    // The dark screen stays at the panel's position and is drawn beneath the panel's own picture.
    CMapEntity* dark = CMapEntitiesFactory::getInstance()->createEntity("DARKSCREEN").release();
    // release() has detached the entity from its unique_ptr, which would otherwise delete it at
    // the end of that statement.
    addEntity(dark, true, true);
    dark->setDepth(0, false);
    auto* title = static_cast<CMapEntity_MapkaLogo*>(menu::addChild(*this, "MAPKALOGO", 72, -46));
    title->setCaption("menu");
    title->setDepth(8, false);
    menu::addChild(*this, "MENUBUTTONCONTINUEINGAME", 50, 89);
    menu::addChild(*this, "MENUBUTTONRESTART", 50, 139);
    // The new-game button is reused under another caption. The cast is unchecked, so whatever is
    // created under this name must be a CMapEntity_MenuButton.
    static_cast<CMapEntity_MenuButton*>(menu::addChild(*this, "MENUBUTTONNEWGAME", 50, 189))
        ->setCaption("MAIN MENU");
    menu::addChild(*this, "MENUBUTTONOPTIONSINGAME", 50, 239);
    menu::addChild(*this, "MENUBUTTONQUIT", 50, 289);
    menu::addChild(*this, "MENUCLOSE", 272, 10);
}

std::unique_ptr<CMapEntity> CMapEntity_IngameMenu::clone() const {
    return std::make_unique<CMapEntity_IngameMenu>(*this);
}

CMapEntity_KeysIngame::CMapEntity_KeysIngame(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = kTypeId, .name = "KEYSINGAME", .sprite = "EMPTY"}) {
    setPaused(false);
}

std::unique_ptr<CMapEntity> CMapEntity_KeysIngame::clone() const {
    return std::make_unique<CMapEntity_KeysIngame>(*this);
}

PLUMORA_MENU_BUTTON(CMapEntity_MenuButtonContinueIngame, "MENUBUTTONCONTINUEINGAME", "CONTINUE GAME")
PLUMORA_MENU_BUTTON(CMapEntity_MenuButtonRestart, "MENUBUTTONRESTART", "RESTART DAY")
PLUMORA_MENU_BUTTON(CMapEntity_MenuButtonOptionsIngame, "MENUBUTTONOPTIONSINGAME", "OPTIONS")

CMapEntity* openIngameMenu(CMapEntitiesCollection& entities) {
    if (CMapEntity* intro = entities.findByTypeId(kIntroWindow)) intro->setDead(true);
    CMapEntity* opened =
        CMapEntitiesFactory::getInstance()->createEntityByTypeId(CMapEntity_IngameMenu::kTypeId).release();
    opened->setPosition(260, 100);
    entities.addEntity(opened);
    // The order matters: the panel joins the collection before the rest is put to sleep, and the
    // button below is woken last, since a later deactivation would put it to sleep again.
    entities.deactivateAllExcept(opened);
    // The status bar's menu button stays awake, so that a click on it can close the menu.
    if (CMapEntity* bar = entities.findByTypeId(kStatusBar))
        if (CMapEntity* button = bar->findChildByTypeId(kStatusMenuButton)) entities.activate(button);
    return opened;
}

std::unique_ptr<CEntityController> CKeysIngameController::clone() const {
    return std::make_unique<CKeysIngameController>(*this);
}

// Works as a switch between play and menu. With the options panel open, Escape finds no menu but
// does find the options, so it leads straight back to the day and not to the menu.
void CKeysIngameController::handleEvent(const InputEventRecord& event) {
    CMapEntitiesCollection* entities = collection();
    if (!entities || event.type != K_EVENT_KEYDOWN) return;
    if (event.keyCode != K_KEY_SPACE && event.keyCode != K_KEY_ESCAPE) return;
    CMapEntity* ingameMenu = entities->findByTypeId(CMapEntity_IngameMenu::kTypeId);
    CMapEntity* options = entities->findByTypeId(kIngameOptions);
    if (ingameMenu || options) {
        // At once, without the fade-out of CONTINUE GAME.
        for (CMapEntity* panel : {ingameMenu, options}) {
            // Either lookup may have come back null; one open panel is enough to get here.
            if (!panel) continue;
            panel->setDead(true);
            menu::playSound(*this, "PANEL_DISAPPEAR");
        }
        CGlobals::getInstance()->paused = false;
        entities->activateAll();
        return;
    }
    openIngameMenu(*entities);
    menu::playSound(*this, "PANEL_APPEAR");
    CGlobals::getInstance()->paused = true;
}

// A cleared window flag stands for a lost focus, so nothing happens while it is set.
void CKeysIngameController::update() {
    CMapEntitiesCollection* entities = collection();
    if (!entities || isWindowShown()) return;
    // The flag stays cleared while a panel is open; the frame loop sets it again after its extra frame.
    if (entities->findByTypeId(CMapEntity_IngameMenu::kTypeId) || entities->findByTypeId(kIngameOptions))
        return;
    // Setting the flag lets one focus loss open one menu: the next update stops at the first test.
    setWindowShown(true);
    openIngameMenu(*entities);
    CGlobals::getInstance()->paused = true;
}

std::unique_ptr<CEntityController> CMenuButtonContinueIngameController::clone() const {
    return std::make_unique<CMenuButtonContinueIngameController>(*this);
}

void CMenuButtonContinueIngameController::onPress() {
    if (CMapEntitiesCollection* entities = collection()) entities->activateAll();
    // Without an entity or a container the cast gets null and yields null, and the clock still
    // resumes. The panel is only flagged here, not marked dead as in handleEvent.
    if (auto* panel = dynamic_cast<CMapEntity_Game*>(entity() ? entity()->container() : nullptr))
        panel->setPanelFlag(true);
    menu::playSound(*this, "PANEL_DISAPPEAR");
    CGlobals::getInstance()->paused = false;
    // A focus loss reported just before must not reopen the menu.
    setWindowShown(true);
}

std::unique_ptr<CEntityController> CMenuButtonRestartController::clone() const {
    return std::make_unique<CMenuButtonRestartController>(*this);
}

void CMenuButtonRestartController::onPress() {
    if (CMapEntitiesCollection* entities = collection())
        menu::openModal(*entities, "MENUQUESTIONWINDOWRESTART", 261, 200);
}

std::unique_ptr<CEntityController> CMenuButtonOptionsIngameController::clone() const {
    return std::make_unique<CMenuButtonOptionsIngameController>(*this);
}

// Both panels stand at 260, 100, so the options take the menu's place. The paused flag is left
// alone, which keeps the day stopped during the swap.
void CMenuButtonOptionsIngameController::onPress() {
    CMapEntitiesCollection* entities = collection();
    if (!entities) return;
    menu::closePanel(*entities, CMapEntity_IngameMenu::kTypeId);
    menu::openPanel(*entities, "OPTIONSINGAMEMENU", 260, 100);
}

std::unique_ptr<CEntityController> CMenuQuestionWindowRestartController::clone() const {
    return std::make_unique<CMenuQuestionWindowRestartController>(*this);
}

void CMenuQuestionWindowRestartController::onPress() {
    // Fetched before removeEntity(), so that the steps after the removal work from the local
    // pointer.
    CGameContext* app = game();
    if (CMapEntitiesCollection* entities = collection()) entities->activateAll();
    removeEntity();
    if (app) {
        // The same day again: the switch neither tests the goal nor advances, and saves as for any day.
        if (CLevel* level = app->currentLevel()) level->setFinished(true);
        // On day 3 this sets 3 again: the level ends, but the index does not move on.
        app->setLevelIndex(app->levelIndex());
        app->setNoGoalFinish(true);
    }
    CGlobals::getInstance()->paused = false;
}
