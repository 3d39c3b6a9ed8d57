#include "GameApp.h"
#include <core/EventLog.h>
#include <core/Logger.h>
#include <core/Options.h>
#include <core/PlayerProgress.h>
#include <core/SharedFlags.h>
#include <core/SoundManager.h>
#include <core/Timing.h>

#include <KPaths.h>
#include <engine/LevelList.h>
#include <ward/LevelGame.h>

namespace {
// A level switch as the event log writes it: "level INDEX NAME".
void logLevelSwitch(const CLevelList& list, uint16_t index) {
    if (CEventLog::enabled()) CEventLog::record("level " + std::to_string(index) + " " + list.name(index));
}
} // namespace

void CGameApp::rebuildLevel() {
    // Past the end of the list the last level is built once more and the game ends after this frame.
    if (levelIndexValue >= levelList_->size()) {
        levelIndexValue = static_cast<uint16_t>(levelList_->size() - 1);
        running = false;
    }
    logLevelSwitch(*levelList_, levelIndexValue);
    // The old level goes before the new one is made: only one level exists at a time.
    currentLevel_.reset();
    currentLevel_ = std::make_unique<CLevel_Game>(this);
    currentLevel_->setControllerTemplates(controllerTemplates_.get());
    currentLevel_->load(levelList_->name(levelIndexValue));
    currentLevel_->setImportantPatientLost(false);
}

void CGameApp::checkLevelChange() {
    if (continueRequest) {
        loadGame();
        continueRequest = false;
        return;
    }
    if (!currentLevel_ || !currentLevel_->isFinished()) return;

    // A restart or a return to the main menu never counts as passing the day, whatever the money says.
    const bool decideByMoney = !noGoalFinish;
    noGoalFinish = false;
    if (decideByMoney && currentLevel_->money() >= currentLevel_->moneyGoal()) {
        if (currentLevel_->perks() && progress_ && progress_->perkOwned())
            progress_->addPerkLevel(levelIndexValue);
        ++levelIndexValue;
        // Passing a replayed earlier day returns to the furthest day reached.
        if (levelIndexValue < maxLevel && maxLevel != 10000) levelIndexValue = maxLevel;
        maxLevel = levelIndexValue;
    }

    levelSwitchFlag = true;
    rebuildLevel();
    // A jump asked for in this frame (the world map's main-menu button has just saved and replaced the
    // record) is served next: saving here would write the fresh record over that save.
    if (levelIndexValue > 0 && requestedLevel == -1) saveGame();
    levelSwitchFlag = false;
    CGlobals::getInstance()->paused = false;
}

void CGameApp::applyPendingLevel() {
    if (requestedLevel == -1) return;
    levelSwitchFlag = true;
    if (currentLevel_ && currentLevel_->perks() && progress_ && progress_->perkOwned())
        progress_->addPerkLevel(levelIndexValue);
    if (progress_) {
        progress_->setPerkOwned(false);
        progress_->setPerkChosen(false);
    }
    levelIndexValue = static_cast<uint16_t>(requestedLevel);
    requestedLevel = -1;
    rebuildLevel();
    CGlobals::getInstance()->paused = false;
    levelSwitchFlag = false;
}

void CGameApp::startNewGame() {
    if (soundManager_) soundManager_->stopAllSounds();
    levelIndexValue = 0;
    maxLevel = 10000;
    currentLevel_.reset();
    CGlobals::getInstance()->resetGame();
    levelList_ = std::make_unique<CLevelList>();
    const std::string path =
        KPaths::makeFilePath("data\\maps\\" + CGameOptions::getInstance()->levelFolder() + "\\levellist.xml");
    levelList_->load(path);
    if (levelList_->size() == 0) fatalExit("No level found in " + path, -1);
    logLevelSwitch(*levelList_, 0);
    currentLevel_ = std::make_unique<CLevel_Game>(this);
    currentLevel_->load(levelList_->name(0));
}

void CGameApp::resetProgressRecord() {
    progress_ = std::make_unique<CPlayerProgress>();
    maxLevel = 0;
}

void CGameApp::deleteLevelAndList() {
    currentLevel_.reset();
    levelList_.reset();
}
