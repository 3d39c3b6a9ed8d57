// The data generator run on a small fixture data set (tests/data/datagen) into a scratch folder.
#include "support/Harness.h"

#include "PictureFiles.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace data_check;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

RunResult runGenerator(const std::string& source, const std::string& out, const char* extra = "") {
    const std::string command = "'" + testing_support::buildDir() + "/datagen' --source '" + source +
                                "' --out '" + out + "' " + extra + " 2>&1";
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        r.output.append(buffer, n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The fixture copied into a scratch folder (so tests may change it) and generated once for the suite.
class Generator : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dirs_ = std::make_unique<testing_support::TempDir>();
        fs::copy(testing_support::testDataDir() + "/datagen", source(), fs::copy_options::recursive);
        first_ = runGenerator(source(), out());
    }
    static void TearDownTestSuite() { dirs_.reset(); }
    static std::string source() { return dirs_->file("source"); }
    static std::string out() { return dirs_->file("out"); }
    static std::string gfx(const std::string& name) { return out() + "/gfx/" + name; }

    static std::unique_ptr<testing_support::TempDir> dirs_;
    static RunResult first_;
};

std::unique_ptr<testing_support::TempDir> Generator::dirs_;
RunResult Generator::first_;

bool anyInk(const TgaPixels& p, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (p.alphaAt(x, y) != 0) return true;
    return false;
}

TEST_F(Generator, SucceedsAndNamesTheSpriteNoRulePlaces) {
    EXPECT_EQ(first_.exitCode, 0) << first_.output;
    EXPECT_NE(first_.output.find("no art rule for sprite STRANGER"), std::string::npos) << first_.output;
    EXPECT_EQ(first_.output.find("sprite BOX"), std::string::npos) << first_.output;
}

// Each picture is as large as the frames of every sprite that uses it; the others get the size their
// manifest or the game gives them.
TEST_F(Generator, PicturesHoldEveryFrameThatUsesThem) {
    struct Case {
        const char* file;
        int width, height;
    } cases[] = {
        {"box.tga", 42, 45},       // frames of two framesets and a second sprite
        {"hidden.tga", 32, 16},    // the invisible frameset's frame counts too
        {"stranger.png", 30, 20},  // no rule: still drawn
        {"sub/deep.png", 10, 10},  // a backslash in src is a folder
        {"logo.jpg", 64, 48},      // listed by the art manifest
        {"tiles.png", 96, 64},     // tile sprites of a tile definition file
        {"ward_bg.jpg", 800, 600}, // a map's background
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto size = pictureSize(gfx(c.file));
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(size->width, c.width);
        EXPECT_EQ(size->height, c.height);
    }
}

