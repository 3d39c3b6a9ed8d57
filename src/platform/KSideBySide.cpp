#include "KSideBySide.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace kit {

size_t sideBySideWorkers() {
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
}

void runSideBySide(size_t count, const std::function<void(size_t)>& work) {
    std::atomic<size_t> next{0};
    const auto drain = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;)
            work(i);
    };
    std::vector<std::thread> helpers;
    try {
        while (helpers.size() + 1 < std::min(sideBySideWorkers(), count))
            helpers.emplace_back(drain);
    } catch (const std::system_error&) {
        // No more threads to be had: those started and this one share the rest.
    }
    drain();
    for (std::thread& t : helpers)
        t.join();
}

} // namespace kit
