// The building blocks of the day's windows as they draw: a text box's lines (breaks, wrapping, centring,
// line height), a menu button's caption and magnets, and the status bar's menu button closing an open
// in-game panel.
#include "equipment/TestWard.h"

#include <core/BitmapFont.h>
#include <engine/MapEntitiesFactory.h>
#include <screens/DayWindows.h>
#include <screens/MenuButton.h>
#include <screens/StatusBar.h>

#include <algorithm>
#include <map>

namespace {

class Widgets : public TestWard {
protected:
    // The glyphs one draw of the entity's overlay puts down.
    std::vector<CBitmapFont::GlyphDraw> drawn(CMapEntity& e) {
        std::vector<CBitmapFont::GlyphDraw> glyphs;
        CBitmapFont::setDrawRecorder([&](const CBitmapFont::GlyphDraw& g) { glyphs.push_back(g); });
        e.drawOverlay(sharedGraphic);
        CBitmapFont::setDrawRecorder(nullptr);
        return glyphs;
    }
    // The lines drawn, by their y: the text of each and its first x.
    struct Line {
        std::string text;
        int x;
    };
    // Right-aligned text is drawn from its end: each line is read left to right.
    static std::map<int, Line> lines(std::vector<CBitmapFont::GlyphDraw> glyphs) {
        std::stable_sort(glyphs.begin(), glyphs.end(),
                         [](const auto& a, const auto& b) { return a.x < b.x; });
        std::map<int, Line> byY;
        for (const CBitmapFont::GlyphDraw& g : glyphs) {
            auto [it, fresh] = byY.try_emplace(g.y, Line{"", g.x});
            it->second.text += static_cast<char>(g.character);
        }
        return byY;
    }
    int widthIn(const std::string& font, const std::string& text) {
        fonts()->selectFont(font);
        return fonts()->currentFont()->getStringWidth(text, 0);
    }
    std::unique_ptr<CMapEntity_TextBox> textBox(const std::string& text, int width, const std::string& font) {
        auto owned = CMapEntitiesFactory::getInstance()->createEntity("TEXTBOX");
        std::unique_ptr<CMapEntity_TextBox> box(dynamic_cast<CMapEntity_TextBox*>(owned.release()));
        box->setPosition(100, 200);
        box->setText(text);
        box->width = width;
        box->setFont(font);
        return box;
    }
};

} // namespace

TEST_F(Widgets, TextBoxBreaksAtBarsAndWrapsAfterTheSpaceThatFollowsTheLimit) {
    app.startNewGame();
    // Blanks are not in the glyph record: a line's text is its inked characters.
    const int one = widthIn("gamefont", "AAAA ");
    struct Case {
        const char* what;
        std::string text;
        int width;
        std::string font;
        std::vector<std::pair<int, std::string>> want; // line number, inked characters
        int lineHeight;
    };
    const Case cases[] = {
        {"word, two bars, word", "AB||CD", 250, "gamefont", {{0, "AB"}, {2, "CD"}}, 22},
        {"a bar at the end", "AB|", 250, "gamefont", {{0, "AB"}}, 22},
        // "AAAA" crosses the limit at its space; the space stays on its line and "BB" starts the next.
        {"wrap after the space", "AAAA BB", one - 3, "gamefont", {{0, "AAAA"}, {1, "BB"}}, 22},
        {"no wrap within the width", "AAAA BB", one + 40, "gamefont", {{0, "AAAABB"}}, 22},
        {"no space, no wrap",
         "AAAAAAAAAAAAAAAAAAAAAAAA",
         20,
         "gamefont",
         {{0, "AAAAAAAAAAAAAAAAAAAAAAAA"}},
         22},
        {"small2 lines are 16 apart", "AB|CD", 250, "small2", {{0, "AB"}, {1, "CD"}}, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto box = textBox(c.text, c.width, c.font);
        const std::map<int, Line> got = lines(drawn(*box));
        ASSERT_EQ(got.size(), c.want.size());
        auto it = got.begin();
        for (const auto& [number, inked] : c.want) {
            EXPECT_EQ(it->first, 200 + number * c.lineHeight);
            std::string shown;
            for (char ch : it->second.text)
                if (ch != ' ') shown += ch;
            EXPECT_EQ(shown, inked);
            ++it;
        }
    }
}

TEST_F(Widgets, TextBoxCentresEachLineInItsTint) {
    app.startNewGame();
    auto box = textBox("AB|WIDE LINE", 250, "gamefont");
    const std::vector<CBitmapFont::GlyphDraw> glyphs = drawn(*box);
    const std::map<int, Line> got = lines(glyphs);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got.at(200).x, 100 + (250 - widthIn("gamefont", "AB")) / 2);
    EXPECT_EQ(got.at(222).x, 100 + (250 - widthIn("gamefont", "WIDE LINE")) / 2);
    // A cloned box draws opaque teal until its creator tints it.
    EXPECT_FLOAT_EQ(glyphs.front().r, 0.0f);
    EXPECT_FLOAT_EQ(glyphs.front().g, 0.39f);
    EXPECT_FLOAT_EQ(glyphs.front().b, 0.51f);
    EXPECT_FLOAT_EQ(glyphs.front().a, 1.0f);
    box->setColor(0.36f, 0.3f, 0.23f, false);
    box->setAlpha(0.5f, false);
    const CBitmapFont::GlyphDraw tinted = drawn(*box).front();
    EXPECT_FLOAT_EQ(tinted.r, 0.36f);
    EXPECT_FLOAT_EQ(tinted.a, 0.5f);
}

