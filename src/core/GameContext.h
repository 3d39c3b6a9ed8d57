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
    // A level's destructor tells the application, which must then forget it.
    virtual void levelDeleted(CLevel* level) = 0;
};

// Process-wide objects the entry point creates (one each); null before and after a run.
extern CGameContext* gameContext;
extern KWindow* gameWindow;
// The shared picture object: full-screen fills and the back-buffer grab go through it.
extern KGraphic* sharedGraphic;
