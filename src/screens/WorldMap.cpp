/*
 * Runs the map between days: the play button and the star start the next day, the dots reopen a
 * level with a result, and the menu button saves and leaves. Play button and star share
 * CMapLeaveController, whose update goes from hover to press to fade; a press opens the perk shop
 * while a perk is on offer and starts the day otherwise. The level is marked finished only when
 * the fade is done. What is on offer or affordable is worked out afresh from the player's progress
 * record, and the dots depend on a shared count that numbers them in the order they are cloned.
 */
#include "WorldMap.h"

#include <KInput.h>
#include <KMouse.h>
#include <core/GameContext.h>
#include <core/Logger.h>
#include <core/PlayerProgress.h>
#include <core/SoundManager.h>
#include <engine/EntitiesCollection.h>
#include <engine/Fader.h>
#include <engine/Level.h>
#include <engine/MapEntitiesFactory.h>
#include <equipment/Upgrades.h>

#include <algorithm>
#include <string>

namespace {

constexpr uint16_t kCursorTypeId = 0;
constexpr uint16_t kSecondCursorTypeId = 320;
constexpr uint16_t kShopButtonTypeId = 90;
constexpr uint16_t kShopWindowTypeId = 900;
// The four perks; a record that owns them all can take none.
constexpr uint16_t kPerkTypeIds[] = {270, 274, 296, 308};
// The four upgrades the shop sells in steps.
constexpr uint16_t kUpgradeTypeIds[] = {904, 67, 902, 905};
// The first step of every upgrade costs this much.
constexpr int32_t kFirstStepPrice = 700;

CPlayerProgress* progressOf(const CGameContext* game) {
    return game ? game->playerProgress() : nullptr;
}

// The entity's contact list holds the cursor of that type id.
bool touchedBy(const CMapEntity& entity, uint16_t cursorTypeId) {
    return entity.findContactByTypeId(cursorTypeId) != nullptr;
}

// The cursor (the first entity of that type id) lists the entity among its contacts.
bool cursorTouches(const CMapEntitiesCollection* entities, const CMapEntity& entity, uint16_t cursorTypeId) {
    const CMapEntity* cursor = entities ? entities->findByTypeId(cursorTypeId) : nullptr;
    return cursor && cursor->hasContact(&entity);
}

// A perk is on offer when the level has perks, none is owned at present, none was used on this
// map, and at least one of the four is missing from the record. With 270, 274 and 296 owned, 308
// is still open and the answer is true.
bool perksAvailableFor(const CGameContext* game) {
    const CPlayerProgress* progress = progressOf(game);
    const CLevel* level = game ? game->currentLevel() : nullptr;
    if (!progress || !level || !level->perks()) return false;
    if (progress->perkOwned() || progress->perkUsedInLevel(game->levelIndex())) return false;
    return !std::all_of(std::begin(kPerkTypeIds), std::end(kPerkTypeIds),
                        [progress](uint16_t id) { return progress->findOwnedItem(id) != nullptr; });
}

// Adds a new entity of that name at (x, y) to the level; nothing when the game has no such entity.
CMapEntity* addByName(CMapEntitiesCollection& entities, const std::string& name, float x, float y) {
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    // Asked before creating, so a missing name gives nullptr and callers test the result.
    if (!factory->hasPrototype(name)) return nullptr;
    CMapEntity* made = factory->createEntity(name).release();
    made->setPosition(x, y);
    // The pointer was released from its unique_ptr above, so from here the collection is the one
    // that holds the entity.
    entities.addEntity(made);
    return made;
}

} // namespace

// ---- Entities

CMapEntity_MapStar::CMapEntity_MapStar(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(
          x, y, blocksPath,
          {.typeId = kTypeId, .name = "MAPSTAR", .sprite = "MAPSTAR", .playing = true, .depth = 5}) {
    setPaused(false);
}

std::unique_ptr<CMapEntity> CMapEntity_MapStar::clone() const {
    return std::make_unique<CMapEntity_MapStar>(*this);
}

CMapEntity_MapClinic1::CMapEntity_MapClinic1(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "MAPCLINIC1", .sprite = "MAPCLINIC1", .depth = 2}) {}

std::unique_ptr<CMapEntity> CMapEntity_MapClinic1::clone() const {
    return std::make_unique<CMapEntity_MapClinic1>(*this);
}

