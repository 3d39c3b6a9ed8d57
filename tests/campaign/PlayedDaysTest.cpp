// Every working day of every difficulty's list is played to its end by the test player, through the mouse
// alone, on the fake clock with a seeded rand(), and reaches its money goal. The player comes to the day
// from the world map before it, as a player does: the play button, and a perk from the shop where the map
// offers one. One test per day, found in the list files when the tests are listed.
#include "equipment/TestWard.h"
#include "support/DayPlayer.h"

#include <KClock.h>
#include <core/Options.h>
#include <core/SharedFlags.h>
#include <core/Timing.h>
#include <engine/LevelList.h>
#include <equipment/Perks.h>
#include <equipment/Upgrades.h>
#include <screens/StatusBar.h>

#include <tinyxml.h>

#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

namespace {

const char* const kDifficulties[] = {"easy", "medium", "hard"};

struct ShippedDay {
    uint8_t difficulty;
    uint16_t index;
    std::string name;
    // Its place among the working days, from 1 (0 for the tutorial day): rand() is seeded with it, so that
    // a day plays the same wherever the screens between the days put it in the list.
    unsigned number;
};

void PrintTo(const ShippedDay& day, std::ostream* out) {
    *out << kDifficulties[day.difficulty] << " level " << day.index << " " << day.name;
}

std::string mapsFolder(uint8_t difficulty) {
    return testing_support::buildDir() + "/data/maps/" + kDifficulties[difficulty] + "/";
}

// The levels of the lists whose definition gives the day a length: the working days.
std::vector<ShippedDay> shippedDays() {
    std::vector<ShippedDay> days;
    for (uint8_t d = 0; d < 3; ++d) {
        if (!fs::exists(mapsFolder(d) + "levellist.xml")) continue;
        CLevelList list;
        list.load(mapsFolder(d) + "levellist.xml");
        unsigned number = 0;
        for (uint16_t i = 0; i < list.size(); ++i) {
            TiXmlDocument defs((mapsFolder(d) + list.name(i) + "_defs.xml").c_str());
            if (!defs.LoadFile()) continue;
            const TiXmlElement* root = defs.FirstChildElement("leveldef");
            const TiXmlElement* level = root ? root->FirstChildElement("level") : nullptr;
            int time = 0;
            if (!level || level->QueryIntAttribute("time", &time) != TIXML_SUCCESS || time <= 0) continue;
            const char* name = level->Attribute("name");
            const bool tutorial = name && std::string(name) == "Tutorial";
            days.push_back({d, i, list.name(i), tutorial ? 0u : ++number});
        }
    }
    return days;
}

class CampaignWorld : public TestWard {
protected:
    // The parents' generator seeds rand() from the kit's clock: it runs with the game clock here, so that a
    // day plays the same every time.
    void SetUp() override {
        TestWard::SetUp();
        KClock::useFakeClock(true);
        KClock::setFakeMilliseconds(0);
        // A steady 20 ms frame: the screens' fades go by the measured frame time.
        for (int i = 0; i < CGlobals::kMaxSamples; ++i)
            CGlobals::getInstance()->addFrameTime(20);
    }
    void TearDown() override {
        KClock::useFakeClock(false);
        TestWard::TearDown();
    }
    // One frame of the play state on the fake game clock: 20 ms unless the game is paused.
    void playFrame() {
        CGlobals* globals = CGlobals::getInstance();
        globals->speedFactor = globals->paused ? 0.0f : 1.0f;
        app.level()->update();
        if (++drawn % 10 == 0) app.level()->draw(true, sharedGraphic);
        if (!globals->paused) CFakeTime::getInstance()->ms += 20;
        KClock::advanceFake(20);
    }
    // Frames played, with the level switch served after each, until a level of that name is in play (at
    // most `limit` frames); the names of the levels played on the way, one each, that one included.
    std::vector<std::string> playUntil(DayPlayer& player, const std::string& name, int limit) {
        std::vector<std::string> seen{levelName()};
        for (int i = 0; i < limit && levelName() != name; ++i) {
            player.act();
            playFrame();
            app.checkLevelChange();
            app.applyPendingLevel();
            if (levelName() != seen.back()) seen.push_back(levelName());
        }
        return seen;
    }
    int drawn = 0;
};

class PlayedDays : public CampaignWorld, public testing::WithParamInterface<ShippedDay> {};

TEST_P(PlayedDays, TheTestPlayerReachesTheMoneyGoal) {
    const ShippedDay& shipped = GetParam();
    CGameOptions::getInstance()->setDifficulty(shipped.difficulty);
    app.startNewGame();
    // The screen before the day (the world map; the comic before the tutorial), left as a player leaves
    // it: the level switch builds the day.
    goTo(static_cast<int16_t>(shipped.index - 1));
    DayPlayer player([this] { return app.level(); });
    for (int i = 0; i < 1000 && app.levelIndex() != shipped.index; ++i) {
        player.act();
        playFrame();
        app.checkLevelChange();
        app.applyPendingLevel();
    }
    ASSERT_EQ(app.levelIndex(), shipped.index)
        << "the map before the day did not lead to it; the player did:\n"
        << testing::PrintToString(player.gestures());
    CLevel_Game* day = app.level();
    std::srand(shipped.number);
    // The day's length and a little more: the intro and what comes in at closing time.
    const int frames = (day->time() + 10000) / 20;
    for (int i = 0; i < frames && !day->summaryShown(); ++i) {
        player.act();
        playFrame();
    }
    // The figures the goals are tuned from: what the player earned against the goal, per day.
    RecordProperty("earned", day->money());
    RecordProperty("goal", day->moneyGoal());
    std::cout << "played " << kDifficulties[shipped.difficulty] << " " << shipped.name << ": earned "
              << day->money() << " of goal " << day->moneyGoal() << ", cured " << day->curedCount()
              << ", lost " << day->lostCount() << std::endl;
    EXPECT_GE(day->money(), day->moneyGoal())
        << "cured " << day->curedCount() << ", lost " << day->lostCount() << "; what the player did:\n"
        << testing::PrintToString(player.gestures());
}

INSTANTIATE_TEST_SUITE_P(DataSet, PlayedDays, testing::ValuesIn(shippedDays()),
                         [](const testing::TestParamInfo<ShippedDay>& info) {
                             std::string id = std::string(kDifficulties[info.param.difficulty]) + "_" +
                                              std::to_string(info.param.index) + "_";
                             for (char c : info.param.name)
                                 id += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return id;
                         });

// The screens between the days, played by the test player as a player plays them, in every difficulty.
class PlayedDaysScreens : public CampaignWorld {};

// A new game opens with the story comic; its click leads to the world map, where nothing is won yet (no dot,
// the star over the first ward, no perk to take) and the play button starts the tutorial day; the game is
// saved on the way. (The tutorial is played to its goal with the days; the map before each day leads to it.)
TEST_F(PlayedDaysScreens, ANewGameGoesFromTheComicThroughTheWorldMapToTheTutorial) {
    for (uint8_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(kDifficulties[d]);
        CGameOptions::getInstance()->setDifficulty(d);
        app.startNewGame();
        // The hero is chosen: the main menu ends.
        finishLevel(0);
        app.checkLevelChange();
        ASSERT_EQ(levelName(), "Comic");
        EXPECT_EQ(app.levelIndex(), 1);
        DayPlayer player([this] { return app.level(); });
        std::vector<std::string> seen = playUntil(player, "Map 0", 1000);
        ASSERT_EQ(levelName(), "Map 0") << testing::PrintToString(player.gestures());
        EXPECT_EQ(app.levelIndex(), 2);
        EXPECT_TRUE(app.saveGameExists());
        int dots = 0;
        const CMapEntity* star = nullptr;
        const CMapEntity* firstWard = nullptr;
        for (CMapEntity* e : app.level()->entities()->entities()) {
            dots += e->name() == "LEVELCOMPLETED";
            if (e->name() == "MAPSTAR") star = e;
            if (e->name() == "MAPCLINIC1") firstWard = e;
        }
        EXPECT_EQ(dots, 0);
        ASSERT_NE(star, nullptr);
        ASSERT_NE(firstWard, nullptr);
        EXPECT_NEAR(star->x(), firstWard->x() + 56, 1);
        EXPECT_FALSE(app.level()->perks());
        const std::vector<std::string> rest = playUntil(player, "Tutorial", 1000);
        seen.insert(seen.end(), rest.begin() + 1, rest.end());
        EXPECT_EQ(seen, (std::vector<std::string>{"Comic", "Map 0", "Tutorial"}))
            << testing::PrintToString(player.gestures());
        EXPECT_EQ(app.levelIndex(), indexOf("Tutorial"));
    }
}

// The last day of each of the first three wards, passed, leads to its lab: the player lets the clock run
// out and clicks the summary away; then the world map of the next ward offers a perk, which the player
// takes in the shop before the play button starts the ward's first day: one perk more each time.
TEST_F(PlayedDaysScreens, AWardsLastDayLeadsThroughItsLabAndAPerkToTheNextWard) {
    struct Case {
        const char* lastDay;
        const char* lab;
        const char* mapName;
        const char* next;
    };
    const Case cases[] = {{"day8", "LAB 1", "Map 9", "Day 9"},
                          {"day16", "LAB 2", "Map 17", "Day 17"},
                          {"day24", "LAB 3", "Map 25", "Day 25"}};
    auto perksOwned = [this] {
        int owned = 0;
        for (uint16_t perk : {270, 274, 296, 308})
            owned += app.playerProgress()->findOwnedItem(perk) != nullptr;
        return owned;
    };
    app.startNewGame();
    int perks = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lab);
        goToLevel(c.lastDay);
        finishLevel(app.level()->moneyGoal());
        app.checkLevelChange();
        DayPlayer player([this] { return app.level(); });
        // The lab's clock runs 40 s, its summary shows a line a second.
        const std::vector<std::string> seen = playUntil(player, c.next, 4000);
        EXPECT_EQ(seen, (std::vector<std::string>{c.lab, c.mapName, c.next}))
            << testing::PrintToString(player.gestures());
        EXPECT_EQ(perksOwned(), ++perks);
    }
}

