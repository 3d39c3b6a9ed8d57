// The victory level (the hero's pictures, the confetti) and the credits roll, in the victory level and
// opened from the main menu's options panel.
#include "MenuWorld.h"
#include "data-check/PictureLook.h"
#include "support/ProgramFolder.h"

#include <core/BitmapFont.h>
#include <core/EventLog.h>
#include <core/PlayerProgress.h>
#include <core/SoundManager.h>
#include <engine/Fader.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <screens/Comic.h>
#include <screens/Credits.h>
#include <screens/DarkScreen.h>
#include <screens/MainMenu.h>
#include <screens/OptionsMenus.h>
#include <screens/Victory.h>

#include <algorithm>
#include <map>

namespace {

class Victory : public MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        for (int i = 0; i < CGlobals::kMaxSamples; ++i)
            CGlobals::getInstance()->addFrameTime(20);
        app.setSoundManager(std::make_unique<CSoundManager>());
        CEventLog::setSink([this](const std::string& line) {
            if (line.rfind("sound ", 0) == 0) sounds.push_back(std::to_string(frames) + " " + line.substr(6));
        });
    }
    void TearDown() override {
        CEventLog::setSink({});
        CBitmapFont::setDrawRecorder(nullptr);
        KMouse::setScriptedLeftButton(false);
        app.deleteLevelAndList();
        app.setSoundManager(nullptr);
        MenuWorld::TearDown();
    }
    void startOn(const std::string& entities) {
        startGame({LevelSpec("menu"), LevelSpec("victory", 0, false, entities)});
        goTo(1);
        KPaths::setModulePath(testing_support::buildDir());
    }
    void step() {
        frame();
        ++frames;
    }
    CMapEntity_Credits* credits() const { return first<CMapEntity_Credits>(); }
    CMapEntity* flash() const {
        CMapEntity_Credits* c = credits();
        return c ? c->findChildByTypeId(CCreditsController::kFlashTypeId) : nullptr;
    }
    const CCreditsController* rollController() const {
        CMapEntity_Credits* c = credits();
        return c ? dynamic_cast<const CCreditsController*>(c->controller()) : nullptr;
    }
    // The roll's state as its controller keeps it. A roll that has already gone is a failure of its own,
    // said here; it counts as ended, so that the caller's expectation still says what it wanted.
    bool rollEnding() const {
        const CCreditsController* c = rollController();
        if (!c) ADD_FAILURE() << "the credits roll has already gone";
        return !c || c->endingStarted();
    }
    bool flashRising() const {
        const CCreditsController* c = rollController();
        if (!c) ADD_FAILURE() << "the credits roll has already gone";
        return c && c->flashRising();
    }
    CMapEntity_Fader* comicFader() const {
        CMapEntity* comic = first<CMapEntity_Comic>();
        auto* control = comic ? dynamic_cast<CComicController*>(comic->controller()) : nullptr;
        return control ? control->fader() : nullptr;
    }
    static std::string spriteOf(const CMapEntity* e) { return e && e->sprite() ? e->sprite()->name() : ""; }

    int frames = 0;
    std::vector<std::string> sounds;
};

const std::string kVictoryScene = "<entity name=\"VICTORYCONFETTI\" x=\"0\" y=\"0\"/>"
                                  "<entity name=\"VICTORYPLAYER\" x=\"60\" y=\"150\"/>"
                                  "<entity name=\"CREDITS\" x=\"0\" y=\"0\"/>";
const std::string kComic = "<entity name=\"COMIC\" x=\"-900\" y=\"0\"/>";

