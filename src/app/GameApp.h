#pragma once
#include <core/GameContext.h>

#include <cstdint>
#include <functional>
#include <string>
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

// The one application object. It owns the services below, but it does not delete them itself: the
// shutdown takes them down in a fixed order (services still in use by later steps stay alive until
// their turn), so the fields are plain pointers and CGameApp::shutdown is their owner's hand.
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
    void setPendingLevel(int16_t index) { requestedLevel = index; }
    void resetProgressRecord();
    void setLevelIndex(uint16_t index) { levelIndexValue = index; }
    void setMaxLevel(uint16_t index) { maxLevel = index; }
    // Set beside CLevel::setFinished by the restart and the return-to-main-menu questions: the next level
    // switch rebuilds the level at the index they chose, never deciding by money (so it neither advances
    // nor records the day), saves only when that index is above 0, and clears the request.
    void setNoGoalFinish(bool on) { noGoalFinish = on; }
    // Deletes the current level and the level list (the play state's deinit).
    void deleteLevelAndList();

    // The save game of the active profile.
    void saveGame();
    void loadGame();
    bool saveGameExists();

    uint16_t levelIndex() const override { return levelIndexValue; }
    CLevel_Game* level() const { return currentLevel; }
    CSoundManager* soundManager() const override { return soundManagerPtr; }
    CPlayerProgress* playerProgress() const override { return progress; }
    CProfileManager* profileManager() const override { return profiles; }
    CBitmapFont* smallFont() const override { return smallFontPtr; }
    CFontManager* fontManager() const override { return fontManagerPtr; }
    CControllerList* controllerTemplateList() const override { return controllerTemplates; }
    void levelDeleted(CLevel* level) override;

    bool running = true;
    CTopTenTable* topTen = nullptr;
    CControllerList* controllerTemplates = nullptr;
    CBitmapFont* bigFont = nullptr;
    CBitmapFont* smallFontPtr = nullptr;
    CBitmapFont* bonusFont = nullptr;
    CFontManager* fontManagerPtr = nullptr;
    uint16_t levelIndexValue = 0;
    int16_t requestedLevel = -1;
    uint16_t maxLevel = 10000;
    CLevel_Game* currentLevel = nullptr;
    CLevelList* levelList = nullptr;
    uint32_t frameStartTime = 0;
    CSoundManager* soundManagerPtr = nullptr;
    CPlayerProgress* progress = nullptr;
    CProfileManager* profiles = nullptr;
    bool continueRequest = false;
    float difficultyFactor = 0.85f;
    int32_t difficultySampleCount = 125;
    float difficultySampleSum = 106.25f;
    std::vector<CStavHry*> gameStates;
    CStavHry* currentState = nullptr;
    bool noGoalFinish = false;

    // Test seam: while set, init and shutdown tell it the name of each step before they run it.
    static inline std::function<void(const std::string& step)> stepObserver;
    // Test seam: while set, called at the start of every frame of the loop, before its events are pumped.
    static inline std::function<void()> frameObserver;

private:
    // Deletes the current level and builds and loads the one at the current index (the last one, ending the
    // game, when the index is past the list).
    void rebuildLevel();
};

// Process-wide objects the entry point creates (one each).
extern CGameApp* gameApp;
// The frame loop's copy of the current state, used for its extra frame after a deactivation.
extern CStavHry* currentGameState;
