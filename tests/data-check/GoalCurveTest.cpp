// The money goals of the campaign's working days, as the shipped definitions give them, rise as a player
// learns: within a ward no day asks less than the day before (beyond the noise of measuring what a person
// earns), a ward's first day asks at most half again what the last day of the ward before asked, the
// second day at most twice the first, and the last ward holds the hardest days. Every expert goal lies
// above its goal. (Whether a person reaches the goals and a player who treats nobody does not is played
// out by the campaign tests.)
#include "support/Harness.h"

#include <engine/LevelList.h>

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr size_t kDaysPerWard = 8;
constexpr size_t kWards = 4;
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

// Where a campaign's goals break the curve, one line per break; none for a curve a person can learn.
std::vector<std::string> curveBreaks(const std::vector<DayGoals>& days) {
    std::vector<std::string> breaks;
    if (days.size() != kWards * kDaysPerWard) {
        breaks.push_back(std::to_string(days.size()) + " working days");
        return breaks;
    }
    std::vector<int> hardest(kWards, 0);
    std::vector<double> mean(kWards, 0.0);
    for (size_t d = 0; d < days.size(); ++d) {
        const DayGoals& day = days[d];
        const size_t ward = d / kDaysPerWard;
        if (day.goal <= 0) breaks.push_back(day.name + " has no goal");
        if (day.expert <= day.goal) breaks.push_back(day.name + "'s expert goal is not above its goal");
        hardest[ward] = std::max(hardest[ward], day.goal);
        mean[ward] += day.goal / static_cast<double>(kDaysPerWard);
        if (d == 0) continue;
        const DayGoals& before = days[d - 1];
        if (d % kDaysPerWard != 0 && day.goal < (1.0 - kWardNoise) * before.goal)
            breaks.push_back(day.name + " falls from " + before.name + "'s goal");
        if (d % kDaysPerWard == 0 && day.goal > kNextWardAtMost * before.goal)
            breaks.push_back(day.name + ", a ward's first day, asks over half again " + before.name +
                             "'s goal");
        if (d == 1 && day.goal > kSecondDayAtMost * before.goal)
            breaks.push_back(day.name + " asks over twice " + before.name + "'s goal");
    }
    for (size_t ward = 0; ward + 1 < kWards; ++ward) {
        if (hardest[ward] > hardest.back())
            breaks.push_back("ward " + std::to_string(ward + 1) + " has a harder day than the last ward");
        if (mean[ward] >= mean.back())
            breaks.push_back("ward " + std::to_string(ward + 1) +
                             " asks as much on average as the last ward");
    }
    return breaks;
}

class GoalCurve : public testing::TestWithParam<const char*> {};

TEST_P(GoalCurve, GoalsRiseWithinEachWardAndTheLastWardIsTheHardest) {
    const std::vector<std::string> breaks = curveBreaks(workingDays(GetParam()));
    EXPECT_TRUE(breaks.empty()) << testing::PrintToString(breaks);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, GoalCurve, testing::Values("easy", "medium", "hard"));

// Each rule, shown medium's shipped goals changed to break it, reports the day it concerns.
TEST(GoalCurveRules, EachRuleFindsACurveThatBreaksIt) {
    const std::vector<DayGoals> shipped = workingDays("medium");
    ASSERT_EQ(shipped.size(), kWards * kDaysPerWard);
    ASSERT_TRUE(curveBreaks(shipped).empty()) << testing::PrintToString(curveBreaks(shipped));
    struct Case {
        const char* what;
        void (*change)(std::vector<DayGoals>&);
        const char* names;
    };
    const Case cases[] = {
        {"two days of a ward swapped",
         [](std::vector<DayGoals>& d) {
             d[6].goal = d[5].goal * 2;
             d[7].goal = d[5].goal;
             d[7].expert = d[7].goal + 1;
         },
         "day8 falls from day7"},
        {"a day just beyond the noise below the day before",
         [](std::vector<DayGoals>& d) {
             d[4].goal = d[3].goal * 94 / 100;
             d[4].expert = d[4].goal + 1;
         },
         "day5 falls from day4"},
        {"a ward's first day just over half again the last day before it",
         [](std::vector<DayGoals>& d) {
             d[8].goal = d[7].goal * 152 / 100;
             d[8].expert = d[8].goal + 1;
         },
         "day9, a ward's first day"},
        {"a ward's first day far above the last day before it",
         [](std::vector<DayGoals>& d) {
             d[16].goal = d[15].goal * 16 / 10;
             d[16].expert = d[16].goal + 1;
         },
         "day17, a ward's first day"},
        {"the second day over twice the first",
         [](std::vector<DayGoals>& d) {
             d[1].goal = d[0].goal * 21 / 10;
             d[1].expert = d[1].goal + 1;
         },
         "day2 asks over twice day1"},
        {"an expert goal at its goal", [](std::vector<DayGoals>& d) { d[12].expert = d[12].goal; },
         "day13's expert goal"},
        {"the third ward's last day the campaign's hardest",
         [](std::vector<DayGoals>& d) {
             int most = 0;
             for (const DayGoals& day : d)
                 most = std::max(most, day.goal);
             d[23].goal = most + 10;
             d[23].expert = d[23].goal + 1;
         },
         "ward 3 has a harder day"},
        {"the last ward asking little",
         [](std::vector<DayGoals>& d) {
             for (size_t i = 24; i < d.size(); ++i)
                 d[i].goal = d[0].goal;
         },
         "ward 3 asks as much on average"},
        {"a day short", [](std::vector<DayGoals>& d) { d.pop_back(); }, "31 working days"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DayGoals> days = shipped;
        c.change(days);
        const std::vector<std::string> breaks = curveBreaks(days);
        EXPECT_TRUE(std::any_of(breaks.begin(), breaks.end(), [&](const std::string& b) {
            return b.find(c.names) != std::string::npos;
        })) << testing::PrintToString(breaks);
    }
}

} // namespace