TEST_F(Widgets, ButtonCaptionIsCentredOnItsFaceAndItCarriesTwoMagnets) {
    app.startNewGame();
    CMapEntity_MenuButton prototype(0, 0, false);
    std::unique_ptr<CMapEntity> owned = prototype.clone();
    auto* button = dynamic_cast<CMapEntity_MenuButton*>(owned.get());
    ASSERT_NE(button, nullptr);
    button->setPosition(300, 400);
    button->setCaption("PLAY");
    const std::vector<CBitmapFont::GlyphDraw> glyphs = drawn(*button);
    const std::map<int, Line> got = lines(glyphs);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got.begin()->first, 415);
    EXPECT_EQ(got.begin()->second.text, "PLAY");
    EXPECT_EQ(got.begin()->second.x, 300 + (224 - widthIn("gamefont", "PLAY")) / 2);
    EXPECT_FLOAT_EQ(glyphs.front().r, 0.36f);
    EXPECT_FLOAT_EQ(glyphs.front().g, 0.30f);
    EXPECT_FLOAT_EQ(glyphs.front().b, 0.23f);
    button->setCaption("");
    EXPECT_TRUE(drawn(*button).empty());

    ASSERT_EQ(button->contentCount(), 3u);
    const std::pair<float, float> offsets[] = {{-5, 5}, {210, 10}};
    for (size_t i = 0; i < 2; ++i) {
        const CMapEntity* magnet = button->contentAt(i + 1);
        EXPECT_EQ(magnet->name(), "MAGNET");
        EXPECT_EQ(magnet->x(), 300 + offsets[i].first);
        EXPECT_EQ(magnet->y(), 400 + offsets[i].second);
        EXPECT_EQ(magnet->alpha(), 1.0f);
    }
}

