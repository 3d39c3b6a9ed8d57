// The shop's tips: the walk through the window on its first opening (its texts, their times, the arrows and
// the star it fills), what it leaves behind when the shop closes early, and the pointer at the perks.
#include "equipment/TestWard.h"

#include <core/PlayerProgress.h>
#include <engine/Sprite.h>
#include <equipment/Shop.h>
#include <equipment/Upgrades.h>
#include <screens/ShopTips.h>
#include <screens/Tutorial.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

// An arrow as the player sees it: where it stands, whether it rides in the tip's panel, how it is turned.
struct Arrow {
    float x, y;
    bool inPanel;
    float angle;
    bool operator<(const Arrow& o) const { return std::tie(x, y) < std::tie(o.x, o.y); }
    bool operator==(const Arrow&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Arrow& a) {
    return out << "(" << a.x << ", " << a.y << (a.inPanel ? " in panel" : "") << " turned " << a.angle << ")";
}

class ShopTips : public StagedWard {
protected:
    void SetUp() override {
        StagedWard::SetUp();
        installUpgradeReaders();
        loadOwnLevel(
            LevelSpec("map", 0, true, entityXml("KURZOR", 400, 300) + entityXml("UPGRADE", 660, 480)));
        KMouse::setScriptedPosition(400, 300);
        step(2);
    }
    void clickShopButton() {
        int x = 0;
        int y = 0;
        centreOf(find("UPGRADE"), x, y);
        press(x, y);
    }
    std::vector<Arrow> arrows() const {
        std::vector<Arrow> found;
        for (CMapEntity* e : level()->entities())
            if (e->name() == "SIPKA" && !e->isDead())
                found.push_back({e->x(), e->y(), e->container() != nullptr, e->sprite()->angle()});
        std::sort(found.begin(), found.end());
        return found;
    }
    CTipShopController* tip() const {
        CMapEntity* panel = find("TIPSHOP");
        return panel ? dynamic_cast<CTipShopController*>(panel->controller()) : nullptr;
    }
    std::string text() const {
        auto* panel = dynamic_cast<CMapEntity_TutorialClass*>(find("TIPSHOP"));
        return panel ? panel->text() : std::string();
    }
    CMapEntity* firstMedicineStar() const {
        CMapEntity* row = find("UPGRADEMEDS1");
        for (size_t i = 1; row && i < row->contentCount(); ++i)
            if (row->contentAt(i)->typeId() == CMapEntity_UpgradeClass::kStarTypeId) return row->contentAt(i);
        return nullptr;
    }
    static std::string frameset(const CMapEntity* e) { return e->sprite()->currentFrameset()->name(); }
};

} // namespace

TEST_F(ShopTips, TheFirstOpeningWalksThroughTheWindowStepByStep) {
    clickShopButton();
    step(2);
    ASSERT_TRUE(tip());
    CMapEntity* panel = find("TIPSHOP");
    EXPECT_EQ(panel->y(), 425);
    EXPECT_EQ(panel->depth(), 8);
    EXPECT_TRUE(panel->isActive());
    EXPECT_FALSE(find("KURZOR")->isActive());
    CMapEntity* star = firstMedicineStar();
    ASSERT_TRUE(star);
    EXPECT_EQ(text(), "Welcome to the upgrade shop!");
    EXPECT_TRUE(arrows().empty());

    struct Step {
        int32_t step;
        uint32_t lasts;
        const char* text;
        std::vector<Arrow> arrows;
        const char* star;
    } const script[] = {
        {0,
         6000,
         "From here you can upgrade your attributes: Medicine, Charisma,| Stethoscope and Speed.",
         {{210, 200, true, 90}, {210, 250, true, 90}, {210, 300, true, 90}, {210, 350, true, 90}},
         "EMPTY"},
        {1, 4500, "This is how much money you have...", {{213, 121, false, 90}}, "EMPTY"},
        {2,
         5500,
         "...and this is how much upgrading each attribute will cost.",
         {{423, 165, false, 0}},
         "EMPTY"},
        {3,
         5500,
         "Clicking a 'Buy' button will purchase a new star in an | attribute if you have enough cash.",
         {{507, 160, false, 0}},
         "EMPTY"},
        {4, 4000, "Each new star makes you stronger in that attribute!", {{309, 170, false, 0}}, "FULL"},
        {5,
         4000,
         "...just click the 'Buy' button, and the| selected upgrades are yours!",
         {{309, 170, false, 0}, {508, 160, false, 0}},
         "FULL"},
    };
    // The first text waits 3000 ms of game time from the tip's first frame (one frame after it is behind).
    int frames = 1;
    while (tip()->phase() == 0 && frames < 1000) {
        step();
        ++frames;
    }
    EXPECT_EQ(frames * 20, 3000);
    for (const Step& s : script) {
        SCOPED_TRACE(s.step);
        ASSERT_EQ(tip()->step(), s.step);
        step();
        EXPECT_EQ(text(), s.text);
        EXPECT_EQ(arrows(), s.arrows);
        EXPECT_EQ(frameset(star), s.star);
        for (CMapEntity* e : level()->entities())
            if (e->name() == "SIPKA" && !e->container()) {
                EXPECT_EQ(e->depth(), 8);
            }
        frames = 1;
        while (tip()->step() == s.step && frames < 1000) {
            step();
            ++frames;
        }
        EXPECT_EQ(frames * 20, s.lasts);
    }
    // The end: the star empties again, the arrows and the panel go, the world wakes, the tip counts as seen.
    EXPECT_EQ(frameset(star), "EMPTY");
    EXPECT_EQ(app.playerProgress()->shopTipShown(), 0);
    step(2);
    EXPECT_FALSE(find("TIPSHOP"));
    EXPECT_TRUE(arrows().empty());
    EXPECT_EQ(app.playerProgress()->shopTipShown(), 1);
    EXPECT_TRUE(find("KURZOR")->isActive());
    EXPECT_TRUE(find("UPGRADEMENU"));
}

