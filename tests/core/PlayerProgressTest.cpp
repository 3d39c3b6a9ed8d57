/*
 * Exercises the player's progress record on its own, with no save file. It pins down what an
 * untouched record answers, how money is clamped, how level results are kept in one ordered list
 * of pairs, and how perk levels are kept without repeats. Lookups that find nothing answer -1.
 */
#include "support/Harness.h"

#include <core/PlayerProgress.h>

#include <climits>

namespace {

TEST(PlayerProgress, AFreshRecordHoldsNothing) {
    CPlayerProgress p;
    EXPECT_EQ(p.money(), 0);
    EXPECT_EQ(p.gender(), 0);
    EXPECT_EQ(p.virusTipShown() + p.shopTipShown() + p.clownTipShown() + p.perkTipShown(), 0);
    EXPECT_EQ(p.reservedValue(), 0);
    EXPECT_FALSE(p.perkOwned());
    EXPECT_FALSE(p.perkChosen());
    EXPECT_TRUE(p.ownedItems().empty());
    EXPECT_TRUE(p.reservedList().empty());
    EXPECT_EQ(p.levelResultAt(0), -1);
    EXPECT_EQ(p.resultLevelAt(0), -1);
}

TEST(PlayerProgress, MoneyNeverGoesBelowZero) {
    struct Case {
        // The last two rows sit at the edges of int32_t, where a plain 32-bit sum would overflow:
        // INT_MIN + 1 - 10 must give 0 and INT_MAX - 1 + 10 must stop at INT_MAX.
        int32_t start, amount, result;
    } cases[] = {{300, -500, 0}, {0, 200, 200},         {300, -300, 0},
                 {300, -299, 1}, {INT_MIN + 1, -10, 0}, {INT_MAX - 1, 10, INT_MAX}};
    for (const Case& c : cases) {
        CPlayerProgress p;
        p.setMoney(c.start);
        p.addMoney(c.amount);
        EXPECT_EQ(p.money(), c.result) << c.start << " + " << c.amount;
    }
    // The clamp applies to the stored amount at each step: 300 - 500 leaves 0, so adding 200 gives
    // 200, where an unclamped sum would give 0.
    CPlayerProgress p;
    p.setMoney(300);
    p.addMoney(-500);
    p.addMoney(200);
    EXPECT_EQ(p.money(), 200);
}

TEST(PlayerProgress, OneResultPerDayTheLaterReplacingTheEarlier) {
    CPlayerProgress p;
    p.setLevelResult(4, 0);
    p.setLevelResult(7, 1);
    // The second result for 4 overwrites its pair in place, so 4 stays at position 0 and the list
    // keeps two entries.
    p.setLevelResult(4, 1);
    ASSERT_EQ(p.levelResults().size(), 2u);
    EXPECT_EQ(p.levelResult(4), 1);
    EXPECT_EQ(p.levelResult(7), 1);
    EXPECT_EQ(p.levelResult(5), -1);
    EXPECT_EQ(p.resultLevelAt(0), 4);
    EXPECT_EQ(p.levelResultAt(0), 1);
    EXPECT_EQ(p.resultLevelAt(1), 7);
    EXPECT_EQ(p.levelResultAt(2), -1);
    EXPECT_EQ(p.resultLevelAt(2), -1);

    // A list filled directly (the save reader appends as read) answers from its last pair.
    p.levelResults().emplace_back(7, 0);
    EXPECT_EQ(p.levelResult(7), 0);
}

TEST(PlayerProgress, PerkDaysAreKeptOnce) {
    CPlayerProgress p;
    p.addPerkLevel(3);
    p.addPerkLevel(3);
    p.addPerkLevel(5);
    EXPECT_EQ(p.perkLevels(), (std::vector<int32_t>{3, 5}));
    EXPECT_TRUE(p.perkUsedInLevel(5));
    EXPECT_FALSE(p.perkUsedInLevel(4));
}

} // namespace
