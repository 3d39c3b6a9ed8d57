/*
 * Covers what the game-level entity adds: a glow that pulses the alpha of an aura child, and the
 * game fields that a clone takes over. The glow advances as a side effect of draw, by 0.04 times
 * the speed factor per call, so the tests count draws instead of time. Switching the glow on comes
 * first, and without a glow child the value stays at 0.
 */
#include "EntityTestSupport.h"

#include <core/SharedFlags.h>

using namespace engine_test;

namespace {

struct GameEntityTest : testing::Test {
    EntityWorld world;
    TestLevel level;
};

TEST_F(GameEntityTest, GlowPulsesOverFortyNineDrawsWithoutShowingTheTop) {
    // The static_cast is unchecked, so the name passed to create must belong to a class derived
    // from CMapEntity_Game.
    auto* bed = static_cast<CMapEntity_Game*>(level.create("TBED"));
    CMapEntity* aura = bed->glowChild();
    ASSERT_NE(aura, nullptr);
    ASSERT_EQ(aura->kind(), kAuraKind);

    bed->setGlowOn(true);
    EXPECT_TRUE(aura->isVisible());
    // Two whole pulses: exactly 0 after the 49th and the 98th draw and at no other.
    std::vector<float> shown;
    // Draw n is stored at index n - 1. Twenty-four steps reach 0.96; the 25th would reach 1 and
    // turns back to 0.96, and 24 more bring it to 0 at draw 49. The last of the 99 draws shows the
    // third pulse starting.
    for (int i = 0; i < 99; ++i) {
        bed->draw(nullptr);
        shown.push_back(aura->alpha());
        EXPECT_FLOAT_EQ(aura->alpha(), bed->glowValue());
    }
    EXPECT_FLOAT_EQ(shown[0], 0.04f);
    EXPECT_NEAR(shown[23], 0.96f, 1e-6f) << "24th draw";
    EXPECT_NEAR(shown[24], 0.96f, 1e-6f) << "25th draw: the top turns down at once";
    EXPECT_NEAR(shown[47], 0.04f, 1e-6f) << "48th draw";
    // The comparison with 0 is exact although 0.04 has no exact binary form, so stepping that
    // leaves a rounding remainder fails here.
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_LT(shown[i], 1.0f) << "draw " << i + 1;
        if (i == 48 || i == 97)
            EXPECT_EQ(shown[i], 0.0f) << "draw " << i + 1;
        else
            EXPECT_GT(shown[i], 0.0f) << "draw " << i + 1;
    }
    EXPECT_FLOAT_EQ(shown[49], 0.04f) << "then it rises again from 0";
    EXPECT_FLOAT_EQ(shown[98], 0.04f);

    // Off: hidden and frozen; on again: goes on from there.
    bed->setGlowOn(false);
    EXPECT_FALSE(aura->isVisible());
    const float frozen = bed->glowValue();
    bed->draw(nullptr);
    EXPECT_EQ(bed->glowValue(), frozen);
}

TEST_F(GameEntityTest, GlowWithoutChildChangesNothingAndFollowsTheSpeedFactor) {
    auto* thing = static_cast<CMapEntity_Game*>(level.create("TTHING"));
    EXPECT_EQ(thing->glowChild(), nullptr) << "a clone has no glow child unless its class builds one";
    thing->setGlowOn(true);
    thing->draw(nullptr);
    EXPECT_EQ(thing->glowValue(), 0.0f);

    auto* bed = static_cast<CMapEntity_Game*>(level.create("TBED"));
    bed->setGlowOn(true);
    // Half speed halves the step: 0.04 x 0.5 = 0.02.
    CGlobals::getInstance()->speedFactor = 0.5f;
    bed->draw(nullptr);
    EXPECT_NEAR(bed->glowValue(), 0.02f, 1e-6f);
    CGlobals::getInstance()->speedFactor = 0.0f;
    bed->draw(nullptr);
    EXPECT_NEAR(bed->glowValue(), 0.02f, 1e-6f) << "no pulse during a pause";
}

TEST_F(GameEntityTest, GlowTurnsOnReachingOneAndOnReachingZero) {
    auto* bed = static_cast<CMapEntity_Game*>(level.create("TBED"));
    bed->setGlowOn(true);
    // Quarters are exact in binary, so the value meets 1 and 0 precisely instead of passing them,
    // and the whole list can be compared for equality. The fourth draw reaches 1 and shows 0.75 at
    // once, while 0 is shown for one draw.
    CGlobals::getInstance()->speedFactor = 6.25f;
    ASSERT_EQ(0.04f * CGlobals::getInstance()->speedFactor, 0.25f) << "steps of exactly a quarter";
    std::vector<float> shown;
    for (int i = 0; i < 8; ++i) {
        bed->draw(nullptr);
        shown.push_back(bed->glowChild()->alpha());
    }
    EXPECT_EQ(shown, (std::vector<float>{0.25f, 0.5f, 0.75f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f}));
}

TEST_F(GameEntityTest, GlowChildRemovedFromTheTreeReadsNone) {
    auto* bed = static_cast<CMapEntity_Game*>(level.create("TBED"));
    CMapEntity* aura = bed->glowChild();
    // The aura leaves the level's list before it leaves the tree, and its pointer is not used
    // after that.
    level.unlist(aura);
    bed->removeEntity(aura);
    EXPECT_EQ(bed->glowChild(), nullptr);
    bed->setGlowOn(true);
    bed->draw(nullptr); // nothing to pulse, nothing touched
    EXPECT_EQ(bed->glowValue(), 0.0f);
}

TEST_F(GameEntityTest, ConstructionPlacesRaisesTheCollisionFlagAndCopiesTheGameFields) {
    collisionRequested = false;
    TestBed prototype(40, 60, true);
    EXPECT_TRUE(collisionRequested);
    EXPECT_EQ(prototype.x(), 40);
    EXPECT_EQ(prototype.y(), 60);
    EXPECT_TRUE(prototype.blocksPath());
    EXPECT_TRUE(prototype.isPaused());
    EXPECT_TRUE(prototype.isActive());

    // The capture has to exist before setPenalty runs, since the message is written during that
    // call.
    LogCapture log;
    prototype.setPenalty(1000);
    EXPECT_TRUE(log.contains("setting penalty for TBED: 1000"));
    EXPECT_EQ(prototype.pathPenalty(), 1000);

    prototype.setDisabled(true);
    prototype.setDragged(true);
    prototype.setPanelFlag(true);
    prototype.setSelected(1);
    // Its children join the running level, so the copy goes there too.
    auto* game = dynamic_cast<CMapEntity_Game*>(level.add(prototype.clone()));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->usePointX(), 32);
    EXPECT_EQ(game->usePointY(), 50);
    EXPECT_TRUE(game->isDisabled());
    EXPECT_TRUE(game->isDragged());
    EXPECT_TRUE(game->panelFlag());
    EXPECT_TRUE(game->isSelected());
    EXPECT_EQ(game->pathPenalty(), 1000);
    // A shared aura would have its alpha driven by the glow of two entities.
    EXPECT_NE(game->glowChild(), prototype.glowChild()) << "the copy builds its own aura";
}

} // namespace
