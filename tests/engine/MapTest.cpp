/*
 * Feeds small XML files from a temporary directory to CMap and checks what it keeps: tile
 * definitions, layer cells, walkability and the pictures registered with the surface manager.
 * Where tile definitions matter they are loaded before the map, since placed tiles take their
 * values from them. Walkability is checked on a GridMap built from text rows, and drawing through
 * the recorded surface kit calls. The last two tests hand broken, missing or malformed files to
 * both loaders and expect the program to end with a given message.
 */
#include "EngineTestSupport.h"
#include "GridMap.h"

#include <KPaths.h>
#include <engine/SurfaceManager.h>

#include <core/Logger.h>

namespace {

using testing_support::expectFatal;
using testing_support::TempDir;

// Shared definitions, built around edge cases: WALL appears twice at different positions, "odd"
// names a tile sprite that is not declared and has the walkable value 2, and 199 is the highest id
// the loader takes (200 is refused further down). The atribut numbers count from 1, so atribut1
// and atribut5 land in attributes[0] and attributes[4].
const char* kTiles = "<tiledef src=\"ward_tiles.png\">\n"
                     "  <tileSprite name=\"FLOOR\" x=\"0\" y=\"0\"/>\n"
                     "  <tileSprite name=\"WALL\" x=\"32\" y=\"0\"/>\n"
                     "  <tileSprite name=\"WALL\" x=\"64\" y=\"32\"/>\n"
                     "  <tile name=\"floor\" id=\"1\" walkable=\"1\" special=\"0\" tileSprite=\"FLOOR\"\n"
                     "        atribut1=\"0.5\" atribut5=\"-2.25\"/>\n"
                     "  <tile name=\"wall\" id=\"5\" walkable=\"0\" special=\"7\" tileSprite=\"WALL\"/>\n"
                     "  <tile name=\"odd\" id=\"6\" walkable=\"2\" special=\"0\" tileSprite=\"NONE\"/>\n"
                     "  <tile name=\"last\" id=\"199\" walkable=\"1\" special=\"0\" tileSprite=\"FLOOR\"/>\n"
                     "</tiledef>\n";

TEST(TileMap, DefinitionsAndLayersAreReadAsWritten) {
    TempDir dir;
    dir.write("tiles.xml", kTiles);
    // The map is written with CRLF line ends while the tile file uses plain LF, so both kinds pass
    // through the reader.
    dir.write("m.xml", "<map name=\"x\" background=\"ward.jpg\">\r\n"
                       "  <layer name=\"floor\" bgtiles=\"1\">\r\n"
                       "    <tile id=\"5\" x=\"24\" y=\"18\"/>\r\n"
                       "    <tile id=\"6\" x=\"30\" y=\"0\" atribut1=\"9\"/>\r\n"
                       "  </layer>\r\n"
                       "  <layer><tile id=\"1\" x=\"0\" y=\"0\"/></layer>\r\n"
                       "</map>\r\n");
    CMap map;
    map.loadTileDefinitions(dir.file("tiles.xml"));
    map.load(dir.file("m.xml"));

    const auto& defs = map.tileDefinitions();
    EXPECT_EQ(defs[1].walkable, 1);
    EXPECT_EQ(defs[1].name, "floor");
    EXPECT_FLOAT_EQ(defs[1].attributes[0], 0.5f);
    EXPECT_FLOAT_EQ(defs[1].attributes[4], -2.25f);
    EXPECT_EQ(defs[5].special, 7);
    EXPECT_EQ(defs[5].tileSprite.x, 64) << "the later of two tile sprites with one name wins";
    EXPECT_EQ(defs[5].tileSprite.y, 32);
    EXPECT_EQ(defs[6].tileSprite.name, "") << "an unknown tile sprite leaves the definition's alone";
    EXPECT_EQ(defs[2].walkable, 0) << "an undefined tile is not walkable";
    // Both WALL entries stay in the list, although a lookup by name yields the later one: FLOOR,
    // WALL, WALL makes three.
    ASSERT_EQ(map.tileSprites().size(), 3u);

    ASSERT_EQ(map.layers().size(), 2u);
    const CMapLayer& floor = map.layer(0);
    // A cell's index is y * 25 + x on a grid of 25 columns and 19 rows: 18 * 25 + 24 = 474, the
    // last of 475 cells. An x beyond 24 runs on into the next row, so x 30, y 0 gives index 30.
    EXPECT_EQ(floor.cells[474].tileId, 5) << "x 24, y 18 is the last cell";
    EXPECT_EQ(floor.cells[1 * 25 + 5].tileId, 6) << "x 30, y 0 is column 5 of row 1";
    // The placed tile carries atribut1="9", while definition 6 has no atribut at all. Reading 0
    // here proves that the value in the map file is not used.
    EXPECT_FLOAT_EQ(floor.cells[30].attributes[0], 0.0f) << "a tile's values come from its definition";
    EXPECT_EQ(floor.cells[0].tileId, 1) << "bgtiles fills every other cell";
    EXPECT_EQ(floor.cells[473].tileId, 1);
    // Definition 1 has 0.5 in this place, so a filled cell differs from a placed tile with the
    // same id: code that reads attributes from cells finds zeros in the fill.
    EXPECT_FLOAT_EQ(floor.cells[473].attributes[0], 0.0f) << "bgtiles sets the id alone";
    EXPECT_EQ(map.layer(1).cells[0].tileId, 1);
    EXPECT_EQ(map.layer(1).cells[1].tileId, 0) << "without bgtiles a layer starts empty";
    EXPECT_NE(map.backgroundPicture(), -1);
}

// Walkable is a comparison with 1, not a test for nonzero: the value 2 of 'o' blocks like a wall.
// The penalty limit is exclusive, so 999 passes and 1000 does not. An index or layer outside the
// map answers false instead of failing.
TEST(TileMap, WalkableMeansWalkableTileAndPenaltyBelowOneThousand) {
    GridMap grid({"#.o"});
    CMap& map = grid.map();
    struct Case {
        uint32_t cell;
        uint16_t penalty;
        bool walkable;
    } cases[] = {
        {1, 0, true},    {1, 999, true}, {1, 1000, false}, {1, 65535, false}, // floor
        {0, 0, false},                                                        // wall
        {2, 0, false},                                                        // walkable value 2
        {475, 0, false},                                                      // past the grid
    };
    for (const Case& c : cases) {
        // Cell 475 is one past the end, so the test must not write there; isWalkable itself has to
        // refuse that index. The other cases set their penalty first, so none inherits the one
        // before.
        if (c.cell < 475) map.layer(0).cells[c.cell].penalty = c.penalty;
        EXPECT_EQ(map.isWalkable(0, c.cell), c.walkable) << "cell " << c.cell << " penalty " << c.penalty;
    }
    EXPECT_FALSE(map.isWalkable(1, 1)) << "a layer the map does not have";
}

TEST(TileMap, BackgroundIsRegisteredUnderDataGfxAndDrawnOpaqueOverThePlayfield) {
    TempDir dir;
    dir.write("m.xml", "<map background=\"ward_test.jpg\"/>");
    dir.write("t.xml", kTiles);
    CMap map;
    map.loadTileDefinitions(dir.file("t.xml"));
    map.load(dir.file("m.xml"));
    CSurfaceManager* cache = CSurfaceManager::getInstance();
    // This has to hold before the casts below: -1 stands for no picture, and as uint32_t it would
    // become 4294967295, far outside the cache.
    ASSERT_NE(map.backgroundPicture(), -1);
    EXPECT_EQ(cache->entryAt(uint32_t(map.backgroundPicture()))->path(),
              KPaths::makeFilePath("data\\gfx\\ward_test.jpg"));
    EXPECT_EQ(cache->entryAt(uint32_t(map.tilesetPicture()))->path(),
              KPaths::makeFilePath("data\\gfx\\ward_tiles.png"));
    EXPECT_FALSE(cache->entryAt(uint32_t(map.backgroundPicture()))->holdInMemory());

    engine_test::KitCalls calls;
    map.drawBackground(nullptr);
    // A plain BlitRect is the opaque copy; the sprites' ordinary draws go through BlitAlphaRect.
    // Exactly one call covering 800 x 600 from the top left corner is expected.
    auto blits = calls.of(SurfaceKitCall::BlitRect);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].x2, 800.0f);
    EXPECT_EQ(blits[0].y2, 600.0f);
    EXPECT_EQ(blits[0].destX, 0);
    EXPECT_EQ(blits[0].destY, 0);

    CMap bare;
    engine_test::KitCalls none;
    bare.drawBackground(nullptr);
    EXPECT_TRUE(none.calls.empty()) << "a map without background draws nothing";
}