TEST_F(Victory, TheHeroChosenDecidesTheVictoryAndCreditsPictures) {
    struct Case {
        int32_t gender;
        const char* player;
        const char* credits;
    };
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    for (const Case& c :
         {Case{1, "VICTORYPLAYERM", "VICTORYBGBWM"}, Case{0, "VICTORYPLAYERF", "VICTORYBGBWF"},
          Case{2, "VICTORYPLAYERF", "VICTORYBGBWF"}}) {
        SCOPED_TRACE(c.gender);
        app.playerProgress()->setGender(c.gender);
        startOn(kVictoryScene);
        frame();
        EXPECT_EQ(spriteOf(first<CMapEntity_VictoryPlayer>()), c.player);
        EXPECT_EQ(spriteOf(credits()), c.credits);
        // The prototypes keep the pictures every clone starts from.
        EXPECT_EQ(spriteOf(factory->findPrototype("VICTORYPLAYER")), "VICTORYPLAYERF");
        EXPECT_EQ(spriteOf(factory->findPrototype("CREDITS")), "VICTORYBGBW");
    }
}

TEST_F(Victory, TheConfettiCheersOnceAndFallsTwoPixelsAStepWrappingAboveTheScreen) {
    startOn("<entity name=\"VICTORYCONFETTI\" x=\"30\" y=\"590\"/>");
    step();
    CMapEntity* confetti = first<CMapEntity_VictoryConfetti>();
    ASSERT_NE(confetti, nullptr);
    EXPECT_EQ(confetti->alpha(), 1.0f);
    EXPECT_EQ(confetti->y(), 592.0f);
    for (int i = 0; i < 4; ++i)
        step();
    EXPECT_EQ(confetti->y(), 600.0f);
    EXPECT_EQ(confetti->x(), 30.0f);
    // Only strictly below the screen it starts again from the top, at x 0.
    step();
    EXPECT_EQ(confetti->x(), 0.0f);
    EXPECT_EQ(confetti->y(), -600.0f);
    step();
    EXPECT_EQ(confetti->y(), -598.0f);
    EXPECT_EQ(sounds, std::vector<std::string>{"0 CROWD_MEDIUM"});
}

TEST_F(Victory, TheFlashPeaksWithAClickTheConfettiGoesAndThePictureShowsAtOnce) {
    startOn(kVictoryScene + kComic);
    step();
    ASSERT_NE(credits(), nullptr);
    ASSERT_NE(flash(), nullptr);
    EXPECT_EQ(credits()->lineList().size(), 74u);
    EXPECT_EQ(credits()->alpha(), 0.0f);
    auto* white = dynamic_cast<CMapEntity_DarkScreen*>(flash());
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->r + white->g + white->b, 3.0f);
    EXPECT_EQ(white->maxAlpha, 1.0f);
    int peak = -1;
    while (peak < 0 && frames < 100) {
        EXPECT_EQ(credits()->alpha(), 0.0f);
        EXPECT_NE(first<CMapEntity_VictoryConfetti>(), nullptr);
        step();
        if (!flashRising()) peak = frames;
    }
    // 0.04 a step: full white on the 25th.
    EXPECT_EQ(peak, 25);
    EXPECT_EQ(credits()->alpha(), 1.0f);
    EXPECT_EQ(flash()->alpha(), 1.0f);
    // Flagged in the frame of the peak, and so gone at its end.
    EXPECT_EQ(first<CMapEntity_VictoryConfetti>(), nullptr);
    // The scroll starts in the same frame: 0.6 pixels a step from 680.
    EXPECT_FLOAT_EQ(credits()->scrollOffset, 679.4f);
    step();
    EXPECT_FLOAT_EQ(flash()->alpha(), 0.96f);
    EXPECT_FLOAT_EQ(credits()->scrollOffset, 678.8f);
    EXPECT_EQ(sounds, (std::vector<std::string>{"0 CROWD_MEDIUM", "0 PHOTOFLASH", "24 PHOTOCLICK"}));
}