// The tips that a day's entities file starts show when that day is played, in every difficulty: the
// player comes from the world map before it, as the other days are played, and plays until the tip's
// panel is up.
class PlayedDaysTips : public CampaignWorld {
protected:
    // The first level of the list in play whose entities file places the trigger; -1 when none does.
    int16_t firstLevelPlacing(uint8_t difficulty, const std::string& trigger) const {
        const CLevelList* list = app.levelList();
        for (uint16_t i = 0; list && i < list->size(); ++i) {
            TiXmlDocument entities((mapsFolder(difficulty) + list->name(i) + "_entities.xml").c_str());
            if (!entities.LoadFile()) continue;
            const TiXmlElement* root = entities.FirstChildElement("mapEntities");
            for (const TiXmlElement* e = root ? root->FirstChildElement("entity") : nullptr; e;
                 e = e->NextSiblingElement("entity"))
                if (e->Attribute("name") && trigger == e->Attribute("name")) return static_cast<int16_t>(i);
        }
        return -1;
    }
    // Whether the definition of the level at index lets the player take a perk there.
    bool offersPerks(uint8_t difficulty, uint16_t index) const {
        TiXmlDocument defs((mapsFolder(difficulty) + app.levelList()->name(index) + "_defs.xml").c_str());
        const TiXmlElement* root = defs.LoadFile() ? defs.FirstChildElement("leveldef") : nullptr;
        const TiXmlElement* level = root ? root->FirstChildElement("level") : nullptr;
        return level && level->Attribute("perks");
    }
    // Comes to the level at index from the screen before it, the player taking what that screen offers;
    // then plays it until a panel of that name is up (at most the day's length). The panel, or nullptr.
    CMapEntity* playUntilPanel(int16_t index, const std::string& panel, DayPlayer& player) {
        goTo(static_cast<int16_t>(index - 1));
        for (int i = 0; i < 1000 && app.levelIndex() != index; ++i) {
            player.act();
            playFrame();
            app.checkLevelChange();
            app.applyPendingLevel();
        }
        EXPECT_EQ(app.levelIndex(), index) << testing::PrintToString(player.gestures());
        CLevel_Game* day = app.level();
        if (app.levelIndex() != index || !day) return nullptr;
        for (int i = 0; i < (day->time() + 10000) / 20 && !day->summaryShown(); ++i) {
            player.act();
            playFrame();
            for (CMapEntity* e : day->entities()->entities())
                if (e->name() == panel) return e;
        }
        return nullptr;
    }
};

