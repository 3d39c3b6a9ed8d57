/*
 * Runs the path, file and key-table helpers against real files in temporary folders and compares
 * the outcome with fixed expected values. Paths are passed in with backslashes as well as slashes,
 * since the helpers have to accept both. Some tests touch state of the whole process: the module
 * path, the step observer and an environment variable. The step observer fills one shared list
 * while a write or a removal is still running, so that list is cleared before the observer is set
 * and read after it is taken away.
 */
#include "support/Harness.h"

#include <KInput.h>
#include <KPaths.h>

#include <filesystem>

namespace {

TEST(Paths, DataPathsFoldLetterCaseAndSeparators) {
    testing_support::TempDir dir;
    dir.write("data/gfx/foo.png", "x");
    // The module path is shared by the whole process, so it is kept here and put back at the end.
    // The checks in between are EXPECTs, which carry on after a failure, so a wrong path does not
    // skip the restore.
    std::string old = KPaths::modulePath();
    KPaths::setModulePath(dir.path());
    EXPECT_EQ(KPaths::makeFilePath("data\\gfx\\Foo.PNG"), dir.file("data/gfx/foo.png"));
    EXPECT_EQ(KPaths::makeFilePath("DATA\\GFX\\foo.png"), dir.file("data/gfx/foo.png"));
    // A missing file keeps its exact name, so the caller's open fails as it would have.
    EXPECT_EQ(KPaths::makeFilePath("data\\gfx\\Missing.png"), dir.file("data/gfx/Missing.png"));
    // An absolute path only gets its separators changed.
    EXPECT_EQ(KPaths::makeFilePath(dir.path() + "\\data\\gfx\\foo.png"), dir.file("data/gfx/foo.png"));
    KPaths::setModulePath(old);
}

TEST(Paths, UserFolderFollowsXdgDataHomeAndExists) {
    testing_support::TempUserFolder user;
    // The test itself makes neither of these two levels, so the directory check below needs
    // getUserFolder to create the parent too.
    std::string nested = user.path() + "/deeper/share";
    ::setenv("XDG_DATA_HOME", nested.c_str(), 1);
    EXPECT_EQ(KPaths::getUserFolder(), nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
}

TEST(Paths, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    testing_support::TempDir dir;
    // The old text is longer than the new one: a write over it in place, without cutting the file,
    // would leave its tail behind "new".
    dir.write("a.cfg", "old content that is longer");
    ASSERT_TRUE(KFile::writeAtomic(dir.path() + "\\a.cfg", "new"));
    EXPECT_EQ(dir.read("a.cfg"), "new");
    // A temporary left beside the target would make this count 2.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    EXPECT_FALSE(KFile::writeAtomic(dir.path() + "/no/such/folder/a.cfg", "x"));
}

// What the target held at each step of a write: the old file until the rename, then the new one, and the
// folder synced only after the rename, so that a power loss cannot bring the old file back.
std::vector<std::pair<KFile::FileStep, std::string>> seenSteps;
// The marker survives when the file cannot be read, which relies on readAll leaving its output
// alone on failure. The expected "new" at the folder step also needs the path handed in to be the
// target file and not its folder.
void recordStep(const std::string& path, KFile::FileStep step) {
    std::string bytes = "(none)";
    KFile::readAll(path, bytes);
    seenSteps.emplace_back(step, bytes);
}

TEST(Paths, AtomicWriteSyncsTheFolderAfterItsRenameAndARemovalToo) {
    using Step = KFile::FileStep;
    testing_support::TempDir dir;
    dir.write("a.cfg", "old");
    seenSteps.clear();
    KFile::setStepObserver(recordStep);
    const bool written = KFile::writeAtomic(dir.path() + "\\a.cfg", "new");
    const bool removed = KFile::removeDurably(dir.file("a.cfg"));
    // The second removal finds no file. It must return false and report no step, since the
    // expected list ends with the first removal's folder sync.
    const bool removedAgain = KFile::removeDurably(dir.file("a.cfg"));
    KFile::setStepObserver(nullptr);
    EXPECT_TRUE(written);
    EXPECT_TRUE(removed);
    EXPECT_FALSE(removedAgain);
    const std::vector<std::pair<Step, std::string>> expected = {
        {Step::TemporaryWritten, "old"}, {Step::Renamed, "new"},         {Step::FolderSynced, "new"},
        {Step::Removed, "(none)"},       {Step::FolderSynced, "(none)"},
    };
    EXPECT_EQ(seenSteps, expected);
}

TEST(Paths, LeftoverTemporariesOfTheNamedFilesGoAndNothingElse) {
    testing_support::TempDir dir;
    struct Case {
        const char* file;
        bool removed;
    } cases[] = {
        {"save.dat.a1B2c3", true},    {"Save.dat.ZZZZZZ", true}, // written where the readers found "Save.dat"
        {"audio.cfg.000000", true},   {"save.dat", false},       // the file itself
        {"save.dat.a1B2c", false},                               // five characters
        {"save.dat.a1B2c3d", false},                             // seven
        {"save.dat.a1B-c3", false},                              // not a letter or digit
        {"save.dat.bak", false},                                 // a player's own copy
        {"mysave.dat.a1B2c3", false},                            // another name
        {"save.dat.a1B2c3.x", false}, {"video.cfg.a1B2c3", false}, // not one of the names asked for
    };
    for (const Case& c : cases)
        dir.write(c.file, "x");
    // Both "folder" and "linked" are six letters, so these two names fit the pattern of a
    // temporary. Being no regular file is what has to keep them.
    std::filesystem::create_directories(dir.file("save.dat.folder"));
    std::filesystem::create_symlink(dir.file("save.dat"), dir.file("save.dat.linked"));
    EXPECT_EQ(KFile::removeLeftoverTemporaries(dir.path(), {"save.dat", "audio.cfg"}), 3);
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(dir.file(c.file)), !c.removed) << c.file;
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("save.dat.folder")));
    // This looks at the link itself; exists() would follow it to save.dat.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("save.dat.linked")));
    EXPECT_EQ(KFile::removeLeftoverTemporaries(dir.file("missing"), {"save.dat"}), 0);
}

