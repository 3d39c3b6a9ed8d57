/*
 * Builds the main menu and the hero choice, and carries out what their buttons and questions
 * decide. Buttons act through controllers, which either swap panels in the entity collection or
 * mark the current level finished and leave the rest to the level switch. The path to a new game
 * runs from the new-game button, through a question if a save exists, to the hero panel, where a
 * choice stores the gender and ends the menu level. Level index 0 stands for the main menu, and
 * the question window tests it to tell a new game from a return out of play.
 */
#include "MainMenu.h"

#include "MenuSupport.h"

#include <core/BitmapFont.h>
#include <core/GameContext.h>
#include <core/PlayerProgress.h>
#include <core/Profiles.h>
#include <core/TextPicture.h>
#include <core/Timing.h>
#include <engine/EntitiesCollection.h>
#include <engine/Level.h>

namespace {
// The same number as CMapEntity_IngameMenu::kTypeId, repeated here without its header, so the two
// have to change together.
constexpr uint16_t kIngameMenu = 263;
constexpr uint16_t kProfilesPanel = 236;
constexpr uint16_t kOptionsPanel = 223;
constexpr uint16_t kMagnet = 382;

bool saveGameExists() {
    // Without a game context the answer is no, and the menu is built in its shorter form.
    return gameContext && gameContext->saveGameExists();
}

// Shared by both hero buttons, which pass 1 for male and 0 for female. The gender is stored before
// the level is marked finished, so it is in place when the switch takes over. A missing progress
// record skips the gender but still ends the level.
void chooseHero(const CEntityController& controller, int32_t gender) {
    CGameContext* game = controller.game();
    if (!game) return;
    if (CPlayerProgress* progress = game->playerProgress()) progress->setGender(gender);
    if (CLevel* level = game->currentLevel()) level->setFinished(true);
}
} // namespace

// Panels.

CMapEntity_MainMenu::CMapEntity_MainMenu(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "MAINMENU", .sprite = "MENUBG", .depth = 5}) {}

CMapEntity_MainMenu::CMapEntity_MainMenu(const CMapEntity_MainMenu& source) : CMapEntity_Game(source) {
    // The rows are 50 apart in both layouts. With a save, five buttons run from 86 to 286, with
    // CONTINUE GAME on top although it is added last; without one, four run from 115 to 265.
    if (saveGameExists()) {
        menu::addChild(*this, "MENUBUTTONNEWGAME", 50, 136);
        menu::addChild(*this, "MENUBUTTONOPTIONS", 50, 186);
        menu::addChild(*this, "MENUBUTTONPROFILES", 50, 236);
        menu::addChild(*this, "MENUBUTTONQUIT", 50, 286);
        menu::addChild(*this, "MENUBUTTONCONTINUE", 50, 86);
    } else {
        menu::addChild(*this, "MENUBUTTONNEWGAME", 50, 115);
        menu::addChild(*this, "MENUBUTTONOPTIONS", 50, 165);
        menu::addChild(*this, "MENUBUTTONPROFILES", 50, 215);
        menu::addChild(*this, "MENUBUTTONQUIT", 50, 265);
    }
    menu::addChild(*this, "MENUCLOSE", 272, 10);
}

std::unique_ptr<CMapEntity> CMapEntity_MainMenu::clone() const {
    return std::make_unique<CMapEntity_MainMenu>(*this);
}

void CMapEntity_MainMenu::drawOverlay(KGraphic*) {
    // An alpha of -1 is replaced by full opacity before anything is drawn.
    if (alpha() == -1.0f) setAlpha(1.0f, false);
    CBitmapFont* font = menu::gameFont();
    if (font && gameContext && gameContext->profileManager()) {
        // Asked in every frame, so a renamed active profile is greeted by its new name at once.
        const std::string name = gameContext->profileManager()->activeProfileName();
        const std::string greeting = "Hi, " + name + "! Click 'Change Player' if you are not " + name;
        // An outline: the text in black around its place, then once in white; made into one picture
        // once, not drawn glyph by glyph sixteen times a frame.
        static const std::vector<CTextPicture::Layer> outlined = [] {
            // The offsets run from -2 to 2 across and from -1 to 1 down, which gives 5 * 3 = 15
            // black layers. The white one is pushed last so that it lies on top. Being static, the
            // list is built in the first call and then shared by every menu.
            std::vector<CTextPicture::Layer> layers;
            for (int k = 0; k <= 4; ++k)
                for (int y = 579; y <= 581; ++y)
                    layers.push_back({k - 2, y - 580, 0, 0, 0, 1});
            layers.push_back({0, 0, 1, 1, 1, 1});
            return layers;
        }();
        // Centred on a width of 800 and shifted right by 2: a greeting 400 wide starts at 2 + 400
        // / 2 = 202. One wider than the screen gets a negative start, 900 giving -48, and so runs
        // over both edges. An empty measure draws nothing.
        const int width = font->getStringWidth(greeting, 0);
        if (width > 0) greeting_->draw(*font, greeting, 2 + (800 - width) / 2, 580, 0, outlined);
        // The font object is shared, so it is handed on in black.
        font->setColor(0, 0, 0, 1);
    }
    menu::drawPanelTitle(*this, "MENU");
}

