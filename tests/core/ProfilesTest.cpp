#include "support/UserFiles.h"

#include <core/Options.h>
#include <core/Profiles.h>

namespace {

using testing_support::expectFatal;

const std::vector<std::string> kDefaultNames = {"player1", "player2", "player3",
                                                "player4", "player5", "player6"};

struct ProfilesTest : testing::Test {
    UserFiles files;
    CProfileManager profiles;
    void SetUp() override {
        CAudioOptions::deleteInstance();
        CVideoOptions::deleteInstance();
    }
    void writeList(const std::string& list, const std::string& last) {
        files.write("profiles.txt", list);
        files.write("lastprofile.txt", last);
    }
};

TEST_F(ProfilesTest, FirstRunCreatesBothFilesAndActivatesTheFirstProfile) {
    ASSERT_EQ(profiles.load(), 0);
    EXPECT_EQ(files.read("profiles.txt"), "player1\r\nplayer2\r\nplayer3\r\nplayer4\r\nplayer5\r\nplayer6");
    EXPECT_EQ(files.read("lastprofile.txt"), "player1");
    EXPECT_EQ(profiles.names, kDefaultNames);
    EXPECT_EQ(profiles.activeIndex, 0);
    EXPECT_EQ(profiles.activeProfileFolder(), "0");
    EXPECT_EQ(profiles.activeProfileName(), "player1");

    // A second start reads what the first one wrote.
    CProfileManager again;
    ASSERT_EQ(again.load(), 0);
    EXPECT_EQ(again.names, kDefaultNames);
}

TEST_F(ProfilesTest, ListLinesAreReadAsTheyWereStored) {
    struct Case {
        const char* list;
        std::vector<std::string> names;
    } cases[] = {
        {"a\r\nb\r\nc", {"a", "b", "c"}},
        {"a\nb\nc\n", {"a", "b", "c"}},       // a final line end adds no empty name
        {"a\r\nb\r\nc\r\n", {"a", "b", "c"}}, // written on Windows
        {"a\n\nc", {"a", "", "c"}},           // an empty line is an empty name
        {"abcdefghijklm\nb", {"abcdefghijklm", "b"}},
        // 14 characters and the line end do not fit one read: the name, then an empty one.
        {"abcdefghijklmn\nb", {"abcdefghijklmn", "", "b"}},
        {"a\nabcdefghijklmn", {"a", "abcdefghijklmn"}}, // the last line has room for 14
        {"abcdefghijklmnopq\nb", {"abcdefghijklmn", "opq", "b"}},
        {"1\n2\n3\n4\n5\n6\n7\n8", {"1", "2", "3", "4", "5", "6"}}, // only six folders exist
    };
    for (const Case& c : cases) {
        writeList(c.list, c.names[0]);
        CProfileManager p;
        ASSERT_EQ(p.load(), 0) << c.list;
        EXPECT_EQ(p.names, c.names) << c.list;
    }
}

TEST_F(ProfilesTest, ALastProfileThatMatchesNoProfileEndsTheProgram) {
    const char* lasts[] = {"player1\n", "player1\r\n", "nobody", "", "PLAYER1", "player7"};
    for (const char* last : lasts) {
        writeList("player1\r\nplayer2", last);
        CProfileManager p;
        expectFatal([&] { p.load(); },
                    "Last active profile doesn't match any profile, someone played with files", -1);
    }
}

TEST_F(ProfilesTest, EqualNamesLoadTheLaterAndActivateTheEarlierByName) {
    writeList("ann\nbob\nann", "ann");
    ASSERT_EQ(profiles.load(), 0);
    EXPECT_EQ(profiles.activeIndex, 2);
    profiles.SetAktivniProfil("ann");
    EXPECT_EQ(profiles.activeIndex, 0);
    // The menu acts on a position: the second "ann" can be chosen.
    profiles.setActiveProfileAt(2);
    EXPECT_EQ(profiles.activeIndex, 2);
    EXPECT_EQ(files.read("lastprofile.txt"), "ann");
    expectFatal([&] { profiles.SetAktivniProfil("ANN"); }, "SetAktivniProfil: Profile not found:(", -1);
}

TEST_F(ProfilesTest, SwitchingWritesTheLastProfileAndLoadsItsSettings) {
    ASSERT_EQ(profiles.load(), 0);
    files.write("2/audio.cfg", "SOUND 0\nSOUNDVOL 33");
    files.write("2/video.cfg", "FULLSCREEN 0");
    profiles.SetAktivniProfil("player3");
    EXPECT_EQ(profiles.activeIndex, 2);
    EXPECT_EQ(files.read("lastprofile.txt"), "player3");
    EXPECT_FALSE(CAudioOptions::getInstance()->soundOn());
    EXPECT_EQ(CAudioOptions::getInstance()->soundVolume(), 33);
    EXPECT_FALSE(CVideoOptions::getInstance()->isFullscreen());

    // Back to a profile without files: its defaults.
    profiles.setActiveProfileAt(0);
    EXPECT_TRUE(CAudioOptions::getInstance()->soundOn());
    EXPECT_EQ(CAudioOptions::getInstance()->soundVolume(), 100);
    EXPECT_TRUE(CVideoOptions::getInstance()->isFullscreen());
}

TEST_F(ProfilesTest, RenamingRefusesTakenAndEmptyNames) {
    ASSERT_EQ(profiles.load(), 0);
    EXPECT_FALSE(profiles.renameProfileAt(0, "player3"));
    EXPECT_FALSE(profiles.renameProfileAt(0, "player1")); // its own name is in the list too
    EXPECT_FALSE(profiles.renameProfileAt(0, ""));
    EXPECT_FALSE(profiles.renameProfileAt(6, "Zed"));
    EXPECT_EQ(profiles.names, kDefaultNames);

    EXPECT_TRUE(profiles.renameProfileAt(0, "Anna"));
    EXPECT_TRUE(profiles.renameProfileAt(1, "anna")); // letter case makes another name
    EXPECT_EQ(files.read("profiles.txt"), "Anna\r\nanna\r\nplayer3\r\nplayer4\r\nplayer5\r\nplayer6");
    EXPECT_EQ(files.read("lastprofile.txt"), "Anna");
    CProfileManager again;
    ASSERT_EQ(again.load(), 0);
    EXPECT_EQ(again.activeProfileName(), "Anna");
    // A finished change leaves nothing that a later start would take up again, after a switch of profile.
    EXPECT_TRUE(profiles.renameProfileAt(1, "bert"));
    profiles.setActiveProfileAt(2);
    CProfileManager later;
    ASSERT_EQ(later.load(), 0);
    EXPECT_EQ(later.activeProfileName(), "player3");
    EXPECT_EQ(later.names[1], "bert");
}

TEST_F(ProfilesTest, ResetDeletesTheProfilesFilesAndGivesBackItsName) {
    ASSERT_EQ(profiles.load(), 0);
    ASSERT_TRUE(profiles.renameProfileAt(0, "Anna"));
    for (const char* f : {"0/audio.cfg", "0/video.cfg", "0/save.dat", "1/save.dat"})
        files.write(f, "SOUNDVOL 9");
    profiles.resetProfile("Anna");
    EXPECT_FALSE(files.exists("0/audio.cfg"));
    EXPECT_FALSE(files.exists("0/video.cfg"));
    EXPECT_FALSE(files.exists("0/save.dat"));
    EXPECT_TRUE(files.exists("1/save.dat"));
    EXPECT_EQ(profiles.names, kDefaultNames);
    EXPECT_EQ(profiles.activeIndex, 0);
    EXPECT_EQ(files.read("profiles.txt"), "player1\r\nplayer2\r\nplayer3\r\nplayer4\r\nplayer5\r\nplayer6");
    EXPECT_EQ(CAudioOptions::getInstance()->soundVolume(), 100);
}

TEST_F(ProfilesTest, ResetDeletesTheFilesTheReadersWouldReadWhateverTheirCase) {
    // Files copied from Windows keep the letter case they had there; the readers find them all the same.
    ASSERT_EQ(profiles.load(), 0);
    for (const char* f : {"0/Save.dat", "0/SAVE.DAT", "0/Audio.CFG", "0/VIDEO.cfg", "1/Save.dat"})
        files.write(f, "SOUNDVOL 9");
    profiles.resetProfileAt(0);
    for (const char* f : {"0/Save.dat", "0/SAVE.DAT", "0/Audio.CFG", "0/VIDEO.cfg"})
        EXPECT_FALSE(files.exists(f)) << f;
    EXPECT_TRUE(files.exists("1/Save.dat"));
    EXPECT_EQ(CAudioOptions::getInstance()->soundVolume(), 100);
}

TEST_F(ProfilesTest, ResettingAnotherProfileRereadsTheActiveProfilesSettings) {
    writeList("ann\nbob\ncid", "bob");
    ASSERT_EQ(profiles.load(), 0);
    files.write("1/audio.cfg", "SOUNDVOL 44");
    files.write("2/save.dat", "x");
    profiles.resetProfile("cid");
    EXPECT_FALSE(files.exists("2/save.dat"));
    EXPECT_EQ(profiles.names, (std::vector<std::string>{"ann", "bob", "player3"}));
    EXPECT_EQ(profiles.activeProfileName(), "bob");
    EXPECT_EQ(CAudioOptions::getInstance()->soundVolume(), 44);
}

TEST_F(ProfilesTest, EqualNamesAreResetTogetherByNameButAlonePosition) {
    // Renaming profile 0 to "player3" and resetting profile 2 leaves two "player3".
    ASSERT_EQ(profiles.load(), 0);
    profiles.names[0] = "player3";
    profiles.names[2] = "x";
    profiles.save();
    profiles.resetProfileAt(2);
    EXPECT_EQ(profiles.names[0], "player3");
    EXPECT_EQ(profiles.names[2], "player3");

    files.write("0/save.dat", "0");
    files.write("2/save.dat", "2");
    profiles.resetProfileAt(2);
    EXPECT_TRUE(files.exists("0/save.dat"));
    EXPECT_FALSE(files.exists("2/save.dat"));

    files.write("2/save.dat", "2");
    profiles.resetProfile("player3");
    EXPECT_FALSE(files.exists("0/save.dat"));
    EXPECT_FALSE(files.exists("2/save.dat"));
    EXPECT_EQ(profiles.names[0], "player1");
    EXPECT_EQ(profiles.names[2], "player3");
}

TEST_F(ProfilesTest, FilesThatCannotBeWrittenEndTheProgram) {
    ASSERT_EQ(profiles.load(), 0);
    std::filesystem::remove_all(files.clinic());
    std::string native = files.clinic() + "/profiles.txt";
    expectFatal([&] { profiles.save(); }, "Can't open " + native, -1);
    expectFatal([&] { profiles.setActiveProfileAt(1); }, "Can't open " + files.clinic() + "/lastprofile.txt",
                -1);
}

TEST_F(ProfilesTest, AFailedWriteOfTheListKeepsTheOldListAndEndsTheProgram) {
    writeList("ann\r\nbob", "bob");
    ASSERT_EQ(profiles.load(), 0);
    testing_support::FailingWrites fail("profiles.txt");
    expectFatal([&] { profiles.renameProfileAt(0, "cid"); }, "Can't open " + files.path("profiles.txt"), -1);
    EXPECT_EQ(fail.failures(), 1);
    EXPECT_EQ(files.read("profiles.txt"), "ann\r\nbob");
    EXPECT_EQ(files.read("lastprofile.txt"), "bob");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.clinic()), {}),
              8); // 2 files, 6 folders
}

