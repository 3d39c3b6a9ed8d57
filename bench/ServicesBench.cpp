// The services' costs: every sound effect decoded at start-up, and the save game written and read back.
#include <KPaths.h>
#include <app/SaveGame.h>
#include <core/PlayerProgress.h>
#include <core/SoundManager.h>
#include <core/SoundTables.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The start-up decodes every sound effect of the data set whole before the first frame.
void BM_LoadAllSounds(benchmark::State& state) {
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
SaveGameData lateSaveGame() {
    SaveGameData data;
    data.levelIndex = 60;
    data.maxLevel = 60;
    for (int32_t i = 1; i < 60; ++i)
        data.levelResults.emplace_back(i, i % 2);
    data.perkLevels = {12, 20, 33, 41};
    data.reservedList = {15, 16, 17, 18, 19, 20, 21, 22};
    data.upgrades = {{902, 4}, {904, 3}, {905, 2}, {67, 3}};
    return data;
}

// A scratch folder for save.dat, removed with its contents at the end.
struct SaveFolder {
    std::string path;
    SaveFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "plumora-savebench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~SaveFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string file() const { return path + "/save.dat"; }
};

// The save as the level switch makes it: the record's values encoded and written to save.dat the way every
// player file is (a temporary file, flushed to the disk, renamed over the old one).
void BM_SaveGameWrite(benchmark::State& state) {
    SaveFolder folder;
    if (folder.path.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const SaveGameData data = lateSaveGame();
    for (auto _ : state) {
        if (!writeSaveGameFile(folder.file(), data)) {
            state.SkipWithError("save.dat not written");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(encodeSaveGame(data).size()));
}
BENCHMARK(BM_SaveGameWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Continuing the game: save.dat read from the disk, decoded and restored into a progress record.
void BM_SaveGameRead(benchmark::State& state) {
    SaveFolder folder;
    if (folder.path.empty() || !writeSaveGameFile(folder.file(), lateSaveGame())) {
        state.SkipWithError("save.dat not written");
        return;
    }
    for (auto _ : state) {
        SaveGameData read;
        if (!readSaveGameFile(folder.file(), read)) {
            state.SkipWithError("save.dat not read");
            return;
        }
        CPlayerProgress record;
        saveGameToRecord(read, record);
        benchmark::DoNotOptimize(record.money());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveGameRead)->Unit(benchmark::kMicrosecond);

// A damaged save.dat: 2 MB of fixed pseudo-random bytes behind a count that claims every pair, so some
// 260000 result pairs of mostly different levels are decoded and merged into the record.
void BM_SaveGameReadDamaged(benchmark::State& state) {
    SaveFolder folder;
    std::string bytes(8, '\xff');
    uint32_t seed = 11;
    while (bytes.size() < (2u << 20)) {
        seed = seed * 1664525u + 1013904223u;
        bytes += static_cast<char>(seed >> 24);
    }
    if (folder.path.empty() || !KFile::writeAtomic(folder.file(), bytes)) {
        state.SkipWithError("save.dat not written");
        return;
    }
    for (auto _ : state) {
        SaveGameData read;
        if (!readSaveGameFile(folder.file(), read)) {
            state.SkipWithError("save.dat not read");
            return;
        }
        CPlayerProgress record;
        saveGameToRecord(read, record);
        benchmark::DoNotOptimize(record.levelResults().size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_SaveGameReadDamaged)->Unit(benchmark::kMillisecond);

} // namespace
