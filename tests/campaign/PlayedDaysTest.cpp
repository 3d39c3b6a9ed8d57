// Every working day of every difficulty's list is played to its end by three players, through the mouse
// alone, on the fake clock with a seeded rand(): the test player, as fast as its hand goes, the proof that
// the day can be won; a person at a person's pace; and a player who treats nobody, who only seats the
// patients, puts them to bed, makes the beds and empties the linen. Each comes to the day from the world
// map before it, as a player does: the play button, and a perk from the shop where the map offers one. One
// test per day and player, found in the list files when the tests are listed; each prints what it earned
// from what (tools/levels/campaign_table.py makes the table of them, the figures the goals are set from).
#include "campaign/CampaignWorld.h"

#include <core/PlayerProgress.h>
#include <equipment/Upgrades.h>

#include <iostream>

namespace {

using namespace campaign;

class PlayedDays : public CampaignWorld, public testing::WithParamInterface<ShippedDay> {
protected:
    // The day played to its summary (or for that long past closing time) by a player of that manner, rand()
    // seeded with the day's number; the line printed tells who played, what was earned from what, and why
    // the day did not end if it did not.
    DayResult play(const std::string& who, const DayPlayer::Manner& manner, int afterClosingMs) {
        const ShippedDay& shipped = GetParam();
        player = std::make_unique<DayPlayer>([this] { return app.level(); });
        player->setManner(manner);
        if (!reachDay(shipped, *player)) {
            ADD_FAILURE() << "the map before the day did not lead to it; the player did:\n" << gestures();
            return {};
        }
        const DayResult result = playDay(player.get(), shipped.number, afterClosingMs);
        std::cout << "played " << kDifficulties[shipped.difficulty] << " " << shipped.name << " " << who
                  << ": " << result << std::endl;
        if (!result.summary) std::cout << "the day did not end:" << whatKeepsTheDayOpen() << std::endl;
        return result;
    }
    std::string gestures() const { return testing::PrintToString(player->gestures()); }

    // Patients still in bed at closing time are seen to, and pay, or leave, until the ward is empty and
    // tidy: a person finishes within a minute. The test player's goal is reached by closing time, and its
    // day is cut short soon after.
    static constexpr int kAfterClosingMs = 60000;
    static constexpr int kWinningAfterClosingMs = 10000;
    std::unique_ptr<DayPlayer> player;
};

TEST_P(PlayedDays, TheTestPlayerReachesTheMoneyGoal) {
    const DayResult r = play("winning", DayPlayer::winning(), kWinningAfterClosingMs);
    EXPECT_GE(r.money, r.goal) << r << "; what the player did:\n" << gestures();
}

// What a person earns at a person's pace: the figure the goals are to be set from.
TEST_P(PlayedDays, APersonAtAPersonsPaceCuresPatients) {
    const DayResult r = play("person", DayPlayer::personPaced(GetParam().number), kAfterClosingMs);
    EXPECT_GT(r.cured, 0) << r << "; what the player did:\n" << gestures();
}

// Who treats nobody makes no chain of care: whatever it earns comes from the linen it empties and the
// bonuses for seating patients and filling beds (and from a patient the ward lets go paid, see the table).
TEST_P(PlayedDays, APlayerWhoTreatsNobodyMakesNoChainOfCare) {
    const DayResult r = play("lazy", DayPlayer::lazy(GetParam().number), kAfterClosingMs);
    EXPECT_EQ(r.chains, 0) << r << "; what the player did:\n" << gestures();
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