TEST_F(ShopTips, ClosingTheShopEarlyTakesTheTipAndItsStandingArrowsAlong) {
    clickShopButton();
    step(2);
    // Into the fifth step, where two arrows stand on the level.
    while (tip() && tip()->step() < 5)
        step();
    step();
    ASSERT_EQ(arrows().size(), 2u);
    clickShopButton();
    step(3);
    EXPECT_FALSE(find("UPGRADEMENU"));
    EXPECT_FALSE(find("TIPSHOP"));
    EXPECT_TRUE(arrows().empty());
    EXPECT_EQ(app.playerProgress()->shopTipShown(), 0);
}

// The tip's panel lies over the bottom of the window, where the perks are (its board keeps to the right of
// its picture, so over those right of x 336): pointing at the panel neither pops up a hidden perk's help
// over the rows above nor takes that perk. A row above the panel shows its help as ever, and once the tip is
// over the perk does both.
TEST_F(ShopTips, WhileThePanelLiesOverThePerksTheyNeitherShowTheirHelpNorAreTaken) {
    clickShopButton();
    step(2);
    ASSERT_TRUE(tip());
    CMapEntity* perk = nullptr;
    std::string perkName;
    int px = 0, py = 0, mx = 0, my = 0;
    for (const char* name : {"PERKBURST", "PERKCURETOUCH", "PERKLUCK", "PERKVIRUS"}) {
        perk = find(name);
        if (!perk) continue;
        centreOf(perk, px, py);
        perkName = name;
        if (px > 350) break;
    }
    CMapEntity* medicine = find("UPGRADEMEDS1");
    ASSERT_TRUE(perk && medicine);
    centreOf(medicine, mx, my);
    ASSERT_GT(px, 350) << "no perk lies under the board";
    ASSERT_GT(py, 425) << "the perk is not under the panel";
    const auto helpOf = [](CMapEntity* row) {
        return row->findChildByTypeId(CMapEntity_UpgradeHelp::kTypeId);
    };

    mouseTo(px, py);
    EXPECT_FALSE(helpOf(perk)->isVisible());
    press(px, py);
    step(2);
    EXPECT_EQ(app.playerProgress()->perkOwned(), 0);
    mouseTo(mx, my);
    EXPECT_TRUE(helpOf(medicine)->isVisible());

    int frames = 0;
    while (find("TIPSHOP") && frames < 2000) {
        step();
        ++frames;
    }
    ASSERT_FALSE(find("TIPSHOP"));
    perk = find(perkName);
    ASSERT_TRUE(perk) << "the perk went, taken through the panel";
    mouseTo(px, py);
    EXPECT_TRUE(helpOf(perk)->isVisible());
    press(px, py);
    step(2);
    EXPECT_EQ(app.playerProgress()->perkOwned(), 1);
}

// The perk tip stands at the top of the screen, over the window's head but not over its perks: pointing at
// a perk shows its help while the tip is up.
TEST_F(ShopTips, ThePerkTipLeavesThePerksHelpAlone) {
    app.playerProgress()->setShopTipShown(1);
    place("UPGRADEMENU", 240, 60);
    place("TIPSHOPPERK", 0, 10);
    step(3);
    CMapEntity* perk = find("PERKCURETOUCH");
    ASSERT_TRUE(perk);
    int px = 0, py = 0;
    centreOf(perk, px, py);
    mouseTo(px, py);
    ASSERT_TRUE(find("TIPSHOPPERK"));
    EXPECT_TRUE(perk->findChildByTypeId(CMapEntity_UpgradeHelp::kTypeId)->isVisible());
}

TEST_F(ShopTips, TheTipRunsOnWhenTheWindowGoesWithoutIt) {
    clickShopButton();
    step(2);
    // The world map's start of a day takes the window but not the tip: the remembered star is gone.
    find("UPGRADEMENU")->setDead(true);
    step(2);
    ASSERT_FALSE(find("UPGRADEMEDS1"));
    int frames = 0;
    while (find("TIPSHOP") && frames < 2000) {
        step();
        ++frames;
    }
    EXPECT_FALSE(find("TIPSHOP"));
    EXPECT_EQ(app.playerProgress()->shopTipShown(), 1);
}

TEST_F(ShopTips, ThePerkTipPointsAtThePerksForEightSecondsOfRealTime) {
    CMapEntity* panel = place("TIPSHOPPERK", 0, 10);
    step(2);
    EXPECT_EQ(panel->depth(), 8);
    EXPECT_EQ(arrows(), (std::vector<Arrow>{{225, 470, true, 90}}));
    // The real clock alone counts: the game clock standing still changes nothing.
    CGlobals::getInstance()->paused = true;
    clock.advance(8000 - 60);
    step();
    EXPECT_TRUE(find("TIPSHOPPERK"));
    clock.advance(40);
    step(2);
    CGlobals::getInstance()->paused = false;
    EXPECT_FALSE(find("TIPSHOPPERK"));
    EXPECT_TRUE(arrows().empty());
}