TEST_F(Victory, TheRollEndsTheLevelThroughTheComicOnceEveryLineHasLeft) {
    struct Case {
        const char* what;
        bool comic;
    };
    for (const Case& c : {Case{"with the comic", true}, Case{"without the comic", false}}) {
        SCOPED_TRACE(c.what);
        frames = 0;
        startOn(kVictoryScene + (c.comic ? kComic : ""));
        for (int i = 0; i < 60; ++i)
            step();
        ASSERT_NE(credits(), nullptr);
        // The roll is taken on to 6.3 pixels before the last line has gone (-1480 for 74 lines): 10 steps
        // more.
        credits()->scrollOffset = -1474.3f;
        frames = 0;
        while (frames < 200 && !rollEnding()) {
            EXPECT_FALSE(app.level()->isFinished());
            step();
        }
        ASSERT_NE(credits(), nullptr) << "the roll left the victory level";
        if (!c.comic) {
            EXPECT_FALSE(rollEnding());
            EXPECT_FALSE(app.level()->isFinished());
            EXPECT_LT(credits()->scrollOffset, -1480.0f);
            continue;
        }
        EXPECT_EQ(frames, 10);
        EXPECT_LE(credits()->scrollOffset, -1480.0f);
        EXPECT_GT(credits()->scrollOffset, -1481.0f);
        ASSERT_NE(comicFader(), nullptr);
        EXPECT_EQ(comicFader()->direction(), CMapEntity_Fader::FadeOut);
        const int fadeStart = frames;
        while (frames < fadeStart + 100 && !app.level()->isFinished())
            step();
        EXPECT_GE(frames - fadeStart, 48);
        EXPECT_LE(frames - fadeStart, 52);
    }
}

TEST_F(Victory, LinesAreDrawnCentredTwentyPixelsApartAtTheRollsAlpha) {
    startOn(kVictoryScene);
    for (int i = 0; i < 26; ++i)
        step();
    // The first glyph drawn of each line's row, by row.
    std::map<int, CBitmapFont::GlyphDraw> rows;
    CBitmapFont::setDrawRecorder([&rows](const CBitmapFont::GlyphDraw& d) { rows.emplace(d.y, d); });
    const float offset = credits()->scrollOffset;
    step();
    CBitmapFont::setDrawRecorder(nullptr);
    const int top = static_cast<int>(offset);
    ASSERT_TRUE(rows.count(top)) << "no line at " << top;
    // Line 1 is a red header, line 2 a white entry; line 5 is empty and line 6 still stands 100 below.
    EXPECT_EQ(rows[top].r, 1.0f);
    EXPECT_FLOAT_EQ(rows[top].g, 0.3f);
    EXPECT_EQ(rows[top].a, 1.0f);
    ASSERT_TRUE(rows.count(top + 20));
    EXPECT_EQ(rows[top + 20].g, 1.0f);
    EXPECT_FALSE(rows.count(top + 80));
    EXPECT_TRUE(rows.count(top + 100));
    // A green header (line 17) and the last line, 73 rows below the first, drawn though off the screen.
    EXPECT_FLOAT_EQ(rows[top + 320].r, 0.3f);
    EXPECT_TRUE(rows.count(top + 73 * 20));
    // Centred on the 800 pixels: "&" (line 3) starts near the middle.
    EXPECT_NEAR(rows[top + 40].x, 400, 12);
}

// The pictures' titles stand above y 80: a line fades out over the 60 pixels before it gets there, so the
// title is never written over.
TEST_F(Victory, LinesFadeOutBeforeTheyReachTheTitle) {
    startOn(kVictoryScene);
    while (credits() && credits()->alpha() < 1.0f && frames < 100)
        step();
    ASSERT_EQ(credits()->alpha(), 1.0f);
    // Lines 1 to 7 at 40, 60, ... 160 (line 5 is empty).
    credits()->scrollOffset = 40.6f;
    std::map<int, float> rowAlpha;
    CBitmapFont::setDrawRecorder([&rowAlpha](const CBitmapFont::GlyphDraw& d) { rowAlpha[d.y] = d.a; });
    frame();
    CBitmapFont::setDrawRecorder(nullptr);
    const int top = static_cast<int>(credits()->scrollOffset);
    ASSERT_EQ(top, 40);
    struct Row {
        int y;
        float alpha;
    };
    for (const Row& r :
         {Row{40, 0.0f}, Row{60, 0.0f}, Row{80, 0.0f}, Row{100, 1.0f / 3}, Row{140, 1.0f}, Row{160, 1.0f}}) {
        ASSERT_TRUE(rowAlpha.count(r.y)) << "no line drawn at " << r.y;
        EXPECT_NEAR(rowAlpha[r.y], r.alpha, 1e-5) << "the line at " << r.y;
    }
}