// The perk tip points at the status bar's perk icons on the first day that has one: the day after the
// first world map where a perk is taken.
TEST_F(PlayedDaysTips, ThePerkTipShowsOnTheFirstDayWithAPerkToUse) {
    for (uint8_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(kDifficulties[d]);
        CGameOptions::getInstance()->setDifficulty(d);
        // A new player: the perk tip is shown once per progress record.
        app.resetProgressRecord();
        app.startNewGame();
        const int16_t index = firstLevelPlacing(d, "TIPPERKTRIGGER");
        ASSERT_GT(index, 0);
        // No day before it can have a perk: the screen before it is the first to offer one.
        for (int16_t i = 0; i < index; ++i)
            EXPECT_EQ(offersPerks(d, static_cast<uint16_t>(i)), i == index - 1) << app.levelList()->name(i);
        std::srand(1);
        DayPlayer player([this] { return app.level(); });
        CMapEntity* panel = playUntilPanel(index, "TIPPERK", player);
        ASSERT_NE(panel, nullptr) << "no perk tip on " << levelName();
        CMapEntity* bar = app.level()->entities()->findByTypeId(CMapEntity_StatusBar::kTypeId);
        ASSERT_NE(bar, nullptr);
        auto* icon =
            dynamic_cast<CMapEntity_PerkIconClass*>(bar->findChildByKind(CMapEntity_PerkIconClass::kKind));
        ASSERT_NE(icon, nullptr) << "the tip points at no perk";
        EXPECT_FALSE(icon->isDisabled());
    }
}

