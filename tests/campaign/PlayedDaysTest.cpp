// Every working day of every difficulty's list is played to its end by three players, through the mouse
// alone, on the fake clock with a seeded rand(): the test player, as fast as its hand goes, the proof that
// the day can be won; a person at a person's pace; and a player who treats nobody, who only seats the
// patients, puts them to bed, makes the beds and empties the linen. Each comes to the day from the world
// map before it, as a player does: the play button, and a perk from the shop where the map offers one. One
// test per day and player, found in the list files when the tests are listed; each prints what it earned
// from what (tools/levels/campaign_table.py makes the table of them, the figures the goals are set from).
#include "campaign/CampaignWorld.h"

#include <core/PlayerProgress.h>
#include <equipment/Perks.h>
#include <equipment/Upgrades.h>
#include <screens/StatusBar.h>

#include <gmock/gmock.h>

#include <cstdlib>
#include <iostream>

namespace {

using namespace campaign;

class PlayedDays : public CampaignWorld, public testing::WithParamInterface<ShippedDay> {
protected:
    // The day played to its summary (or for that long past closing time) by a player of that manner, rand()
    // seeded with the day's number; the line printed tells who played, what was earned from what, and why
    // the day did not end if it did not.
    DayResult play(const std::string& who, const DayPlayer::Manner& manner, int afterClosingMs,
                   unsigned seed = 0) {
        const ShippedDay& shipped = GetParam();
        player = std::make_unique<DayPlayer>([this] { return app.level(); });
        player->setManner(manner);
        if (!reachDay(shipped, *player)) {
            ADD_FAILURE() << "the map before the day did not lead to it; the player did:\n" << gestures();
            return {};
        }
        const DayResult result = playDay(player.get(), seed ? seed : shipped.number, afterClosingMs);
        std::cout << playedLine(shipped, who, result) << std::endl;
        if (!result.summary) std::cout << "the day did not end:" << whatKeepsTheDayOpen() << std::endl;
        return result;
    }
    std::string gestures() const { return testing::PrintToString(player->gestures()); }

