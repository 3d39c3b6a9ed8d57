#include "EntityTestSupport.h"

#include <core/SharedFlags.h>

using namespace engine_test;

namespace {

struct GameEntityTest : testing::Test {
    EntityWorld world;
    TestLevel level;
};

TEST_F(GameEntityTest, GlowPulsesOverFortyNineDrawsWithoutShowingTheTop) {
    auto* bed = static_cast<CMapEntity_Game*>(level.create("TBED"));
    CMapEntity* aura = bed->glowChild();
    ASSERT_NE(aura, nullptr);
    ASSERT_EQ(aura->kind(), kAuraKind);

    bed->setGlowOn(true);
    EXPECT_TRUE(aura->isVisible());
    std::vector<float> shown;
    for (int i = 0; i < 50; ++i) {
        bed->draw(nullptr);
        shown.push_back(aura->alpha());
        EXPECT_FLOAT_EQ(aura->alpha(), bed->glowValue());
    }
    EXPECT_NEAR(shown[0], 0.04f, 1e-4f);
    EXPECT_NEAR(shown[23], 0.96f, 1e-4f) << "24th draw";
    EXPECT_NEAR(shown[24], 0.96f, 1e-4f) << "25th draw: the top turns down at once";
    EXPECT_NEAR(shown[48], 0.0f, 1e-4f) << "49th draw";
    for (float v : shown)
        EXPECT_LT(v, 1.0f);
    EXPECT_LE(shown[49], 0.04f + 1e-4f) << "then it rises again";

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
    CGlobals::getInstance()->speedFactor = 0.5f;
    bed->draw(nullptr);
    EXPECT_NEAR(bed->glowValue(), 0.02f, 1e-6f);
    CGlobals::getInstance()->speedFactor = 0.0f;
    bed->draw(nullptr);
    EXPECT_NEAR(bed->glowValue(), 0.02f, 1e-6f) << "no pulse during a pause";
}

TEST_F(GameEntityTest, GlowChildRemovedFromTheTreeReadsNone) {
    auto* bed = static_cast<CMapEntity_Game*>(level.create("TBED"));
    CMapEntity* aura = bed->glowChild();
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
    EXPECT_NE(game->glowChild(), prototype.glowChild()) << "the copy builds its own aura";
}

} // namespace
