#pragma once
// A test caught in an endless loop stops the whole program after PLUMORA_TEST_TIMEOUT seconds (when that is
// set), with the test's name: a test program run whole then fails in minutes and says where, as CTest's
// limit makes a test run on its own fail. Only the test framework is needed, so that a small program can
// check it.

namespace testing_support {

// Appends the listener that times every test; without PLUMORA_TEST_TIMEOUT (or with 0) it does nothing.
void watchTestTimes();

} // namespace testing_support
