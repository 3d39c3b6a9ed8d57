// The money goals of the campaign's working days, as the shipped definitions give them, rise as a player
// learns: within a ward no day asks less than the day before (beyond the noise of measuring what a person
// earns), a ward's first day asks at most half again what the last day of the ward before asked, the
// second day at most twice the first, and the last ward holds the hardest days. Every expert goal lies
// above its goal.
#include "support/Harness.h"

#include <engine/LevelList.h>

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kDaysPerWard = 8;
constexpr double kWardNoise = 0.05;
constexpr double kNextWardAtMost = 1.5;
constexpr double kSecondDayAtMost = 2.0;

struct DayGoals {
    std::string name;
    int goal = 0;
    int expert = 0;
};

// The working days of a difficulty's list in play order (a length above 0, the tutorial day left out).
std::vector<DayGoals> workingDays(const std::string& difficulty) {
    const std::string folder = testing_support::buildDir() + "/data/maps/" + difficulty + "/";
    std::vector<DayGoals> days;
    if (!std::filesystem::exists(folder + "levellist.xml")) return days;
    CLevelList list;
    list.load(folder + "levellist.xml");
    for (uint16_t i = 0; i < list.size(); ++i) {
        TiXmlDocument defs((folder + list.name(i) + "_defs.xml").c_str());
        if (!defs.LoadFile()) continue;
        const TiXmlElement* root = defs.FirstChildElement("leveldef");
        const TiXmlElement* level = root ? root->FirstChildElement("level") : nullptr;
        int time = 0;
        if (!level || level->QueryIntAttribute("time", &time) != TIXML_SUCCESS || time <= 0) continue;
        if (const char* name = level->Attribute("name"); name && std::string(name) == "Tutorial") continue;
        DayGoals day{list.name(i)};
        level->QueryIntAttribute("moneyLimit", &day.goal);
        level->QueryIntAttribute("expertMoney", &day.expert);
        days.push_back(day);
    }
    return days;
}

class GoalCurve : public testing::TestWithParam<const char*> {};

TEST_P(GoalCurve, GoalsRiseWithinEachWardAndTheLastWardIsTheHardest) {
    const std::vector<DayGoals> days = workingDays(GetParam());
    ASSERT_EQ(days.size(), 4u * kDaysPerWard);
    std::vector<int> hardest(4, 0);
    std::vector<double> mean(4, 0.0);
    for (size_t d = 0; d < days.size(); ++d) {
        const DayGoals& day = days[d];
        const size_t ward = d / kDaysPerWard;
        SCOPED_TRACE(day.name);
        EXPECT_GT(day.goal, 0);
        EXPECT_GT(day.expert, day.goal);
        hardest[ward] = std::max(hardest[ward], day.goal);
        mean[ward] += day.goal / static_cast<double>(kDaysPerWard);
        if (d == 0) continue;
        const DayGoals& before = days[d - 1];
        if (d % kDaysPerWard != 0)
            EXPECT_GE(day.goal, (1.0 - kWardNoise) * before.goal) << "falls from " << before.name << "'s";
        else
            EXPECT_LE(day.goal, kNextWardAtMost * before.goal) << "the ward's first day after " << before.name;
        if (d == 1) EXPECT_LE(day.goal, kSecondDayAtMost * before.goal) << "the second day after the first";
    }
    for (size_t ward = 0; ward + 1 < hardest.size(); ++ward) {
        EXPECT_GE(hardest.back(), hardest[ward]) << "ward " << ward + 1 << " has a harder day than the last";
        EXPECT_GT(mean.back(), mean[ward]) << "ward " << ward + 1 << " asks more on average than the last";
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, GoalCurve, testing::Values("easy", "medium", "hard"));

} // namespace
