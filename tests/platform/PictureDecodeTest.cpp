// Every picture format decodes to the right pixels; damaged files fail cleanly.
#include "Playfield.h"

#include <KPaths.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

// The sanitizers' allocation hooks: present in the sanitized test build, absent (null) elsewhere.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*))
    __attribute__((weak));

namespace {

using namespace platform_test;

// The colours of tests/data/pictures/pattern.* (see tools/fixtures/make_test_pictures.cpp). The opaque
// formats hold the colour of each entry without its alpha.
const std::vector<uint32_t> kPattern = {
    0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, //
    0xFF000000, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF, //
    0xFF808080, 0xFF400000, 0xFF004000, 0xFF000040, //
    0x80FF0000, 0x00000000, 0xFF123456, 0xFFFEDCBA, //
};

// A picture with runs of equal pixels, so that run-length files use both packet kinds.
const std::vector<uint32_t> kRuns = {
    0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFF00FF00, //
    0xFF00FF00, 0x800000FF, 0xFFFFFFFF, 0xFFFFFFFF, //
    0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, //
    0xFF000000, 0x40FFFF00, 0xFFFF0000, 0xFFFF0000, //
};

std::string fixture(const std::string& name) {
    return testing_support::testDataDir() + "/pictures/" + name;
}

// An EXPECT is used because an ASSERT cannot stand in a function that returns a value. After a
// failed read the caller goes on with whatever was read, and the failure is already recorded.
std::string fileBytes(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(KFile::readAll(path, bytes)) << path;
    return bytes;
}

// Overwrites bytes in place, low byte first, so the string must already reach past at + 1. Bits
// above the sixteenth are dropped: 60000 (0xEA60) is stored as 60 EA.
void putLe16(std::string& s, size_t at, unsigned v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// Same rule for four bytes: the string must reach past at + 3. A negative height can be passed as
// its unsigned bit pattern.
void putLe32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A TGA file of a 4 x 4 picture: 24 or 32 bits, raw or run-length, stored from the top or the bottom.
std::string tgaOf(const std::vector<uint32_t>& px, int bits, bool rle, bool topDown) {
    // The fixed TGA header is 18 bytes. Those left at zero say that there is no identification
    // text, no colour map and no offset of the picture.
    std::string s(18, '\0');
    // Image type 2 is raw true colour, 10 the same in run-length packets.
    s[2] = static_cast<char>(rle ? 10 : 2);
    putLe16(s, 12, 4);
    putLe16(s, 14, 4);
    s[16] = static_cast<char>(bits);
    // The low four bits give the number of alpha bits, and 0x20 says that the first stored row is
    // the top one.
    s[17] = static_cast<char>((bits == 32 ? 8 : 0) | (topDown ? 0x20 : 0));
    // Pixels are first put in file order, so the packets below are cut from one long list and may
    // cross the end of a row, as the green pair of kRuns does from the top row into the second.
    std::vector<uint32_t> stored;
    for (int r = 0; r < 4; ++r) {
        int y = topDown ? r : 3 - r;
        for (int x = 0; x < 4; ++x)
            stored.push_back(px[y * 4 + x]);
    }
    auto pixelBytes = [&](uint32_t v) {
        std::string b{static_cast<char>(blue(v)), static_cast<char>(green(v)), static_cast<char>(red(v))};
        // Alpha comes last and is left out at 24 bits, which is why the callers compare those
        // files as opaque.
        if (bits == 32) b += static_cast<char>(alpha(v));
        return b;
    };
    if (!rle) {
        for (uint32_t v : stored)
            s += pixelBytes(v);
        return s;
    }
    // Stored from the top, kRuns gives packet heads 82 (three red), 81 (two green), 00 (one lone
    // pixel), 85 (six white), 01 (two lone pixels) and 81 (two red). kPattern has no equal
    // neighbours and becomes one raw packet, 0F, so it alone would leave run packets untested.
    size_t i = 0;
    while (i < stored.size()) {
        size_t run = 1;
        while (i + run < stored.size() && stored[i + run] == stored[i])
            ++run;
        if (run >= 2) {
            // The top bit marks a run and the low seven bits hold its length less one, so a packet
            // holds at most 128 pixels. The 16 pixels of the picture stay far below that, and no
            // run has to be split.
            s += static_cast<char>(0x80 | (run - 1));
            s += pixelBytes(stored[i]);
            i += run;
            continue;
        }
        // The pixel at i is known to differ from its successor, so a raw packet has at least one
        // pixel and the loop moves on. It stops before a pixel that equals the one after it,
        // leaving that pair to a run packet; the last pixel has no successor and joins the raw
        // ones.
        size_t raw = 1;
        while (i + raw < stored.size() &&
               !(i + raw + 1 < stored.size() && stored[i + raw] == stored[i + raw + 1]))
            ++raw;
        s += static_cast<char>(raw - 1);
        for (size_t k = 0; k < raw; ++k)
            s += pixelBytes(stored[i + k]);
        i += raw;
    }
    return s;
}

// A 24-bit BMP of a 4 x 4 picture (bottom-up rows, blue green red).
std::string bmpOf(const std::vector<uint32_t>& px) {
    // The file header of 14 bytes and the info header of 40 make 54, which is also where the
    // pixels start. A row is 4 x 3 = 12 bytes, already a multiple of four, so the 48 pixel bytes
    // need no padding; another width would.
    std::string s(54, '\0');
    s[0] = 'B';
    s[1] = 'M';
    putLe32(s, 2, 54 + 48);
    putLe32(s, 10, 54);
    putLe32(s, 14, 40);
    putLe32(s, 18, 4);
    putLe32(s, 22, 4);
    putLe16(s, 26, 1);
    putLe16(s, 28, 24);
    putLe32(s, 34, 48);
    for (int y = 3; y >= 0; --y)
        for (int x = 0; x < 4; ++x) {
            uint32_t v = px[y * 4 + x];
            s += static_cast<char>(blue(v));
            s += static_cast<char>(green(v));
            s += static_cast<char>(red(v));
        }
    return s;
}

// Failures here are recorded without stopping, so an unloaded picture still returns its pixel
// list, and expectPicture's size check has to catch a wrong length.
std::vector<uint32_t> decoded(const std::string& path, bool quality = true) {
    KGraphic picture;
    EXPECT_TRUE(picture.loadPicture(path, quality)) << path;
    EXPECT_EQ(picture.width(), 4);
    EXPECT_EQ(picture.height(), 4);
    std::vector<uint32_t> pixels;
    picture.readPixels(pixels);
    return pixels;
}

void expectPicture(const std::vector<uint32_t>& actual, const std::vector<uint32_t>& expected, int tolerance,
                   bool withAlpha, const std::string& what) {
    // Ends this function on a wrong size, so that the loop below cannot read past the shorter
    // list.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        // For a format without alpha the expected colour is made opaque: entry 12, 0x80FF0000, is
        // then expected as 0xFFFF0000.
        uint32_t want = withAlpha ? expected[i] : (expected[i] | 0xFF000000u);
        EXPECT_TRUE(colourNear(actual[i], want, tolerance, false)) << what << ", pixel " << i;
    }
}

TEST(PictureDecode, CommittedFixturesOfEveryCodecDecodeToThePattern) {
    testing_support::TempDir dir;
    // The JPEG 2000 "jpf" form is read as a JP2 file; the fixture's bytes stand in for one.
    dir.write("pattern.jpf", fileBytes(fixture("pattern.jp2")));
    struct {
        std::string path;
        // Largest difference allowed in a channel; the lossless files get 0.
        int tolerance;
        bool withAlpha;
    } cases[] = {
        {fixture("pattern.png"), 0, true},  {fixture("pattern.jpg"), 12, false}, // lossy
        {fixture("pattern.j2k"), 0, false}, // a bare code stream of three components
        {fixture("pattern.jp2"), 0, true},  {dir.file("pattern.jpf"), 0, true},
    };
    for (auto& c : cases)
        expectPicture(decoded(c.path), kPattern, c.tolerance, c.withAlpha, c.path);
}

TEST(PictureDecode, TgaInEveryDepthLayoutAndOrigin) {
    testing_support::TempDir dir;
    struct {
        const char* name;
        int bits;
        bool rle;
        bool topDown;
    } cases[] = {
        {"raw24-bottom.tga", 24, false, false}, {"raw32-top.tga", 32, false, true},
        {"rle24-top.tga", 24, true, true},      {"rle32-bottom.tga", 32, true, false},
        {"raw32-bottom.tga", 32, false, false}, {"rle32-top.tga", 32, true, true},
    };
    for (auto& c : cases) {
        // The same name is written twice, so the file of kPattern must be read before the one of
        // kRuns replaces it.
        for (const auto* px : {&kPattern, &kRuns}) {
            dir.write(c.name, tgaOf(*px, c.bits, c.rle, c.topDown));
            expectPicture(decoded(dir.file(c.name)), *px, 0, c.bits == 32, c.name);
        }
    }
}

TEST(PictureDecode, TgaRightToLeftRowsAreMirrored) {
    testing_support::TempDir dir;
    std::string bytes = tgaOf(kPattern, 24, false, true);
    // Bit 0x10 says that rows run from right to left. The pixel bytes stay as they were, so the
    // decoder has to turn each row round: the first must come out white, blue, green, red.
    bytes[17] = static_cast<char>(bytes[17] | 0x10);
    dir.write("mirrored.tga", bytes);
    std::vector<uint32_t> mirrored;
    for (int y = 0; y < 4; ++y)
        for (int x = 3; x >= 0; --x)
            mirrored.push_back(kPattern[y * 4 + x]);
    expectPicture(decoded(dir.file("mirrored.tga")), mirrored, 0, false, "right to left");
}

TEST(PictureDecode, BmpThroughSdl) {
    testing_support::TempDir dir;
    dir.write("pattern.bmp", bmpOf(kPattern));
    expectPicture(decoded(dir.file("pattern.bmp")), kPattern, 0, false, "bmp");
}

TEST(PictureDecode, ContentDecidesOverTheExtension) {
    testing_support::TempDir dir;
    std::string png = fileBytes(fixture("pattern.png"));
    dir.write("really-a-png.jpg", png);
    dir.write("no-extension", png);
    // A TGA starts with no signature that would give it away, so here the extension has to decide,
    // and in capitals.
    dir.write("Upper.TGA", tgaOf(kPattern, 32, false, true));
    expectPicture(decoded(dir.file("really-a-png.jpg")), kPattern, 0, true, "png named jpg");
    expectPicture(decoded(dir.file("no-extension")), kPattern, 0, true, "png without extension");
    expectPicture(decoded(dir.file("Upper.TGA")), kPattern, 0, true, "tga by extension");
}

TEST(PictureDecode, DamagedOrMissingFilesFailAndDrawNothing) {
    testing_support::TempDir dir;
    std::string png = fileBytes(fixture("pattern.png"));
    std::string jpg = fileBytes(fixture("pattern.jpg"));
    std::string j2k = fileBytes(fixture("pattern.j2k"));
    std::string jp2 = fileBytes(fixture("pattern.jp2"));
    std::string tga = tgaOf(kPattern, 32, false, true);
    std::string rle = tgaOf(kRuns, 24, true, true);
    // A header alone, claiming 60000 x 60000 pixels: over 14 billion bytes at 32 bits, with not
    // one of them in the file.
    std::string bigTga = tga.substr(0, 18);
    putLe16(bigTga, 12, 60000);
    putLe16(bigTga, 14, 60000);
    std::string overrun =
        rle.substr(0, 18) + std::string(1, static_cast<char>(0xFF)) + "abc"; // 128 > 16 pixels
    std::string colourMapped = tga;
    // Type 1 stands for indices into a colour map, but the header still says that there is no map.
    colourMapped[2] = 1;
    // The cuts fall in different places: cut.tga keeps 22 of its 64 pixel bytes, so it ends inside
    // the sixth pixel; cut-rle.tga keeps the head of its last packet but loses that packet's
    // colour; cut.bmp ends inside the headers.
    struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut.png", png.substr(0, 60)},
        {"cut.jpg", jpg.substr(0, jpg.size() / 2)},
        {"cut.j2k", j2k.substr(0, 40)},
        {"cut.jp2", jp2.substr(0, 60)},
        {"cut.tga", tga.substr(0, 40)},
        {"cut-rle.tga", rle.substr(0, rle.size() - 3)},
        {"huge.tga", bigTga},
        {"overrun.tga", overrun},
        {"colour-mapped.tga", colourMapped},
        {"cut.bmp", bmpOf(kPattern).substr(0, 30)},
        {"empty.png", ""},
        {"garbage.png", "not a picture at all"},
    };
    for (auto& c : cases) {
        dir.write(c.name, c.bytes);
        KGraphic picture;
        EXPECT_FALSE(picture.loadPicture(dir.file(c.name))) << c.name;
        EXPECT_FALSE(picture.isLoaded()) << c.name;
    }
    KGraphic missing;
    EXPECT_FALSE(missing.loadPicture(dir.file("missing.png")));
    // A picture that loaded once and then fails to load again keeps nothing of the old one.
    KGraphic reloaded;
    // The first load has to succeed, or the checks for emptiness below would hold without showing
    // anything.
    ASSERT_TRUE(reloaded.loadPicture(fixture("pattern.png")));
    EXPECT_FALSE(reloaded.loadPicture(dir.file("garbage.png")));
    EXPECT_FALSE(reloaded.isLoaded());
    EXPECT_EQ(reloaded.width(), 0);
}