TEST_F(ProfilesTest, TheListAndTheLastProfileChangeAsAPair) {
    writeList("ann\r\nbob", "bob");
    ASSERT_EQ(profiles.load(), 0);
    testing_support::FailingWrites fail("lastprofile.txt");
    // Renaming the active profile rewrites both; the list must not name "cid" while the last profile
    // still says "bob".
    expectFatal([&] { profiles.renameProfileAt(1, "cid"); }, "Can't open " + files.path("lastprofile.txt"),
                -1);
    EXPECT_EQ(fail.failures(), 1);
    EXPECT_EQ(files.read("profiles.txt"), "ann\r\nbob");
    EXPECT_EQ(files.read("lastprofile.txt"), "bob");
    EXPECT_FALSE(files.exists(CProfileManager::kPendingFileName));
    CProfileManager again;
    ASSERT_EQ(again.load(), 0);
    EXPECT_EQ(again.activeProfileName(), "bob");
}

// A kill may come between any two steps of a rename or a reset: the pending texts written, the list
// renamed into place, the last profile renamed, the pending texts removed, each folder sync. Whatever the
// step, the next start finds the old pair or the new one (the new one once the pending texts were in
// place), and leaves neither a pending change nor a temporary behind. A kill during the start that
// finishes the change is finished by the start after it.
TEST_F(ProfilesTest, AKillAtAnyStepOfAChangeLeavesTheOldPairOrTheNew) {
    struct Pair {
        std::vector<std::string> names;
        std::string last;
    };
    struct Case {
        const char* what;
        const char* list;
        const char* last;
        void (*change)(CProfileManager&);
        Pair after;
    } cases[] = {
        {"renaming the active profile",
         "ann\r\nbob",
         "bob",
         [](CProfileManager& p) { p.renameProfileAt(1, "cid"); },
         {{"ann", "cid"}, "cid"}},
        {"resetting the active profile",
         "ann\r\nzed",
         "zed",
         [](CProfileManager& p) { p.resetProfileAt(1); },
         {{"ann", "player2"}, "player2"}},
    };
    // Only the pair and the six folders may be left.
    auto leftovers = [](const UserFiles& user) {
        std::vector<std::string> extra;
        for (const auto& e : std::filesystem::directory_iterator(user.clinic())) {
            const std::string name = e.path().filename().string();
            if (!e.is_directory() && name != "profiles.txt" && name != "lastprofile.txt")
                extra.push_back(name);
        }
        return extra;
    };
    // A start: what the entry point clears first, then the profiles; killed at step `killAt` (-1: never).
    // True when it was killed.
    auto start = [](int killAt, CProfileManager& p) {
        testing_support::KillAtStep kill(killAt);
        try {
            removeLeftoverPlayerTemporaries();
            EXPECT_EQ(p.load(), 0);
        } catch (const testing_support::Killed&) {
            return true;
        }
        return false;
    };
    for (const Case& c : cases) {
        const Pair before{{"ann", c.last}, c.last};
        int killsInChange = 0;
        for (int killAt = 0;; ++killAt) {
            SCOPED_TRACE(std::string(c.what) + ", killed at step " + std::to_string(killAt));
            UserFiles user;
            user.write("profiles.txt", c.list);
            user.write("lastprofile.txt", c.last);
            CProfileManager running;
            ASSERT_EQ(running.load(), 0);
            {
                testing_support::KillAtStep kill(killAt);
                try {
                    c.change(running);
                } catch (const testing_support::Killed&) {
                    ++killsInChange;
                }
                if (kill.steps() <= killAt) break; // the change ran to its end
            }
            // The first step puts the pending texts beside the pair; from its rename on, the change is made.
            const Pair& expected = killAt == 0 ? before : c.after;
            // The next start, itself killed at each step of finishing the change, until one runs through.
            for (int killStart = 0;; ++killStart) {
                CProfileManager next;
                if (start(killStart, next)) continue;
                EXPECT_EQ(next.names, expected.names) << "start killed " << killStart << " times";
                EXPECT_EQ(next.activeProfileName(), expected.last);
                break;
            }
            EXPECT_EQ(user.read("lastprofile.txt"), expected.last);
            EXPECT_EQ(leftovers(user), std::vector<std::string>{});
        }
        // The pending texts, the list and the last profile: each written, renamed and its folder synced.
        EXPECT_GE(killsInChange, 9) << c.what;
    }
}

