#pragma once
// Helpers shared by the engine tests: the picture cache's kit calls recorded.
#include "support/Harness.h"
#include "support/LogCapture.h"

#include <engine/SurfaceManager.h>

#include <string>
#include <vector>

namespace engine_test {

using testing_support::LogCapture;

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
