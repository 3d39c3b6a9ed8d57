// The upgrades and perks the player owns go into save.dat as (type id, level) pairs and come back as fresh
// entries of the record on continue.
#include "GameWorld.h"

#include <equipment/Upgrades.h>

#include <utility>
#include <vector>

namespace {

using OwnedUpgrades = GameWorld;

const std::vector<LevelSpec> kLevels = {LevelSpec("menu"), LevelSpec("day1", 100), LevelSpec("day2", 100)};

void own(CPlayerProgress& record, const char* name, int32_t level) {
    auto* item = dynamic_cast<CMapEntity_UpgradeClass*>(
        CMapEntitiesFactory::getInstance()->createEntity(name).release());
    ASSERT_TRUE(item);
    item->setLevel(level);
    record.addOwnedItem(item);
}

std::vector<std::pair<int32_t, int32_t>> owned(const CPlayerProgress& record) {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (const CPlayerProgress::OwnedItem& item : record.ownedItems())
        pairs.emplace_back(item->typeId(), item->level());
    return pairs;
}

} // namespace

TEST_F(OwnedUpgrades, AreSavedInTheRecordsOrder) {
    startGame(kLevels);
    CPlayerProgress& record = *app.playerProgress();
    own(record, "UPGRADESPEED", 2);
    own(record, "PERKBURST", 0); // a perk's entry has no prices: its level reads -1
    own(record, "UPGRADEMEDS1", 4);
    app.setLevelIndex(1);
    app.saveGame();
    SaveGameData data;
    ASSERT_TRUE(saved(data));
    EXPECT_EQ(data.upgrades, (std::vector<std::pair<int32_t, int32_t>>{{905, 2}, {274, -1}, {67, 4}}));
}

TEST_F(OwnedUpgrades, ContinueRecreatesThemInPlaceOfTheOnesHeld) {
    startGame(kLevels);
    own(*app.playerProgress(), "UPGRADECHARISMA", 1);
    SaveGameData data;
    data.levelIndex = 2;
    // Past the list, negative (too high when compared unsigned), a perk, and a cursor that is no upgrade.
    data.upgrades = {{905, 9}, {904, 3}, {67, -1}, {296, 0}, {0, 2}, {903, 5}};
    ASSERT_TRUE(writeSaveGameFile(saveGamePath(), data));
    app.continueRequest = true;
    app.checkLevelChange();
    EXPECT_EQ(levelName(), "day2");
    EXPECT_EQ(owned(*app.playerProgress()),
              (std::vector<std::pair<int32_t, int32_t>>{{905, 4}, {904, 3}, {67, 4}, {296, -1}, {903, 5}}));
    // The doctor's and the patients' readers see them at once.
    EXPECT_EQ(ownedItemLevel(*app.playerProgress(), 905), 4);
    EXPECT_EQ(ownedItemLevel(*app.playerProgress(), 902), -1);

    // Saved again as they now stand.
    app.saveGame();
    SaveGameData again;
    ASSERT_TRUE(saved(again));
    EXPECT_EQ(again.upgrades, owned(*app.playerProgress()));
}

TEST_F(OwnedUpgrades, ASavedTypeIdWithoutPrototypeIsFatal) {
    startGame(kLevels);
    SaveGameData data;
    data.levelIndex = 1;
    data.upgrades = {{905, 1}, {12345, 0}};
    ASSERT_TRUE(writeSaveGameFile(saveGamePath(), data));
    app.continueRequest = true;
    testing_support::expectFatal([&] { app.checkLevelChange(); },
                                 "Entity 12345 not found in global entity object!", -1);
}
