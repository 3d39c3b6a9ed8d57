/*
 * Turns the game's position and progress record into the bytes of save.dat and back. Saving goes
 * from the record through SaveGameData and encodeSaveGame() to the file; loading takes the same
 * path in reverse, then corrects the level numbers and rebuilds the level. The format carries no
 * field names or tags, so the encoder and decoder must handle the same fields in the same order
 * and widths. Owned upgrades travel as pairs of type id and level, and loading makes new entities
 * from them.
 */
#include "SaveGame.h"

#include "GameApp.h"
#include <core/Logger.h>
#include <core/Options.h>
#include <core/PlayerProgress.h>
#include <core/SharedFlags.h>

#include <KPaths.h>
#include <engine/LevelList.h>
#include <engine/MapEntitiesFactory.h>
#include <equipment/Upgrades.h>

#include <memory>

namespace {

// Low byte first, whatever the machine's own byte order: 300 is 0x012c and is written as 2c 01.
void putU16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}

void putU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xff);
}

// The cast keeps the bit pattern, so -1 is written as four ff bytes and i32() reads it back as -1.
void putI32(std::string& out, int32_t v) {
    putU32(out, static_cast<uint32_t>(v));
}

// Reads little-endian values; a value that does not fit in what is left reads as 0 and marks the end.
class Reader {
public:
    explicit Reader(const std::string& b) : bytes(b) {}
    bool has(size_t n) const { return pos + n <= bytes.size(); }
    // n may be at most 4, the width of the result. A short read moves to the end, so that later
    // reads give 0 too instead of picking up stray bytes: with 3 bytes left, u(4) gives 0, and so
    // does a u(1) after it.
    uint32_t u(size_t n) {
        if (!has(n)) {
            pos = bytes.size();
            return 0;
        }
        uint32_t v = 0;
        // Each byte goes through uint8_t first: a plain char may be signed, and 0x80 or more would
        // then spread its sign over the higher bytes.
        for (size_t i = 0; i < n; ++i)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[pos + i])) << (8 * i);
        pos += n;
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u(4)); }

private:
    // Only a reference, so the string must outlive the reader.
    const std::string& bytes;
    size_t pos = 0;
};

void log(const std::string& line) {
    CLogger::getInstance()->log(line);
}

} // namespace

// Each list is preceded by its count, since nothing else marks where it ends. With one level
// result, one perk level and the other lists empty, the output is 45 + 8 + 4 = 57 bytes.
std::string encodeSaveGame(const SaveGameData& d) {
    std::string out;
    putU16(out, d.levelIndex);
    putU16(out, d.maxLevel);
    putU32(out, static_cast<uint32_t>(d.levelResults.size()));
    for (const auto& r : d.levelResults) {
        putI32(out, r.first);
        putI32(out, r.second);
    }
    putU32(out, static_cast<uint32_t>(d.perkLevels.size()));
    for (int32_t v : d.perkLevels)
        putI32(out, v);
    putU32(out, static_cast<uint32_t>(d.reservedList.size()));
    for (int32_t v : d.reservedList)
        putI32(out, v);
    for (int32_t v : {d.money, d.gender, d.reservedValue, d.virusTip, d.shopTip, d.clownTip})
        putI32(out, v);
    out += static_cast<char>(d.perkOwned);
    putU32(out, static_cast<uint32_t>(d.upgrades.size()));
    for (const auto& u : d.upgrades) {
        putI32(out, u.first);
        putI32(out, u.second);
    }
    return out;
}

void decodeSaveGame(const std::string& bytes, SaveGameData& d) {
    Reader in(bytes);
    // The lists are appended to, not cleared, so the caller passes data with empty lists. With a
    // file of 3 bytes, the level index is read, maxLevel keeps its value, and the remaining byte
    // is too short for the first count, which reads as 0.
    if (in.has(2)) d.levelIndex = static_cast<uint16_t>(in.u(2));
    log("Reading soucasny level " + ushortToString(d.levelIndex));
    if (in.has(2)) d.maxLevel = static_cast<uint16_t>(in.u(2));
    log("Reading maxLevel " + ushortToString(d.maxLevel));

    // Counts are trusted only as far as the file goes: a damaged count never means billions of passes.
    uint32_t n = in.u(4);
    log("Reading pocetLevelu " + signedIntToString(static_cast<int32_t>(n)));
    // A count of 1000 with 20 bytes left gives two pairs; the last 4 bytes are then read as the
    // next count.
    for (uint32_t i = 0; i < n && in.has(8); ++i) {
        // Two separate statements, because the order in which function arguments are evaluated is
        // not fixed and the two values could change places.
        int32_t level = in.i32();
        int32_t result = in.i32();
        log("Adding level index " + signedIntToString(level) + " goal " + signedIntToString(result));
        d.levelResults.emplace_back(level, result);
    }
    uint32_t m = in.u(4);
    for (uint32_t i = 0; i < m && in.has(4); ++i)
        d.perkLevels.push_back(in.i32());
    uint32_t k = in.u(4);
    for (uint32_t i = 0; i < k && in.has(4); ++i)
        d.reservedList.push_back(in.i32());

    d.money = in.i32();
    log("Reading penize " + signedIntToString(d.money));
    d.gender = in.i32();
    log("Reading pohlavi " + signedIntToString(d.gender));
    d.reservedValue = in.i32();
    d.virusTip = in.i32();
    d.shopTip = in.i32();
    log("Reading virusHint " + signedIntToString(d.virusTip));
    d.clownTip = in.i32();
    d.perkOwned = static_cast<uint8_t>(in.u(1));
    log("Reading clownHint " + signedIntToString(d.clownTip));

    uint32_t u = in.u(4);
    log("Reading pocetUpgradu " + signedIntToString(static_cast<int32_t>(u)));
    for (uint32_t i = 0; i < u && in.has(8); ++i) {
        int32_t typeId = in.i32();
        int32_t level = in.i32();
        d.upgrades.emplace_back(typeId, level);
    }
}

