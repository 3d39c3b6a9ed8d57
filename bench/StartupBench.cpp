// The start-up with the full data set, from the entry point to the first frame of level 0: profiles,
// window, fonts, top ten, sprites, 263 sounds, the variables file, the prototypes, the controller
// templates and the first level. The logo movie and the logo screens are left out: they stand for a fixed
// time by design. Goal: under 1 second.
#include <KGraphic.h>
#include <KPaths.h>
#include <KWindow.h>
#include <app/Entry.h>
#include <app/GameApp.h>
#include <app/GameStates.h>
#include <core/Logger.h>
#include <core/Options.h>
#include <core/Timing.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

void BM_StartupToFirstFrame(benchmark::State& state) {
    // A per-user folder of our own: the player's files are never touched.
    std::string folder = (std::filesystem::temp_directory_path() / "plumora-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);

    for (auto _ : state) {
        Clock::time_point logoStart{}, logoEnd{};
        CGameApp::stepObserver = [&](const std::string& step) {
            if (step == "logo movie") logoStart = Clock::now();
            if (step == "font manager") logoEnd = Clock::now();
        };
        const Clock::time_point start = Clock::now();
        CLogger::getInstance();
        CGlobals::getInstance();
        CTimerList::getInstance();
        CPlaceholderSingleton::getInstance();
        auto graphic = std::unique_ptr<KGraphic>(KRenderer::createGraphic());
        sharedGraphic = graphic.get();
        const std::string clinic = userFolderPath();
        for (const char* sub : {"", "\\1", "\\2", "\\3", "\\4", "\\5", "\\0"})
            createFolder(clinic + sub);
        auto app = std::make_unique<CGameApp>();
        gameApp = app.get();
        gameApp->init();
        gameWindow->setLoadingPhase(false);
        gameApp->currentState()->frame();
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>((end - start) - (logoEnd - logoStart)).count());

        CGameApp::stepObserver = nullptr;
        gameApp->shutdown();
        app.reset();
        gameApp = nullptr;
        delete gameWindow;
        gameWindow = nullptr;
        sharedGraphic = nullptr;
        graphic.reset();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
