/*
 * Checks how the top ten table is read and written, down to the bytes. A file is a four-byte count
 * followed by 56-byte records, each a 52-byte name field and a four-byte score. The helpers u32
 * and record build such bytes, the fixture stores them through files, and the tests compare the
 * loaded entries or the bytes that come back. The load itself creates a missing default file, and
 * ends the program when it still has nothing to read.
 */
#include "support/UserFiles.h"

#include <core/TopTen.h>

namespace {

// Lowest byte first whatever the host's byte order: 10 becomes 0A 00 00 00.
std::string u32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
}

// Pads the name with zeros to 52 bytes. A name of exactly 52 fills the field and has no
// terminator.
std::string record(const std::string& name, uint32_t score) {
    std::string field = name;
    field.resize(52, '\0');
    return field + u32(score);
}

struct TopTenTest : testing::Test {
    UserFiles files;
    CTopTenTable table;
};

TEST_F(TopTenTest, FirstRunWritesAndLoadsTheDefaultTable) {
    table.load(files.path("top10.bin"));
    std::string expected = u32(10);
    for (uint32_t s : {100000u, 80000u, 50000u, 30000u, 20000u, 15000u, 10000u, 6000u, 3000u, 1500u})
        expected += record("TS", s);
    EXPECT_EQ(files.read("top10.bin"), expected);
    // 4 bytes of count and 10 records of 56.
    EXPECT_EQ(expected.size(), 564u);
    ASSERT_EQ(table.entries.size(), 10u);
    EXPECT_EQ(table.entries[0].name, "TS");
    EXPECT_EQ(table.entries[0].score, 100000u);
    EXPECT_EQ(table.entries[9].score, 1500u);
}

TEST_F(TopTenTest, TheTableHoldsTheCompleteRecordsUpToItsCount) {
    std::string three = record("ann", 30) + record("bob", 20) + record("cid", 10);
    // The smaller of the count and the number of whole records decides. The cut of 150 bytes holds
    // two records (112 bytes) and 38 bytes of a third. The count of 0xffffffff must not be
    // believed, either for reading or for reserving memory.
    struct Case {
        std::string bytes;
        size_t entries;
    } cases[] = {
        {"", 0},                  // an empty file is an empty table
        {u32(3).substr(0, 2), 0}, // not even a count
        {u32(3) + three, 3},
        {u32(5) + three, 3},                // shorter than its count
        {u32(2) + three, 2},                // longer than its count
        {u32(3) + three.substr(0, 150), 2}, // a cut record is dropped
        {u32(0xffffffff) + three, 3},       // a damaged count
        {u32(0) + three, 0},
    };
    for (const Case& c : cases) {
        files.write("top10.bin", c.bytes);
        // The same table is loaded for each case, so a load has to replace the old entries: the
        // last case must go from three back to none.
        table.load(files.path("top10.bin"));
        EXPECT_EQ(table.entries.size(), c.entries) << c.bytes.size() << " bytes";
        EXPECT_EQ(files.read("top10.bin"), c.bytes) << "the file is never rewritten";
    }
    files.write("top10.bin", u32(3) + three);
    table.load(files.path("top10.bin"));
    EXPECT_EQ(table.entries[1].name, "bob");
    EXPECT_EQ(table.entries[1].score, 20u);
}

TEST_F(TopTenTest, ANameIsReadUpToItsFirstZeroAndNeverPast52Bytes) {
    std::string full(52, 'N');
    // The explicit length keeps the bytes after the zero; without it the string would end at AB.
    std::string garbage = std::string("AB\0xyz", 6);
    // The score follows the full name directly, so a reader looking for a terminator would run on
    // into the byte 7.
    files.write("top10.bin", u32(2) + full + u32(7) + record(garbage, 8));
    table.load(files.path("top10.bin"));
    ASSERT_EQ(table.entries.size(), 2u);
    EXPECT_EQ(table.entries[0].name, full);
    EXPECT_EQ(table.entries[0].score, 7u);
    EXPECT_EQ(table.entries[1].name, "AB");

    // Written back, a name keeps a terminator within its 52 bytes.
    ASSERT_TRUE(table.save(files.path("copy.bin")));
    std::string copy = files.read("copy.bin");
    ASSERT_EQ(copy.size(), 4u + 2 * 56);
    // The 52nd byte becomes the terminator, which costs the full name its last letter. The offset
    // 4 skips the count.
    EXPECT_EQ(copy.substr(4, 52), std::string(51, 'N') + '\0');
}

TEST_F(TopTenTest, ATableThatCanBeNeitherReadNorCreatedEndsTheProgram) {
    // The default file always goes to the per-user folder: another missing path stays unreadable.
    testing_support::expectFatal([&] { table.load(files.path("0/other.bin")); }, "Can't open top 10 file",
                                 -1);
    // The load of the other name failed, yet it wrote the default table on the way.
    EXPECT_TRUE(files.exists("top10.bin"));

    // Here the default file cannot be created either, so even its own path is fatal.
    UserFiles bare(false); // no per-user folder to write to
    CTopTenTable t;
    testing_support::expectFatal([&] { t.load(bare.path("top10.bin")); }, "Can't open top 10 file", -1);
}

} // namespace
