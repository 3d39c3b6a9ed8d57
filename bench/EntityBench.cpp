// The entity core's hot paths: cloning prototypes with children, drawing a busy screen, reading sprites.
#include "BenchFrame.h"

#include <KPaths.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/MapEntityGame.h>
#include <engine/Sprite.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A part of a bed: nothing of its own.
class BenchPart : public CMapEntity_Game {
public:
    // Every part shares one kind, type id and sprite; only the name differs, so a single class
    // serves as all three prototypes.
    explicit BenchPart(const char* name)
        : CMapEntity_Game(0, 0, false,
                          {.kind = 35, .typeId = 9001, .name = name, .sprite = "BPART", .frameset = {}}) {}
    BenchPart(const BenchPart&) = default;
    std::unique_ptr<CMapEntity> clone() const override { return std::make_unique<BenchPart>(*this); }
};

// A bed-like entity whose copy builds three parts by name, as the game's beds do.
class BenchBed : public CMapEntity_Game {
public:
    BenchBed()
        : CMapEntity_Game(0, 0, true,
                          {.kind = 13, .typeId = 9000, .name = "BBED", .sprite = "BBED", .frameset = {}}) {}
    // The children are spawned here and not in the ordinary constructor, so a prototype can be
    // built before its parts are registered, while each clone() runs this copy and gets its own
    // three. The names must match registered prototypes.
    BenchBed(const BenchBed& s) : CMapEntity_Game(s) {
        spawnChild("BPILLOW");
        spawnChild("BBLANKET");
        setGlowChild(spawnChild("BAURA"));
    }
    std::unique_ptr<CMapEntity> clone() const override { return std::make_unique<BenchBed>(*this); }
};

void writeBmp(const std::string& path, int w, int h) {
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16,
    // while 256 needs 768 and takes no padding.
    const int rowBytes = (w * 3 + 3) & ~3;
    // The 54 bytes are the 14-byte file header and the 40-byte info header; a 256 x 64 picture
    // comes to 54 + 768 * 64 = 49206 bytes.
    const uint32_t size = 54u + static_cast<uint32_t>(rowBytes * h);
    std::string bytes(size, '\0');
    // Writes the lowest byte first, as the format demands, whatever the byte order of the machine.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    // One plane and 24 bits per pixel. Both are 16-bit fields whose high byte stays zero from the
    // fill, as does the compression field, which means uncompressed.
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixels are stored blue, green, red. Blue is cut to a byte, so it starts again at x =
            // 64 and each 64-pixel frame gets the same gradient.
            const size_t at = 54 + static_cast<size_t>(y * rowBytes + x * 3);
            bytes[at] = static_cast<char>(x * 4);
            bytes[at + 1] = static_cast<char>(y * 4);
            bytes[at + 2] = static_cast<char>(0xC0);
        }
    std::ofstream(path, std::ios::binary) << bytes;
}

// Built once per process: a picture on disk, the sprite templates and the prototypes.
struct BenchWorld {
    std::string folder;
    TSSpriteCollection sprites{"kolekce"};

    BenchWorld() {
        // A writable array, because mkdtemp puts the final name in place of the X's.
        char pattern[] = "/tmp/plumora-bench-XXXXXX";
        folder = ::mkdtemp(pattern);
        fs::create_directories(folder + "/data/gfx");
        writeBmp(folder + "/data/gfx/bench.bmp", 256, 64);
        // The module path points at the scratch folder only while the two sprites are built. It
        // must go back afterwards, as BM_ReadGameSpritesFile looks for the program's own data
        // through it.
        const std::string programFolder = KPaths::modulePath();
        KPaths::setModulePath(folder);
        addSprite("BBED", 3);
        addSprite("BPART", 4);
        KPaths::setModulePath(programFolder);
        // Set before the prototypes below are built, since they name their sprites.
        spriteCollection = &sprites;

        auto* factory = CMapEntitiesFactory::getInstance();
        factory->registerEntity(std::make_unique<BenchBed>());
        for (const char* part : {"BPILLOW", "BBLANKET", "BAURA"})
            factory->registerEntity(std::make_unique<BenchPart>(part));
    }
    ~BenchWorld() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // Frames lie side by side, 64 pixels each, in a picture 256 wide, so four is the limit: the
    // last starts at 192 and ends at 256.
    void addSprite(const char* name, int frames) {
        auto sprite = std::make_unique<TSSprite>(name);
        for (const char* set : {"FRAMESET1", "OBSAZENE"}) {
            auto frameset = std::make_unique<TSFrameset>("bench.bmp", set, true, true, false, false, false);
            for (int i = 0; i < frames; ++i)
                frameset->addFrame(TSFrame("F", i * 64, 0, 64, 64, 100, 0, 40, 64, 24, -1, 0, 0, 64, 64));
            // Has to come before the move, which leaves this pointer empty.
            frameset->play();
            sprite->addFrameset(std::move(frameset));
        }
        sprites.add(std::move(sprite));
    }
};

