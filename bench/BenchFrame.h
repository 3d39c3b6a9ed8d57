#pragma once
// What every frame benchmark shares. A frame is presented as the game presents it: the renderer queues
// draws until the present, so a frame that is never presented is not really drawn, and its queue grows
// with every iteration. The fake clock keeps presents from waiting for the display and moves 20 ms per
// present, so frame-timed animations advance the same way in every run.
#include <KClock.h>
#include <KWindow.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <unistd.h>

class PresentingWindow {
public:
    PresentingWindow() {
        KClock::useFakeClock(true);
        KClock::setFakeMilliseconds(100000);
        KClock::setFakeStepPerPresent(20);
        created = window.createGameWindow(800, 600, 32, true, "Plumora");
        window.setLoadingPhase(false);
    }
    ~PresentingWindow() {
        KClock::setFakeStepPerPresent(0);
        KClock::useFakeClock(false);
    }
    PresentingWindow(const PresentingWindow&) = delete;
    PresentingWindow& operator=(const PresentingWindow&) = delete;

    void present() { window.flipBackBuffer(false, true); }

    KWindow window;
    bool created = false;
};

// The resident memory of the process now, in KiB (0 where it cannot be read).
inline long residentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The processor time the process has used so far, in seconds (user and system, all threads).
inline double processorSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The counters every frame benchmark reports, from a report made just before its loop and finished just
// after it, as shares of the 16.7 ms frame of a 60 Hz display that one iteration takes (a ratio holds
// across machines where a time does not): "frame_cpu_%" in the process's own processor time, which
// holds on a machine that others share (the goals are judged on it), and "frame_%" in wall time, which
// grows with the machine's load. "rss_growth_KiB" is what the resident memory grew by during the loop
// (flat: about 0).
class FrameReport {
public:
    FrameReport()
        : resident(residentKiB()), start(std::chrono::steady_clock::now()), startCpu(processorSeconds()) {}
    void finish(benchmark::State& state) const {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpuSeconds = processorSeconds() - startCpu;
        if (state.iterations() > 0) {
            const double iterations = static_cast<double>(state.iterations());
            state.counters["frame_%"] = seconds / iterations * 60.0 * 100.0;
            state.counters["frame_cpu_%"] = cpuSeconds / iterations * 60.0 * 100.0;
        }
        state.counters["rss_growth_KiB"] = static_cast<double>(residentKiB() - resident);
    }

private:
    long resident;
    std::chrono::steady_clock::time_point start;
    double startCpu;
};
