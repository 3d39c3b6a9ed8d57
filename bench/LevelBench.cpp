// The level engine's costs: loading a full ward level from its files, and one frame of update and draw of a
// ward with 150 entities (headless, software renderer). Goal: update plus draw under 2 ms.
#include <KPaths.h>
#include <KWindow.h>
#include <core/Timing.h>
#include <engine/ActionQueue.h>
#include <engine/EntitiesCollection.h>
#include <engine/EntityController.h>
#include <engine/Level.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/MapEntityGame.h>
#include <engine/Sprite.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A ward thing drawn with one of the data set's sprites.
class WardThing : public CMapEntity_Game {
public:
    WardThing(const std::string& name, int32_t typeId, int32_t kind, const std::string& sprite, int32_t depth,
              bool blocksPath, int16_t penalty)
        : CMapEntity_Game(0, 0, blocksPath,
                          {.kind = kind,
                           .typeId = typeId,
                           .name = name,
                           .sprite = sprite,
                           .frameset = {},
                           .playing = true,
                           .depth = depth,
                           .penalty = penalty}) {}
    WardThing(const WardThing&) = default;
    std::unique_ptr<CMapEntity> clone() const override { return std::make_unique<WardThing>(*this); }
};

// Patients walk to and fro, so every frame moves something and the collision pass runs every frame.
class WanderController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override {
        return std::make_unique<WanderController>(*this);
    }
    void update() override {
        CMapEntity* e = entity();
        if (e->x() < 40 || e->x() > 720) step = -step;
        e->moveX(step);
    }

private:
    float step = 1.5f;
};

class BenchLevel : public CLevel {
public:
    BenchLevel() : CLevel(nullptr) {}
    void createLevelEntities() override {
        entities()->addEntity(CMapEntitiesFactory::getInstance()->createEntity("FRONTAAKCI").release());
    }
    void frameLogic() override {}
    void startPatientFlow() override {}
    void scheduleFrame() override {}
};

const char* const kPatients[] = {"PACIENT1", "PACIENT2", "PACIENT3"};
const char* const kFurniture[] = {"PLANT1", "SKRINKA", "SOFA1",       "LEKARNA",
                                  "VOZIK",  "ZIDLE",   "CLINIC1STUL", "MEDDRINK"};

// Built once per process: the data set's sprites, the prototypes, the controller templates and a ward
// level of 150 entities written into a scratch program folder whose pictures are the data set's.
struct LevelBenchWorld {
    std::string folder;
    std::string dataFolder;
    TSSpriteCollection sprites{"kolekce"};
    CControllerList templates;

    LevelBenchWorld() {
        dataFolder = KPaths::modulePath();
        sprites.loadXml(KPaths::makeFilePath("data\\gfx\\sprites.xml"));
        TSSpriteCollection* previous = spriteCollection;
        spriteCollection = &sprites;
        auto* factory = CMapEntitiesFactory::getInstance();
        factory->registerEntity(std::make_unique<CMapEntity_FrontaAkci>(0, 0, false));
        factory->registerEntity(std::make_unique<WardThing>("OPICKA", 400, 0, "OPICKA", 2, false, 200));
        factory->registerEntity(std::make_unique<WardThing>("ADDER", 9103, 0, "EMPTY", 0, false, 200));
        factory->registerEntity(std::make_unique<WardThing>("LB_CURSOR", 0, 32, "KURZOR", 10, false, 200));
        factory->registerEntity(std::make_unique<WardThing>("LB_BED", 9100, 13, "POSTEL1", 0, true, 1000));
        for (const char* p : kPatients) {
            factory->registerEntity(
                std::make_unique<WardThing>(std::string("LB_") + p, 9101, 15, p, 1, false, 200));
            templates.add(
                std::make_unique<WanderController>(nullptr, nullptr, nullptr, std::string("LB_") + p));
        }
        for (const char* f : kFurniture)
            factory->registerEntity(
                std::make_unique<WardThing>(std::string("LB_") + f, 9102, 0, f, 0, true, 200));
        spriteCollection = previous;
        writeLevel();
    }

