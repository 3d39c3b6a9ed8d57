/*
 * Runs one whole game without a player: time comes from a fake clock and clicks from a scripted
 * mouse. The constructor loads the data once and ends in reset(), which puts the state of a single
 * run back. Everything that plays goes through frame(), where the level the game asked for is
 * switched in, so a level pointer held across a frame or a mouse event may be stale and is fetched
 * again from app_.
 */
#include "support/FuzzGame.h"

#include "support/FuzzSupport.h"

#include <KClock.h>
#include <KInput.h>
#include <KMouse.h>
#include <KPaths.h>
#include <app/Entry.h>
#include <core/FontManager.h>
#include <core/Options.h>
#include <core/PlayerProgress.h>
#include <core/Profiles.h>
#include <core/SharedFlags.h>
#include <core/Timing.h>
#include <engine/EntitiesCollection.h>
#include <engine/EntityController.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/MapEntity.h>
#include <engine/Sprite.h>
#include <registry/ControllerTemplates.h>
#include <registry/Prototypes.h>
#include <ward/LevelGame.h>

#include <cstdlib>
#include <vector>

namespace fuzzing {

FuzzGame::FuzzGame() {
    KClock::useFakeClock(true);
    KClock::setFakeMilliseconds(1000);
    KClock::setFakeStepPerPresent(20);
    KMouse::setScripted(true);
    openGameWindow();
    gameApp = &app_;

    spriteCollection = new TSSpriteCollection("kolekce");
    spriteCollection->loadXml(KPaths::makeFilePath("data\\gfx\\sprites.xml"));
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    // Variables are read before the prototypes are registered, because each prototype takes the
    // records of its name as it is registered.
    factory->loadVariables();
    registerPrototypes(*factory);

    app_.setProfileManager(std::make_unique<CProfileManager>());
    app_.profileManager()->load();
    auto fonts = std::make_unique<CFontManager>();
    registerGameFonts(*fonts);
    app_.setFontManager(std::move(fonts));
    app_.setControllerTemplates(std::make_unique<CControllerList>());
    registerControllerTemplates(*app_.controllerTemplateList(), &app_);
    reset();
}

// The level goes first, while the templates, fonts, prototypes and sprites still exist. The window
// and the shared picture object stay, as openGameWindow() keeps them for the process.
FuzzGame::~FuzzGame() {
    app_.deleteLevelAndList();
    app_.setControllerTemplates(nullptr);
    app_.setFontManager(nullptr);
    app_.setPlayerProgress(nullptr);
    app_.setProfileManager(nullptr);
    CMapEntitiesFactory::deleteInstance();
    delete spriteCollection;
    spriteCollection = nullptr;
    gameApp = nullptr;
}

void FuzzGame::reset() {
    app_.deleteLevelAndList();
    app_.setPlayerProgress(std::make_unique<CPlayerProgress>());
    app_.levelIndexValue = 0;
    app_.maxLevel = 10000;
    app_.requestedLevel = -1;
    app_.continueRequest = false;
    app_.noGoalFinish = false;
    app_.running = true;
    CGameOptions::getInstance()->setDifficulty(1);
    CGlobals::getInstance()->paused = false;
    CGlobals::getInstance()->speedFactor = 1.0f;
    levelSwitchFlag = false;
    clickTakenFlag = false;
    KMouse::setScriptedPosition(400, 300);
    KMouse::setScriptedLeftButton(false);
    KPaths::initModulePath();
    // A fixed seed gives each input the same rand() sequence, so a result can be repeated.
    std::srand(5);
}

void FuzzGame::frame() {
    if (CLevel_Game* level = app_.level()) {
        level->update();
        level->draw(true, sharedGraphic);
    }
    // The switch comes after update and draw, when the level pointer above is out of scope.
    app_.checkLevelChange();
    app_.applyPendingLevel();
    gameWindow->flipBackBuffer(true, true);
    // The same 20 ms the constructor gives KClock as its step per present, which keeps both clocks
    // in step.
    CFakeTime::getInstance()->ms += 20;
}

void FuzzGame::frames(int n) {
    for (int i = 0; i < n && app_.running; ++i)
        frame();
}

void FuzzGame::press(int x, int y) {
    KMouse::setScriptedPosition(x, y);
    // The level gets two updates with the cursor in place before the button goes down; they may
    // also end it, hence the test that follows.
    frames(2);
    if (!app_.level()) return;
    InputEventRecord down;
    down.type = K_EVENT_MOUSEDOWN;
    down.button = K_BUTTON_LEFT;
    down.mouseX = x;
    down.mouseY = y;
    app_.level()->handleEvent(down);
    clickTakenFlag = false;
    InputEventRecord up = down;
    up.type = K_EVENT_MOUSEUP;
    // Asked for again, as handling the press may have removed the level.
    if (app_.level()) app_.level()->handleEvent(up);
    clickTakenFlag = false;
    frame();
}

void FuzzGame::pressOn(const CMapEntity& entity) {
    const TSFrame* frame = entity.currentFrame();
    if (!frame) return;
    const FrameBox box = frame->actionBox();
    // With the entity at x 100 and a box at x 10 of width 21, the press lands at 100 + 10 + 10 =
    // 120.
    press(static_cast<int>(entity.x()) + box.x + box.width / 2,
          static_cast<int>(entity.y()) + box.y + box.height / 2);
}

void FuzzGame::pressEverything(int limit) {
    CLevel_Game* level = app_.level();
    if (!level) return;
    // Places first: a press may delete entities or the whole level.
    std::vector<std::pair<int, int>> places;
    for (CMapEntity* e : level->entities()->entities()) {
        if (e->container() || !e->isActive() || e->isDead() || !e->currentFrame()) continue;
        const FrameBox box = e->currentFrame()->actionBox();
        places.emplace_back(static_cast<int>(e->x()) + box.x + box.width / 2,
                            static_cast<int>(e->y()) + box.y + box.height / 2);
    }
    for (const auto& [x, y] : places) {
        // The old level is only compared, not read, since a press may have deleted it. A limit of
        // 2 lets two presses through and stops at the third.
        if (limit-- <= 0 || app_.level() != level || !app_.running) break;
        press(x, y);
    }
}

} // namespace fuzzing
