/*
 * Covers the debug log, the fatal exit and the conversions of numbers to text. The log goes to
 * log.txt in the current folder, so the log tests move into a temporary folder first. They also
 * set the shared debug switch themselves, since it decides on each call whether anything is
 * written.
 */
#include "support/Harness.h"

#include <core/Logger.h>
#include <core/SharedFlags.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace {

// The old folder is noted before the constructor body moves away. The destructor body runs before
// dir is destroyed, so the process has left the temporary folder by then.
struct InFolder {
    testing_support::TempDir dir;
    std::string old = std::filesystem::current_path().string();
    InFolder() { std::filesystem::current_path(dir.path()); }
    ~InFolder() { std::filesystem::current_path(old); }
};

TEST(Logger, WritesNothingWhileTheDebugSwitchIsOff) {
    InFolder here;
    debugSwitch = false;
    CLogger::getInstance()->log("hello");
    EXPECT_FALSE(std::filesystem::exists(here.dir.file("log.txt")));
}

TEST(Logger, AppendsOneCrLfLinePerMessageWhileOn) {
    InFolder here;
    debugSwitch = true;
    CLogger::getInstance()->log("one");
    CLogger::getInstance()->log("two\n");
    debugSwitch = false;
    // CR LF is added whatever the message ends with, so "two\n" keeps its own line feed in front
    // of it.
    EXPECT_EQ(here.dir.read("log.txt"), "one\r\ntwo\n\r\n");
}

TEST(Logger, FatalExitReportsMessageAndCode) {
    testing_support::expectFatal([] { fatalExit("File x not found!", -1); }, "File x not found!", -1);
}

TEST(NumberText, FormatsLikeADefaultStream) {
    EXPECT_EQ(signedIntToString(-5), "-5");
    EXPECT_EQ(unsignedIntToString(4000000000u), "4000000000");
    EXPECT_EQ(ushortToString(65535), "65535");
    EXPECT_EQ(shortToString(-32768), "-32768");
    EXPECT_EQ(boolToString(true), "1");
    EXPECT_EQ(boolToString(false), "0");
    EXPECT_EQ(textToString("abc"), "abc");
    EXPECT_EQ(textToString(nullptr), "");
    // Six significant digits are kept, and very large or small values switch to exponent form.
    struct {
        float value;
        const char* text;
    } floats[] = {{2.5f, "2.5"},
                  {1.0f, "1"},
                  {0.5f, "0.5"},
                  {1.0f / 3.0f, "0.333333"},
                  {1234567.0f, "1.23457e+06"},
                  {0.00001f, "1e-05"}};
    for (auto& f : floats)
        EXPECT_EQ(floatToString(f.value), f.text);
    EXPECT_FALSE(pointerToString(&floats).empty());
}

} // namespace
