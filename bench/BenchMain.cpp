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
        }
    }
    std::vector<std::pair<std::string, double>> shares;
};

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
            std::printf("  %-44s %6.2f %%\n", name.c_str(), share);
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %ld KiB\n", usage.ru_maxrss);
    return 0;
}
