// Files spread over threads: every index is worked once, whatever the count (none, one, fewer than the
// threads, more than a batch).
#include <KSideBySide.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

TEST(SideBySide, EveryIndexIsWorkedExactlyOnce) {
    for (const size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, kit::kSideBySideBatch,
                               kit::kSideBySideBatch + 1, size_t{100}}) {
        SCOPED_TRACE(count);
        // One more slot than asked for, so that an index past the end is counted, not written out of bounds.
        std::unique_ptr<std::atomic<int>[]> times(new std::atomic<int>[count + 1]());
        kit::runSideBySide(count, [&](size_t i) { times[std::min(i, count)].fetch_add(1); });
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(times[i].load(), 1) << "index " << i;
        EXPECT_EQ(times[count].load(), 0) << "an index past the end was worked";
    }
}

} // namespace
