#include "EntityTestSupport.h"

#include <core/Timing.h>
#include <engine/Fader.h>

namespace {

// The fader's sprite, added before the fader is built.
bool addEmptySprite(engine_test::EntityWorld& world) {
    auto sprite = std::make_unique<TSSprite>("EMPTY");
    auto frames =
        std::make_unique<TSFrameset>("fader_empty.png", "FRAMESET1", true, true, false, false, false);
    frames->addFrame(TSFrame("F0", 0, 0, 1, 1, 100, 0, 0, 0, 0));
    sprite->addFrameset(std::move(frames));
    world.sprites->add(std::move(sprite));
    return true;
}

struct Fader : testing::Test {
    engine_test::EntityWorld world;
    bool spriteReady = addEmptySprite(world);
    CMapEntity_Fader fader{0, 0, false};
    Fader() {
        CGlobals::getInstance()->samples.assign(7, 20);
        CGlobals::getInstance()->paused = false;
    }
    ~Fader() override { CGlobals::getInstance()->paused = false; }

    int updatesUntilDone(int limit = 10000) {
        for (int n = 1; n <= limit; ++n) {
            fader.update();
            if (fader.isDone()) return n;
        }
        return -1;
    }
};

TEST_F(Fader, APrototypeStartsBlackAndAtRest) {
    EXPECT_EQ(fader.typeId(), 88);
    EXPECT_EQ(fader.name(), "FADER");
    EXPECT_EQ(fader.depth(), 15) << "over every entity";
    EXPECT_EQ(fader.direction(), CMapEntity_Fader::FadeIn);
    EXPECT_EQ(fader.fadeAlpha(), 1.0f);
    EXPECT_EQ(fader.fadeDuration(), 1000u);
    EXPECT_FALSE(fader.isDone());
}

TEST_F(Fader, OneSecondAtTwentyMillisecondsAFrameTakesFiftySteps) {
    fader.start(CMapEntity_Fader::FadeOut);
    EXPECT_EQ(fader.fadeAlpha(), 0.0f);
    const int out = updatesUntilDone();
    EXPECT_FLOAT_EQ(fader.lastStep(), 0.02f);
    EXPECT_GE(out, 49);
    EXPECT_LE(out, 50);
    EXPECT_EQ(fader.fadeAlpha(), 1.0f) << "ends exactly at black";
    fader.update();
    EXPECT_EQ(fader.fadeAlpha(), 1.0f) << "and stays there";

    fader.start(CMapEntity_Fader::FadeIn);
    EXPECT_FALSE(fader.isDone());
    const int in = updatesUntilDone();
    EXPECT_GE(in, 49);
    EXPECT_LE(in, 50);
    EXPECT_EQ(fader.fadeAlpha(), 0.0f);
}

TEST_F(Fader, StepFollowsTheFrameTimeAndTheDuration) {
    struct Case {
        int32_t frameMs;
        bool paused;
        uint32_t duration;
        int minUpdates, maxUpdates;
    } cases[] = {
        {40, false, 1000, 24, 25}, // twice the frame time: half the steps
        {20, false, 2000, 99, 100},
        {20, true, 100, 99, 100}, // paused: a step of 1 ms
        {20, false, 10, 1, 1},    // shorter than one frame: done at once
    };
    for (const Case& c : cases) {
        CGlobals::getInstance()->samples.assign(7, c.frameMs);
        CGlobals::getInstance()->paused = c.paused;
        fader.setDuration(c.duration);
        fader.start(CMapEntity_Fader::FadeOut);
        const int n = updatesUntilDone();
        EXPECT_GE(n, c.minUpdates) << c.frameMs << " ms, duration " << c.duration;
        EXPECT_LE(n, c.maxUpdates) << c.frameMs << " ms, duration " << c.duration;
    }
}

TEST_F(Fader, StartAndDurationRules) {
    fader.setDuration(500);
    fader.setDuration(0);
    EXPECT_EQ(fader.fadeDuration(), 500u) << "0 is ignored";
    fader.start(CMapEntity_Fader::FadeOut);
    updatesUntilDone();
    ASSERT_EQ(fader.fadeAlpha(), 1.0f);
    fader.start(CMapEntity_Fader::FadeOut);
    EXPECT_EQ(fader.fadeAlpha(), 0.0f) << "a fade out restarts from 0";
    fader.update();
    fader.start(7);
    EXPECT_FLOAT_EQ(fader.fadeAlpha(), 0.04f) << "another direction keeps the alpha";
    EXPECT_EQ(fader.direction(), 7);

    std::unique_ptr<CMapEntity> copy = fader.clone();
    auto* copied = dynamic_cast<CMapEntity_Fader*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->direction(), 7);
    EXPECT_FLOAT_EQ(copied->fadeAlpha(), 0.04f);
    EXPECT_EQ(copied->fadeDuration(), 500u);
}

} // namespace
