// The world map's pieces as their prototypes build them, and the scenery that moves: clouds, the plane and
// its smoke, the chimney's smoke and the periscope.
#include "MenuWorld.h"

#include <engine/Sprite.h>
#include <equipment/Particles.h>
#include <screens/MapScenery.h>
#include <screens/WorldMap.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the world map's pieces in two ways: fresh from the factory against a table of what each
// prototype must hold, and placed in a small level where they are watched frame by frame. The
// moving tests call startOnMap first, because find and all search the level being played. A frame
// is one 20 ms step of the fake clock, so waits are counted in frames or skipped by pushing that
// clock on. Where a wait, size or place varies from run to run, the tests check its bounds instead
// of one value.
class MapScenery : public MenuWorld {
protected:
    // The pause flag sits in a global singleton and outlives the level, so it is cleared even when
    // a failed assertion ended the test early.
    void TearDown() override {
        CGlobals::getInstance()->paused = false;
        MenuWorld::TearDown();
    }
    // A map level holding these entity elements, built and bound.
    void startOnMap(const std::string& entities) {
        // The map is the second level, hence goTo(1). The frame run after the switch means every
        // entity has had one update before the test looks at it.
        startGame({LevelSpec("menu"), LevelSpec("map", 0, false, entities + entityXml("KURZOR", 300, 300))});
        goTo(1);
        frame();
    }
    // Dead entities are skipped, so the sizes of two results can be subtracted to count new puffs,
    // provided none died in between.
    std::vector<CMapEntity*> all(const std::string& name) const {
        std::vector<CMapEntity*> found;
        for (CMapEntity* e : level()->entities())
            if (e->name() == name && !e->isDead()) found.push_back(e);
        return found;
    }
};