TEST(Paths, TextReadsTakeCrLfAsOneLineEndAndKeepALoneCr) {
    testing_support::TempDir dir;
    // The last two line ends follow each other and so must give an empty line: "\n\r\n" becomes
    // "\n\n", not one end.
    dir.write("t.txt", "a\r\nb\rc\n\r\n");
    std::string text;
    ASSERT_TRUE(KFile::readText(dir.path() + "\\t.txt", text));
    EXPECT_EQ(text, "a\nb\rc\n\n");
    EXPECT_FALSE(KFile::readText(dir.file("missing.txt"), text));
}

TEST(Paths, CreateDirectoryReportsOnlyANewFolder) {
    testing_support::TempDir dir;
    EXPECT_TRUE(CreateDirectoryA((dir.path() + "\\clinic").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryA((dir.path() + "\\clinic").c_str(), nullptr));
    // The parent folder is missing here, and one call makes a single level.
    EXPECT_FALSE(CreateDirectoryA((dir.path() + "\\no\\such").c_str(), nullptr));
}

// Runs of keys are checked at their ends: 'A' to 'Z' spans 25 steps and so do the codes 25 to 50.
// Keys without a code of their own share 93, which 0 and 193 check just outside the listed ones.
TEST(KeyTable, MapsEveryListedVirtualKey) {
    struct {
        int vk, code;
    } cases[] = {{0x25, 0},  {0x26, 1},  {0x28, 2},  {0x27, 3},  {0x20, 4},  {0xA0, 5},  {0xA1, 6},
                 {0x0D, 7},  {0xA3, 8},  {0xA2, 9},  {0x70, 10}, {0x7B, 21}, {0x08, 22}, {0x09, 23},
                 {0x1B, 24}, {'A', 25},  {'Z', 50},  {'0', 51},  {'9', 60},  {0x60, 61}, {0x69, 70},
                 {0x6A, 71}, {0x6B, 72}, {0x6D, 73}, {0x6E, 74}, {0x6F, 75}, {0x0C, 76}, {0x12, 77},
                 {0x5B, 78}, {0x5C, 79}, {0x90, 80}, {0x91, 81}, {186, 82},  {192, 88},  {219, 89},
                 {222, 92},  {0x10, 93}, {0x11, 93}, {0x2E, 93}, {193, 93},  {0, 93}};
    for (auto& c : cases)
        EXPECT_EQ(kitKeyCodeFromVirtualKey(c.vk), c.code) << "virtual key " << c.vk;
}

} // namespace
