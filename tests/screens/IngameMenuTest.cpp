// The in-game menu of a day, its restart and return questions, and the in-game options.
#include "MenuWorld.h"

#include <app/SaveGame.h>
#include <core/Options.h>
#include <screens/DayWindows.h>
#include <screens/IngameMenu.h>
#include <screens/MainMenu.h>
#include <screens/MenuWidgets.h>
#include <screens/OptionsMenus.h>

namespace {

class IngameMenu : public MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        // The panels fade by the stored average frame time.
        CGlobals::getInstance()->averageFrame = 20.0f;
        setWindowShown(true);
        startOnMainMenu();
        goToLevel("day1");
        ASSERT_EQ(levelName(), "Day 1");
        frame();
        // The day's intro window is read and closed first.
        ASSERT_NE(find(CMapEntity_HelpWindow::kTypeId), nullptr);
        find(CMapEntity_HelpWindow::kTypeId)->setDead(true);
        frame();
        CGlobals::getInstance()->paused = false;
        level()->activateAll();
    }
    CMapEntity* menu() const { return find(CMapEntity_IngameMenu::kTypeId); }
    bool paused() const { return CGlobals::getInstance()->paused; }
    // Opened and faded in, so that its buttons react.
    void openMenu() {
        key(K_KEY_ESCAPE);
        ASSERT_NE(menu(), nullptr);
        for (int i = 0; i < 20; ++i)
            frame();
        ASSERT_EQ(menu()->alpha(), 1.0f);
    }
};

TEST_F(IngameMenu, SpaceAndEscapeOpenAndCloseTheMenuAndPauseTheClock) {
    for (int32_t k : {K_KEY_SPACE, K_KEY_ESCAPE}) {
        SCOPED_TRACE(k);
        key(k);
        EXPECT_NE(menu(), nullptr);
        EXPECT_TRUE(paused());
        frame();
        EXPECT_EQ(activeTopLevel(), std::vector<std::string>{"INGAMEMENU"});
        key(k);
        EXPECT_FALSE(paused());
        EXPECT_FALSE(paused());
        EXPECT_EQ(menu(), nullptr);
        EXPECT_TRUE(allActive());
    }
}

TEST_F(IngameMenu, LosingTheFocusOpensTheMenuOnlyDuringPlay) {
    setWindowShown(false);
    frame();
    ASSERT_NE(menu(), nullptr);
    EXPECT_TRUE(paused());
    EXPECT_TRUE(isWindowShown());
    setWindowShown(false);
    frame();
    frame();
    size_t menus = 0;
    for (CMapEntity* e : level()->entities())
        if (e->typeId() == CMapEntity_IngameMenu::kTypeId && !e->isDead()) ++menus;
    EXPECT_EQ(menus, 1u);
    EXPECT_FALSE(isWindowShown());
}

TEST_F(IngameMenu, ContinueFadesTheMenuOutAndResumes) {
    openMenu();
    clickChild(CMapEntity_IngameMenu::kTypeId, CMapEntity_MenuButtonContinueIngame::kTypeId);
    EXPECT_FALSE(paused());
    EXPECT_TRUE(allActive());
    EXPECT_NE(menu(), nullptr) << "still fading out";
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_EQ(menu(), nullptr);
}

// CONTINUE and the close box react only once the menu has faded in; then both resume play, fade the menu
// out and keep a focus loss reported just before from reopening it.
TEST_F(IngameMenu, ContinueAndTheCloseBoxResumeOnceTheMenuHasFadedIn) {
    for (uint16_t child : {CMapEntity_MenuButtonContinueIngame::kTypeId, CMapEntity_MenuClose::kTypeId}) {
        SCOPED_TRACE(child);
        key(K_KEY_ESCAPE);
        ASSERT_LT(menu()->alpha(), 1.0f);
        clickChild(CMapEntity_IngameMenu::kTypeId, child);
        for (int i = 0; i < 20; ++i)
            frame();
        ASSERT_NE(menu(), nullptr) << "a click during the fade-in is ignored";
        EXPECT_EQ(menu()->alpha(), 1.0f);
        EXPECT_TRUE(paused());
        setWindowShown(false);
        clickChild(CMapEntity_IngameMenu::kTypeId, child);
        EXPECT_FALSE(paused());
        EXPECT_TRUE(isWindowShown());
        EXPECT_TRUE(allActive());
        for (int i = 0; i < 20; ++i)
            frame();
        EXPECT_EQ(menu(), nullptr);
        EXPECT_FALSE(paused());
    }
}

