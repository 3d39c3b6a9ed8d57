// The world map between days: the dots of the finished days, the star and the play button that start the
// next day (or send the player into the shop while a perk can be taken), the shop button's sign, the jump
// back to a finished day and the main-menu button.
#include "MenuWorld.h"

#include <engine/Fader.h>
#include <equipment/Upgrades.h>
#include <screens/WorldMap.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string dotAt(int x, int y) {
    return entityXml("LEVELCOMPLETED", x, y);
}

// The buttons of every map, the cursor last.
const std::string kButtons = entityXml("UPGRADE", 580, 530) + entityXml("PLAYBUTTON", 690, 530) +
                             entityXml("MAPSTAR", 386, 20) + entityXml("MAINMENUBUTTON", 14, 530);

class WorldMap : public MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        // A steady 20 ms frame: the 1000 ms fade takes 50 frames.
        for (int i = 0; i < CGlobals::kMaxSamples; ++i)
            CGlobals::getInstance()->addFrameTime(20);
        KMouse::setScriptedPosition(300, 300);
    }
    void TearDown() override {
        KMouse::setScriptedLeftButton(false);
        MenuWorld::TearDown();
    }
    // The list: the menu, the map (index 1) with these entity elements, then five days; the map is built and
    // its controllers bound.
    void startOnMap(const std::string& entities, bool perks = false) {
        startGame({LevelSpec("menu"), LevelSpec("map", 0, perks, entities + entityXml("KURZOR", 300, 300)),
                   LevelSpec("day2"), LevelSpec("day3"), LevelSpec("day4"), LevelSpec("day5"),
                   LevelSpec("day6")});
        // The program folder stays: the level switch reads the list's other levels from it.
        goTo(1);
        frame();
    }
    CPlayerProgress& progress() { return *app.playerProgress(); }
    std::vector<CMapEntity_LevelCompleted*> dots() const {
        std::vector<CMapEntity_LevelCompleted*> found;
        for (CMapEntity* e : level()->entities())
            if (auto* dot = dynamic_cast<CMapEntity_LevelCompleted*>(e); dot && !dot->container())
                found.push_back(dot);
        return found;
    }
    int count(const std::string& name) const {
        int n = 0;
        for (CMapEntity* e : level()->entities())
            if (e->name() == name && !e->isDead()) ++n;
        return n;
    }
    // Owns an upgrade of that type id, bought `purchases` times (its owned level is purchases - 1).
    void own(uint16_t typeId, int32_t purchases) {
        std::unique_ptr<CMapEntity> made = CMapEntitiesFactory::getInstance()->createEntityByTypeId(typeId);
        auto* item = dynamic_cast<CMapEntity_UpgradeClass*>(made.get());
        ASSERT_NE(item, nullptr);
        made.release();
        item->setLevel(purchases - 1);
        progress().addOwnedItem(item);
    }
    std::string shopSign() const { return find(CMapEntity_Upgrade::kTypeId)->currentFrameset()->name(); }
    // Holds the left button down on the middle of the entity for n frames.
    void holdOn(const CMapEntity* e, int n) {
        int x = 0;
        int y = 0;
        centreOf(e, x, y);
        mouseTo(x, y);
        button(true, n);
    }
};

// ---- Dots

TEST_F(WorldMap, DotsAreNumberedInOrderAndShowTheResultOfTheirEntry) {
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> results;
        std::vector<std::string> framesets;
    };
    // The prototype's frameset is "FRAMESET1": a dot without an entry keeps it.
    const Case cases[] = {
        {{}, {"FRAMESET1", "FRAMESET1", "FRAMESET1"}},
        {{{2, 1}}, {"FRAMESET2", "FRAMESET1", "FRAMESET1"}},
        {{{2, 0}, {3, 1}, {4, 1}}, {"FRAMESET1", "FRAMESET2", "FRAMESET2"}},
        {{{2, 1}, {3, 0}}, {"FRAMESET2", "FRAMESET1", "FRAMESET1"}},
    };
    for (const Case& c : cases) {
        progress().setLevelResults(c.results);
        startOnMap(kButtons + dotAt(100, 100) + dotAt(130, 100) + dotAt(160, 100));
        const std::vector<CMapEntity_LevelCompleted*> found = dots();
        ASSERT_EQ(found.size(), 3u);
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i]->dotNumber(), static_cast<int32_t>(i));
            EXPECT_EQ(found[i]->currentFrameset()->name(), c.framesets[i]) << "dot " << i;
        }
        EXPECT_EQ(CMapEntity_LevelCompleted::liveCount(), 3);
        progress().levelResults().clear();
    }
}

