// The main menu, the hero choice, and the question windows that serve them.
#include "MenuWorld.h"

#include <app/SaveGame.h>
#include <core/BitmapFont.h>
#include <screens/MainMenu.h>

namespace {

class MainMenu : public MenuWorld {
protected:
    CMapEntity* mainMenu() const { return find(CMapEntity_MainMenu::kTypeId); }
    CMapEntity* child(uint16_t typeId) const {
        CMapEntity* menu = mainMenu();
        return menu ? menu->findChildByTypeId(typeId) : nullptr;
    }
    // A game saved where a finished first day leaves it: on the world map before the second day.
    void writeSave() {
        app.startNewGame();
        app.setLevelIndex(static_cast<uint16_t>(indexOf("map2")));
        app.saveGame();
        app.setLevelIndex(0);
        ASSERT_TRUE(app.saveGameExists());
    }
};

TEST_F(MainMenu, ButtonsFollowWhetherTheProfileHasASavedGame) {
    struct Case {
        bool saved;
        int newGameY, optionsY, profilesY, quitY;
        bool continueShown;
    };
    for (const Case& c : {Case{false, 115, 165, 215, 265, false}, Case{true, 136, 186, 236, 286, true}}) {
        SCOPED_TRACE(c.saved);
        KFile::remove(saveGamePath());
        if (c.saved) writeSave();
        startOnMainMenu();
        CMapEntity* menu = mainMenu();
        ASSERT_NE(menu, nullptr);
        const float top = menu->y();
        EXPECT_EQ(child(217)->y() - top, c.newGameY);
        EXPECT_EQ(child(219)->y() - top, c.optionsY);
        EXPECT_EQ(child(237)->y() - top, c.profilesY);
        EXPECT_EQ(child(220)->y() - top, c.quitY);
        EXPECT_EQ(child(257) != nullptr, c.continueShown);
        if (c.continueShown) {
            EXPECT_EQ(child(257)->y() - top, 86);
        }
    }
}

TEST_F(MainMenu, NewGameAndAHeroStartTheFirstDayWithThatGender) {
    struct Case {
        uint16_t hero;
        int32_t gender;
    };
    for (const Case& c : {Case{301, 1}, Case{302, 0}}) {
        SCOPED_TRACE(c.hero);
        KFile::remove(saveGamePath());
        startOnMainMenu();
        app.playerProgress()->setGender(c.gender == 1 ? 0 : 1);
        clickOn(child(217));
        CMapEntity* heroes = find(CMapEntity_PlayerMenu::kTypeId);
        ASSERT_NE(heroes, nullptr);
        EXPECT_EQ(heroes->x(), 340);
        EXPECT_EQ(heroes->y(), 140);
        // The hero pictures carry no magnets.
        EXPECT_EQ(heroes->findChildByTypeId(c.hero)->findChildByTypeId(382), nullptr);
        frame();
        clickChild(CMapEntity_PlayerMenu::kTypeId, c.hero);
        EXPECT_TRUE(app.level()->isFinished());
        switchLevels();
        // A new game opens with the story comic.
        EXPECT_EQ(app.levelIndex(), 1);
        EXPECT_EQ(levelName(), "Comic");
        EXPECT_EQ(app.playerProgress()->gender(), c.gender);
        // Leaving the main menu saves the game.
        EXPECT_TRUE(app.saveGameExists());
    }
}

TEST_F(MainMenu, BackAndTheCloseBoxRemoveTheHeroChoice) {
    for (uint16_t closer : {uint16_t(347), uint16_t(389)}) {
        SCOPED_TRACE(closer);
        startOnMainMenu();
        clickOn(child(217));
        frame();
        ASSERT_NE(find(CMapEntity_PlayerMenu::kTypeId), nullptr);
        clickChild(CMapEntity_PlayerMenu::kTypeId, closer);
        frame();
        EXPECT_EQ(find(CMapEntity_PlayerMenu::kTypeId), nullptr);
        EXPECT_FALSE(app.level()->isFinished());
        EXPECT_TRUE(allActive());
    }
}

// The close box knows its panel: each of the main menu's panels goes, and the profiles panel also wakes
// everything that was left inactive.
TEST_F(MainMenu, TheCloseBoxRemovesEachPanelOfTheMainMenu) {
    struct Case {
        uint16_t button, panel;
        bool wakesAll;
    };
    for (const Case& c : {Case{219, 223, false}, Case{237, 236, true}, Case{217, 300, false}}) {
        SCOPED_TRACE(c.panel);
        startOnMainMenu();
        clickOn(child(c.button));
        ASSERT_NE(find(c.panel), nullptr);
        level()->deactivateAllExcept(find(c.panel));
        clickChild(c.panel, 389);
        frame();
        EXPECT_EQ(find(c.panel), nullptr);
        ASSERT_NE(mainMenu(), nullptr);
        if (c.wakesAll) {
            EXPECT_TRUE(allActive());
        }
    }
}

// Each panel's title is written in the titles' blue at full strength, twice a pixel apart, on the panel's
// title line, from its first frame: a panel that has not yet been given a strength of its own is fully there.
TEST_F(MainMenu, EachPanelWritesItsTitleInFullOnItsFirstFrame) {
    struct Case {
        uint16_t button, panel;
        const char* title;
    };
    for (const Case& c : {Case{0, CMapEntity_MainMenu::kTypeId, "MENU"}, Case{219, 223, "OPTIONS"},
                          Case{237, 236, "PLAYERS"}, Case{217, 300, "PICK YOUR HERO"}}) {
        SCOPED_TRACE(c.title);
        startOnMainMenu();
        if (c.button) clickOn(child(c.button));
        const CMapEntity* panel = find(c.panel);
        ASSERT_NE(panel, nullptr);
        // The title line, centred between x + 96 and x + 222 (a long title reaches beyond both).
        const int left = static_cast<int>(panel->x()) + 36, right = static_cast<int>(panel->x()) + 282;
        const int titleY = static_cast<int>(panel->y()) + 45;
        std::vector<CBitmapFont::GlyphDraw> glyphs;
        CBitmapFont::setDrawRecorder([&](const CBitmapFont::GlyphDraw& d) {
            if (d.y == titleY && d.x >= left && d.x < right) glyphs.push_back(d);
        });
        frame();
        CBitmapFont::setDrawRecorder(nullptr);
        std::string written;
        for (const CBitmapFont::GlyphDraw& d : glyphs) {
            written += static_cast<char>(d.character);
            EXPECT_FLOAT_EQ(d.a, 1.0f) << d.character;
            EXPECT_FLOAT_EQ(d.b, 0.51f) << d.character;
        }
        const std::string letters = std::string(c.title);
        EXPECT_EQ(written, letters + letters);
    }
}

TEST_F(MainMenu, NewGameWithASaveAsksFirstAndYesShowsTheHeroChoice) {
    writeSave();
    startOnMainMenu();
    clickOn(child(217));
    frame();
    CMapEntity* question = find(CMapEntity_MenuQuestionWindowNewGame::kTypeId);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(static_cast<CMapEntity_MenuQuestionWindow*>(question)->textBox()->text(),
              "Are you sure? Your progress| will be lost!");
    EXPECT_EQ(find(CMapEntity_PlayerMenu::kTypeId), nullptr);
    clickChild(CMapEntity_MenuQuestionWindowNewGame::kTypeId, CMapEntity_MenuButtonQYes::kTypeId);
    frame();
    EXPECT_EQ(find(CMapEntity_MenuQuestionWindowNewGame::kTypeId), nullptr);
    EXPECT_NE(find(CMapEntity_PlayerMenu::kTypeId), nullptr);
    EXPECT_TRUE(allActive());
}

TEST_F(MainMenu, ContinueResumesOnTheSavedMap) {
    writeSave();
    startOnMainMenu();
    clickOn(child(257));
    EXPECT_TRUE(app.continueRequest);
    switchLevels();
    EXPECT_EQ(app.levelIndex(), indexOf("map2"));
    EXPECT_EQ(levelName(), "Map 2");
}

// Every way of closing a question window makes the level active again; only Yes acts.
TEST_F(MainMenu, AQuestionWindowFreezesTheMenuUntilItIsClosed) {
    struct Case {
        const char* how;
        uint16_t closer;
        int framesToWait;
        bool running;
    };
    for (const Case& c :
         {Case{"No", 255, 6, true}, Case{"close box", 389, 1, true}, Case{"Yes", 254, 1, false}}) {
        SCOPED_TRACE(c.how);
        startOnMainMenu();
        app.running = true;
        clickOn(child(220));
        frame();
        CMapEntity* question = find(CMapEntity_MenuQuestionWindowQuit::kTypeId);
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(activeTopLevel(), std::vector<std::string>{"MENUQUESTIONWINDOWQUIT"});
        // A frozen button does nothing.
        clickOn(child(217));
        EXPECT_EQ(find(CMapEntity_PlayerMenu::kTypeId), nullptr);
        clickChild(CMapEntity_MenuQuestionWindowQuit::kTypeId, c.closer);
        if (c.closer == 255) {
            EXPECT_NE(find(CMapEntity_MenuQuestionWindowQuit::kTypeId), nullptr);
        }
        step(c.framesToWait);
        EXPECT_EQ(app.running, c.running);
        if (!c.running) continue;
        EXPECT_EQ(find(CMapEntity_MenuQuestionWindowQuit::kTypeId), nullptr);
        EXPECT_TRUE(allActive());
    }
}

TEST_F(MainMenu, TheMainMenusCloseBoxAsksToQuit) {
    startOnMainMenu();
    clickOn(child(389), 10, 10);
    frame();
    EXPECT_NE(find(CMapEntity_MenuQuestionWindowQuit::kTypeId), nullptr);
    EXPECT_NE(mainMenu(), nullptr);
}

} // namespace
