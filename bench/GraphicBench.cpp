// The kit's pictures: a busy frame of sprites drawn into the headless target, and decoding a PNG.
#include "BenchFrame.h"

#include <KGraphic.h>
#include <KPaths.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace {

// A 64 x 64 sprite frame with a soft round edge, as the game's pictures have.
std::vector<uint32_t> roundSprite() {
    std::vector<uint32_t> px(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float d = std::hypot(x - 31.5f, y - 31.5f);
            auto a = static_cast<uint32_t>(std::clamp((32.0f - d) * 64.0f, 0.0f, 255.0f));
            px[y * 64 + x] =
                (a << 24) | (static_cast<uint32_t>(x * 4) << 16) | (static_cast<uint32_t>(y * 4) << 8) | 0x80;
        }
    return px;
}

// One frame: `count` sprites, most plain blended copies, every fourth tinted, every eighth rotated and
// zoomed, then the present.
void BM_DrawSpriteFrame(benchmark::State& state) {
    PresentingWindow screen;
    if (!screen.created) {
        state.SkipWithError("no window");
        return;
    }
    KGraphic sprite;
    sprite.loadPixels(64, 64, roundSprite());
    const int count = static_cast<int>(state.range(0));
    const FrameReport report;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            auto x = static_cast<short>((i * 37) % 736), y = static_cast<short>((i * 53) % 536);
            if (i % 8 == 7) {
                sprite.blitAlphaRectFx(0, 0, 64, 64, x, y, static_cast<float>(i * 10 % 360), 1.5f, 0.8f);
            } else if (i % 4 == 3) {
                sprite.setBlitColor(1.0f, 0.6f, 0.6f, 1.0f);
                sprite.blitAlphaRect(0, 0, 64, 64, x, y);
                sprite.setBlitColor(1, 1, 1, 1);
            } else {
                sprite.blitAlphaRect(0, 0, 64, 64, x, y);
            }
        }
        screen.present();
    }
    state.SetItemsProcessed(state.iterations() * count);
    report.finish(state);
}
BENCHMARK(BM_DrawSpriteFrame)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

// The largest PNG of the generated data set, read and decoded as the picture cache does on first draw.
void BM_DecodePng(benchmark::State& state) {
    std::filesystem::path largest;
    std::uintmax_t largestSize = 0;
    std::error_code ec;
    for (auto& entry :
         std::filesystem::recursive_directory_iterator(KPaths::modulePath() + "/data/gfx", ec)) {
        if (entry.path().extension() != ".png" || !entry.is_regular_file()) continue;
        if (entry.file_size() > largestSize) {
            largestSize = entry.file_size();
            largest = entry.path();
        }
    }
    if (largest.empty()) {
        state.SkipWithError("no PNG in the data set");
        return;
    }
    int64_t pixels = 0;
    for (auto _ : state) {
        KGraphic picture;
        if (!picture.loadPicture(largest.string())) {
            state.SkipWithError("decode failed");
            return;
        }
        pixels += static_cast<int64_t>(picture.width()) * picture.height();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(largestSize));
    state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsRate);
    state.SetLabel(largest.filename().string());
}
BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond);

} // namespace
