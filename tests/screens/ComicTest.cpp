// The publisher-logo screen and the story comic: the movie plays once when its entity is bound, with the
// level switch's flag up; the comic fades in, waits for the left button and fades out into the next level.
#include "MenuWorld.h"

#include <KMovie.h>
#include <KWindow.h>
#include <core/BitmapFont.h>
#include <core/SharedFlags.h>
#include <engine/Fader.h>
#include <screens/Comic.h>
#include <screens/VantorLogo.h>

#include <fstream>
#include <sstream>

namespace {

class ScreenLevels : public MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        // A steady 20 ms frame: a 1000 ms fade takes 50 frames.
        for (int i = 0; i < CGlobals::kMaxSamples; ++i)
            CGlobals::getInstance()->addFrameTime(20);
    }
    void TearDown() override {
        CBitmapFont::setDrawRecorder(nullptr);
        KMouse::setScriptedLeftButton(false);
        MenuWorld::TearDown();
    }
    // A list of three levels whose middle one holds these entity elements; that one is built.
    void startOn(const std::string& entities) {
        startGame({LevelSpec("menu"), LevelSpec("screen", 0, false, entities), LevelSpec("next")});
        goTo(1);
        KPaths::setModulePath(testing_support::buildDir());
    }
    CMapEntity_Fader* fader() const { return first<CMapEntity_Fader>(); }
    bool finished() const { return app.level()->isFinished(); }
    // Frames until the fader is done (at most `limit`); how many were run.
    int untilFaderDone(int limit = 200) {
        int n = 0;
        while (!fader()->isDone() && n < limit) {
            frame();
            ++n;
        }
        return n;
    }
};

constexpr const char* kComic = "<entity name=\"COMIC\" x=\"0\" y=\"0\"/>";

TEST_F(ScreenLevels, TheComicFadesInOverASecondAndForgetsAPressMadeMeanwhile) {
    startOn(kComic);
    frame();
    ASSERT_NE(fader(), nullptr);
    EXPECT_EQ(fader()->x(), 0);
    EXPECT_EQ(fader()->y(), 0);
    EXPECT_EQ(fader()->direction(), CMapEntity_Fader::FadeIn);
    EXPECT_EQ(fader()->fadeDuration(), 1000u);
    // A press and release while the picture is still coming.
    frame();
    KMouse::setScriptedLeftButton(true);
    frame();
    KMouse::setScriptedLeftButton(false);
    const int frames = 3 + untilFaderDone();
    EXPECT_GE(frames, 48);
    EXPECT_LE(frames, 52);
    EXPECT_EQ(fader()->direction(), CMapEntity_Fader::FadeIn);
    for (int i = 0; i < 100; ++i)
        frame();
    EXPECT_TRUE(fader()->isDone());
    EXPECT_EQ(fader()->direction(), CMapEntity_Fader::FadeIn);
    EXPECT_FALSE(finished());
    // Exactly one fader for the comic.
    size_t faders = 0;
    for (CMapEntity* e : level()->entities())
        if (dynamic_cast<CMapEntity_Fader*>(e)) ++faders;
    EXPECT_EQ(faders, 1u);
}

TEST_F(ScreenLevels, APressOnTheShownComicFadesToBlackAndTheNextLevelFollows) {
    startOn(kComic);
    frame();
    untilFaderDone();
    frame();
    KMouse::setScriptedLeftButton(true);
    frame();
    KMouse::setScriptedLeftButton(false);
    EXPECT_EQ(fader()->direction(), CMapEntity_Fader::FadeOut);
    EXPECT_FALSE(finished());
    // Black after a second; the level is finished in the frame the fade ends.
    const int frames = 1 + untilFaderDone();
    EXPECT_GE(frames, 48);
    EXPECT_LE(frames, 52);
    EXPECT_FLOAT_EQ(fader()->fadeAlpha(), 1.0f);
    EXPECT_TRUE(finished());
    KPaths::setModulePath(program.path());
    switchLevels();
    EXPECT_EQ(app.levelIndex(), 2);
    EXPECT_EQ(levelName(), "next");
}