// One map object serves both loads. The wrong root leaves it without layers, and the later good
// file still loads into it. An empty layer element counts as a layer, and a map element without a
// background attribute leaves the picture at -1.
TEST(TileMap, MapWithoutRootOrBackgroundKeepsNothing) {
    TempDir dir;
    dir.write("noroot.xml", "<level><layer bgtiles=\"1\"/></level>");
    dir.write("plain.xml", "<map><layer/></map>");
    CMap map;
    map.load(dir.file("noroot.xml"));
    EXPECT_TRUE(map.layers().empty());
    EXPECT_FALSE(map.isWalkable(0, 0));
    map.load(dir.file("plain.xml"));
    EXPECT_EQ(map.backgroundPicture(), -1);
    EXPECT_EQ(map.layers().size(), 1u);
}

TEST(TileMap, TileDefinitionFileWithoutRootIsIgnored) {
    TempDir dir;
    // The tile itself is complete and would be accepted under a tiledef root, so a walkable value
    // of 0 and a tileset of -1 show that neither the children nor src were read.
    dir.write("t.xml", "<tiles src=\"x.png\"><tile name=\"a\" id=\"1\" walkable=\"1\" special=\"0\" "
                       "tileSprite=\"A\"/></tiles>");
    CMap map;
    map.loadTileDefinitions(dir.file("t.xml"));
    EXPECT_EQ(map.tileDefinitions()[1].walkable, 0);
    EXPECT_EQ(map.tilesetPicture(), -1);
}

