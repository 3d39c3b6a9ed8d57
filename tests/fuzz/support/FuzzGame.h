#pragma once
// A CGameApp as the start-up leaves it, for targets that play what they read: a headless window and the
// shared picture object, the data set's sprites, variables and prototypes, the controller templates, the
// fonts, a profile with its progress record, and one 20 ms step a frame on a fake clock. Made once per
// process (the sprites and prototypes are what the start-up reads once too); each input starts a game
// afresh on it.
#include <app/GameApp.h>

#include <KGraphic.h>
#include <KWindow.h>

#include <memory>

class CMapEntity;
#include <string>

namespace fuzzing {

class FuzzGame {
public:
    FuzzGame();
    ~FuzzGame();
    FuzzGame(const FuzzGame&) = delete;
    FuzzGame& operator=(const FuzzGame&) = delete;

    CGameApp& app() { return app_; }

    // Before each input: no level, a fresh progress record, the game's program folder, a reseeded rand().
    void reset();
    // A frame as the play state runs it: update, draw, then the level switch it asked for.
    void frame();
    void frames(int n);
    // A left press at (x, y) delivered as the window delivers it, after the cursor has got there.
    void press(int x, int y);
    // A press on the middle of the entity's action box.
    void pressOn(const CMapEntity& entity);
    // A press on the middle of the action box of every active top-level entity of the level in play, at
    // most `limit`, stopping when the level changes.
    void pressEverything(int limit);

private:
    CGameApp app_;
};

} // namespace fuzzing
