#pragma once
// A CGameApp as the start-up leaves it, built on a small program folder of our own: a level list whose
// levels are tiny screens with the goals a test asks for, the data set's sprites and the registered
// prototypes and controller templates, a profile, a window and the shared picture object.
#include "support/Harness.h"

#include <KMouse.h>
#include <KPaths.h>
#include <KWindow.h>
#include <app/Entry.h>
#include <app/GameApp.h>
#include <app/SaveGame.h>
#include <core/EventLog.h>
#include <core/Options.h>
#include <core/PlayerProgress.h>
#include <core/Profiles.h>
#include <core/SharedFlags.h>
#include <core/SoundManager.h>
#include <core/Timing.h>
#include <engine/EntityController.h>
#include <engine/LevelList.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <registry/ControllerTemplates.h>
#include <registry/Prototypes.h>
#include <ward/LevelGame.h>

#include <KGraphic.h>

#include <memory>
#include <string>
#include <vector>

struct LevelSpec {
    LevelSpec(std::string levelName, int32_t moneyGoal = 0, bool perkDay = false,
              std::string entityElements = "")
        : name(std::move(levelName)), goal(moneyGoal), perks(perkDay), entities(std::move(entityElements)) {}
    std::string name;
    int32_t goal;
    bool perks;
    // Entity elements of the level's entities file.
    std::string entities;
};

// One element of a level's entities file: that entity at (x, y).
inline std::string entityXml(const std::string& name, int x, int y) {
    return "<entity name=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>";
}

// Writes a program folder with data/maps/tiles.xml and the medium list of these levels.
inline void writeProgramFolder(const testing_support::TempDir& dir, const std::vector<LevelSpec>& levels) {
    dir.write("data/maps/tiles.xml", "<tiledef src=\"tiles.png\">\n"
                                     "  <tileSprite name=\"FLOOR\" x=\"0\" y=\"0\"/>\n"
                                     "  <tile name=\"floor\" id=\"1\" walkable=\"1\" special=\"0\" "
                                     "tileSprite=\"FLOOR\"/>\n"
                                     "</tiledef>\n");
    std::string list;
    for (const LevelSpec& level : levels) {
        list += "<level name=\"" + level.name + "\"/>\n";
        const std::string base = "data/maps/medium/" + level.name;
        dir.write(base + "_defs.xml", "<leveldef><level tiledef=\"tiles.xml\" name=\"" + level.name +
                                          "\" time=\"0\" moneyLimit=\"" + std::to_string(level.goal) + "\"" +
                                          (level.perks ? " perks=\"1\"" : "") + "/></leveldef>\n");
        dir.write(base + "_map.xml", "<map name=\"" + level.name + "\"><layer name=\"floor\"/></map>\n");
        dir.write(base + "_entities.xml", "<mapEntities>" + level.entities + "</mapEntities>\n");
    }
    dir.write("data/maps/medium/levellist.xml", list);
}

// The data set's sprites, the variables file and the prototypes, made once and kept for the process (a test
// of the whole start-up and shutdown takes them down; the next test makes them again).
inline void ensurePrototypes() {
    KPaths::setModulePath(testing_support::buildDir());
    if (!spriteCollection) {
        spriteCollection = new TSSpriteCollection("kolekce");
        spriteCollection->loadXml(KPaths::makeFilePath("data\\gfx\\sprites.xml"));
    }
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    if (factory->prototypeCount() == 0) {
        factory->loadVariables();
        registerPrototypes(*factory);
    }
}

class GameWorld : public testing::Test {
protected:
    void SetUp() override {
        KMouse::reset();
        ensurePrototypes();
        CGameOptions::getInstance()->setDifficulty(1);
        window.reset(KRenderer::createWindow(0, 0));
        ASSERT_TRUE(window->createGameWindow(800, 600, 32, true, "Plumora"));
        graphic.reset(KRenderer::createGraphic());
        gameWindow = window.get();
        sharedGraphic = graphic.get();
        gameApp = &app;
        levelSwitchFlag = false;
        CGlobals::getInstance()->paused = false;

        const std::string clinic = userFolderPath();
        for (const char* folder : {"", "\\1", "\\2", "\\3", "\\4", "\\5", "\\0"})
            createFolder(clinic + folder);
        app.setProfileManager(std::make_unique<CProfileManager>());
        app.profileManager()->load();
        KFile::remove(saveGamePath());
        app.setPlayerProgress(std::make_unique<CPlayerProgress>());
        app.setControllerTemplates(std::make_unique<CControllerList>());
        registerControllerTemplates(*app.controllerTemplateList(), &app);
    }
    void TearDown() override {
        if (capturingSounds) {
            CEventLog::setSink({});
            app.setSoundManager(nullptr);
            capturingSounds = false;
        }
        app.deleteLevelAndList();
        app.setControllerTemplates(nullptr);
        app.setPlayerProgress(nullptr);
        app.setProfileManager(nullptr);
        gameApp = nullptr;
        sharedGraphic = nullptr;
        gameWindow = nullptr;
        levelSwitchFlag = false;
        CGlobals::getInstance()->paused = false;
        KPaths::setModulePath(testing_support::buildDir());
    }

    // A new game on these levels: the level list read and level 0 loaded.
    void startGame(const std::vector<LevelSpec>& levels) {
        writeProgramFolder(program, levels);
        KPaths::setModulePath(program.path());
        app.startNewGame();
    }
    // The level at that index is built, as a jump builds it.
    void goTo(int16_t index) {
        app.setPendingLevel(index);
        app.applyPendingLevel();
    }
    // The index of the level of that name in the list in play (screens come between the days, so tests of
    // a shipped day find it by name); -1 when the list has none.
    int16_t indexOf(const std::string& name) const {
        const CLevelList* list = app.levelList();
        for (size_t i = 0; list && i < list->size(); ++i)
            if (list->name(static_cast<uint16_t>(i)) == name) return static_cast<int16_t>(i);
        return -1;
    }
    // The level of that name in the list in play is built, as a jump builds it.
    void goToLevel(const std::string& name) {
        const int16_t index = indexOf(name);
        ASSERT_GE(index, 0) << "no level " << name << " in the list";
        goTo(index);
    }
    // The current level ends with this much money.
    void finishLevel(int32_t money) {
        app.level()->addMoney(money);
        app.level()->setFinished(true);
    }
    // From here to the end of the test the game plays its sounds through a sound manager of its own, and
    // `sounds` collects their keys in the order played (the event log's "sound " lines).
    void captureSounds() {
        app.setSoundManager(std::make_unique<CSoundManager>());
        CEventLog::setSink([this](const std::string& line) {
            if (line.rfind("sound ", 0) == 0) sounds.push_back(line.substr(6));
        });
        capturingSounds = true;
    }
    bool saved(SaveGameData& data) const { return readSaveGameFile(saveGamePath(), data); }
    std::string levelName() const { return app.level() ? app.level()->name() : std::string(); }

    testing_support::TempDir program;
    std::unique_ptr<KWindow> window;
    std::unique_ptr<KGraphic> graphic;
    CGameApp app;
    std::vector<std::string> sounds;

private:
    bool capturingSounds = false;
};
