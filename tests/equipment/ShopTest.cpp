// The upgrade shop: the window and its basket, the rows the window fills in, buying a step with the buy
// button, taking a perk, the rows that fade, the shop button that opens and closes it all, and the purchase
// reaching save.dat at once.
#include "TestWard.h"

#include <core/BitmapFont.h>
#include <core/PlayerProgress.h>
#include <engine/Fader.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <equipment/Shop.h>
#include <equipment/Upgrades.h>
#include <screens/MenuButton.h>
#include <screens/WorldMap.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kButtonX = 660;
constexpr int kButtonY = 480;

class Shop : public StagedWard {
protected:
    void SetUp() override {
        StagedWard::SetUp();
        installUpgradeReaders();
        captureSounds();
    }
    void TearDown() override {
        installUpgradeReaders();
        StagedWard::TearDown();
    }
    // A screen with the cursor and the shop button (and a perk day when asked), the player holding money.
    void load(bool perkDay, int32_t money, const std::string& more = "") {
        loadOwnLevel(
            LevelSpec("map", 0, perkDay,
                      entityXml("KURZOR", 400, 300) + entityXml("UPGRADE", kButtonX, kButtonY) + more));
        app.playerProgress()->setMoney(money);
        KMouse::setScriptedPosition(400, 300);
        step(2);
        sounds.clear();
    }
    void own(const char* name, int32_t level) {
        auto* item = static_cast<CMapEntity_UpgradeClass*>(
            CMapEntitiesFactory::getInstance()->createEntity(name).release());
        item->setLevel(level);
        app.playerProgress()->addOwnedItem(item);
    }
    int count(const std::string& name) const {
        int n = 0;
        for (CMapEntity* e : level()->entities())
            if (e->name() == name && !e->isDead()) ++n;
        return n;
    }
    CMapEntity_UpgradeMenu* shop() const {
        return dynamic_cast<CMapEntity_UpgradeMenu*>(find("UPGRADEMENU"));
    }
    CMapEntity_UpgradeClass* row(const std::string& name) const {
        return dynamic_cast<CMapEntity_UpgradeClass*>(find(name));
    }
    // A left press in the middle of the entity's action box.
    void click(const CMapEntity* e) {
        int x = 0;
        int y = 0;
        centreOf(e, x, y);
        press(x, y);
    }
    void clickAt(int x, int y) { press(x, y); }
    void openShop() {
        click(find("UPGRADE"));
        step(2);
        ASSERT_TRUE(shop());
        sounds.clear();
    }
    static std::string stars(const CMapEntity_UpgradeClass& item) {
        std::string shown;
        for (size_t i = 1; i < item.contentCount(); ++i) {
            const CMapEntity* e = item.contentAt(i);
            if (e->typeId() == CMapEntity_UpgradeClass::kStarTypeId)
                shown += e->sprite()->currentFrameset()->name() == "FULL" ? '*' : '.';
        }
        return shown;
    }
    static CMapEntity* buyButton(CMapEntity_UpgradeClass& item) {
        CMapEntity* button = item.findChildByTypeId(CMapEntity_UpgradeClass::kBuyButtonTypeId);
        return button && button != &item && !button->isDead() ? button : nullptr;
    }
    int played(const char* key) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), key));
    }
    std::vector<std::pair<int32_t, int32_t>> owned() const {
        std::vector<std::pair<int32_t, int32_t>> list;
        for (const auto& item : app.playerProgress()->ownedItems())
            list.emplace_back(item->typeId(), item->level());
        return list;
    }
    // The glyphs the window's overlay draws on the line at that height, left to right.
    static std::vector<CBitmapFont::GlyphDraw> overlayGlyphs(CMapEntity& e, int y) {
        std::vector<CBitmapFont::GlyphDraw> glyphs;
        CBitmapFont::setDrawRecorder([&](const CBitmapFont::GlyphDraw& g) {
            if (g.y == y) glyphs.push_back(g);
        });
        e.drawOverlay(sharedGraphic);
        CBitmapFont::setDrawRecorder(nullptr);
        std::stable_sort(glyphs.begin(), glyphs.end(),
                         [](const auto& a, const auto& b) { return a.x < b.x; });
        return glyphs;
    }
    // What the window's overlay writes on the line at that height, left to right.
    static std::string overlayLine(CMapEntity& e, int y) {
        std::string text;
        for (const auto& g : overlayGlyphs(e, y))
            text += static_cast<char>(g.character);
        return text;
    }
};

