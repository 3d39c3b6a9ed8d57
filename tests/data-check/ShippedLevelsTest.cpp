// Every level of every difficulty's list in the generated data set loads as the game builds it: through the
// application's level switch, with the data set's sprites and every prototype and controller template
// registered as the start-up registers them, and runs its first frames. Every entity name its files use
// resolves through the factory. One test per level, found in the list files when the tests are listed.
#include "app/GameWorld.h"

#include <core/EventLog.h>
#include <core/SoundTables.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntity.h>

#include <tinyxml.h>

#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

const char* const kDifficulties[] = {"easy", "medium", "hard"};

struct ShippedLevel {
    uint8_t difficulty;
    uint16_t index;
    std::string name;

    std::string folder() const { return kDifficulties[difficulty]; }
    std::string file(const std::string& suffix) const {
        return testing_support::buildDir() + "/data/maps/" + folder() + "/" + name + suffix;
    }
};

void PrintTo(const ShippedLevel& level, std::ostream* out) {
    *out << level.folder() << " level " << level.index << " " << level.name;
}

std::string listPath(const char* difficulty) {
    return testing_support::buildDir() + "/data/maps/" + difficulty + "/levellist.xml";
}

// Read with the game's own list reader. Runs while the tests are listed, before the test main turns fatal
// exits into exceptions: a missing list gives no level here, and the count test below fails.
std::vector<ShippedLevel> shippedLevels() {
    std::vector<ShippedLevel> levels;
    for (uint8_t d = 0; d < 3; ++d) {
        if (!fs::exists(listPath(kDifficulties[d]))) continue;
        CLevelList list;
        list.load(listPath(kDifficulties[d]));
        for (uint16_t i = 0; i < list.size(); ++i)
            levels.push_back({d, i, list.name(i)});
    }
    return levels;
}

// Every entity name the level's files use, with where it is used.
std::vector<std::pair<std::string, std::string>> entityNames(const ShippedLevel& level) {
    std::vector<std::pair<std::string, std::string>> names;
    TiXmlDocument entities(level.file("_entities.xml").c_str());
    if (entities.LoadFile()) {
        if (const TiXmlElement* root = entities.FirstChildElement("mapEntities")) {
            const std::map<std::string, const char*> elements = {
                {"entity", nullptr},
                {"deadder", "deadderentity"},
                {"generator", "generatorentity"},
                {"adder", "adderentity"},
            };
            for (const auto& [element, child] : elements)
                for (const TiXmlElement* e = root->FirstChildElement(element.c_str()); e;
                     e = e->NextSiblingElement(element.c_str())) {
                    if (!child) {
                        if (const char* n = e->Attribute("name")) names.emplace_back(n, element);
                        continue;
                    }
                    for (const TiXmlElement* c = e->FirstChildElement(child); c;
                         c = c->NextSiblingElement(child))
                        if (const char* n = c->Attribute("name")) names.emplace_back(n, child);
                }
        }
    }
    TiXmlDocument defs(level.file("_defs.xml").c_str());
    if (defs.LoadFile())
        if (const TiXmlElement* root = defs.FirstChildElement("leveldef"))
            for (const TiXmlElement* p = root->FirstChildElement("pacient"); p;
                 p = p->NextSiblingElement("pacient"))
                if (const char* n = p->Attribute("name")) names.emplace_back(n, "pacient");
    return names;
}

class ShippedLevels : public GameWorld, public testing::WithParamInterface<ShippedLevel> {
protected:
    void TearDown() override {
        CEventLog::setSink({});
        GameWorld::TearDown();
    }
};

