// The shop's upgrades and perks: price lists, levels, the row's stars and buy button, the price under the
// row, the owned entries the rest of the game reads, and the small shop entities.
#include "TestWard.h"

#include <core/BitmapFont.h>
#include <core/PlayerProgress.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <equipment/Upgrades.h>
#include <screens/MenuButton.h>
#include <ward/Doctor.h>
#include <ward/PacientClass.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Creates upgrades and perks by name from the factory, sets money and level, and compares the
// level, price, stars, button and drawn text with tables of cases. The free function makes a
// single item, while row() in the fixture dresses one up with stars and a button for the tests of
// the shop row. The player's money is shared state that both the button and the price colour
// depend on, so it is set before the level or the drawing that reads it. The last test goes the
// other way and puts items into the player's record to read their levels through the hooks used
// elsewhere.
std::unique_ptr<CMapEntity_UpgradeClass> make(const std::string& name) {
    std::unique_ptr<CMapEntity> made = CMapEntitiesFactory::getInstance()->createEntity(name);
    auto* item = dynamic_cast<CMapEntity_UpgradeClass*>(made.get());
    // On a wrong type the first pointer still owns the entity and deletes it. Ownership is let go
    // only after the cast has succeeded, so the item is neither leaked nor deleted twice.
    if (!item) return nullptr;
    made.release();
    return std::unique_ptr<CMapEntity_UpgradeClass>(item);
}

// Keeps the current row and borrowed pointers to its stars and button, so a test can look at them
// after changing the level.
class Upgrades : public TestWard {
protected:
    void TearDown() override {
        // The readers are installed again ahead of the base teardown, so they are in place when it
        // starts, whatever the test did with them.
        installUpgradeReaders();
        TestWard::TearDown();
    }
    // A shop row as the shop builds it: four level stars and a buy button (a stand-in of its type id).
    CMapEntity_UpgradeClass* row(const std::string& name) {
        // Assigning here destroys the previous row, but the stars list only grows. A caller that
        // builds a second row must clear it first, or old pointers would stay in front of the four
        // new ones.
        rowItem = make(name);
        for (int i = 0; i < 4; ++i) {
            CMapEntity* star = CMapEntitiesFactory::getInstance()->createEntity("PUNTIK").release();
            rowItem->addEntity(star, false, true);
            stars.push_back(star);
        }
        button = CMapEntitiesFactory::getInstance()->createEntity("PUNTIK").release();
        // A PUNTIK has type id 91; the new id is what makes this one count as the buy button, so
        // it is set before the entity joins the row.
        button->setTypeId(CMapEntity_UpgradeClass::kBuyButtonTypeId);
        rowItem->addEntity(button, false, false);
        return rowItem.get();
    }
    // Gives one character for each star in the order they were added, so a row at level 2 reads
    // "**..".
    std::string starFramesets() const {
        std::string shown;
        for (CMapEntity* star : stars)
            shown += star->sprite()->currentFrameset()->name() == "FULL" ? '*' : '.';
        return shown;
    }
    // The price under the row: its text, and the glyphs as drawn.
    std::string priceShown(CMapEntity_UpgradeClass& item, std::vector<CBitmapFont::GlyphDraw>& glyphs) {
        glyphs.clear();
        CBitmapFont::setDrawRecorder([&](const CBitmapFont::GlyphDraw& g) { glyphs.push_back(g); });
        // The overlay is drawn directly instead of through a frame, so the record holds this
        // item's glyphs only. An item that writes no price gives an empty text.
        item.drawOverlay(sharedGraphic);
        CBitmapFont::setDrawRecorder(nullptr);
        std::string text;
        for (const auto& g : glyphs)
            text += static_cast<char>(g.character);
        return text;
    }
    void setMoney(int32_t money) { app.playerProgress()->setMoney(money); }

    std::unique_ptr<CMapEntity_UpgradeClass> rowItem;
    // Borrowed pointers, valid only as long as the row they were added to.
    std::vector<CMapEntity*> stars;
    CMapEntity* button = nullptr;
};

} // namespace

