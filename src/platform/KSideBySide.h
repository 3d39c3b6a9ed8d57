#pragma once
#include <cstddef>
#include <functional>

namespace kit {

// How many threads files are decoded on at once: the machine's processors, at most eight.
size_t sideBySideWorkers();

// Runs work(i) for every i below `count`, on up to sideBySideWorkers() threads, this one among them, and
// returns when every call has returned. `work` must touch nothing another call touches. Where no thread
// can be started, this one does it all.
void runSideBySide(size_t count, const std::function<void(size_t)>& work);

} // namespace kit
