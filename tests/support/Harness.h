#pragma once
// The headless harness: every test executable runs with SDL's dummy drivers, a temporary per-user folder,
// the fatal exit turned into an exception and a seeded rand(), and every test starts from the state of a
// fresh process.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace testing_support {

// What fatalExit throws inside the tests.
struct FatalError : std::runtime_error {
    FatalError(const std::string& message, int code) : std::runtime_error(message), code(code) {}
    int code;
};

// Runs fn and expects it to end the program with exactly this message and code.
void expectFatal(const std::function<void()>& fn, const std::string& message, int code = -1);

// A fresh per-user folder (XDG_DATA_HOME) for the lifetime of the object.
class TempUserFolder {
public:
    TempUserFolder();
    ~TempUserFolder();
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
    bool hadPrevious_ = false;
};

// A scratch folder removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;

private:
    std::string path_;
};

// The kit clock replaced by a fake one that moves only when told, or by stepPerPresent ms per present.
class FakeClock {
public:
    explicit FakeClock(uint64_t startMs = 1000, uint32_t stepPerPresent = 20);
    ~FakeClock();
    void advance(uint64_t ms);
};

// While alive, every atomic write to a file of this name (the last component of the path) fails after
// its temporary file was written, as on a full disk. One at a time.
class FailingWrites {
public:
    explicit FailingWrites(const std::string& fileName);
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;
    // Writes that failed so far.
    int failures() const;
};

// Puts back what a test may have left behind in the process (the scripted mouse, the fake clock, the
// recorders and faults tests install, the settings, the frame timing and the shared flags) as a fresh
// process has it. CTest runs every test in a process of its own, but a whole test program runs its tests in
// one, in any order: each must start as it would alone. Called before and after every test.
void resetProcessState();

// What a kill at a step of a file write throws: the program stops there, and nothing of the write or of
// its caller runs after it.
struct Killed : std::runtime_error {
    Killed() : std::runtime_error("killed") {}
};

// While alive, counts the steps of atomic writes and removes (the temporary written, the rename, the folder
// synced, a removal) and kills the program at step number `at` (from 0) by throwing Killed: whatever was on
// disk at that moment stays, temporaries included. One at a time.
class KillAtStep {
public:
    explicit KillAtStep(int at);
    ~KillAtStep();
    KillAtStep(const KillAtStep&) = delete;
    KillAtStep& operator=(const KillAtStep&) = delete;
    // Steps reached so far, the killing one included.
    int steps() const;
};

// Where the generated data set lies (the build tree) and where the test fixtures lie.
std::string buildDir();
std::string testDataDir();

} // namespace testing_support