// The sprite has its own column because it can differ from the entity's name: PLAYBUTTON draws
// PLAYICO and DOMOVKOUR draws EMPTY. Playing and paused are separate as well: MAPVLNY has a
// playing frameset while the entity itself is paused.
TEST_F(MapScenery, EveryPieceIsBuiltWithItsTypeIdDepthFramesetAndAnimation) {
    const struct {
        const char* name;
        int32_t typeId;
        int32_t depth;
        const char* sprite;
        const char* frameset;
        bool playing;
        bool paused;
    } cases[] = {
        {"MAPSTAR", 381, 5, "MAPSTAR", "FRAMESET1", true, false},
        {"MAPCLINIC1", 317, 2, "MAPCLINIC1", "FRAMESET1", false, true},
        {"MAPCLINIC2", 318, 2, "MAPCLINIC2", "FRAMESET1", false, true},
        {"MAPCLINIC3", 326, 3, "MAPCLINIC3", "FRAMESET1", false, true},
        {"MAPCLINIC4", 327, 2, "MAPCLINIC4", "FRAMESET1", false, true},
        {"PLAYBUTTON", 203, 5, "PLAYICO", "FRAMESET1", false, true},
        {"MAINMENUBUTTON", 357, 5, "MAINMENUICO", "FRAMESET1", false, true},
        {"LEVELCOMPLETED", 201, 4, "LEVELCOMPLETED", "FRAMESET1", false, true},
        {"MAPVLNY", 328, 0, "MAPVLNY", "FRAMESET1", true, true},
        {"MAPAUTICKA", 338, 0, "MAPAUTICKA", "FRAMESET1", true, true},
        {"MAPVLAJKA1", 339, 0, "MAPVLAJKA1", "FRAMESET1", true, true},
        {"MAPVLAJKA2", 340, 4, "MAPVLAJKA2", "FRAMESET1", true, true},
        {"MAPVLAJKA3", 341, 0, "MAPVLAJKA3", "FRAMESET1", true, true},
        {"MAPVLAJKA4", 342, 0, "MAPVLAJKA4", "FRAMESET1", true, true},
        {"MAPMADOVER", 346, 2, "MAPMADOVER", "FRAMESET1", false, true},
        {"MAPCLOUD1", 343, 0, "MAPCLOUD1", "FRAMESET1", true, true},
        {"MAPCLOUD2", 344, 0, "MAPCLOUD2", "FRAMESET1", true, true},
        {"MAPCLOUD3", 345, 0, "MAPCLOUD3", "FRAMESET1", true, true},
        {"MAPAPACIENT", 205, 0, "MAPAPACIENT", "FRAMESET1", true, true},
        {"MAPASESTRA1", 207, 0, "MAPASESTRA1", "FRAMESET1", true, true},
        {"MAPASESTRA2", 208, 0, "MAPASESTRA2", "FRAMESET1", true, true},
        {"MAPADOKTOR", 206, 0, "MAPADOKTOR", "FRAMESET1", true, true},
        {"MAPALETADLO", 204, 4, "MAPALETADLO", "RIGHT", true, false},
        {"MAPRIVER1", 349, 0, "MAPRIVER1", "FRAMESET1", true, true},
        {"MAPRIVER2", 350, 0, "MAPRIVER2", "FRAMESET1", true, true},
        {"MAPRIVERSTONE", 351, 0, "MAPRIVERSTONE", "FRAMESET1", true, true},
        {"MAPKOLECKO1", 352, 3, "MAPKOLECKO1", "FRAMESET1", true, true},
        {"MAPKOLECKO2", 353, 3, "MAPKOLECKO2", "FRAMESET1", true, true},
        {"MAPPERISKOP", 329, 0, "MAPPERISKOP", "FRAMESET1", true, true},
        {"MAPBIRDS", 335, 1, "MAPBIRDS", "FRAMESET1", true, true},
        {"MAPPLANE", 330, 6, "MAPPLANE", "FRAMESET1", true, false},
        {"MAPLODKY", 334, 0, "MAPLODKY", "FRAMESET1", true, true},
        {"MAPEYES", 336, 4, "MAPEYES", "FRAMESET1", true, true},
        {"MAPALIGATOR", 332, 0, "MAPALIGATOR", "FRAMESET1", true, true},
        {"MAPOPICE", 331, 3, "MAPOPICE", "FRAMESET1", true, true},
        {"MAPWINDOW", 337, 2, "MAPWINDOW", "FRAMESET1", true, true},
        {"LETADLOKOUR", 209, 5, "LETADLOKOUR", "FRAMESET1", false, false},
        {"DOMOVKOUR", 354, 3, "EMPTY", "FRAMESET1", true, false},
    };
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    for (const auto& c : cases) {
        // The entity never enters a level; the unique_ptr frees it at the end of each pass.
        std::unique_ptr<CMapEntity> e = factory->createEntity(c.name);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->typeId(), c.typeId) << c.name;
        EXPECT_EQ(e->kind(), 0) << c.name;
        EXPECT_EQ(e->depth(), c.depth) << c.name;
        EXPECT_EQ(e->pathPenalty(), 200) << c.name;
        EXPECT_EQ(e->sprite()->name(), c.sprite) << c.name;
        ASSERT_NE(e->currentFrameset(), nullptr) << c.name;
        EXPECT_EQ(e->currentFrameset()->name(), c.frameset) << c.name;
        EXPECT_EQ(e->currentFrameset()->isPlaying(), c.playing) << c.name;
        EXPECT_EQ(e->isPaused(), c.paused) << c.name;
    }
    EXPECT_FLOAT_EQ(factory->createEntity("MAPCLOUD1")->speed(), 0.25f);
    EXPECT_FLOAT_EQ(factory->createEntity("MAPCLOUD2")->speed(), 0.1f);
    EXPECT_FLOAT_EQ(factory->createEntity("MAPCLOUD3")->speed(), 0.2f);
    // The count belongs to the class, not to one entity, and the table has just built a
    // LEVELCOMPLETED, so it is reset for the tests that follow.
    CMapEntity_LevelCompleted::resetLiveCount();
}

