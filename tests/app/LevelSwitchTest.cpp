// Level switching after each frame: a finished level passes or is replayed by its money, the furthest level
// reached, when save.dat is written, jumps, new games and the finish that never decides by money.
#include "GameWorld.h"

#include <KAudioClip.h>
#include <core/EventLog.h>

namespace {
const std::vector<LevelSpec> kCampaign = {
    {"menu", 0},   {"map", 0},    {"day1", 100}, {"day2", 100, true}, {"day3", 100},
    {"day4", 100}, {"day5", 100}, {"day6", 100}, {"last", 0},
};

// Counts the levels built, from the level switches the event log reports: a new level is told from the old
// one even where the allocator gives it the old one's address.
struct LevelBuilds {
    int count = 0;
    LevelBuilds() {
        CEventLog::setSink([this](const std::string& line) {
            if (line.rfind("level ", 0) == 0) ++count;
        });
    }
    ~LevelBuilds() { CEventLog::setSink(nullptr); }
};
} // namespace

using LevelSwitch = GameWorld;

TEST_F(LevelSwitch, NewGameLoadsLevelZeroOfTheDifficultysList) {
    // A sound still playing from the screen before is cut off.
    captureSounds();
    app.soundManager()->loadSound(testing_support::testDataDir() + "/sfx/beep.ogg", "CLICK_BUTTON");
    app.soundManager()->playSound("CLICK_BUTTON");
    ASSERT_TRUE(app.soundManager()->soundList[0].clip->isPlaying());
    startGame(kCampaign);
    EXPECT_FALSE(app.soundManager()->soundList[0].clip->isPlaying());
    EXPECT_EQ(app.levelIndex(), 0);
    EXPECT_EQ(app.maxLevel, 10000);
    EXPECT_EQ(levelName(), "menu");
    EXPECT_EQ(app.levelList()->size(), kCampaign.size());
    SaveGameData data;
    EXPECT_FALSE(saved(data));
}

TEST_F(LevelSwitch, NewGameOnAnEmptyLevelListIsFatal) {
    // Levels wrapped in a root element: the list reads no level at all.
    writeProgramFolder(program, {{"menu", 0}});
    program.write("data/maps/medium/levellist.xml", "<levels><level name=\"menu\"/></levels>\n");
    KPaths::setModulePath(program.path());
    testing_support::expectFatal([&] { app.startNewGame(); },
                                 "No level found in " + program.path() + "/data/maps/medium/levellist.xml");
}

