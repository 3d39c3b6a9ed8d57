/*
 * Scoped helpers that change process-wide state for a test and undo it. Their constructors make a
 * folder, switch the clock or install a file hook, and their destructors take that back. The two
 * file hooks are free functions that share their name, limit and counters with the objects through
 * variables in this source. resetProcessState clears the hooks too, whichever test left them.
 */
#include "support/Harness.h"

#include <KAudioClip.h>
#include <KClock.h>
#include <KMouse.h>
#include <KPaths.h>
#include <app/GameApp.h>
#include <core/BitmapFont.h>
#include <core/EventLog.h>
#include <core/Logger.h>
#include <core/Options.h>
#include <core/SharedFlags.h>
#include <core/Timing.h>
#include <engine/SurfaceManager.h>
#include <equipment/Postel.h>
#include <ward/Doctor.h>
#include <ward/PacientController.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testing_support {

// Another exception type passes through to the caller. A normal return reaches the last line,
// which records a failure without throwing.
void expectFatal(const std::function<void()>& fn, const std::string& message, int code) {
    try {
        fn();
    } catch (const FatalError& e) {
        EXPECT_EQ(e.what(), message);
        EXPECT_EQ(e.code, code);
        return;
    }
    ADD_FAILURE() << "expected the program to end with \"" << message << "\"";
}

namespace {
std::string makeTempDir(const char* prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    std::string buf = pattern;
    // mkdtemp replaces the six X's in place, so it needs a writable buffer, which then holds the
    // real path.
    if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    return buf;
}
} // namespace

TempUserFolder::TempUserFolder() : path_(makeTempDir("plumora-user-")) {
    // The old value is copied because a later setenv may invalidate the pointer from getenv. The
    // flag tells an unset variable from one set to empty, so the destructor can restore either.
    if (const char* p = std::getenv("XDG_DATA_HOME")) {
        previous_ = p;
        hadPrevious_ = true;
    }
    ::setenv("XDG_DATA_HOME", path_.c_str(), 1);
}

TempUserFolder::~TempUserFolder() {
    if (hadPrevious_)
        ::setenv("XDG_DATA_HOME", previous_.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    // With an error code, a failed removal can't throw out of the destructor, which would end the
    // program.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

TempDir::TempDir() : path_(makeTempDir("plumora-test-")) {}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
    fs::create_directories(fs::path(file(name)).parent_path());
    std::ofstream out(file(name), std::ios::binary);
    out << bytes;
}

// A file that can't be opened reads as an empty string, just like an empty file.
std::string TempDir::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

namespace {
std::string failingName;
int failedWrites = 0;

bool failThisWrite(const std::string& path) {
    // For a/b/save.xml the last slash is at 3, so the comparison starts at 4 with save.xml. A path
    // without a slash is compared whole.
    size_t slash = path.rfind('/');
    if (path.substr(slash == std::string::npos ? 0 : slash + 1) != failingName) return false;
    ++failedWrites;
    return true;
}
} // namespace

FailingWrites::FailingWrites(const std::string& fileName) {
    failingName = fileName;
    failedWrites = 0;
    KFile::setWriteFault(failThisWrite);
}

FailingWrites::~FailingWrites() {
    KFile::setWriteFault(nullptr);
    failingName.clear();
}

int FailingWrites::failures() const {
    return failedWrites;
}

namespace {
int killAt = -1;
int stepsReached = 0;

void countStep(const std::string&, KFile::FileStep) {
    // The count is compared before it goes up. With killAt 2, steps 0 and 1 pass, the third throws
    // and stepsReached is 3. A killAt of -1 matches no step, so the object then only counts.
    if (stepsReached++ == killAt) throw Killed();
}
} // namespace

KillAtStep::KillAtStep(int at) {
    killAt = at;
    stepsReached = 0;
    KFile::setStepObserver(countStep);
}

KillAtStep::~KillAtStep() {
    KFile::setStepObserver(nullptr);
    killAt = -1;
}

int KillAtStep::steps() const {
    return stepsReached;
}

FakeClock::FakeClock(uint64_t startMs, uint32_t stepPerPresent) {
    KClock::useFakeClock(true);
    KClock::setFakeMilliseconds(startMs);
    KClock::setFakeStepPerPresent(stepPerPresent);
}

FakeClock::~FakeClock() {
    KClock::setFakeStepPerPresent(0);
    KClock::useFakeClock(false);
}

void FakeClock::advance(uint64_t ms) {
    KClock::advanceFake(ms);
}

// A new process-wide hook, flag or setting that tests change needs its reset here, or it leaks
// into the next test of the same program.
void resetProcessState() {
    KMouse::reset();
    KClock::useFakeClock(false);
    KClock::setFakeMilliseconds(0);
    KClock::setFakeStepPerPresent(0);
    KFile::setWriteFault(nullptr);
    KAudioClip::setPlayRecorder(nullptr);
    KPaths::pinModulePath("");
    KPaths::setModulePath(buildDir());
    // The event log's sink also takes the file writer's observer with it.
    CEventLog::setSink({});
    CBitmapFont::setDrawRecorder(nullptr);
    CSurfaceManager::setCallRecorder(nullptr);
    CGameApp::frameObserver = nullptr;
    CGameApp::stepObserver = nullptr;
    setUpgradeLevelReader(nullptr);
    // Made again with their defaults on first use, as in a process that has not read a settings file.
    CGameOptions::deleteInstance();
    CControlOptions::deleteInstance();
    CAudioOptions::deleteInstance();
    CVideoOptions::deleteInstance();
    CGlobals::deleteInstance();
    CFakeTime::deleteInstance();
    // What the start-up sets before the first level, and the ward's counters a level load starts again.
    debugSwitch = false;
    clickTakenFlag = false;
    levelSwitchFlag = false;
    collisionRequested = false;
    CPacientController::lastBusyTime = 0;
    CPacientController::lastCallTime = 0;
    CPacientController::bedsFullBonusCount = 0;
    CMapEntity_PostelClass::bedCounter = 0;
}

std::string buildDir() {
    return PLUMORA_BUILD_DIR;
}
std::string testDataDir() {
    return PLUMORA_TEST_DATA_DIR;
}

} // namespace testing_support
