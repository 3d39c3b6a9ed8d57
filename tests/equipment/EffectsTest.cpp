// Particles, captions, puffs, letters and bubbles move, grow, fade and remove themselves; the scenery stands
// where the level puts it, and the notice board shows the day's number.
#include "TestWard.h"

#include <core/BitmapFont.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <equipment/Captions.h>
#include <equipment/Particles.h>
#include <equipment/Scenery.h>

#include <algorithm>
#include <cmath>

namespace {

// Runs short-lived effects through a ward level one frame at a time and checks how position, scale
// and alpha change until the entity removes itself. Tests that need movement load a level, spawn
// an entity into it, step frames and read the entity or its controller. The level holds what was
// spawned, while the fixture keeps a reference that reads null once the entity is gone, so a raw
// pointer from spawn() may be used only while alive() holds. The prototype and scenery tests need
// no level and look at fresh factory copies instead.
class Effects : public TestWard {
protected:
    // A ward with nothing but the cursor.
    void loadEmptyWard() { loadOwnLevel("<entity name=\"KURZOR\" x=\"400\" y=\"500\"/>", nullptr); }
    // A new entity of that name at (x, y), added to the level as its creators do.
    CMapEntity* spawn(const std::string& name, float x, float y) {
        // After release() no smart pointer here holds the entity; addEntity hands it to the level,
        // so a test must not delete it.
        CMapEntity* e = CMapEntitiesFactory::getInstance()->createEntity(name).release();
        e->setPosition(x, y);
        app.level()->entities()->addEntity(e);
        // Only the latest spawn is watched. After a second spawn, alive() and framesUntilGone()
        // say nothing about the first entity.
        watched = e;
        return e;
    }
    bool alive() const { return watched.get() != nullptr; }
    // Frames until the watched entity is gone (at most limit).
    int framesUntilGone(int limit) {
        // A return value equal to limit can mean that the entity is still there, so callers pass a
        // limit well above the upper bound they expect.
        int n = 0;
        while (alive() && n < limit) {
            frame();
            ++n;
        }
        return n;
    }
    EntityRef<CMapEntity> watched;
};

} // namespace