// Wherever a line of the roll can be written below the title, the credits pictures lie dark and plain
// enough for its white, red and green letters (some 19 pixels high) to be read: nobody's white coat, no
// title letters.
TEST_F(Victory, EveryLineRunsOverADarkBandOfTheCreditsPictures) {
    startOn(kVictoryScene);
    step();
    ASSERT_NE(credits(), nullptr);
    fonts()->selectFont("bonus");
    const CBitmapFont* bonus = fonts()->currentFont();
    ASSERT_NE(bonus, nullptr);
    int widest = 0;
    for (const CCreditLine& line : credits()->lineList())
        widest = std::max(widest, bonus->getStringWidth(line.text, 0));
    ASSERT_GT(widest, 300);
    using namespace picture_look;
    const Colour inks[] = {{1, 1, 1}, {1, 0.3, 0.3}, {0.3, 1, 0.3}};
    for (const char* file : {"spr_victorybgbwm.png", "spr_victorybgbwf.png", "spr_menubw.png"}) {
        SCOPED_TRACE(file);
        const Picture picture = load(file);
        ASSERT_EQ(picture.width, 800);
        ASSERT_EQ(picture.height, 600);
        for (int y = CCreditLines::kTitleBottom; y < 600; ++y)
            for (int x = 400 - widest / 2; x < 400 + (widest + 1) / 2; ++x)
                for (const Colour& ink : inks)
                    ASSERT_GE(contrast(ink, opaque(picture.at(x, y))), 3.0)
                        << "at (" << x << ", " << y << ")";
    }
}

TEST_F(Victory, TheShippedVictoryLevelShowsTheSceneThenTheRollAndEndsTheGame) {
    testing_support::TempDir shipped;
    testing_support::writeDataSetProgram(shipped, {"mainmenu", "victory"});
    KPaths::setModulePath(shipped.path());
    app.playerProgress()->setGender(1);
    app.startNewGame();
    goTo(1);
    ASSERT_EQ(levelName(), "Victory");
    step();
    // The scene stands a few seconds before the roll comes.
    ASSERT_NE(comicFader(), nullptr);
    while (frames < 340) {
        ASSERT_EQ(credits(), nullptr) << frames;
        step();
    }
    EXPECT_EQ(spriteOf(first<CMapEntity_VictoryPlayer>()), "VICTORYPLAYERM");
    while (frames < 400 && !credits())
        step();
    ASSERT_NE(credits(), nullptr);
    EXPECT_EQ(spriteOf(credits()), "VICTORYBGBWM");
    EXPECT_EQ(credits()->x(), 0);
    for (int i = 0; i < 30; ++i)
        step();
    EXPECT_EQ(first<CMapEntity_VictoryConfetti>(), nullptr);
    EXPECT_EQ(credits()->alpha(), 1.0f);
    // A click ends it early: the comic's fade to black, then the last level is passed and the game ends.
    KMouse::setScriptedLeftButton(true);
    step();
    KMouse::setScriptedLeftButton(false);
    while (frames < 600 && !app.level()->isFinished())
        step();
    EXPECT_TRUE(app.level()->isFinished());
    app.checkLevelChange();
    EXPECT_FALSE(app.running);
}

