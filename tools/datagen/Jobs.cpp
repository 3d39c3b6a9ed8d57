/*
 * Runs queued jobs on several threads and gives them helpers for reporting and for comparing file
 * times. Threads draw job indexes from one atomic counter, so no job runs twice, and messages are
 * printed under a mutex. Jobs must not rely on the order in which others finish.
 */
#include "Jobs.h"

#include <atomic>
#include <cstdio>
#include <thread>

namespace datagen {

void Problems::report(const std::string& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++count_;
    std::fprintf(stderr, "datagen: %s\n", message.c_str());
}

void Problems::note(const std::string& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::fprintf(stderr, "datagen: note: %s\n", message.c_str());
}

int Problems::count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return count_;
}

void runParallel(std::vector<std::function<void()>>& jobs, unsigned threads) {
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++)
            jobs[i]();
    };
    std::vector<std::thread> pool;
    // The calling thread works too, so the loop starts at 1: 8 threads and 3 jobs start 2 extra
    // threads, and a limit of 0 or 1 leaves everything to the caller.
    for (unsigned t = 1; t < threads && t < jobs.size(); ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool)
        t.join();
}

fs::file_time_type newestOf(const std::vector<fs::path>& inputs) {
    fs::file_time_type newest = fs::file_time_type::min();
    for (const fs::path& p : inputs) {
        std::error_code ec;
        const fs::file_time_type t = fs::last_write_time(p, ec);
        if (!ec && t > newest) newest = t;
    }
    return newest;
}

bool upToDate(const fs::path& output, fs::file_time_type newestInput) {
    std::error_code ec;
    const fs::file_time_type t = fs::last_write_time(output, ec);
    // Equal times count as out of date, so a tie returns false.
    return !ec && t > newestInput;
}

bool prepareFolder(const fs::path& output, Problems& problems) {
    std::error_code ec;
    fs::create_directories(output.parent_path(), ec);
    if (ec) {
        problems.report("cannot create " + output.parent_path().string() + ": " + ec.message());
        return false;
    }
    return true;
}

} // namespace datagen
