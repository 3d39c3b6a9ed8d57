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

} // namespace
