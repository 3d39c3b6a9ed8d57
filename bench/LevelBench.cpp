// The level engine's costs: loading a full ward level from its files, and one frame of update, draw and
// present of a ward with 150 entities (headless, software renderer). Goal: update plus draw under 2 ms.
#include "BenchFrame.h"

#include <KPaths.h>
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
#include <sstream>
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
        writeLevels();
    }

    ~LevelBenchWorld() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Two levels of the same ward: "benchward" as a day starts, with a generator holding 10 more patients;
    // "benchwardstill" without the generator, so that every frame of it does the same work.
    void writeLevels() {
        char pattern[] = "/tmp/plumora-levelbench-XXXXXX";
        folder = ::mkdtemp(pattern);
        fs::create_directories(folder + "/data/maps/medium");
        fs::create_symlink(KPaths::makeFilePath("data\\gfx"), folder + "/data/gfx");
        fs::copy_file(KPaths::makeFilePath("data\\maps\\tiles.xml"), folder + "/data/maps/tiles.xml");
        std::ostringstream defs;
        defs << "<leveldef><level tiledef=\"tiles.xml\" name=\"Day 1\" time=\"180000\" moneyLimit=\"500\" "
                "maxcolors=\"3\"/>";
        for (const char* p : kPatients)
            defs << "<pacient name=\"LB_" << p << "\" count=\"4\"/>";
        defs << "</leveldef>\n";
        for (const char* level : {"benchward", "benchwardstill"}) {
            const std::string base = folder + "/data/maps/medium/" + level;
            fs::copy_file(std::string(PLUMORA_TEST_DATA_DIR "/levels/testward_map.xml"), base + "_map.xml");
            std::ofstream(base + "_defs.xml") << defs.str();
            std::ofstream(base + "_entities.xml") << entities(level == std::string("benchward"));
        }
    }

    // 150 entities once loaded: the cursor, 12 beds, 100 patients, 36 pieces of furniture and the queue; an
    // adder holds two beds.
    static std::string entities(bool withGenerator) {
        std::ostringstream out;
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
        if (withGenerator) {
            out << "<generator x=\"100\" y=\"500\" interval=\"5000\" start=\"3000\">\n";
            for (int i = 0; i < 10; ++i)
                out << "<generatorentity name=\"LB_PACIENT1\"/>\n";
            out << "</generator>\n";
        }
        out << "<adder x=\"600\" y=\"300\">\n<adderentity name=\"LB_BED\"/><adderentity name=\"LB_BED\"/>"
               "\n</adder>\n</mapEntities>\n";
        return out.str();
    }

    std::unique_ptr<BenchLevel> load(const char* name = "benchward") {
        KPaths::setModulePath(folder);
        auto level = std::make_unique<BenchLevel>();
        level->setControllerTemplates(&templates);
        level->load(name);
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
    // Loading draws every entity once; the present that the loading screen makes empties the renderer's
    // queue of those draws (not part of the load).
    PresentingWindow screen;
    size_t count = 0;
    for (auto _ : state) {
        std::unique_ptr<BenchLevel> level = world().load();
        count = level->entities()->entities().size();
        benchmark::DoNotOptimize(level.get());
        state.PauseTiming();
        level.reset();
        screen.present();
        state.ResumeTiming();
    }
    state.counters["entities"] = double(count);
}
BENCHMARK(BM_LoadWardLevel)->Unit(benchmark::kMillisecond);

// The same work in every run and every frame: the game clock, the frame times and rand() start from fixed
// values, and the level has no generator, so no entity comes or goes once the first frames are done.
void BM_WardFrameUpdateAndDraw(benchmark::State& state) {
    UseWorldSprites use;
    PresentingWindow screen;
    if (!screen.created) {
        state.SkipWithError("no window");
        return;
    }
    std::srand(1);
    CFakeTime::getInstance()->ms = 100000;
    CGlobals* globals = CGlobals::getInstance();
    globals->samples.assign(7, 20);
    globals->speedFactor = 1.0f;
    globals->paused = false;
    std::unique_ptr<BenchLevel> level = world().load("benchwardstill");
    auto frame = [&] {
        level->update();
        level->draw(true, nullptr);
        screen.present();
        CFakeTime::getInstance()->ms += 20;
    };
    // The first frames bind the controllers, load every picture and drop the preloaded entities.
    for (int i = 0; i < 3; ++i)
        frame();
    const size_t entities = level->entities()->entities().size();
    const FrameReport report;
    for (auto _ : state)
        frame();
    if (level->entities()->entities().size() != entities) state.SkipWithError("the workload changed");
    state.counters["entities"] = double(entities);
    report.finish(state);
}
BENCHMARK(BM_WardFrameUpdateAndDraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