TEST_F(WorldMap, TheNewestDotWaitsInTheAdderWithoutANumberAndComesOutWithTheNextOne) {
    progress().setLevelResults({{2, 0}, {3, 0}, {4, 1}});
    startOnMap(kButtons + dotAt(100, 100) + dotAt(130, 100) +
               "<adder x=\"160\" y=\"100\"><adderentity name=\"LEVELCOMPLETED\"/></adder>");
    EXPECT_EQ(CMapEntity_LevelCompleted::liveCount(), 2);
    ASSERT_EQ(dots().size(), 2u);
    captureSounds();
    // The preview fades in (about 167 frames), then 2000 ms later the live dot appears.
    for (int i = 0; i < 320 && dots().size() < 3; ++i)
        frame();
    const std::vector<CMapEntity_LevelCompleted*> found = dots();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[2]->dotNumber(), 2);
    EXPECT_EQ(found[2]->currentFrameset()->name(), "FRAMESET2");
    EXPECT_EQ(found[2]->x(), 160);
    EXPECT_EQ(found[2]->y(), 100);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "MAP_DOT"), sounds.end());
    // The adder goes with its preview; the count stays with the three dots on the map.
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(count("ADDER"), 0);
    EXPECT_EQ(CMapEntity_LevelCompleted::liveCount(), 3);
}

TEST_F(WorldMap, TheNextMapCountsItsDotsFromZeroAgain) {
    progress().setLevelResults({{2, 0}, {3, 1}});
    startOnMap(kButtons + dotAt(100, 100) + dotAt(130, 100));
    ASSERT_EQ(CMapEntity_LevelCompleted::liveCount(), 2);
    goTo(2);
    EXPECT_EQ(CMapEntity_LevelCompleted::liveCount(), 0);
    goTo(1);
    frame();
    const std::vector<CMapEntity_LevelCompleted*> found = dots();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->dotNumber(), 0);
    EXPECT_EQ(found[1]->dotNumber(), 1);
    EXPECT_EQ(found[1]->currentFrameset()->name(), "FRAMESET2");
}

TEST_F(WorldMap, AClickOnADotJumpsToItsDayAndADotWithoutEntryDoesNothing) {
    progress().setLevelResults({{3, 0}, {5, 1}});
    startOnMap(kButtons + dotAt(100, 100) + dotAt(130, 100) + dotAt(160, 100));
    const struct {
        int dot;
        int16_t jump;
    } cases[] = {{1, 5}, {0, 3}, {2, -1}};
    for (const auto& c : cases) {
        app.requestedLevel = -1;
        clickOn(dots()[static_cast<size_t>(c.dot)], 8, 8);
        EXPECT_EQ(app.requestedLevel, c.jump) << "dot " << c.dot;
    }
    // A click beside every dot asks for nothing.
    app.requestedLevel = -1;
    click(300, 200);
    EXPECT_EQ(app.requestedLevel, -1);
    // The jump is served without a fade, and the finished map is not recorded.
    clickOn(dots()[1], 8, 8);
    switchLevels();
    EXPECT_EQ(app.levelIndex(), 5);
}

TEST_F(WorldMap, ButtonsAndDotsLightUpUnderTheCursorAndDimAfterItLeft) {
    progress().setLevelResults({{2, 0}});
    startOnMap(kButtons + dotAt(100, 100));
    for (uint16_t typeId : {CMapEntity_MapStar::kTypeId, CMapEntity_PlayButton::kTypeId,
                            CMapEntity_MainMenuButton::kTypeId, CMapEntity_LevelCompleted::kTypeId}) {
        CMapEntity* e = find(typeId);
        int x = 0;
        int y = 0;
        centreOf(e, x, y);
        mouseTo(x, y, 10);
        EXPECT_FLOAT_EQ(e->highlight(), 0.35f) << typeId;
        mouseTo(300, 300, 10);
        EXPECT_FLOAT_EQ(e->highlight(), 0.0f) << typeId;
    }
}

// ---- Leaving the map

TEST_F(WorldMap, StarAndPlayButtonFadeToBlackThenFinishTheMapAndClearThePerkBytes) {
    for (uint16_t typeId : {CMapEntity_MapStar::kTypeId, CMapEntity_PlayButton::kTypeId}) {
        startOnMap(kButtons);
        captureSounds();
        sounds.clear();
        progress().setPerkChosen(true);
        // A perk bought on the map's day before: no perk can be taken now.
        progress().setPerkOwned(true);
        holdOn(find(typeId), 1);
        ASSERT_EQ(count("FADER"), 1) << typeId;
        auto* fader = first<CMapEntity_Fader>();
        EXPECT_EQ(fader->direction(), CMapEntity_Fader::FadeOut);
        EXPECT_EQ(fader->fadeDuration(), 1000u);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "CLICK_BUTTON"), 1);
        // Held down all through the fade: still one fade, one click.
        int frames = 1;
        while (!app.level()->isFinished() && frames < 100) {
            frame();
            ++frames;
        }
        EXPECT_TRUE(app.level()->isFinished());
        EXPECT_GE(frames, 45);
        EXPECT_LE(frames, 55);
        EXPECT_EQ(count("FADER"), 1);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "CLICK_BUTTON"), 1);
        EXPECT_FALSE(progress().perkOwned());
        EXPECT_FALSE(progress().perkChosen());
        KMouse::setScriptedLeftButton(false);
        // The level switch goes on to the next level of the list.
        switchLevels();
        EXPECT_EQ(app.levelIndex(), 2);
    }
}

