#pragma once
#include <core/GameContext.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CTopTenTable;
class CControllerList;
class CBitmapFont;
class CFontManager;
class CLevel_Game;
class CLevelList;
class CSoundManager;
class CPlayerProgress;
class CProfileManager;
class CStavHry;
class KWindow;
class KGraphic;
class TSSpriteCollection;

// The one application object. It owns what its start-up makes; the shutdown takes those down in a fixed
// order through explicit resets (services still in use by later steps stay alive until their turn), so the
// destructor finds nothing left. The kit window it makes is the process's (gameWindow): it stays open until
// the process ends.
class CGameApp : public CGameContext {
public:
    // The application registers itself as the game context for as long as it lives.
    CGameApp();
    ~CGameApp() override;
    CGameApp(const CGameApp&) = delete;
    CGameApp& operator=(const CGameApp&) = delete;

    void init();
    void run();
    void shutdown();

    // Frame timing shared by the frame loop and the logo sequence: the start of a frame, then its time fed
    // to CGlobals, the game clock and the speed factor. A frame always measures at least 1 ms.
    void beginFrameTiming();
    void endFrameTiming();

    // Game states and the switch between levels.
    void setState(const std::string& name);
    void checkLevelChange();
    void applyPendingLevel();
    void startNewGame();
    void setPendingLevel(int16_t index) override { requestedLevel = index; }
    void resetProgressRecord() override;
    void setLevelIndex(uint16_t index) override { levelIndexValue = index; }
    void setMaxLevel(uint16_t index) override { maxLevel = index; }
    // Set beside CLevel::setFinished by the restart and the return-to-main-menu questions: the next level
    // switch rebuilds the level at the index they chose, never deciding by money (so it neither advances
    // nor records the day), saves only when that index is above 0, and clears the request.
    void setNoGoalFinish(bool on) override { noGoalFinish = on; }
    // Deletes the current level and the level list (the play state's deinit).
    void deleteLevelAndList();

    // The save game of the active profile.
    void saveGame() override;
    void loadGame();
    // Appends the saved (type id, level) pairs to the record's owned upgrades.
    void restoreOwnedUpgrades(const std::vector<std::pair<int32_t, int32_t>>& upgrades);
    bool saveGameExists() override;
    void requestContinue() override { continueRequest = true; }
    void stopRunning() override { running = false; }

    // What the application made; each is null before the start-up step that makes it and after the
    // shutdown step that deletes it.
    uint16_t levelIndex() const override { return levelIndexValue; }
    float difficulty() const override { return difficultyFactor; }
    DifficultySamples difficultySamples() const override {
        return {difficultySampleCount, difficultySampleSum};
    }
    void setDifficulty(float factor, DifficultySamples samples) override {
        difficultyFactor = factor;
        difficultySampleCount = samples.count;
        difficultySampleSum = samples.sum;
    }
    CLevel_Game* level() const { return currentLevel_.get(); }
    CLevel* currentLevel() const override;
    CLevelList* levelList() const { return levelList_.get(); }
    CSoundManager* soundManager() const override { return soundManager_.get(); }
    CPlayerProgress* playerProgress() const override { return progress_.get(); }
    CProfileManager* profileManager() const override { return profiles_.get(); }
    CBitmapFont* smallFont() const override { return smallFont_.get(); }
    CBitmapFont* bigFont() const { return bigFont_.get(); }
    CBitmapFont* bonusFont() const { return bonusFont_.get(); }
    CFontManager* fontManager() const override { return fontManager_.get(); }
    CControllerList* controllerTemplateList() const override { return controllerTemplates_.get(); }
    CTopTenTable* topTen() const { return topTen_.get(); }
    void levelDeleted(CLevel* level) override;

    // The game states in the order they were added; the current one is among them or null.
    const std::vector<std::unique_ptr<CStavHry>>& gameStates() const { return gameStates_; }
    CStavHry* currentState() const { return currentState_; }
    // Takes the state over and returns it.
    CStavHry* addGameState(std::unique_ptr<CStavHry> state);
    // Each state in list order: deinitialised unless it is closed, then deleted.
    void deleteGameStates();

    // Hand over what the start-up would have made, for runs that build the application in parts; the
    // previous one is deleted.
    void setProfileManager(std::unique_ptr<CProfileManager> manager);
    void setPlayerProgress(std::unique_ptr<CPlayerProgress> record);
    void setSoundManager(std::unique_ptr<CSoundManager> manager);
    void setFontManager(std::unique_ptr<CFontManager> manager);
    void setControllerTemplates(std::unique_ptr<CControllerList> templates);

    bool running = true;
    uint16_t levelIndexValue = 0;
    int16_t requestedLevel = -1;
    uint16_t maxLevel = 10000;
    uint32_t frameStartTime = 0;
    bool continueRequest = false;
    float difficultyFactor = 0.85f;
    int32_t difficultySampleCount = 125;
    float difficultySampleSum = 106.25f;
    bool noGoalFinish = false;

    // Test seam: while set, init and shutdown tell it the name of each step before they run it.
    static inline std::function<void(const std::string& step)> stepObserver;
    // Test seam: while set, called at the start of every frame of the loop, before its events are pumped.
    static inline std::function<void()> frameObserver;

private:
    // Deletes the current level and builds and loads the one at the current index (the last one, ending the
    // game, when the index is past the list).
    void rebuildLevel();

    std::unique_ptr<CProfileManager> profiles_;
    std::unique_ptr<TSSpriteCollection> sprites_;
    std::unique_ptr<CFontManager> fontManager_;
    std::unique_ptr<CBitmapFont> bigFont_;
    std::unique_ptr<CBitmapFont> smallFont_;
    std::unique_ptr<CBitmapFont> bonusFont_;
    std::unique_ptr<CTopTenTable> topTen_;
    std::unique_ptr<CSoundManager> soundManager_;
    std::unique_ptr<CPlayerProgress> progress_;
    std::unique_ptr<CControllerList> controllerTemplates_;
    std::vector<std::unique_ptr<CStavHry>> gameStates_;
    CStavHry* currentState_ = nullptr;
    std::unique_ptr<CLevelList> levelList_;
    std::unique_ptr<CLevel_Game> currentLevel_;
};

// Process-wide objects the entry point creates (one each).
extern CGameApp* gameApp;
// The frame loop's copy of the current state, used for its extra frame after a deactivation.
extern CStavHry* currentGameState;
