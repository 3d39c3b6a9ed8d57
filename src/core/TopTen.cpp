#include "TopTen.h"

#include "Logger.h"
#include "Options.h"

#include <KPaths.h>

namespace {

uint32_t readU32(const std::string& bytes, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

void writeU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xff);
}

} // namespace

void CTopTenTable::load(const std::string& path) {
    entries.clear();
    std::string bytes;
    if (!KFile::readAll(path, bytes)) {
        fillDefaults();
        // The default file always goes to the per-user folder, whatever path was asked for.
        save(KPaths::makeFilePath(userFilePath("top10.bin")));
        entries.clear();
        if (!KFile::readAll(path, bytes)) fatalExit("Can't open top 10 file", -1);
    }
    if (bytes.size() < 4) return;
    uint32_t count = readU32(bytes, 0);
    size_t at = 4;
    // Only complete records count: a file shorter than its count gives the records it holds.
    for (uint32_t i = 0; i < count && at + kRecordBytes <= bytes.size(); ++i, at += kRecordBytes) {
        CTopTenEntry entry;
        // The name ends at its first zero, and never runs past its 52 bytes.
        std::string field = bytes.substr(at, kNameBytes);
        size_t zero = field.find('\0');
        entry.name = zero == std::string::npos ? field : field.substr(0, zero);
        entry.score = readU32(bytes, at + kNameBytes);
        entries.push_back(entry);
    }
}

bool CTopTenTable::save(const std::string& path) const {
    std::string out;
    writeU32(out, static_cast<uint32_t>(entries.size()));
    for (const CTopTenEntry& entry : entries) {
        std::string name = entry.name.substr(0, kNameBytes - 1);
        name.resize(kNameBytes, '\0');
        out += name;
        writeU32(out, entry.score);
    }
    return KFile::writeAtomic(path, out);
}

void CTopTenTable::fillDefaults() {
    entries.clear();
    for (uint32_t score : {100000u, 80000u, 50000u, 30000u, 20000u, 15000u, 10000u, 6000u, 3000u, 1500u})
        entries.push_back({"TS", score});
}
