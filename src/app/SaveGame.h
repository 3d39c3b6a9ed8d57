#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CPlayerProgress;

// save.dat of the active profile: the position in the level list and the progress record, binary,
// little-endian, no header. 45 + 8N + 4M + 4K + 8U bytes:
//   u16 level index, u16 furthest level, u32 N + N x (i32 level, i32 result), u32 M + M x i32 perk level,
//   u32 K + K x i32 saved kind, i32 money, gender, reserved value, virus tip, shop tip, clown tip,
//   u8 perk owned, u32 U + U x (i32 upgrade type id, i32 upgrade level).
// The perk tip and the perk-chosen byte are not stored.
struct SaveGameData {
    uint16_t levelIndex = 0;
    uint16_t maxLevel = 10000;
    std::vector<std::pair<int32_t, int32_t>> levelResults;
    std::vector<int32_t> perkLevels;
    std::vector<int32_t> reservedList;
    int32_t money = 0;
    int32_t gender = 0;
    int32_t reservedValue = 0;
    int32_t virusTip = 0;
    int32_t shopTip = 0;
    int32_t clownTip = 0;
    uint8_t perkOwned = 0;
    // (entity type id, upgrade level) per owned upgrade, in the record's order.
    std::vector<std::pair<int32_t, int32_t>> upgrades;
};

std::string encodeSaveGame(const SaveGameData& data);
// Fills data from the bytes, logging each value as it goes. A damaged or cut file never fails: the two
// level fields keep the values data had when the file is too short for them, any other value past the end
// reads as 0, and a list stops at the end of the file whatever its count says.
void decodeSaveGame(const std::string& bytes, SaveGameData& data);

// The path of the active profile's save.dat (ends the program when no profile is active).
std::string saveGamePath();
// Written atomically: a failed write leaves the old file as it was. False then.
bool writeSaveGameFile(const std::string& path, const SaveGameData& data);
// False when the file cannot be read.
bool readSaveGameFile(const std::string& path, SaveGameData& data);

// The level a restored upgrade gets: the saved one, unless it is not below the number of prices (compared
// unsigned, so a negative level counts as too high): then the last level, -1 for an empty price list.
int32_t restoredUpgradeLevel(int32_t savedLevel, uint32_t priceCount);

// The record's stored values, upgrades excepted (their type ids and levels live in the upgrade entities,
// which the caller converts).
void saveGameFromRecord(const CPlayerProgress& record, SaveGameData& data);
// Restores the stored values into the record as the loader does: results through setLevelResult, perk
// levels and saved kinds appended as read, the other fields overwritten; upgrades are the caller's.
void saveGameToRecord(const SaveGameData& data, CPlayerProgress& record);
