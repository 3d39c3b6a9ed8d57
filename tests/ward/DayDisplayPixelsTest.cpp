// The first working day of the data set read back in pixels from the software target: the money and goal
// figures over the status bar, the scores label, the day's hand, the clock, a bonus text, the "CLOSED"
// sign, the dark screen behind the intro window, and the texts of the day's summary page.
#include "equipment/TestWard.h"

#include <KGraphic.h>
#include <core/BitmapFont.h>
#include <core/GlyphTables.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <screens/DayDisplay.h>
#include <screens/StatusBar.h>
#include <ward/LevelGame.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>

namespace {

struct Rgb {
    int r, g, b;
};
Rgb rgbOf(uint32_t p) {
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}
bool near(uint32_t p, Rgb want, int tolerance = 4) {
    const Rgb got = rgbOf(p);
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}
int toByte(float v) {
    return static_cast<int>(std::lround(v * 255.0f));
}

class DayDisplay : public TestWard {
protected:
    void SetUp() override {
        TestWard::SetUp();
        app.startNewGame();
        goToLevel("day1");
        ASSERT_EQ(levelName(), "Day 1");
        day = app.level();
    }
    // The intro window opens on the first frame and takes clicks from the next one on.
    void closeIntro() {
        frame();
        frame();
        ASSERT_NE(day->entities()->findByTypeId(1002), nullptr);
        InputEventRecord e;
        e.type = K_EVENT_MOUSEDOWN;
        e.button = K_BUTTON_LEFT;
        day->handleEvent(e);
        frame();
        frame();
        ASSERT_EQ(day->entities()->findByTypeId(1002), nullptr);
    }
    // Frames on the game clock, which stands while the game is paused.
    void play(int frames) {
        for (int i = 0; i < frames; ++i) {
            CGlobals* globals = CGlobals::getInstance();
            globals->speedFactor = globals->paused ? 0.0f : 1.0f;
            day->update();
            day->draw(true, sharedGraphic);
            if (!globals->paused) CFakeTime::getInstance()->ms += 20;
        }
    }
    // The level's time of day moved on by this much game time.
    void advanceDay(uint32_t ms) { CFakeTime::getInstance()->ms += ms; }

    // Counts the opaque pixels of a number in the "bed" font, drawn from its right end at (right, top), that
    // show the glyph picture's colour times (r, g, b), and how many there are.
    std::pair<int, int> bedFigure(const std::vector<uint32_t>& screen, const std::string& digits, int right,
                                  int top, float r, float g, float b) {
        fonts()->selectFont("bed");
        std::vector<uint32_t> glyphs;
        EXPECT_TRUE(fonts()->currentFont()->picture()->readPixels(glyphs));
        const int pictureWidth = fonts()->currentFont()->picture()->width();
        int matched = 0, inked = 0;
        int x = right;
        for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
            const GlyphRecord* glyph = nullptr;
            for (const GlyphRecord* gr = bedfont; gr->character; ++gr)
                if (gr->character == static_cast<unsigned char>(*it)) glyph = gr;
            if (!glyph) continue;
            x -= glyph->advance;
            for (int gy = glyph->y1; gy <= glyph->y2; ++gy)
                for (int gx = glyph->x1; gx <= glyph->x2; ++gx) {
                    const uint32_t src = glyphs[size_t(gy) * pictureWidth + gx];
                    if ((src >> 24) < 255) continue;
                    const Rgb s = rgbOf(src);
                    const uint32_t p = screen[size_t(top + gy - glyph->y1) * 800 + x + gx - glyph->x1];
                    ++inked;
                    matched += near(p, {s.r * toByte(r) / 255, s.g * toByte(g) / 255, s.b * toByte(b) / 255});
                }
        }
        return {matched, inked};
    }
    // Share of the opaque pixels of a picture's rectangle that the screen shows unchanged at (left, top).
    static double shownShare(const std::vector<uint32_t>& screen, const char* file, int sx, int sy, int w,
                             int h, int left, int top) {
        KGraphic picture;
        EXPECT_TRUE(picture.loadPicture(KPaths::makeFilePath(file)));
        std::vector<uint32_t> src;
        EXPECT_TRUE(picture.readPixels(src));
        int opaque = 0, shown = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t s = src[size_t(sy + y) * picture.width() + sx + x];
                if ((s >> 24) < 255) continue;
                ++opaque;
                shown += near(screen[size_t(top + y) * 800 + left + x], rgbOf(s));
            }
        return opaque ? double(shown) / opaque : 0.0;
    }
    // Pixels of the hand's red in a screen rectangle.
    static int redIn(const std::vector<uint32_t>& screen, int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) {
                const Rgb c = rgbOf(screen[size_t(y) * 800 + x]);
                n += c.r > 150 && c.g < 90 && c.b < 90;
            }
        return n;
    }

    CLevel_Game* day = nullptr;
};

