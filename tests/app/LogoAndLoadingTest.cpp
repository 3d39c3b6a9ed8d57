// The logo sequence at start-up and the loading screen, headless, on the fake clock.
#include "support/Harness.h"

#include <KClock.h>
#include <KGraphic.h>
#include <KPaths.h>
#include <KWindow.h>
#include <app/GameApp.h>
#include <app/GameStates.h>
#include <app/LoadingScreen.h>
#include <app/LogoSequence.h>
#include <core/BitmapFont.h>
#include <core/FontManager.h>
#include <core/LoadProgress.h>
#include <core/Options.h>
#include <core/SharedFlags.h>
#include <core/Timing.h>
#include <engine/Sprite.h>
#include <engine/SurfaceManager.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

// The window, the shared picture object and the sprite collection the start-up makes before the logos.
class StartupScreens : public testing::Test {
protected:
    void SetUp() override {
        window.reset(KRenderer::createWindow(0, 0));
        ASSERT_TRUE(window->createGameWindow(800, 600, 32, true, "Plumora"));
        graphic.reset(KRenderer::createGraphic());
        collection = std::make_unique<TSSpriteCollection>("kolekce");
        gameWindow = window.get();
        sharedGraphic = graphic.get();
        previousCollection = spriteCollection;
        spriteCollection = collection.get();
        gameApp = &app;
        // Windowed: a headless full screen only costs time.
        CVideoOptions::getInstance()->setFullscreen(false);
        CGlobals::getInstance()->samples.clear();
        CGlobals::getInstance()->paused = false;
        CGlobals::getInstance()->speedFactor = 0;
        CFakeTime::getInstance()->ms = 0;
        // As the start-up finds it: no caption and no progress yet. A level built by an earlier test of
        // this process leaves its caption behind in the process-wide progress.
        CLoadProgress::deleteInstance();
        setWindowShown(true);
    }
    void TearDown() override {
        CLoadProgress::deleteInstance();
        KPaths::setModulePath(testing_support::buildDir());
        gameApp = nullptr;
        spriteCollection = previousCollection;
        sharedGraphic = nullptr;
        gameWindow = nullptr;
    }

    testing_support::FakeClock clock{5000, 20};
    std::unique_ptr<KWindow> window;
    std::unique_ptr<KGraphic> graphic;
    std::unique_ptr<TSSpriteCollection> collection;
    TSSpriteCollection* previousCollection = nullptr;
    CGameApp app;
};

// Game-clock times (from the first pass, read as each pass begins, which is when the timers look at it) at
// which the sequence entered phase 1, phase 2 and ended, and the overlay alpha after the first pass.
struct LogoRun {
    uint32_t phase1 = 0, phase2 = 0, end = 0;
    float firstAlpha = -1;
    // When the black overlay of phase 0 was first gone.
    uint32_t clear = UINT32_MAX;
    int passes = 0;
};

LogoRun runSequence(CLogoSequence& logo) {
    LogoRun run;
    const uint32_t start = CFakeTime::getInstance()->ms;
    int phase = logo.phase;
    while (true) {
        const uint32_t now = CFakeTime::getInstance()->ms - start;
        const bool more = logo.pass();
        ++run.passes;
        if (run.passes == 1) run.firstAlpha = logo.overlayAlpha;
        if (logo.phase == 0 && logo.overlayAlpha == 0.0f && run.clear == UINT32_MAX) run.clear = now;
        if (logo.phase != phase) {
            (logo.phase == 1 ? run.phase1 : run.phase2) = now;
            phase = logo.phase;
        }
        if (!more) {
            run.end = now;
            break;
        }
        if (run.passes > 100000) {
            ADD_FAILURE() << "the logo sequence does not end";
            break;
        }
    }
    return run;
}

} // namespace

TEST_F(StartupScreens, WithoutMovieTheLogoFadesInFromBlackAndStandsThreeSeconds) {
    testing_support::TempDir programFolder;
    KPaths::setModulePath(programFolder.path());
    CLogoSequence logo(app);
    logo.prepare();
    const uint32_t result = logo.playMovie();
    EXPECT_NE(result, 0u);
    logo.start(result == 0);
    EXPECT_FLOAT_EQ(logo.overlayAlpha, 1.0f);
    const LogoRun run = runSequence(logo);
    // 0.05 per 20 ms of game time: black for about 400 ms.
    EXPECT_GE(run.clear, 380u);
    EXPECT_LE(run.clear, 440u);
    // Each timer runs from the first pass of its phase; the fade to black takes about 400 ms (0.05 per
    // 20 ms of game time).
    // Timer 2 starts one frame after phase 1 began.
    EXPECT_EQ(run.phase1, 3000u);
    EXPECT_GT(run.phase2, 6000u);
    EXPECT_LE(run.phase2, 6020u);
    EXPECT_GE(run.end, run.phase2 + 380u);
    EXPECT_LE(run.end, run.phase2 + 440u);
    EXPECT_FALSE(logo.goOn);
    EXPECT_FLOAT_EQ(logo.overlayAlpha, 1.0f);
    logo.finish();
}