TEST_P(ShippedLevels, LoadsThroughTheLevelSwitchAndRunsItsFirstFrames) {
    const ShippedLevel& shipped = GetParam();
    SCOPED_TRACE(shipped.file(""));

    // Each name on its own, so that every unknown one is reported (loading stops at the first).
    std::vector<std::string> unresolved;
    const auto names = entityNames(shipped);
    for (const auto& [name, where] : names) {
        try {
            CMapEntity* prototype = CMapEntitiesFactory::getInstance()->findPrototype(name);
            EXPECT_EQ(prototype->name(), name);
        } catch (const testing_support::FatalError&) {
            unresolved.push_back(where + " " + name);
        }
    }
    ASSERT_TRUE(unresolved.empty()) << "no prototype for: " << testing::PrintToString(unresolved);

    CGameOptions::getInstance()->setDifficulty(shipped.difficulty);
    KPaths::setModulePath(testing_support::buildDir());
    std::vector<std::string> log;
    CEventLog::setSink([&](const std::string& line) { log.push_back(line); });
    app.startNewGame();
    if (shipped.index > 0) goTo(static_cast<int16_t>(shipped.index));
    ASSERT_NE(app.level(), nullptr);
    EXPECT_EQ(app.levelIndex(), shipped.index);
    // The level switch built this level of the list (the switch names it before it loads).
    const std::string built = "level " + std::to_string(shipped.index) + " " + shipped.name;
    EXPECT_NE(std::find(log.begin(), log.end(), built), log.end()) << testing::PrintToString(log);

    // Each entity element of the file became one entity of the level.
    std::map<std::string, int> wanted, added;
    for (const auto& [name, where] : names)
        if (where == "entity") ++wanted[name];
    for (CMapEntity* e : app.level()->entities()->entities())
        ++added[e->name()];
    for (const auto& [name, count] : wanted)
        EXPECT_GE(added[name], count) << name;

    if (!app.level()->music().empty()) {
        bool known = false;
        for (const MusicKey& music : gameMusicKeys())
            known = known || app.level()->music() == music.key;
        EXPECT_TRUE(known) << "music \"" << app.level()->music() << "\" is not a music key";
    }

    // The first update binds the controllers; a few frames as the play state runs them.
    for (int frame = 0; frame < 3; ++frame) {
        app.level()->update();
        app.level()->draw(true, sharedGraphic);
        CFakeTime::getInstance()->ms += 20;
    }
    // Every entity whose name has a controller template is driven by one of its own.
    for (CMapEntity* e : app.level()->entities()->entities()) {
        if (app.controllerTemplateList()->findByName(e->name())) {
            EXPECT_NE(e->controller(), nullptr) << e->name() << " has no controller";
        }
    }
    EXPECT_FALSE(app.level()->isFinished());
}

INSTANTIATE_TEST_SUITE_P(DataSet, ShippedLevels, testing::ValuesIn(shippedLevels()),
                         [](const testing::TestParamInfo<ShippedLevel>& info) {
                             std::string id =
                                 info.param.folder() + "_" + std::to_string(info.param.index) + "_";
                             for (char c : info.param.name)
                                 id += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return id;
                         });

// The tips whose triggers only a level's entities file puts into play are all in play, in every
// difficulty, and each where its condition can hold: the pressure reminder waits for a slow-pressure
// patient, so the day that places it brings one. The perk tip and the alarm tip both stand at the top of
// the screen a few seconds into the day: on one day they would cover each other.
TEST(ShippedLevelLists, EveryTipTriggerOfTheLevelFilesIsPlacedWhereItsTipCanShow) {
    const char* const triggers[] = {"HELPTRIGGER",    "TIPVIRUSTRIGGER",  "TIPCLOWNTRIGGER",
                                    "TIPPERKTRIGGER", "TIPHLASICTRIGGER", "REMINDPRESSURETRIGGER"};
    const std::vector<ShippedLevel> levels = shippedLevels();
    for (uint8_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(kDifficulties[d]);
        std::map<std::string, int> placed;
        for (const ShippedLevel& level : levels) {
            if (level.difficulty != d) continue;
            const auto names = entityNames(level);
            bool slowPressurePatient = false;
            for (const auto& [name, where] : names)
                slowPressurePatient = slowPressurePatient || (where == "pacient" && name == "PACIENT5");
            std::set<std::string> here;
            for (const auto& [name, where] : names) {
                if (where != "entity") continue;
                ++placed[name];
                here.insert(name);
                if (name == "REMINDPRESSURETRIGGER") {
                    EXPECT_TRUE(slowPressurePatient) << level.name << " reminds of a patient it never brings";
                }
            }
            EXPECT_FALSE(here.count("TIPPERKTRIGGER") && here.count("TIPHLASICTRIGGER"))
                << level.name << " shows the perk tip and the alarm tip in the same place";
        }
        for (const char* trigger : triggers)
            EXPECT_GE(placed[trigger], 1) << trigger << " is in no level";
    }
}

// Guards the discovery above: a list that could not be read would otherwise give no test and no failure.
TEST(ShippedLevelLists, EveryDifficultyHasItsListStartingWithTheMainMenu) {
    const std::vector<ShippedLevel> levels = shippedLevels();
    for (uint8_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(kDifficulties[d]);
        EXPECT_TRUE(fs::exists(listPath(kDifficulties[d])));
        std::vector<std::string> names;
        for (const ShippedLevel& level : levels)
            if (level.difficulty == d) names.push_back(level.name);
        ASSERT_GE(names.size(), 2u) << "a main menu and at least one day";
        EXPECT_EQ(names[0], "mainmenu");
    }
}

} // namespace