class MenuCredits : public Victory {
protected:
    void SetUp() override {
        Victory::SetUp();
        startOnMainMenu();
        clickChild(CMapEntity_MainMenu::kTypeId, CMapEntity_MenuButtonOptions::kTypeId);
        frame();
        for (int i = 0; i < 60; ++i)
            frame();
        CMapEntity* panel = find(CMapEntity_OptionsMenu::kTypeId);
        ASSERT_NE(panel, nullptr);
        clickOn(panel->findChildByTypeId(CMapEntity_MenuButtonCredits::kTypeId));
        ASSERT_NE(credits(), nullptr);
    }
    // The left button down for n frames, then up.
    void hold(int n) {
        KMouse::setScriptedLeftButton(true);
        for (int i = 0; i < n; ++i)
            step();
        KMouse::setScriptedLeftButton(false);
    }
};

TEST_F(MenuCredits, CreditsCoverTheMenuOverItsOwnPicture) {
    EXPECT_EQ(credits()->openedFromMenu, 1);
    EXPECT_EQ(spriteOf(credits()), "MENUBW");
    EXPECT_EQ(credits()->x(), 0);
    EXPECT_EQ(credits()->y(), 0);
    EXPECT_EQ(activeTopLevel(), std::vector<std::string>{"CREDITS"});
    EXPECT_NE(find(CMapEntity_OptionsMenu::kTypeId), nullptr);
}

TEST_F(MenuCredits, AShortClickDoesNothingASecondHeldFadesTheRollBackIntoTheMenu) {
    for (int i = 0; i < 40; ++i)
        step();
    ASSERT_NE(credits(), nullptr) << "the roll ended on its own";
    ASSERT_EQ(credits()->alpha(), 1.0f);
    hold(1);
    for (int i = 0; i < 100; ++i)
        step();
    ASSERT_FALSE(rollEnding()) << "a short click ended the roll";
    // A second click more than a second after the first one was seen.
    hold(1);
    ASSERT_TRUE(rollEnding());
    const float offset = credits()->scrollOffset;
    int n = 0;
    float glyphAlpha = -1.0f;
    fonts()->selectFont("bonus");
    const CBitmapFont* bonus = fonts()->currentFont();
    CBitmapFont::setDrawRecorder([&glyphAlpha, bonus](const CBitmapFont::GlyphDraw& d) {
        if (d.font == bonus) glyphAlpha = d.a;
    });
    while (credits() && n < 60) {
        // The text fades with the picture.
        if (credits()->alpha() > 0.0f && glyphAlpha >= 0.0f) {
            EXPECT_FLOAT_EQ(glyphAlpha, credits()->alpha());
        }
        EXPECT_FALSE(allActive());
        if (credits()->alpha() > 0.0f) {
            EXPECT_EQ(credits()->scrollOffset, offset);
        }
        step();
        ++n;
    }
    CBitmapFont::setDrawRecorder(nullptr);
    EXPECT_LT(glyphAlpha, 0.1f);
    EXPECT_EQ(credits(), nullptr);
    // 0.04 a step from 1, the first taken in the frame of the click.
    EXPECT_EQ(n, 24);
    EXPECT_TRUE(allActive());
    EXPECT_NE(find(CMapEntity_OptionsMenu::kTypeId), nullptr);
}

TEST_F(MenuCredits, HoldingTheButtonASecondEndsTheRoll) {
    hold(49);
    ASSERT_FALSE(rollEnding()) << "the roll ended before the button was held a second";
    hold(2);
    EXPECT_TRUE(rollEnding());
}

TEST_F(MenuCredits, FromTheMenuTheRollAlsoEndsOnceScrolledOut) {
    for (int i = 0; i < 60; ++i)
        step();
    ASSERT_NE(credits(), nullptr) << "the roll ended without a click";
    credits()->scrollOffset = -1474.3f;
    frames = 0;
    while (frames < 200 && !rollEnding())
        step();
    EXPECT_EQ(frames, 10);
    ASSERT_NE(credits(), nullptr);
    EXPECT_LE(credits()->scrollOffset, -1480.0f);
    EXPECT_GT(credits()->scrollOffset, -1481.0f);
    EXPECT_EQ(app.levelIndex(), 0);
}

} // namespace
