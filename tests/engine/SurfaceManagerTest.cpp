/*
 * Checks a picture cache from registration to drawing. Registering a path gives an index, the
 * index leads to the entry or to a draw call, and the picture is read on the first draw or an
 * explicit load. KitCalls records what reaches the drawing kit and LogCapture what is logged, so
 * the tests judge loads and blits by those records instead of by pixels. All tests work on the
 * same manager instance, which is why they register fresh paths and compare indexes with the
 * current count.
 */
#include "EngineTestSupport.h"

#include <engine/SurfaceManager.h>

#include <KGraphic.h>
#include <KPaths.h>

using engine_test::KitCalls;
using engine_test::LogCapture;
using engine_test::uniquePath;

namespace {

CSurfaceManager* cache() {
    return CSurfaceManager::getInstance();
}

TEST(SurfaceManagerTest, SamePathGivesTheSameEntryAndKeepsTheFirstFlags) {
    LogCapture log;
    const std::string path = uniquePath("same");
    const uint32_t first = cache()->add(path, true, false, false);
    // Each flag is the opposite of the first registration's, so overwriting even one of them would
    // show in the checks below.
    const uint32_t second = cache()->add(path, false, true, true);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(log.contains("Surface: " + path + " found, nothing to load."));
    const CSurface* entry = cache()->entryAt(first);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->quality());
    EXPECT_FALSE(entry->smooth());
    EXPECT_FALSE(entry->holdInMemory()) << "the second registration's flags are ignored";
    EXPECT_FALSE(entry->isLoaded()) << "registering reads nothing";
}

TEST(SurfaceManagerTest, PathsThatDifferInCaseAreDifferentEntriesAppendedInOrder) {
    const std::string lower = uniquePath("case");
    std::string upper = lower;
    // Relies on uniquePath keeping the tag in its result: without it find gives npos and replace
    // throws std::out_of_range.
    upper.replace(upper.find("case"), 4, "CASE");
    // A new entry's index is the count before it was added: with 7 entries present, the two get 7
    // and 8.
    const size_t before = cache()->count();
    const uint32_t a = cache()->add(lower, true, false, false);
    const uint32_t b = cache()->add(upper, true, false, false);
    EXPECT_EQ(a, before);
    EXPECT_EQ(b, before + 1);
    EXPECT_EQ(cache()->entryAt(b)->path(), upper);
}

TEST(SurfaceManagerTest, PictureLoadsOnItsFirstDrawOnlyAndAFailureIsLoggedAndKept) {
    LogCapture log;
    KitCalls kit;
    const std::string path = uniquePath("lazy");
    const uint32_t index = cache()->add(path, true, false, false);
    EXPECT_TRUE(kit.calls.empty());

    // The first draw tries the load and fails; the three draws after it, one through each drawing
    // method, must not try again.
    cache()->draw(index, {0, 0, 4, 4}, 0, 0, 0.0f, 1.0f);
    cache()->draw(index, {0, 0, 4, 4}, 0, 0, 0.0f, 1.0f);
    cache()->drawTinted(index, {0, 0, 4, 4}, 0, 0, 0.5f, 0.0f, 1, 1, 1, 1.0f);
    cache()->drawPlain(index, {0, 0, 4, 4}, 0, 0);
    EXPECT_EQ(kit.of(SurfaceKitCall::Load).size(), 1u);
    EXPECT_EQ(log.count("loadPicture error: " + path), 1u) << "a failed load is not retried";
    EXPECT_TRUE(cache()->entryAt(index)->isLoaded()) << "the empty picture object is kept";
}