TEST_F(StartupScreens, AfterThePlayedMovieThePublisherLogoStandsAtOnceForTwoSeconds) {
    testing_support::TempDir programFolder;
    std::filesystem::create_directories(programFolder.file("data/gfx"));
    std::filesystem::copy_file(testing_support::testDataDir() + "/movies/colours.avi",
                               programFolder.file("data/gfx/vlogo.avi"));
    KPaths::setModulePath(programFolder.path());
    CLogoSequence logo(app);
    logo.prepare();
    const uint32_t result = logo.playMovie();
    EXPECT_EQ(result, 0u);
    logo.start(result == 0);
    const LogoRun run = runSequence(logo);
    EXPECT_FLOAT_EQ(run.firstAlpha, 0.0f);
    EXPECT_EQ(run.phase1, 2000u);
    EXPECT_GT(run.phase2, 5000u);
    EXPECT_LE(run.phase2, 5020u);
    logo.finish();
}

TEST_F(StartupScreens, AMovieThatOpensButShowsNoFrameCountsAsNoMovie) {
    // Its header stands, its frames are cut off: the logo fades in from black as without a movie.
    std::string movie;
    ASSERT_TRUE(KFile::readAll(testing_support::testDataDir() + "/movies/colours.avi", movie));
    testing_support::TempDir programFolder;
    programFolder.write("data/gfx/vlogo.avi", movie.substr(0, movie.find("movi") + 4));
    KPaths::setModulePath(programFolder.path());
    CLogoSequence logo(app);
    logo.prepare();
    const uint32_t result = logo.playMovie();
    EXPECT_NE(result, 0u);
    logo.start(result == 0);
    EXPECT_FLOAT_EQ(logo.overlayAlpha, 1.0f);
    logo.finish();
}

TEST_F(StartupScreens, SlowFramesStillEndTheSequenceOnTime) {
    // 60 ms a frame (under 17 frames a second): the timers run on game time and the fades scale with the
    // speed factor, so the phases keep their length, within a frame.
    KClock::setFakeStepPerPresent(60);
    testing_support::TempDir programFolder;
    KPaths::setModulePath(programFolder.path());
    CLogoSequence logo(app);
    logo.prepare();
    logo.start(logo.playMovie() == 0);
    const LogoRun run = runSequence(logo);
    EXPECT_GE(run.phase1, 3000u);
    EXPECT_LE(run.phase1, 3060u);
    EXPECT_GE(run.phase2, run.phase1 + 3000u);
    EXPECT_LE(run.phase2, run.phase1 + 3120u);
    EXPECT_GE(run.end, run.phase2 + 360u);
    EXPECT_LE(run.end, run.phase2 + 480u);
    EXPECT_LT(run.passes, 200);
    logo.finish();
}

// Blits of pictures recorded while alive.
struct Blits {
    std::vector<SurfaceKitCall> calls;
    Blits() { CSurfaceManager::setCallRecorder(&calls); }
    ~Blits() { CSurfaceManager::setCallRecorder(nullptr); }
    size_t count() const {
        size_t n = 0;
        for (const SurfaceKitCall& c : calls)
            n += c.op == SurfaceKitCall::BlitRect || c.op == SurfaceKitCall::BlitAlphaRect ||
                 c.op == SurfaceKitCall::BlitAlphaRectFx;
        return n;
    }
};

TEST_F(StartupScreens, LogoPassesDrawOnlyWhenTheirPresentIsShown) {
    // The window skips presents within a refresh of the last one shown (the fake clock moves 4 ms a
    // present and 1 ms a pass without one): a pass draws exactly when it presents, and the sequence still
    // keeps its game-clock lengths.
    KClock::setFakeStepPerPresent(4);
    window->setFakeClockPresentSkipping(true);
    testing_support::TempDir programFolder;
    KPaths::setModulePath(programFolder.path());
    CLogoSequence logo(app);
    logo.prepare();
    logo.start(logo.playMovie() == 0);
    Blits blits;
    int passes = 0, shown = 0, phase1 = 0;
    const uint32_t start = CFakeTime::getInstance()->ms;
    for (bool more = true; more && passes < 100000; ++passes) {
        const size_t drawn = blits.count();
        const uint64_t presented = window->presentedFrames();
        more = logo.pass();
        const bool drew = blits.count() > drawn;
        const uint64_t presents = window->presentedFrames() - presented;
        ASSERT_EQ(presents, drew ? 1u : 0u) << "pass " << passes << " phase " << logo.phase;
        shown += static_cast<int>(presents);
        if (logo.phase == 1 && phase1 == 0) phase1 = static_cast<int>(CFakeTime::getInstance()->ms - start);
    }
    EXPECT_FALSE(logo.goOn);
    EXPECT_GT(passes, 4 * shown); // most passes came too soon to be shown
    EXPECT_GT(shown, 300);        // about one per 17 ms of the 6.4 s
    EXPECT_GE(phase1, 3000);
    EXPECT_LE(phase1, 3020);
    window->setFakeClockPresentSkipping(false);
    logo.finish();
}

