// main() of the benchmarks: headless drivers, the program folder in the build tree, then every benchmark,
// then each frame benchmark's share of the 16.7 ms frame and the process's peak memory.
#include <KPaths.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace {

// The console report as usual, and the frame shares kept for the summary at the end.
class FrameShareReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto found = run.counters.find("frame_%");
            if (found != run.counters.end() && !run.error_occurred)
                shares.emplace_back(run.benchmark_name(), found->second.value);
            if (run.benchmark_name().rfind("BM_StartupToFirstFrame", 0) == 0 && !run.error_occurred &&
                run.run_type == Run::RT_Iteration)
                startupMs =
                    run.GetAdjustedRealTime() * 1000.0 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
    std::vector<std::pair<std::string, double>> shares;
    double startupMs = -1;
};

// The goals the figures are held to; a frame benchmark without one is shown for comparison only.
const char* frameGoal(const std::string& name, double share) {
    // A full ward's frame of update, draw and present on the software renderer.
    if (name.rfind("BM_WardFrameUpdateAndDraw", 0) == 0)
        return share <= 12.0 ? "goal <= 12 %   ok" : "goal <= 12 %   OVER";
    return "";
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    KPaths::initModulePath();
    // Another output format asked for on the command line gets the library's own reporter (no summary).
    bool console = true;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0 &&
            std::strcmp(argv[i] + 19, "console") != 0)
            console = false;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FrameShareReporter reporter;
    if (console)
        benchmark::RunSpecifiedBenchmarks(&reporter);
    else
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!reporter.shares.empty()) {
        std::printf("\nshare of a 60 Hz frame (16.7 ms):\n");
        for (const auto& [name, share] : reporter.shares)
            std::printf("  %-44s %6.2f %%   %s\n", name.c_str(), share, frameGoal(name, share));
    }
    if (reporter.startupMs >= 0)
        std::printf(
            "start-up to the main menu's first frame, logos excluded: %.0f ms   goal < 1000 ms   %s\n",
            reporter.startupMs, reporter.startupMs < 1000 ? "ok" : "OVER");
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory of the benchmarks: %ld KiB\n", usage.ru_maxrss);
    return 0;
}