CMapEntity_PlayerMenu::CMapEntity_PlayerMenu(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "PLAYERMENU", .sprite = "MENUBG", .depth = 5}) {}

CMapEntity_PlayerMenu::CMapEntity_PlayerMenu(const CMapEntity_PlayerMenu& source) : CMapEntity_Game(source) {
    menu::addChild(*this, "MENUBUTTONMALE", 63, 125);
    menu::addChild(*this, "MENUBUTTONFEMALE", 196, 125);
    menu::addChild(*this, "MENUBUTTONNEWGAMEBACK", 45, 320);
    menu::addChild(*this, "MENUCLOSE", 272, 10);
}

std::unique_ptr<CMapEntity> CMapEntity_PlayerMenu::clone() const {
    return std::make_unique<CMapEntity_PlayerMenu>(*this);
}

void CMapEntity_PlayerMenu::drawOverlay(KGraphic*) {
    menu::drawPanelTitle(*this, "PICK YOUR HERO");
}

// Buttons.

PLUMORA_MENU_BUTTON(CMapEntity_MenuButtonNewGame, "MENUBUTTONNEWGAME", "NEW GAME")
PLUMORA_MENU_BUTTON(CMapEntity_MenuButtonContinue, "MENUBUTTONCONTINUE", "CONTINUE GAME")
PLUMORA_MENU_BUTTON(CMapEntity_MenuButtonQuit, "MENUBUTTONQUIT", "QUIT")
PLUMORA_MENU_BUTTON(CMapEntity_MenuButtonNewGameBack, "MENUBUTTONNEWGAMEBACK", "BACK")

CMapEntity_MenuButtonHero::CMapEntity_MenuButtonHero(uint16_t x, uint16_t y, bool blocksPath,
                                                     SEntitySetup setup, int32_t captionWidth)
    : CMapEntity_MenuButton(x, y, blocksPath, std::move(setup)), captionWidth_(captionWidth) {}

// captionWidth_ has to be copied by hand, because a constructor written out like this one would
// otherwise leave it without a value. The base copy runs first, so the button's contents already
// exist when the loop looks through them. The loop starts at 1 and leaves entry 0 alone.
CMapEntity_MenuButtonHero::CMapEntity_MenuButtonHero(const CMapEntity_MenuButtonHero& source)
    : CMapEntity_MenuButton(source), captionWidth_(source.captionWidth_) {
    // The hero pictures carry no magnets.
    for (size_t i = 1; i < contentCount(); ++i)
        if (contentAt(i)->typeId() == kMagnet) contentAt(i)->setDead(true);
}

void CMapEntity_MenuButtonHero::drawOverlay(KGraphic*) {
    CBitmapFont* font = menu::gameFont();
    if (!font) return;
    // An alpha of -1 counts as opaque here too, but the entity's own value is not changed.
    font->setColor(0.0f, 0.39f, 0.51f, alpha() == -1.0f ? 1.0f : alpha());
    const int left = static_cast<int>(x());
    // For a picture at x 400, the male caption is centred between 400 and 453, with its y 140
    // below the picture's. Fractions of a pixel are cut off, not rounded.
    font->drawStringCentered(caption(), left, left + captionWidth_, static_cast<int>(y() + 140), 0);
    font->setColor(0, 0, 0, 1);
}