// One text as a player reads it: the glyphs of one draw in one colour on one line, and the rectangle
// their pictures cover.
struct DrawnText {
    std::string text;
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
    bool meets(const DrawnText& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};
void PrintTo(const DrawnText& t, std::ostream* out) {
    *out << "\"" << t.text << "\" (" << t.left << ", " << t.top << ") to (" << t.right << ", " << t.bottom
         << ")";
}

// Glyphs drawn one after the other on the same line in the same colour belong to one text; a blank draws
// nothing a player sees, so it takes no room.
std::vector<DrawnText> textsOf(const std::vector<CBitmapFont::GlyphDraw>& glyphs) {
    std::vector<DrawnText> texts;
    const CBitmapFont::GlyphDraw* previous = nullptr;
    for (const CBitmapFont::GlyphDraw& g : glyphs) {
        const bool sameText = previous && previous->font == g.font && previous->y == g.y &&
                              previous->r == g.r && previous->g == g.g && previous->b == g.b;
        if (!sameText) texts.push_back({"", 1 << 20, 1 << 20, -(1 << 20), -(1 << 20)});
        previous = &g;
        DrawnText& t = texts.back();
        t.text += static_cast<char>(g.character);
        if (g.character == ' ') continue;
        const GlyphRecord& r = g.font->glyphTable()[g.font->findGlyph(g.character)];
        t.left = std::min(t.left, g.x);
        t.top = std::min(t.top, g.y);
        t.right = std::max(t.right, g.x + r.x2 - r.x1 + 1);
        t.bottom = std::max(t.bottom, g.y + r.y2 - r.y1 + 1);
    }
    std::erase_if(texts, [](const DrawnText& t) { return t.right < t.left; });
    return texts;
}

} // namespace

