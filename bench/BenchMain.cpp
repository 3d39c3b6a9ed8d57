// main() of the benchmarks: headless drivers, the program folder in the build tree, then every benchmark,
// then each frame benchmark's share of the 16.7 ms frame and the process's peak memory.
#include <KPaths.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The console report as usual, and the frame shares kept for the summary at the end.
class FrameShareReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto wall = run.counters.find("frame_%");
            auto cpu = run.counters.find("frame_cpu_%");
            if (wall != run.counters.end() && cpu != run.counters.end() && !run.error_occurred)
                shares.push_back({run.benchmark_name(), cpu->second.value, wall->second.value});
            if (run.benchmark_name().rfind("BM_StartupToFirstFrame", 0) == 0 && !run.error_occurred &&
                run.run_type == Run::RT_Iteration)
                startupMs =
                    run.GetAdjustedRealTime() * 1000.0 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
    struct Share {
        std::string name;
        double cpu, wall;
    };
    std::vector<Share> shares;
    double startupMs = -1;
};

// The goals the figures are held to, on the share in processor time; a frame benchmark without one is
// shown for comparison only.
const char* frameGoal(const std::string& name, double share) {
    // A full ward's frame of update, draw and present on the software renderer.
    if (name.rfind("BM_WardFrameUpdateAndDraw", 0) == 0 || name.rfind("BM_BusiestDayFrame", 0) == 0)
        return share <= 12.0 ? "goal <= 12 %   ok" : "goal <= 12 %   OVER";
    return "";
}

// The machine's load average over the last minute (other work slows the wall-time figures down).
double loadAverage() {
    double load = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = -1;
        std::fclose(f);
    }
    return load;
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
        std::printf("\nshare of a 60 Hz frame (16.7 ms), in processor time (wall time in brackets), "
                    "load average %.1f on %ld processors:\n",
                    loadAverage(), ::sysconf(_SC_NPROCESSORS_ONLN));
        for (const auto& share : reporter.shares)
            std::printf("  %-44s %6.2f %% (%6.2f %%)   %s\n", share.name.c_str(), share.cpu, share.wall,
                        frameGoal(share.name, share.cpu));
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
