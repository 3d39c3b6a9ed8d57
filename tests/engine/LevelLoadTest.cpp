/*
 * Loads whole levels and single XML fragments, then checks the state the level screen, its entity
 * collection, its map and the loading bar are left in. The "ward" fixture supplies the full path
 * from definition to map to entities, while the smaller tests call loadDefinition, loadEntities or
 * computePenalties directly on files they write themselves. Time comes from a fake clock or fixed
 * frame steps, so timers and generators give exact results. The journal and the recorded drawing
 * calls show work that leaves no other trace. Broken input is expected to end the program with a
 * given message.
 */
#include "LevelTestSupport.h"

#include <KAudioClip.h>
#include <KPaths.h>
#include <app/GameApp.h>
#include <app/LoadingScreen.h>
#include <core/Options.h>
#include <core/SoundManager.h>
#include <engine/EntitiesCollection.h>
#include <engine/EntityBoxes.h>
#include <engine/Map.h>
#include <engine/PathFinder.h>
#include <engine/Sprite.h>

namespace {

using level_test::journal;
using level_test::LevelWorld;
using level_test::tag;
using level_test::TestLevelScreen;
using testing_support::expectFatal;
using testing_support::TempDir;

// GoogleTest builds a new fixture object for each test, so every test starts with its own
// LevelWorld.
struct LevelLoad : testing::Test {
    LevelWorld world;
};

// The two patients and the monkey are listed dead at x -500, so they live through one update and
// are then swept out. The expected order is the list's own order, which shows the sequence in
// which loading adds things.
TEST_F(LevelLoad, EntitiesAppearInReadingOrderAndThePreloadsGoAfterTheFirstFrame) {
    auto level = world.loadLevel("ward");
    // Preloaded patients and monkey; deadders; entities (a bed's pillow is listed when the bed is cloned,
    // before the bed); adders; the level's own action queue. Generator entities wait in the generator.
    const std::vector<std::string> loaded = {
        "PATIENT", "PATIENT", "OPICKA",  "DEADDER", "PLANT", "CURSOR", "PILLOW", "BED",   "DOCTOR",
        "PATIENT", "PATIENT", "DEADDER", "PLANT",   "ADDER", "PILLOW", "BED",    "PLANT", "FRONTAAKCI"};
    EXPECT_EQ(level->names(), loaded);
    // The preloads are already dead here but still listed, because the removal happens in update()
    // and not during loading.
    for (int i = 0; i < 3; ++i) {
        CMapEntity* preload = level->entities()->entities()[size_t(i)];
        EXPECT_TRUE(preload->isDead());
        EXPECT_EQ(preload->x(), -500.0f);
    }
    EXPECT_EQ(journal().count("startPatientFlow"), 1u);
    EXPECT_EQ(CLoadingScreen::getInstance()->progress(), 1.0f);

    level->update();
    // Skipping three names drops exactly the preloads. The other fifteen must survive the first
    // frame in unchanged order.
    std::vector<std::string> afterFirstFrame(loaded.begin() + 3, loaded.end());
    EXPECT_EQ(level->names(), afterFirstFrame);
    // The preloads were bound and updated in their one frame.
    EXPECT_EQ(journal().count("init PATIENT@-500"), 2u);
    // The x in the journal entry separates the preloaded monkey from one placed on the map.
    EXPECT_EQ(journal().count("update OPICKA@-500"), 1u);
}

TEST_F(LevelLoad, DefinitionValuesAreKept) {
    auto level = world.loadLevel("ward");
    EXPECT_EQ(level->name(), "Day 7");
    EXPECT_EQ(level->tileDefinitionFile(), "fixture_tiles.xml");
    EXPECT_EQ(level->timeLimit(), 60000);
    EXPECT_EQ(level->moneyGoal(), 500);
    EXPECT_EQ(level->expertMoneyGoal(), 900);
    EXPECT_EQ(level->goalReward(), 100);
    EXPECT_EQ(level->expertGoalReward(), 250);
    EXPECT_EQ(level->music(), "classic");
    EXPECT_EQ(level->maxColors(), 3);
    EXPECT_TRUE(level->perks()) << "presence counts, not the value 0";
    EXPECT_EQ(level->pregenerate(), 2);
    EXPECT_EQ(level->outbreakDelay(), 7000);
    EXPECT_EQ(level->monkeyTimer(), 15000);
    EXPECT_EQ(level->customerWorker(), 1);
    EXPECT_EQ(level->customerBoy(), 2);
    EXPECT_EQ(level->customerHomeless(), 3);
    EXPECT_EQ(level->customerCelebrity1(), 4);
    EXPECT_EQ(level->pauseStart(), 10000);
    EXPECT_EQ(level->pauseStartRandom(), 500);
    EXPECT_EQ(level->pauseLength(), 3000);
    // The size is asserted first because the next lines index both elements.
    ASSERT_EQ(level->pacients().size(), 2u);
    EXPECT_TRUE(level->pacients()[0].forced);
    EXPECT_EQ(level->pacients()[0].count, 3);
    EXPECT_FALSE(level->pacients()[1].forced);
    EXPECT_EQ(level->pacients()[1].count, 0) << "a missing count is 0, not the previous element's";
    // The total is the sum of the counts: 3 from the first element plus 0 from the one without a
    // count.
    EXPECT_EQ(level->totalPatients(), 3);
    // addM returns the amount it was given and also raises the goal reward, from the 100 checked
    // above to 120.
    EXPECT_EQ(level->addM(20), 20);
    EXPECT_EQ(level->goalReward(), 120);

    ASSERT_NE(level->levelTimer(), nullptr);
    EXPECT_FLOAT_EQ(level->timeFraction(), 0.0f);
    // The level's time limit is 60000 ms, so 30000 ms gives 0.5. The next step brings the elapsed
    // time to 120000 ms, twice the limit, and the fraction stays at 1.0.
    CFakeTime::getInstance()->ms += 30000;
    EXPECT_FLOAT_EQ(level->timeFraction(), 0.5f);
    CFakeTime::getInstance()->ms += 90000;
    EXPECT_FLOAT_EQ(level->timeFraction(), 1.0f) << "never past the end";

    EXPECT_EQ(CPathFinder::getInstance()->map(), level->map()) << "the path finder walks the new level's map";
    EXPECT_EQ(CLevel::current(), level.get());
    // Destroying the level must clear the static links to it, otherwise later code would follow a
    // pointer to a dead level. The checks that need the level therefore come before this line.
    level.reset();
    EXPECT_EQ(CLevel::current(), nullptr);
    EXPECT_EQ(CMapEntity::levelLink(), nullptr);
}

// The widths of the loading bar's fill as drawn while a level loads (the fill is 251 pixels at 1.0).
std::vector<int> loadingBarWidths(LevelWorld& world, float startProgress) {
    addLoadingSpriteTemplates(*world.entities.sprites);
    CLoadingScreen* screen = CLoadingScreen::getInstance();
    screen->init();
    // The starting progress decides which behaviour the load shows: 1.0 stands for a start-up that
    // has finished, a lower value for one still under way.
    screen->setProgress(startProgress);
    // Recording starts after the screen is prepared and before the load, so the calls collected
    // are those made from here on.
    engine_test::KitCalls calls;
    world.loadLevel("ward");
    std::vector<int> widths;
    // The fill is recognised by its destination at (291, 1). A width equal to the previous one is
    // dropped, so redrawing the bar without progress adds no entry and the result lists the steps
    // alone.
    for (const auto& c : calls.of(SurfaceKitCall::BlitAlphaRect))
        if (c.destX == 291 && c.destY == 1 && (widths.empty() || widths.back() != int(c.x2 - c.x1)))
            widths.push_back(int(c.x2 - c.x1));
    return widths;
}

// A full bar is reset to 0 first. The widths match 251 times 0.2, 0.4, 0.6, 0.8, 0.9 and 1.0 cut
// to whole pixels; for example 251 * 0.9 = 225.9 gives 225.
TEST_F(LevelLoad, TheLoadingBarStepsThroughTheLoadOfALaterLevel) {
    EXPECT_EQ(loadingBarWidths(world, 1.0f), (std::vector<int>{0, 50, 100, 150, 200, 225, 251}));
}

// Starting at 0.7, the bar stays at 251 * 0.7 = 175.7, cut to 175, with no steps in between, and
// jumps to full when the load ends.
TEST_F(LevelLoad, TheFirstLevelLeavesTheStartUpsBarUntilTheEnd) {
    EXPECT_EQ(loadingBarWidths(world, 0.7f), (std::vector<int>{175, 251}));
}

TEST_F(LevelLoad, TheLevelsMusicPlaysAtTheMusicVolume) {
    CGameApp app;
    app.setSoundManager(std::make_unique<CSoundManager>());
    CSoundManager& sounds = *app.soundManager();
    app.setControllerTemplates(std::make_unique<CControllerList>());
    // The clip is registered under "classic", the music name in the ward's definition. With
    // another key the level would have no such clip to start.
    sounds.addMusic(testing_support::buildDir() + "/data/sfx/Airplane.ogg", "classic");
    CAudioOptions* audio = CAudioOptions::getInstance();
    // The audio options are a singleton shared with other tests, so the old volume is kept here
    // and put back at the end. 37 is a value that is easily told from a default.
    const int32_t volume = audio->musicVolume();
    audio->setMusicVolume(37);
    {
        // The screen already has the application's templates right after construction, so the
        // application must be given its list before this line.
        TestLevelScreen level(true, &app);
        EXPECT_EQ(level.templates(), app.controllerTemplateList())
            << "the application's controller templates";
        level.load("ward");
        ASSERT_NE(sounds.musicClip(), nullptr) << "\"classic\" started";
        EXPECT_EQ(sounds.musicClip()->volume(), 37);
    }
    audio->setMusicVolume(volume);
    // The clip is reached through the sound manager and is still there after the level's scope has
    // closed, so it is stopped explicitly.
    sounds.musicClip()->stopStream();
}

TEST_F(LevelLoad, DefinitionWithoutOptionalValuesKeepsTheDefaults) {
    TempDir dir;
    // The tiledef attribute is the one value given here, and the broken-definition cases show that
    // it is required.
    dir.write("d.xml", "<leveldef><level tiledef=\"t.xml\"/></leveldef>");
    TestLevelScreen level;
    level.loadDefinition(dir.file("d.xml"));
    EXPECT_EQ(level.name(), "NO NAME");
    EXPECT_EQ(level.monkeyTimer(), 15000);
    EXPECT_EQ(level.outbreakDelay(), 5000);
    EXPECT_EQ(level.maxColors(), -1);
    EXPECT_EQ(level.moneyGoal(), 0) << "a screen without a goal passes";
    EXPECT_EQ(level.timeLimit(), 0);
    // Without a time attribute no timer is created at all, which differs from the time="0" case
    // below.
    EXPECT_EQ(level.levelTimer(), nullptr);
    EXPECT_FLOAT_EQ(level.timeFraction(), 0.0f) << "no timer, no fraction";
    EXPECT_FALSE(level.perks());
    EXPECT_EQ(level.totalPatients(), 0);
    // Without pacient elements the monkey is still preloaded.
    ASSERT_EQ(level.names(), std::vector<std::string>{"OPICKA"});
    EXPECT_TRUE(level.entities()->entities()[0]->isDead());

    dir.write("z.xml", "<leveldef><level tiledef=\"t.xml\" time=\"0\"/></leveldef>");
    TestLevelScreen screen;
    screen.loadDefinition(dir.file("z.xml"));
    // A time of 0 still creates a timer. The clock then moves on 5000 ms so that the elapsed time
    // is not 0 when the fraction is taken against a length of 0.
    ASSERT_NE(screen.levelTimer(), nullptr);
    CFakeTime::getInstance()->ms += 5000;
    EXPECT_FLOAT_EQ(screen.timeFraction(), 0.0f) << "a length of 0 divides nothing";
}

TEST_F(LevelLoad, MapTilesAndPenaltiesOfTheLoadedLevel) {
    auto level = world.loadLevel("ward");
    CMap* map = level->map();
    ASSERT_EQ(map->layers().size(), 2u);
    // Cells are stored row by row with 25 to a row, so this is column 10 of row 12, index 310.
    EXPECT_EQ(map->layer(0).cells[12 * 25 + 10].tileId, 5);
    // Takes the column first, while the index is row * 25 + column, and reads layer 0, the one
    // that is walked on.
    auto penalty = [&](int column, int row) {
        return map->layer(0).cells[size_t(row * 25 + column)].penalty;
    };
    // The bed at (64, 96), base box (0, 32, 64, 64): columns 2 to 4 and rows 4 to 6, the cells of the first
    // pixels past the box included.
    for (int row = 4; row <= 6; ++row)
        for (int column = 2; column <= 4; ++column)
            EXPECT_EQ(penalty(column, row), 1000) << column << "," << row;
    // With 32-pixel cells the bed's box runs from x 64 to 128 and from y 128 to 192, so column 5
    // and row 7 are the nearest ones it does not reach.
    EXPECT_EQ(penalty(5, 5), 0);
    EXPECT_EQ(penalty(2, 7), 0);
    // The plant in the deadder at (600, 100), base box (0, 0, 32, 32).
    EXPECT_EQ(penalty(18, 3), 200);
    // The plant's box ends at (632, 132). 632 / 32 is 19.75 and 132 / 32 is 4.125, which cut to
    // column 19 and row 4, the corner opposite (18, 3).
    EXPECT_EQ(penalty(19, 4), 200);
    // Cell (3, 5) lies inside the bed's marked block, whose penalty of 1000 is enough to block
    // walking.
    EXPECT_FALSE(map->isWalkable(0, 5 * 25 + 3)) << "under the bed";
    EXPECT_EQ(map->layer(1).cells[5 * 25 + 3].penalty, 0) << "only the walking layer takes penalties";
}

// Each case puts one plant with a 32 by 32 box on an empty map and lists the cells it marks. At
// (32, 32) the edges are at 32 and 64, so columns and rows 1 and 2 are marked. At (784, 580) the
// far edges fall in column 25 and row 19, both outside the grid, which leaves cell 474.
TEST_F(LevelLoad, PenaltiesCoverTheCellsOfTheFirstPixelsPastTheBox) {
    TestLevelScreen level;
    TempDir dir;
    dir.write("m.xml", "<map><layer bgtiles=\"0\"/></map>");
    level.map()->load(dir.file("m.xml"));
    // The collection writes penalties into the map it has been given, so this link must exist
    // before computePenalties is called.
    level.entities()->setMap(level.map());
    struct Case {
        float x, y;
        std::vector<int> cells;
    } cases[] = {
        {32, 32, {1 * 25 + 1, 1 * 25 + 2, 2 * 25 + 1, 2 * 25 + 2}},
        {-10.9f, 0, {0, 25}},       // truncated toward zero: -10 + 32 still lies in column 0
        {-40, 0, {}},               // left of the grid: the cells wrap past it
        {784, 580, {18 * 25 + 24}}, // the last cell; the cells past the grid are skipped
    };
    for (const Case& c : cases) {
        auto plant = CMapEntitiesFactory::getInstance()->createEntity("PLANT");
        plant->setPosition(c.x, c.y);
        // release() ends the smart pointer's ownership before the raw pointer goes into the
        // collection. The pointer is kept because the plant has to be marked dead at the end of
        // the round.
        CMapEntity* listed = plant.release();
        level.entities()->addEntity(listed);
        level.entities()->computePenalties();
        std::vector<int> marked;
        // The whole grid is scanned in ascending order, so the expected cells must be listed
        // ascending too. Marks left from an earlier round would show up as extra entries, which
        // means computePenalties has to clear old ones: the third case expects none after the
        // second marked 0 and 25.
        for (int i = 0; i < kMapCellCount; ++i)
            if (level.map()->layer(0).cells[size_t(i)].penalty == 200) marked.push_back(i);
        EXPECT_EQ(marked, c.cells) << "plant at " << c.x << "," << c.y;
        // The plant is taken out through the dead flag and removeDead, so the next round measures
        // its own plant alone.
        listed->setDead(true);
        level.entities()->removeDead();
    }
}

TEST_F(LevelLoad, AddersAndDeaddersHoldTheirContentsAtTheirOwnDepth) {
    auto level = world.loadLevel("ward");
    CMapEntity* adder = level->find("ADDER");
    ASSERT_NE(adder, nullptr);
    const TSFrame* frame = currentFrameOf(*adder);
    EXPECT_EQ(frame->baseY(), 40) << "bY moves the adder's standing line";
    EXPECT_EQ(frame->sortY(), 40) << "and its sort line";
    EXPECT_EQ(currentFrameOf(*level->find("DEADDER"))->baseY(), 0) << "only that adder's own copy";

    // The second argument selects by x, because the ward holds several beds and plants and the
    // ones in the adder stand at 300.
    CMapEntity* bed = level->find("BED", 300);
    CMapEntity* plant = level->find("PLANT", 300);
    ASSERT_NE(bed, nullptr);
    ASSERT_NE(plant, nullptr);
    EXPECT_EQ(bed->container(), adder);
    EXPECT_EQ(plant->container(), adder);
    EXPECT_EQ(bed->depth(), 0) << "its own depth, not the adder's + 1";
    EXPECT_EQ(plant->depth(), 0);
    // The adder holds a bed and a plant, so a count of 1 shows that the plant was left out. The
    // number set for the same bed is 5.
    EXPECT_EQ(level->bedNumbersGivenBack, 1) << "only the bed gives its number back";
    ASSERT_EQ(level->bedNumbersSet.size(), 1u);
    EXPECT_EQ(level->bedNumbersSet[0].first, bed);
    EXPECT_EQ(level->bedNumbersSet[0].second, 5);

    // The x values tell apart the plants in the two deadders.
    for (int x : {600, 480}) {
        CMapEntity* leaving = level->find("PLANT", x);
        ASSERT_NE(leaving, nullptr) << x;
        ASSERT_NE(leaving->container(), nullptr);
        EXPECT_EQ(leaving->container()->name(), "DEADDER");
        EXPECT_EQ(leaving->depth(), 0);
    }
}

TEST_F(LevelLoad, GeneratorReleasesTheLastEntityFirstThenOnePerInterval) {
    auto level = world.loadLevel("ward");
    ASSERT_EQ(level->entities()->generators().size(), 1u);
    std::map<std::string, int> appeared;
    // 800 frames of 20 ms cover 16000 ms, enough for the last release at 2000 + 2 * 5000 = 12000
    // ms, which is frame 600.
    for (int frame = 0; frame < 800; ++frame) {
        level->frame(20);
        for (const char* name : {"BUTTERFLY1", "BUTTERFLY2", "BUTTERFLY3"})
            if (!appeared.count(name) && level->find(name)) appeared[name] = frame;
    }
    // Start 2000 ms after loading (frame 100 at 20 ms a frame), then every 5000 ms.
    EXPECT_EQ(appeared["BUTTERFLY3"], 100);
    EXPECT_EQ(appeared["BUTTERFLY2"], 350);
    EXPECT_EQ(appeared["BUTTERFLY1"], 600);
    for (const char* name : {"BUTTERFLY1", "BUTTERFLY2", "BUTTERFLY3"}) {
        EXPECT_EQ(level->find(name)->x(), 100.0f);
        EXPECT_EQ(level->find(name)->y(), 200.0f);
    }
    // Three releases have emptied the generator's stock.
    EXPECT_EQ(level->entities()->generators()[0]->preparedCount(), 0u);
    EXPECT_EQ(journal().count("init BUTTERFLY3@100"), 1u) << "bound at the next update";
}

// The messages are compared as exact text, so rewording one in the loader means changing it here
// as well. Each case gets its own directory and level, so nothing carries over from the load that
// failed before it.
TEST_F(LevelLoad, BrokenDefinitionsEndTheProgram) {
    struct Case {
        std::string xml;
        std::string message;
    } cases[] = {
        {"<level tiledef=\"t.xml\"/>",
         "leveldef tag not found, encapsulate level definiton in <leveldef></leveldef> tags!"},
        {"<leveldef><pacient name=\"PATIENT\"/></leveldef>", "level tag not found in leveldef!"},
        {"<leveldef><level name=\"x\"/></leveldef>", "TILEDEF not found near LEVEL tag!"},
        {"<leveldef><level tiledef=\"t.xml\"/><pacient count=\"2\"/></leveldef>",
         "NAME not found near PACIENT tag!"},
        {"<leveldef><level tiledef=\"t.xml\"/><pacient name=\"NOBODY\"/></leveldef>",
         "Entity NOBODY not found in global entity object!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        TempDir dir;
        dir.write("d.xml", c.xml);
        TestLevelScreen level;
        expectFatal([&] { level.loadDefinition(dir.file("d.xml")); }, c.message, -1);
    }
    TestLevelScreen level;
    TempDir dir;
    expectFatal([&] { level.loadDefinition(dir.file("none.xml")); },
                "File " + dir.file("none.xml") + " not found!", -1);
}

// The file named in each message shows the order of loading: definition, then map, then entities.
// "absent" stops at the first, "nomap" at the second and "broken" at the third.
TEST_F(LevelLoad, MissingLevelFilesEndTheProgram) {
    // "broken" has a definition and a map but no entities file; "nomap" has only a definition.
    for (const char* name : {"nomap", "broken", "absent"}) {
        TestLevelScreen level;
        // This level is not made by world.loadLevel, so the templates are handed over here, before
        // load().
        level.setControllerTemplates(&world.templates);
        const std::string file = std::string(name) == "nomap"    ? "_map.xml"
                                 : std::string(name) == "broken" ? "_entities.xml"
                                                                 : "_defs.xml";
        // The expected path goes through makeFilePath because the message contains the resolved
        // path, not the one with backslashes.
        const std::string path = KPaths::makeFilePath("data\\maps\\medium\\" + std::string(name) + file);
        expectFatal([&] { level.load(name); }, "File " + path + " not found!", -1);
    }
}

// Deadders and adders report errors in the same words, so the traced XML is what tells their cases
// apart. A generator needs four attributes, and each of its first four cases leaves out one of
// them.
TEST_F(LevelLoad, BrokenEntitiesFilesEndTheProgram) {
    struct Case {
        std::string xml;
        std::string message;
    } cases[] = {
        {"<deadder y=\"1\"/>", "X not found near ADDER tag!"},
        {"<deadder x=\"1\"/>", "Y not found near ADDER tag!"},
        {"<deadder x=\"1\" y=\"1\"><deadderentity/></deadder>", "NAME not found near ENTITY(ADDER) tag!"},
        {"<entity x=\"1\" y=\"1\"/>", "NAME not found near ENTITY tag!"},
        {"<entity name=\"PLANT\" y=\"1\"/>", "X not found near ENTITY tag!"},
        {"<entity name=\"PLANT\" x=\"1\"/>", "Y not found near ENTITY tag!"},
        {"<entity name=\"SOFA\" x=\"1\" y=\"1\"/>", "Entity SOFA not found in global entity object!"},
        {"<generator y=\"1\" interval=\"1\" start=\"1\"/>", "X not found near GENERATOR tag!"},
        {"<generator x=\"1\" interval=\"1\" start=\"1\"/>", "Y not found near GENERATOR tag!"},
        {"<generator x=\"1\" y=\"1\" start=\"1\"/>", "INTERVAL not found near GENERATOR tag!"},
        {"<generator x=\"1\" y=\"1\" interval=\"1\"/>", "START not found near GENERATOR tag!"},
        {"<generator x=\"1\" y=\"1\" interval=\"1\" start=\"1\"><generatorentity/></generator>",
         "NAME not found near ENTITY(GENERATOR) tag!"},
        {"<adder y=\"1\"/>", "X not found near ADDER tag!"},
        {"<adder x=\"1\"/>", "Y not found near ADDER tag!"},
        {"<adder x=\"1\" y=\"1\"><adderentity postelcislo=\"2\"/></adder>",
         "NAME not found near ENTITY(ADDER) tag!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        TempDir dir;
        // The fragment is wrapped in mapEntities because without that root the loader would skip
        // it and no error would be raised.
        dir.write("e.xml", "<mapEntities>" + c.xml + "</mapEntities>");
        TestLevelScreen level;
        expectFatal([&] { level.entities()->loadEntities(dir.file("e.xml"), level); }, c.message, -1);
    }
}

// A wrong root is tolerated here and simply yields no entities, unlike a definition without
// leveldef, which ends the program.
TEST_F(LevelLoad, EntitiesFileWithoutItsRootLeavesTheLevelEmpty) {
    TempDir dir;
    dir.write("e.xml", "<entities><entity name=\"PLANT\" x=\"1\" y=\"1\"/></entities>");
    TestLevelScreen level;
    level.entities()->loadEntities(dir.file("e.xml"), level);
    EXPECT_TRUE(level.entities()->entities().empty());
}

} // namespace
