/*
 * Builds the two status bars and runs the hand and the menu button inside them. A bar gets its
 * children and any extra pictures in its copy constructor, so a bar fit for a level comes from
 * clone(), not from the plain constructor. One controller turns the hand by the level's time
 * fraction, the other opens or closes the in-game menu on a left press. Both of those branches
 * change the paused flag and the set of active entities, so they must be kept in step.
 */
#include "StatusBar.h"

#include <KInput.h>
#include <core/GameContext.h>
#include <core/Logger.h>
#include <core/PlayerProgress.h>
#include <core/SharedFlags.h>
#include <core/SoundManager.h>
#include <core/Timing.h>
#include <engine/EntitiesCollection.h>
#include <engine/Level.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <equipment/Upgrades.h>

#include <initializer_list>

namespace {
constexpr uint16_t kQueueTypeId = 73;
constexpr uint16_t kIngameMenuTypeId = 263;
constexpr uint16_t kIngameOptionsTypeId = 265;

// Returns nullptr while there is no sprite collection; drawAt skips such a picture, so a bar can
// still be built then.
std::unique_ptr<TSSprite> pictureCopy(const char* name, const char* frameset) {
    if (!spriteCollection) return nullptr;
    std::unique_ptr<TSSprite> copy = spriteCollection->createCopy(name);
    copy->setFrameset(frameset);
    return copy;
}

// The icon of each perk the player owns, asked of the record as the bar is cloned, that is when the level
// is loaded: a perk bought later shows from the next day on.
struct PerkIconPlace {
    uint16_t perkTypeId;
    const char* icon;
    float x, y;
};

void addPerkIcons(CMapEntity& bar, std::initializer_list<PerkIconPlace> places) {
    const CPlayerProgress* progress = gameContext ? gameContext->playerProgress() : nullptr;
    if (!progress) return;
    for (const PerkIconPlace& place : places)
        if (progress->findOwnedItem(place.perkTypeId)) addChildByName(bar, place.icon, place.x, place.y);
}

// Moves the sprite itself before drawing, with fractions cut off: 31.8 becomes 31.
void drawAt(TSSprite* sprite, float x, float y) {
    if (!sprite) return;
    sprite->x = static_cast<int32_t>(x);
    sprite->y = static_cast<int32_t>(y);
    sprite->draw(1.0f, -1, -1, -1, -1);
}
} // namespace

CMapEntity_StatusBar::CMapEntity_StatusBar(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "STATUSBAR", .sprite = "PODKLAD1", .depth = 5}) {}

// The three pictures come after the perk icons and before the menu button.
CMapEntity_StatusBar::CMapEntity_StatusBar(const CMapEntity_StatusBar& source) : CMapEntity_Game(source) {
    addChildByName(*this, "BARRUCICKA", 408, 12);
    addPerkIcons(*this, {{270, "PERKCURETOUCHICON", 554, 25},
                         {274, "PERKBURSTICON", 523, 24},
                         {296, "PERKLUCKICON", 587, 24},
                         {308, "PERKVIRUSICON", 620, 24}});
    // The constructor is written by hand because unique_ptr members cannot be copied. Each bar
    // gets pictures of its own, so changing the label's frameset on one bar leaves the others
    // alone.
    rightPartSprite = pictureCopy("PODKLAD1B", "FRAMESET1");
    iconBackgroundSprite = pictureCopy("IKONKYPOZADI", "FRAMESET1");
    scoresLabelSprite = pictureCopy("STATUSSCORES", "GOAL");
    addChildByName(*this, "STATUSMENU", 703, 27);
}

// Defaulted here and not in the header, which only forward-declares TSSprite: unique_ptr needs the
// full type to delete it.
CMapEntity_StatusBar::~CMapEntity_StatusBar() = default;

std::unique_ptr<CMapEntity> CMapEntity_StatusBar::clone() const {
    return std::make_unique<CMapEntity_StatusBar>(*this);
}

// The tray and the label stand at fixed screen columns, wherever the bar stands.
void CMapEntity_StatusBar::drawOverlay(KGraphic*) {
    // With the bar at (0, 550) the right part lands at (400, 550), the tray at (519, 575) and the
    // label at (157, 581).
    drawAt(rightPartSprite.get(), x() + 400, y());
    drawAt(iconBackgroundSprite.get(), 519, y() + 25);
    drawAt(scoresLabelSprite.get(), 157, y() + 31);
}

CMapEntity_StatusBar2::CMapEntity_StatusBar2(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = 282, .name = "STATUSBAR2", .sprite = "PODKLAD1B", .depth = 8}) {}

CMapEntity_StatusBar2::CMapEntity_StatusBar2(const CMapEntity_StatusBar2& source) : CMapEntity_Game(source) {
    addChildByName(*this, "BARRUCICKA", 408, 12);
    // Perk 270 stands left of perk 274 here, the reverse of the large bar, and perks 296 and 308
    // have no place.
    addPerkIcons(*this, {{270, "PERKCURETOUCHICON", 528, 25}, {274, "PERKBURSTICON", 558, 25}});
}

