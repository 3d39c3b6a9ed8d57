// save.dat of the active profile: decoded as the loader decodes it, then played as a player meets it, through
// CONTINUE GAME from the main menu to the saved level (a world map, as the game saves it, or any level a
// damaged file names), its shop button, and a press on everything on the screen.
#include "support/FuzzGame.h"
#include "support/FuzzSupport.h"

#include <app/SaveGame.h>
#include <core/Profiles.h>
#include <engine/EntitiesCollection.h>
#include <equipment/Upgrades.h>
#include <ward/LevelGame.h>

#include <cstdlib>
#include <memory>

namespace fuzzing {

namespace {
// Never deleted: the game it holds lives as long as the process, as the game's own does.
FuzzGame* game = nullptr;

// A record well into the campaign: days won and replayed, perks, saved kinds, the four upgrades bought.
SaveGameData campaignRecord(uint16_t levelIndex) {
    SaveGameData d;
    d.levelIndex = levelIndex;
    d.maxLevel = levelIndex;
    for (int32_t day = 3; day < levelIndex; day += 2)
        d.levelResults.emplace_back(day, day % 3 == 0 ? 1 : 0);
    d.perkLevels = {5, 9};
    d.reservedList = {15, 22, 3};
    d.money = 5400;
    d.gender = 1;
    d.virusTip = 1;
    d.shopTip = 1;
    d.perkOwned = 1;
    d.upgrades = {{902, 3}, {67, 0}, {904, 1}, {905, 2}};
    return d;
}
} // namespace

void setUp() {
    game = new FuzzGame;
}

void writeSeeds(const std::string& folder) {
    // The game's own save at the start of a new game, and records at levels across the campaign.
    TempFolder scratch;
    game->reset();
    game->app().startNewGame();
    game->app().setLevelIndex(1);
    game->app().saveGame();
    writeSeed(folder, "new-game", readFile(saveGamePath()));
    for (uint16_t index : {2, 3, 5, 8, 13, 21, 34, 55, 89}) {
        writeSaveGameFile(scratch.file("save.dat"), campaignRecord(index));
        writeSeed(folder, "level" + std::to_string(index), readFile(scratch.file("save.dat")));
    }
    game->reset();
}

} // namespace fuzzing

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // What the loader decodes, written again, reads back as the same record.
    SaveGameData decoded;
    decodeSaveGame(bytes, decoded);
    const std::string encoded = encodeSaveGame(decoded);
    SaveGameData again;
    decodeSaveGame(encoded, again);
    if (encodeSaveGame(again) != encoded) std::abort();

    game->reset();
    CGameApp& app = game->app();
    survives([&] {
        app.startNewGame();
        writeFile(saveGamePath(), bytes);
        app.requestContinue();
        game->frames(4);
        if (!app.level()) return;
        if (CMapEntity* shopButton = app.level()->entities()->findByTypeId(CMapEntity_Upgrade::kTypeId)) {
            game->pressOn(*shopButton);
            game->frames(2);
        }
        game->pressEverything(16);
        game->frames(2);
    });
    return 0;
}