TEST_F(Upgrades, EachItemHasItsPricesTypeIdAndPicture) {
    struct Case {
        const char* name;
        int32_t typeId;
        const char* sprite;
        std::vector<int32_t> prices;
        bool perk;
    } const cases[] = {
        {"UPGRADEMEDS1", 67, "UPGRADEMEDS1", {0, 700, 2000, 6000, 10000}, false},
        {"UPGRADECHARISMA", 902, "UPGRADEMACHINES", {0, 700, 2000, 6000, 10000}, false},
        {"UPGRADEDIAGNOSTIC", 904, "UPGRADEDIAGNOSTIC", {0, 700, 2000, 6000, 10000}, false},
        {"UPGRADESPEED", 905, "UPGRADESPEED", {0, 700, 2000, 6000, 10000}, false},
        {"UPGRADEREG", 903, "UPGRADEREG", {0, 800, 1800, 4000, 5000, 7000}, false},
        {"PERKCURETOUCH", 270, "PERKTOUCH", {}, true},
        {"PERKBURST", 274, "PERKBURST", {}, true},
        {"PERKLUCK", 296, "PERKLUCK", {}, true},
        {"PERKVIRUS", 308, "PERKVIRUS", {}, true},
        {"PERKSAREA", 394, "PERKSAREA", {}, true},
    };
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every clone, a shop row included, is made from the prototype: a perk's has no prices at all.
        std::unique_ptr<CMapEntity_UpgradeClass> item = make(c.name);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->typeId(), c.typeId);
        EXPECT_EQ(item->kind(), 7);
        EXPECT_EQ(item->pathPenalty(), 200);
        EXPECT_EQ(item->sprite()->name(), c.sprite);
        EXPECT_EQ(item->sprite()->currentFrameset()->name(), "FRAMESET1");
        EXPECT_EQ(item->priceList(), c.prices);
        EXPECT_EQ(item->isPerk(), c.perk);
        EXPECT_EQ(item->level(), 0);
        // The first price is a 0 for the level owned at the start, so the next price at level 0 is
        // entry 1: 700 for most items, 800 for UPGRADEREG. A perk has no entries and reports 0,
        // which means free.
        EXPECT_EQ(item->nextPrice(), c.perk ? 0 : c.prices[1]);
        EXPECT_NE(item->upgradeText(), "EMPTY"); // each has its help text in the variables file
        // A perk's prototype has its [0, 0] list; its clones have none, their clones neither.
        if (c.perk) {
            auto* prototype =
                dynamic_cast<CMapEntity_UpgradeClass*>(factory->findPrototypeByTypeId(c.typeId));
            ASSERT_TRUE(prototype);
            // The prototype's two entries are checked next to the empty list of its clone, because
            // the two differ for perks only.
            EXPECT_EQ(prototype->priceCount(), 2u);
        }
        // Cloning the clone shows that prices and help text survive a second copy, not just the
        // one made from the prototype.
        std::unique_ptr<CMapEntity> again = item->clone();
        auto* copy = dynamic_cast<CMapEntity_UpgradeClass*>(again.get());
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->priceList(), c.prices);
        EXPECT_EQ(copy->upgradeText(), item->upgradeText());
    }
}