TEST(TileMap, BrokenFilesEndTheProgram) {
    // A complete tile element, so that the missing src is the one thing wrong in the first case.
    const std::string tile = "<tile name=\"a\" id=\"1\" walkable=\"1\" special=\"0\" tileSprite=\"A\"/>";
    // Most cases leave out one required attribute; the rest step just over a limit. Id 200 follows
    // the last valid 199 and y 19 follows the last row 18. The id limit also holds for bgtiles. An
    // x of -1 is refused, yet a large x alone is not, as x 30 in row 0 loads in the first test.
    struct Case {
        bool tileFile;
        std::string xml;
        std::string message;
    } cases[] = {
        {true, "<tiledef>" + tile + "</tiledef>", "NAME not found near TILESPRITE tag!"},
        {true, "<tiledef src=\"t.png\"><tileSprite x=\"0\" y=\"0\"/></tiledef>",
         "NAME not found near TILETSSprite tag!"},
        {true, "<tiledef src=\"t.png\"><tileSprite name=\"A\" y=\"0\"/></tiledef>",
         "X not found near TILETSSprite tag!"},
        {true, "<tiledef src=\"t.png\"><tileSprite name=\"A\" x=\"0\"/></tiledef>",
         "Y not found near TILETSSprite tag!"},
        {true,
         "<tiledef src=\"t.png\"><tile id=\"1\" walkable=\"1\" special=\"0\" tileSprite=\"A\"/></tiledef>",
         "NAME not found near TILE tag!"},
        {true,
         "<tiledef src=\"t.png\"><tile name=\"a\" walkable=\"1\" special=\"0\" tileSprite=\"A\"/></tiledef>",
         "ID not found near TILE tag!"},
        {true, "<tiledef src=\"t.png\"><tile name=\"a\" id=\"1\" special=\"0\" tileSprite=\"A\"/></tiledef>",
         "WALKABLE not found near TILE tag!"},
        {true, "<tiledef src=\"t.png\"><tile name=\"a\" id=\"1\" walkable=\"1\" tileSprite=\"A\"/></tiledef>",
         "SPECIAL not found near TILE tag!"},
        {true, "<tiledef src=\"t.png\"><tile name=\"a\" id=\"1\" walkable=\"1\" special=\"0\"/></tiledef>",
         "TILESPRITE not found near TILE tag!"},
        {true,
         "<tiledef src=\"t.png\"><tile name=\"a\" id=\"200\" walkable=\"1\" special=\"0\" tileSprite=\"A\"/>"
         "</tiledef>",
         "ID out of range near TILE tag!"},
        {true,
         "<tiledef src=\"t.png\"><tile name=\"a\" id=\"-1\" walkable=\"1\" special=\"0\" tileSprite=\"A\"/>"
         "</tiledef>",
         "ID out of range near TILE tag!"},
        {false, "<map><layer><tile x=\"0\" y=\"0\"/></layer></map>", "ID not found near TILE tag!"},
        {false, "<map><layer><tile id=\"1\" y=\"0\"/></layer></map>", "X not found near TILE tag!"},
        {false, "<map><layer><tile id=\"1\" x=\"0\"/></layer></map>", "Y not found near TILE tag!"},
        {false, "<map><layer><tile id=\"1\" x=\"0\" y=\"19\"/></layer></map>", "Coordinates out of bounds!"},
        {false, "<map><layer><tile id=\"1\" x=\"-1\" y=\"0\"/></layer></map>", "Coordinates out of bounds!"},
        {false, "<map><layer><tile id=\"250\" x=\"0\" y=\"0\"/></layer></map>",
         "ID out of range near TILE tag!"},
        {false, "<map><layer bgtiles=\"200\"/></map>", "ID out of range near TILE tag!"},
    };
    // Each case gets its own directory and map, so nothing read before a failure reaches the next
    // one. The trace prints the XML, because all cases fail at the same source line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        TempDir dir;
        dir.write("f.xml", c.xml);
        CMap map;
        expectFatal(
            [&] {
                if (c.tileFile)
                    map.loadTileDefinitions(dir.file("f.xml"));
                else
                    map.load(dir.file("f.xml"));
            },
            c.message, -1);
    }
}

