#include "GameApp.h"
#include <core/SharedFlags.h>

#include "GameStates.h"
#include <ward/LevelGame.h>
#include <core/Logger.h>
#include <core/Timing.h>

#include <KClock.h>
#include <KWindow.h>

#include <chrono>
#include <thread>

CGameApp* gameApp = nullptr;
CStavHry* currentGameState = nullptr;

namespace {
uint32_t clockNow() {
    return static_cast<uint32_t>(KClock::getMilliseconds());
}

// A frame that measured 0 ms would be rejected and add nothing to the game clock; on a renderer that
// presents faster than the millisecond clock ticks, every frame would, and nothing would ever move.
void waitForClockPast(uint32_t start) {
    while (clockNow() == start) {
        if (KClock::isFake())
            KClock::advanceFake(1);
        else
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}
} // namespace

CGameApp::CGameApp() {
    gameContext = this;
}

CGameApp::~CGameApp() {
    if (gameContext == this) gameContext = nullptr;
}

void CGameApp::levelDeleted(CLevel* level) {
    if (currentLevel && static_cast<CLevel*>(currentLevel) == level) currentLevel = nullptr;
}

void CGameApp::beginFrameTiming() {
    frameStartTime = clockNow();
}

void CGameApp::endFrameTiming() {
    waitForClockPast(frameStartTime);
    // Only the low 16 bits take part: a stall, or a clock that went back, gives a value the samples and the
    // game clock reject.
    const int16_t dt =
        static_cast<int16_t>(static_cast<uint16_t>(clockNow()) - static_cast<uint16_t>(frameStartTime));
    CGlobals* globals = CGlobals::getInstance();
    globals->addFrameTime(dt);
    if (static_cast<uint16_t>(dt) < 100 && !globals->paused) CFakeTime::getInstance()->ms += dt;
    globals->speedFactor = static_cast<float>(static_cast<uint16_t>(globals->averageFrameTime())) / 20.0f;
}

void CGameApp::run() {
    gameWindow->setEventCallback(&inputEventCallback);
    gameWindow->setMessageHook(&windowEventCallback);
    // From here on presents are paced to the display.
    gameWindow->setLoadingPhase(false);
    while (running) {
        if (gameWindow->isQuit()) break;
        if (!isWindowShown()) {
            gameWindow->processEvents();
            if (currentGameState) currentGameState->frame();
            gameWindow->flipBackBuffer(true, true);
            setWindowShown(true);
        }
        beginFrameTiming();
        if (frameObserver) frameObserver();
        gameWindow->processEvents();
        if (currentState) currentState->frame();
        endFrameTiming();
    }
}

void CGameApp::setState(const std::string& name) {
    CStavHry* found = nullptr;
    for (CStavHry* state : gameStates)
        if (state && state->name == name) found = state;
    if (!found) {
        fatalExit("Chyba: Stav " + name + " nenalezen!", -1);
    }
    currentState = found;
    currentGameState = found;
}