// The reminder of the slow blood pressure comes with the first patient of that kind, on the first day
// that brings one.
TEST_F(PlayedDaysTips, ThePressureReminderShowsWhenTheFirstSlowPressurePatientArrives) {
    for (uint8_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(kDifficulties[d]);
        CGameOptions::getInstance()->setDifficulty(d);
        app.startNewGame();
        const int16_t index = firstLevelPlacing(d, "REMINDPRESSURETRIGGER");
        ASSERT_GT(index, 0);
        std::srand(1);
        DayPlayer player([this] { return app.level(); });
        CMapEntity* panel = playUntilPanel(index, "REMINDPRESSURE", player);
        ASSERT_NE(panel, nullptr) << "no reminder on " << levelName();
        // It came with the patient, on the screen, and its first arrow stands over that patient.
        CMapEntity* patient = app.level()->entities()->findByTypeId(6000);
        ASSERT_NE(patient, nullptr);
        EXPECT_FALSE(patient->isDead());
        EXPECT_TRUE(patient->x() >= 0 && patient->x() < 800 && patient->y() >= 0 && patient->y() < 600)
            << patient->x() << ", " << patient->y();
        const CMapEntity* arrow = panel->findChildByTypeId(189);
        ASSERT_TRUE(arrow && arrow != panel);
        EXPECT_NEAR(arrow->x(), patient->x() + 10, 1);
    }
}

// Guards the discovery above: lists that could not be read would give no test and no failure.
TEST(PlayedDayLists, EveryDifficultyHasEightDaysForEachOfTheFourWards) {
    const std::vector<ShippedDay> days = shippedDays();
    for (uint8_t d = 0; d < 3; ++d)
        EXPECT_GE(
            std::count_if(days.begin(), days.end(), [d](const ShippedDay& s) { return s.difficulty == d; }),
            32)
            << kDifficulties[d];
}

} // namespace
