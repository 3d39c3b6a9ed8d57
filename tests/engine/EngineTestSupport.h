#pragma once
// Helpers shared by the engine tests: the log read back, the picture cache's kit calls recorded.
#include "support/Harness.h"

#include <engine/SurfaceManager.h>

#include <string>
#include <vector>

namespace engine_test {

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
    testing_support::TempDir dir_;
    std::string previousDir_;
    bool previousSwitch_;
};

// Records every kit call of the picture cache while it lives.
class KitCalls {
public:
    KitCalls() { CSurfaceManager::setCallRecorder(&calls); }
    ~KitCalls() { CSurfaceManager::setCallRecorder(nullptr); }
    KitCalls(const KitCalls&) = delete;
    KitCalls& operator=(const KitCalls&) = delete;

    std::vector<SurfaceKitCall> of(SurfaceKitCall::Op op) const;
    std::vector<SurfaceKitCall> calls;
};

// A path no other test registers (the cache lives for the whole test executable).
std::string uniquePath(const std::string& stem);

} // namespace engine_test