using Owned = std::vector<std::pair<int32_t, int32_t>>;

} // namespace

TEST_F(Shop, TheShopButtonOpensTheWindowWithItsRowsAndClosesItAgain) {
    load(false, 1000, entityXml("OBTIZNOSTADJUSTER", 0, 0) + entityXml("PLAYBUTTON", 690, 530));
    openShop();
    CMapEntity_UpgradeMenu* window = shop();
    EXPECT_EQ(window->x(), 220);
    EXPECT_EQ(window->y(), 60);
    EXPECT_EQ(window->depth(), 7);
    // The four upgrade rows, each with its four stars at x 65..134 and y 25, 15, 25, 15, a buy button at
    // (230, 10) and its hidden help bubble; no perks on a day without them, the placeholder instead.
    struct Place {
        const char* name;
        float x, y;
    } const places[] = {{"UPGRADEMEDS1", 250, 200},
                        {"UPGRADECHARISMA", 250, 250},
                        {"UPGRADEDIAGNOSTIC", 250, 300},
                        {"UPGRADESPEED", 250, 350},
                        {"PERKSAREA", 258, 473}};
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        CMapEntity_UpgradeClass* r = row(p.name);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->container(), window);
        EXPECT_EQ(r->x(), p.x);
        EXPECT_EQ(r->y(), p.y);
        EXPECT_EQ(r->alpha(), 1.0f);
        CMapEntity* help = r->findChildByTypeId(CMapEntity_UpgradeHelp::kTypeId);
        ASSERT_NE(help, r);
        EXPECT_FALSE(help->isVisible());
        EXPECT_EQ(help->x(), p.x - 85);
        EXPECT_EQ(help->y(), p.y - 200);
        auto* text = dynamic_cast<CMapEntity_TextBox*>(help->findChildByTypeId(CMapEntity_TextBox::kTypeId));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text(), r->upgradeText());
        if (r->isPerk()) {
            EXPECT_EQ(stars(*r), "");
            EXPECT_FALSE(buyButton(*r));
            continue;
        }
        EXPECT_EQ(stars(*r), "....");
        std::vector<std::pair<float, float>> at;
        for (size_t i = 1; i < r->contentCount(); ++i)
            if (r->contentAt(i)->typeId() == CMapEntity_UpgradeClass::kStarTypeId)
                at.emplace_back(r->contentAt(i)->x() - r->x(), r->contentAt(i)->y() - r->y());
        EXPECT_EQ(at, (std::vector<std::pair<float, float>>{{65, 25}, {88, 15}, {111, 25}, {134, 15}}));
        CMapEntity* button = buyButton(*r);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->x() - r->x(), 230);
        EXPECT_EQ(button->y() - r->y(), 10);
    }
    EXPECT_EQ(count("PERKCURETOUCH") + count("PERKBURST") + count("PERKLUCK") + count("PERKVIRUS"), 0);
    EXPECT_TRUE(window->basket().empty());
    // The world stands still behind the window but for the shop and play buttons; the first opening brings
    // the tip.
    EXPECT_FALSE(find("OBTIZNOSTADJUSTER")->isActive());
    EXPECT_FALSE(find("KURZOR")->isActive());
    EXPECT_TRUE(find("UPGRADE")->isActive());
    // On the world map the day can still be started beside the open shop.
    EXPECT_TRUE(find("PLAYBUTTON")->isActive());
    EXPECT_TRUE(window->isActive());
    ASSERT_TRUE(find("TIPSHOP"));
    EXPECT_EQ(find("TIPSHOP")->y(), 425);

    // The money and the titles, as the window writes them.
    EXPECT_EQ(overlayLine(*window, 60 + 76), "Money$1000");
    // "Money" starts 86 pixels into the window; the sum ends 265 pixels in, however long it is.
    for (int32_t money : {1000, 7, 123456}) {
        SCOPED_TRACE(money);
        app.playerProgress()->setMoney(money);
        const std::vector<CBitmapFont::GlyphDraw> glyphs = overlayGlyphs(*window, 60 + 76);
        ASSERT_GE(glyphs.size(), 7u);
        EXPECT_EQ(glyphs[0].character, 'M');
        EXPECT_EQ(glyphs[0].x, 220 + 86);
        EXPECT_EQ(glyphs[5].character, '$');
        const std::string sum = "$" + std::to_string(money);
        EXPECT_EQ(glyphs[5].x, 220 + 265 - glyphs[5].font->getStringWidth(sum, 0));
    }
    app.playerProgress()->setMoney(1000);
    // The titles in a bold stroke: each drawn twice, a pixel apart.
    EXPECT_EQ(overlayLine(*window, 60 + 38), "UUPPGGRRAADDEESS");
    EXPECT_EQ(overlayLine(*window, 60 + 388), "PPEERRKKSS");
    // Both centred over the window's column from 12 to 350 pixels in.
    for (const auto& [title, y] : {std::pair<std::string, int>{"UPGRADES", 60 + 38}, {"PERKS", 60 + 388}}) {
        SCOPED_TRACE(title);
        const std::vector<CBitmapFont::GlyphDraw> glyphs = overlayGlyphs(*window, y);
        ASSERT_EQ(glyphs.size(), 2 * title.size());
        const int width = glyphs[0].font->getStringWidth(title, 0);
        EXPECT_EQ(glyphs[0].x, 220 + 12 + (338 - width) / 2);
        for (size_t i = 0; i < glyphs.size(); i += 2)
            EXPECT_EQ(glyphs[i + 1].x, glyphs[i].x + 1) << i;
    }

    // A second click on the shop button closes the window and its tip, and wakes the world.
    click(find("UPGRADE"));
    EXPECT_EQ(played("CLICK_BUTTON"), 1);
    step(1);
    EXPECT_FALSE(shop());
    EXPECT_FALSE(find("TIPSHOP"));
    EXPECT_FALSE(find("UPGRADEMEDS1"));
    EXPECT_TRUE(find("OBTIZNOSTADJUSTER")->isActive());
    EXPECT_TRUE(find("KURZOR")->isActive());
    // Open once more with the tip seen: no tip.
    app.playerProgress()->setShopTipShown(1);
    openShop();
    EXPECT_FALSE(find("TIPSHOP"));
}

