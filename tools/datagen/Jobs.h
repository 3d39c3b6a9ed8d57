#pragma once
// Running the generator's work in parallel, reporting failures, and skipping outputs that are already
// newer than everything they are made from.
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace datagen {

namespace fs = std::filesystem;

// Collects problems from every worker thread; the generator fails when any was reported.
class Problems {
public:
    void report(const std::string& message);
    // Something worth knowing that does not fail the run.
    void note(const std::string& message);
    int count() const;

private:
    mutable std::mutex mutex_;
    int count_ = 0;
};

// Runs every job on up to `threads` threads and returns when all are done.
void runParallel(std::vector<std::function<void()>>& jobs, unsigned threads);

// The newest modification time among these files (those that do not exist are skipped).
fs::file_time_type newestOf(const std::vector<fs::path>& inputs);

// True when `output` exists and is newer than `newestInput`.
bool upToDate(const fs::path& output, fs::file_time_type newestInput);

// Creates the folder of `output`; reports and returns false on failure.
bool prepareFolder(const fs::path& output, Problems& problems);

} // namespace datagen