// The highest level is the last index of the price list. UPGRADESPEED has five entries, so 5 and 9
// both end at 4; UPGRADEREG has six and ends at 5. There the next price is -1, nothing more to
// buy. A perk's list is empty, so even level 0 becomes -1, yet its next price stays 0.
TEST_F(Upgrades, SetLevelKeepsWithinThePriceListAndCloneKeepsTheLevel) {
    struct Case {
        const char* name;
        int32_t n;
        int32_t level;
        int32_t next;
    } const cases[] = {
        {"UPGRADESPEED", 0, 0, 700}, {"UPGRADESPEED", 2, 2, 6000}, {"UPGRADESPEED", 3, 3, 10000},
        {"UPGRADESPEED", 4, 4, -1},  {"UPGRADESPEED", 9, 4, -1},   {"UPGRADESPEED", 5, 4, -1},
        {"UPGRADEREG", 5, 5, -1},    {"UPGRADEREG", 4, 4, 7000},   {"UPGRADEREG", 6, 5, -1},
        {"PERKBURST", 0, -1, 0},     {"PERKBURST", 3, -1, 0},      {"PERKSAREA", 0, -1, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CMapEntity_UpgradeClass> item = make(c.name);
        item->setLevel(c.n);
        EXPECT_EQ(item->level(), c.level) << c.name << " " << c.n;
        EXPECT_EQ(item->nextPrice(), c.next) << c.name << " " << c.n;
        std::unique_ptr<CMapEntity> copy = item->clone();
        // The copy must hold the limited level, not the number that was asked for: after
        // setLevel(9) it has 4.
        EXPECT_EQ(static_cast<CMapEntity_UpgradeClass&>(*copy).level(), c.level) << c.name;
    }
}

TEST_F(Upgrades, RefreshFillsTheReachedStarsAndDropsAButtonThatCannotBeUsed) {
    struct Case {
        const char* name;
        int32_t money;
        int32_t level;
        const char* stars;
        bool buttonKept;
    } const cases[] = {
        {"UPGRADEMEDS1", 700, 0, "....", true},     // 700 for the first purchase: just enough
        {"UPGRADEMEDS1", 699, 0, "....", false},    // one short
        {"UPGRADEMEDS1", 100000, 2, "**..", true},  //
        {"UPGRADEMEDS1", 5999, 2, "**..", false},   // the third step costs 6000
        {"UPGRADEMEDS1", 100000, 4, "****", false}, // nothing left to buy
        {"PERKLUCK", 0, 0, "....", true},           // free, and never sold out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " level " + std::to_string(c.level));
        stars.clear();
        // The money is set before setLevel, since that call decides whether the button stays. At
        // level 2 the next price is entry 3, 6000, so 5999 loses the button.
        setMoney(c.money);
        CMapEntity_UpgradeClass* item = row(c.name);
        item->setLevel(c.level);
        EXPECT_EQ(starFramesets(), c.stars);
        // A dropped button is only marked dead at this point, so the pointer can still be read.
        EXPECT_EQ(button->isDead(), !c.buttonKept);
    }
    // A star once full stays full.
    stars.clear();
    setMoney(100000);
    CMapEntity_UpgradeClass* item = row("UPGRADESPEED");
    item->setLevel(3);
    // Going back from 3 to 1 lowers the level but empties no star, which is why three are still
    // expected.
    item->setLevel(1);
    EXPECT_EQ(starFramesets(), "***.");
}

TEST_F(Upgrades, ThePriceShowsUnderTheRowGreenWhenAffordableRedWhenNot) {
    struct Case {
        const char* name;
        int32_t level;
        int32_t money;
        std::string text;
        float red, green;
    } const cases[] = {
        {"UPGRADEMEDS1", 0, 700, "$700", 0.0f, 0.6f}, {"UPGRADEMEDS1", 0, 699, "$700", 0.6f, 0.0f},
        {"UPGRADEREG", 0, 0, "$800", 0.6f, 0.0f},     {"UPGRADESPEED", 3, 10000, "$10000", 0.0f, 0.6f},
        {"UPGRADESPEED", 4, 0, "", 0.0f, 0.0f},       {"PERKVIRUS", 0, 0, "", 0.0f, 0.0f},
    };
    std::vector<CBitmapFont::GlyphDraw> glyphs;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.money));
        // Having exactly the price is enough: 700 for $700 is green, 699 is red.
        setMoney(c.money);
        std::unique_ptr<CMapEntity_UpgradeClass> item = make(c.name);
        item->setLevel(c.level);
        item->setPosition(30, 140);
        EXPECT_EQ(priceShown(*item, glyphs), c.text);
        // A sold-out upgrade and a perk draw nothing, and front() on an empty vector is undefined.
        if (glyphs.empty()) continue;
        // The price starts 169 to the right of and 25 below the row's position, here at (199,
        // 165).
        EXPECT_EQ(glyphs.front().x, 30 + 169);
        EXPECT_EQ(glyphs.front().y, 140 + 25);
        // Selecting the font by name makes currentFont() the object to compare the recorded
        // pointer with.
        fonts()->selectFont("gamefont");
        EXPECT_EQ(glyphs.front().font, fonts()->currentFont());
        EXPECT_FLOAT_EQ(glyphs.front().r, c.red);
        EXPECT_FLOAT_EQ(glyphs.front().g, c.green);
        EXPECT_FLOAT_EQ(glyphs.front().b, 0.0f);
        // The draw leaves the font opaque black for whoever draws next.
        const CBitmapFont* font = glyphs.front().font;
        // The glyph record holds the colour at the time of drawing, while these fields are the
        // font's state afterwards. Both are needed to see that the green or red was used and then
        // put back.
        EXPECT_EQ(std::make_tuple(font->r, font->g, font->b, font->alpha),
                  std::make_tuple(0.f, 0.f, 0.f, 1.f));
    }
}

