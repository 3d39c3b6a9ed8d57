// main() of every test executable: headless drivers, the program folder in the build tree (where the
// generated data set lies), fatal exits as exceptions, and for every test a fresh per-user folder, the
// process's state as a fresh process has it and a fixed seed for rand().
#include "support/Harness.h"
#include "support/Watchdog.h"

#include <gmock/gmock.h>

#include <KPaths.h>
#include <core/Logger.h>

#include <cstdlib>
#include <memory>

namespace {
[[noreturn]] void throwFatal(const std::string& message, int code) {
    throw testing_support::FatalError(message, code);
}

class FreshStateEachTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        testing_support::resetProcessState();
        userFolder = std::make_unique<testing_support::TempUserFolder>();
        std::srand(12345);
    }
    // Also after the test, for the next suite's set-up, which runs before its first test starts.
    void OnTestEnd(const testing::TestInfo&) override {
        userFolder.reset();
        testing_support::resetProcessState();
    }
    // Files a test leaves in the per-user folder (settings, profiles, a saved game) go with it.
    std::unique_ptr<testing_support::TempUserFolder> userFolder;
};
} // namespace

int main(int argc, char** argv) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleMock(&argc, argv);
    KPaths::setModulePath(testing_support::buildDir());
    // No test ever reads or writes the real per-user folder, not even outside a test.
    static testing_support::TempUserFolder userFolder;
    setFatalHandler(&throwFatal);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshStateEachTest);
    testing_support::watchTestTimes();
    return RUN_ALL_TESTS();
}