CMapEntity_MapClinic2::CMapEntity_MapClinic2(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "MAPCLINIC2", .sprite = "MAPCLINIC2", .depth = 2}) {}

std::unique_ptr<CMapEntity> CMapEntity_MapClinic2::clone() const {
    return std::make_unique<CMapEntity_MapClinic2>(*this);
}

CMapEntity_MapClinic3::CMapEntity_MapClinic3(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "MAPCLINIC3", .sprite = "MAPCLINIC3", .depth = 3}) {}

std::unique_ptr<CMapEntity> CMapEntity_MapClinic3::clone() const {
    return std::make_unique<CMapEntity_MapClinic3>(*this);
}

CMapEntity_MapClinic4::CMapEntity_MapClinic4(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "MAPCLINIC4", .sprite = "MAPCLINIC4", .depth = 2}) {}

std::unique_ptr<CMapEntity> CMapEntity_MapClinic4::clone() const {
    return std::make_unique<CMapEntity_MapClinic4>(*this);
}

CMapEntity_PlayButton::CMapEntity_PlayButton(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "PLAYBUTTON", .sprite = "PLAYICO", .depth = 5}) {}

std::unique_ptr<CMapEntity> CMapEntity_PlayButton::clone() const {
    return std::make_unique<CMapEntity_PlayButton>(*this);
}

CMapEntity_MainMenuButton::CMapEntity_MainMenuButton(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "MAINMENUBUTTON", .sprite = "MAINMENUICO", .depth = 5}) {}

std::unique_ptr<CMapEntity> CMapEntity_MainMenuButton::clone() const {
    return std::make_unique<CMapEntity_MainMenuButton>(*this);
}

// The next dot's number. It is shared by all dots, so a clone made out of turn shifts the numbers
// of those that follow.
int32_t CMapEntity_LevelCompleted::liveCount_ = 0;

CMapEntity_LevelCompleted::CMapEntity_LevelCompleted(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "LEVELCOMPLETED", .sprite = "LEVELCOMPLETED", .depth = 4}) {
}

// Takes the count before raising it, so the first clone is dot 0 and the second dot 1. That number
// is the index into the progress record, which makes the order of cloning decide which result a
// dot shows.
CMapEntity_LevelCompleted::CMapEntity_LevelCompleted(const CMapEntity_LevelCompleted& source)
    : CMapEntity_Game(source), dotNumber_(liveCount_) {
    ++liveCount_;
    const CPlayerProgress* progress = progressOf(gameContext);
    const int32_t result = progress ? progress->levelResultAt(static_cast<size_t>(dotNumber_)) : -1;
    // A result of 1 shows FRAMESET2, any other one FRAMESET1; with -1, no result, the frameset
    // copied from the source stays.
    if (result != -1) setFrameset(result == 1 ? "FRAMESET2" : "FRAMESET1");
}

// A dot that stood free in the level sets the count straight to 0 instead of lowering it, so the
// next map's dots are numbered from 0 whichever one is deleted first.
CMapEntity_LevelCompleted::~CMapEntity_LevelCompleted() {
    // The level takes a dead content out of its container before deleting it, so "no container" alone would
    // also let an adder's preview, deleted when its live copy appears, set the count back in mid-map.
    if (!container() && !placedInContainer) liveCount_ = 0;
}

std::unique_ptr<CMapEntity> CMapEntity_LevelCompleted::clone() const {
    return std::make_unique<CMapEntity_LevelCompleted>(*this);
}

// Gives back the number a contained copy has used up: if it is dot 3, the count drops from 4 to 3
// and the next clone becomes dot 3 again. The mark set here tells the destructor to leave the
// count alone.
void CMapEntity_LevelCompleted::updateFromContainer() {
    CMapEntity_Game::updateFromContainer();
    --liveCount_;
    placedInContainer = true;
}

// ---- Controllers

void mapHoverPulse(CMapEntity& entity, bool touched, uint8_t& hovered) {
    // The hovered mark is set here but not cleared, so the highlight goes on being updated after
    // the cursor has left instead of freezing half way. An entity not touched yet gets no
    // highlight update.
    if (touched) {
        hovered = 1;
        entity.restartHighlight();
    }
    if (hovered) entity.updateHighlight(0.1f, 0.35f, true);
}

