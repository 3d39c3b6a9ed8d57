#include <KPaths.h>
#include <core/PlayerProgress.h>
#include <app/SaveGame.h>
#include <core/SoundManager.h>
#include <core/SoundTables.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// The start-up decodes every sound effect of the data set whole before the first frame.
static void BM_LoadAllSounds(benchmark::State& state) {
    std::vector<std::pair<std::string, std::string>> present;
    for (const std::string& key : gameSoundKeys()) {
        std::string path = KPaths::makeFilePath("data\\sfx\\" + soundFileName(key));
        if (KFile::exists(path)) present.emplace_back(path, key);
    }
    if (present.empty()) {
        state.SkipWithError("the data set holds no generated sounds");
        return;
    }
    for (auto _ : state) {
        CSoundManager sounds;
        for (const auto& [path, key] : present)
            sounds.loadSound(path, key);
        benchmark::DoNotOptimize(sounds.soundList.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(present.size()));
    state.counters["sounds"] = static_cast<double>(present.size());
}
BENCHMARK(BM_LoadAllSounds)->Unit(benchmark::kMillisecond);

// A save game late in the campaign: every day played, a few perks and upgrades.
static void BM_SaveGameWriteAndRead(benchmark::State& state) {
    SaveGameData data;
    data.levelIndex = 60;
    data.maxLevel = 60;
    for (int32_t i = 1; i < 60; ++i)
        data.levelResults.emplace_back(i, i % 2);
    data.perkLevels = {12, 20, 33, 41};
    data.reservedList = {15, 16, 17, 18, 19, 20, 21, 22};
    data.upgrades = {{902, 4}, {904, 3}, {905, 2}, {67, 3}};
    for (auto _ : state) {
        std::string bytes = encodeSaveGame(data);
        SaveGameData read;
        decodeSaveGame(bytes, read);
        CPlayerProgress record;
        saveGameToRecord(read, record);
        benchmark::DoNotOptimize(record.money());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveGameWriteAndRead);
