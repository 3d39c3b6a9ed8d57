#pragma once
// The game's log read back by a test.
#include "support/Harness.h"

#include <string>
#include <vector>

namespace testing_support {

// Turns the debug switch on and runs in a scratch folder, so log.txt holds exactly the lines written while
// this object lives; restores both at the end.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(const std::string& line) const;
    size_t count(const std::string& line) const;

private:
    TempDir dir_;
    std::string previousDir_;
    bool previousSwitch_;
};

} // namespace testing_support
