#pragma once
// Inside the platform layer only: picture files to pixels and the back buffer to a JPEG file.
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// Pixels 0xAARRGGBB, row by row from the top.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

enum class PictureFormat { Unknown, Png, Jpeg, Jpeg2000Stream, Jpeg2000File, Tga, Bmp };

// By content (magic bytes) first; a file without a known signature goes by its extension (name compared
// without regard to letter case); a file that has neither is tried as TGA, the one format without magic.
PictureFormat detectPictureFormat(const std::string& bytes, const std::string& fileName);

// False (and out untouched) on a damaged or unsupported file; never reads outside the bytes.
bool decodePicture(const std::string& bytes, const std::string& fileName, DecodedPicture& out);

bool decodePng(const std::string& bytes, DecodedPicture& out);
bool decodeJpeg(const std::string& bytes, DecodedPicture& out);
bool decodeJpeg2000(const std::string& bytes, bool fileFormat, DecodedPicture& out);
bool decodeTga(const std::string& bytes, DecodedPicture& out);
bool decodeBmp(const std::string& bytes, DecodedPicture& out);

// Baseline JPEG of opaque pixels; false when the encoder fails.
bool encodeJpeg(const uint32_t* argb, int width, int height, int quality, std::string& out);

// Low quality: each pixel reduced to 16 bits, 4444 when the picture has any transparency, else 565.
void reduceTo16Bit(std::vector<uint32_t>& argb);

} // namespace kit
