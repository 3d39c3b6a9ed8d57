/*
 * Ends the program when one test outlasts a time limit. The listener's callbacks note the running
 * test and its deadline, while a second thread sleeps on the condition variable until the deadline
 * passes or something changes. The mutex guards the name, deadline, start count and stop flag that
 * both sides use.
 */
#include "support/Watchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

class Watchdog : public testing::EmptyTestEventListener {
public:
    explicit Watchdog(long seconds) : seconds_(seconds), thread_([this] { watch(); }) {}
    // The lock is released before the join, since the watching thread needs the mutex to wake and
    // see the flag.
    ~Watchdog() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    void OnTestStart(const testing::TestInfo& test) override {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = std::string(test.test_suite_name()) + "." + test.name();
        deadline_ = Clock::now() + std::chrono::seconds(seconds_);
        ++started_;
        changed_.notify_all();
    }
    void OnTestEnd(const testing::TestInfo&) override {
        std::lock_guard<std::mutex> lock(mutex_);
        running_.clear();
        changed_.notify_all();
    }

private:
    void watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stopping_) {
            if (running_.empty()) {
                changed_.wait(lock);
                continue;
            }
            // A short test can end and the next begin before this thread wakes, with running_
            // filled again. The changed number then shows that the old deadline no longer counts.
            const unsigned long test = started_;
            if (changed_.wait_until(lock, deadline_,
                                    [&] { return stopping_ || running_.empty() || started_ != test; }))
                continue;
            // The test's own thread is still busy in the loop: nothing can be cleaned up or unwound safely.
            std::fprintf(stderr, "\n%s ran for more than %ld s (PLUMORA_TEST_TIMEOUT): stopped\n",
                         running_.c_str(), seconds_);
            std::fflush(stderr);
            // _Exit runs no destructors or exit handlers, so the test's temporary folders stay
            // behind.
            std::_Exit(1);
        }
    }

    const long seconds_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string running_;
    Clock::time_point deadline_;
    unsigned long started_ = 0;
    bool stopping_ = false;
    // Last, so that everything it reads exists before it starts.
    std::thread thread_;
};

} // namespace

void watchTestTimes() {
    const char* limit = std::getenv("PLUMORA_TEST_TIMEOUT");
    // Text without a leading number gives 0, so no listener or thread is made; 90s gives 90.
    const long seconds = limit ? std::strtol(limit, nullptr, 10) : 0;
    if (seconds <= 0) return;
    testing::UnitTest::GetInstance()->listeners().Append(new Watchdog(seconds));
}

} // namespace testing_support
