#pragma once
#include <cstdint>

class CBitmapFont;
class CControllerList;
class CFontManager;
class CLevel;
class CPlayerProgress;
class CProfileManager;
class CSoundManager;
class KGraphic;
class KWindow;

// What the engine, the ward and the screens ask of the one application object. The shell implements it;
// the layers below reach the application only through it, so none of them includes the shell.
class CGameContext {
public:
    virtual ~CGameContext() = default;

    virtual CSoundManager* soundManager() const = 0;
    virtual CPlayerProgress* playerProgress() const = 0;
    virtual CProfileManager* profileManager() const = 0;
    virtual CFontManager* fontManager() const = 0;
    virtual CBitmapFont* smallFont() const = 0;
    // The named controller templates every new level binds its entities to.
    virtual CControllerList* controllerTemplateList() const = 0;
    virtual uint16_t levelIndex() const = 0;
    // How hard the game is running now: patients lose patience and recover by it (0.85 at start-up).
    virtual float difficulty() const { return 0.85f; }
    // The running mean the difficulty adjuster keeps of the moods of leaving patients (the start-up's pair
    // stands for 125 earlier samples); it outlives levels. The adjuster alone writes it, with the factor.
    struct DifficultySamples {
        int32_t count = 125;
        float sum = 106.25f;
    };
    virtual DifficultySamples difficultySamples() const { return {}; }
    virtual void setDifficulty(float /*factor*/, DifficultySamples /*samples*/) {}
    // A level's destructor tells the application, which must then forget it.
    virtual void levelDeleted(CLevel* level) = 0;

    // What the menus ask of the level switch and the save game.
    // The level in play (the application's CLevel_Game), or nullptr.
    virtual CLevel* currentLevel() const = 0;
    virtual void setLevelIndex(uint16_t index) = 0;
    // The furthest level reached (10000: none yet).
    virtual void setMaxLevel(uint16_t index) = 0;
    // The level switch after this frame builds that index instead (-1: none).
    virtual void setPendingLevel(int16_t index) = 0;
    // Set beside CLevel::setFinished: the finish neither records a goal nor advances.
    virtual void setNoGoalFinish(bool on) = 0;
    // A fresh progress record; the furthest level reached becomes 0.
    virtual void resetProgressRecord() = 0;
    virtual bool saveGameExists() = 0;
    // Writes the active profile's save.dat now (the shop saves each purchase at once).
    virtual void saveGame() = 0;
    // The level switch after this frame reads save.dat and rebuilds the saved level.
    virtual void requestContinue() = 0;
    // The frame loop ends after the current pass.
    virtual void stopRunning() = 0;
};

// Process-wide objects the entry point creates (one each); null before and after a run.
extern CGameContext* gameContext;
extern KWindow* gameWindow;
// The shared picture object: full-screen fills and the back-buffer grab go through it.
extern KGraphic* sharedGraphic;
