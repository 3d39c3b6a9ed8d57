/*
 * Checks frame-time averaging and period timers against clocks that the tests move by hand. The
 * averaging state, the game clock and the timer registry are shared singletons, so the fixture
 * puts back the samples, the pause and the clock before each test. Adding to t->ms moves the game
 * clock, while KClock::advanceFake moves the real one. A timer does nothing by itself: elapsed()
 * must be polled, and with a period above zero the first poll only starts it.
 */
#include "support/Harness.h"

#include <KClock.h>
#include <core/Timing.h>

namespace {

struct TimingTest : testing::Test {
    testing_support::FakeClock clock{5000, 0};
    CGlobals* g = CGlobals::getInstance();
    CFakeTime* t = CFakeTime::getInstance();
    void SetUp() override {
        g->samples.clear();
        g->paused = false;
        // Well above zero, so that a test can start a timer in the past, as t->ms - 400 does.
        t->ms = 100000;
    }
    // The pause lives in the shared instance and would otherwise stop game-clock timers in
    // whatever test runs next.
    void TearDown() override { g->paused = false; }
};

TEST_F(TimingTest, FrameTimesOutsideOneTo99AreRejected) {
    struct Case {
        int32_t dt;
        bool kept;
    } cases[] = {{-5, false}, {0, false}, {1, true}, {20, true}, {99, true}, {100, false}, {250, false}};
    for (const Case& c : cases) {
        g->samples.clear();
        g->addFrameTime(c.dt);
        EXPECT_EQ(g->samples.size(), c.kept ? 1u : 0u) << "dt " << c.dt;
    }
}

TEST_F(TimingTest, AverageKeepsTheLastSevenSamplesAndRoundsDown) {
    // Nine samples go in and the two 90s drop out, leaving 70 / 7 = 10. Had they stayed, the
    // result would be 250 / 9, or 27.
    for (int dt : {90, 90, 10, 10, 10, 10, 10, 10, 10})
        g->addFrameTime(dt);
    EXPECT_EQ(g->samples.size(), 7u);
    EXPECT_EQ(g->averageFrameTime(), 10u);

    g->samples.clear();
    // 50 / 3 is 16.67, which the integer average cuts to 16.
    for (int dt : {16, 17, 17})
        g->addFrameTime(dt);
    EXPECT_EQ(g->averageFrameTime(), 16u);
    EXPECT_FLOAT_EQ(g->averageFrameTime() / 20.0f, 0.8f);
}

TEST_F(TimingTest, PausedAverageIsZeroButTheStoredMeanStays) {
    for (int dt : {20, 30})
        g->addFrameTime(dt);
    // Set before the first call of averageFrameTime(), so the mean of 25 must be stored even
    // though the pause makes that call return 0.
    g->paused = true;
    EXPECT_EQ(g->averageFrameTime(), 0u);
    EXPECT_FLOAT_EQ(g->averageFrame, 25.0f);
    EXPECT_EQ(CGlobals().averageFrameTime(), 0u) << "no samples gives 0";
}

TEST_F(TimingTest, ResetsRestoreTheMultiplierAndFlags) {
    g->speedMultiplier = 3.0f;
    g->bindingPending = true;
    g->paused = true;
    g->resetLevel();
    EXPECT_EQ(g->speedMultiplier, 1.0f);
    EXPECT_FALSE(g->bindingPending);
    EXPECT_TRUE(g->paused) << "a level reset leaves the pause alone";
    g->resetGame();
    EXPECT_FALSE(g->paused);
}

TEST_F(TimingTest, GameClockTimerFiresOncePerPeriodFromWhenItWasSeen) {
    CTimer timer(3000, false);
    EXPECT_FALSE(timer.elapsed()) << "the first call only starts it";
    t->ms += 2999;
    EXPECT_FALSE(timer.elapsed());
    t->ms += 1;
    EXPECT_TRUE(timer.elapsed());
    t->ms += 500; // polled late: the next period counts from this poll, not from the end of the last
    EXPECT_FALSE(timer.elapsed());
    // 3100 ms after the poll that fired. The poll in between returned false and did not restart
    // the period.
    t->ms += 2600;
    EXPECT_TRUE(timer.elapsed());
}

TEST_F(TimingTest, PeriodZeroFiresOnEveryCallTheFirstIncluded) {
    CTimer timer(0, false);
    // The clock stands still here: zero ms passed already satisfies a period of zero.
    EXPECT_TRUE(timer.elapsed());
    EXPECT_TRUE(timer.elapsed());
}

TEST_F(TimingTest, GameClockTimerStandsWhilePausedRealClockDoesNot) {
    CTimer game(100, false), real(100, true);
    game.elapsed();
    real.elapsed();
    t->ms += 150;
    KClock::advanceFake(150);
    // Both clocks have already moved past the period, so the pause alone holds the game timer
    // back. Once it is lifted, the same 150 ms count and the timer fires at once.
    g->paused = true;
    EXPECT_FALSE(game.elapsed());
    EXPECT_TRUE(real.elapsed());
    g->paused = false;
    EXPECT_TRUE(game.elapsed());
}

TEST_F(TimingTest, RestartStartAtAndSinceStart) {
    CTimer timer(1000, false);
    timer.startAt(t->ms - 400);
    EXPECT_EQ(timer.sinceStart(), 400u);
    EXPECT_FALSE(timer.elapsed()) << "startAt counts as the first use";
    t->ms += 600;
    EXPECT_TRUE(timer.elapsed());
    timer.restart();
    EXPECT_EQ(timer.sinceStart(), 0u);
}

TEST_F(TimingTest, TimersRegisterForTheirLifetime) {
    // Compared with a starting count, since other timers may already be registered.
    size_t before = CTimerList::getInstance()->count();
    {
        CTimer a(10, false);
        // The copy constructor must register too, or the count would rise by one only.
        CTimer b(a);
        EXPECT_EQ(CTimerList::getInstance()->count(), before + 2);
    }
    EXPECT_EQ(CTimerList::getInstance()->count(), before);
}

TEST_F(TimingTest, TimerDyingAfterTheRegistryIsGoneLeavesItAlone) {
    // On the heap, so that the timer can outlive the registry. Its destructor must not bring the
    // registry back, which exists() confirms.
    auto* timer = new CTimer(10, false);
    CTimerList::deleteInstance();
    delete timer;
    EXPECT_FALSE(CTimerList::exists());
}

} // namespace
