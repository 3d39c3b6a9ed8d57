/*
 * Checks sprites from the XML file to the blit. A TSSpriteCollection holds template sprites, a
 * sprite holds framesets, a frameset holds frames and a picture, and createCopy hands out
 * independent sprites made from a template. Animation moves only inside a draw, and only after
 * play, so the tests alternate between advancing a fake clock and drawing once. Drawing is checked
 * through the recorded surface kit calls. The pause flag, the game time and the speed factor live
 * in singletons shared by the tests, so whoever changes them has to set them up or put them back.
 */
#include "EngineTestSupport.h"

#include <app/LoadingScreen.h>
#include <engine/Sprite.h>
#include <engine/SurfaceManager.h>

#include <KPaths.h>

using engine_test::KitCalls;
using engine_test::LogCapture;
using testing_support::expectFatal;
using testing_support::TempDir;

namespace {

// Several tests rely on the contents and order of this file: five sprites, six frames in BOXES,
// five framesets in REPEATS, and the first TWICE at index 3. A sprite added to it also changes the
// expected loading progress.
std::string fixture() {
    return testing_support::testDataDir() + "/engine/sprites.xml";
}

// The game clock at a known time, running and not paused.
struct GameClock {
    // The time is set to a fixed value rather than carried over from the test before. Starting at
    // 50000 leaves room for start times in the past, such as ms - 90, without wrapping below zero.
    GameClock() {
        CGlobals::getInstance()->paused = false;
        CFakeTime::getInstance()->ms = 50000;
    }
    // Tests that pause the game do not undo it themselves; this keeps the shared flag from
    // reaching the next test.
    ~GameClock() { CGlobals::getInstance()->paused = false; }
    void advance(uint32_t ms) { CFakeTime::getInstance()->ms += ms; }
};

// The one delay is given to all frames of the set, in milliseconds of whichever clock the sprite
// runs on.
struct FramesetSpec {
    std::string name;
    int frames;
    int delay;
    bool repeat = true;
};

// Builds a sprite without a file. Frames lie side by side, 10 x 10 pixels each, so frame 2 starts
// at x 20. The framesets keep the order of the list, the first one is current, and all are stopped
// until a test calls play.
std::unique_ptr<TSSprite> makeSprite(const std::string& name, std::initializer_list<FramesetSpec> sets,
                                     bool realClock = false) {
    auto sprite = std::make_unique<TSSprite>(name);
    for (const FramesetSpec& s : sets) {
        auto fs =
            std::make_unique<TSFrameset>("engine_code.png", s.name, s.repeat, true, false, false, realClock);
        for (int i = 0; i < s.frames; ++i)
            fs->addFrame(TSFrame("F" + std::to_string(i), i * 10, 0, 10, 10, s.delay, 0, 0, 10, 10));
        // The sprite takes ownership and fs is null afterwards, which is why tests fetch their raw
        // pointers from the sprite. Those stay usable only as long as the sprite lives.
        sprite->addFrameset(std::move(fs));
    }
    return sprite;
}

// The four -1 values switch clipping off. The call matters less for its picture than for its side
// effect: drawing is what tests the frame timer and moves the animation.
void drawOnce(TSSprite& sprite) {
    sprite.draw(1.0f, -1, -1, -1, -1);
}

// ---------------------------------------------------------------------------------------------------------
// The sprites file

struct SpritesFileTest : testing::Test {
    // The name is that of the root element to read. A well-formed file with another root leaves
    // the collection empty. The fixture is built anew for each test.
    TSSpriteCollection collection{"kolekce"};
};

TEST_F(SpritesFileTest, FrameAttributesSortLineDefaultsAndSixteenBitWrap) {
    collection.loadXml(fixture());
    ASSERT_EQ(collection.count(), 5u);
    const TSFrameset* fs = collection.at(collection.indexOf("BOXES"))->framesetAt(0);
    ASSERT_EQ(fs->frameCount(), 6u);

    const TSFrame& plain = fs->frameAt(0);
    EXPECT_EQ(plain.name(), "NOSORT");
    EXPECT_EQ(plain.x(), 1);
    EXPECT_EQ(plain.y(), 2);
    EXPECT_EQ(plain.width(), 3);
    EXPECT_EQ(plain.height(), 4);
    EXPECT_EQ(plain.delay(), 50);
    EXPECT_EQ(plain.baseX(), 5);
    EXPECT_EQ(plain.baseY(), 6);
    EXPECT_EQ(plain.baseWidth(), 7);
    EXPECT_EQ(plain.baseHeight(), 8);
    EXPECT_EQ(plain.actionBox().x, 0);
    EXPECT_EQ(plain.actionBox().height, 0) << "the action box defaults to 0";

    // Frame 0 shows the default: its sort line is 6, the same as its base y. The other frames have
    // sort lines of their own.
    struct SortCase {
        size_t frame;
        int16_t sortY;
    } sorts[] = {{0, 6}, {1, 9}, {2, 10}, {3, 0}, {4, 12}};
    for (const SortCase& c : sorts)
        EXPECT_EQ(fs->frameAt(c.frame).sortY(), c.sortY) << fs->frameAt(c.frame).name();

    const TSFrame& action = fs->frameAt(4);
    EXPECT_EQ(action.actionX(), 13);
    EXPECT_EQ(action.actionY(), 14);
    EXPECT_EQ(action.actionWidth(), 15);
    EXPECT_EQ(action.actionHeight(), 16);
    // A signed 16-bit value ends at 32767, so 40000 turns into 40000 - 65536 = -25536.
    // NegativeDelayNeverAdvances shows what such a delay does to an animation.
    EXPECT_EQ(action.delay(), 40000 - 65536) << "above 32767 wraps to a negative 16-bit value";

    const TSFrame& junk = fs->frameAt(5);
    EXPECT_EQ(junk.x(), 7) << "digits up to the first non-digit";
    EXPECT_EQ(junk.y(), 0) << "no digits read as 0";
    // The lowest 16-bit value. By the wrap described above, 32768 becomes -32768 and 65534 becomes
    // -2.
    EXPECT_EQ(junk.width(), -32768);
    EXPECT_EQ(junk.height(), -2);
}

TEST_F(SpritesFileTest, RepeatOnlyWhenAbsentOrOneAndFlagsByPresence) {
    KitCalls kit;
    collection.loadXml(fixture());
    const TSSprite* repeats = collection.at(collection.indexOf("REPEATS"));
    // Repeating is on when the attribute is missing or is 1; 0, 2 and a word all switch it off.
    // This differs from the picture flags below, where the mere presence of the attribute counts
    // and its value does not.
    struct Case {
        const char* frameset;
        bool repeat;
    } cases[] = {{"ABSENT", true}, {"ONE", true}, {"ZERO", false}, {"TWO", false}, {"YES", false}};
    // Stops the test before the loop can index past the end of a shorter list.
    ASSERT_EQ(repeats->framesetCount(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(repeats->framesetAt(i)->name(), cases[i].frameset);
        EXPECT_EQ(repeats->framesetAt(i)->repeats(), cases[i].repeat) << cases[i].frameset;
        EXPECT_FALSE(repeats->framesetAt(i)->isRealClock()) << "file framesets run on the game clock";
    }

    const CSurface* low = repeats->framesetAt(0)->picture();
    EXPECT_FALSE(low->quality()) << "lowKvalita=\"0\" still asks for low quality";
    EXPECT_TRUE(low->smooth());
    EXPECT_FALSE(low->holdInMemory());
    EXPECT_EQ(low->path(), KPaths::makeFilePath("data\\gfx\\engine_repeats.png"));

    const CSurface* held = collection.at(collection.indexOf("HELD"))->framesetAt(0)->picture();
    EXPECT_TRUE(held->holdInMemory());
    EXPECT_TRUE(held->isLoaded()) << "held pictures load while the file is read";
    const CSurface* boxes = collection.at(collection.indexOf("BOXES"))->framesetAt(0)->picture();
    EXPECT_TRUE(boxes->quality());
    EXPECT_FALSE(boxes->smooth());
    EXPECT_FALSE(boxes->isLoaded()) << "other pictures wait for their first draw";
}

// Sprites with the same name are both kept, but lookups and copies take the first. The bar is set
// from the index of the sprite about to be read, so five sprites give 0, 0.1, 0.2, 0.3 and 0.4,
// and loading ends short of the half that the file is given.
TEST_F(SpritesFileTest, FirstTemplateOfANameIsCopiedAndTheBarFillsItsFirstHalf) {
    LogCapture log;
    collection.loadXml(fixture());
    EXPECT_TRUE(log.contains("Sprites celkem: 5"));
    EXPECT_EQ(collection.indexOf("TWICE"), 3);
    EXPECT_EQ(collection.indexOf("twice"), -1) << "names are case-sensitive";
    auto copy = collection.createCopy("TWICE");
    EXPECT_EQ(copy->framesetAt(0)->name(), "FIRST");
    // The progress is set before each sprite's framesets: the last one read sets 4 / 5 x 0.5.
    EXPECT_FLOAT_EQ(CLoadingScreen::getInstance()->progress(), 0.4f);
    EXPECT_EQ(CLoadingScreen::getInstance()->caption(), "LOADING");
}

// In the frame cases each attribute string stops right before the attribute named in the message,
// so all later ones are missing too. The message must name the first gap, which pins the order
// name, x, y, w, h, delay, bX, bY, bW, bH.
TEST_F(SpritesFileTest, RequiredAttributesAreCheckedInOrderWithTheirMessages) {
    // A complete frame, so that the first four cases can fail only on their sprite or frameset.
    const std::string frameAll = R"(name="F" x="0" y="0" w="1" h="1" delay="1" bX="0" bY="0" bW="1" bH="1")";
    struct Case {
        std::string sprite; // attributes of the sprite element
        std::string frameset;
        std::string frame; // attributes of the frameB element
        std::string message;
    } cases[] = {
        {R"(src="a.png")", R"(name="S")", frameAll, "Name not found near sprite tag!"},
        {R"()", R"(name="S")", frameAll, "Name not found near sprite tag!"},
        {R"(name="A")", R"(name="S")", frameAll, "Source graphics not found near FRAMESET tag!"},
        {R"(name="A" src="a.png")", R"(repeatAnimation="1")", frameAll, "Name not found near FRAMESET tag!"},
        {R"(name="A" src="a.png")", R"(name="S")", R"(x="0")", "Name not found near FRAMEB tag!"},
        {R"(name="A" src="a.png")", R"(name="S")", R"(name="F")", "X not found near FRAMEB tag!"},
        {R"(name="A" src="a.png")", R"(name="S")", R"(name="F" x="0")", "Y not found near FRAMEB tag!"},
        {R"(name="A" src="a.png")", R"(name="S")", R"(name="F" x="0" y="0")", "W not found near FRAMEB tag!"},
        {R"(name="A" src="a.png")", R"(name="S")", R"(name="F" x="0" y="0" w="1")",
         "H not found near FRAMEB tag!"},
        {R"(name="A" src="a.png")", R"(name="S")", R"(name="F" x="0" y="0" w="1" h="1")",
         "DELAY not found near FRAMEB tag!"},
        {R"(name="A" src="a.png")", R"(name="S")", R"(name="F" x="0" y="0" w="1" h="1" delay="1")",
         "BX not found near FRAMEB tag!"},
        {R"(name="A" src="a.png")", R"(name="S")", R"(name="F" x="0" y="0" w="1" h="1" delay="1" bX="0")",
         "BY not found near FRAMEB tag!"},
        {R"(name="A" src="a.png")", R"(name="S")",
         R"(name="F" x="0" y="0" w="1" h="1" delay="1" bX="0" bY="0")", "BW not found near FRAMEB tag!"},
        {R"(name="A" src="a.png")", R"(name="S")",
         R"(name="F" x="0" y="0" w="1" h="1" delay="1" bX="0" bY="0" bW="1")",
         "BH not found near FRAMEB tag!"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        dir.write("sprites.xml", "<kolekce><sprite " + c.sprite + "><frameset " + c.frameset + "><frameB " +
                                     c.frame + "/></frameset></sprite></kolekce>");
        // A new collection for each case, because a load that fails midway may already have stored
        // something. The file is simply overwritten.
        TSSpriteCollection sprites("kolekce");
        expectFatal([&] { sprites.loadXml(dir.file("sprites.xml")); }, c.message, -1);
    }
}

// Both checks run during the load, so a sprite read from a file has at least one frameset with a
// frame to draw. For a frameset without frames the message names the sprite, not the frameset.
TEST_F(SpritesFileTest, EmptySpritesAndFramesetsAreRejectedWhileReading) {
    TempDir dir;
    struct Case {
        std::string body;
        std::string message;
    } cases[] = {
        {R"(<sprite name="BARE" src="a.png"/>)", "Sprite BARE has no frameset!"},
        {R"(<sprite name="HOLLOW" src="a.png"><frameset name="S"/></sprite>)", "Sprite HOLLOW has no frame!"},
    };
    for (const Case& c : cases) {
        dir.write("sprites.xml", "<kolekce>" + c.body + "</kolekce>");
        TSSpriteCollection sprites("kolekce");
        expectFatal([&] { sprites.loadXml(dir.file("sprites.xml")); }, c.message, -1);
    }
}

TEST_F(SpritesFileTest, MissingOrBrokenFileEndsTheProgramButAMissingRootReadsNothing) {
    TempDir dir;
    expectFatal([&] { collection.loadXml(dir.file("absent.xml")); },
                "File " + dir.file("absent.xml") + " not found!");
    dir.write("broken.xml", "<kolekce>\n<sprite name=\"A\" src=\"a.png\">\n</kolekce>");
    {
        // The capture lives only in this block, so its lines belong to the broken file. The
        // position in the log is that of the kolekce end tag, which comes while the sprite is
        // still open.
        LogCapture log;
        expectFatal([&] { collection.loadXml(dir.file("broken.xml")); },
                    "File " + dir.file("broken.xml") + " not found!");
        // The file is there: the log says what is wrong with it, and where.
        EXPECT_TRUE(log.contains(dir.file("broken.xml") + ": Error reading end tag. (line 3, column 1)"))
            << testing::PrintToString(log.lines());
    }
    dir.write("other.xml", "<sprites><sprite name=\"A\" src=\"a.png\"/></sprites>");
    // A different root is no error: the call returns and nothing is added. The collection is the
    // one used for both failed loads, so the count of 0 also shows that they left nothing behind.
    collection.loadXml(dir.file("other.xml"));
    EXPECT_EQ(collection.count(), 0u);
    // Asking for a copy of an unknown name ends the program, whereas indexOf answers -1. Callers
    // that are unsure of a name have to look it up first.
    expectFatal([&] { collection.createCopy("A"); }, "Cannot create TSSprite copy, TSSprite A not found!");
}

// ---------------------------------------------------------------------------------------------------------
// Framesets and frames

TEST(SpriteFramesetTest, SetFramesetByNameAndIndexFollowTheirOwnRules) {
    GameClock clock;
    LogCapture log;
    auto sprite = makeSprite("CHOOSE", {{"WALK", 3, 100}, {"STAND", 3, 100}});
    TSFrameset* walk = sprite->framesetAt(0);
    TSFrameset* stand = sprite->framesetAt(1);

    // WALK is current at this point. Putting STAND on frame 2 beforehand makes the restart visible
    // as a drop to 0.
    stand->setFrame(2);
    sprite->setFrameset("STAND");
    EXPECT_EQ(sprite->currentFrameset(), stand);
    EXPECT_EQ(stand->currentIndex(), 0) << "a change starts the frameset on its first frame";

    // The same two calls as above, but STAND is now current, so setFrameset leaves its frame
    // alone. Code may therefore name the wanted frameset again and again without freezing its
    // animation.
    stand->setFrame(2);
    sprite->setFrameset("STAND");
    EXPECT_EQ(stand->currentIndex(), 2) << "the current frameset's own name does not restart it";

    sprite->setFramesetIndex(1);
    EXPECT_EQ(stand->currentIndex(), 0) << "choosing by index restarts even the current one";

    // Names are case-sensitive, so "stand" is unknown. The fallback to index 0 skips the restart
    // that a normal change makes, so WALK keeps frame 1, and a warning goes to the log.
    walk->setFrame(1);
    sprite->setFrameset("stand");
    EXPECT_EQ(sprite->currentFrameset(), walk) << "an unknown name falls back to the first frameset";
    EXPECT_EQ(walk->currentIndex(), 1) << "as it stands";
    EXPECT_TRUE(log.contains("Warning: frameset stand not found in TSSprite CHOOSE !"));

    sprite->setFramesetIndex(7);
    sprite->setFramesetIndex(-1);
    EXPECT_EQ(sprite->currentFrameset(), walk) << "an index outside the list is ignored";
}

// With a delay of 100 the draws fall at 50000, where the timer starts, at 50099, too early, and at
// 50100, where frame 1 comes up. The draw at 51100 moves one frame although ten delays have
// passed, and the one at 51200 wraps from frame 2 to 0.
TEST(SpriteFramesetTest, FramesAdvanceOncePerDelayOfGameTimeWhileDrawn) {
    GameClock clock;
    auto sprite = makeSprite("ANIM", {{"RUN", 3, 100}});
    TSFrameset* fs = sprite->currentFrameset();
    drawOnce(*sprite);
    EXPECT_EQ(fs->currentIndex(), 0) << "stopped at creation";

    fs->play();
    drawOnce(*sprite); // the first test only starts the frame timer
    clock.advance(99);
    drawOnce(*sprite);
    EXPECT_EQ(fs->currentIndex(), 0);
    clock.advance(1);
    drawOnce(*sprite);
    EXPECT_EQ(fs->currentIndex(), 1);

    clock.advance(1000); // not drawn: nothing moves, and a late draw advances one frame only
    EXPECT_EQ(fs->currentIndex(), 1);
    drawOnce(*sprite);
    EXPECT_EQ(fs->currentIndex(), 2);
    clock.advance(100);
    drawOnce(*sprite);
    EXPECT_EQ(fs->currentIndex(), 0) << "a repeating frameset wraps";
    EXPECT_TRUE(fs->isPlaying());

    // The time is moved on by hand although the game is paused, so it is the flag, not a standing
    // clock value, that holds the frame here.
    CGlobals::getInstance()->paused = true;
    clock.advance(500);
    drawOnce(*sprite);
    EXPECT_EQ(fs->currentIndex(), 0) << "the game clock's frames wait during a pause";
}

// With a delay of 0 even the first draw advances, where a positive delay would only start the
// timer. Three frames give 1, 2 and then 0; on that return to 0 the one-shot stops, and further
// draws leave it there.
TEST(SpriteFramesetTest, PlayOnceEndsOnTheFirstFrameAndDelayZeroAdvancesEveryDraw) {
    GameClock clock;
    auto once = makeSprite("ONCE", {{"HIT", 3, 0, false}});
    TSFrameset* fs = once->currentFrameset();
    fs->play();
    std::vector<int32_t> shown;
    for (int i = 0; i < 5; ++i) {
        drawOnce(*once);
        shown.push_back(fs->currentIndex());
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, 0, 0, 0}));
    EXPECT_FALSE(fs->isPlaying());

    // The ended frameset already rests on frame 0, so play needs no rewind before it, and the next
    // draw moves to frame 1.
    fs->play(); // an ended one-shot plays again
    drawOnce(*once);
    EXPECT_EQ(fs->currentIndex(), 1);
}

TEST(SpriteFramesetTest, NegativeDelayNeverAdvances) {
    GameClock clock;
    // The delay is -25536, the value a file delay of 40000 turns into. It does not behave like the
    // delay of 0, which advances on each draw: the frame stays at 0 however far the clock runs.
    auto sprite = makeSprite("SLOW", {{"RUN", 2, 40000 - 65536}});
    sprite->currentFrameset()->play();
    for (int i = 0; i < 3; ++i) {
        drawOnce(*sprite);
        clock.advance(60000);
    }
    EXPECT_EQ(sprite->currentFrameset()->currentIndex(), 0);
}

TEST(SpriteFramesetTest, RealClockFramesetsRunWhileTheGameClockStands) {
    // Two clocks are at work: the kit's fake clock drives framesets made with realClock, the game
    // clock drives the others. Only the first is advanced here, and the game is paused, yet frame
    // 1 comes up after 100 ms.
    testing_support::FakeClock kitClock(100000, 0);
    GameClock clock;
    CGlobals::getInstance()->paused = true;
    auto sprite = makeSprite("REAL", {{"SPIN", 2, 100}}, true);
    sprite->currentFrameset()->play();
    drawOnce(*sprite);
    kitClock.advance(100);
    drawOnce(*sprite);
    EXPECT_EQ(sprite->currentFrameset()->currentIndex(), 1);
}

TEST(SpriteFramesetTest, SetFrameClampsAndSetFrameAtStartsTheTimerWhereAsked) {
    GameClock clock;
    auto sprite = makeSprite("AT", {{"RUN", 3, 100}});
    TSFrameset* fs = sprite->currentFrameset();
    // Out of range values are clamped rather than ignored: with three frames 9 gives 2 and -4
    // gives 0. An index outside the list in setFramesetIndex, by contrast, changes nothing.
    fs->setFrame(9);
    EXPECT_EQ(fs->currentIndex(), 2);
    fs->setFrame(-4);
    EXPECT_EQ(fs->currentIndex(), 0);

    fs->play();
    // The start time is 50000 - 90 = 49910. Ten milliseconds later 100 have passed, a full delay,
    // so the very next draw advances. No draw is needed first to start the timer, as it would be
    // after play alone.
    fs->setFrameAt(1, CFakeTime::getInstance()->ms - 90); // resumes 90 ms into frame 1
    clock.advance(10);
    drawOnce(*sprite);
    EXPECT_EQ(fs->currentIndex(), 2);

    fs->rewind();
    EXPECT_EQ(fs->currentIndex(), 0);
}

TEST(SpriteFramesetTest, ClipValuesCutTheSourceAndShiftTheDestination) {
    auto sprite = std::make_unique<TSSprite>("CLIP");
    auto fs = std::make_unique<TSFrameset>("engine_clip.png", "FRAMESET1", true, true, false, false, false);
    fs->addFrame(TSFrame("F", 100, 50, 64, 32, 0, 0, 0, 64, 32));
    sprite->addFrameset(std::move(fs));
    sprite->x = 10;
    sprite->y = 20;
    // The values are clip width, height, x and y, with -1 for none. Clip x moves both the source
    // and the destination to the right. The width is measured from the frame's left edge, so clip
    // x is taken off it: 40 - 10 = 30 columns, read from 100 + 10 = 110 and drawn at 10 + 10 = 20.
    // Height and y work the same way: 16 - 4 = 12 rows from 54.
    struct Case {
        int16_t cw, ch, cx, cy;
        int srcX, srcY, srcW, srcH, destX, destY;
    } cases[] = {
        {-1, -1, -1, -1, 100, 50, 64, 32, 10, 20}, // whole frame
        {10, -1, -1, -1, 100, 50, 10, 32, 10, 20}, // leftmost 10 columns
        {-1, -1, 10, -1, 110, 50, 54, 32, 20, 20}, // columns 10..63, shifted right by 10
        {40, -1, 10, -1, 110, 50, 30, 32, 20, 20}, // both: the width counts from the frame's left edge
        {-1, 16, -1, 4, 100, 54, 64, 12, 10, 24},  // the same downwards
        {0, -1, -1, -1, 100, 50, 0, 32, 10, 20},   // a width of 0 draws nothing wide
    };
    // Each case has its own recorder, hence the count of one blit. The sprite is reused, as clip
    // values hold for a single draw and its position does not change.
    for (const Case& c : cases) {
        KitCalls kit;
        sprite->draw(1.0f, c.cw, c.ch, c.cx, c.cy);
        const auto blits = kit.of(SurfaceKitCall::BlitAlphaRect);
        ASSERT_EQ(blits.size(), 1u);
        EXPECT_EQ(blits[0].x1, c.srcX) << c.cw << "," << c.ch << "," << c.cx << "," << c.cy;
        EXPECT_EQ(blits[0].y1, c.srcY);
        // The blit takes the edges of the source rectangle, not its size, so width and height are
        // differences.
        EXPECT_EQ(blits[0].x2 - blits[0].x1, c.srcW);
        EXPECT_EQ(blits[0].y2 - blits[0].y1, c.srcH);
        EXPECT_EQ(blits[0].destX, c.destX);
        EXPECT_EQ(blits[0].destY, c.destY);
    }
}

TEST(SpriteFramesetTest, SpriteDrawsPickTheRightCacheCallAndAngle) {
    auto sprite = makeSprite("DRAWS", {{"A", 1, 0}, {"B", 1, 0}});
    // The angle decides the copy function for all three draws below. Without it a plain draw uses
    // BlitAlphaRect, as the clipping test shows.
    sprite->setAngle(30.0f);
    EXPECT_EQ(sprite->framesetAt(1)->angle(), 30.0f) << "the angle reaches every frameset";

    KitCalls kit;
    sprite->drawBlended(0.5f, 1.0f, -1, -1, -1, -1);
    // The alpha comes last here, after the clip values, but first in drawBlended; mixing them up
    // compiles, since both are floats. drawClipped takes no zoom and uses 1.
    sprite->drawTinted(0.2f, 0.4f, 0.6f, 2.0f, -1, -1, -1, -1, 0.7f);
    sprite->drawClipped(5, -1, -1, -1);
    const auto fx = kit.of(SurfaceKitCall::BlitAlphaRectFx);
    ASSERT_EQ(fx.size(), 3u) << "a rotated sprite always takes the rotating copy";
    EXPECT_EQ(fx[0].alpha, 0.5f);
    EXPECT_EQ(fx[0].angle, 30.0f);
    EXPECT_EQ(fx[1].alpha, 0.7f);
    EXPECT_EQ(fx[1].zoom, 2.0f);
    EXPECT_EQ(fx[2].zoom, 1.0f);
    const auto colours = kit.of(SurfaceKitCall::SetBlitColor);
    // A single tinted draw accounts for both calls. The first carries the tint.
    ASSERT_EQ(colours.size(), 2u) << "only the tinted draw sets a blit colour";
    EXPECT_FLOAT_EQ(colours[0].g, 0.4f);

    TSSprite empty("EMPTY");
    kit.calls.clear();
    empty.draw(1.0f, -1, -1, -1, -1);
    // The fallback for an unknown name is the first frameset, and here there is none. The call has
    // to return without touching the empty list.
    empty.setFrameset("ANY");
    EXPECT_TRUE(kit.calls.empty()) << "a sprite without framesets draws nothing";
}

TEST(SpriteFramesetTest, RotateScalesItsStepByTheSpeedFactor) {
    auto sprite = makeSprite("TURN", {{"A", 1, 0}});
    // The speed factor is shared by the whole program, so it is put back by hand at the end.
    // EXPECT does not leave the test on failure, so that line is still reached; an ASSERT in
    // between could skip it. The step is 10 * 0.5 = 5 degrees.
    const float saved = CGlobals::getInstance()->speedFactor;
    CGlobals::getInstance()->speedFactor = 0.5f;
    sprite->rotate(10.0f);
    EXPECT_FLOAT_EQ(sprite->angle(), 5.0f);
    CGlobals::getInstance()->speedFactor = saved;
}

TEST(SpriteCopyTest, CopiesShareOnlyThePictureAndStartFromTheTemplateState) {
    GameClock clock;
    TSSpriteCollection templates("kolekce");
    templates.add(makeSprite("TPL", {{"IDLE", 2, 100}, {"RUN", 3, 100}}));
    TSSprite* tpl = templates.at(0);
    tpl->framesetAt(1)->play();
    tpl->setFrameset("RUN");
    // This must follow setFrameset, which puts a newly chosen frameset on its first frame. The
    // template is now playing RUN on frame 2, so the copies can show which parts of that state
    // they take over.
    tpl->framesetAt(1)->setFrame(2);

    auto a = templates.createCopy("TPL");
    auto b = templates.createCopy("TPL");
    EXPECT_EQ(a->currentFramesetIndex(), 1) << "current frameset as the template's";
    EXPECT_EQ(a->currentFrameset()->currentIndex(), 0) << "a copy starts on frame 0";
    EXPECT_TRUE(a->currentFrameset()->isPlaying()) << "and in its template's playing state";
    EXPECT_FALSE(a->framesetAt(0)->isPlaying());
    EXPECT_EQ(a->x, 0);
    EXPECT_EQ(a->currentFrameset()->pictureIndex(), tpl->currentFrameset()->pictureIndex());
    // Separate timers are what let two copies of one template run at their own pace; a shared one
    // would tie their frames together.
    EXPECT_NE(&a->currentFrameset()->frameTimer(), &tpl->currentFrameset()->frameTimer());

    // From here on a is changed and b is animated, while the template is left alone. The checks
    // then look for traces of each in the others: b stays on RUN and moves to frame 1, its action
    // box keeps 0, and a's RUN frameset, never drawn, stays on frame 0.
    a->setFrameset("IDLE");
    a->framesetAt(1)->frameAt(0).setActionX(99);
    drawOnce(*b);
    clock.advance(100);
    drawOnce(*b);
    EXPECT_EQ(b->currentFramesetIndex(), 1);
    EXPECT_EQ(b->currentFrameset()->currentIndex(), 1);
    EXPECT_EQ(b->framesetAt(1)->frameAt(0).actionX(), 0);
    EXPECT_EQ(tpl->framesetAt(1)->currentIndex(), 2) << "the template is untouched";
    EXPECT_EQ(a->framesetAt(1)->currentIndex(), 0);
}

TEST(SpriteCopyTest, TemplatesBuiltInCode) {
    TSSpriteCollection templates("kolekce");
    addLogoSpriteTemplates(templates);
    addLoadingSpriteTemplates(templates);
    // Expected values for the first frame of each template. The logos and LOADING run on the real
    // clock, so they do not depend on the game clock. LOADING is the one template that is already
    // playing; its eight frames of 100 ms make a turn of 800 ms.
    struct Case {
        const char* name;
        bool realClock;
        size_t frames;
        int w, h, delay;
    } cases[] = {{"VANTOR_LOGO", true, 1, 800, 600, 0},   {"TS_LOGO", true, 1, 800, 600, 0},
                 {"LOADING", true, 8, 244, 329, 100},     {"LOADINGBG", false, 1, 800, 600, 60},
                 {"LOADINGLOGO", false, 1, 334, 180, 60}, {"LOADINGLOGOFILL", false, 1, 251, 180, 60}};
    ASSERT_EQ(templates.count(), 6u);
    for (const Case& c : cases) {
        const TSSprite* s = templates.at(templates.indexOf(c.name));
        ASSERT_EQ(s->framesetCount(), 1u);
        const TSFrameset* fs = s->framesetAt(0);
        EXPECT_EQ(fs->name(), "FRAMESET1");
        EXPECT_TRUE(fs->repeats());
        EXPECT_EQ(fs->isRealClock(), c.realClock) << c.name;
        EXPECT_EQ(fs->isPlaying(), std::string(c.name) == "LOADING") << c.name;
        EXPECT_TRUE(fs->picture()->smooth());
        EXPECT_FALSE(fs->picture()->holdInMemory());
        ASSERT_EQ(fs->frameCount(), c.frames) << c.name;
        EXPECT_EQ(fs->frameAt(0).width(), c.w);
        EXPECT_EQ(fs->frameAt(0).height(), c.h);
        EXPECT_EQ(fs->frameAt(0).delay(), c.delay);
        EXPECT_EQ(fs->frameAt(0).sortY(), 0);
    }
    const TSFrameset* chars = templates.at(templates.indexOf("LOADING"))->framesetAt(0);
    // The eight frames fill a sheet of four columns and two rows, each cell 244 x 329 like the
    // frame itself. Frame i lies at x = (i % 4) * 244, y = (i / 4) * 329, so i = 5 gives 244, 329.
    // The names count from 1.
    const int xs[] = {0, 244, 488, 732, 0, 244, 488, 732};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(chars->frameAt(i).name(), "FRAME" + std::to_string(i + 1));
        EXPECT_EQ(chars->frameAt(i).x(), xs[i]);
        EXPECT_EQ(chars->frameAt(i).y(), i < 4 ? 0 : 329);
    }
    // Index 0 is a logo because addLogoSpriteTemplates ran first; swapping the two calls above
    // would break this check.
    EXPECT_EQ(templates.at(0)->framesetAt(0)->picture()->path(),
              KPaths::makeFilePath("data\\gfx\\vantor_logo_screen.jpg"));
}

TEST(SpriteCopyTest, SetBaseYMovesTheSortLineToo) {
    // The last argument gives the frame a sort line of its own, 20, apart from its base y of 5.
    // setBaseY overwrites both, so a separate sort line is lost and has to be set again after
    // moving the base.
    TSFrame frame("F", 0, 0, 1, 1, 0, 0, 5, 1, 1, 20);
    frame.setBaseY(30);
    EXPECT_EQ(frame.baseY(), 30);
    EXPECT_EQ(frame.sortY(), 30);
}

} // namespace
