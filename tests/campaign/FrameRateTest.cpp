// The test player's hand keeps a person's time, whatever the frame rate: a shipped day of each ward, played
// at the frame times of a 30, a 60 and a 144 Hz display, earns alike at each (within what one seed differs
// from another at 60 Hz) and reaches its goal at each. A day nobody plays but the intro's click ends alike at
// every rate: the game itself keeps its time.
#include "campaign/CampaignWorld.h"

#include <algorithm>
#include <iostream>

namespace {

using namespace campaign;

constexpr uint8_t kMedium = 1;
// The frame times of a 30, a 60 and a 144 Hz display, in whole milliseconds as the frame loop counts them.
constexpr int k30Hz = 33;
constexpr int k60Hz = 17;
constexpr int k144Hz = 7;
// Left alone, the most patient of the waiting patients gives up within this long after closing time.
constexpr int kPatientsGiveUp = 300000;

class PlayedDaysAtFrameRates : public CampaignWorld, public testing::WithParamInterface<const char*> {
protected:
    // (A minute past closing time, as the campaign's days are played: the goals count on what the patients
    // in bed pay after closing time.)
    DayResult play(int frameTime, unsigned seed, DayPlayer::Manner::Care care, int afterClosingMs = 60000) {
        setFrameTime(frameTime);
        DayPlayer player([this] { return app.level(); });
        player.setManner({care});
        CLevel_Game* day = reachDay(shippedDay(kMedium, GetParam()), player);
        if (!day) {
            ADD_FAILURE() << "the map before " << GetParam() << " did not lead to it at " << frameTime
                          << " ms";
            return {};
        }
        const DayResult r = playDay(&player, seed, afterClosingMs);
        std::cout << GetParam() << " at " << frameTime << " ms, seed " << seed << ": " << r << "\n";
        return r;
    }
};

// What the player earns and cures at 30 and at 144 Hz, on average over a few seeds, lies as close to the
// average at 60 Hz as one seed's result may lie from another's there. A player counting its gestures in
// frames clicks over twice as often at 144 Hz and buries the doctor under orders (a day it wins with 11
// cured at 60 Hz ended with 1 cured); one counting at half speed at 30 Hz loses patients it would have
// seen to in time.
TEST_P(PlayedDaysAtFrameRates, TheTestPlayerEarnsAlikeAtEveryRate) {
    struct Spread {
        double mean = 0, low = 1e9, high = -1e9;
        void add(double v, int n) {
            mean += v / n;
            low = std::min(low, v);
            high = std::max(high, v);
        }
    };
    constexpr unsigned k60HzSeeds[] = {1, 2, 3, 4, 5, 6};
    constexpr unsigned kOtherSeeds[] = {1, 2, 3};
    Spread money60, cured60;
    for (unsigned seed : k60HzSeeds) {
        const DayResult r = play(k60Hz, seed, DayPlayer::Manner::Everything);
        EXPECT_GE(r.money, r.goal) << "60 Hz, seed " << seed << ": " << r;
        money60.add(r.money, std::size(k60HzSeeds));
        cured60.add(r.cured, std::size(k60HzSeeds));
    }
    // A spread of nothing (every seed curing as many) still lets another rate cure one more or less.
    const double moneyLeeway = std::max(money60.high - money60.low, 0.1 * money60.mean);
    const double curedLeeway = std::max(cured60.high - cured60.low, 1.0);
    for (int frameTime : {k30Hz, k144Hz}) {
        SCOPED_TRACE(testing::Message() << frameTime << " ms frames");
        Spread money, cured;
        for (unsigned seed : kOtherSeeds) {
            const DayResult r = play(frameTime, seed, DayPlayer::Manner::Everything);
            EXPECT_GE(r.money, r.goal) << "seed " << seed << ": " << r;
            money.add(r.money, std::size(kOtherSeeds));
            cured.add(r.cured, std::size(kOtherSeeds));
        }
        EXPECT_NEAR(money.mean, money60.mean, moneyLeeway) << "money earned on average";
        EXPECT_NEAR(cured.mean, cured60.mean, curedLeeway) << "patients cured on average";
    }
}

// Nobody at the mouse but for the intro's click: the day runs at the game's own pace, which the frame rate
// does not change. Nearly: the game's timers are seen to fire at the first frame past their period and run
// on from there, so at 30 Hz the waiting patients' moods fall about a percent slower than at 144 Hz, and a
// patient giving up and a new arrival at a full couch can swap: one patient more or less may come.
TEST_P(PlayedDaysAtFrameRates, ADayLeftToItselfEndsAlikeAtEveryRate) {
    const DayResult at60 = play(k60Hz, 1, DayPlayer::Manner::HandsOff, kPatientsGiveUp);
    EXPECT_TRUE(at60.summary) << at60;
    EXPECT_GT(at60.lost, 0) << at60;
    for (int frameTime : {k30Hz, k144Hz}) {
        SCOPED_TRACE(testing::Message() << frameTime << " ms frames");
        const DayResult r = play(frameTime, 1, DayPlayer::Manner::HandsOff, kPatientsGiveUp);
        EXPECT_EQ(r.money, 0) << r;
        EXPECT_EQ(r.cured, 0) << r;
        EXPECT_NEAR(r.lost, at60.lost, 1) << r;
        EXPECT_TRUE(r.summary) << r;
    }
}

// A day of each ward, with the ward's patients, furniture and life: the first ward's first day, whose
// furniture is laid out by hand, and the third day of each other ward.
INSTANTIATE_TEST_SUITE_P(OneDayOfEachWard, PlayedDaysAtFrameRates,
                         testing::Values("day1", "day11", "day19", "day27"));

} // namespace
