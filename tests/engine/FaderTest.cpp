/*
 * Checks how a fade advances, where it stops and what it does to the picture. The fixture fixes
 * the frame time at 20 ms, so an update normally moves the alpha by 20 divided by the duration,
 * and the tests count updates until the fader is done. A derived fixture adds a headless window
 * and compares the pixels drawn with the grey that the alpha predicts.
 */
#include "EntityTestSupport.h"

#include <KGraphic.h>
#include <KWindow.h>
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
    // Members are built in declaration order, and this flag exists to run the call between the
    // world and the fader. Moved below the fader, it would come too late.
    bool spriteReady = addEmptySprite(world);
    CMapEntity_Fader fader{0, 0, false};
    Fader() {
        // The samples are all equal, so their average is 20 ms too.
        CGlobals::getInstance()->samples.assign(7, 20);
        CGlobals::getInstance()->paused = false;
    }
    // The flag is global and outlives the fixture, so a test that pauses must not pass that on to
    // the next.
    ~Fader() override { CGlobals::getInstance()->paused = false; }

    // Counts the update that finishes the fade. A fader that never finishes gives -1 at the limit,
    // which fails the comparison instead of hanging the test.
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
    // 1000 ms at 20 ms a frame: 50 steps of 0.02.
    EXPECT_EQ(updatesUntilDone(), 50);
    EXPECT_FLOAT_EQ(fader.lastStep(), 0.02f);
    // Compared exactly on purpose: fifty float additions of 0.02 need not sum to 1, so the fader
    // has to clamp its last step.
    EXPECT_EQ(fader.fadeAlpha(), 1.0f) << "ends exactly at black";
    fader.update();
    EXPECT_EQ(fader.fadeAlpha(), 1.0f) << "and stays there";

    // The same fader is used again, so start must also clear the finished state.
    fader.start(CMapEntity_Fader::FadeIn);
    EXPECT_FALSE(fader.isDone());
    EXPECT_EQ(updatesUntilDone(), 50);
    EXPECT_EQ(fader.fadeAlpha(), 0.0f);
}

TEST_F(Fader, StepFollowsTheFrameTimeAndTheDuration) {
    struct Case {
        int32_t frameMs;
        bool paused;
        uint32_t duration;
        uint8_t direction;
        int updates;
    } cases[] = {
        {40, false, 1000, CMapEntity_Fader::FadeOut, 24}, // twice the frame time: half the steps
        {20, false, 2000, CMapEntity_Fader::FadeOut, 100},
        {20, true, 100, CMapEntity_Fader::FadeOut, 100}, // paused: a step of 1 ms
        {20, false, 10, CMapEntity_Fader::FadeOut, 1},   // shorter than one frame: done at once
        // Steps of exactly a quarter: the fourth lands on 1 (or 0) itself, which still counts as a step.
        {20, false, 80, CMapEntity_Fader::FadeOut, 4},
        {20, false, 80, CMapEntity_Fader::FadeIn, 4},
    };
    // In the paused row the 20 ms samples would give 100 / 20 = 5 updates; the 1 ms step makes it
    // 100.
    for (const Case& c : cases) {
        CGlobals::getInstance()->samples.assign(7, c.frameMs);
        CGlobals::getInstance()->paused = c.paused;
        fader.setDuration(c.duration);
        fader.start(c.direction);
        EXPECT_EQ(updatesUntilDone(), c.updates)
            << c.frameMs << " ms, duration " << c.duration << ", direction " << int(c.direction);
    }
}

TEST_F(Fader, StartAndDurationRules) {
    fader.setDuration(500);
    fader.setDuration(0);
    EXPECT_EQ(fader.fadeDuration(), 500u) << "0 is ignored";
    fader.start(CMapEntity_Fader::FadeOut);
    // Runs the fade to its end, so that the restart below begins from an alpha other than 0.
    updatesUntilDone();
    ASSERT_EQ(fader.fadeAlpha(), 1.0f);
    fader.start(CMapEntity_Fader::FadeOut);
    EXPECT_EQ(fader.fadeAlpha(), 0.0f) << "a fade out restarts from 0";
    // One step at the duration kept from above: 20 / 500 = 0.04, the alpha that the next start has
    // to preserve.
    fader.update();
    fader.start(7);
    EXPECT_FLOAT_EQ(fader.fadeAlpha(), 0.04f) << "another direction keeps the alpha";
    EXPECT_EQ(fader.direction(), 7);

    // Cloned in mid-fade, so the copy must carry direction, alpha and duration, not the starting
    // values of a new fader.
    std::unique_ptr<CMapEntity> copy = fader.clone();
    auto* copied = dynamic_cast<CMapEntity_Fader*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->direction(), 7);
    EXPECT_FLOAT_EQ(copied->fadeAlpha(), 0.04f);
    EXPECT_EQ(copied->fadeDuration(), 500u);
}

// The fade drawn over a white playfield in the headless window, read back pixel by pixel.
struct FaderPixels : Fader {
    KWindow window;
    // Done in SetUp because ASSERT_TRUE needs a void function and cannot stand in a constructor;
    // if it fails here, the test body is skipped.
    void SetUp() override { ASSERT_TRUE(window.createGameWindow(800, 600, 32, true, "Plumora")); }

    std::vector<uint32_t> drawnOverWhite() {
        KGraphic screen;
        screen.fillRect(-0.5f, -0.5f, 800, 600, 1, 1, 1, 1);
        fader.draw(&screen);
        std::vector<uint32_t> pixels;
        // ASSERT_TRUE cannot be used in a function that returns a value. The caller's size check
        // stops the test if the read gave too few pixels.
        EXPECT_TRUE(window.readPixels(pixels));
        return pixels;
    }
};

TEST_F(FaderPixels, TheWholePlayfieldDarkensByTheFadesAlpha) {
    struct Case {
        const char* what;
        uint8_t direction;
        int updates;
        int grey; // each of red, green and blue
    } cases[] = {
        {"fade out just started", CMapEntity_Fader::FadeOut, 0, 255},
        {"a fifth of the way to black", CMapEntity_Fader::FadeOut, 10, 204},
        {"fade in just started: black", CMapEntity_Fader::FadeIn, 0, 0},
        {"fade in four fifths done", CMapEntity_Fader::FadeIn, 40, 204},
    };
    // Over white the grey is 255 * (1 - alpha). Ten steps of 0.02 out from 0, or forty in from 1,
    // both leave an alpha of 0.2, hence 204.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The third row follows a fade stopped at 0.2 yet expects black, so starting a fade in
        // must reset the alpha to 1.
        fader.start(c.direction);
        for (int i = 0; i < c.updates; ++i)
            fader.update();
        const std::vector<uint32_t> pixels = drawnOverWhite();
        ASSERT_EQ(pixels.size(), 800u * 600u);
        // The four corners and a point in the middle stand for the whole playfield; a fade one row
        // or column short would miss a corner.
        for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {0, 599}, {799, 599}, {400, 300}}) {
            // Pixels are stored row by row, 800 to a row: (799, 599) is index 479999, the last
            // one.
            const uint32_t p = pixels[size_t(y) * 800 + size_t(x)];
            const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
            // Blending may round either way, so red may be off by one, but green and blue must
            // equal it for the result to be a true grey.
            EXPECT_NEAR(r, c.grey, 1) << "at " << x << ", " << y;
            EXPECT_EQ(g, r);
            EXPECT_EQ(b, r);
        }
    }
}

} // namespace