// The largest single allocation since the watch began; the hooks stay installed for the process.
std::atomic<size_t> largestAllocation{0};
// Raises the maximum without a lock, as allocations may come from several threads. A failed
// exchange puts the current value into seen, and the loop ends once that is at least as large.
// Nothing here may allocate, since that would call the hook again from inside itself.
void noteAllocation(const volatile void*, size_t size) {
    size_t seen = largestAllocation.load();
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
    }
}
// The installer takes a pair of hooks, but the largest single request does not depend on what is
// freed.
void noteFree(const volatile void*) {}

TEST(PictureDecode, AHeaderClaimingAHugePictureIsRefusedBeforeItsPixelsAreAllocated) {
    // The weak symbol is null when no sanitizer runtime is linked in, and calling it then would
    // crash.
    if (!__sanitizer_install_malloc_and_free_hooks) GTEST_SKIP() << "needs the sanitized build";
    // Being static, the installation happens once even if the test is repeated in the same
    // process.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(noteAllocation, noteFree) != 0;
    ASSERT_TRUE(installed);
    testing_support::TempDir dir;
    // A few bytes each, with sizes past what a picture of the game may have (a side of 16384 pixels, 64 Mi
    // pixels), yet small enough that a decoder that does allocate them fails here rather than exhausts the
    // machine.
    const std::string bmp = bmpOf(kPattern);
    // Changes the claimed size and the depth to 32 bits but leaves the few pixel bytes as they
    // are. 8192 x 8193 is 67,117,056 pixels, just over 64 Mi with both sides allowed; 16385 x 64
    // breaks the limit of a side alone. A negative height means rows stored from the top, so its
    // size has to be judged without the sign.
    const auto bmpSized = [&](uint32_t width, uint32_t height) {
        std::string s = bmp;
        putLe32(s, 18, width);
        putLe32(s, 22, height);
        putLe16(s, 28, 32);
        return s;
    };
    // The old 12-byte header, 16-bit sizes.
    std::string core = bmp.substr(0, 26);
    putLe32(core, 14, 12);
    putLe16(core, 18, 16400);
    putLe16(core, 20, 64);
    putLe16(core, 22, 1);
    putLe16(core, 24, 24);
    std::string tga = tgaOf(kPattern, 32, false, true).substr(0, 18);
    putLe16(tga, 12, 60000);
    putLe16(tga, 14, 60000);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"pixels.bmp", bmpSized(8192, 8193)},
                 {"wide.bmp", bmpSized(16385, 64)},
                 {"top-down.bmp", bmpSized(64, static_cast<uint32_t>(-16385))},
                 {"core.bmp", core},
                 {"huge.tga", tga}};
    for (const auto& c : cases) {
        dir.write(c.name, c.bytes);
        // Reset after the file is written, so that the test's own buffers do not count.
        largestAllocation = 0;
        KGraphic picture;
        EXPECT_FALSE(picture.loadPicture(dir.file(c.name))) << c.name;
        // Failing is not enough, as a decoder could allocate the pixels first and refuse
        // afterwards. Even the smallest claim, 16400 x 64 at 3 bytes a pixel, is 3,148,800 bytes
        // and would break this limit of 1 MiB.
        EXPECT_LT(largestAllocation.load(), size_t{1} << 20) << c.name;
    }
}

