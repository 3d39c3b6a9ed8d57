// Every working day of every difficulty's list is played to its end by the test player, through the mouse
// alone, on the fake clock with a seeded rand(), and reaches its money goal. One test per day, found in
// the list files when the tests are listed.
#include "equipment/TestWard.h"
#include "support/DayPlayer.h"

#include <KClock.h>
#include <core/Options.h>
#include <core/SharedFlags.h>
#include <core/Timing.h>
#include <engine/LevelList.h>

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
        for (uint16_t i = 0; i < list.size(); ++i) {
            TiXmlDocument defs((mapsFolder(d) + list.name(i) + "_defs.xml").c_str());
            if (!defs.LoadFile()) continue;
            const TiXmlElement* root = defs.FirstChildElement("leveldef");
            const TiXmlElement* level = root ? root->FirstChildElement("level") : nullptr;
            int time = 0;
            if (level && level->QueryIntAttribute("time", &time) == TIXML_SUCCESS && time > 0)
                days.push_back({d, i, list.name(i)});
        }
    }
    return days;
}

class PlayedDays : public TestWard, public testing::WithParamInterface<ShippedDay> {
protected:
    // The parents' generator seeds rand() from the kit's clock: it runs with the game clock here, so that a
    // day plays the same every time.
    void SetUp() override {
        TestWard::SetUp();
        KClock::useFakeClock(true);
        KClock::setFakeMilliseconds(0);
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
    int drawn = 0;
};

TEST_P(PlayedDays, TheTestPlayerReachesTheMoneyGoal) {
    const ShippedDay& shipped = GetParam();
    CGameOptions::getInstance()->setDifficulty(shipped.difficulty);
    app.startNewGame();
    goTo(static_cast<int16_t>(shipped.index));
    CLevel_Game* day = app.level();
    ASSERT_NE(day, nullptr);
    std::srand(shipped.index);
    DayPlayer player(day);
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