CMapEntity_MenuButtonMale::CMapEntity_MenuButtonMale(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_MenuButtonHero(x, y, blocksPath,
                                {.typeId = kTypeId, .name = "MENUBUTTONMALE", .sprite = "HERO_M"},
                                kCaptionWidth) {}

CMapEntity_MenuButtonMale::CMapEntity_MenuButtonMale(const CMapEntity_MenuButtonMale& source)
    : CMapEntity_MenuButtonHero(source) {
    // The name is set on copies only; a button fresh from the plain constructor does not have it
    // yet.
    setCaption("CHARLIE");
}

std::unique_ptr<CMapEntity> CMapEntity_MenuButtonMale::clone() const {
    return std::make_unique<CMapEntity_MenuButtonMale>(*this);
}

CMapEntity_MenuButtonFemale::CMapEntity_MenuButtonFemale(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_MenuButtonHero(x, y, blocksPath,
                                {.typeId = kTypeId, .name = "MENUBUTTONFEMALE", .sprite = "HERO_F"},
                                kCaptionWidth) {}

CMapEntity_MenuButtonFemale::CMapEntity_MenuButtonFemale(const CMapEntity_MenuButtonFemale& source)
    : CMapEntity_MenuButtonHero(source) {
    setCaption("HANNAH");
}

std::unique_ptr<CMapEntity> CMapEntity_MenuButtonFemale::clone() const {
    return std::make_unique<CMapEntity_MenuButtonFemale>(*this);
}

// Controllers.

std::unique_ptr<CEntityController> CMenuButtonNewGameController::clone() const {
    return std::make_unique<CMenuButtonNewGameController>(*this);
}

// The caption follows from the panel that holds the button, so it needs the container to be set by
// the time init() runs. On other panels the button keeps the caption it has.
void CMenuButtonNewGameController::init() {
    auto* button = dynamic_cast<CMapEntity_MenuButton*>(entity());
    if (button && button->container() && button->container()->typeId() == kIngameMenu)
        button->setCaption("MAIN MENU");
}

// An existing save makes this ask first; without one there is nothing to lose, and the hero choice
// opens at once.
void CMenuButtonNewGameController::onPress() {
    CMapEntitiesCollection* entities = collection();
    if (!entities) return;
    if (saveGameExists()) {
        menu::openModal(*entities, "MENUQUESTIONWINDOWNEWGAME", 261, 200);
        return;
    }
    // A hero panel that is already open is closed first, so that repeated clicks do not stack a
    // second one on it.
    menu::closePanel(*entities, CMapEntity_PlayerMenu::kTypeId);
    menu::closePanel(*entities, kProfilesPanel);
    menu::closePanel(*entities, kOptionsPanel);
    menu::openPanel(*entities, "PLAYERMENU", 340, 140);
}

std::unique_ptr<CEntityController> CMenuButtonContinueController::clone() const {
    return std::make_unique<CMenuButtonContinueController>(*this);
}

void CMenuButtonContinueController::onPress() {
    if (game()) game()->requestContinue();
}

std::unique_ptr<CEntityController> CMenuButtonQuitController::clone() const {
    return std::make_unique<CMenuButtonQuitController>(*this);
}

void CMenuButtonQuitController::onPress() {
    if (CMapEntitiesCollection* entities = collection())
        menu::openModal(*entities, "MENUQUESTIONWINDOWQUIT", 261, 200);
}

std::unique_ptr<CEntityController> CMenuButtonMaleController::clone() const {
    return std::make_unique<CMenuButtonMaleController>(*this);
}

void CMenuButtonMaleController::onPress() {
    chooseHero(*this, 1);
}

std::unique_ptr<CEntityController> CMenuButtonFemaleController::clone() const {
    return std::make_unique<CMenuButtonFemaleController>(*this);
}

void CMenuButtonFemaleController::onPress() {
    chooseHero(*this, 0);
}

std::unique_ptr<CEntityController> CMenuButtonNewGameBackController::clone() const {
    return std::make_unique<CMenuButtonNewGameBackController>(*this);
}

// Closing the panel alone would not be enough: whatever was put to sleep is woken again here.
void CMenuButtonNewGameBackController::onPress() {
    CMapEntitiesCollection* entities = collection();
    if (!entities) return;
    menu::closePanel(*entities, CMapEntity_PlayerMenu::kTypeId);
    entities->activateAll();
}

std::unique_ptr<CEntityController> CMenuQuestionWindowNewGameController::clone() const {
    return std::make_unique<CMenuQuestionWindowNewGameController>(*this);
}

// At index 0 the window keeps the text it already has; the warning about lost progress applies
// only in play.
void CMenuQuestionWindowNewGameController::init() {
    auto* window = dynamic_cast<CMapEntity_MenuQuestionWindow*>(entity());
    if (window && game() && game()->levelIndex() != 0)
        window->setText("Return to main menu?|Your progress will be lost!");
}

// One "Yes" with two outcomes. At index 0 the panels change and the level goes on; at any other
// index the level ends and the progress record is reset.
void CMenuQuestionWindowNewGameController::onPress() {
    CMapEntitiesCollection* entities = collection();
    CGameContext* app = game();
    if (!entities || !app) return;
    // Done before the branch, because both outcomes need the other entities awake and the question
    // gone.
    entities->activateAll();
    removeEntity();
    menu::closePanel(*entities, kProfilesPanel);
    menu::closePanel(*entities, kOptionsPanel);
    if (app->levelIndex() == 0) {
        menu::openPanel(*entities, "PLAYERMENU", 340, 140);
        return;
    }
    // Back to the main menu: the switch builds index 0 whatever the day has earned, and saves nothing.
    if (CLevel* level = app->currentLevel()) level->setFinished(true);
    // Set together with the finished flag: the level ends here by choice, so its goal must not
    // decide what comes next.
    app->setNoGoalFinish(true);
    app->resetProgressRecord();
    app->setLevelIndex(0);
    app->setMaxLevel(10000);
    // The question may have been reached from the stopped in-game menu, and the flag is global, so
    // it would carry over into the next level.
    CGlobals::getInstance()->paused = false;
}

std::unique_ptr<CEntityController> CMenuQuestionWindowQuitController::clone() const {
    return std::make_unique<CMenuQuestionWindowQuitController>(*this);
}

void CMenuQuestionWindowQuitController::onPress() {
    if (game()) game()->stopRunning();
}