// The fade clears the perk byte before the level switch looks at it, so the map records itself as left with a
// perk; a save made on the map, continued, then finds the perk taken. Leaving without a perk, or leaving a
// map that offers none, records nothing.
TEST_F(WorldMap, AMapLeftWithItsPerkNeverOffersItAgainNotEvenWhenContinuedFromASaveOnIt) {
    const struct {
        bool perkMap;
        bool bought;
        bool recorded;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        progress().perkLevels().clear();
        // All four perks owned: the star starts the day even where the map would offer one.
        progress().ownedItems().clear();
        if (!c.bought)
            for (uint16_t perk : {270, 274, 296, 308})
                own(perk, 1);
        startOnMap(kButtons, c.perkMap);
        progress().setPerkOwned(c.bought);
        holdOn(find(CMapEntity_MapStar::kTypeId), 1);
        for (int frames = 0; !app.level()->isFinished() && frames < 100; ++frames)
            frame();
        ASSERT_TRUE(app.level()->isFinished()) << c.perkMap << c.bought;
        KMouse::setScriptedLeftButton(false);
        switchLevels();
        ASSERT_EQ(app.levelIndex(), 2);
        EXPECT_EQ(progress().perkUsedInLevel(1), c.recorded) << c.perkMap << c.bought;
        SaveGameData data;
        ASSERT_TRUE(saved(data));
        EXPECT_EQ(std::count(data.perkLevels.begin(), data.perkLevels.end(), 1), c.recorded ? 1 : 0);
        if (!c.recorded) continue;
        // The same record saved on the map and continued: the perk taken there is not offered again.
        data.levelIndex = 1;
        ASSERT_TRUE(writeSaveGameFile(saveGamePath(), data));
        app.requestContinue();
        app.checkLevelChange();
        ASSERT_EQ(app.levelIndex(), 1);
        frame();
        auto* play = dynamic_cast<CPlayButtonController*>(find(CMapEntity_PlayButton::kTypeId)->controller());
        ASSERT_NE(play, nullptr);
        EXPECT_FALSE(play->perksAvailable());
        holdOn(find(CMapEntity_MapStar::kTypeId), 1);
        EXPECT_EQ(count("FADER"), 1) << "the star starts the day";
        EXPECT_EQ(count("UPGRADEMENU"), 0);
        KMouse::setScriptedLeftButton(false);
    }
}

TEST_F(WorldMap, AButtonHeldDownElsewhereStartsNothing) {
    startOnMap(kButtons);
    mouseTo(300, 300);
    button(true, 5);
    EXPECT_EQ(count("FADER"), 0);
    EXPECT_FALSE(app.level()->isFinished());
}

TEST_F(WorldMap, WhileAPerkCanBeTakenStarAndPlayButtonOpenTheShopInsteadOfTheDay) {
    for (uint16_t typeId : {CMapEntity_MapStar::kTypeId, CMapEntity_PlayButton::kTypeId}) {
        startOnMap(kButtons, true);
        for (int press = 0; press < 3; ++press) {
            holdOn(find(typeId), 3);
            button(false, 1);
        }
        EXPECT_EQ(count("FADER"), 0);
        EXPECT_FALSE(app.level()->isFinished());
        if (CMapEntitiesFactory::getInstance()->hasPrototype("UPGRADEMENU")) {
            EXPECT_EQ(count("UPGRADEMENU"), 1);
            const CMapEntity* shop = level()->findByTypeId(900);
            ASSERT_NE(shop, nullptr);
            EXPECT_EQ(shop->x(), 240);
            EXPECT_EQ(shop->y(), 60);
            EXPECT_TRUE(find(CMapEntity_Upgrade::kTypeId)->isActive());
            EXPECT_TRUE(find(CMapEntity_PlayButton::kTypeId)->isActive());
            EXPECT_FALSE(find(CMapEntity_MainMenuButton::kTypeId)->isActive());
            // The perk tip comes with the shop, once.
            EXPECT_EQ(count("TIPSHOPPERK"), 1);
            const CMapEntity* tip = find("TIPSHOPPERK");
            ASSERT_NE(tip, nullptr);
            EXPECT_EQ(tip->x(), 0);
            EXPECT_EQ(tip->y(), 10);
        }
        // Once a perk is bought the same press starts the day. The play button stays active beside the open
        // shop and closes it as the day starts; the star is pressed once the shop is closed.
        progress().setPerkOwned(true);
        const bool shopOpen = count("UPGRADEMENU") == 1;
        if (typeId == CMapEntity_MapStar::kTypeId) {
            if (CMapEntity* shop = level()->findByTypeId(900)) shop->setDead(true);
            level()->activateAll();
            frame();
        }
        holdOn(find(typeId), 2);
        EXPECT_EQ(count("FADER"), 1) << typeId;
        if (shopOpen && typeId == CMapEntity_PlayButton::kTypeId) {
            EXPECT_EQ(count("UPGRADEMENU"), 0);
        }
        KMouse::setScriptedLeftButton(false);
    }
}