TEST(TileMap, MissingOrMalformedFilesEndTheProgram) {
    TempDir dir;
    // The message is the same for both; for a file that is there, the log says what is wrong with it and
    // where, just before the message.
    struct Case {
        // A null content means the file is not written at all, while "" writes an empty one. The
        // reason is what the log adds after the path. In bad.xml the position is that of the map
        // end tag standing where the layer's was due; in cut.xml, column 6 is the start of the
        // name attribute.
        const char* file;
        const char* content;
        std::string reason;
    } cases[] = {
        {"absent.xml", nullptr, ""},
        {"bad.xml", "<map>\n  <layer>\n</map>", ": Error reading end tag. (line 3, column 1)"},
        {"cut.xml", "<map name=\"a", ": Error parsing Element. (line 1, column 6)"},
        {"empty.xml", "", ": Error document empty."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir.file(c.file);
        if (c.content) dir.write(c.file, c.content);
        const std::string message = "File " + path + " not found!";
        engine_test::LogCapture log;
        CMap map;
        // One capture spans both loads, and it must be fetched before the next round, since
        // googletest allows a single stderr capture at a time.
        testing::internal::CaptureStderr();
        expectFatal([&] { map.load(path); }, message, -1);
        expectFatal([&] { map.loadTileDefinitions(path); }, message, -1);
        const std::string stderrText = testing::internal::GetCapturedStderr();
        // Each load logs the reason, if there is one, and then the message. Two loads therefore
        // give two lines for absent.xml and four for the others.
        const std::vector<std::string> expected =
            c.reason.empty() ? std::vector<std::string>{message, message}
                             : std::vector<std::string>{path + c.reason, message, path + c.reason, message};
        EXPECT_EQ(log.lines(), expected);
        // The log is off in play: the player, too, reads the reason beside the message.
        std::string expectedStderr;
        for (const std::string& line : expected)
            expectedStderr += line + "\n";
        // The comparison is exact, so anything else written to stderr during the two loads fails
        // the test.
        EXPECT_EQ(stderrText, expectedStderr);
    }
}

} // namespace
