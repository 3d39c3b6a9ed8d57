#!/usr/bin/env bash
# The time limits of the tests, on a small project that registers its tests as the game's CMakeLists.txt
# does (cmake/TestRuns.cmake, a limit of 3 s): a test that loops for ever fails by its limit under its own
# name, the program run whole stops at that test and names it, and scripts/check-timeouts.sh names a test
# registered without a limit and passes a build where every test has one.
# Usage: check-timeouts.sh PATH_TO_SCRIPTS_CHECK_TIMEOUTS_SH
set -u
CHECK=$(readlink -f "$1")
ROOT=$(dirname "$(dirname "$CHECK")")
. "$(dirname "${BASH_SOURCE[0]}")/support/scratch.sh" timeouts
mkdir -p "$WORK/src"
cat >"$WORK/src/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(timeouts CXX)
set(CMAKE_CXX_STANDARD 20)
enable_testing()
find_package(GTest REQUIRED)
set(PLUMORA_TEST_TIMEOUT 3)
include($ROOT/cmake/TestRuns.cmake)
add_executable(looping looping.cpp $ROOT/tests/support/Watchdog.cpp)
target_include_directories(looping PRIVATE $ROOT/tests)
target_link_libraries(looping PRIVATE GTest::gtest)
plumora_add_gtests(looping)
plumora_add_whole_run(looping)
add_test(NAME untimed COMMAND looping --gtest_filter=Looping.Ends)
CMAKE
cat >"$WORK/src/looping.cpp" <<'CPP'
#include "support/Watchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(Looping, Ends) {}
TEST(Looping, RunsForEver) {
    for (;;)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing_support::watchTestTimes();
    return RUN_ALL_TESTS();
}
CPP
cmake -S "$WORK/src" -B "$WORK/build" -G Ninja >"$WORK/out" 2>&1 || fail "the small project does not configure"
cmake --build "$WORK/build" >"$WORK/out" 2>&1 || fail "the small project does not build"

# The check names the test that has no limit, and only that one.
bash "$CHECK" "$WORK/build" >"$WORK/out" 2>&1 && fail "a test without a time limit passed the check"
grep -q 'no time limit: untimed$' "$WORK/out" || fail "the test without a time limit was not named"
[ "$(grep -c 'no time limit' "$WORK/out")" = 1 ] || fail "tests with a time limit were named"
bash "$CHECK" "$WORK/build" -E '^untimed$' >"$WORK/out" 2>&1 || fail "a build whose tests all have a limit failed"

# Each test on its own: the endless one fails by its limit of 3 s and is named; the other passes. (The
# --timeout of CTest only stands in for a limit that got lost, so that this check cannot hang.)
ctest --test-dir "$WORK/build" --timeout 60 -R '^Looping\.' >"$WORK/out" 2>&1 && fail "a test that never ends passed"
grep -qE 'Looping\.RunsForEver .*Timeout +[3-9]\.[0-9]+ sec' "$WORK/out" ||
    fail "the endless test did not fail by its time limit"
grep -qE 'Looping\.Ends .*Passed' "$WORK/out" || fail "the test that ends did not pass"

# The program run whole stops at the endless test, names it, and fails.
ctest --test-dir "$WORK/build" --timeout 60 -R '^whole_looping$' --output-on-failure >"$WORK/out" 2>&1 &&
    fail "the whole run of a program with an endless test passed"
grep -q 'Looping.RunsForEver ran for more than 3 s' "$WORK/out" || fail "the whole run did not name the endless test"
grep -q 'whole_looping .*Failed' "$WORK/out" || fail "the whole run was not stopped by the harness"

echo "PASS"
