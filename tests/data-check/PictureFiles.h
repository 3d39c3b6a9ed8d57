#pragma once
// Reading what the data checks need straight from the files: picture sizes from PNG, JPEG and TGA
// headers, and the pixels of an uncompressed TGA. No codec involved.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace data_check {

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The size a picture file declares, or nothing for a file that is missing or not a PNG, JPEG or TGA.
std::optional<PictureSize> pictureSize(const std::string& path);

// A 32-bit uncompressed TGA: straight RGBA, rows top first.
struct TgaPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    uint8_t alphaAt(int x, int y) const { return rgba[(size_t(y) * width + x) * 4 + 3]; }
};
std::optional<TgaPixels> readTga(const std::string& path);

std::string readFile(const std::string& path);
bool startsWith(const std::string& bytes, const std::string& prefix);

} // namespace data_check