// With the in-game menu open, a left press on the bar's button closes it and lets the game run again; a
// right press, or a left press beside the button, does nothing.
TEST_F(Widgets, StatusMenuButtonClosesAnOpenPanel) {
    captureSounds();
    app.startNewGame();
    goToLevel("day1");
    CLevel_Game* day = app.level();
    // Past the intro window.
    frame();
    frame();
    InputEventRecord close;
    close.type = K_EVENT_MOUSEDOWN;
    close.button = K_BUTTON_LEFT;
    day->handleEvent(close);
    frame();
    frame();
    ASSERT_EQ(day->entities()->findByTypeId(1002), nullptr);

    // A stand-in for the in-game menu, which comes with its own screen.
    auto owned = CMapEntitiesFactory::getInstance()->createEntity("CLOSED");
    auto* panel = dynamic_cast<CMapEntity_Game*>(owned.get());
    panel->setTypeId(263);
    day->entities()->addEntity(owned.release());
    CGlobals::getInstance()->paused = true;
    sounds.clear();

    const int buttonX = 703 + 10, buttonY = 540 + 27 + 10;
    auto pressWith = [&](int x, int y, int button) {
        KMouse::setScriptedPosition(x, y);
        CGlobals::getInstance()->paused = false;
        frame();
        frame();
        CGlobals::getInstance()->paused = true;
        InputEventRecord e;
        e.type = K_EVENT_MOUSEDOWN;
        e.button = button;
        e.mouseX = x;
        e.mouseY = y;
        day->handleEvent(e);
    };
    pressWith(buttonX, buttonY, K_BUTTON_RIGHT);
    pressWith(buttonX - 30, buttonY, K_BUTTON_LEFT);
    EXPECT_FALSE(panel->panelFlag());
    EXPECT_TRUE(CGlobals::getInstance()->paused);
    EXPECT_TRUE(sounds.empty());
    pressWith(buttonX, buttonY, K_BUTTON_LEFT);
    EXPECT_TRUE(panel->panelFlag());
    EXPECT_FALSE(CGlobals::getInstance()->paused);
    EXPECT_EQ(sounds, std::vector<std::string>{"PANEL_DISAPPEAR"});
}

// The summary page: its title centred between x + 15 and x + 280 at y + 90, four labels at x + 40 and
// their values ending at x + 250, 20 pixels apart from y + 150, and "EXPERT SCORE!" at (x + 80, y + 120)
// only for an expert result.
TEST_F(Widgets, SummaryPageDrawsTitleFiguresAndTheExpertLine) {
    app.startNewGame();
    CMapEntity_SummarySesit prototype(0, 0, false);
    std::unique_ptr<CMapEntity> owned = prototype.clone();
    auto* page = dynamic_cast<CMapEntity_SummarySesit*>(owned.get());
    ASSERT_NE(page, nullptr);
    page->setPosition(260, 50);
    page->setText("TRY AGAIN");
    page->score = 45;
    page->cured = 3;
    page->lost = 12;
    page->moneySaved = 0;
    std::vector<CBitmapFont::GlyphDraw> glyphs = drawn(*page);
    std::map<int, Line> got = lines(glyphs);
    auto inked = [](const std::string& s) {
        std::string out;
        for (char c : s)
            if (c != ' ') out += c;
        return out;
    };
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(inked(got.at(140).text), "TRYAGAIN");
    EXPECT_EQ(got.at(140).x, 275 + (265 - widthIn("gamefont", "TRY AGAIN")) / 2);
    const std::pair<std::string, std::string> rows[] = {
        {"Scoretoday", "45"}, {"Patientscured", "3"}, {"Patientslost", "12"}, {"Moneysaved", "$0"}};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(rows[row].first);
        const Line& line = got.at(200 + 20 * row);
        EXPECT_EQ(line.x, 300);
        EXPECT_EQ(inked(line.text), rows[row].first + rows[row].second);
        // The value's last glyph ends at x + 250, in the title's red; the label is teal.
        const CBitmapFont::GlyphDraw* last = nullptr;
        const CBitmapFont::GlyphDraw* label = nullptr;
        for (const CBitmapFont::GlyphDraw& g : glyphs)
            if (g.y == 200 + 20 * row) {
                if (!label) label = &g;
                if (!last || g.x > last->x) last = &g;
            }
        EXPECT_EQ(last->x + widthIn("gamefont", std::string(1, char(last->character))), 510);
        EXPECT_FLOAT_EQ(last->r, 0.53f);
        EXPECT_FLOAT_EQ(label->g, 0.39f);
    }
    page->expert = 1;
    page->setText("");
    got = lines(drawn(*page));
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got.count(140), 0u);
    EXPECT_EQ(inked(got.at(170).text), "EXPERTSCORE!");
    EXPECT_EQ(got.at(170).x, 340);
}