    ~LevelBenchWorld() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    void writeLevel() {
        char pattern[] = "/tmp/plumora-levelbench-XXXXXX";
        folder = ::mkdtemp(pattern);
        fs::create_directories(folder + "/data/maps/medium");
        fs::create_symlink(KPaths::makeFilePath("data\\gfx"), folder + "/data/gfx");
        fs::copy_file(KPaths::makeFilePath("data\\maps\\tiles.xml"), folder + "/data/maps/tiles.xml");
        fs::copy_file(KPaths::makeFilePath("data\\maps\\medium\\testward_map.xml"),
                      folder + "/data/maps/medium/benchward_map.xml");
        std::ofstream defs(folder + "/data/maps/medium/benchward_defs.xml");
        defs << "<leveldef><level tiledef=\"tiles.xml\" name=\"Day 1\" time=\"180000\" moneyLimit=\"500\" "
                "maxcolors=\"3\"/>";
        for (const char* p : kPatients)
            defs << "<pacient name=\"LB_" << p << "\" count=\"4\"/>";
        defs << "</leveldef>\n";
        // 150 entities once loaded: the cursor, 12 beds, 100 patients, 36 pieces of furniture and the queue;
        // a generator holds 10 more patients and an adder two beds.
        std::ofstream out(folder + "/data/maps/medium/benchward_entities.xml");
        out << "<mapEntities>\n<entity name=\"LB_CURSOR\" x=\"400\" y=\"300\"/>\n";
        for (int i = 0; i < 12; ++i)
            out << "<entity name=\"LB_BED\" x=\"" << 40 + (i % 6) * 120 << "\" y=\"" << 110 + (i / 6) * 300
                << "\"/>\n";
        for (int i = 0; i < 100; ++i)
            out << "<entity name=\"LB_" << kPatients[i % 3] << "\" x=\"" << 40 + (i * 37) % 680 << "\" y=\""
                << 100 + (i * 53) % 420 << "\"/>\n";
        for (int i = 0; i < 36; ++i)
            out << "<entity name=\"LB_" << kFurniture[i % 8] << "\" x=\"" << 40 + (i * 71) % 700 << "\" y=\""
                << 100 + (i * 29) % 440 << "\"/>\n";
        out << "<generator x=\"100\" y=\"500\" interval=\"5000\" start=\"3000\">\n";
        for (int i = 0; i < 10; ++i)
            out << "<generatorentity name=\"LB_PACIENT1\"/>\n";
        out << "</generator>\n<adder x=\"600\" y=\"300\">\n<adderentity name=\"LB_BED\"/><adderentity "
               "name=\"LB_BED\"/>"
               "\n</adder>\n</mapEntities>\n";
    }

    std::unique_ptr<BenchLevel> load() {
        KPaths::setModulePath(folder);
        auto level = std::make_unique<BenchLevel>();
        level->setControllerTemplates(&templates);
        level->load("benchward");
        KPaths::setModulePath(dataFolder);
        return level;
    }
};

LevelBenchWorld& world() {
    static LevelBenchWorld w;
    return w;
}

// Uses the world's sprites while it lives (other benchmarks have their own).
struct UseWorldSprites {
    TSSpriteCollection* previous = spriteCollection;
    UseWorldSprites() { spriteCollection = &world().sprites; }
    ~UseWorldSprites() { spriteCollection = previous; }
};

void BM_LoadWardLevel(benchmark::State& state) {
    UseWorldSprites use;
    KWindow window;
    window.createGameWindow(800, 600, 32, true, "Plumora");
    size_t count = 0;
    for (auto _ : state) {
        std::unique_ptr<BenchLevel> level = world().load();
        count = level->entities()->entities().size();
        benchmark::DoNotOptimize(level.get());
    }
    state.counters["entities"] = double(count);
}
BENCHMARK(BM_LoadWardLevel)->Unit(benchmark::kMillisecond);

void BM_WardFrameUpdateAndDraw(benchmark::State& state) {
    UseWorldSprites use;
    KWindow window;
    if (!window.createGameWindow(800, 600, 32, true, "Plumora")) {
        state.SkipWithError("no window");
        return;
    }
    CGlobals* globals = CGlobals::getInstance();
    globals->samples.assign(7, 20);
    globals->speedFactor = 1.0f;
    globals->paused = false;
    std::unique_ptr<BenchLevel> level = world().load();
    // The first frames bind the controllers and load every picture.
    for (int i = 0; i < 3; ++i) {
        level->update();
        level->draw(true, nullptr);
    }
    for (auto _ : state) {
        level->update();
        level->draw(true, nullptr);
        CFakeTime::getInstance()->ms += 20;
    }
    state.counters["entities"] = double(level->entities()->entities().size());
}
BENCHMARK(BM_WardFrameUpdateAndDraw)->Unit(benchmark::kMicrosecond);

} // namespace