// The wrap is tested after the step and only beyond 800. MAPCLOUD1 moves 0.25: from 799.75 it
// reaches exactly 800 and stays, from 799.8 it reaches 800.05 and goes to -200.
TEST_F(MapScenery, ACloudDriftsByItsSpeedAndComesBackFromTheLeftOnlyOncePastTheEdge) {
    startOnMap(entityXml("MAPCLOUD1", 0, 70) + entityXml("MAPCLOUD2", 0, 90));
    const struct {
        const char* cloud;
        float x;
        float after;
    } cases[] = {
        {"MAPCLOUD1", 100.0f, 100.25f},  {"MAPCLOUD1", 799.75f, 800.0f}, {"MAPCLOUD1", 799.8f, -200.0f},
        {"MAPCLOUD2", 799.95f, -200.0f}, {"MAPCLOUD2", 799.9f, 800.0f},
    };
    for (const auto& c : cases) {
        CMapEntity* cloud = find(c.cloud);
        const float y = cloud->y();
        // Each row sets its own start, so the same cloud serves several rows and one frame is
        // exactly one step.
        cloud->setPosition(c.x, y);
        frame();
        EXPECT_FLOAT_EQ(cloud->x(), c.after) << c.cloud << " from " << c.x;
        EXPECT_EQ(cloud->y(), y);
    }
}

TEST_F(MapScenery, ThePlaneWaitsThenCrossesTrailingSmokeAndStartsAgainFromTheLeftTopAfterAWhile) {
    startOnMap(entityXml("MAPPLANE", 500, 200));
    captureSounds();
    CMapEntity* plane = find("MAPPLANE");
    // The first wait: 1000 to 2499 ms, where the file put the plane.
    int frames = 0;
    // The limit of 200 frames, 4000 ms, lies well above the longest wait, so a plane that never
    // leaves fails the test instead of hanging it.
    while (plane->x() == 500 && frames < 200) {
        frame();
        ++frames;
    }
    EXPECT_GE(frames * 20, 1000);
    // A wait of 2499 ms takes 125 frames, or 2500 ms; the bound allows one frame more.
    EXPECT_LE(frames * 20, 2520);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "AIRPLANE"), 1);
    // The frame that ended the loop already made the first step, from (500, 200).
    EXPECT_EQ(plane->x(), 503);
    EXPECT_EQ(plane->y(), 201);
    // Flying: 3 right and 1 down a step, two puffs every 50 ms at (16, 44) and (53, 23) from the plane.
    const size_t puffsBefore = all("LETADLOKOUR").size();
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(plane->x(), 533);
    EXPECT_EQ(plane->y(), 211);
    const std::vector<CMapEntity*> puffs = all("LETADLOKOUR");
    // Ten frames are 200 ms. A 50 ms period checked every 20 ms gives three pairs if each waits
    // three frames, and four at most.
    EXPECT_GE(puffs.size() - puffsBefore, 6u);
    EXPECT_LE(puffs.size() - puffsBefore, 8u);
    // Every puff stands at (16, 44) or (53, 23) from a place of the plane's track (500 + 3k, 200 + k), as
    // many of one as of the other.
    int tails = 0;
    int wings = 0;
    for (const CMapEntity* puff : puffs) {
        const int x = static_cast<int>(puff->x());
        const int y = static_cast<int>(puff->y());
        // For k = 4 the plane is at (512, 204) and this puff at (528, 248): 12 == 3 * 4. The two
        // conditions describe the parallel lines x = 3y - 216 and x = 3y - 116, so no puff is
        // counted twice. The second half of each demands k > 0, a plane that has left its waiting
        // place.
        if (x - 16 - 500 == 3 * (y - 44 - 200) && y - 44 > 200) ++tails;
        if (x - 53 - 500 == 3 * (y - 23 - 200) && y - 23 > 200) ++wings;
    }
    EXPECT_EQ(tails, static_cast<int>(puffs.size()) / 2);
    EXPECT_EQ(wings, static_cast<int>(puffs.size()) / 2);
    // Past the right edge it stops and waits; the frame that ends the flight still smokes when it is time.
    while (plane->x() < 800)
        frame();
    auto* flight = dynamic_cast<CMapaLetadloController*>(plane->controller());
    ASSERT_NE(flight, nullptr);
    // Setting the timer back 50 ms makes smoke due on the very next frame, whatever part of the
    // period the loop stopped in.
    flight->smokeTimer.startTime = CFakeTime::getInstance()->ms - 50;
    // Puffs last about 200 frames and this flight only about 100, so none dies between the counts
    // and n + 2 is exact.
    const size_t n = all("LETADLOKOUR").size();
    const float stopX = plane->x();
    frame();
    EXPECT_EQ(all("LETADLOKOUR").size(), n + 2);
    EXPECT_EQ(flight->state, CMapaLetadloController::Waiting);
    for (int i = 0; i < 5; ++i)
        frame();
    // Five frames are 100 ms, two smoke periods, so a waiting plane that still smoked would show
    // here.
    EXPECT_EQ(all("LETADLOKOUR").size(), n + 2);
    EXPECT_EQ(plane->x(), stopX);
    // 10 to 25 s later it comes again from (-120, 50).
    frames = 0;
    // 1300 frames are 26 s, just above the longest wait.
    while (plane->x() == stopX && frames < 1300) {
        frame();
        ++frames;
    }
    EXPECT_GE(frames * 20, 10000);
    EXPECT_LE(frames * 20, 25040);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "AIRPLANE"), 2);
    // One step from -120 gives -117 and two give -114, with y at 51 or 52; the bounds accept
    // either.
    EXPECT_LE(plane->x(), -114);
    EXPECT_LE(plane->y(), 52);
}

