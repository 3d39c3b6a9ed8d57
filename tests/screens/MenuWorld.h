#pragma once
// The game's own main menu level (the data set's level 0) as a new game builds it, with the game's fonts, a
// scripted mouse and keys, and one 20 ms step a frame (step() moves the real clock as well: the No button
// waits 100 ms of it). Presses go through the level the way the window delivers them: the cursor has
// followed the mouse and the collision pass has filled its contacts.
#include "equipment/TestWard.h"

#include <core/Profiles.h>
#include <engine/EntitiesCollection.h>
#include <screens/MenuWindows.h>

#include <string>
#include <vector>

class MenuWorld : public StagedWard {
protected:
    void SetUp() override {
        StagedWard::SetUp();
        KMouse::setScriptedPosition(790, 10);
    }
    void startOnMainMenu() {
        app.startNewGame();
        ASSERT_EQ(app.levelIndex(), 0);
        frame();
    }
    using StagedWard::find;
    CMapEntity* find(uint16_t typeId) const { return level()->findByTypeId(typeId); }
    // A left click at (x, y): pressed and released in one frame, after the cursor got there.
    void click(int x, int y) {
        press(x, y);
        InputEventRecord up;
        up.type = K_EVENT_MOUSEUP;
        up.button = K_BUTTON_LEFT;
        up.mouseX = x;
        up.mouseY = y;
        app.level()->handleEvent(up);
        frame();
    }
    // The middle of an entity's first frame.
    void clickOn(const CMapEntity* e, int dx = 20, int dy = 20) {
        ASSERT_NE(e, nullptr);
        click(static_cast<int>(e->x()) + dx, static_cast<int>(e->y()) + dy);
    }
    void clickChild(uint16_t panelType, uint16_t childType) {
        CMapEntity* panel = find(panelType);
        ASSERT_NE(panel, nullptr) << "no panel " << panelType;
        clickOn(panel->findChildByTypeId(childType));
    }
    void key(int32_t kitKey) {
        InputEventRecord e;
        e.type = K_EVENT_KEYDOWN;
        e.keyCode = kitKey;
        app.level()->handleEvent(e);
        frame();
    }
    void type(const std::string& text) {
        for (char c : text) {
            InputEventRecord e;
            e.type = K_EVENT_CHAR;
            e.character = static_cast<uint8_t>(c);
            app.level()->handleEvent(e);
        }
        frame();
    }
    // The level switch after a frame, as the play state runs it.
    void switchLevels() {
        app.checkLevelChange();
        app.applyPendingLevel();
        frame();
    }
    // Every top-level entity but those of these type ids is inactive.
    std::vector<std::string> activeTopLevel() const {
        std::vector<std::string> names;
        for (CMapEntity* e : level()->entities())
            if (!e->container() && e->isActive() && !e->isDead()) names.push_back(e->name());
        return names;
    }
    bool allActive() const {
        for (CMapEntity* e : level()->entities())
            if (!e->isDead() && !e->isActive()) return false;
        return true;
    }
};