TEST_F(Shop, ThePerkAreaOffersTheUnownedPerksOnlyOnAPerkDayWithoutAPerkTaken) {
    struct Case {
        const char* what;
        bool perkDay;
        bool perkOwned;
        bool dayPlayedWithPerk;
        std::vector<const char*> owned;
        std::vector<const char*> shown;
    } const cases[] = {
        {"a perk day", true, false, false, {}, {"PERKCURETOUCH", "PERKBURST", "PERKLUCK", "PERKVIRUS"}},
        {"two perks owned", true, false, false, {"PERKBURST", "PERKVIRUS"}, {"PERKCURETOUCH", "PERKLUCK"}},
        {"all owned", true, false, false, {"PERKCURETOUCH", "PERKBURST", "PERKLUCK", "PERKVIRUS"}, {}},
        {"no perk day", false, false, false, {}, {"PERKSAREA"}},
        {"perk already taken", true, true, false, {}, {"PERKSAREA"}},
        {"day played with a perk", true, false, true, {}, {"PERKSAREA"}},
    };
    const char* all[] = {"PERKCURETOUCH", "PERKBURST", "PERKLUCK", "PERKVIRUS", "PERKSAREA"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.perkDay, 0);
        app.playerProgress()->setShopTipShown(1);
        app.playerProgress()->setPerkOwned(c.perkOwned);
        if (c.dayPlayedWithPerk) app.playerProgress()->addPerkLevel(1);
        for (const char* name : c.owned)
            own(name, 0);
        openShop();
        std::vector<std::string> shown;
        for (const char* name : all)
            if (find(name)) shown.push_back(name);
        EXPECT_EQ(shown, std::vector<std::string>(c.shown.begin(), c.shown.end()));
        if (CMapEntity* burst = find("PERKBURST")) {
            EXPECT_EQ(burst->x(), 220 + 38);
            EXPECT_EQ(burst->y(), 60 + 413);
        }
        app.playerProgress()->deleteOwnedItems();
        app.playerProgress()->perkLevels().clear();
    }
}