void CMapLeaveController::update() {
    CMapEntity* self = entity();
    if (!self) return;
    mapHoverPulse(*self, cursorTouches(collection(), *self, kCursorTypeId), hovered);
    // Runs on each update, pressed or not, so the play button can keep the shop button's look
    // current.
    beforePress();
    // The mouse button is polled, not taken from an event, so it reads as down for as long as it
    // is held. The clicked mark keeps one press from starting the day again on each update.
    if (touchedBy(*self, kCursorTypeId) && KMouse::isLeftButtonDown() && !clicked) {
        // While a perk is on offer and the shop is already open, a press does nothing. Once a perk
        // is owned the offer ends, and the same press starts the day.
        if (!perksAvailableNow())
            startDay();
        else if (collection() && !collection()->findByTypeId(kShopWindowTypeId))
            openPerkShop();
    }
    if (CMapEntity_Fader* fader = faderRef.get()) {
        // The fade is advanced from here, and its end is what finishes the level.
        fader->update();
        if (fader->isDone()) {
            CLevel* level = game() ? game()->currentLevel() : nullptr;
            if (level) level->setFinished(true);
            if (CPlayerProgress* progress = progressOf(game())) {
                // The level switch records a map left with a perk only while the perk is owned, and that is
                // cleared here first: the map is recorded now, or a later visit (a save made on it) would
                // offer its perk a second time.
                if (level && level->perks() && progress->perkOwned())
                    progress->addPerkLevel(game()->levelIndex());
                // Clearing this also keeps a further update with the finished fader from recording
                // the map twice.
                progress->setPerkOwned(false);
                progress->setPerkChosen(false);
            }
        }
    }
}

void CMapLeaveController::setFader(CMapEntity_Fader* fader) {
    faderRef = fader;
}

void CMapLeaveController::startDay() {
    // Set before anything else, so later updates do not come back here.
    clicked = 1;
    if (CSoundManager* sounds = game() ? game()->soundManager() : nullptr) sounds->playSound("CLICK_BUTTON");
    CMapEntitiesCollection* entities = collection();
    if (!entities) return;
    auto* fader = dynamic_cast<CMapEntity_Fader*>(addByName(*entities, "FADER", 0, 0));
    if (fader) {
        fader->start(CMapEntity_Fader::FadeOut);
        fader->setDuration(kFadeMs);
        faderRef = fader;
    }
    // A shop window still open goes when the day starts.
    if (CMapEntity* shop = entities->findByTypeId(kShopWindowTypeId)) shop->setDead(true);
}

// Needs a collection, which update checks before calling. The order matters: everything but the
// shop is deactivated first, then the two buttons are woken, and the tip is added last so that it
// is not put to sleep with the rest.
void CMapLeaveController::openPerkShop() {
    CMapEntitiesCollection* entities = collection();
    CMapEntity* shop = addByName(*entities, "UPGRADEMENU", 240, 60);
    if (!shop) return;
    entities->deactivateAllExcept(shop);
    if (CMapEntity* button = entities->findByTypeId(kShopButtonTypeId)) entities->activate(button);
    // Left inactive, the play button could not start the day after a perk has been chosen.
    if (CMapEntity* play = entities->findByTypeId(CMapEntity_PlayButton::kTypeId)) entities->activate(play);
    addByName(*entities, "TIPSHOPPERK", 0, 10);
}

std::unique_ptr<CEntityController> CPlayButtonController::clone() const {
    return std::make_unique<CPlayButtonController>(*this);
}

bool CPlayButtonController::perksAvailable() const {
    return perksAvailableFor(game());
}

