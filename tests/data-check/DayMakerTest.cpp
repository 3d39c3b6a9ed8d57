// The working days under data/maps are written by tools/levels/make_days.py and committed: the files in
// the repository must be exactly what the script writes now, or a change to its table (or a hand edit of
// a written file) reaches the game without the other half.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kSource = PLUMORA_SOURCE_DIR;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file names of one folder.
std::set<std::string> filesOf(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) names.insert(e.path().filename().string());
    return names;
}

class DayMaker : public testing::Test {
protected:
    void SetUp() override {
        work = fs::temp_directory_path() / ("daymaker-" + std::to_string(::getpid()));
        fs::remove_all(work);
        fs::create_directories(work);
    }
    void TearDown() override { fs::remove_all(work); }

    // Runs the script over `dataDir`; its exit status.
    int run(const std::string& arguments) {
        const std::string command = "python3 '" + kSource + "/tools/levels/make_days.py' " + arguments +
                                    " > '" + (work / "out.txt").string() + "' 2>&1";
        return std::system(command.c_str());
    }

    fs::path work;
};

TEST_F(DayMaker, WritesExactlyTheCommittedDaysAndLists) {
    // A copy of the data it reads and writes: the patient kinds, the maps with the hand-written files.
    const fs::path data = work / "data";
    fs::create_directories(data);
    fs::copy_file(kSource + "/data/variables.xml", data / "variables.xml");
    fs::copy(kSource + "/data/maps", data / "maps", fs::copy_options::recursive);
    // Files a day no longer has must go: a left-over one stands in for a stale intro.
    std::ofstream(data / "maps" / "medium" / "day2_intro.txt") << "stale";
    ASSERT_EQ(run("'" + data.string() + "'"), 0) << contents(work / "out.txt");
    for (const char* difficulty : {"easy", "medium", "hard"}) {
        const fs::path committed = fs::path(kSource) / "data" / "maps" / difficulty;
        const fs::path written = data / "maps" / difficulty;
        EXPECT_EQ(filesOf(written), filesOf(committed)) << difficulty;
        for (const std::string& name : filesOf(committed))
            EXPECT_EQ(contents(written / name), contents(committed / name))
                << difficulty << "/" << name << " differs from what tools/levels/make_days.py writes";
    }
}

TEST_F(DayMaker, FailsWithoutWritingWhereTheDataFolderIsMissingOrIncomplete) {
    EXPECT_NE(run("'" + (work / "nowhere").string() + "'"), 0);
    EXPECT_FALSE(fs::exists(work / "nowhere"));
    // The patient kinds are there, the maps folders are not: nothing is made up in their place.
    fs::create_directories(work / "data");
    fs::copy_file(kSource + "/data/variables.xml", work / "data" / "variables.xml");
    EXPECT_NE(run("'" + (work / "data").string() + "'"), 0);
    EXPECT_FALSE(fs::exists(work / "data" / "maps"));
}

} // namespace