TEST_F(LevelSwitch, FinishedLevelPassesOrReplaysByItsMoney) {
    struct Case {
        const char* what;
        uint16_t from;
        uint16_t furthest;
        int32_t money;
        uint16_t to;
        uint16_t furthestAfter;
        bool saves;
    };
    const Case cases[] = {
        {"money equal to the goal passes", 2, 10000, 100, 3, 3, true},
        {"money below the goal replays the day and saves it", 2, 10000, 99, 2, 10000, true},
        {"the main menu passed after a new game", 0, 10000, 0, 1, 1, true},
        {"a replayed earlier day returns to the furthest day", 3, 7, 150, 7, 7, true},
        {"passing a new day moves the furthest day on", 3, 3, 100, 4, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startGame(kCampaign);
        goTo(c.from);
        app.setMaxLevel(c.furthest);
        KFile::remove(saveGamePath());
        CGlobals::getInstance()->paused = true;
        finishLevel(c.money);
        LevelBuilds builds;
        app.checkLevelChange();
        EXPECT_EQ(builds.count, 1);
        EXPECT_EQ(app.levelIndex(), c.to);
        EXPECT_EQ(app.maxLevel, c.furthestAfter);
        EXPECT_EQ(levelName(), kCampaign[c.to].name);
        EXPECT_FALSE(app.level()->isFinished());
        EXPECT_FALSE(CGlobals::getInstance()->paused);
        EXPECT_FALSE(levelSwitchFlag);
        SaveGameData data;
        ASSERT_EQ(saved(data), c.saves);
        EXPECT_EQ(data.levelIndex, c.to);
        EXPECT_EQ(data.maxLevel, c.furthestAfter);
    }
}

TEST_F(LevelSwitch, LevelRebuiltAtIndexZeroWritesNoSave) {
    startGame({{"menu", 50}, {"day", 100}});
    finishLevel(10);
    app.checkLevelChange();
    EXPECT_EQ(app.levelIndex(), 0);
    SaveGameData data;
    EXPECT_FALSE(saved(data));
}

TEST_F(LevelSwitch, UnfinishedLevelStaysAsItIs) {
    startGame(kCampaign);
    app.level()->addMoney(500);
    LevelBuilds builds;
    app.checkLevelChange();
    app.applyPendingLevel();
    EXPECT_EQ(builds.count, 0);
    EXPECT_EQ(app.level()->money(), 500);
    EXPECT_EQ(app.levelIndex(), 0);
}

TEST_F(LevelSwitch, PassingTheLastLevelRebuildsItAndEndsTheGame) {
    startGame(kCampaign);
    goTo(8);
    finishLevel(0);
    app.checkLevelChange();
    EXPECT_EQ(app.levelIndex(), 8);
    EXPECT_EQ(levelName(), "last");
    EXPECT_FALSE(app.running);
}

TEST_F(LevelSwitch, PassedPerkDayIsRecordedOnlyWithAPerkOwned) {
    for (bool owned : {false, true}) {
        SCOPED_TRACE(owned);
        startGame(kCampaign);
        goTo(3);
        app.playerProgress()->setPerkOwned(owned);
        finishLevel(100);
        app.checkLevelChange();
        EXPECT_EQ(app.playerProgress()->perkUsedInLevel(3), owned);
        // A finished level leaves the perk bytes alone.
        EXPECT_EQ(app.playerProgress()->perkOwned(), owned);
    }
}

TEST_F(LevelSwitch, JumpClearsThePerkBytesRecordsAPerkDayAndSavesNothing) {
    startGame(kCampaign);
    goTo(3);
    app.setMaxLevel(5);
    app.playerProgress()->setPerkOwned(true);
    app.playerProgress()->setPerkChosen(true);
    CGlobals::getInstance()->paused = true;
    app.setPendingLevel(0);
    app.applyPendingLevel();
    EXPECT_EQ(app.levelIndex(), 0);
    EXPECT_EQ(levelName(), "menu");
    EXPECT_EQ(app.requestedLevel, -1);
    EXPECT_EQ(app.maxLevel, 5);
    EXPECT_TRUE(app.playerProgress()->perkUsedInLevel(3));
    EXPECT_FALSE(app.playerProgress()->perkOwned());
    EXPECT_FALSE(app.playerProgress()->perkChosen());
    EXPECT_FALSE(CGlobals::getInstance()->paused);
    EXPECT_FALSE(levelSwitchFlag);
    SaveGameData data;
    EXPECT_FALSE(saved(data));
}

TEST_F(LevelSwitch, JumpPastTheEndBuildsTheLastLevelAndEndsTheGame) {
    startGame(kCampaign);
    app.setPendingLevel(40);
    app.applyPendingLevel();
    EXPECT_EQ(app.levelIndex(), 8);
    EXPECT_FALSE(app.running);
}

TEST_F(LevelSwitch, SaveJustWrittenSurvivesALevelThatFinishesInTheSameFrame) {
    // The world map's main-menu button saves, replaces the record and asks for the main menu while the
    // map's own fade finishes it in the same frame.
    startGame(kCampaign);
    goTo(1);
    app.setMaxLevel(6);
    app.playerProgress()->setMoney(777);
    app.saveGame();
    app.resetProgressRecord();
    app.setPendingLevel(0);
    finishLevel(0);
    app.checkLevelChange();
    app.applyPendingLevel();
    EXPECT_EQ(app.levelIndex(), 0);
    EXPECT_EQ(levelName(), "menu");
    SaveGameData data;
    ASSERT_TRUE(saved(data));
    EXPECT_EQ(data.money, 777);
    EXPECT_EQ(data.levelIndex, 1);
    EXPECT_EQ(data.maxLevel, 6);
}

TEST_F(LevelSwitch, RestartRebuildsTheSameDayWhateverTheMoney) {
    startGame(kCampaign);
    goTo(4);
    app.setMaxLevel(4);
    app.level()->addMoney(1000);
    // The restart question: finish, same index, no decision by money.
    app.level()->setFinished(true);
    app.setNoGoalFinish(true);
    app.setLevelIndex(4);
    app.checkLevelChange();
    EXPECT_EQ(app.levelIndex(), 4);
    EXPECT_EQ(app.maxLevel, 4);
    EXPECT_EQ(app.level()->money(), 0);
    SaveGameData data;
    ASSERT_TRUE(saved(data));
    EXPECT_EQ(data.levelIndex, 4);
    EXPECT_FALSE(app.noGoalFinish);

    // The request is used once: the next finish decides by money again.
    finishLevel(100);
    app.checkLevelChange();
    EXPECT_EQ(app.levelIndex(), 5);
}

TEST_F(LevelSwitch, ReturnToTheMainMenuNeverOverwritesTheSave) {
    startGame(kCampaign);
    goTo(5);
    app.setMaxLevel(5);
    app.playerProgress()->setMoney(300);
    app.saveGame();
    // The in-game menu's "to main menu": finish, index 0, a fresh record, no decision by money.
    app.level()->addMoney(1000);
    app.level()->setFinished(true);
    app.setNoGoalFinish(true);
    app.resetProgressRecord();
    app.setLevelIndex(0);
    app.setMaxLevel(10000);
    app.checkLevelChange();
    EXPECT_EQ(app.levelIndex(), 0);
    EXPECT_EQ(levelName(), "menu");
    SaveGameData data;
    ASSERT_TRUE(saved(data));
    EXPECT_EQ(data.levelIndex, 5);
    EXPECT_EQ(data.money, 300);
}

TEST_F(LevelSwitch, ResetProgressRecordMakesAFreshRecordAndClearsTheFurthestLevel) {
    startGame(kCampaign);
    app.playerProgress()->setMoney(50);
    app.playerProgress()->setLevelResult(3, 1);
    app.setMaxLevel(6);
    app.resetProgressRecord();
    EXPECT_EQ(app.playerProgress()->money(), 0);
    EXPECT_EQ(app.playerProgress()->levelResult(3), -1);
    EXPECT_EQ(app.maxLevel, 0);
}

TEST_F(LevelSwitch, ContinueWinsOverAFinishedLevelAndAJumpIsStillServedAfter) {
    startGame(kCampaign);
    goTo(4);
    app.setMaxLevel(5);
    app.playerProgress()->setMoney(321);
    app.playerProgress()->setLevelResult(4, 1);
    app.saveGame();
    app.resetProgressRecord();
    goTo(0);

    app.continueRequest = true;
    finishLevel(0);
    app.setPendingLevel(2);
    app.checkLevelChange();
    EXPECT_EQ(app.levelIndex(), 4);
    EXPECT_EQ(app.maxLevel, 5);
    EXPECT_EQ(levelName(), "day3");
    EXPECT_EQ(app.playerProgress()->money(), 321);
    EXPECT_EQ(app.playerProgress()->levelResult(4), 1);
    EXPECT_FALSE(app.continueRequest);
    EXPECT_FALSE(levelSwitchFlag);
    app.applyPendingLevel();
    EXPECT_EQ(app.levelIndex(), 2);
    EXPECT_EQ(levelName(), "day1");
}

TEST_F(LevelSwitch, ContinueWithAnIndexPastTheListBuildsTheLastLevelAndPlaysOn) {
    startGame(kCampaign);
    SaveGameData data;
    data.levelIndex = 40;
    data.maxLevel = 40;
    ASSERT_TRUE(writeSaveGameFile(saveGamePath(), data));
    app.continueRequest = true;
    app.checkLevelChange();
    EXPECT_EQ(app.levelIndex(), 8);
    EXPECT_EQ(levelName(), "last");
    EXPECT_TRUE(app.running);
}

TEST_F(LevelSwitch, ContinueLimitsTheFurthestLevelLikeTheIndex) {
    struct Case {
        uint16_t savedIndex, savedFurthest;
        uint16_t index, furthest;
    } cases[] = {
        {3, 40, 3, 8},        // a damaged file, or a save of a difficulty with a longer list
        {3, 9, 3, 8},         // one past the end
        {3, 8, 3, 8},         // the last level stays
        {3, 5, 3, 5},         // within the list: as saved
        {3, 10000, 3, 10000}, // none reached yet is not a level
        {40, 65535, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedFurthest);
        startGame(kCampaign);
        SaveGameData data;
        data.levelIndex = c.savedIndex;
        data.maxLevel = c.savedFurthest;
        ASSERT_TRUE(writeSaveGameFile(saveGamePath(), data));
        app.continueRequest = true;
        app.checkLevelChange();
        EXPECT_EQ(app.levelIndex(), c.index);
        EXPECT_EQ(app.maxLevel, c.furthest);
        EXPECT_TRUE(app.running);
    }
    // A replayed day passed after such a continue goes to the furthest level that exists, and the game
    // goes on there.
    startGame(kCampaign);
    SaveGameData data;
    data.levelIndex = 3;
    data.maxLevel = 40;
    ASSERT_TRUE(writeSaveGameFile(saveGamePath(), data));
    app.continueRequest = true;
    app.checkLevelChange();
    goTo(2);
    finishLevel(100);
    app.checkLevelChange();
    EXPECT_EQ(app.levelIndex(), 8);
    EXPECT_EQ(app.maxLevel, 8);
    EXPECT_TRUE(app.running);
}

TEST_F(LevelSwitch, ContinueWithoutASaveGameIsFatal) {
    startGame(kCampaign);
    app.continueRequest = true;
    testing_support::expectFatal([&] { app.checkLevelChange(); }, "Can't open " + saveGamePath(), -1);
    levelSwitchFlag = false;
}