// True when the money covers the next step of an owned upgrade, or the first step of one not owned
// yet. With 650 and an owned upgrade whose next step costs 600 the answer is true; with 650 and
// nothing owned it is false.
bool CPlayButtonController::upgradesAffordable() const {
    const CPlayerProgress* progress = progressOf(game());
    if (!progress) return false;
    const int32_t money = progress->money();
    bool affordable = false;
    for (const CPlayerProgress::OwnedItem& item : progress->ownedItems()) {
        const std::vector<int32_t>& prices = item->priceList();
        // The price is read two places past the item's level: level 0 reads prices[2], and a list
        // of two entries gives -1, nothing left to buy. Widening before the addition keeps it from
        // overflowing.
        const int64_t next = static_cast<int64_t>(item->level()) + 2;
        const int32_t price =
            next >= 0 && next < static_cast<int64_t>(prices.size()) ? prices[static_cast<size_t>(next)] : -1;
        // Perks are left out, and a price of 0 or less does not count as an offer.
        if (!item->isPerk() && price > 0 && money >= price) affordable = true;
    }
    const bool ownsEveryUpgrade =
        std::all_of(std::begin(kUpgradeTypeIds), std::end(kUpgradeTypeIds),
                    [progress](uint16_t id) { return progress->findOwnedItem(id) != nullptr; });
    // With all four upgrades owned there is no first step left to buy, so the flat price must not
    // count.
    if (ownsEveryUpgrade) return affordable;
    return money >= kFirstStepPrice || affordable;
}

void CPlayButtonController::beforePress() {
    CMapEntity* shopButton = collection() ? collection()->findByTypeId(kShopButtonTypeId) : nullptr;
    // Either reason is enough to show the shop open: an upgrade within the player's means or a
    // perk on offer.
    if (shopButton) shopButton->setFrameset(upgradesAffordable() || perksAvailable() ? "OPEN" : "CLOSED");
}

std::unique_ptr<CEntityController> CMapStarController::clone() const {
    return std::make_unique<CMapStarController>(*this);
}

// Asks the play button's controller, so that the star and the button give the same answer to the
// same press.
bool CMapStarController::perksAvailableNow() const {
    CMapEntity* play = collection() ? collection()->findByTypeId(CMapEntity_PlayButton::kTypeId) : nullptr;
    if (auto* button = play ? dynamic_cast<CPlayButtonController*>(play->controller()) : nullptr)
        return button->perksAvailable();
    // A map without its play button (or before the button is bound) asks the same rule directly.
    return perksAvailableFor(game());
}

std::unique_ptr<CEntityController> CLevelCompletedController::clone() const {
    return std::make_unique<CLevelCompletedController>(*this);
}

void CLevelCompletedController::update() {
    if (CMapEntity* dot = entity())
        mapHoverPulse(*dot, cursorTouches(collection(), *dot, kCursorTypeId), hovered);
}

void CLevelCompletedController::handleEvent(const InputEventRecord& event) {
    auto* dot = dynamic_cast<CMapEntity_LevelCompleted*>(entity());
    if (!dot || event.type != K_EVENT_MOUSEDOWN || event.button != K_BUTTON_LEFT) return;
    if (!cursorTouches(collection(), *dot, kCursorTypeId)) return;
    const CPlayerProgress* progress = progressOf(game());
    // The dot's number is the index here too; -1 means no level belongs to it, and the press then
    // only leaves a line in the log.
    const int32_t level = progress ? progress->resultLevelAt(static_cast<size_t>(dot->dotNumber())) : -1;
    CLogger::getInstance()->log("Set level to:" + signedIntToString(level));
    if (level != -1 && game()) game()->setPendingLevel(static_cast<int16_t>(level));
}

std::unique_ptr<CEntityController> CMainMenuButtonController::clone() const {
    return std::make_unique<CMainMenuButtonController>(*this);
}

// Reads the button's own contact list, whereas the hover in update reads the cursors' lists.
// Either of the two cursors will do.
bool CMainMenuButtonController::touched() const {
    const CMapEntity* button = entity();
    return button && (touchedBy(*button, kCursorTypeId) || touchedBy(*button, kSecondCursorTypeId));
}

void CMainMenuButtonController::update() {
    CMapEntity* button = entity();
    if (!button) return;
    const bool touchedNow = cursorTouches(collection(), *button, kCursorTypeId) ||
                            cursorTouches(collection(), *button, kSecondCursorTypeId);
    mapHoverPulse(*button, touchedNow, hovered);
}

void CMainMenuButtonController::handleEvent(const InputEventRecord& event) {
    if (event.type != K_EVENT_MOUSEDOWN || event.button != K_BUTTON_LEFT || !touched() || !game()) return;
    // Saved before the reset, or the emptied record would be what gets written; only then is level
    // 0 requested.
    game()->saveGame();
    game()->resetProgressRecord();
    game()->setPendingLevel(0);
}
