/*
 * Pins how a map entity behaves on screen together with the tree of contents it holds: alpha,
 * tint, clip, draw order, framesets, timed effects and motion. A test builds entities through the
 * fixture, changes them, calls draw or an update, then reads either the entity's state or the
 * surface calls recorded by KitCalls. Results also depend on two shared singletons, the fake clock
 * and the speed factor in CGlobals, so a change to either affects the calls that follow it within
 * a test.
 */
#include "EntityTestSupport.h"

#include <KPaths.h>
#include <core/SharedFlags.h>
#include <core/Timing.h>

#include <cmath>

using namespace engine_test;

namespace {

// Google Test builds a new fixture for each test. Members are destroyed in reverse order of
// declaration, so level goes before world; swapping the two would tear the world down while the
// level still exists.
struct DrawTest : testing::Test {
    EntityWorld world;
    TestLevel level;

    // A clock that starts well above 0 lets a start time of 0 be told apart from the current time,
    // which the setFrameAt check further down relies on.
    void SetUp() override { CFakeTime::getInstance()->ms = 100000; }

    CMapEntity* make(const std::string& name, float x = 0, float y = 0) {
        CMapEntity* e = level.create(name);
        e->setPosition(x, y);
        return e;
    }
    // Builds the lamp directly so that the caller can pick its type id. The unique_ptr is moved
    // into the level, so the pointer handed back does not own the lamp and must not be deleted.
    CMapEntity* lamp(int32_t typeId) {
        auto e = std::make_unique<TestThing>("TLAMP", typeId, 0);
        return level.add(std::move(e));
    }
    static std::string picture(const char* file) {
        return KPaths::makeFilePath(std::string("data\\gfx\\") + file);
    }
};

// ---------------------------------------------------------------------------------------------------------
// Alpha, tint, scale

TEST_F(DrawTest, RecursiveAlphaSkipsAurasAndBedLamps) {
    CMapEntity* bed = make("TBED");
    CMapEntity* pillow = bed->findChildByKind(kPillowKind);
    CMapEntity* aura = bed->findChildByKind(kAuraKind);
    CMapEntity* red = lamp(248);
    CMapEntity* green = lamp(252);
    CMapEntity* onPillow = make("TITEM");
    bed->addEntity(red, false, true);
    bed->addEntity(green, false, true);
    pillow->addEntity(onPillow, false, true);

    // The recursive call also runs through contents of contents, so onPillow reaches 0 by way of
    // the pillow. The aura and both lamps keep -1, the value of an alpha that was not set. Lamps
    // are skipped here but take part in fade, so the two walks cannot share one skip rule.
    bed->setAlpha(0.0f, true);
    EXPECT_EQ(bed->alpha(), 0.0f);
    EXPECT_EQ(pillow->alpha(), 0.0f);
    EXPECT_EQ(onPillow->alpha(), 0.0f) << "recursive all the way down";
    EXPECT_EQ(aura->alpha(), -1.0f);
    EXPECT_EQ(red->alpha(), -1.0f);
    EXPECT_EQ(green->alpha(), -1.0f);

    bed->setAlpha(0.5f, false);
    EXPECT_EQ(pillow->alpha(), 0.0f) << "not recursive: the entity only";
}

// A fade adds the step times the speed factor and keeps the result between 0 and 1. The unset
// value of -1 must not enter that sum, or the first step of 0.1 would give -0.9; the first call
// lands on 0 instead and the second reaches 0.1.
TEST_F(DrawTest, FadesStartFromZeroClampAndScaleWithTheSpeedFactor) {
    CMapEntity* bed = make("TBED");
    CMapEntity* aura = bed->findChildByKind(kAuraKind);
    CMapEntity* red = lamp(248);
    bed->addEntity(red, false, true);
    ASSERT_EQ(bed->alpha(), -1.0f);

    bed->fade(0.1f, true);
    EXPECT_EQ(bed->alpha(), 0.0f) << "an unset alpha becomes 0 at the first step";
    bed->fade(0.1f, true);
    EXPECT_FLOAT_EQ(bed->alpha(), 0.1f);
    EXPECT_EQ(aura->alpha(), -1.0f) << "auras are left out";
    EXPECT_FLOAT_EQ(red->alpha(), 0.1f) << "lamps fade with the bed";

    CGlobals::getInstance()->speedFactor = 0.5f;
    bed->fade(0.2f, false);
    EXPECT_FLOAT_EQ(bed->alpha(), 0.2f) << "0.1 + 0.2 x 0.5";
    // At half speed these steps count as 2.5 and overshoot both ends: 0.2 + 2.5 is held at 1, then
    // 1 - 2.5 is held at 0.
    bed->fade(5.0f, false);
    EXPECT_EQ(bed->alpha(), 1.0f);
    bed->fade(-5.0f, false);
    EXPECT_EQ(bed->alpha(), 0.0f);
    CGlobals::getInstance()->speedFactor = 0.0f;
    bed->fade(1.0f, false);
    EXPECT_EQ(bed->alpha(), 0.0f) << "nothing fades during a pause";
}

TEST_F(DrawTest, TintAndScaleReachTheWholeTreeAndClipIsAPercentOfTheFrame) {
    CMapEntity* bed = make("TBED");
    CMapEntity* pillow = bed->findChildByKind(kPillowKind);
    bed->setColor(0.5f, 0.25f, 1.0f, true);
    EXPECT_EQ(pillow->green(), 0.25f);
    bed->setColor(1.0f, 1.0f, 1.0f, false);
    EXPECT_EQ(pillow->green(), 0.25f);
    bed->setScale(2.0f);
    EXPECT_EQ(pillow->scale(), 2.0f);

    // Percentages go in and pixels come out, while x and y are pixels on both sides. A -1 leaves
    // that value as it is, so the rows build on each other: the second keeps the width of 32 set
    // by the first. A 0 is a real value, as the last row shows for x and y.
    struct Case {
        int16_t wp, hp, x, y;
        int16_t w, h, cx, cy;
    } cases[] = {
        {50, -1, -1, -1, 32, -1, -1, -1}, // half of 64 pixels; the rest untouched
        {-1, 25, 3, 4, 32, 8, 3, 4},      // the height of 32 and pixels as given
        {33, -1, -1, -1, 21, 8, 3, 4},    // 64 x 33 / 100 = 21.12, cut to 21
        {100, 100, 0, 0, 64, 32, 0, 0},
    };
    for (const Case& c : cases) {
        bed->setClip(c.wp, c.hp, c.x, c.y);
        EXPECT_EQ(bed->clipWidth(), c.w);
        EXPECT_EQ(bed->clipHeight(), c.h);
        EXPECT_EQ(bed->clipX(), c.cx);
        EXPECT_EQ(bed->clipY(), c.cy);
    }
}

// ---------------------------------------------------------------------------------------------------------
// The draw walk

TEST_F(DrawTest, SpriteDrawFollowsAlphaAndTint) {
    // The negative y tells cutting from rounding down: -3.7 must give -3, where a floor would give
    // -4.
    CMapEntity* thing = make("TTHING", 12.9f, -3.7f);
    // The plain blit is expected only for an unset alpha with a white tint. A set alpha or a blue
    // below 1 selects the Fx blit, and an unset alpha is then drawn as 1. An alpha of 0 still
    // makes its one blit instead of being skipped.
    struct Case {
        float alpha, r, g, b;
        SurfaceKitCall::Op op;
        float drawnAlpha;
        bool setsColour;
    } cases[] = {
        {-1.0f, 1, 1, 1, SurfaceKitCall::BlitAlphaRect, 1.0f, false},
        {-1.0f, 1, 1, 0.5f, SurfaceKitCall::BlitAlphaRectFx, 1.0f, true},
        {0.5f, 1, 1, 1, SurfaceKitCall::BlitAlphaRectFx, 0.5f, false},
        {0.5f, 1, 1, 0.5f, SurfaceKitCall::BlitAlphaRectFx, 0.5f, true},
        {0.0f, 1, 1, 1, SurfaceKitCall::BlitAlphaRectFx, 0.0f, false},
    };
    for (const Case& c : cases) {
        thing->setAlpha(c.alpha, false);
        thing->setColor(c.r, c.g, c.b, false);
        // Created inside the loop so that each row counts its own blits and not those of earlier
        // rows.
        KitCalls kit;
        thing->draw(nullptr);
        const auto blits = kit.of(c.op);
        ASSERT_EQ(blits.size(), 1u) << "alpha " << c.alpha << " blue " << c.b;
        EXPECT_EQ(blits[0].alpha, c.drawnAlpha);
        EXPECT_EQ(blits[0].destX, 12) << "positions are cut toward zero";
        EXPECT_EQ(blits[0].destY, -3);
        EXPECT_EQ(kit.of(SurfaceKitCall::SetBlitColor).size(), c.setsColour ? 2u : 0u);
    }
}

TEST_F(DrawTest, HighlightDrawsTheFrameAgainAddedToTheScreen) {
    CMapEntity* thing = make("TTHING");
    // One update lifts the highlight from 0 to 0.3, below the top of 1.0, and that value becomes
    // the alpha of the second blit. The mode change has to come between the two blits and be
    // followed by another one, hence the check on the exact order of calls.
    thing->updateHighlight(0.3f, 1.0f, false);
    KitCalls kit;
    thing->draw(nullptr);
    std::vector<SurfaceKitCall::Op> ops;
    for (const auto& c : kit.calls)
        if (c.op != SurfaceKitCall::Load) ops.push_back(c.op);
    EXPECT_EQ(ops, (std::vector<SurfaceKitCall::Op>{
                       SurfaceKitCall::BlitAlphaRect, SurfaceKitCall::SetAlphaMode,
                       SurfaceKitCall::BlitAlphaRectFx, SurfaceKitCall::SetAlphaMode}));
    const auto modes = kit.of(SurfaceKitCall::SetAlphaMode);
    EXPECT_EQ(modes[0].mode, 0);
    EXPECT_EQ(modes[1].mode, 1);
    EXPECT_FLOAT_EQ(kit.of(SurfaceKitCall::BlitAlphaRectFx)[0].alpha, 0.3f);
}

TEST_F(DrawTest, ContentsAreDrawnInDepthOrderAndInvisibilityHidesWholeSubtrees) {
    CMapEntity* box = make("TTHING", 100, 0);
    box->setDepth(5, false);
    CMapEntity* high = make("TITEM");
    CMapEntity* low = make("TITEM");
    CMapEntity* pillow = make("TPILLOW");
    CMapEntity* onPillow = make("TITEM");
    box->addEntity(high, false, true);
    box->addEntity(low, false, true);
    box->addEntity(pillow, false, true);
    pillow->addEntity(onPillow, false, true);
    // The offsets act as labels in the lists below: with the box at 100, high draws at 101, low at
    // 102 and onPillow at 103. The pillow has no offset and shares 100 with the box, so its place
    // in the list tells them apart.
    high->setRelativeX(1, false);
    low->setRelativeX(2, false);
    onPillow->setRelativeX(3, false);
    high->setDepth(9, false);
    box->updateContainedCopies();

    auto drawnX = [&] {
        KitCalls kit;
        box->draw(nullptr);
        std::vector<int> xs;
        for (const auto& c : kit.calls)
            if (c.op == SurfaceKitCall::BlitAlphaRect) xs.push_back(c.destX);
        return xs;
    };
    // Depth 5 the box, 6 the low item and the pillow (in the order added) with its own content on it, 9 the
    // high item last, on top.
    EXPECT_EQ(drawnX(), (std::vector<int>{100, 102, 100, 103, 101}));

    pillow->setVisible(false);
    EXPECT_EQ(drawnX(), (std::vector<int>{100, 102, 101})) << "an invisible content hides what it holds";
    // Now the item's own flag is off while its holder is shown again: the pillow's 100 returns and
    // 103 stays away.
    onPillow->setVisible(false);
    pillow->setVisible(true);
    EXPECT_EQ(drawnX(), (std::vector<int>{100, 102, 100, 101}));
    box->setVisible(false);
    EXPECT_TRUE(drawnX().empty()) << "an invisible container hides everything, visible or not";
}

// Counts the durability hook.
class WornThing : public TestThing {
public:
    WornThing() : TestThing("TWORN", kThingType, 0) {}
    void durabilityHook() override { ++hooks; }
    int hooks = 0;
};

// Both entities get durability 0, so the inner count of 0 comes from the way it is drawn and not
// from a difference in durability. Two draws of top give two hook calls, one for each walk.
TEST_F(DrawTest, DurabilityHookRunsForEachOwnDrawWalkOnly) {
    auto* top = static_cast<WornThing*>(level.add(std::make_unique<WornThing>()));
    auto* inner = static_cast<WornThing*>(level.add(std::make_unique<WornThing>()));
    top->addEntity(inner, false, true);
    top->setDurability(0);
    inner->setDurability(0);
    top->draw(nullptr);
    top->draw(nullptr);
    EXPECT_EQ(top->hooks, 2);
    EXPECT_EQ(inner->hooks, 0) << "a content that holds nothing is drawn directly by its container's walk";
}

// ---------------------------------------------------------------------------------------------------------
// Framesets and frames

TEST_F(DrawTest, FramesetChangesReachFollowersAndNewContentsTakeTheContainersFrame) {
    CMapEntity* bed = make("TBED");
    CMapEntity* pillow = bed->findChildByKind(kPillowKind);
    CMapEntity* aura = bed->findChildByKind(kAuraKind);
    aura->setFollowsFrameset(false);

    bed->setFrameset("OBSAZENE");
    EXPECT_EQ(bed->currentFrameset()->name(), "OBSAZENE");
    EXPECT_EQ(pillow->currentFrameset()->name(), "OBSAZENE");
    EXPECT_EQ(aura->currentFrameset()->name(), "FRAMESET1") << "only followers change";

    // Set before the pillow is added, so that index 1 on the new content can only have come from
    // the bed.
    bed->setFrame(1);
    CMapEntity* pillow2 = make("TPILLOW");
    bed->addEntity(pillow2, false, true);
    EXPECT_EQ(pillow2->currentFrameset()->name(), "OBSAZENE");
    EXPECT_EQ(pillow2->currentFrameset()->currentIndex(), 1);

    // The last argument of addEntity decides whether the new content takes over the container's
    // frameset; with false it keeps its own.
    CMapEntity* stubborn = make("TPILLOW");
    bed->addEntity(stubborn, false, false);
    EXPECT_EQ(stubborn->currentFrameset()->name(), "FRAMESET1") << "added without following";

    bed->setFrameset("NOPE");
    EXPECT_EQ(bed->currentFrameset()->name(), "FRAMESET1") << "unknown: the first frameset";
}

// A content with fewer frames stops at its last one: bed index 2 becomes index 1 on a pillow with
// two frames.
TEST_F(DrawTest, ContentsShowTheContainersFrameClampedToTheirOwn) {
    CMapEntity* bed = make("TBED"); // 3 frames; its pillow has 2 in "FRAMESET1"
    CMapEntity* pillow = bed->findChildByKind(kPillowKind);
    bed->setFrame(2);
    EXPECT_EQ(bed->currentFrameset()->currentIndex(), 2);
    EXPECT_EQ(pillow->currentFrameset()->currentIndex(), 1);

    // Animation: once the bed's own frame moves on, its next draw brings the contents along.
    bed->setFrame(0);
    bed->playAnimation();
    EXPECT_TRUE(pillow->currentFrameset()->isPlaying()) << "play reaches every content";
    // With its own playback stopped, the pillow can reach frame 1 only through the bed. That takes
    // one more draw after the bed has advanced, hence the third draw below.
    pillow->stopAnimation();
    bed->draw(nullptr); // starts the frame timer
    CFakeTime::getInstance()->ms += 100;
    bed->draw(nullptr); // the bed advances to frame 1
    EXPECT_EQ(bed->currentFrameset()->currentIndex(), 1);
    bed->draw(nullptr);
    EXPECT_EQ(bed->shownFrame(), 1);
    EXPECT_EQ(pillow->currentFrameset()->currentIndex(), 1);

    bed->stopAnimation();
    EXPECT_FALSE(bed->currentFrameset()->isPlaying());

    const uint32_t now = CFakeTime::getInstance()->ms;
    bed->setFrameAt(1, 0);
    EXPECT_EQ(bed->currentFrameset()->frameTimer().startTime, now) << "time 0 is the game clock's now";
    EXPECT_EQ(pillow->currentFrameset()->frameTimer().startTime, now);
}

TEST_F(DrawTest, SetSpriteReplacesTheCopyAndAnUnknownNameEndsTheProgram) {
    CMapEntity* thing = make("TTHING");
    thing->setSprite("TPILLOW");
    EXPECT_EQ(thing->sprite()->name(), "TPILLOW");
    // An unknown sprite name is fatal here, unlike an unknown frameset name, which falls back to
    // the first one.
    testing_support::expectFatal([&] { thing->setSprite("GHOST"); },
                                 "Cannot create TSSprite copy, TSSprite GHOST not found!");
}

// ---------------------------------------------------------------------------------------------------------
// Effects

TEST_F(DrawTest, BouncePulseRisesPastTheAmplitudeFallsBelowOneAndEndsAtOne) {
    CMapEntity* thing = make("TTHING");
    std::vector<float> scales;
    // The limit of 40 keeps a pulse that does not finish from hanging the test; the assertion
    // after the loop then reports it.
    for (int i = 0; i < 40 && !thing->isPulseDone(); ++i) {
        thing->pulseScale(0.2f, 2);
        scales.push_back(thing->scale());
    }
    ASSERT_TRUE(thing->isPulseDone());
    EXPECT_EQ(thing->scale(), 1.0f);
    EXPECT_NEAR(scales[0], 1.05f, 1e-5f) << "0.05 per 20 ms";
    // Two rises to at least 1.2, each followed by a fall below 1.
    int peaks = 0, dips = 0;
    bool rising = true;
    for (size_t i = 1; i < scales.size(); ++i) {
        if (rising && scales[i] < scales[i - 1]) {
            EXPECT_GE(scales[i - 1], 1.2f - 1e-5f);
            ++peaks;
            rising = false;
        } else if (!rising && scales[i] > scales[i - 1]) {
            EXPECT_LT(scales[i - 1], 1.0f);
            ++dips;
            rising = true;
        }
    }
    EXPECT_EQ(peaks, 2);
    // Only a lower bound, because the last fall ends in a jump to exactly 1, which counts as a
    // rise only if the sample before it was below 1.
    EXPECT_GE(dips, 1);

    CMapEntity* once = make("TTHING");
    once->pulseScale(0.2f, 0);
    EXPECT_TRUE(once->isPulseDone()) << "a count of 0 ends at the first call";
    EXPECT_EQ(once->scale(), 1.0f);

    CMapEntity* endless = make("TTHING");
    for (int i = 0; i < 200; ++i)
        endless->pulseScale(0.2f, -1);
    EXPECT_FALSE(endless->isPulseDone());
    endless->resetScale();
    EXPECT_EQ(endless->scale(), 1.0f);
}

// The values are clamped at both ends: 0.5 + 0.25 is cut to 0.6, and 0.1 - 0.25 to 0. The seventh
// update shows that no second rise starts by itself.
TEST_F(DrawTest, HighlightRisesToTheTopFallsToZeroAndStaysUntilRestarted) {
    CMapEntity* bed = make("TBED");
    CMapEntity* pillow = bed->findChildByKind(kPillowKind);
    std::vector<float> values;
    for (int i = 0; i < 7; ++i) {
        bed->updateHighlight(0.25f, 0.6f, true);
        values.push_back(bed->highlight());
    }
    const float expected[] = {0.25f, 0.5f, 0.6f, 0.35f, 0.1f, 0.0f, 0.0f};
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR(values[i], expected[i], 1e-5f) << "update " << i;
    EXPECT_NEAR(pillow->highlight(), 0.0f, 1e-5f) << "recursive";

    bed->restartHighlight();
    bed->updateHighlight(0.25f, 0.6f, false);
    EXPECT_NEAR(bed->highlight(), 0.25f, 1e-5f);
    EXPECT_NEAR(pillow->highlight(), 0.0f, 1e-5f) << "restarted but not updated";
}

TEST_F(DrawTest, PopInShrinksToNaturalSizeWhileFadingIn) {
    CMapEntity* thing = make("TTHING");
    thing->startPopIn();
    thing->updatePopIn(0.1f);
    EXPECT_NEAR(thing->scale(), 1.3f, 1e-5f);
    EXPECT_NEAR(thing->alpha(), 0.25f, 1e-5f);
    // More steps than needed: ten of 0.1 would take the scale from 1.3 far below 1, so both values
    // must stop at exactly 1.
    for (int i = 0; i < 10; ++i)
        thing->updatePopIn(0.1f);
    EXPECT_EQ(thing->scale(), 1.0f);
    EXPECT_EQ(thing->alpha(), 1.0f);
}

// ---------------------------------------------------------------------------------------------------------
// Motion

TEST_F(DrawTest, MovesCarryContentsButAWornOutEntityStaysBehind) {
    CMapEntity* bed = make("TBED", 100, 100);
    CMapEntity* pillow = bed->findChildByKind(kPillowKind);
    pillow->setRelativeX(10, false);
    EXPECT_EQ(pillow->x(), 110);

    // Cleared first so that the true checked below comes from the moves and not from building the
    // entities.
    collisionRequested = false;
    CGlobals::getInstance()->speedFactor = 2.0f;
    // Distances are multiplied by the speed factor: 100 + 3 x 2 = 106 and 100 - 1 x 2 = 98, and
    // the pillow shifts by the same 6, from 110 to 116.
    bed->moveX(3.0f);
    bed->moveY(-1.0f);
    EXPECT_TRUE(collisionRequested);
    EXPECT_EQ(bed->x(), 106);
    EXPECT_EQ(bed->y(), 98);
    EXPECT_EQ(pillow->x(), 116);
    EXPECT_EQ(pillow->relativeX(), 10) << "motion leaves offsets alone";

    // The worn-out bed stays at 106 while the pillow goes on by 5 x 2 to 126. The pillow's offset
    // is still 10, so the two are out of step until the next setPosition puts it back.
    bed->setDurability(0);
    bed->moveX(5.0f);
    EXPECT_EQ(bed->x(), 106);
    EXPECT_EQ(pillow->x(), 126) << "contents with durability still move";

    bed->setPosition(0, 0);
    EXPECT_EQ(pillow->x(), 10) << "a content is put back on its container's position plus its offset";
    pillow->setPosition(500, 500);
    EXPECT_EQ(pillow->x(), 10);
    EXPECT_EQ(pillow->y(), 0);
    pillow->setRelativeY(4, false);
    EXPECT_EQ(pillow->y(), 4);
}

} // namespace
