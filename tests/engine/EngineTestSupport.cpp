/*
 * Picks recorded calls of one kind, keeping their order, and builds picture paths that a running
 * counter keeps distinct within a run.
 */
#include "EngineTestSupport.h"

namespace engine_test {

std::vector<SurfaceKitCall> KitCalls::of(SurfaceKitCall::Op op) const {
    std::vector<SurfaceKitCall> out;
    for (const auto& c : calls)
        if (c.op == op) out.push_back(c);
    return out;
}

std::string uniquePath(const std::string& stem) {
    static int serial = 0;
    return "/nonexistent/plumora-test/" + stem + "-" + std::to_string(++serial) + ".png";
}

} // namespace engine_test