// Money in its colours ending at x 125, the next goal ending at x 273, both at y 580.
TEST_F(DayDisplay, MoneyAndGoalFiguresStandOverTheStatusBarInTheBedFont) {
    closeIntro();
    struct Case {
        int32_t money;
        float r, g, b;    // the money's colour
        std::string goal; // the figure drawn second
        float gr, gg, gb; // its colour
    };
    // Below the day's goal, between it and the expert goal, past the expert goal.
    const int32_t goal = day->moneyGoal(), expert = day->expertMoneyGoal();
    ASSERT_LT(47, goal);
    ASSERT_LT(goal + 10, expert);
    const Case cases[] = {
        {47, 0.42f, 0.22f, 0.21f, std::to_string(goal), 0.0f, 0.3f, 0.3f},
        {goal + 10, 0.0f, 0.3f, 0.3f, std::to_string(expert), 0.0f, 0.5f, 0.0f},
        {expert + 10, 0.0f, 0.5f, 0.0f, std::to_string(expert), 0.0f, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        day->addMoney(c.money - day->money());
        play(1);
        const std::vector<uint32_t> pixels = screen();
        const auto [moneyShown, moneyInk] =
            bedFigure(pixels, std::to_string(c.money), 125, 580, c.r, c.g, c.b);
        EXPECT_GT(moneyInk, 40);
        EXPECT_EQ(moneyShown, moneyInk);
        const auto [goalShown, goalInk] = bedFigure(pixels, c.goal, 273, 580, c.gr, c.gg, c.gb);
        EXPECT_GT(goalInk, 40);
        EXPECT_EQ(goalShown, goalInk);
    }
}

// "STATUSSCORES": "GOAL" on the picture's first row, "EXPERT" on its second, shown at (157, bar y + 31).
TEST_F(DayDisplay, ScoresLabelTurnsExpertTheFirstTimeMoneyReachesTheGoalAndStays) {
    closeIntro();
    const char* file = "data\\gfx\\spr_statusscores.png";
    const int top = 540 + 31;
    std::vector<uint32_t> pixels = screen();
    EXPECT_GT(shownShare(pixels, file, 0, 0, 120, 20, 157, top), 0.95);
    EXPECT_LT(shownShare(pixels, file, 0, 22, 120, 20, 157, top), 0.5);
    day->addMoney(day->moneyGoal());
    // The level switches the label after the entities are drawn: the next frame shows it.
    play(2);
    pixels = screen();
    EXPECT_GT(shownShare(pixels, file, 0, 22, 120, 20, 157, top), 0.95);
    // Below the goal again: the label keeps "EXPERT".
    day->addMoney(-100);
    play(2);
    pixels = screen();
    EXPECT_GT(shownShare(pixels, file, 0, 22, 120, 20, 157, top), 0.95);
}

// The hand (a red stroke from the top of its 40 x 40 frame to the middle) turns about its middle at
// (408 + 20, 552 + 20) and sweeps over the top clockwise as the day runs: lying to the left at the start,
// upright at half time, to the right when the time is up.
TEST_F(DayDisplay, StatusBarHandStandsAtTheDaysFraction) {
    closeIntro();
    auto strokes = [&] {
        const std::vector<uint32_t> pixels = screen();
        return std::array<int, 3>{redIn(pixels, 410, 568, 424, 576), redIn(pixels, 424, 553, 432, 566),
                                  redIn(pixels, 432, 568, 446, 576)};
    };
    const std::array<int, 3> start = strokes();
    EXPECT_GT(start[0], 15);
    EXPECT_LT(start[1] + start[2], 4);
    advanceDay(60000 - static_cast<uint32_t>(day->levelTimer()->sinceStart()));
    play(1);
    const std::array<int, 3> half = strokes();
    EXPECT_GT(half[1], 15);
    EXPECT_LT(half[0] + half[2], 4);
    advanceDay(120000);
    play(1);
    const std::array<int, 3> end = strokes();
    EXPECT_GT(end[2], 15);
    EXPECT_LT(end[0] + end[1], 4);
}

// The clock's hand steps 3 degrees each frame in which 10 ms of game time passed, never while paused, and
// goes round clockwise: a quarter of a turn after it stood upright it points to the right.
TEST_F(DayDisplay, ClockHandStepsThreeDegreesAFrameAndTurnsRoundClockwise) {
    CMapEntity* hand = day->entities()->findByTypeId(279);
    ASSERT_NE(hand, nullptr);
    // The intro window pauses the game once its page stands: the hand stands too.
    play(40);
    auto* hands = dynamic_cast<CHodinyRucickaController*>(hand->controller());
    ASSERT_NE(hands, nullptr);
    ASSERT_TRUE(CGlobals::getInstance()->paused);
    const float paused = hands->angle();
    play(5);
    EXPECT_EQ(hands->angle(), paused);
    closeIntro();
    // The hand picture is a dark stroke up from the middle of its 16 x 16 frame.
    const int cx = int(hand->x()) + 8, cy = int(hand->y()) + 8;
    auto darkIn = [](const std::vector<uint32_t>& pixels, int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) {
                const Rgb c = rgbOf(pixels[size_t(y) * 800 + x]);
                n += c.r < 90 && c.g < 90 && c.b < 90;
            }
        return n;
    };
    auto up = [&](const std::vector<uint32_t>& p) { return darkIn(p, cx - 2, cy - 7, cx + 1, cy - 3); };
    auto right = [&](const std::vector<uint32_t>& p) { return darkIn(p, cx + 3, cy - 2, cx + 7, cy + 1); };
    auto left = [&](const std::vector<uint32_t>& p) { return darkIn(p, cx - 8, cy - 2, cx - 4, cy + 1); };
    // Upright is the step drawn after the count came round to 0.
    for (int i = 0; i < 130 && hands->angle() != 3.0f; ++i)
        play(1);
    ASSERT_EQ(hands->angle(), 3.0f);
    const std::vector<uint32_t> upright = screen();
    EXPECT_GT(up(upright), 4);
    EXPECT_EQ(right(upright) + left(upright), 0);
    play(30); // a quarter turn
    EXPECT_EQ(hands->angle(), 93.0f);
    const std::vector<uint32_t> quarter = screen();
    EXPECT_GT(right(quarter), 4);
    EXPECT_EQ(up(quarter) + left(quarter), 0);
    // A full turn later it shows the same picture again, its count from 0 again, never 360.
    play(120);
    EXPECT_EQ(hands->angle(), 93.0f);
    const std::vector<uint32_t> round = screen();
    for (int y = cy - 8; y < cy + 8; ++y)
        for (int x = cx - 8; x < cx + 8; ++x)
            EXPECT_EQ(round[size_t(y) * 800 + x], quarter[size_t(y) * 800 + x]) << x << "," << y;
}

