#include "Playfield.h"
#include "support/Harness.h"

#include <KMovie.h>
#include <KPaths.h>
#include <KWindow.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// 64 x 48 at 10 frames per second: red, green, blue, white, black, yellow, cyan, magenta, encoded with
// reordered frames.
std::string colourMovie() {
    return testing_support::testDataDir() + "/movies/colours.avi";
}

uint32_t send(const std::string& command) {
    return mciSendStringA(command.c_str(), nullptr, 0, 0);
}

struct Seen {
    int width = 0, height = 0;
    uint32_t centre = 0;
};

// Records every decoded frame while alive.
class FrameLog {
public:
    FrameLog() {
        setMovieFrameObserver([this](const uint32_t* argb, int w, int h) {
            frames.push_back({w, h, argb[(h / 2) * w + w / 2]});
        });
    }
    ~FrameLog() { setMovieFrameObserver(nullptr); }
    std::vector<Seen> frames;
};

// A failed test must not leave the one movie alias open for the next.
class Movie : public testing::Test {
protected:
    void SetUp() override { send("Close Movie"); }
    void TearDown() override { send("Close Movie"); }
};

void expectColour(uint32_t argb, uint32_t expected) {
    EXPECT_EQ(argb >> 24, 0xFFu);
    for (int shift : {16, 8, 0}) {
        int got = static_cast<int>((argb >> shift) & 0xFF);
        int want = static_cast<int>((expected >> shift) & 0xFF);
        EXPECT_NEAR(got, want, 24) << std::hex << argb << " for " << expected;
    }
}

TEST_F(Movie, PlaysThroughTheFourCommandsHeadless) {
    FrameLog log;
    // The game sends these words in this case; the keywords are case-insensitive as on Windows.
    EXPECT_EQ(send("Open \"" + colourMovie() + "\" Alias Movie"), 0u);
    EXPECT_EQ(send("Window Movie Handle 4242"), 0u);
    EXPECT_EQ(send("Play Movie Wait"), 0u);

    const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF,
                                0x000000, 0xFFFF00, 0x00FFFF, 0xFF00FF};
    ASSERT_EQ(log.frames.size(), 8u); // the last frames come only when the decoder is drained
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log.frames[i].width, 64);
        EXPECT_EQ(log.frames[i].height, 48);
        expectColour(log.frames[i].centre, colours[i]);
    }

    // Playing again starts from the beginning.
    log.frames.clear();
    EXPECT_EQ(send("PLAY movie WAIT"), 0u);
    ASSERT_EQ(log.frames.size(), 8u);
    expectColour(log.frames[0].centre, colours[0]);
    EXPECT_EQ(send("close MOVIE"), 0u);
    EXPECT_NE(send("Close Movie"), 0u); // closed once only
}

TEST_F(Movie, MissingOrUnreadableFileFailsEveryCommand) {
    testing_support::TempDir dir;
    dir.write("vlogo.avi", "RIFF but not really a movie");
    FrameLog log;
    for (const std::string& path : {dir.file("missing.avi"), dir.file("vlogo.avi"), dir.path()}) {
        SCOPED_TRACE(path);
        uint32_t open = send("Open \"" + path + "\" Alias Movie");
        EXPECT_NE(open, 0u);
        EXPECT_NE(send("Window Movie Handle 1"), 0u);
        EXPECT_NE(send("Play Movie Wait"), 0u);
        EXPECT_NE(send("Close Movie"), 0u);
        char text[256] = "x";
        EXPECT_TRUE(mciGetErrorStringA(open, text, sizeof text));
        EXPECT_GT(std::string(text).size(), 5u);
    }
    EXPECT_TRUE(log.frames.empty());
    // The file that is missing and the file that is not a movie are told apart.
    EXPECT_NE(send("Open \"" + dir.file("missing.avi") + "\" Alias Movie"),
              send("Open \"" + dir.file("vlogo.avi") + "\" Alias Movie"));
}