TEST_F(Shop, TheBasketSumsItsRowsAndTogglesEachRowInAndOut) {
    load(true, 0);
    app.playerProgress()->setShopTipShown(1);
    openShop();
    CMapEntity_UpgradeMenu* window = shop();
    CMapEntity_UpgradeClass* meds = row("UPGRADEMEDS1");
    CMapEntity_UpgradeClass* speed = row("UPGRADESPEED");
    CMapEntity_UpgradeClass* luck = row("PERKLUCK");
    CMapEntity_UpgradeClass* burst = row("PERKBURST");
    speed->setLevel(2);
    CPlayerProgress* record = app.playerProgress();

    EXPECT_TRUE(window->toggle(meds));
    EXPECT_EQ(window->total(), 700);
    EXPECT_TRUE(window->toggle(speed));
    EXPECT_EQ(window->total(), 700 + 6000);
    // A perk costs nothing, and goes in only while selected and no other perk lies in the basket.
    EXPECT_TRUE(window->toggle(luck));
    EXPECT_EQ(window->basket().size(), 2u);
    EXPECT_FALSE(record->perkChosen());
    luck->setSelected(1);
    EXPECT_TRUE(window->toggle(luck));
    EXPECT_TRUE(record->perkChosen());
    EXPECT_EQ(window->total(), 6700);
    burst->setSelected(1);
    EXPECT_TRUE(window->toggle(burst));
    EXPECT_EQ(window->basket(), (std::vector<CMapEntity_UpgradeClass*>{meds, speed, luck}));
    // A second toggle takes a row out again, and for a perk the choice with it.
    EXPECT_FALSE(window->toggle(luck));
    EXPECT_FALSE(record->perkChosen());
    EXPECT_FALSE(window->toggle(meds));
    EXPECT_EQ(window->total(), 6000);
    EXPECT_EQ(window->basket(), std::vector<CMapEntity_UpgradeClass*>{speed});
    window->removeByTypeId(905);
    EXPECT_TRUE(window->basket().empty());
    window->computeTotal();
    EXPECT_EQ(window->total(), 0);
    EXPECT_TRUE(window->toggle(meds));
    window->clearBasket();
    EXPECT_TRUE(window->basket().empty());
    // Another row of the same type at another level is passed over: it goes in beside the first.
    std::unique_ptr<CMapEntity> made = CMapEntitiesFactory::getInstance()->createEntity("UPGRADESPEED");
    auto* otherSpeed = dynamic_cast<CMapEntity_UpgradeClass*>(made.get());
    ASSERT_NE(otherSpeed, nullptr);
    otherSpeed->setLevel(1);
    EXPECT_TRUE(window->toggle(speed));
    EXPECT_TRUE(window->toggle(otherSpeed));
    EXPECT_EQ(window->basket(), (std::vector<CMapEntity_UpgradeClass*>{speed, otherSpeed}));
    window->clearBasket();
}