// A player's quick tap: pressed and let go between two frames, as the window pumps it. Once the picture
// stands the comic says a click goes on, and the tap does go on.
TEST_F(ScreenLevels, AQuickTapOnTheShownComicGoesOnAndTheHintSaysSoMeanwhile) {
    startOn(kComic);
    std::vector<CBitmapFont::GlyphDraw> hint;
    CBitmapFont::setDrawRecorder([&hint](const CBitmapFont::GlyphDraw& d) { hint.push_back(d); });
    frame();
    frame();
    EXPECT_TRUE(hint.empty()) << "no hint while the picture fades in";
    untilFaderDone();
    hint.clear();
    frame();
    ASSERT_FALSE(hint.empty()) << "the hint once the picture stands";
    for (const CBitmapFont::GlyphDraw& d : hint) {
        EXPECT_EQ(d.y, CMapEntity_Comic::kHintY);
        EXPECT_GE(d.x, 0);
        EXPECT_LT(d.x, 800);
    }
    EXPECT_EQ(hint.front().character, 'C');

    KMouse::setScripted(false);
    gameWindow->injectMouseButton(K_BUTTON_LEFT, true, 400, 300);
    gameWindow->injectMouseButton(K_BUTTON_LEFT, false, 400, 300);
    gameWindow->processEvents();
    hint.clear();
    frame();
    KMouse::setScripted(true);
    EXPECT_EQ(fader()->direction(), CMapEntity_Fader::FadeOut);
    frame();
    EXPECT_TRUE(hint.empty()) << "no hint once the comic goes";
    untilFaderDone();
    EXPECT_TRUE(finished());
    frame();
    CBitmapFont::setDrawRecorder(nullptr);
    EXPECT_TRUE(hint.empty()) << "nor on the black it ends in";
}

// The victory level keeps its comic off the screen for the fader alone: its hint stays off the screen too.
TEST_F(ScreenLevels, AComicOffTheScreenWritesNoHintOnIt) {
    startOn("<entity name=\"COMIC\" x=\"-900\" y=\"0\"/>");
    frame();
    untilFaderDone();
    int onScreen = 0;
    CBitmapFont::setDrawRecorder([&onScreen](const CBitmapFont::GlyphDraw& d) {
        if (d.x >= 0 && d.x < 800) ++onScreen;
    });
    frame();
    CBitmapFont::setDrawRecorder(nullptr);
    EXPECT_EQ(onScreen, 0);
}

TEST_F(ScreenLevels, AButtonHeldThroughTheFadeInStartsTheFadeOutOnceThePictureIsShown) {
    startOn(kComic);
    KMouse::setScriptedLeftButton(true);
    frame();
    untilFaderDone();
    EXPECT_EQ(fader()->direction(), CMapEntity_Fader::FadeIn);
    frame();
    EXPECT_EQ(fader()->direction(), CMapEntity_Fader::FadeOut);
    EXPECT_LT(fader()->fadeAlpha(), 0.1f);
}

class LogoScreen : public ScreenLevels {
protected:
    void TearDown() override {
        setMovieFrameObserver(nullptr);
        ScreenLevels::TearDown();
    }
    // The movie frames shown, and whether input was shut out for each of them.
    int shown = 0;
    int shownWithInputShut = 0;
    void watchMovie() {
        setMovieFrameObserver([this](const uint32_t*, int, int) {
            ++shown;
            if (levelSwitchFlag) ++shownWithInputShut;
        });
    }
    static std::string movieBytes() {
        std::ifstream in(testing_support::buildDir() + "/data/gfx/vlogo.avi", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
};

TEST_F(LogoScreen, TheMoviePlaysOnceWhenBoundWithInputShutOutAndFromAFolderWithBlanks) {
    struct Case {
        const char* what;
        bool movieThere;
    };
    for (const Case& c : {Case{"movie in a folder with blanks", true}, Case{"no movie", false}}) {
        SCOPED_TRACE(c.what);
        shown = shownWithInputShut = 0;
        startOn("<entity name=\"VANTORLOGO\" x=\"0\" y=\"0\"/>");
        testing_support::TempDir install;
        if (c.movieThere) install.write("My Games/Clinic/data/gfx/vlogo.avi", movieBytes());
        KPaths::setModulePath(install.path() + "/My Games/Clinic");
        watchMovie();
        frame();
        KPaths::setModulePath(testing_support::buildDir());
        CMapEntity* logo = first<CMapEntity_VantorLogo>();
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(logo->alpha(), 1.0f);
        if (c.movieThere) {
            EXPECT_GT(shown, 10);
        } else {
            EXPECT_EQ(shown, 0);
        }
        EXPECT_EQ(shownWithInputShut, shown);
        EXPECT_FALSE(levelSwitchFlag);
        // Only once: later frames play nothing.
        const int once = shown;
        for (int i = 0; i < 5; ++i)
            frame();
        EXPECT_EQ(shown, once);
        EXPECT_FALSE(finished());
        app.deleteLevelAndList();
    }
}

} // namespace
