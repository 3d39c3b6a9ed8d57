// main() of every test executable: headless drivers, the program folder in the build tree (where the
// generated data set lies), fatal exits as exceptions, and a fixed seed for rand().
#include "support/Harness.h"

#include <gmock/gmock.h>

#include <KPaths.h>
#include <core/Logger.h>

#include <cstdlib>

namespace {
[[noreturn]] void throwFatal(const std::string& message, int code) {
    throw testing_support::FatalError(message, code);
}

class SeedEachTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { std::srand(12345); }
};
} // namespace

int main(int argc, char** argv) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleMock(&argc, argv);
    KPaths::setModulePath(testing_support::buildDir());
    // No test ever reads or writes the real per-user folder.
    static testing_support::TempUserFolder userFolder;
    setFatalHandler(&throwFatal);
    testing::UnitTest::GetInstance()->listeners().Append(new SeedEachTest);
    return RUN_ALL_TESTS();
}