// A bonus text is drawn in the "bonus" font in its own colour, rises opaque for 1000 ms, fades over 20
// frames and removes itself.
TEST_F(DayDisplay, BonusTextRisesFadesAndRemovesItself) {
    closeIntro();
    auto owned = CMapEntitiesFactory::getInstance()->createEntity("BONUSTEXT");
    auto* text = dynamic_cast<CMapEntity_BonusText*>(owned.get());
    ASSERT_NE(text, nullptr);
    text->setText("CASH +25");
    text->red = 0.8f;
    text->green = 0.15f;
    text->blue = 0.5f;
    text->setPosition(300, 300);
    day->entities()->addEntity(owned.release());
    auto inked = [&](const std::vector<uint32_t>& pixels, int top) {
        int n = 0;
        for (int y = top; y < top + 22; ++y)
            for (int x = 300; x < 460; ++x)
                n += near(pixels[size_t(y) * 800 + x], {toByte(0.8f), toByte(0.15f), toByte(0.5f)}, 6);
        return n;
    };
    play(1);
    const int top = int(text->y());
    const int shown = inked(screen(), top);
    EXPECT_GT(shown, 30);
    // Opaque and rising 1.7 pixels a frame for 1000 ms of game time.
    int opaqueFrames = 1;
    while (text->alpha() == 1.0f && opaqueFrames < 100) {
        EXPECT_NEAR(inked(screen(), int(text->y())), shown, shown / 10);
        play(1);
        ++opaqueFrames;
    }
    EXPECT_GE(opaqueFrames, 50);
    EXPECT_LE(opaqueFrames, 52);
    EXPECT_NEAR(text->y(), 300.0f - 1.7f * float(opaqueFrames), 0.01f);
    play(9);
    // Half faded: its ink is no longer the full colour.
    EXPECT_LT(inked(screen(), int(text->y())), shown / 2);
    EXPECT_NE(day->entities()->findByTypeId(173), nullptr);
    // 20 frames of fading in all, then it is gone.
    play(11);
    EXPECT_EQ(day->entities()->findByTypeId(173), nullptr);
}

// The sign goes up when the time is up, transparent, fades in over about 100 frames, and stays in front of
// whatever stands on the ward's floor.
TEST_F(DayDisplay, ClosedSignFadesIn) {
    closeIntro();
    advanceDay(120001);
    play(1);
    CMapEntity* sign = day->entities()->findByTypeId(197);
    ASSERT_NE(sign, nullptr);
    const char* file = "data\\gfx\\spr_closed.png";
    auto shown = [&] { return shownShare(screen(), file, 0, 0, 120, 60, 374, 391); };
    play(1);
    EXPECT_LT(sign->alpha(), 0.05f);
    EXPECT_LT(shown(), 0.2);
    play(50);
    const double half = shown();
    EXPECT_LT(half, 0.9);
    play(60);
    EXPECT_EQ(sign->alpha(), 1.0f);
    EXPECT_GT(shown(), 0.9);
    EXPECT_GT(shown(), half);
    // It hangs in front of the ward: the counter and the doctor standing before it, their feet below its
    // own, hide none of it.
    CMapEntity* counter = nullptr;
    for (CMapEntity* e : day->entities()->entities())
        if (e->name() == "LEKARNA") counter = e;
    CMapEntity* doctor = day->entities()->findByTypeId(7);
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(doctor, nullptr);
    counter->setPosition(400, 410);
    doctor->setPosition(380, 350);
    play(2);
    EXPECT_GT(shown(), 0.99);
}