TEST_F(WorldMap, PerksAreAvailableOnlyOnAPerkMapBeforeAnyIsBoughtUsedOrAllAreOwned) {
    const struct {
        bool perkMap;
        bool bought;
        bool usedHere;
        int owned;
        bool available;
    } cases[] = {
        {true, false, false, 0, true}, {false, false, false, 0, false}, {true, true, false, 0, false},
        {true, false, true, 0, false}, {true, false, false, 3, true},   {true, false, false, 4, false},
    };
    const uint16_t perks[] = {270, 274, 296, 308};
    for (const auto& c : cases) {
        progress().ownedItems().clear();
        progress().perkLevels().clear();
        for (int i = 0; i < c.owned; ++i)
            own(perks[i], 1);
        if (c.usedHere) progress().addPerkLevel(1);
        startOnMap(kButtons, c.perkMap);
        // A jump to the map clears the byte: it is set by a purchase on the map itself.
        progress().setPerkOwned(c.bought);
        auto* play = dynamic_cast<CPlayButtonController*>(find(CMapEntity_PlayButton::kTypeId)->controller());
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->perksAvailable(), c.available)
            << c.perkMap << c.bought << c.usedHere << " owned " << c.owned;
    }
}

TEST_F(WorldMap, TheShopButtonIsOpenWhileSomethingCanBeBoughtOrAPerkTaken) {
    const uint16_t upgrades[] = {904, 67, 902, 905};
    const struct {
        int32_t money;
        int upgradesOwned;
        int32_t purchasesEach;
        bool perkMap;
        const char* sign;
    } cases[] = {
        {700, 0, 0, false, "OPEN"},   {699, 0, 0, false, "CLOSED"},  {699, 0, 0, true, "OPEN"},
        {699, 3, 1, false, "CLOSED"}, {700, 3, 4, false, "OPEN"},    {100000, 4, 4, false, "CLOSED"},
        {2000, 4, 1, false, "OPEN"},  {1999, 4, 1, false, "CLOSED"}, {100000, 4, 4, true, "OPEN"},
    };
    for (const auto& c : cases) {
        progress().ownedItems().clear();
        for (int i = 0; i < c.upgradesOwned; ++i)
            own(upgrades[i], c.purchasesEach);
        progress().setMoney(c.money);
        startOnMap(kButtons, c.perkMap);
        frame();
        EXPECT_EQ(shopSign(), c.sign) << "money " << c.money << ", " << c.upgradesOwned << " upgrades bought "
                                      << c.purchasesEach << " times, perk map " << c.perkMap;
    }
}

// ---- Main menu

TEST_F(WorldMap, TheMainMenuButtonSavesStartsAFreshRecordAndGoesToTheMenuWithEitherCursor) {
    for (const char* cursor : {"KURZOR", "KURZOR2"}) {
        progress().setMoney(1234);
        progress().setLevelResults({{2, 0}});
        startGame({LevelSpec("menu"), LevelSpec("map", 0, false, kButtons + entityXml(cursor, 300, 300)),
                   LevelSpec("day2")});
        goTo(1);
        frame();
        KFile::remove(saveGamePath());
        clickOn(find(CMapEntity_MainMenuButton::kTypeId), 30, 30);
        SaveGameData data;
        ASSERT_TRUE(saved(data)) << cursor;
        EXPECT_EQ(data.money, 1234);
        EXPECT_EQ(progress().money(), 0) << cursor;
        EXPECT_TRUE(progress().levelResults().empty());
        EXPECT_EQ(app.requestedLevel, 0);
        switchLevels();
        EXPECT_EQ(app.levelIndex(), 0);
    }
}

} // namespace