TEST_F(Shop, BuyingSpendsTheTotalAndReplacesTheOwnedEntryOrChangesNothing) {
    struct Case {
        const char* what;
        int32_t money;
        int32_t ownedSpeed; // -1: never bought
        bool inBasket;
        bool bought;
        int32_t moneyAfter;
        Owned ownedAfter;
    } const cases[] = {
        {"first step", 1000, -1, true, true, 300, {{905, 0}}},
        {"exactly the price", 700, -1, true, true, 0, {{905, 0}}},
        {"second step replaces the first", 2500, 0, true, true, 500, {{905, 1}}},
        {"one short", 1999, 0, true, false, 1999, {{905, 0}}},
        {"empty basket", 50, 0, false, true, 50, {{905, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(false, c.money);
        app.playerProgress()->setShopTipShown(1);
        own("UPGRADEMEDS1", 1);
        if (c.ownedSpeed >= 0) own("UPGRADESPEED", c.ownedSpeed);
        openShop();
        CMapEntity_UpgradeClass* speed = row("UPGRADESPEED");
        if (c.inBasket) shop()->toggle(speed);
        Owned expected{{67, 1}};
        expected.insert(expected.end(), c.ownedAfter.begin(), c.ownedAfter.end());
        EXPECT_EQ(shop()->buy(), c.bought);
        EXPECT_EQ(app.playerProgress()->money(), c.moneyAfter);
        EXPECT_EQ(owned(), expected);
        // The new entry stands alone, outside the window and the level.
        const auto* entry = app.playerProgress()->findOwnedItem(905);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->container(), nullptr);
        EXPECT_EQ(entry->priceList(), (std::vector<int32_t>{0, 700, 2000, 6000, 10000}));
        EXPECT_FALSE(entry->hasContents());
        app.playerProgress()->deleteOwnedItems();
    }
}

TEST_F(Shop, TheBuyButtonBuysTheNextStepAndTheRowFollowsTheOwnedLevel) {
    load(false, 1000);
    app.playerProgress()->setShopTipShown(1);
    openShop();
    CMapEntity_UpgradeClass* speed = row("UPGRADESPEED");
    const int before = count("STARPARTICLE");
    click(buyButton(*speed));
    EXPECT_EQ(app.playerProgress()->money(), 300);
    EXPECT_EQ(owned(), (Owned{{905, 0}}));
    EXPECT_EQ(played("PERK_ACTIVATE"), 1);
    EXPECT_TRUE(shop()->basket().empty());
    EXPECT_FALSE(speed->isSelected());
    // Fifteen stars burst from the place of the star the purchase fills.
    std::vector<CMapEntity*> sparks;
    for (size_t i = 1; i < speed->contentCount(); ++i)
        if (speed->contentAt(i)->name() == "STARPARTICLE") sparks.push_back(speed->contentAt(i));
    ASSERT_EQ(sparks.size(), 15u);
    EXPECT_EQ(count("STARPARTICLE") - before, 15);
    for (CMapEntity* s : sparks) {
        EXPECT_EQ(s->relativeX(), 65);
        EXPECT_EQ(s->relativeY(), 15);
    }
    // From the next frame the row shows the purchase: level 1, one full star, the next price 2000 (red, as
    // 300 does not pay it), and no buy button any more.
    step(1);
    EXPECT_EQ(speed->level(), 1);
    EXPECT_EQ(stars(*speed), "*...");
    EXPECT_EQ(speed->nextPrice(), 2000);
    EXPECT_FALSE(buyButton(*speed));
    // The purchase is in save.dat already: a quit now loses nothing.
    SaveGameData data;
    ASSERT_TRUE(saved(data));
    EXPECT_EQ(data.money, 300);
    EXPECT_EQ(data.upgrades, (Owned{{905, 0}}));
    EXPECT_EQ(data.levelIndex, 1);
}

TEST_F(Shop, ABuyButtonWithoutTheMoneyBuysNothingAndAClickElsewhereDropsTheSelection) {
    load(false, 1000);
    app.playerProgress()->setShopTipShown(1);
    openShop();
    CMapEntity_UpgradeClass* meds = row("UPGRADEMEDS1");
    CMapEntity_UpgradeClass* charisma = row("UPGRADECHARISMA");
    // The money went after the rows were built: the buttons still stand, the purchase fails.
    app.playerProgress()->setMoney(699);
    click(buyButton(*meds));
    EXPECT_EQ(app.playerProgress()->money(), 699);
    EXPECT_TRUE(owned().empty());
    EXPECT_EQ(played("PERK_ACTIVATE"), 0);
    EXPECT_TRUE(shop()->basket().empty());
    EXPECT_FALSE(meds->isSelected());
    EXPECT_EQ(count("STARPARTICLE"), 0);
    SaveGameData data;
    EXPECT_FALSE(saved(data));
    // A click beside every buy button drops the selection of each row.
    charisma->setSelected(1);
    clickAt(700, 100);
    EXPECT_FALSE(charisma->isSelected());
}

TEST_F(Shop, ARowShowsTheOwnedLevelAndAMaxedRowCanNoLongerBeBought) {
    struct Case {
        int32_t ownedLevel;
        int32_t rowLevel;
        const char* stars;
        int32_t next;
        bool button;
    } const cases[] = {
        {0, 1, "*...", 2000, true},
        {1, 2, "**..", 6000, true},
        {2, 3, "***.", 10000, true},
        {3, 4, "****", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ownedLevel);
        load(false, 100000);
        app.playerProgress()->setShopTipShown(1);
        own("UPGRADEDIAGNOSTIC", c.ownedLevel);
        openShop();
        CMapEntity_UpgradeClass* steto = row("UPGRADEDIAGNOSTIC");
        step(1);
        EXPECT_EQ(steto->level(), c.rowLevel);
        EXPECT_EQ(stars(*steto), c.stars);
        EXPECT_EQ(steto->nextPrice(), c.next);
        EXPECT_EQ(buyButton(*steto) != nullptr, c.button);
        // A maxed row leaves the basket every frame.
        shop()->toggle(steto);
        steto->setSelected(1);
        step(1);
        EXPECT_EQ(shop()->basket().size(), c.button ? 1u : 0u);
        EXPECT_EQ(steto->isSelected(), c.button);
        app.playerProgress()->deleteOwnedItems();
    }
}

TEST_F(Shop, FourClicksBuyTheFourStepsOfAnUpgrade) {
    load(false, 700 + 2000 + 6000 + 10000 + 5);
    app.playerProgress()->setShopTipShown(1);
    openShop();
    CMapEntity_UpgradeClass* charisma = row("UPGRADECHARISMA");
    const Owned levels[] = {{{902, 0}}, {{902, 1}}, {{902, 2}}, {{902, 3}}};
    for (const Owned& expected : levels) {
        CMapEntity* button = buyButton(*charisma);
        ASSERT_TRUE(button);
        click(button);
        EXPECT_EQ(owned(), expected);
    }
    step(2);
    EXPECT_EQ(app.playerProgress()->money(), 5);
    EXPECT_EQ(charisma->level(), 4);
    EXPECT_EQ(stars(*charisma), "****");
    EXPECT_FALSE(buyButton(*charisma));
    EXPECT_EQ(played("PERK_ACTIVATE"), 4);
}

TEST_F(Shop, APerkIsTakenOnceForNothingAndThenThePerksFadeAway) {
    load(true, 0);
    app.playerProgress()->setShopTipShown(1);
    openShop();
    // Untouched, the perks stay on offer however long the window stands open.
    step(3000 / 20);
    for (const char* name : {"PERKCURETOUCH", "PERKBURST", "PERKLUCK", "PERKVIRUS"}) {
        ASSERT_TRUE(row(name)) << name;
        EXPECT_EQ(row(name)->fadeOut, 0) << name;
        EXPECT_EQ(row(name)->alpha(), 1.0f) << name;
    }
    CMapEntity_UpgradeClass* luck = row("PERKLUCK");
    click(luck);
    EXPECT_EQ(owned(), (Owned{{296, 0}}));
    EXPECT_TRUE(app.playerProgress()->perkOwned());
    EXPECT_FALSE(app.playerProgress()->perkChosen());
    EXPECT_EQ(played("PERK_ACTIVATE"), 1);
    EXPECT_EQ(luck->fadeOut, 1);
    EXPECT_FALSE(luck->isSelected());
    EXPECT_TRUE(shop()->basket().empty());
    SaveGameData data;
    ASSERT_TRUE(saved(data));
    EXPECT_EQ(data.perkOwned, 1);
    EXPECT_EQ(data.upgrades, (Owned{{296, 0}}));
    // A second perk in the same visit: nothing.
    click(row("PERKBURST"));
    EXPECT_EQ(owned(), (Owned{{296, 0}}));
    EXPECT_EQ(played("PERK_ACTIVATE"), 1);
    EXPECT_EQ(row("PERKBURST")->fadeOut, 0);
    // The taken perk fades at once; 1800 ms after the click every perk row fades, then goes.
    const float luckAlpha = luck->alpha();
    step(1);
    EXPECT_LT(luck->alpha(), luckAlpha);
    step(1800 / 20 - 6);
    EXPECT_EQ(row("PERKVIRUS")->fadeOut, 0);
    step(6);
    for (const char* name : {"PERKCURETOUCH", "PERKBURST", "PERKVIRUS"})
        EXPECT_EQ(row(name)->fadeOut, 1) << name;
    EXPECT_EQ(row("UPGRADEMEDS1")->fadeOut, 0);
    step(60);
    for (const char* name : {"PERKCURETOUCH", "PERKBURST", "PERKLUCK", "PERKVIRUS"})
        EXPECT_FALSE(find(name)) << name;
    EXPECT_TRUE(find("UPGRADEMEDS1"));
    // Closing the window forgets a chosen perk.
    app.playerProgress()->setPerkChosen(true);
    click(find("UPGRADE"));
    step(2);
    EXPECT_FALSE(app.playerProgress()->perkChosen());
}

TEST_F(Shop, PerkRowsPulseUnderTheCursorAndUpgradeRowsDoNot) {
    load(true, 0);
    app.playerProgress()->setShopTipShown(1);
    openShop();
    struct {
        const char* name;
        bool pulses;
    } const cases[] = {
        {"UPGRADEMEDS1", false}, {"UPGRADESPEED", false}, {"PERKLUCK", true}, {"PERKVIRUS", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMapEntity_UpgradeClass* r = row(c.name);
        ASSERT_TRUE(r);
        int x = 0;
        int y = 0;
        centreOf(r, x, y);
        KMouse::setScriptedPosition(x, y);
        float top = 0.0f;
        for (int i = 0; i < 10; ++i) {
            step();
            top = std::max(top, r->highlight());
        }
        EXPECT_EQ(top > 0.0f, c.pulses) << top;
    }
}

TEST_F(Shop, ThePlaceholderShowsItsHelpButTakesNoClick) {
    load(false, 0);
    app.playerProgress()->setShopTipShown(1);
    openShop();
    CMapEntity_UpgradeClass* area = row("PERKSAREA");
    CMapEntity* help = area->findChildByTypeId(CMapEntity_UpgradeHelp::kTypeId);
    click(area);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(owned().empty());
    EXPECT_FALSE(app.playerProgress()->perkOwned());
    EXPECT_EQ(played("PERK_ACTIVATE"), 0);
    // The help goes when the cursor leaves the row; an upgrade row's shows instead.
    CMapEntity_UpgradeClass* meds = row("UPGRADEMEDS1");
    mouseTo(static_cast<int>(meds->x()) + 20, static_cast<int>(meds->y()) + 20, 3);
    EXPECT_FALSE(help->isVisible());
    EXPECT_TRUE(meds->findChildByTypeId(CMapEntity_UpgradeHelp::kTypeId)->isVisible());
}

TEST_F(Shop, TheCancelButtonClosesWhatHoldsIt) {
    load(false, 0);
    CMapEntity* holder = find("UPGRADE");
    CMapEntity* cancel = CMapEntitiesFactory::getInstance()->createEntity("UPGRADECANCEL").release();
    holder->addEntity(cancel, true, false);
    cancel->setRelativeX(-200, false);
    cancel->setRelativeY(-200, false);
    cancel->updateFromContainer();
    step(2);
    clickAt(100, 100);
    EXPECT_FALSE(cancel->isSelected());
    step(1);
    EXPECT_FALSE(holder->isDead());
    click(cancel);
    EXPECT_TRUE(cancel->isSelected());
    step(1);
    EXPECT_FALSE(find("UPGRADE"));
}

TEST_F(Shop, YesToLeavingWithoutBuyingStartsTheDayWithThePlayButtonsFade) {
    load(false, 5000, entityXml("PLAYBUTTON", 690, 20) + entityXml("OBTIZNOSTADJUSTER", 0, 0));
    // Steady 20 ms frames: the fade takes its 1000 ms in 50 of them.
    for (int i = 0; i < CGlobals::kMaxSamples; ++i)
        CGlobals::getInstance()->addFrameTime(20);
    CMapEntity* question = place("MENUQUESTIONWINDOWBUYUPGRADES", 261, 200);
    app.level()->entities()->deactivateAllExcept(question);
    step(2);
    CMapEntity* yes = question->findChildByTypeId(254);
    ASSERT_NE(yes, question);
    click(yes);
    step(1);
    EXPECT_FALSE(find("MENUQUESTIONWINDOWBUYUPGRADES"));
    EXPECT_TRUE(find("OBTIZNOSTADJUSTER")->isActive());
    auto* fader = dynamic_cast<CMapEntity_Fader*>(find("FADER"));
    ASSERT_TRUE(fader);
    EXPECT_EQ(fader->direction(), CMapEntity_Fader::FadeOut);
    auto* play = dynamic_cast<CMapLeaveController*>(find("PLAYBUTTON")->controller());
    ASSERT_TRUE(play);
    EXPECT_EQ(play->fader(), fader);
    step(1000 / 20 - 5);
    EXPECT_FALSE(app.level()->isFinished());
    step(8);
    EXPECT_TRUE(app.level()->isFinished());
}

TEST_F(Shop, TheWorldMapsPlayButtonOpensTheShopWhereAPerkIsTaken) {
    load(true, 3000, entityXml("PLAYBUTTON", 690, 530));
    app.playerProgress()->setShopTipShown(1);
    int x = 0;
    int y = 0;
    centreOf(find("PLAYBUTTON"), x, y);
    mouseTo(x, y);
    button(true, 2);
    button(false, 2);
    ASSERT_TRUE(shop());
    EXPECT_EQ(shop()->x(), 240);
    ASSERT_TRUE(find("TIPSHOPPERK"));
    click(buyButton(*row("UPGRADEMEDS1")));
    EXPECT_EQ(owned(), (Owned{{67, 0}}));
    step(2);
    click(row("PERKLUCK"));
    EXPECT_EQ(owned(), (Owned{{67, 0}, {296, 0}}));
    EXPECT_TRUE(app.playerProgress()->perkOwned());
}
