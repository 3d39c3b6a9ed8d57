#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One score of the high-score table. The name is at most 51 characters (52 bytes with its terminator).
struct CTopTenEntry {
    std::string name;
    uint32_t score = 0;
};

// The high-score table of top10.bin in the per-user folder: a 32-bit count, then per entry a 52-byte
// zero-terminated name and a 32-bit score, little-endian. Loaded at start-up (created with the defaults
// when missing) and kept; no screen shows it.
class CTopTenTable {
public:
    static constexpr size_t kNameBytes = 52;
    static constexpr size_t kRecordBytes = 56;

    // Fills the table from path; when it cannot be read, writes the default table to the per-user folder's
    // top10.bin and reads path again. Ends the program when that fails too.
    void load(const std::string& path);
    // Writes the table atomically; nothing happens when it cannot be written. False then.
    bool save(const std::string& path) const;
    void fillDefaults();

    std::vector<CTopTenEntry> entries;
};
