/*
 * Passes input to the current game state and turns lost activation or a size change into a cleared
 * shown flag, which makes CGameApp::run draw and present one extra frame. The pause state stops
 * the game clock through CGlobals until a key or mouse press.
 */
#include "GameStates.h"

#include "GameApp.h"
#include <core/BitmapFont.h>
#include <core/Logger.h>
#include <core/SharedFlags.h>
#include <core/Timing.h>

#include <KInput.h>
#include <KPaths.h>
#include <KWindow.h>

bool inputEventCallback(InputEventRecord* event) {
    if (!event) return false;
    if (currentGameState && currentGameState->active) currentGameState->handleEvent(*event);
    return true;
}

bool windowEventCallback(KWindow*, uint32_t message, uint32_t wParam, uint32_t) {
    if (levelSwitchFlag) return true;
    // WM_ACTIVATE keeps the minimised state in the high word; the low word is 0 on deactivation.
    const uint32_t low = wParam & 0xFFFFu;
    if (message == K_WM_ACTIVATE) {
        CLogger::getInstance()->log("Got WM_ACTIVATE event!");
        if (low == 0) setWindowShown(false);
    } else if (message == K_WM_SIZE) {
        CLogger::getInstance()->log("got WM_SIZE event!");
        // 1 is minimised, 2 maximised; a plain restore (0) changes nothing.
        if (low == 1 || low == 2) setWindowShown(false);
    }
    return true;
}

bool CStavHry::open() {
    closed = false;
    active = false;
    return false;
}

void CStavHry::close() {
    CLogger::getInstance()->log("Closing stav: " + name);
    closed = true;
    active = false;
}

void CStavHry::handleEvent(const InputEventRecord&) {}

void CStavHry_Pauza::init(CGameApp* application) {
    // Must come first: open() clears active.
    open();
    app = application;
    drawn = false;
    active = true;
}

void CStavHry_Pauza::handleEvent(const InputEventRecord& event) {
    if (event.type != K_EVENT_MOUSEDOWN && event.type != K_EVENT_KEYDOWN) return;
    CGlobals::getInstance()->paused = false;
    // run() pumps events before frame(), so HRA runs in this same pass and paused stays false.
    app->setState("HRA");
    drawn = false;
}

void CStavHry_Pauza::frame() {
    if (CBitmapFont* font = app->bigFont()) font->drawStringCentered("PAUSE", 0, 800, 135, 0);
    CGlobals::getInstance()->paused = true;
    if (!drawn) {
        gameWindow->flipBackBuffer(true, true);
        drawn = true;
    }
}

void CStavHry_Pauza::deinit() {
    close();
}