    // Patients still in bed at closing time are seen to, and pay, or leave, until the ward is empty and
    // tidy: a person finishes within a minute. The goals count on what the patients in bed pay after
    // closing time, so every player has that minute.
    static constexpr int kAfterClosingMs = 60000;
    std::unique_ptr<DayPlayer> player;
};

TEST_P(PlayedDays, TheTestPlayerReachesTheMoneyGoal) {
    const DayResult r = play("winning", DayPlayer::winning(), kAfterClosingMs);
    EXPECT_GE(r.money, r.goal) << r << "; what the player did:\n" << gestures();
}

// What a person earns at a person's pace, the figure the goals are set from (from a low quantile of it over
// several seeds, this one among them): it cures patients on every day and reaches every working day's goal.
TEST_P(PlayedDays, APersonAtAPersonsPaceCuresPatientsAndReachesTheGoal) {
    const DayResult r = play("person", DayPlayer::personPaced(GetParam().number), kAfterClosingMs);
    EXPECT_GT(r.cured, 0) << r << "; what the player did:\n" << gestures();
    if (GetParam().number > 0) {
        EXPECT_GE(r.money, r.goal) << r << "; what the player did:\n" << gestures();
    }
}

// Who treats nobody makes no chain of care and cures nobody: whatever it earns comes from the linen it
// empties and the bonuses for seating patients and filling beds. That is not enough to win a working day
// from the second on, nor for any day's expert goal.
TEST_P(PlayedDays, APlayerWhoTreatsNobodyWinsNoDay) {
    const DayResult r = play("lazy", DayPlayer::lazy(GetParam().number), kAfterClosingMs);
    EXPECT_EQ(r.chains, 0) << r << "; what the player did:\n" << gestures();
    EXPECT_EQ(r.cured, 0) << r << "; what the player did:\n" << gestures();
    if (GetParam().number > 0) {
        EXPECT_LT(r.money, r.expert) << r;
    }
    if (GetParam().number > 1) {
        EXPECT_LT(r.money, r.goal) << r;
    }
}

// The test's name of a shipped day: its difficulty, its place in the list and its name.
std::string dayTestName(const testing::TestParamInfo<ShippedDay>& info) {
    std::string id =
        std::string(kDifficulties[info.param.difficulty]) + "_" + std::to_string(info.param.index) + "_";
    for (char c : info.param.name)
        id += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return id;
}

INSTANTIATE_TEST_SUITE_P(DataSet, PlayedDays, testing::ValuesIn(shippedDays()), dayTestName);

// Not a check: the earnings the goals are set from. The person-paced and the lazy player play the day
// from several seeds, the day's own first. It plays every day ten times, so it is there only when
// PLUMORA_MEASURE_EARNINGS is set (tools/levels/measure_days.py sets it and runs it over the campaign).
class MeasuredDays : public PlayedDays {};

TEST_P(MeasuredDays, Earnings) {
    for (unsigned run = 0; run < 5; ++run) {
        const unsigned seed = GetParam().number + 1000 * run;
        play("person seed " + std::to_string(seed), DayPlayer::personPaced(seed), kAfterClosingMs, seed);
        play("lazy seed " + std::to_string(seed), DayPlayer::lazy(seed), kAfterClosingMs, seed);
    }
}

std::vector<ShippedDay> daysToMeasure() {
    return std::getenv("PLUMORA_MEASURE_EARNINGS") ? shippedDays() : std::vector<ShippedDay>{};
}

INSTANTIATE_TEST_SUITE_P(Measure, MeasuredDays, testing::ValuesIn(daysToMeasure()), dayTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(MeasuredDays);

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

// The scripts read what the campaign tests print, each figure into its column: a line they no longer
// match would leave the campaign's table empty and the measured earnings unchanged, without a word.
TEST(PlayedDayLines, TheScriptsReadWhatTheCampaignTestsPrint) {
    const ShippedDay day{1, 20, "day9", 9};
    DayResult person;
    person.money = 2345;
    person.goal = 1500;
    person.expert = 2600;
    person.payments = 1201;
    person.chains = 302;
    person.cleanup = 403;
    person.other = 439;
    person.cured = 6;
    person.lost = 1;
    person.summary = true;
    DayResult lazy = person;
    lazy.money = 987;
    lazy.payments = 0;
    lazy.chains = 0;
    lazy.cleanup = 654;
    lazy.other = 333;
    lazy.cured = 0;
    lazy.lost = 7;
    lazy.summary = false;
    testing_support::TempDir dir;
    dir.write("played.txt", playedLine(day, "person", person) + "\n" + playedLine(day, "lazy", lazy) + "\n");
    // The measuring test's lines: the person's earnings over four seeds, the day's own first, and the lazy
    // player's over two.
    std::string measured;
    for (const auto& [seed, money] : {std::pair{9, 2600}, {1009, 2000}, {2009, 2500}, {3009, 2345}}) {
        person.money = money;
        measured += playedLine(day, "person seed " + std::to_string(seed), person) + "\n";
    }
    for (const auto& [seed, money] : {std::pair{9, 1111}, {1009, 987}}) {
        lazy.money = money;
        measured += playedLine(day, "lazy seed " + std::to_string(seed), lazy) + "\n";
    }
    dir.write("measured.txt", measured);
    // What a script prints, its blanks left out: the columns' widths are the script's own business.
    const auto run = [&dir](const std::string& script, const std::string& arguments) {
        const std::string command = "python3 '" + std::string(PLUMORA_SOURCE_DIR) + "/tools/levels/" +
                                    script + "' " + arguments + " > '" + dir.file("out.txt") + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << script << ": " << dir.read("out.txt");
        std::string packed;
        for (char c : dir.read("out.txt"))
            if (c != ' ' && c != '\n') packed += c;
        return packed;
    };
    // The day's row: goal and expert, no winning player, then earned payments/chains/cleanup/other,
    // cured+ lost- and a star for the day that did not end.
    EXPECT_THAT(run("campaign_table.py", "'" + dir.file("played.txt") + "'"),
                testing::HasSubstr("day915002600|-|23451201/302/403/4396+1-|9870/0/654/3330+7-*"));
    // The goals are set from the person's second lowest, the run the tests play and the median, kept above
    // the lazy player's best.
    const std::string tables = run("measure_days.py", "--from '" + dir.file("measured.txt") + "'");
    EXPECT_THAT(tables, testing::HasSubstr("PERSON={#lowquantile\"medium\":[2345,],}"));
    EXPECT_THAT(tables, testing::HasSubstr("PLAYED={#thetests'run\"medium\":[2600,],}"));
    EXPECT_THAT(tables, testing::HasSubstr("TYPICAL={#median\"medium\":[2500,],}"));
    EXPECT_THAT(tables, testing::HasSubstr("LAZY={#most\"medium\":[1111,],}"));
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