TEST_F(Generator, HiddenThingsStayTransparentAndDrawnThingsShow) {
    const auto empty = readTga(gfx("empty.tga"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_FALSE(anyInk(*empty, 0, 0, empty->width, empty->height));

    const auto hidden = readTga(gfx("hidden.tga"));
    ASSERT_TRUE(hidden.has_value());
    EXPECT_TRUE(anyInk(*hidden, 0, 0, 16, 16));
    EXPECT_FALSE(anyInk(*hidden, 16, 0, 16, 16)) << "the INVISIBLE frameset's frame must be empty";

    const auto box = readTga(gfx("box.tga"));
    ASSERT_TRUE(box.has_value());
    for (auto [x, y, w, h] : {std::tuple{0, 0, 20, 10}, {20, 0, 20, 10}, {0, 12, 8, 30}, {30, 40, 12, 5}})
        EXPECT_TRUE(anyInk(*box, x, y, w, h)) << "frame at " << x << ", " << y;
    // Around the frames the picture is transparent.
    EXPECT_FALSE(anyInk(*box, 10, 12, 20, 28));
}

TEST_F(Generator, CopiesHandWrittenFilesButNotTheManifests) {
    EXPECT_EQ(readFile(out() + "/maps/tiles.xml"), readFile(source() + "/maps/tiles.xml"));
    EXPECT_TRUE(fs::exists(out() + "/maps/easy/ward_map.xml"));
    EXPECT_TRUE(fs::exists(out() + "/gfx/sprites.xml"));
    EXPECT_FALSE(fs::exists(out() + "/gfx/art.xml"));
    EXPECT_FALSE(fs::exists(out() + "/sfx/sounds.txt"));
}

TEST_F(Generator, WritesEverySoundAsOggVorbis) {
    for (const char* name : {"beep.ogg", "hello.ogg", "tune.ogg"}) {
        const std::string bytes = readFile(out() + "/sfx/" + name);
        EXPECT_TRUE(startsWith(bytes, "OggS")) << name;
        EXPECT_NE(bytes.find("vorbis"), std::string::npos) << name;
    }
}

TEST_F(Generator, WritesTheLogoMovieAsAvi) {
    const std::string bytes = readFile(gfx("vlogo.avi"));
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_TRUE(startsWith(bytes, "RIFF"));
    EXPECT_EQ(bytes.substr(8, 4), "AVI ");
}

// A spoken sound still comes out, as a tone, when espeak-ng cannot be run.
TEST_F(Generator, SpeechFallsBackToAToneWithoutTheSpeaker) {
    testing_support::TempDir scratch;
    fs::create_directories(scratch.file("src/sfx"));
    fs::create_directories(scratch.file("src/gfx"));
    fs::create_directories(scratch.file("nothing"));
    scratch.write("src/gfx/art.xml", "<art/>");
    scratch.write("src/sfx/sounds.txt", "word.ogg speak 50 175 hello\n");
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    setenv("PATH", scratch.file("nothing").c_str(), 1);
    const RunResult r = runGenerator(scratch.file("src"), scratch.file("out"));
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("could not speak word.ogg"), std::string::npos) << r.output;
    EXPECT_TRUE(startsWith(readFile(scratch.file("out/sfx/word.ogg")), "OggS"));
}

// With the speaker installed (the build machine's packages include it) the words are spoken.
TEST_F(Generator, SpeaksWordsWhenTheSpeakerIsThere) {
    if (std::system("espeak-ng --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "espeak-ng is not installed";
    EXPECT_EQ(first_.output.find("could not speak"), std::string::npos) << first_.output;
}

TEST_F(Generator, SecondRunSkipsWhatIsUpToDateAndRedrawsAfterAManifestChange) {
    const RunResult again = runGenerator(source(), out());
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_NE(again.output.find(" 0 files written"), std::string::npos) << again.output;

    const auto soundBefore = fs::last_write_time(out() + "/sfx/beep.ogg");
    const auto pictureBefore = fs::last_write_time(gfx("box.tga"));
    fs::last_write_time(source() + "/gfx/art.xml", fs::file_time_type::clock::now());
    const RunResult redrawn = runGenerator(source(), out());
    EXPECT_EQ(redrawn.exitCode, 0);
    EXPECT_EQ(redrawn.output.find(" 0 files written"), std::string::npos) << redrawn.output;
    EXPECT_GT(fs::last_write_time(gfx("box.tga")), pictureBefore);
    EXPECT_EQ(fs::last_write_time(out() + "/sfx/beep.ogg"), soundBefore) << "sounds do not depend on the art";
}

// The shipped pictures carry no debugging marks; the switch paints the sprite's name and the frame number
// over the art, and a run with the other setting redraws what the last run left.
TEST_F(Generator, DebuggingMarksOnlyWhenAskedForAndSwitchingRedraws) {
    testing_support::TempDir scratch;
    const std::string out = scratch.file("out");
    auto pixels = [&](const char* file) {
        const auto p = readTga(out + "/gfx/" + file);
        return p ? p->rgba : std::vector<uint8_t>{};
    };
    auto frameDiffers = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0) {
        for (int y = 0; y < 64; ++y)
            for (int x = x0; x < x0 + 48; ++x)
                for (int k = 0; k < 4; ++k)
                    if (a[(size_t(y) * 96 + x) * 4 + k] != b[(size_t(y) * 96 + x) * 4 + k]) return true;
        return false;
    };
    ASSERT_EQ(runGenerator(source(), out, "--labels").exitCode, 0);
    const std::vector<uint8_t> marked = pixels("walker.tga");
    ASSERT_EQ(marked.size(), 96u * 64 * 4);
    // The plain run is the suite's own, made without the switch.
    const auto plain = readTga(gfx("walker.tga"));
    ASSERT_TRUE(plain.has_value());
    EXPECT_TRUE(frameDiffers(marked, plain->rgba, 0)) << "the first frame shows no marks with the switch";
    EXPECT_TRUE(frameDiffers(marked, plain->rgba, 48)) << "the second frame shows no marks with the switch";

    ASSERT_EQ(runGenerator(source(), out).exitCode, 0);
    EXPECT_EQ(pixels("walker.tga"), plain->rgba) << "the marks stayed after a run without the switch";
    ASSERT_EQ(runGenerator(source(), out, "--labels").exitCode, 0);
    // Text drawn in another run may differ by a shade at its edges: the marks being back is what counts.
    EXPECT_TRUE(frameDiffers(pixels("walker.tga"), plain->rgba, 48)) << "the marks did not come back";
}

TEST(GeneratorErrors, ReportsAnUnreadableSpritesFileAndFails) {
    testing_support::TempDir scratch;
    fs::create_directories(scratch.file("src/gfx"));
    scratch.write("src/gfx/sprites.xml", "<kolekce><sprite name=\"A\"");
    scratch.write("src/gfx/art.xml", "<art><fallback family=\"thing\"/></art>");
    const RunResult r = runGenerator(scratch.file("src"), scratch.file("out"));
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("sprites.xml"), std::string::npos) << r.output;
}

} // namespace
