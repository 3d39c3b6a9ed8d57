// The level files as the level switch reads them: the level list, a level's definition, map, entities and
// texts, and the tile definitions, in a program folder that is the generated data set otherwise. A new game
// builds the list's first level, plays it with a press on everything on the screen, and a jump builds the
// second, as the world map's dots jump.
#include "support/FuzzGame.h"
#include "support/FuzzSupport.h"

#include <KPaths.h>
#include <engine/LevelList.h>
#include <ward/LevelGame.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace fuzzing {

namespace {
// Never deleted: the game it holds lives as long as the process, as the game's own does.
FuzzGame* game = nullptr;
TempFolder* program = nullptr;

// The fuzzed level's name in the list of the seeds.
const std::string kLevel = "fz";
const char* const kTexts[] = {"_intro.txt", "_outro.txt", "_introentity.txt", "_entitydesc.txt"};

// Every file of the data set linked into the program folder, but the level list and the tile definitions,
// which each input writes.
void linkDataSet(const std::string& into) {
    const fs::path built = fs::path(KPaths::modulePath()) / "data";
    const fs::path data = fs::path(into) / "data";
    fs::create_directories(data / "maps");
    for (const fs::directory_entry& e : fs::directory_iterator(built))
        if (e.path().filename() != "maps") fs::create_symlink(e.path(), data / e.path().filename());
    for (const fs::directory_entry& difficulty : fs::directory_iterator(built / "maps")) {
        if (!difficulty.is_directory()) continue;
        fs::create_directories(data / "maps" / difficulty.path().filename());
        for (const fs::directory_entry& e : fs::directory_iterator(difficulty.path()))
            if (e.path().filename() != "levellist.xml")
                fs::create_symlink(e.path(),
                                   data / "maps" / difficulty.path().filename() / e.path().filename());
    }
}

std::string levelFile(const std::string& name, const std::string& suffix) {
    return KPaths::makeFilePath("data\\maps\\medium\\" + name + suffix);
}
} // namespace

void setUp() {
    game = new FuzzGame;
    static TempFolder folder;
    program = &folder;
    linkDataSet(program->path());
}

void writeSeeds(const std::string& folder) {
    // Levels of every sort the campaign holds: the menu, the comic, a world map, the tutorial, ward days, a
    // DNA lab and the last level; each as the fuzzed level, a shipped day after it.
    const std::string tiles = dataFile("data\\maps\\tiles.xml");
    for (const char* name :
         {"mainmenu", "comic", "map0", "Tutorial", "day1", "day12", "day30", "LAB 1", "victory"}) {
        if (!fs::exists(levelFile(name, "_defs.xml"))) continue;
        std::string text;
        for (const char* suffix : kTexts)
            if (text.empty()) text = readFile(levelFile(name, suffix));
        writeSeed(
            folder, name,
            joinPieces({"<?xml version=\"1.0\"?>\n<level name=\"" + kLevel + "\"/>\n<level name=\"day2\"/>\n",
                        readFile(levelFile(name, "_defs.xml")), readFile(levelFile(name, "_map.xml")),
                        readFile(levelFile(name, "_entities.xml")), tiles, text}));
    }
}

} // namespace fuzzing

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> files = splitInput(data, size, 6);
    const std::string medium = program->path() + "/data/maps/medium/";
    // An empty piece stands for a missing file (the menus have no map, most days no texts).
    const auto put = [](const std::string& path, const std::string& bytes) {
        fs::remove(path);
        if (!bytes.empty()) writeFile(path, bytes);
    };
    put(medium + "levellist.xml", files[0]);
    put(medium + kLevel + "_defs.xml", files[1]);
    put(medium + kLevel + "_map.xml", files[2]);
    put(medium + kLevel + "_entities.xml", files[3]);
    put(program->path() + "/data/maps/tiles.xml", files[4]);
    for (const char* suffix : kTexts)
        put(medium + kLevel + suffix, files[5]);

    game->reset();
    KPaths::setModulePath(program->path());
    CGameApp& app = game->app();
    survives([&] {
        app.startNewGame();
        game->frames(10);
        game->pressEverything(8);
        game->frames(5);
        if (!app.levelList() || app.levelList()->size() < 2) return;
        app.setPendingLevel(1);
        game->frames(5);
    });
    return 0;
}