// Restart and return never test the day's goal, even when the money has reached it.
TEST_F(IngameMenu, RestartReplaysTheSameDayAndMainMenuReturnsToIndexZero) {
    struct Case {
        const char* how;
        uint16_t button, window;
        int16_t index;
    };
    const int16_t day1 = indexOf("day1");
    for (const Case& c : {Case{"restart", CMapEntity_MenuButtonRestart::kTypeId,
                               CMapEntity_MenuQuestionWindowRestart::kTypeId, day1},
                          Case{"main menu", CMapEntity_MenuButtonNewGame::kTypeId,
                               CMapEntity_MenuQuestionWindowNewGame::kTypeId, 0}}) {
        SCOPED_TRACE(c.how);
        if (app.levelIndex() != day1) goTo(day1);
        frame();
        app.level()->addMoney(100000);
        openMenu();
        clickChild(CMapEntity_IngameMenu::kTypeId, c.button);
        frame();
        CMapEntity* question = find(c.window);
        ASSERT_NE(question, nullptr);
        clickChild(c.window, CMapEntity_MenuButtonQYes::kTypeId);
        EXPECT_FALSE(paused());
        switchLevels();
        EXPECT_EQ(app.levelIndex(), c.index);
        EXPECT_EQ(app.level()->money(), 0);
        EXPECT_FALSE(app.noGoalFinish);
    }
}

TEST_F(IngameMenu, InGameOptionsGoBackWritesTheOptionFilesAndReturnsToTheMenu) {
    CAudioOptions::getInstance()->setMusicVolume(53);
    openMenu();
    clickChild(CMapEntity_IngameMenu::kTypeId, CMapEntity_MenuButtonOptionsIngame::kTypeId);
    frame();
    CMapEntity* options = find(CMapEntity_OptionsIngameMenu::kTypeId);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(menu(), nullptr);
    EXPECT_TRUE(paused());
    // Building the slider keeps the stored volume: 53 / 100 x 100 would give 52.
    EXPECT_EQ(CAudioOptions::getInstance()->musicVolume(), 53);
    auto* music =
        static_cast<CMapEntity_SliderBase*>(options->findChildByTypeId(CMapEntity_MusicSliderBase::kTypeId));
    music->setValue(0.999f);
    EXPECT_EQ(CAudioOptions::getInstance()->musicVolume(), 99);
    const std::string audio = KPaths::makeFilePath(profileFilePath("audio.cfg"));
    KFile::remove(audio);
    clickChild(CMapEntity_OptionsIngameMenu::kTypeId, CMapEntity_MenuButtonTomain::kTypeId);
    frame();
    EXPECT_NE(menu(), nullptr);
    EXPECT_TRUE(paused());
    EXPECT_TRUE(KFile::exists(audio));
    CAudioOptions::getInstance()->setMusicVolume(10);
    CAudioOptions::getInstance()->load();
    EXPECT_EQ(CAudioOptions::getInstance()->musicVolume(), 99);
}

// The close box of the in-game options swaps the panel for a fresh menu that fades in, still paused, and
// writes no option file.
TEST_F(IngameMenu, InGameOptionsCloseBoxReturnsToAFreshMenuWithoutSaving) {
    openMenu();
    clickChild(CMapEntity_IngameMenu::kTypeId, CMapEntity_MenuButtonOptionsIngame::kTypeId);
    frame();
    ASSERT_NE(find(CMapEntity_OptionsIngameMenu::kTypeId), nullptr);
    const std::string audio = KPaths::makeFilePath(profileFilePath("audio.cfg"));
    KFile::remove(audio);
    clickChild(CMapEntity_OptionsIngameMenu::kTypeId, CMapEntity_MenuClose::kTypeId);
    EXPECT_EQ(find(CMapEntity_OptionsIngameMenu::kTypeId), nullptr);
    ASSERT_NE(menu(), nullptr);
    EXPECT_LT(menu()->alpha(), 1.0f);
    EXPECT_EQ(menu()->x(), 260.0f);
    EXPECT_EQ(menu()->y(), 100.0f);
    EXPECT_TRUE(paused());
    EXPECT_FALSE(KFile::exists(audio));
}

// The day's intro window stands when the player opens the menu: the intro goes, the day stays paused.
TEST_F(MenuWorld, OpeningTheMenuOverTheDaysIntroKeepsTheDayPaused) {
    for (int32_t k : {K_KEY_SPACE, K_KEY_ESCAPE}) {
        SCOPED_TRACE(k);
        CGlobals::getInstance()->averageFrame = 20.0f;
        setWindowShown(true);
        startOnMainMenu();
        goToLevel("day1");
        frame();
        ASSERT_NE(find(CMapEntity_HelpWindow::kTypeId), nullptr);
        // Popped in: the intro has paused the day.
        for (int i = 0; i < 20; ++i)
            frame();
        ASSERT_TRUE(CGlobals::getInstance()->paused);
        key(k);
        for (int i = 0; i < 5; ++i)
            frame();
        EXPECT_EQ(find(CMapEntity_HelpWindow::kTypeId), nullptr);
        EXPECT_NE(find(CMapEntity_IngameMenu::kTypeId), nullptr);
        EXPECT_TRUE(CGlobals::getInstance()->paused);
        EXPECT_EQ(activeTopLevel(), std::vector<std::string>{"INGAMEMENU"});
    }
}

} // namespace
