#include <KAudioClip.h>
#include <KPaths.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// Every sound effect is decoded whole at start-up (263 of them), so decoding speed is start-up time.
// Mixing runs on the audio device's thread for every buffer the device asks for.
namespace {

const std::vector<std::string>& samples() {
    // A short effect, a spoken word (another rate: converted) and a music track decoded whole.
    static const std::vector<std::string> files = {"data\\sfx\\cured.ogg", "data\\sfx\\Airplane.ogg",
                                                   "data\\sfx\\music_map.ogg"};
    return files;
}

void BM_DecodeSample(benchmark::State& state) {
    const std::string path = KPaths::makeFilePath(samples()[static_cast<size_t>(state.range(0))]);
    state.SetLabel(path.substr(path.rfind('/') + 1));
    KAudioClip probe;
    if (!probe.loadSample(path)) {
        state.SkipWithError(("cannot decode " + path).c_str());
        return;
    }
    for (auto _ : state) {
        KAudioClip clip;
        benchmark::DoNotOptimize(clip.loadSample(path));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeSample)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Mixing one device buffer (1024 frames) with eight sound effects playing.
void BM_MixEightSamples(benchmark::State& state) {
    const std::string path = KPaths::makeFilePath(samples()[0]);
    std::vector<KAudioClip> clips(8);
    for (KAudioClip& clip : clips) {
        if (!clip.loadSample(path, 100, true)) {
            state.SkipWithError(("cannot decode " + path).c_str());
            return;
        }
        clip.playSample();
    }
    std::vector<short> buffer(1024 * 2);
    for (auto _ : state) {
        KAudioClip::mixInto(buffer.data(), 1024);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixEightSamples);

} // namespace
