/*
 * Runs the playing state: each frame updates and draws the level, lets the application switch
 * levels, and presents the picture. init() must store the application before events or frames
 * arrive, since both reach the level through it.
 */
#include "GameApp.h"
#include "GameStates.h"
#include <core/Options.h>
#include <core/SharedFlags.h>

#include <KInput.h>
#include <KPaths.h>
#include <KWindow.h>
#include <ward/LevelGame.h>

void CStavHry_Hra::init(CGameApp* application) {
    open();
    app = application;
    app->levelIndexValue = 0;
    app->startNewGame();
    active = true;
}

void CStavHry_Hra::handleEvent(const InputEventRecord& event) {
    // Input that arrives while a level is rebuilt (the loading screen presents) belongs to no level.
    if (levelSwitchFlag) return;
    if (event.type == K_EVENT_KEYDOWN && event.keyCode == K_KEY_F1) {
        CVideoOptions* video = CVideoOptions::getInstance();
        video->setFullscreen(!video->isFullscreen());
        video->apply();
    }
    if (CLevel_Game* level = app->level()) level->handleEvent(event);
    clickTakenFlag = false;
}

void CStavHry_Hra::frame() {
    if (closed) return;
    if (CLevel_Game* level = app->level()) {
        level->update();
        level->draw(true, sharedGraphic);
    }
    // Comes after the drawing because a switch destroys the level that was just drawn; the pointer
    // taken above must not be used past this line.
    checkLevelSwitch();
    if (debugSwitch) {
        gameWindow->saveBackBuffer(KPaths::makeFilePath("debugscreenshot.jpg").c_str(), 1, 0, 0);
        debugSwitch = false;
    }
    gameWindow->flipBackBuffer(true, true);
}

void CStavHry_Hra::deinit() {
    close();
    app->deleteLevelAndList();
}

void CStavHry_Hra::checkLevelSwitch() {
    // This order matters: checkLevelChange() reads requestedLevel to decide whether to save, and
    // applyPendingLevel() resets it to -1.
    app->checkLevelChange();
    app->applyPendingLevel();
}