TEST(PictureDecode, LowQualityReducesTo4444WithAlphaAnd565Without) {
    testing_support::TempDir dir;
    dir.write("opaque.bmp", bmpOf(kPattern));
    std::vector<uint32_t> withAlpha = decoded(fixture("pattern.png"), false);
    std::vector<uint32_t> opaque = decoded(dir.file("opaque.bmp"), false);
    // 0xFF123456 keeps the top 4 bits of each channel in 4444 and 5, 6, 5 bits in 565.
    EXPECT_EQ(withAlpha[14], 0xFF113355u);
    // Alpha is reduced like the colours: 0x80 keeps its top four bits, 8, and comes back doubled
    // as 0x88.
    EXPECT_EQ(withAlpha[12], 0x88FF0000u);
    EXPECT_EQ(withAlpha[13], 0x00000000u);
    // Red 0x12 keeps 2 of 31 and returns as 0x10, green 0x34 keeps 13 of 63 and returns as 0x34,
    // blue 0x56 keeps 10 of 31 and returns as 0x52.
    EXPECT_EQ(opaque[14], 0xFF103452u);
    // Full and empty channels stay exact in both.
    EXPECT_EQ(withAlpha[3], 0xFFFFFFFFu);
    // Shifting the five bits back up alone would give 0xF8 for a full channel; the low bits have
    // to be filled from the high ones.
    EXPECT_EQ(opaque[3], 0xFFFFFFFFu);
    EXPECT_EQ(opaque[4], 0xFF000000u);
}