TEST_F(Effects, ParticleCopiesStartAtTheirPrototypeAlpha) {
    ensurePrototypes();
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    struct Case {
        const char* name;
        float alpha;
        int32_t mode;
        int32_t depth;
    } const cases[] = {
        {"STARPARTICLE", 1.0f, CMapEntity_Particle::kBurst, 8},
        {"REDSTARPARTICLE", 0.65f, CMapEntity_Particle::kRisingSway, 2},
        {"WHITEPARTICLE", 0.6f, CMapEntity_Particle::kRisingSway, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy is never put into a level or updated, so the values read below are the ones it
        // starts with.
        auto made = factory->createEntity(c.name);
        auto* particle = dynamic_cast<CMapEntity_Particle*>(made.get());
        ASSERT_NE(particle, nullptr);
        EXPECT_FLOAT_EQ(particle->alpha(), c.alpha);
        EXPECT_EQ(particle->motionMode, c.mode);
        EXPECT_EQ(particle->kind(), 29);
        EXPECT_EQ(particle->depth(), c.depth);
    }
}

// A red star of a perk icon shows and rises until it has faded, instead of going at its first update.
TEST_F(Effects, ARisingParticleRisesSwaysGrowsThenFadesAway) {
    loadEmptyWard();
    CMapEntity* star = spawn("REDSTARPARTICLE", 300, 300);
    frame();
    ASSERT_TRUE(alive());
    // The speed may lie anywhere from 0.5 to 1.4, so the expected position is worked out from the
    // controller's own value.
    const float speed = dynamic_cast<CParticleController*>(star->controller())->verticalSpeed;
    EXPECT_GE(speed, 0.5f);
    EXPECT_LE(speed, 1.4f);
    EXPECT_NEAR(star->y(), 300.0f - speed, 1e-4);
    // The sway is a sine of four times the new height in degrees. At speed 1 the star is at y 299,
    // 4 * 299 = 1196 degrees, which equals 116, and x becomes about 300.9.
    EXPECT_NEAR(star->x(), 300.0f + std::sin(4.0f * star->y() * 3.14159265f / 180.0f), 1e-3);
    EXPECT_NEAR(star->scale(), 1.02f, 1e-5);
    // No fade during the first 1000 ms of game time.
    for (int i = 0; i < 49; ++i)
        frame();
    EXPECT_FLOAT_EQ(star->alpha(), 0.65f);
    // Two updates instead of one, so that the test does not depend on which side of the 1000 ms
    // mark the first of them falls.
    frame();
    frame();
    EXPECT_LT(star->alpha(), 0.65f);
    // Then 0.02 an update: about 33 more updates.
    const int more = framesUntilGone(100);
    // 0.65 / 0.02 gives 32.5, so 33 fading updates in all. One or two of them have already run
    // above, which leaves about 31 or 32.
    EXPECT_GE(more, 30);
    EXPECT_LE(more, 34);
}

TEST_F(Effects, ABurstParticleFallsUnderGravityAndSpinsAgainstItsWay) {
    loadEmptyWard();
    for (int seed : {1, 2, 3, 4}) {
        SCOPED_TRACE(seed);
        // Seeding before the spawn makes whatever is drawn from std::rand() repeatable for each of
        // the four sparks.
        std::srand(seed);
        CMapEntity* spark = spawn("STARPARTICLE", 400, 300);
        frame();
        auto* c = dynamic_cast<CParticleController*>(spark->controller());
        ASSERT_NE(c, nullptr);
        EXPECT_LE(spark->scale(), 1.0f);
        EXPECT_GE(spark->scale(), 0.4f);
        // Upwards at first, then ever faster downwards up to 3 an update.
        EXPECT_LT(spark->y(), 300.0f);
        float lastY = spark->y();
        float lastAngle = spark->sprite()->angle();
        // Read after the first frame, when the controller has its speed. A speed of exactly 0
        // counts as moving right.
        const bool right = c->horizontalSpeed >= 0.0f;
        float fastestFall = 0.0f;
        // The spark is still there after these updates: about 50 of them fade it by 0.012 each,
        // which leaves an alpha near 0.4. The pointer therefore stays valid throughout the loop.
        for (int i = 0; i < 100; ++i) {
            frame();
            // Screen y grows downwards, so a positive difference is a fall. The largest one shows
            // the speed at which gravity stops adding.
            fastestFall = std::max(fastestFall, spark->y() - lastY);
            // Moving right must turn the angle down on each update. Moving left only requires that
            // it does not go down.
            EXPECT_EQ(spark->sprite()->angle() < lastAngle, right);
            lastY = spark->y();
            lastAngle = spark->sprite()->angle();
        }
        EXPECT_NEAR(fastestFall, 3.0f, 1e-3);
        EXPECT_GT(spark->y(), 300.0f);
        // Fading from 1000 ms on by 0.012 an update: gone about 83 updates later.
        const int total = 101 + framesUntilGone(200);
        // 101 counts the first frame and the 100 of the loop. About 50 updates pass before the
        // fade and 1 / 0.012 takes 84 more, so roughly 134 in total.
        EXPECT_GE(total, 132);
        EXPECT_LE(total, 136);
    }
}

TEST_F(Effects, CaptionsAndHeartsRiseGrowAndGoAfterAbout200Updates) {
    loadEmptyWard();
    for (const char* name : {"NAPISCURED", "NAPISLOST", "SRDCE", "MODRESRDCE"}) {
        SCOPED_TRACE(name);
        CMapEntity* caption = spawn(name, 300, 300);
        frame();
        EXPECT_NEAR(caption->alpha(), 0.995f, 1e-5);
        EXPECT_NEAR(caption->y(), 299.5f, 1e-4);
        EXPECT_NEAR(caption->scale(), 1.012f, 1e-5);
        // Alpha loses 0.005 an update from the very first one, so 0.995 / 0.005 leaves about 199
        // updates.
        const int more = framesUntilGone(400);
        EXPECT_GE(more, 197);
        EXPECT_LE(more, 200);
    }
}

TEST_F(Effects, PuffsAndLettersFadeOnlyOnceTheirTimeHasCome) {
    loadEmptyWard();
    struct Case {
        const char* name;
        float scaleAfterOne;
        int fadeUpdates; // after the first fading one
    } const cases[] = {{"PRACH", 1.02f, 49}, {"Z", 0.306f, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMapEntity* puff = spawn(c.name, 300, 300);
        frame();
        ASSERT_TRUE(alive());
        EXPECT_NEAR(puff->scale(), c.scaleAfterOne, 1e-5);
        const float rise = dynamic_cast<CPrachController*>(puff->controller())->riseSpeed;
        EXPECT_NEAR(puff->y(), 300.0f - rise, 1e-4);
        // A copy's alpha is unset, and stays so until the fade begins: it is never removed meanwhile.
        for (int i = 0; i < 49; ++i)
            frame();
        EXPECT_FLOAT_EQ(puff->alpha(), -1.0f);
        ASSERT_TRUE(alive());
        frame();
        frame();
        // Once the fade begins, alpha counts down from 1 and not from the unset -1. One or two
        // steps later it must therefore lie just below 1.
        EXPECT_LT(puff->alpha(), 1.0f);
        EXPECT_GT(puff->alpha(), 0.9f);
        const int more = framesUntilGone(200);
        // The two frames above may hold one or two fading updates, hence the slack: 47 to 50 more
        // for PRACH, 31 to 34 for Z.
        EXPECT_GE(more, c.fadeUpdates - 2);
        EXPECT_LE(more, c.fadeUpdates + 1);
    }
}

TEST_F(Effects, APuffWithItsOwnVelocityMovesByIt) {
    loadEmptyWard();
    auto* puff = dynamic_cast<CMapEntity_Prach*>(spawn("PRACH", 300, 300));
    // Set before the first frame, so the very first update already uses it. The expected y is 300
    // + 1.5 alone, with no rise taken off.
    puff->velocityX = 2.0f;
    puff->velocityY = 1.5f;
    frame();
    EXPECT_NEAR(puff->x(), 302.0f, 1e-4);
    EXPECT_NEAR(puff->y(), 301.5f, 1e-4);
}

TEST_F(Effects, ABubbleRisesAndComesBackAtTheBottom) {
    loadEmptyWard();
    // Starting at y 2 puts the bubble so near the top edge that six updates are enough to carry it
    // over.
    CMapEntity* bubble = spawn("BUBLINA", 300, 2);
    frame();
    EXPECT_FLOAT_EQ(bubble->alpha(), 1.0f);
    EXPECT_GE(bubble->scale(), 0.3f);
    EXPECT_LE(bubble->scale(), 1.0f);
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_GT(bubble->y(), 460.0f);
    EXPECT_FLOAT_EQ(bubble->x(), 300.0f);
    // Far longer than the life of the particles, captions and puffs above: a bubble does not fade
    // out with time.
    for (int i = 0; i < 2000; ++i)
        frame();
    EXPECT_TRUE(alive());
}

// In a pause (speed factor 0, game clock standing) a spark only sways; one already fading fades on, one
// whose time has not come does not start.
TEST_F(Effects, InAPauseOnlyThePerUpdateStepsGoOn) {
    loadEmptyWard();
    CMapEntity* fadingStar = spawn("WHITEPARTICLE", 300, 300);
    // 52 frames take this star past the 1000 ms mark, so it is already fading when the pause
    // begins, while the next star gets a single frame.
    for (int i = 0; i < 52; ++i)
        frame();
    CMapEntity* freshStar = spawn("WHITEPARTICLE", 300, 300);
    frame();
    CGlobals::getInstance()->speedFactor = 0.0f;
    CGlobals::getInstance()->paused = true;
    const float y = fadingStar->y();
    const float fadingAlpha = fadingStar->alpha();
    const float freshAlpha = freshStar->alpha();
    for (int i = 0; i < 10; ++i) {
        app.level()->update();
        app.level()->draw(true, sharedGraphic);
    }
    // Movement is multiplied by the speed factor and stops at 0, but the fade step is not, so
    // alpha goes on falling.
    EXPECT_FLOAT_EQ(fadingStar->y(), y);
    EXPECT_LT(fadingStar->alpha(), fadingAlpha);
    EXPECT_FLOAT_EQ(freshStar->alpha(), freshAlpha);
    // CGlobals is one object for the whole process, so a pause left on would reach the tests that
    // follow.
    CGlobals::getInstance()->paused = false;
}

TEST_F(Effects, SceneryStandsAtItsDepth) {
    ensurePrototypes();
    struct Case {
        const char* name;
        int32_t depth;
        bool animated;
        int32_t useX;
    } const cases[] = {
        {"NOTES", 0, false, 0},       {"KUKATKO", 4, false, 0},          {"PARROT", -1, true, 0},
        {"MASOZRAVKA", -1, false, 0}, {"CLINIC1STUL", 0, true, 32},      {"CLINIC4STUL", 0, true, 32},
        {"PROPADLINA", 0, false, 32}, {"CLINIC4UPGRADE1", -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto made = CMapEntitiesFactory::getInstance()->createEntity(c.name);
        auto* prop = dynamic_cast<CMapEntity_Game*>(made.get());
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(prop->depth(), c.depth);
        // No update has run yet, so this tells whether a new copy starts out playing.
        EXPECT_EQ(prop->currentFrameset()->isPlaying(), c.animated);
        EXPECT_EQ(prop->usePointX(), c.useX);
    }
}

TEST_F(Effects, TheNoticeBoardShowsTheDayNumber) {
    struct Case {
        const char* level;
        std::string shown;
        float alpha; // -1: unset, the font keeps the colour it had
        float blue;
    } const cases[] = {{"Day 12", "12", 0.5f, 0.64f},
                       {"Day 7", "7", 1.0f, 0.64f},
                       {"Day", "", 1.0f, 0.64f},
                       {"Day 3", "3", -1.0f, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The ward is the second level in the list, index 1, which is what goTo(1) opens below.
        writeProgramFolder(
            program,
            {LevelSpec("menu"), LevelSpec("ward", 0, false, "<entity name=\"NOTES\" x=\"100\" y=\"50\"/>")});
        // Written after the folder is set up and before the game starts, so that the ward carries
        // this case's name when it is loaded.
        program.write("data/maps/medium/ward_defs.xml",
                      std::string("<leveldef><level tiledef=\"tiles.xml\" name=\"") + c.level +
                          "\"/></leveldef>\n");
        KPaths::setModulePath(program.path());
        app.startNewGame();
        goTo(1);
        // The module path is global. It goes back to the build folder as soon as the level is
        // loaded.
        KPaths::setModulePath(testing_support::buildDir());
        CMapEntity* board = first<CMapEntity_Notes>();
        ASSERT_NE(board, nullptr);
        board->setAlpha(c.alpha, false);
        fonts()->selectFont("bed");
        // The font keeps its colour between draws. A known colour set first shows whether the
        // board applied its own: with alpha -1 the glyphs must still have blue 0.3 and alpha 0.4.
        fonts()->currentFont()->setColor(0.1f, 0.2f, 0.3f, 0.4f);
        std::vector<CBitmapFont::GlyphDraw> glyphs;
        CBitmapFont::setDrawRecorder([&](const CBitmapFont::GlyphDraw& g) { glyphs.push_back(g); });
        board->drawOverlay(sharedGraphic);
        // The recorder refers to the local glyph list, so it must be taken off before that list
        // goes out of scope.
        CBitmapFont::setDrawRecorder(nullptr);
        std::string text;
        for (const auto& g : glyphs)
            text += static_cast<char>(g.character);
        EXPECT_EQ(text, c.shown);
        for (const auto& g : glyphs) {
            EXPECT_GE(g.y, 110 - 30);
            EXPECT_LE(g.y, 110 + 10);
            EXPECT_FLOAT_EQ(g.b, c.blue);
            EXPECT_FLOAT_EQ(g.a, c.alpha == -1.0f ? 0.4f : c.alpha);
        }
        // A level name without a number draws no glyphs, and front() must not be called on an
        // empty vector.
        if (!glyphs.empty()) {
            // Centred between board x + 30 and board x + 60.
            const int left = glyphs.front().x;
            // The middle of the range 130 to 160 is 145, so centred text must begin left of it,
            // and not before 130 if it fits.
            EXPECT_GE(left, 130);
            EXPECT_LT(left, 145);
        }
    }
}