TEST_F(StartupScreens, LoadingScreenDrawsOnlyTheRedrawsTheWindowShows) {
    addLoadingSpriteTemplates(*collection);
    CLoadingScreen screen;
    screen.init();
    // The loaders report progress every 2 ms; the window shows one present per refresh (16.7 ms).
    KClock::setFakeStepPerPresent(4);
    window->setFakeClockPresentSkipping(true);
    Blits blits;
    const uint64_t before = window->presentedFrames();
    for (int i = 0; i < 100; ++i) {
        screen.setProgress(static_cast<float>(i) / 100.0f);
        clock.advance(2);
    }
    const uint64_t presents = window->presentedFrames() - before;
    EXPECT_GE(presents, 10u);
    EXPECT_LE(presents, 20u);
    EXPECT_EQ(blits.count(), 4 * presents); // the four pictures for each shown redraw, nothing otherwise
    // In the frame loop every redraw is shown.
    window->setLoadingPhase(false);
    screen.setProgress(0.5f);
    EXPECT_EQ(window->presentedFrames() - before, presents + 2);
    EXPECT_EQ(blits.count(), 4 * (presents + 2));
    window->setFakeClockPresentSkipping(false);
}

TEST_F(StartupScreens, ClosingTheWindowEndsTheLogoSequenceWithinOnePass) {
    CLogoSequence logo(app);
    logo.prepare();
    logo.start(false);
    EXPECT_TRUE(logo.pass());
    window->setQuit(true);
    EXPECT_FALSE(logo.pass());
    EXPECT_EQ(logo.phase, 0);
    logo.finish();
    window->setQuit(false);
}

TEST_F(StartupScreens, LoadingScreenDrawsBackgroundCaptionFillLogoAndCharacters) {
    app.setFontManager(std::make_unique<CFontManager>());
    registerGameFonts(*app.fontManager());
    addLoadingSpriteTemplates(*collection);
    CLoadingScreen screen;
    screen.init();

    std::vector<SurfaceKitCall> calls;
    std::vector<CBitmapFont::GlyphDraw> glyphs;
    CSurfaceManager::setCallRecorder(&calls);
    CBitmapFont::setDrawRecorder([&](const CBitmapFont::GlyphDraw& g) { glyphs.push_back(g); });
    const uint64_t presented = window->presentedFrames();
    // The caption is still empty: the progress redraws draw no text.
    screen.setProgress(0.5f);
    EXPECT_TRUE(glyphs.empty());
    screen.setCaption("LOADING");
    // Two presents for the progress (one per buffer), one for the caption.
    EXPECT_EQ(window->presentedFrames(), presented + 3);
    CBitmapFont::setDrawRecorder(nullptr);
    CSurfaceManager::setCallRecorder(nullptr);

    // The draws of the four pictures, in order, each with its place and source width.
    struct Draw {
        std::string file;
        int16_t x, y;
        float width;
    };
    std::vector<Draw> draws;
    for (const SurfaceKitCall& c : calls)
        if (c.op == SurfaceKitCall::BlitAlphaRectFx || c.op == SurfaceKitCall::BlitAlphaRect ||
            c.op == SurfaceKitCall::BlitRect)
            draws.push_back(
                {std::filesystem::path(c.path).filename().string(), c.destX, c.destY, c.x2 - c.x1});
    ASSERT_EQ(draws.size(), 12u); // three redraws: two for the progress, one for the caption
    for (size_t redraw = 0; redraw < 3; ++redraw) {
        SCOPED_TRACE(redraw);
        const Draw* d = &draws[redraw * 4];
        EXPECT_EQ(d[0].file, "loading.jpg");
        EXPECT_EQ(d[1].file, "loadinglogofill.png");
        EXPECT_EQ(d[1].x, 291);
        EXPECT_EQ(d[1].y, 1);
        EXPECT_FLOAT_EQ(d[1].width, 125.0f); // 251 x 0.5, cut towards 0
        EXPECT_EQ(d[2].file, "loadinglogo.png");
        EXPECT_EQ(d[2].x, 260);
        EXPECT_EQ(d[3].file, "characters.png");
        EXPECT_EQ(d[3].x, 294);
        EXPECT_EQ(d[3].y, 139);
    }
    // The caption is drawn only by the caption's redraw: nine grey copies around its place, then white.
    ASSERT_FALSE(glyphs.empty());
    std::vector<CBitmapFont::GlyphDraw> firstLetters;
    for (const auto& g : glyphs)
        if (g.character == 'L') firstLetters.push_back(g);
    ASSERT_EQ(firstLetters.size(), 10u);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(firstLetters[i].r, 0.4f);
    EXPECT_FLOAT_EQ(firstLetters[9].r, 1.0f);
    EXPECT_EQ(firstLetters[9].x, firstLetters[3].x); // the white copy lies on the middle column
    EXPECT_EQ(app.fontManager()->currentFontName(), "gamefont");
    EXPECT_EQ(screen.caption(), "LOADING");
    EXPECT_FLOAT_EQ(screen.progress(), 0.5f);
    app.setFontManager(nullptr);
}