TEST_F(MapScenery, APuffOfThePlanesSmokeFadesAndGrowsEveryFrameUntilItIsGone) {
    startOnMap(entityXml("LETADLOKOUR", 100, 100));
    CMapEntity* puff = find("LETADLOKOUR");
    for (int i = 0; i < 100; ++i)
        frame();
    // Half the strength is gone after 100 frames, about 0.005 a frame. The tolerance covers the
    // extra frame run by startOnMap.
    EXPECT_NEAR(puff->alpha(), 0.5f, 0.01f);
    EXPECT_NEAR(puff->scale(), 2.2f, 0.02f);
    int frames = 100;
    // The puff is looked up by name each time, as the pointer may no longer be valid once it has
    // faded out.
    while (find("LETADLOKOUR") && frames < 300) {
        frame();
        ++frames;
    }
    EXPECT_EQ(find("LETADLOKOUR"), nullptr);
    EXPECT_GE(frames, 199);
    EXPECT_LE(frames, 202);
}

TEST_F(MapScenery, TheChimneySendsUpAFaintDustPuffEvery220Milliseconds) {
    startOnMap(entityXml("DOMOVKOUR", 104, 66));
    // Puffs are told apart by their life tokens: a new puff may be made where a gone one lay.
    std::vector<std::weak_ptr<const void>> puffs;
    const auto seen = [&](const std::weak_ptr<const void>& token) {
        // Two tokens belong to the same puff when neither orders before the other. This compares
        // ownership, so it still works after the puff is gone, when lock() would give only null.
        return std::any_of(puffs.begin(), puffs.end(), [&](const std::weak_ptr<const void>& p) {
            return !p.owner_before(token) && !token.owner_before(p);
        });
    };
    size_t inTheFirstSecond = 0;
    // Both start beyond the far end of the expected range, so the first puff replaces them.
    float smallest = 1.0f;
    float largest = 0.0f;
    // 1000 frames are 20 s, which at 220 ms a puff gives about 90 puffs.
    for (int i = 0; i < 1000; ++i) {
        frame();
        if (i == 49) inTheFirstSecond = puffs.size();
        // The scan runs every frame because the checks need a puff as it was made; once its token
        // is stored, later frames pass it over.
        for (CMapEntity* e : level()->entities())
            if (auto* dust = dynamic_cast<CMapEntity_Prach*>(e);
                dust && !dust->isDead() && !seen(dust->lifeToken())) {
                puffs.push_back(dust->lifeToken());
                // As the chimney made it, before its own controller moved it.
                EXPECT_EQ(dust->x(), 104);
                EXPECT_EQ(dust->y(), 66);
                EXPECT_FLOAT_EQ(dust->alpha(), 0.3f);
                EXPECT_EQ(dust->depth(), 4);
                EXPECT_FALSE(dust->isPaused());
                EXPECT_EQ(dust->currentFrame()->actionBox().width, 0);
                EXPECT_EQ(dust->currentFrame()->actionBox().height, 0);
                smallest = std::min(smallest, dust->scale());
                largest = std::max(largest, dust->scale());
                // The sideways drift varies between puffs while the rise is fixed; y grows
                // downwards, so a negative velocity goes up.
                EXPECT_GE(dust->velocityX, 0.0f);
                EXPECT_LE(dust->velocityX, 0.4f);
                EXPECT_FLOAT_EQ(dust->velocityY, -0.45f);
            }
    }
    // 1000 ms of game time: puffs at 220, 440, 660 and 880 ms.
    EXPECT_EQ(inTheFirstSecond, 4u);
    // Sizes from 0.2 to 0.9 in tenths: over 90 puffs both ends come up.
    EXPECT_FLOAT_EQ(smallest, 0.2f);
    EXPECT_FLOAT_EQ(largest, 0.9f);
}

