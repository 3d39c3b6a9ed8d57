// The event log seam the replays read: what reaches the sink, and that nothing does without one.
#include "support/Harness.h"

#include <KPaths.h>
#include <core/EventLog.h>
#include <core/Options.h>
#include <core/SoundManager.h>

#include <string>
#include <vector>

namespace {

// Each report reaches the lines vector as one string, in the order it was made, so comparing the
// whole vector checks content, order and the absence of extra reports together.
class EventLogTest : public testing::Test {
protected:
    // The audio options are one shared instance, so dropping it keeps the switches of an earlier
    // test out of this one.
    void SetUp() override {
        CAudioOptions::deleteInstance();
        CEventLog::setSink([this](const std::string& line) { lines.push_back(line); });
    }
    // The sink holds this fixture's address and has to go before the fixture does.
    void TearDown() override {
        CEventLog::setSink({});
        CAudioOptions::deleteInstance();
    }
    // Sets both switches by loading a small file: switches(true, false) writes "SOUND 1", a line
    // break and "MUSIC 0".
    void switches(bool sound, bool music) {
        dir.write("audio.cfg",
                  std::string("SOUND ") + (sound ? "1" : "0") + "\nMUSIC " + (music ? "1" : "0"));
        CAudioOptions::getInstance()->loadFrom(dir.file("audio.cfg"));
    }

    testing_support::TempDir dir;
    std::vector<std::string> lines;
};

TEST_F(EventLogTest, SoundsAndMusicAreLoggedByKeyWhileTheirSwitchIsOn) {
    CSoundManager sounds;
    switches(true, true);
    sounds.playSound("CURED");
    sounds.playMusic("menu");
    // The same sound manager goes on being used, so the switches must be looked at on each play
    // call.
    switches(false, false);
    sounds.playSound("THROW");
    sounds.playMusic("map");
    EXPECT_EQ(lines, (std::vector<std::string>{"sound CURED", "music menu"}));
}

TEST_F(EventLogTest, FilesWrittenAreLoggedWithSizeAndContentHashFailedWritesNot) {
    ASSERT_TRUE(KFile::writeAtomic(dir.file("save.dat"), "abc"));
    ASSERT_TRUE(KFile::writeAtomic(dir.file("save.dat"), "abd"));
    // An empty file still counts as written: its size is 0 and its hash is the FNV-1a starting
    // value, as no byte is mixed in.
    ASSERT_TRUE(KFile::writeAtomic(dir.file("empty.txt"), ""));
    EXPECT_FALSE(KFile::writeAtomic(dir.file("no/such/folder/x.txt"), "abc"));
    // FNV-1a of the bytes: one changed byte shows.
    EXPECT_EQ(lines, (std::vector<std::string>{"file " + dir.file("save.dat") + " 3 1a47e90b",
                                               "file " + dir.file("save.dat") + " 3 1f47f0ea",
                                               "file " + dir.file("empty.txt") + " 0 811c9dc5"}));
}

TEST_F(EventLogTest, WithoutASinkNothingIsReportedAndTheHooksAreOff) {
    CEventLog::setSink({});
    EXPECT_FALSE(CEventLog::enabled());
    CSoundManager sounds;
    sounds.playSound("CURED");
    ASSERT_TRUE(KFile::writeAtomic(dir.file("save.dat"), "abc"));
    CEventLog::record("direct");
    EXPECT_TRUE(lines.empty());

    // The one "again" line expected below also shows that nothing from the time without a sink was
    // kept and delivered late.
    CEventLog::setSink([this](const std::string& line) { lines.push_back("again " + line); });
    EXPECT_TRUE(CEventLog::enabled());
    sounds.playSound("CURED");
    EXPECT_EQ(lines, std::vector<std::string>{"again sound CURED"});
}

} // namespace