// Pictures loaded together (decoded side by side, in batches) end as each loaded alone would: good files in
// both qualities, damaged and missing ones, more of them than one batch holds, and the same file twice.
TEST(PictureDecode, PicturesLoadedTogetherEndAsEachLoadedAlone) {
    testing_support::TempDir dir;
    dir.write("cut.png", fileBytes(fixture("pattern.png")).substr(0, 60));
    dir.write("garbage.png", "not a picture at all");
    const std::vector<std::pair<std::string, bool>> kinds = {
        {fixture("pattern.png"), true},  {fixture("pattern.png"), false}, {fixture("pattern.jpg"), true},
        {dir.file("cut.png"), true},     {dir.file("missing.png"), true}, {dir.file("garbage.png"), false},
        {fixture("pattern.jp2"), false},
    };
    // The loads hold plain pointers to these pictures. Each picture is allocated on its own, so it
    // stays where it is while the vector grows.
    std::vector<std::unique_ptr<KGraphic>> pictures;
    std::vector<KGraphic::PictureLoad> loads;
    // Forty loads go round the seven kinds more than five times, so good and failing files are
    // mixed all along the list.
    for (int i = 0; i < 40; ++i) {
        const auto& [path, quality] = kinds[static_cast<size_t>(i) % kinds.size()];
        pictures.push_back(std::make_unique<KGraphic>());
        loads.push_back({pictures.back().get(), path, quality});
    }
    KGraphic::loadPictures(loads);
    for (size_t i = 0; i < loads.size(); ++i) {
        // A fresh picture loaded singly is the measure here, so a fault common to both ways of
        // loading would not show; the tests above compare single loads with fixed colours.
        KGraphic alone;
        const bool expected = alone.loadPicture(loads[i].path, loads[i].quality);
        SCOPED_TRACE(loads[i].path + (loads[i].quality ? "" : " (low quality)"));
        EXPECT_EQ(loads[i].loaded, expected);
        EXPECT_EQ(pictures[i]->isLoaded(), expected);
        EXPECT_EQ(pictures[i]->width(), alone.width());
        EXPECT_EQ(pictures[i]->height(), alone.height());
        std::vector<uint32_t> together, single;
        // The results of the two reads are compared as well, so pictures that failed to load must
        // also behave alike.
        EXPECT_EQ(pictures[i]->readPixels(together), alone.readPixels(single));
        EXPECT_EQ(together, single);
    }
}

} // namespace
