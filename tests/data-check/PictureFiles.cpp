/*
 * Loads a whole file into memory and reads its picture header by byte position, so a size costs no
 * decoding. The size parsers each check the length before indexing and return nothing on a
 * mismatch, which lets the callers try one format after another. A file that cannot be opened
 * reads as an empty string and fails those same length checks.
 */
#include "PictureFiles.h"

#include <fstream>
#include <iterator>

namespace data_check {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool startsWith(const std::string& bytes, const std::string& prefix) {
    return bytes.size() >= prefix.size() && bytes.compare(0, prefix.size(), prefix) == 0;
}

namespace {

// Going through unsigned char keeps bytes above 0x7F positive; a negative char would spoil the
// shifts and the comparisons with 0xFF.
unsigned byteAt(const std::string& b, size_t i) {
    return static_cast<unsigned char>(b[i]);
}

std::optional<PictureSize> pngSize(const std::string& b) {
    if (b.size() < 24 || !startsWith(b, "\x89PNG\r\n\x1a\n") || b.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    auto be32 = [&](size_t i) {
        return int(byteAt(b, i) << 24 | byteAt(b, i + 1) << 16 | byteAt(b, i + 2) << 8 | byteAt(b, i + 3));
    };
    return PictureSize{be32(16), be32(20)};
}

std::optional<PictureSize> jpegSize(const std::string& b) {
    if (b.size() < 4 || byteAt(b, 0) != 0xFF || byteAt(b, 1) != 0xD8) return std::nullopt;
    size_t i = 2;
    while (i + 9 < b.size()) {
        if (byteAt(b, i) != 0xFF) return std::nullopt;
        const unsigned marker = byteAt(b, i + 1);
        const size_t length = byteAt(b, i + 2) << 8 | byteAt(b, i + 3);
        // Start-of-frame markers (not DHT, JPG or DAC) carry the height and width.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return PictureSize{int(byteAt(b, i + 7) << 8 | byteAt(b, i + 8)),
                               int(byteAt(b, i + 5) << 8 | byteAt(b, i + 6))};
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // puts the next marker at 20.
        i += 2 + length;
    }
    return std::nullopt;
}

std::optional<PictureSize> tgaSize(const std::string& b) {
    if (b.size() < 18 || (byteAt(b, 2) != 2 && byteAt(b, 2) != 10)) return std::nullopt;
    return PictureSize{int(byteAt(b, 12) | byteAt(b, 13) << 8), int(byteAt(b, 14) | byteAt(b, 15) << 8)};
}

} // namespace

std::optional<PictureSize> pictureSize(const std::string& path) {
    const std::string b = readFile(path);
    if (auto s = pngSize(b)) return s;
    if (auto s = jpegSize(b)) return s;
    // TGA has no signature at its start, so the file's extension decides, and only in lower case.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".tga") == 0) return tgaSize(b);
    return std::nullopt;
}

std::optional<TgaPixels> readTga(const std::string& path) {
    const std::string b = readFile(path);
    const auto size = tgaSize(b);
    // tgaSize also accepts run-length encoded files (type 10), whose pixels cannot be indexed
    // directly.
    if (!size || byteAt(b, 2) != 2 || byteAt(b, 16) != 32) return std::nullopt;
    TgaPixels p;
    p.width = size->width;
    p.height = size->height;
    const size_t start = 18 + byteAt(b, 0);
    if (b.size() < start + size_t(p.width) * p.height * 4) return std::nullopt;
    const bool topFirst = byteAt(b, 17) & 0x20;
    p.rgba.resize(size_t(p.width) * p.height * 4);
    for (int row = 0; row < p.height; ++row) {
        // Bottom-first files are flipped: with height 4, stored row 0 lands in y 3.
        const int y = topFirst ? row : p.height - 1 - row;
        for (int x = 0; x < p.width; ++x) {
            const size_t from = start + (size_t(row) * p.width + x) * 4;
            uint8_t* to = &p.rgba[(size_t(y) * p.width + x) * 4];
            // The file stores blue, green, red, alpha.
            to[0] = uint8_t(byteAt(b, from + 2));
            to[1] = uint8_t(byteAt(b, from + 1));
            to[2] = uint8_t(byteAt(b, from));
            to[3] = uint8_t(byteAt(b, from + 3));
        }
    }
    return p;
}

} // namespace data_check