TEST_F(Movie, AMovieThatOpensButShowsNoFrameFailsItsPlayAndItsClose) {
    // The header stands, the frames do not: cut off after the header, or the frames' bytes wiped.
    testing_support::TempDir dir;
    std::string movie;
    ASSERT_TRUE(KFile::readAll(colourMovie(), movie));
    const size_t frames = movie.find("movi") + 4;
    ASSERT_GT(frames, 4u);
    dir.write("cut.avi", movie.substr(0, frames));
    std::string wiped = movie;
    std::fill(wiped.begin() + static_cast<std::ptrdiff_t>(frames), wiped.end(), '\0');
    dir.write("wiped.avi", wiped);
    FrameLog log;
    for (const char* name : {"cut.avi", "wiped.avi"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(send("Open \"" + dir.file(name) + "\" Alias Movie"), 0u);
        EXPECT_NE(send("Play Movie Wait"), 0u);
        // The logo sequence learns from the close whether the movie played.
        EXPECT_NE(send("Close Movie"), 0u);
        EXPECT_NE(send("Close Movie"), 0u); // and it is closed all the same
    }
    EXPECT_TRUE(log.frames.empty());
    // A movie that played closes with success, also after an earlier one failed.
    ASSERT_EQ(send("Open \"" + colourMovie() + "\" Alias Movie"), 0u);
    EXPECT_EQ(send("Play Movie Wait"), 0u);
    EXPECT_EQ(send("Close Movie"), 0u);
}

TEST_F(Movie, OnlyTheFourFormsAreUnderstood) {
    ASSERT_EQ(send("Open " + colourMovie() + " Alias Movie"), 0u); // unquoted path without blanks
    const char* rejected[] = {
        "",
        "   ",
        "Play Movie",
        "Play Movie Wait Now",
        "Play Other Wait",
        "Seek Movie To Start",
        "Stop Movie",
        "Window Movie Handle",
        "Window Movie Handle abc",
        "Window Movie Handle -5",
        "Window Movie Handle 99999999999999999999999",
        "Window Movie Hwnd 5",
        "Close Other",
        "Open \"unterminated Alias Movie",
    };
    for (const char* command : rejected)
        EXPECT_NE(send(command), 0u) << '"' << command << '"';
    EXPECT_NE(mciSendStringA(nullptr, nullptr, 0, 0), 0u);
    EXPECT_NE(send("Open \"" + colourMovie() + "\" Alias Movie"), 0u); // already open
    EXPECT_NE(send("Open \"" + colourMovie() + "\" Alias Other"), 0u);
    // Nothing of that disturbed the open movie.
    FrameLog log;
    EXPECT_EQ(send("Play Movie Wait"), 0u);
    EXPECT_EQ(log.frames.size(), 8u);
    EXPECT_EQ(send("Close Movie"), 0u);

    // A return buffer is emptied; error texts are cut to the buffer.
    char buffer[8] = "garbage";
    EXPECT_NE(mciSendStringA("Close Movie", buffer, sizeof buffer, 0), 0u);
    EXPECT_STREQ(buffer, "");
    char shortText[6];
    EXPECT_TRUE(
        mciGetErrorStringA(mciSendStringA("Close Movie", nullptr, 0, 0), shortText, sizeof shortText));
    EXPECT_EQ(std::string(shortText).size(), 5u);
    char unknown[16] = "x";
    EXPECT_FALSE(mciGetErrorStringA(12345, unknown, sizeof unknown));
    EXPECT_STREQ(unknown, "");
}

TEST_F(Movie, ClosingTheWindowEndsThePlay) {
    KWindow window;
    ASSERT_TRUE(window.createGameWindow(800, 600, 32, true, "Plumora"));
    window.setQuit(true);
    FrameLog log;
    ASSERT_EQ(send("Open \"" + colourMovie() + "\" Alias Movie"), 0u);
    EXPECT_EQ(send("Play Movie Wait"), 0u);
    // A shown movie stops while it waits for its first frame; one decoded headless stops right after it.
    EXPECT_LE(log.frames.size(), 1u);
    EXPECT_EQ(send("Close Movie"), 0u);
    window.setQuit(false);
}

using MovieFrame = platform_test::PlayfieldTest;

// The frame fills the playfield as far as its proportions allow; the rest is black.
TEST_F(MovieFrame, IsScaledIntoTheBackBufferWithItsProportionsAndPresented) {
    using platform_test::colourNear;
    struct Case {
        int width, height;
        int insideX, insideY;   // a playfield point the frame covers
        int outsideX, outsideY; // a point of the black bars, or -1
    };
    const Case cases[] = {
        {4, 3, 5, 5, -1, -1},       // the playfield's own shape: all of it
        {2, 1, 400, 110, 400, 90},  // wide: 800 x 400, bars above and below
        {1, 2, 260, 300, 240, 300}, // tall: 300 x 600, bars left and right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width * 10 + c.height);
        window.flipBackBuffer(false, true);
        std::vector<uint32_t> argb(static_cast<size_t>(c.width) * c.height, 0xFF20C040u);
        uint64_t before = window.presentedFrames();
        window.showVideoFrame(argb.data(), c.width, c.height);
        EXPECT_EQ(window.presentedFrames(), before + 1);
        EXPECT_TRUE(colourNear(pixel(c.insideX, c.insideY), 0x20C040, 2));
        EXPECT_TRUE(colourNear(pixel(799 - c.insideX, 599 - c.insideY), 0x20C040, 2));
        if (c.outsideX >= 0) {
            EXPECT_TRUE(colourNear(pixel(c.outsideX, c.outsideY), 0x000000, 0));
            EXPECT_TRUE(colourNear(pixel(799 - c.outsideX, 599 - c.outsideY), 0x000000, 0));
        }
    }
}

} // namespace