// Behind the intro window the whole ward is drawn at 65 % of its brightness.
TEST_F(DayDisplay, IntroWindowDimsTheWardBehindIt) {
    play(40);
    ASSERT_NE(day->entities()->findByTypeId(1002), nullptr);
    const std::vector<uint32_t> dimmed = screen();
    closeIntro();
    play(1);
    const std::vector<uint32_t> open = screen();
    // Points of the floor, the wall, the couch and the status bar that the notebook does not cover.
    const std::pair<int, int> points[] = {{50, 300}, {760, 200}, {250, 445}, {100, 10}, {740, 577}};
    for (auto [x, y] : points) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        const Rgb o = rgbOf(open[size_t(y) * 800 + x]);
        EXPECT_TRUE(near(dimmed[size_t(y) * 800 + x], {o.r * 65 / 100, o.g * 65 / 100, o.b * 65 / 100}, 3));
    }
}

// The summary page of every kind of day: a missed goal, the goal, the expert goal, and the expert goal on
// each day that says goodbye with an outro (the first day's two lines among them). Read back from the
// glyphs the window draws, no two of its texts share a pixel and every one stands on the page.
TEST_F(DayDisplay, SummaryTextsStayApartAndOnThePageOnEveryKindOfDay) {
    enum Grade { Missed, Goal, Expert };
    struct Case {
        std::string level;
        Grade grade;
    };
    std::vector<Case> cases = {{"day1", Missed}, {"day1", Goal}};
    for (const auto& entry :
         std::filesystem::directory_iterator(KPaths::makeFilePath("data\\maps\\medium"))) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = "_outro.txt";
        if (file.size() > suffix.size() && file.ends_with(suffix))
            cases.push_back({file.substr(0, file.size() - suffix.size()), Expert});
    }
    ASSERT_GE(cases.size(), 4u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level + (c.grade == Missed ? ", goal missed"
                                : c.grade == Goal ? ", goal"
                                                  : ", expert"));
        goToLevel(c.level);
        day = app.level();
        play(2);
        if (CMapEntity* intro = day->entities()->findByTypeId(1002)) intro->setDead(true);
        CGlobals::getInstance()->paused = false;
        day->entities()->activateAll();
        const int32_t money[] = {day->moneyGoal() - 1, day->moneyGoal(), day->expertMoneyGoal()};
        day->addMoney(money[c.grade] - day->money());
        advanceDay(static_cast<uint32_t>(day->timeLimit()) + 1);
        CMapEntity* window = nullptr;
        // Patients the scheduler still sends in leave at once, as if they had been treated.
        for (int i = 0; i < 600 && !window; ++i) {
            for (CMapEntity* e : day->entities()->entities())
                if (e->kind() == 15) e->setDead(true);
            play(1);
            window = day->entities()->findByTypeId(1017);
        }
        ASSERT_NE(window, nullptr);
        // The page has popped in once the game stands still.
        for (int i = 0; i < 40 && !CGlobals::getInstance()->paused; ++i)
            play(1);
        ASSERT_TRUE(CGlobals::getInstance()->paused);
        const CMapEntity* page = window->findChildByTypeId(184);
        ASSERT_NE(page, nullptr);

        std::vector<CBitmapFont::GlyphDraw> glyphs;
        CBitmapFont::setDrawRecorder([&](const CBitmapFont::GlyphDraw& g) { glyphs.push_back(g); });
        window->draw(sharedGraphic);
        CBitmapFont::setDrawRecorder(nullptr);
        const std::vector<DrawnText> texts = textsOf(glyphs);
        // Title, four labels with their figures, the expert line, and the outro's lines.
        const size_t outroLines = day->outroText().empty() ? 0 : 2;
        EXPECT_GE(texts.size(), (c.grade == Missed ? 9u : 9u + outroLines) + (c.grade == Expert ? 1 : 0));
        const DrawnText sheet{"page", int(page->x()), int(page->y()),
                              int(page->x()) + page->currentFrame()->width(),
                              int(page->y()) + page->currentFrame()->height()};
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_TRUE(texts[i].left >= sheet.left && texts[i].right <= sheet.right &&
                        texts[i].top >= sheet.top && texts[i].bottom <= sheet.bottom)
                << testing::PrintToString(texts[i]) << " off " << testing::PrintToString(sheet);
            for (size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(texts[i].meets(texts[j]))
                    << testing::PrintToString(texts[i]) << " and " << testing::PrintToString(texts[j]);
        }
        CGlobals::getInstance()->paused = false;
    }
}