BenchWorld& world() {
    static BenchWorld w;
    return w;
}

void BM_CloneBedWithChildren(benchmark::State& state) {
    // Builds the world outside the timed loop; later calls return the same one.
    world();
    auto* factory = CMapEntitiesFactory::getInstance();
    for (auto _ : state) {
        // The bed dies at the end of each iteration, so the time covers destroying it and its
        // three parts as well as cloning them.
        std::unique_ptr<CMapEntity> bed = factory->createEntity("BBED");
        benchmark::DoNotOptimize(bed.get());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CloneBedWithChildren);

// One frame of drawing: top-level beds, each with three contents, into the headless window, presented.
void BM_DrawEntities(benchmark::State& state) {
    world();
    PresentingWindow screen;
    if (!screen.created) {
        state.SkipWithError("no window");
        return;
    }
    // Fixed starting values, so that animations run alike in every run.
    CGlobals::getInstance()->speedFactor = 1.0f;
    CFakeTime::getInstance()->ms = 100000;
    std::vector<std::unique_ptr<CMapEntity>> beds;
    for (int i = 0; i < state.range(0); ++i) {
        beds.push_back(CMapEntitiesFactory::getInstance()->createEntity("BBED"));
        // Spreads the top-left corners over the window without rand(): bed 21 lands at x = 777 %
        // 760 = 17 and y = 1113 % 560 = 553.
        beds.back()->setPosition(static_cast<float>((i * 37) % 760), static_cast<float>((i * 53) % 560));
        static_cast<CMapEntity_Game*>(beds.back().get())->setGlowOn(true);
    }
    // The first frame loads the pictures.
    for (auto& bed : beds)
        bed->draw(nullptr);
    // Empties the queue of the warm-up draws, which would otherwise be paid for in the first
    // measured frame.
    screen.present();
    const FrameReport report;
    for (auto _ : state) {
        CFakeTime::getInstance()->ms += 20;
        for (auto& bed : beds)
            bed->draw(nullptr);
        screen.present();
    }
    // Counts beds, not entities: each one also brings its three parts.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    report.finish(state);
}
BENCHMARK(BM_DrawEntities)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ReadSpritesFile(benchmark::State& state) {
    world();
    const std::string path = world().folder + "/sprites.xml";
    {
        // The enclosing block closes the stream, so the whole file is on disk before the loop
        // reads it. With 300 sprites it holds 300 * 2 * 4 = 2400 frames.
        std::ofstream out(path);
        out << "<kolekce>\n";
        for (int i = 0; i < state.range(0); ++i) {
            out << "<sprite name=\"S" << i << "\" src=\"s" << i << ".png\">\n";
            for (const char* set : {"FRAMESET1", "WALK"}) {
                out << "  <frameset name=\"" << set << "\">\n";
                for (int f = 0; f < 4; ++f)
                    out << "    <frameB name=\"F" << f << "\" x=\"" << f * 64
                        << "\" y=\"0\" w=\"64\" h=\"64\" delay=\"100\" bX=\"0\" bY=\"40\" bW=\"64\" bH=\"24\""
                           " aX=\"0\" aY=\"0\" aW=\"64\" aH=\"64\"/>\n";
                out << "  </frameset>\n";
            }
            out << "</sprite>\n";
        }
        out << "</kolekce>\n";
    }
    for (auto _ : state) {
        // A new collection each time, so no pass finds sprites left by the one before; its
        // destruction is timed too.
        TSSpriteCollection collection("kolekce");
        collection.loadXml(path);
        benchmark::DoNotOptimize(collection.count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadSpritesFile)->Arg(300)->Unit(benchmark::kMillisecond);

// The game's own sprites file, as the start-up reads it (pictures held in memory load with it).
void BM_ReadGameSpritesFile(benchmark::State& state) {
    const std::string path = KPaths::makeFilePath("data\\gfx\\sprites.xml");
    if (!fs::exists(path)) {
        state.SkipWithError("no generated data set");
        return;
    }
    // Kept outside the loop because the counter and the item rate need the count after the last
    // collection is gone.
    size_t sprites = 0;
    for (auto _ : state) {
        TSSpriteCollection collection("kolekce");
        collection.loadXml(path);
        sprites = collection.count();
    }
    state.counters["sprites"] = static_cast<double>(sprites);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sprites));
}
BENCHMARK(BM_ReadGameSpritesFile)->Unit(benchmark::kMillisecond);

} // namespace
