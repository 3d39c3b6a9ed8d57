// The playable level as the level switch and the screens use it: money, the level texts, the action queue
// every level gets, the time-up test and the money display of a working day.
#include "app/GameWorld.h"

#include <core/BitmapFont.h>
#include <core/FontManager.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntity.h>

#include <algorithm>

using LevelGame = GameWorld;

namespace {
// Starts one-level games in a temporary program folder and checks the running CLevel_Game through
// its money, texts, timer, event log and drawn numbers. Most tests go through startGame() with
// this shared spec. Those that need their own time or goals write the program folder first, then
// replace ward_defs.xml, set the module path and only then start the game, since the level reads
// its files while it loads. Time is the fake clock, which these tests move by hand.
std::vector<LevelSpec> oneLevel() {
    return {{"ward", 500}};
}
} // namespace

TEST_F(LevelGame, MoneyNeverGoesBelowZero) {
    startGame(oneLevel());
    app.level()->addMoney(30);
    app.level()->addMoney(-50);
    EXPECT_EQ(app.level()->money(), 0);
    app.level()->addMoney(20);
    // The 20 missing after 30 - 50 are forgotten, not owed: the next 20 count in full.
    EXPECT_EQ(app.level()->money(), 20);
}

TEST_F(LevelGame, EveryLevelGetsTheActionQueue) {
    startGame(oneLevel());
    // The spec names no queue, so the one found by typeId 73 was added without being asked for.
    CMapEntity* queue = app.level()->entities()->findByTypeId(73);
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->name(), "FRONTAAKCI");
}