std::unique_ptr<CMapEntity> CMapEntity_StatusBar2::clone() const {
    return std::make_unique<CMapEntity_StatusBar2>(*this);
}

CMapEntity_BarRucicka::CMapEntity_BarRucicka(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = 240, .name = "BARRUCICKA", .sprite = "BARRUCICKA", .depth = 9}) {}

std::unique_ptr<CMapEntity> CMapEntity_BarRucicka::clone() const {
    return std::make_unique<CMapEntity_BarRucicka>(*this);
}

CMapEntity_StatusMenu::CMapEntity_StatusMenu(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = kTypeId, .name = "STATUSMENU", .sprite = "STATUSMENU"}) {
    if (TSFrame* frame = currentFrame()) {
        frame->setActionWidth(76);
        frame->setActionHeight(20);
    }
}

std::unique_ptr<CMapEntity> CMapEntity_StatusMenu::clone() const {
    return std::make_unique<CMapEntity_StatusMenu>(*this);
}

std::unique_ptr<CEntityController> CBarRucickaController::clone() const {
    return std::make_unique<CBarRucickaController>(*this);
}

void CBarRucickaController::update() {
    CMapEntity* hand = entity();
    CLevel* level = CLevel::current();
    if (!hand || !level) return;
    // The angle is worked out afresh from the fraction and not added up, so skipped updates leave
    // no drift: 0 gives 90, 0.25 gives 45, 0.5 gives 0 and 1 gives -90.
    if (TSFrameset* fs = hand->currentFrameset()) fs->setAngle(90.0f - 180.0f * level->timeFraction());
}

std::unique_ptr<CEntityController> CStatusMenuController::clone() const {
    return std::make_unique<CStatusMenuController>(*this);
}

void CStatusMenuController::init() {
    CMapEntitiesCollection* entities = collection();
    // The level must already hold an entity of type 73 when this runs; without one the program
    // logs the reason and ends.
    if (!entities || !entities->findByTypeId(kQueueTypeId)) {
        CLogger::getInstance()->log("Entita nemuze pracovat bez FRONTAAKCI, exit");
        fatalExit("Entita nemuze pracovat bez FRONTAAKCI, exit", -1);
    }
}

bool CStatusMenuController::touched() const {
    CMapEntity* button = entity();
    CMapEntitiesCollection* entities = collection();
    if (!button || !entities) return false;
    CMapEntity* cursor = entities->findByTypeId(0);
    return cursor && cursor->hasContact(button);
}

void CStatusMenuController::update() {
    CMapEntity* button = entity();
    if (!button) return;
    // hovered stays set after the first touch, so the highlight goes on being updated once the
    // pointer has left; before that touch it is left alone.
    if (touched()) {
        hovered = true;
        button->restartHighlight();
    }
    if (hovered) button->updateHighlight(0.1f, 0.35f, true);
}

void CStatusMenuController::handleEvent(const InputEventRecord& event) {
    if (event.type != K_EVENT_MOUSEDOWN || event.button != K_BUTTON_LEFT || !touched()) return;
    // touched() is true only with a collection, which is why entities is used below without a
    // check.
    CMapEntitiesCollection* entities = collection();
    CSoundManager* sounds = game() ? game()->soundManager() : nullptr;
    CMapEntity* menu = entities->findByTypeId(kIngameMenuTypeId);
    CMapEntity* options = entities->findByTypeId(kIngameOptionsTypeId);
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    // Either window counts as open, so a press with just the options showing closes them instead
    // of opening the menu.
    if (!menu && !options) {
        // The in-game menu is a screen of its own; a game without it has nothing to open.
        if (!factory->hasPrototypeByTypeId(kIngameMenuTypeId)) return;
        CMapEntity* opened = factory->createEntityByTypeId(kIngameMenuTypeId).release();
        opened->setPosition(260, 100);
        entities->addEntity(opened);
        entities->deactivateAllExcept(opened);
        // deactivateAllExcept spared only the menu, so the button is activated again to let a
        // second press reach it and close the menu.
        if (CMapEntity* bar = entities->findByTypeId(CMapEntity_StatusBar::kTypeId))
            if (CMapEntity* button = bar->findChildByTypeId(CMapEntity_StatusMenu::kTypeId))
                entities->activate(button);
        CGlobals::getInstance()->paused = true;
        setWindowShown(true);
        if (sounds) sounds->playSound("PANEL_APPEAR");
        return;
    }
    // Closing flags the window but does not take it out of the collection here. If both are open,
    // both are flagged and the sound is played for each.
    for (CMapEntity* panel : {menu, options}) {
        if (!panel) continue;
        if (auto* floating = dynamic_cast<CMapEntity_Game*>(panel)) floating->setPanelFlag(true);
        if (sounds) sounds->playSound("PANEL_DISAPPEAR");
    }
    setWindowShown(true);
    CGlobals::getInstance()->paused = false;
    entities->activateAll();
}
