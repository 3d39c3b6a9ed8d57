/*
 * Moves the working directory to a scratch folder to catch the game's log there, and reads the
 * file afresh for each query.
 */
#include "LogCapture.h"

#include <core/SharedFlags.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace testing_support {

LogCapture::LogCapture()
    : previousDir_(std::filesystem::current_path().string()), previousSwitch_(debugSwitch) {
    std::filesystem::current_path(dir_.path());
    debugSwitch = true;
}

// The working directory moves back before dir_ is destroyed and its folder removed.
LogCapture::~LogCapture() {
    debugSwitch = previousSwitch_;
    std::filesystem::current_path(previousDir_);
}

std::vector<std::string> LogCapture::lines() const {
    // A log not yet written reads as empty text and gives no lines.
    std::istringstream in(dir_.read("log.txt"));
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

bool LogCapture::contains(const std::string& line) const {
    return count(line) > 0;
}

// Only whole lines count; a part of a line doesn't match.
size_t LogCapture::count(const std::string& line) const {
    auto all = lines();
    return static_cast<size_t>(std::count(all.begin(), all.end(), line));
}

} // namespace testing_support
