/*
 * Pins down the byte layout of the saved game and checks that it survives its way to disk and
 * back. Data goes from a CPlayerProgress record to SaveGameData, through encodeSaveGame to bytes,
 * and back through decodeSaveGame and saveGameToRecord. Expected bytes are built by hand with u16
 * and u32, so the layout is tested independently of the encoder. The format tests work purely in
 * memory. The last test goes through real files, and it needs gameApp set and the profiles loaded
 * before a save path can be asked for.
 */
#include "support/UserFiles.h"

#include <app/GameApp.h>
#include <app/SaveGame.h>

#include <core/PlayerProgress.h>
#include <core/Profiles.h>
#include <cstdlib>
#include <unordered_set>

namespace {

// Low byte first, whatever the machine's own byte order: 10000 is 0x2710 and gives the bytes 0x10,
// 0x27.
std::string u16(uint16_t v) {
    // The braces make a string of exactly these two characters, so a zero byte is kept as content.
    return std::string{static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
}
std::string u32(uint32_t v) {
    std::string s;
    // Byte i comes from bits 8*i upwards, again lowest first. Negative fields are cast to uint32_t
    // by the caller, so -3 becomes fd ff ff ff.
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
}

// A fresh game at level 3: every count 0.
std::string freshGame() {
    // Order of the fields: level index, highest level, three empty list counts, six 32-bit values
    // (the 24 zero bytes), the one-byte perkOwned, then the count of upgrades. That is 4 + 12 + 24
    // + 1 + 4 = 45 bytes.
    return u16(3) + u16(10000) + u32(0) + u32(0) + u32(0) + std::string(24, '\0') + std::string(1, '\0') +
           u32(0);
}

// Each list is filled and negative numbers are included, so lost signs or a list read with the
// wrong record size show up. The byte offsets and record counts in the tests below depend on these
// list lengths; change them together.
SaveGameData fullData() {
    SaveGameData d;
    d.levelIndex = 12;
    d.maxLevel = 14;
    d.levelResults = {{4, 1}, {5, 0}, {-7, 1}};
    d.perkLevels = {5, 9};
    d.reservedList = {15, 22, 3, 8};
    d.money = 123456;
    d.gender = 1;
    d.reservedValue = -3;
    d.virusTip = 1;
    d.shopTip = 0;
    d.clownTip = 1;
    d.perkOwned = 1;
    d.upgrades = {{902, 3}, {67, 0}};
    return d;
}

// A field added to SaveGameData has to be added here and in fullData too, or its loss in a round
// trip goes unnoticed. EXPECT rather than ASSERT lets one run report each differing field.
void expectSame(const SaveGameData& a, const SaveGameData& b) {
    EXPECT_EQ(a.levelIndex, b.levelIndex);
    EXPECT_EQ(a.maxLevel, b.maxLevel);
    EXPECT_EQ(a.levelResults, b.levelResults);
    EXPECT_EQ(a.perkLevels, b.perkLevels);
    EXPECT_EQ(a.reservedList, b.reservedList);
    EXPECT_EQ(a.money, b.money);
    EXPECT_EQ(a.gender, b.gender);
    EXPECT_EQ(a.reservedValue, b.reservedValue);
    EXPECT_EQ(a.virusTip, b.virusTip);
    EXPECT_EQ(a.shopTip, b.shopTip);
    EXPECT_EQ(a.clownTip, b.clownTip);
    EXPECT_EQ(a.perkOwned, b.perkOwned);
    EXPECT_EQ(a.upgrades, b.upgrades);
}

TEST(SaveGameFormat, AFreshGameIs45BytesFieldByField) {
    SaveGameData d;
    d.levelIndex = 3;
    EXPECT_EQ(encodeSaveGame(d), freshGame());

    // The lists add three results of 8 bytes, two perk levels of 4, four reserved entries of 4 and
    // two upgrades of 8, so 45 + 64 = 109 bytes.
    SaveGameData full = fullData();
    std::string bytes = encodeSaveGame(full);
    EXPECT_EQ(bytes.size(), 45u + 8 * 3 + 4 * 2 + 4 * 4 + 8 * 2);
    EXPECT_EQ(bytes.substr(0, 12), u16(12) + u16(14) + u32(3) + u32(4));
    // The sum is 64: level fields, then each count followed by its records. The six 32-bit values
    // start there, perkOwned lies at 88 and the upgrade count at 89.
    size_t tail = 4 + 4 + 24 + 4 + 8 + 4 + 16; // through the saved kinds
    EXPECT_EQ(bytes.substr(tail, 24),
              u32(123456) + u32(1) + u32(static_cast<uint32_t>(-3)) + u32(1) + u32(0) + u32(1));
    EXPECT_EQ(bytes[tail + 24], '\x01');
    EXPECT_EQ(bytes.substr(tail + 25), u32(2) + u32(902) + u32(3) + u32(67) + u32(0));
}

TEST(SaveGameFormat, WhatIsWrittenReadsBackUnchanged) {
    SaveGameData read;
    decodeSaveGame(encodeSaveGame(fullData()), read);
    expectSame(read, fullData());

    SaveGameData fresh;
    // A value other than the expected 3, so the check below proves that decoding overwrote it.
    fresh.levelIndex = 99;
    decodeSaveGame(freshGame(), fresh);
    EXPECT_EQ(fresh.levelIndex, 3);
    EXPECT_EQ(fresh.maxLevel, 10000);
    EXPECT_TRUE(fresh.levelResults.empty());
    EXPECT_TRUE(fresh.upgrades.empty());
}

TEST(SaveGameFormat, CutAndDamagedFilesReadAsFarAsTheyGo) {
    std::string full = encodeSaveGame(fullData());
    // Each case gives the input and what must come out of it; the numbers of results and upgrades
    // count whole records only. Cutting 3 bytes off the full save damages the second upgrade
    // alone, so one upgrade and the money remain.
    struct Case {
        std::string bytes;
        uint16_t levelIndex, maxLevel;
        size_t results, upgrades;
        int32_t money;
    } cases[] = {
        {"", 50, 60, 0, 0, 0}, // the level fields keep what they had
        {u16(12).substr(0, 1), 50, 60, 0, 0, 0},
        {u16(12), 12, 60, 0, 0, 0},
        {full.substr(0, 4), 12, 14, 0, 0, 0},             // cut after the level fields
        {full.substr(0, 4 + 4 + 8 + 3), 12, 14, 1, 0, 0}, // a cut record is not taken
        {full.substr(0, full.size() - 3), 12, 14, 3, 1, 123456},
        // A damaged count: the records stop where the file ends, in a bounded number of passes.
        {u16(1) + u16(2) + u32(0xffffffff) + u32(7) + u32(0) + u32(8) + u32(1), 1, 2, 2, 0, 0},
        {u16(1) + u16(2) + u32(0) + u32(0) + u32(0) + u32(5) + std::string(21, '\0') + u32(0x7fffffff), 1, 2,
         0, 0, 5},
    };
    for (const Case& c : cases) {
        SaveGameData d;
        // 50 and 60 occur in none of the inputs, so finding them afterwards means the field was
        // not read. A single byte is half a level index and leaves both as they are.
        d.levelIndex = 50;
        d.maxLevel = 60;
        decodeSaveGame(c.bytes, d);
        EXPECT_EQ(d.levelIndex, c.levelIndex) << c.bytes.size() << " bytes";
        EXPECT_EQ(d.maxLevel, c.maxLevel) << c.bytes.size() << " bytes";
        EXPECT_EQ(d.levelResults.size(), c.results) << c.bytes.size() << " bytes";
        EXPECT_EQ(d.upgrades.size(), c.upgrades) << c.bytes.size() << " bytes";
        EXPECT_EQ(d.money, c.money) << c.bytes.size() << " bytes";
    }
}

TEST(SaveGameFormat, TheRecordRoundTripsExceptTheValuesThatAreNotStored) {
    CPlayerProgress saved;
    saved.setMoney(800);
    saved.setGender(1);
    saved.setVirusTipShown(1);
    saved.setShopTipShown(1);
    saved.setClownTipShown(1);
    saved.setPerkTipShown(1);
    saved.setReservedValue(42);
    saved.setPerkOwned(true);
    saved.setPerkChosen(true);
    saved.setLevelResult(2, 0);
    saved.setLevelResult(3, 1);
    saved.addPerkLevel(3);
    saved.reservedList() = {15, 16};

    // The full path of a save and a load, ending in a new record, so what the format doesn't carry
    // shows its initial value: perkTipShown and perkChosen were set above but come back as 0 and
    // false.
    SaveGameData d;
    saveGameFromRecord(saved, d);
    SaveGameData read;
    decodeSaveGame(encodeSaveGame(d), read);
    CPlayerProgress restored;
    saveGameToRecord(read, restored);
    EXPECT_EQ(restored.money(), 800);
    EXPECT_EQ(restored.gender(), 1);
    EXPECT_EQ(restored.virusTipShown(), 1);
    EXPECT_EQ(restored.shopTipShown(), 1);
    EXPECT_EQ(restored.clownTipShown(), 1);
    EXPECT_EQ(restored.reservedValue(), 42);
    EXPECT_TRUE(restored.perkOwned());
    EXPECT_EQ(restored.levelResults(), saved.levelResults());
    EXPECT_EQ(restored.perkLevels(), saved.perkLevels());
    EXPECT_EQ(restored.reservedList(), saved.reservedList());
    EXPECT_EQ(restored.perkTipShown(), 0);
    EXPECT_FALSE(restored.perkChosen());

    // Restoring fills without clearing: results merge by level, lists are appended as read.
    SaveGameData more;
    // Level 3 is already held and comes twice here: the record stays at two results and the last
    // value read, 1, stands. The perk level 3 is appended although it is already there, giving {3,
    // 3}.
    more.levelResults = {{3, 0}, {3, 1}};
    more.perkLevels = {3};
    saveGameToRecord(more, restored);
    EXPECT_EQ(restored.levelResults().size(), 2u);
    EXPECT_EQ(restored.levelResult(3), 1);
    EXPECT_EQ(restored.perkLevels(), (std::vector<int32_t>{3, 3}));
}

TEST(SaveGameFormat, RestoringMergesResultsAsOneAtATimeWould) {
    // Results already held, then pairs read: a level seen before (held or read) takes the later result in
    // its first place; a new level is appended.
    const std::vector<std::pair<int32_t, int32_t>> held = {{4, 0}, {9, 1}};
    const std::vector<std::vector<std::pair<int32_t, int32_t>>> reads = {
        {},
        {{4, 1}},
        {{5, 1}, {5, 0}, {4, 1}, {6, 1}, {9, 0}, {6, 0}},
        {{-1, 1}, {0, 0}, {INT32_MIN, 1}, {-1, 0}},
    };
    // setLevelResult called pair by pair is the reference, and the order of the results counts as
    // well. The third list must turn {4,0}, {9,1} into {4,1}, {9,0}, {5,0}, {6,0}.
    for (const auto& read : reads) {
        CPlayerProgress oneByOne;
        CPlayerProgress restored;
        for (const auto& h : held) {
            oneByOne.setLevelResult(h.first, h.second);
            restored.setLevelResult(h.first, h.second);
        }
        for (const auto& r : read)
            oneByOne.setLevelResult(r.first, r.second);
        SaveGameData data;
        data.levelResults = read;
        saveGameToRecord(data, restored);
        EXPECT_EQ(restored.levelResults(), oneByOne.levelResults()) << read.size() << " pairs";
    }
}

TEST(SaveGameFormat, AFewMegabytesOfGarbageLoadInOnePassOverTheFile) {
    // A damaged count over 2 MB of random bytes: some 260000 result pairs of mostly different levels. A
    // restore that searches the record for every pair does tens of billions of comparisons here and never
    // gets to the checks; one pass over the pairs reads them all.
    std::string bytes = u16(5) + u16(7) + u32(0xffffffff);
    // A fixed seed keeps the bytes the same from run to run with the same C library.
    std::srand(11);
    while (bytes.size() < (2u << 20))
        bytes += static_cast<char>(std::rand() & 0xff);
    // Two pairs of one level far apart: the later result lands in the earlier place.
    const size_t first = 8 + 8 * 1000, second = 8 + 8 * 200000;
    bytes.replace(first, 8, u32(123456789) + u32(0));
    bytes.replace(second, 8, u32(123456789) + u32(1));

    SaveGameData data;
    decodeSaveGame(bytes, data);
    // 2097152 bytes less the header make 262143 pairs. ASSERT, because the checks below make sense
    // only if all of them were read.
    ASSERT_EQ(data.levelResults.size(), (bytes.size() - 8) / 8);
    CPlayerProgress record;
    saveGameToRecord(data, record);

    // The expected order, worked out separately: each level at the place of its first appearance.
    // A hash set keeps this linear too.
    std::vector<int32_t> firstSeen;
    std::unordered_set<int32_t> levels;
    for (const auto& pair : data.levelResults)
        if (levels.insert(pair.first).second) firstSeen.push_back(pair.first);
    ASSERT_EQ(record.levelResults().size(), firstSeen.size());
    // Every 997th place is compared, enough to notice a shifted order.
    for (size_t i = 0; i < firstSeen.size(); i += 997)
        EXPECT_EQ(record.resultLevelAt(i), firstSeen[i]);
    EXPECT_EQ(record.levelResult(123456789), 1);
    EXPECT_EQ(record.money(), 0); // the pairs took the whole file
}

TEST(SaveGameFormat, RestoredUpgradeLevelsStayWithinThePriceList) {
    // With n prices the valid levels are 0 to n - 1. A saved level outside that range, negative
    // ones included, becomes the top one: 5 of 3 and -1 of 3 both give 2. Without prices the
    // result is -1, whatever was saved.
    struct Case {
        int32_t saved;
        uint32_t prices;
        int32_t level;
    } cases[] = {{5, 3, 2}, {2, 3, 2}, {0, 3, 0}, {3, 3, 2}, {-1, 3, 2}, {0, 0, -1}, {4, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(restoredUpgradeLevel(c.saved, c.prices), c.level) << c.saved << " of " << c.prices;
}

TEST(SaveGameFile, LivesInTheActiveProfilesFolder) {
    UserFiles files;
    CGameApp app;
    app.setProfileManager(std::make_unique<CProfileManager>());
    CProfileManager& profiles = *app.profileManager();
    // saveGamePath takes no argument and finds the profile through this global. It has to be set
    // back to null at the end, since app is a local object.
    gameApp = &app;
    // Asked for before load(), the path has no active profile to go by and ends in the fatal
    // error.
    testing_support::expectFatal([] { saveGamePath(); }, "AktiviProfil not found:(", -1);
    ASSERT_EQ(profiles.load(), 0);
    profiles.activeIndex = 4;
    EXPECT_EQ(saveGamePath(), files.path("4/save.dat"));
    EXPECT_FALSE(app.saveGameExists());

    ASSERT_TRUE(writeSaveGameFile(saveGamePath(), fullData()));
    EXPECT_TRUE(app.saveGameExists());
    SaveGameData read;
    ASSERT_TRUE(readSaveGameFile(saveGamePath(), read));
    expectSame(read, fullData());

    // A write that fails at the file's own path (a full disk) leaves the old file as it was, and nothing
    // else behind in the folder.
    {
        // Writes to save.dat fail only while this object lives. Two failures are expected: the
        // direct write and the one made by app.saveGame(), which gives no result to check here.
        testing_support::FailingWrites fail("save.dat");
        EXPECT_FALSE(writeSaveGameFile(saveGamePath(), SaveGameData{}));
        app.levelIndexValue = 2;
        app.saveGame();
        EXPECT_EQ(fail.failures(), 2);
    }
    EXPECT_EQ(files.read("4/save.dat"), encodeSaveGame(fullData()));
    // Exactly one entry in the folder, the old save itself, shows that no temporary file stayed
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.path("4")), {}), 1);
    EXPECT_FALSE(writeSaveGameFile(files.path("9/save.dat"), SaveGameData{})); // no such folder
    SaveGameData none;
    EXPECT_FALSE(readSaveGameFile(files.path("5/save.dat"), none));
    gameApp = nullptr;
}

} // namespace
