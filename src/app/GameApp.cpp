#include "GameApp.h"

#include "GameStates.h"
#include <core/BitmapFont.h>
#include <core/FontManager.h>
#include <core/Logger.h>
#include <core/PlayerProgress.h>
#include <core/Profiles.h>
#include <core/SharedFlags.h>
#include <core/SoundManager.h>
#include <core/Timing.h>
#include <core/TopTen.h>
#include <engine/EntityController.h>
#include <engine/LevelList.h>
#include <engine/Sprite.h>
#include <ward/LevelGame.h>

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
    // After a shutdown nothing is left. An application that never ran one (a test's) takes its
    // parts down in the shutdown's order, the level first: it still reports its end to the application.
    currentLevel_.reset();
    levelList_.reset();
    gameStates_.clear();
    currentState_ = nullptr;
    if (gameContext == this) gameContext = nullptr;
    topTen_.reset();
    bigFont_.reset();
    smallFont_.reset();
    bonusFont_.reset();
    if (spriteCollection == sprites_.get()) spriteCollection = nullptr;
    sprites_.reset();
    controllerTemplates_.reset();
    soundManager_.reset();
    progress_.reset();
    fontManager_.reset();
    profiles_.reset();
}

CLevel* CGameApp::currentLevel() const {
    return currentLevel_.get();
}

void CGameApp::levelDeleted(CLevel* level) {
    // Deleted by someone else: forget it without deleting it again.
    if (currentLevel_ && static_cast<CLevel*>(currentLevel_.get()) == level) (void)currentLevel_.release();
}

CStavHry* CGameApp::addGameState(std::unique_ptr<CStavHry> state) {
    gameStates_.push_back(std::move(state));
    return gameStates_.back().get();
}

void CGameApp::deleteGameStates() {
    for (std::unique_ptr<CStavHry>& state : gameStates_) {
        if (!state->closed) state->deinit();
        state.reset();
    }
    gameStates_.clear();
    if (currentGameState == currentState_) currentGameState = nullptr;
    currentState_ = nullptr;
}

void CGameApp::setProfileManager(std::unique_ptr<CProfileManager> manager) {
    profiles_ = std::move(manager);
}

void CGameApp::setPlayerProgress(std::unique_ptr<CPlayerProgress> record) {
    progress_ = std::move(record);
}

void CGameApp::setSoundManager(std::unique_ptr<CSoundManager> manager) {
    soundManager_ = std::move(manager);
}

void CGameApp::setFontManager(std::unique_ptr<CFontManager> manager) {
    fontManager_ = std::move(manager);
}

void CGameApp::setControllerTemplates(std::unique_ptr<CControllerList> templates) {
    controllerTemplates_ = std::move(templates);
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
        if (currentState_) currentState_->frame();
        endFrameTiming();
    }
}

void CGameApp::setState(const std::string& name) {
    CStavHry* found = nullptr;
    for (const std::unique_ptr<CStavHry>& state : gameStates_)
        if (state->name == name) found = state.get();
    if (!found) {
        fatalExit("Chyba: Stav " + name + " nenalezen!", -1);
    }
    currentState_ = found;
    currentGameState = found;
}