TEST_F(LevelGame, TextFilesAreReadExactlyWithWindowsLineEndsAccepted) {
    struct Case {
        const char* what;
        const char* bytes; // nullptr: no file
        const char* text;
    };
    const Case cases[] = {
        {"a missing file", nullptr, ""},
        {"an empty file", "", ""},
        {"a name without line end", "PACIENT3", "PACIENT3"},
        {"a final line end is kept once", "first|line\nsecond\n", "first|line\nsecond\n"},
        {"CR LF reads as LF", "one\r\ntwo\r\n", "one\ntwo\n"},
        {"a lone CR stays", "a\rb", "a\rb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so the missing file is really missing and not left over from
        // another case.
        testing_support::TempDir dir;
        if (c.bytes) dir.write("text.txt", c.bytes);
        std::string target;
        // Only the pair CR LF is folded, so the ten bytes of the two-line case come out as eight
        // characters.
        CLevel_Game::readTextFile(target, dir.file("text.txt"));
        EXPECT_EQ(target, c.text);
    }
}

TEST_F(LevelGame, LoadReadsTheFourTextsOfTheDifficultysFolder) {
    program.write("data/maps/medium/ward_intro.txt", "Welcome|to the ward\n");
    program.write("data/maps/medium/ward_introentity.txt", "OPICKA");
    program.write("data/maps/medium/ward_entitydesc.txt", "Jumps on beds.");
    // The medium folder has no outro, so an empty outro text shows that a missing file is not
    // looked for under another difficulty.
    program.write("data/maps/easy/ward_outro.txt", "not this difficulty");
    startGame(oneLevel());
    EXPECT_EQ(app.level()->introText(), "Welcome|to the ward\n");
    EXPECT_EQ(app.level()->outroText(), "");
    EXPECT_EQ(app.level()->introEntityName(), "OPICKA");
    EXPECT_EQ(app.level()->entityDescription(), "Jumps on beds.");
}

TEST_F(LevelGame, TimeIsUpOnlyPastTheLevelLength) {
    writeProgramFolder(program, oneLevel());
    program.write("data/maps/medium/ward_defs.xml",
                  "<leveldef><level tiledef=\"tiles.xml\" name=\"ward\" time=\"1000\" moneyLimit=\"5\"/>"
                  "</leveldef>");
    KPaths::setModulePath(program.path());
    app.startNewGame();
    EXPECT_FALSE(app.level()->isTimeUp());
    CFakeTime::getInstance()->ms += 1000;
    EXPECT_FALSE(app.level()->isTimeUp());
    CFakeTime::getInstance()->ms += 1;
    EXPECT_TRUE(app.level()->isTimeUp());
    // 1001 of 1000 ms would be 1.001; the fraction is held at 1.
    EXPECT_FLOAT_EQ(app.level()->timeFraction(), 1.0f);
}

TEST_F(LevelGame, LevelWithoutTimerIsNeverTimeUp) {
    writeProgramFolder(program, oneLevel());
    // Without a time attribute there is no length to divide by; the fraction has to stay 0 however
    // far the clock runs.
    program.write("data/maps/medium/ward_defs.xml",
                  "<leveldef><level tiledef=\"tiles.xml\" name=\"ward\" moneyLimit=\"5\"/></leveldef>");
    KPaths::setModulePath(program.path());
    app.startNewGame();
    CFakeTime::getInstance()->ms += 100000;
    EXPECT_FALSE(app.level()->isTimeUp());
    EXPECT_FLOAT_EQ(app.level()->timeFraction(), 0.0f);
}

TEST_F(LevelGame, EventLogFollowsTheMoneyAndTheDaysCounts) {
    startGame(oneLevel());
    std::vector<std::string> lines;
    // The sink writes to a local vector by reference, so it has to be taken off before the test
    // ends.
    CEventLog::setSink([&](const std::string& line) { lines.push_back(line); });
    CLevel_Game* level = app.level();
    level->addMoney(30);
    // The log gets the balance after the floor at zero, so this line reads "money 0" and not the
    // amount taken off.
    level->addMoney(-50);
    level->addCured();
    level->addCured();
    level->addLost();
    CEventLog::setSink({});
    // Comes after the sink was removed, so it must add no line.
    level->addMoney(5);
    EXPECT_EQ(lines, (std::vector<std::string>{"money 30", "money 0", "cured 1", "cured 2", "lost 1"}));
}

TEST_F(LevelGame, ImportantPatientLossIsOnlyStored) {
    startGame(oneLevel());
    EXPECT_FALSE(app.level()->importantPatientLost());
    app.level()->setImportantPatientLost(true);
    EXPECT_TRUE(app.level()->importantPatientLost());
    // Losing the patient sets the flag but does not end the level by itself.
    EXPECT_FALSE(app.level()->isFinished());
}

TEST_F(LevelGame, WorkingDayShowsItsMoneyAndTheNextGoalInTheirColours) {
    app.setFontManager(std::make_unique<CFontManager>());
    registerGameFonts(*app.fontManager());
    writeProgramFolder(program, oneLevel());
    program.write("data/maps/medium/ward_defs.xml",
                  "<leveldef><level tiledef=\"tiles.xml\" name=\"ward\" time=\"60000\" moneyLimit=\"100\" "
                  "expertMoney=\"200\"/></leveldef>");
    KPaths::setModulePath(program.path());
    app.startNewGame();

    struct Case {
        int32_t money;
        float moneyGreen;
        float goalGreen; // the second number: the goal, then the expert goal
        char goalFirstDigit;
    };
    // Below 100 the money has its own colour and the goal shown is 100. At 100 the money takes the
    // colour of the goal just reached and the goal moves on to the expert's 200; from 200 on both
    // share one colour and the goal stays.
    const Case cases[] = {
        {50, 0.22f, 0.3f, '1'}, {100, 0.3f, 0.5f, '2'}, {200, 0.5f, 0.5f, '2'}, {250, 0.5f, 0.5f, '2'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        // The cases run on one level, so only the difference is added: going from 50 to 100 adds
        // 50.
        app.level()->addMoney(c.money - app.level()->money());
        std::vector<CBitmapFont::GlyphDraw> glyphs;
        CBitmapFont::setDrawRecorder([&](const CBitmapFont::GlyphDraw& g) { glyphs.push_back(g); });
        app.level()->frameLogic();
        CBitmapFont::setDrawRecorder(nullptr);
        // The money first, then the goal; each drawn from its right end.
        const size_t digits = std::to_string(c.money).size();
        // Both goals have three digits, so 50 gives 2 + 3 = 5 glyphs and 100 gives 6. A goal of
        // another length would break this sum and the split below.
        ASSERT_EQ(glyphs.size(), digits + 3);
        std::vector<CBitmapFont::GlyphDraw> money(glyphs.begin(), glyphs.begin() + digits);
        std::vector<CBitmapFont::GlyphDraw> goal(glyphs.begin() + digits, glyphs.end());
        auto byX = [](const auto& a, const auto& b) { return a.x < b.x; };
        // Numbers are drawn from their right end, so the glyphs are sorted by x before the first
        // digit is read.
        std::sort(money.begin(), money.end(), byX);
        std::sort(goal.begin(), goal.end(), byX);
        EXPECT_LT(money.back().x, 125);
        EXPECT_FLOAT_EQ(money[0].g, c.moneyGreen);
        EXPECT_EQ(money[0].y, 580);
        EXPECT_EQ(goal[0].character, c.goalFirstDigit);
        EXPECT_FLOAT_EQ(goal[0].g, c.goalGreen);
        EXPECT_LT(goal.back().x, 273);
    }
    EXPECT_EQ(app.fontManager()->currentFontName(), "bed");

    // Screens without a clock draw no numbers.
    startGame(oneLevel());
    std::vector<CBitmapFont::GlyphDraw> glyphs;
    CBitmapFont::setDrawRecorder([&](const CBitmapFont::GlyphDraw& g) { glyphs.push_back(g); });
    app.level()->frameLogic();
    CBitmapFont::setDrawRecorder(nullptr);
    EXPECT_TRUE(glyphs.empty());
    app.setFontManager(nullptr);
}