std::string saveGamePath() {
    return KPaths::makeFilePath(profileFilePath("save.dat"));
}

bool writeSaveGameFile(const std::string& path, const SaveGameData& data) {
    return KFile::writeAtomic(path, encodeSaveGame(data));
}

bool readSaveGameFile(const std::string& path, SaveGameData& data) {
    std::string bytes;
    if (!KFile::readAll(path, bytes)) return false;
    decodeSaveGame(bytes, data);
    return true;
}

int32_t restoredUpgradeLevel(int32_t savedLevel, uint32_t priceCount) {
    // With 4 prices, a saved 2 stays 2 and a saved 7 becomes 3. A saved -1 turns into 4294967295
    // in the comparison and becomes 3 as well.
    if (static_cast<uint32_t>(savedLevel) < priceCount) return savedLevel;
    return static_cast<int32_t>(priceCount) - 1;
}

void saveGameFromRecord(const CPlayerProgress& p, SaveGameData& d) {
    d.levelResults = p.levelResults();
    d.perkLevels = p.perkLevels();
    d.reservedList = p.reservedList();
    d.money = p.money();
    d.gender = p.gender();
    d.reservedValue = p.reservedValue();
    d.virusTip = p.virusTipShown();
    d.shopTip = p.shopTipShown();
    d.clownTip = p.clownTipShown();
    d.perkOwned = p.perkOwned() ? 1 : 0;
}

void saveGameToRecord(const SaveGameData& d, CPlayerProgress& p) {
    p.setLevelResults(d.levelResults);
    // These two lists grow at their end: entries the record already holds stay in front of the
    // loaded ones.
    p.perkLevels().insert(p.perkLevels().end(), d.perkLevels.begin(), d.perkLevels.end());
    p.reservedList().insert(p.reservedList().end(), d.reservedList.begin(), d.reservedList.end());
    p.setMoney(d.money);
    p.setGender(d.gender);
    p.setVirusTipShown(d.virusTip);
    p.setReservedValue(d.reservedValue);
    p.setShopTipShown(d.shopTip);
    p.setPerkOwned(d.perkOwned != 0);
    p.setClownTipShown(d.clownTip);
}

// Reads the whole file, so a file that is there but cannot be read counts as no saved game.
bool CGameApp::saveGameExists() {
    std::string bytes;
    return KFile::readAll(saveGamePath(), bytes);
}

void CGameApp::saveGame() {
    SaveGameData data;
    data.levelIndex = levelIndexValue;
    data.maxLevel = maxLevel;
    // Without a record the position is still written, with the defaults of SaveGameData for the
    // rest.
    if (progress_) {
        saveGameFromRecord(*progress_, data);
        for (const CPlayerProgress::OwnedItem& item : progress_->ownedItems())
            data.upgrades.emplace_back(item->typeId(), item->level());
    }
    writeSaveGameFile(saveGamePath(), data);
}

// Each saved upgrade is a fresh clone of its type id's prototype (a type id without one ends the program, as
// the factory does). A record naming something that is no upgrade (a damaged file) is dropped.
void CGameApp::restoreOwnedUpgrades(const std::vector<std::pair<int32_t, int32_t>>& upgrades) {
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    for (const auto& [typeId, level] : upgrades) {
        std::unique_ptr<CMapEntity> entity = factory->createEntityByTypeId(static_cast<uint16_t>(typeId));
        auto* item = dynamic_cast<CMapEntity_UpgradeClass*>(entity.get());
        // The entity is still held by the unique_ptr here, so skipping it also deletes it. Only
        // after this check is it released, to be handed to the record.
        if (!item) continue;
        entity.release();
        item->setLevel(restoredUpgradeLevel(level, item->priceCount()));
        progress_->addOwnedItem(item);
    }
}

void CGameApp::loadGame() {
    levelSwitchFlag = true;
    // The owned items go first, or the restored upgrades would be added to those of the game being
    // left.
    if (progress_) progress_->deleteOwnedItems();
    const std::string path = saveGamePath();
    SaveGameData data;
    // A file too short for the two level fields leaves them as they are.
    data.levelIndex = levelIndexValue;
    data.maxLevel = maxLevel;
    if (!readSaveGameFile(path, data)) fatalExit("Can't open " + path, -1);
    levelIndexValue = data.levelIndex;
    maxLevel = data.maxLevel;
    if (progress_) {
        saveGameToRecord(data, *progress_);
        restoreOwnedUpgrades(data.upgrades);
    }
    // A damaged file, or one saved under a difficulty with a longer list: the last level, the game goes on.
    // The furthest level by the same rule ("none yet" stays): a passed day must not jump past the list.
    if (levelList_ && levelList_->size() > 0) {
        const uint16_t last = static_cast<uint16_t>(levelList_->size() - 1);
        // With a list of 10 levels, last is 9: a saved level 12 becomes 9, and so does a furthest
        // level of 12, while 10000 stays. This must come before rebuildLevel(), which ends the
        // game for an index past the list.
        if (levelIndexValue > last) levelIndexValue = last;
        if (maxLevel > last && maxLevel != 10000) maxLevel = last;
    }
    rebuildLevel();
    levelSwitchFlag = false;
}