TEST_F(MapScenery, ThePeriscopeSurfacesEverySevenSecondsAndOnlyInTheSea) {
    startOnMap(entityXml("MAPPERISKOP", 730, 180));
    CMapEntity* periscope = find("MAPPERISKOP");
    // 349 frames are 6980 ms, one frame short of the seven seconds.
    for (int i = 0; i < 349; ++i)
        frame();
    EXPECT_EQ(periscope->x(), 730);
    EXPECT_EQ(periscope->y(), 180);
    int moves = 0;
    float lastX = periscope->x();
    float lastY = periscope->y();
    for (int jump = 0; jump < 60; ++jump) {
        // The frame adds its own 20 ms, so each pass covers 7000 ms without running 350 frames.
        CFakeTime::getInstance()->ms += 6980;
        frame();
        EXPECT_GE(periscope->x(), 715);
        EXPECT_LE(periscope->x(), 794);
        EXPECT_GE(periscope->y(), 165);
        EXPECT_LE(periscope->y(), 214);
        if (periscope->x() != lastX || periscope->y() != lastY) ++moves;
        lastX = periscope->x();
        lastY = periscope->y();
    }
    // A jump that lands on the old place looks like no jump, so a few of the 60 may go uncounted.
    EXPECT_GE(moves, 55);
}

TEST_F(MapScenery, WhileTheGameIsPausedNoPlaneLeavesNoChimneySmokesAndNoPeriscopeJumps) {
    startOnMap(entityXml("MAPPLANE", 500, 200) + entityXml("DOMOVKOUR", 104, 66) +
               entityXml("MAPPERISKOP", 730, 180));
    CGlobals::getInstance()->paused = true;
    // 400 frames are 8000 ms, longer than the plane's first wait, the chimney's 220 ms and the
    // periscope's seven seconds, so each would have acted had the game been running.
    for (int i = 0; i < 400; ++i)
        frame();
    EXPECT_EQ(find("MAPPLANE")->x(), 500);
    EXPECT_EQ(find("PRACH"), nullptr);
    EXPECT_EQ(find("MAPPERISKOP")->x(), 730);
    EXPECT_EQ(find("MAPPERISKOP")->y(), 180);
}

} // namespace
