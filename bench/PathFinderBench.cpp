#include <KPaths.h>
#include <engine/Map.h>
#include <engine/PathFinder.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <utility>
#include <vector>

// 1000 path finder queries between random passable cells of the test ward (walls, an inner wall with a
// gap, a closed store room), with furniture penalties on some cells. Goal: a query under 20 microseconds.
static void BM_PathFinderQueries(benchmark::State& state) {
    CMap map;
    map.loadTileDefinitions(KPaths::makeFilePath("data\\maps\\tiles.xml"));
    map.load(std::string(PLUMORA_TEST_DATA_DIR "/levels/testward_map.xml"));
    if (!map.hasLayer(0)) {
        state.SkipWithError("test ward map not found");
        return;
    }
    // Furniture standing about: penalties 200 (props) and 1000 (beds) on a few cells.
    std::srand(7);
    for (int i = 0; i < 30; ++i)
        map.layer(0).cells[size_t(std::rand() % kMapCellCount)].penalty = i % 3 ? 200 : 1000;
    std::vector<std::pair<uint16_t, uint16_t>> cells;
    for (uint16_t y = 0; y < kMapRows; ++y)
        for (uint16_t x = 0; x < kMapColumns; ++x)
            if (map.isWalkable(0, cellIndex(x, y))) cells.emplace_back(x, y);
    std::vector<std::pair<size_t, size_t>> queries;
    for (int i = 0; i < 1000; ++i)
        queries.emplace_back(size_t(std::rand()) % cells.size(), size_t(std::rand()) % cells.size());

    CPathFinder* finder = CPathFinder::getInstance();
    finder->setMap(&map);
    for (auto _ : state) {
        for (const auto& [from, to] : queries) {
            uint16_t outX = 0, outY = 0;
            benchmark::DoNotOptimize(finder->findPath(cells[from].first, cells[from].second, cells[to].first,
                                                      cells[to].second, outX, outY));
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(queries.size()));
    finder->setMap(nullptr);
}
BENCHMARK(BM_PathFinderQueries)->Unit(benchmark::kMicrosecond);