// Pictures held in memory are loaded together at start-up: each once, in the order given, as its own load
// would (a failure logged and the empty picture kept), and nothing already loaded is loaded again.
TEST(SurfaceManagerTest, PicturesLoadedTogetherLoadOnceEachAsTheirOwnLoadWould) {
    testing_support::TempDir dir;
    std::string bytes;
    ASSERT_TRUE(KFile::readAll(testing_support::testDataDir() + "/pictures/pattern.png", bytes));
    // Entries outlive a test run, so a repeat in the same process needs a new name; a reused one
    // could find its picture already loaded and spoil the count of loads.
    static int serial = 0;
    // The increment has to come before the next line reads serial, so that both name the same
    // file, together-1.png on the first run.
    const std::string goodPath = dir.file("together-" + std::to_string(++serial) + ".png");
    dir.write("together-" + std::to_string(serial) + ".png", bytes);
    CSurface* good = cache()->entryAt(cache()->add(goodPath, true, false, true));
    CSurface* missing = cache()->entryAt(cache()->add(uniquePath("together-missing"), true, false, true));
    CSurface* before = cache()->entryAt(cache()->add(uniquePath("together-before"), true, false, true));
    before->load();
    // Both recorders start after before->load(), which keeps that load and its failure out of the
    // counts below.
    LogCapture log;
    KitCalls kit;
    // Six items give two loads: the repeats of good and missing, the entry loaded earlier and the
    // null pointer are all passed over.
    CSurface::loadAll({good, missing, good, before, nullptr, missing});
    const auto loads = kit.of(SurfaceKitCall::Load);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].path, goodPath);
    EXPECT_EQ(loads[1].path, missing->path());
    EXPECT_EQ(log.count("loadPicture error: " + missing->path()), 1u);
    EXPECT_EQ(log.count("loadPicture error: " + goodPath), 0u);
    ASSERT_TRUE(good->isLoaded());
    EXPECT_TRUE(good->picture()->isLoaded());
    EXPECT_EQ(good->picture()->width(), 4);
    ASSERT_TRUE(missing->isLoaded()) << "the empty picture object is kept";
    // The entry's isLoaded tells that a picture object exists, the picture's own that its file was
    // read; after a failure the first is true and the second false.
    EXPECT_FALSE(missing->picture()->isLoaded());
}

TEST(SurfaceManagerTest, ReleaseUnheldDropsOnlyUnheldPicturesWhichReloadOnTheirNextDraw) {
    KitCalls kit;
    const uint32_t held = cache()->add(uniquePath("held"), true, false, true);
    const uint32_t unheld = cache()->add(uniquePath("unheld"), true, false, false);
    // Has no picture when the release runs, so releasing must also cope with an entry that was
    // only registered.
    const uint32_t neverDrawn = cache()->add(uniquePath("never"), true, false, false);
    cache()->entryAt(held)->load();
    cache()->draw(unheld, {0, 0, 1, 1}, 0, 0, 0.0f, 1.0f);

    cache()->releaseUnheld();
    EXPECT_TRUE(cache()->entryAt(held)->isLoaded());
    EXPECT_FALSE(cache()->entryAt(unheld)->isLoaded());
    EXPECT_FALSE(cache()->entryAt(neverDrawn)->isLoaded());

    // Forgets the first loads, so the one load counted below can only be the reload.
    kit.calls.clear();
    cache()->draw(unheld, {0, 0, 1, 1}, 0, 0, 0.0f, 1.0f);
    cache()->draw(held, {0, 0, 1, 1}, 0, 0, 0.0f, 1.0f);
    ASSERT_EQ(kit.of(SurfaceKitCall::Load).size(), 1u);
    EXPECT_EQ(kit.of(SurfaceKitCall::Load)[0].path, cache()->entryAt(unheld)->path());
}

TEST(SurfaceManagerTest, ATintIsAlwaysUndoneAndNoTintNeverTouchesTheBlitColour) {
    const uint32_t index = cache()->add(uniquePath("tint"), true, false, false);
    struct Case {
        // White counts as no tint, and a single channel below 1 is enough to make one.
        float r, g, b;
        bool tinted;
    } cases[] = {{1, 1, 1, false}, {1, 1, 0.5f, true}, {0, 1, 1, true}, {0.2f, 0.3f, 0.4f, true}};
    for (const Case& c : cases) {
        // A fresh recorder for each case starts the counts at zero. The picture's load falls into
        // the first case only, which is why loads are left out of the order compared below.
        KitCalls kit;
        cache()->drawTinted(index, {0, 0, 8, 8}, 3, 4, 0.25f, 0.0f, c.r, c.g, c.b, 1.0f);
        const auto colours = kit.of(SurfaceKitCall::SetBlitColor);
        const auto blits = kit.of(SurfaceKitCall::BlitAlphaRectFx);
        ASSERT_EQ(blits.size(), 1u);
        EXPECT_FLOAT_EQ(blits[0].alpha, 0.25f);
        if (!c.tinted) {
            EXPECT_TRUE(colours.empty()) << c.r << "," << c.g << "," << c.b;
            continue;
        }
        ASSERT_EQ(colours.size(), 2u);
        EXPECT_FLOAT_EQ(colours[0].r, c.r);
        EXPECT_FLOAT_EQ(colours[0].g, c.g);
        EXPECT_FLOAT_EQ(colours[0].b, c.b);
        // Set, blit, reset to white: in exactly this order.
        std::vector<SurfaceKitCall::Op> order;
        for (const auto& call : kit.calls)
            if (call.op != SurfaceKitCall::Load) order.push_back(call.op);
        EXPECT_EQ(order, (std::vector<SurfaceKitCall::Op>{SurfaceKitCall::SetBlitColor,
                                                          SurfaceKitCall::BlitAlphaRectFx,
                                                          SurfaceKitCall::SetBlitColor}));
        // The blit colour is set on the kit apart from the blit itself, so a tint left behind
        // would colour whatever is drawn next.
        EXPECT_EQ(colours[1].r, 1.0f);
        EXPECT_EQ(colours[1].g, 1.0f);
        EXPECT_EQ(colours[1].b, 1.0f);
        EXPECT_EQ(colours[1].a, 1.0f);
    }
}