TEST_F(ProfilesTest, APendingFileThatIsNoChangeOfOursIsDroppedAndThePairStands) {
    for (const char* stray : {"", "x", "99\nann", "4\r\nann\r\nbob"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(stray)));
        writeList("ann\r\nbob", "bob");
        files.write(CProfileManager::kPendingFileName, stray);
        CProfileManager p;
        ASSERT_EQ(p.load(), 0);
        EXPECT_EQ(p.names, (std::vector<std::string>{"ann", "bob"}));
        EXPECT_EQ(p.activeProfileName(), "bob");
        EXPECT_FALSE(files.exists(CProfileManager::kPendingFileName));
    }
}

// A change a kill interrupted is finished by the next start, which then reads the names as the files it
// just wrote will give them to every later start: the Windows line ends of the list are line ends, not
// part of a name.
TEST_F(ProfilesTest, AStartFinishesAPendingChangeAndReadsItsTextsAsTheFilesGiveThem) {
    writeList("ann\r\nbob", "ann");
    // The list's length, a line feed, the list, then the last profile.
    files.write(CProfileManager::kPendingFileName, "14\ncarl\r\ndora\r\neddora");
    CProfileManager p;
    ASSERT_EQ(p.load(), 0);
    const std::vector<std::string> expected{"carl", "dora", "ed"};
    EXPECT_EQ(p.names, expected);
    EXPECT_EQ(p.activeProfileName(), "dora");
    EXPECT_EQ(files.read("profiles.txt"), "carl\r\ndora\r\ned");
    EXPECT_EQ(files.read("lastprofile.txt"), "dora");
    EXPECT_FALSE(files.exists(CProfileManager::kPendingFileName));

    CProfileManager later;
    ASSERT_EQ(later.load(), 0);
    EXPECT_EQ(later.names, expected);
    EXPECT_EQ(later.activeProfileName(), "dora");
}

TEST_F(ProfilesTest, WithoutAPerUserFolderNoProfileBecomesActive) {
    UserFiles bare(false);
    CProfileManager p;
    EXPECT_EQ(p.load(), -1);
    EXPECT_EQ(p.activeIndex, -1);
    expectFatal([&] { p.activeProfileFolder(); }, "AktiviProfil not found:(", -1);
    expectFatal([&] { p.activeProfileName(); }, "AktiviProfil not found:(", -1);
}

} // namespace
