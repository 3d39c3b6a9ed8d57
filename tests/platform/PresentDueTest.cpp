// Whether a present now would be shown: the loading screen leaves out drawing what would be skipped.
#include "Playfield.h"

#include <KClock.h>

namespace {

using PresentDue = platform_test::PlayfieldTest;

TEST_F(PresentDue, DueWheneverThePresentWouldBeShown) {
    // Before anything was shown, the first present is always shown.
    EXPECT_TRUE(window.presentDue());
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        const bool due = window.presentDue();
        const uint64_t before = window.presentedFrames();
        window.flipBackBuffer();
        // Time only moves on between the question and the present: a due present is never skipped.
        if (due) {
            EXPECT_EQ(window.presentedFrames(), before + 1);
        }
    }
}

TEST_F(PresentDue, AlwaysDueInTheFrameLoopAndOnTheFakeClock) {
    window.flipBackBuffer();
    {
        testing_support::FakeClock clock(1000, 20);
        EXPECT_TRUE(window.presentDue());
    }
    window.setLoadingPhase(false);
    window.flipBackBuffer();
    EXPECT_TRUE(window.presentDue());
}

TEST_F(PresentDue, WhileLoadingPresentsWithinARefreshOfTheLastShownAreSkipped) {
    // On the fake clock with the display's skipping turned on: 4 ms a present against a refresh of
    // 16.7 ms shows every fifth; the question and the present always agree.
    testing_support::FakeClock clock(1000, 4);
    window.setFakeClockPresentSkipping(true);
    const uint64_t before = window.presentedFrames();
    std::string shown;
    for (int i = 0; i < 20; ++i) {
        const bool due = window.presentDue();
        const uint64_t presented = window.presentedFrames();
        window.flipBackBuffer();
        EXPECT_EQ(window.presentedFrames() - presented, due ? 1u : 0u) << i;
        shown += due ? 'x' : '.';
    }
    EXPECT_EQ(shown, "x....x....x....x....");
    // The frame loop shows every present.
    window.setLoadingPhase(false);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(window.presentDue());
        window.flipBackBuffer();
    }
    EXPECT_EQ(window.presentedFrames() - before, 9u);
    window.setFakeClockPresentSkipping(false);
}

} // namespace