TEST(SurfaceManagerTest, PlainBlendedCopyOnlyWithoutRotationAndZoom) {
    const uint32_t index = cache()->add(uniquePath("fx"), true, false, false);
    struct Case {
        // Either value away from neutral, angle 0 or zoom 1, is enough to need the Fx blit.
        float angle, zoom;
        SurfaceKitCall::Op expected;
    } cases[] = {{0, 1, SurfaceKitCall::BlitAlphaRect},
                 {0, 2, SurfaceKitCall::BlitAlphaRectFx},
                 {90, 1, SurfaceKitCall::BlitAlphaRectFx}};
    for (const Case& c : cases) {
        KitCalls kit;
        cache()->draw(index, {10, 20, 30, 40}, 5, 6, c.angle, c.zoom);
        std::vector<SurfaceKitCall> blits = kit.of(c.expected);
        ASSERT_EQ(blits.size(), 1u) << "angle " << c.angle << " zoom " << c.zoom;
        // Corner form: x2 = x + width, y2 = y + height.
        EXPECT_EQ(blits[0].x1, 10);
        EXPECT_EQ(blits[0].y1, 20);
        // 10 + 30 = 40 across and 20 + 40 = 60 down; passing the size on unchanged would give 30
        // and 40.
        EXPECT_EQ(blits[0].x2, 40);
        EXPECT_EQ(blits[0].y2, 60);
        EXPECT_EQ(blits[0].destX, 5);
        EXPECT_EQ(blits[0].destY, 6);
        // The simpler blit takes no angle, zoom or alpha, so these are compared for the Fx form
        // only.
        if (c.expected == SurfaceKitCall::BlitAlphaRectFx) {
            EXPECT_EQ(blits[0].angle, c.angle);
            EXPECT_EQ(blits[0].zoom, c.zoom);
            EXPECT_EQ(blits[0].alpha, 1.0f);
        }
    }
}

TEST(SurfaceManagerTest, DestinationsReachTheKitAsSixteenBitValuesAndPlainCopiesAreOpaque) {
    const uint32_t index = cache()->add(uniquePath("dest"), true, false, false);
    KitCalls kit;
    cache()->drawPlain(index, {0, 0, 800, 600}, 40000, -3);
    const auto plain = kit.of(SurfaceKitCall::BlitRect);
    ASSERT_EQ(plain.size(), 1u);
    // 40000 is above the int16_t maximum of 32767 and wraps to 40000 - 65536 = -25536, while -3
    // fits and arrives unchanged.
    EXPECT_EQ(plain[0].destX, static_cast<int16_t>(40000 - 65536));
    EXPECT_EQ(plain[0].destY, -3);
    EXPECT_EQ(plain[0].x2, 800);
    EXPECT_EQ(plain[0].y2, 600);
}

TEST(SurfaceManagerTest, BlendModeSwitchesOnlyALoadedPicture) {
    const uint32_t index = cache()->add(uniquePath("blend"), true, false, false);
    KitCalls kit;
    // A mode set before loading is dropped, not kept for later: the load adds no SetAlphaMode
    // call, so two are counted below, not three.
    cache()->entryAt(index)->setBlendMode(0);
    EXPECT_TRUE(kit.of(SurfaceKitCall::SetAlphaMode).empty());
    cache()->entryAt(index)->load();
    cache()->entryAt(index)->setBlendMode(0);
    cache()->entryAt(index)->setBlendMode(1);
    const auto modes = kit.of(SurfaceKitCall::SetAlphaMode);
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0].mode, 0);
    EXPECT_EQ(modes[1].mode, 1);
}

TEST(SurfaceManagerTest, AnIndexNeverHandedOutDrawsNothing) {
    KitCalls kit;
    // Indexes run from 0 to count - 1, so this one lies past the end whatever earlier tests have
    // registered.
    const auto beyond = static_cast<uint32_t>(cache()->count() + 5);
    EXPECT_EQ(cache()->entryAt(beyond), nullptr);
    cache()->draw(beyond, {0, 0, 1, 1}, 0, 0, 0.0f, 1.0f);
    EXPECT_TRUE(kit.calls.empty());
}

} // namespace