TEST_F(Upgrades, TheShopsSmallEntities) {
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    std::unique_ptr<CMapEntity> star = factory->createEntity("PUNTIK");
    EXPECT_EQ(star->typeId(), 91);
    EXPECT_EQ(star->sprite()->currentFrameset()->name(), "EMPTY");

    std::unique_ptr<CMapEntity> help = factory->createEntity("UPGRADEHELP");
    EXPECT_EQ(help->typeId(), 299);
    EXPECT_EQ(help->depth(), 5);
    EXPECT_EQ(help->pathPenalty(), 1000);
    // The box is looked up among the help panel's parts by type id and then cast; the assertion
    // stops the test before the reads below if either step fails.
    auto* box = dynamic_cast<CMapEntity_TextBox*>(help->findChildByTypeId(CMapEntity_TextBox::kTypeId));
    ASSERT_TRUE(box);
    EXPECT_EQ(std::make_tuple(box->relativeX(), box->relativeY()), std::make_tuple(42.f, 20.f));
    EXPECT_EQ(box->width, 60);
    EXPECT_EQ(box->fontName(), "small2");
    EXPECT_EQ(box->spacing, 1);

    std::unique_ptr<CMapEntity> shop = factory->createEntity("UPGRADE");
    EXPECT_EQ(shop->typeId(), 90);
    EXPECT_EQ(shop->depth(), 5);
    EXPECT_EQ(shop->sprite()->name(), "UPGRADESICO");
}

TEST_F(Upgrades, TheRestOfTheGameReadsTheOwnedLevels) {
    installUpgradeReaders();
    CPlayerProgress& record = *app.playerProgress();
    // Nothing is owned yet, and -1 says so. It differs from 0, which is the level of an item owned
    // but not yet raised, as UPGRADECHARISMA shows below.
    EXPECT_EQ(ownedUpgradeLevel(905), -1);
    for (auto [name, level] : {std::pair{"UPGRADESPEED", 2}, {"UPGRADECHARISMA", 0}, {"UPGRADEMEDS1", 3}}) {
        // The raw pointer goes into the player's record, and deleteOwnedItems() clears it away at
        // the end of the test.
        CMapEntity_UpgradeClass* item = make(name).release();
        item->setLevel(level);
        record.addOwnedItem(item);
    }
    // The doctor's shoes and walking speed, the patients' charisma, the medicine's strength.
    EXPECT_EQ(ownedUpgradeLevel(905), 2);
    // Type id 904 is UPGRADEDIAGNOSTIC, which was not added, so other owned items must not be
    // mistaken for it.
    EXPECT_EQ(ownedUpgradeLevel(904), -1);
    // The patients read through a hook of their own, which must be set before it is called.
    ASSERT_TRUE(CMapEntity_PacientClass::ownedUpgradeLevel);
    EXPECT_EQ(CMapEntity_PacientClass::ownedUpgradeLevel(902), 0);
    EXPECT_EQ(CMapEntity_PacientClass::ownedUpgradeLevel(67), 3);
    record.deleteOwnedItems();
    // The reader looks at the record anew on each call, so the level 2 seen above is gone once the
    // items are deleted.
    EXPECT_EQ(ownedUpgradeLevel(905), -1);
}
