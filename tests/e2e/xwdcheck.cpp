// Reads X window dumps (xwd) for the end-to-end tests:
//   xwdcheck flat FILE                   exit 0 when the picture is not one flat colour, 1 when it is
//   xwdcheck differ FILE1 FILE2 X Y W H  exit 0 when the two pictures differ inside the rectangle, 1 if not
// Exit 2 on a file that cannot be read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Pixel (x, y) is at rgb[y * width + x], without padding between rows.
struct Picture {
    int width = 0;
    int height = 0;
    // 0x00RRGGBB, row by row.
    std::vector<uint32_t> rgb;
};

// Reads a big-endian number; the caller makes sure that four bytes exist from the given offset on.
uint32_t be32(const std::vector<unsigned char>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
}

// The value of a mask's bits, scaled to 0..255.
uint32_t channel(uint32_t pixel, uint32_t mask) {
    // A zero mask has no lowest bit, so the search below would not end.
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1u))
        ++shift;
    // Expects the bits of the mask to be adjacent. With 0xF800 the shift is 11 and max 31, so a
    // field of 16 becomes 16 * 255 / 31 = 131.
    const uint32_t max = mask >> shift;
    return ((pixel & mask) >> shift) * 255u / max;
}

// Leaves the picture untouched when it returns false, since all checks come before the first write
// to it.
bool readXwd(const std::string& path, Picture& out) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Covers every header field read below, the last of which ends at byte 80.
    if (b.size() < 100) return false;
    const uint32_t headerSize = be32(b, 0);
    const uint32_t version = be32(b, 4);
    const uint32_t width = be32(b, 16), height = be32(b, 20);
    const uint32_t byteOrder = be32(b, 28);
    const uint32_t bitsPerPixel = be32(b, 44);
    const uint32_t bytesPerLine = be32(b, 48);
    const uint32_t redMask = be32(b, 56), greenMask = be32(b, 60), blueMask = be32(b, 64);
    const uint32_t colours = be32(b, 76);
    if (version != 7 || (bitsPerPixel != 32 && bitsPerPixel != 24) || width == 0 || height == 0) return false;
    // The pixels follow the header and the colour table, which takes 12 bytes an entry.
    const size_t data = size_t(headerSize) + size_t(colours) * 12;
    if (b.size() < data + size_t(bytesPerLine) * height) return false;
    out.width = int(width);
    out.height = int(height);
    out.rgb.resize(size_t(width) * height);
    const size_t bytes = bitsPerPixel / 8;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = &b[data + size_t(y) * bytesPerLine + x * bytes];
            uint32_t v = 0;
            // Puts the pixel together from its lowest byte up. Bytes 11 22 33 00 give 0x00332211
            // with byte order 0 and 0x11223300 otherwise.
            for (size_t i = 0; i < bytes; ++i) {
                const uint32_t byte = byteOrder == 0 ? p[i] : p[bytes - 1 - i];
                v |= byte << (8 * i);
            }
            out.rgb[size_t(y) * width + x] =
                channel(v, redMask) << 16 | channel(v, greenMask) << 8 | channel(v, blueMask);
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "flat" && argc == 3) {
        Picture p;
        if (!readXwd(argv[2], p)) return 2;
        // The first pixel that departs from the top-left one settles it.
        for (uint32_t v : p.rgb)
            if (v != p.rgb[0]) return 0;
        std::fprintf(stderr, "one flat colour %06x\n", p.rgb[0]);
        return 1;
    }
    if (mode == "differ" && argc == 8) {
        Picture a, b;
        if (!readXwd(argv[2], a) || !readXwd(argv[3], b)) return 2;
        // Pictures of different sizes count as different, whatever the rectangle.
        if (a.width != b.width || a.height != b.height) return 0;
        const int x0 = std::atoi(argv[4]), y0 = std::atoi(argv[5]);
        const int w = std::atoi(argv[6]), h = std::atoi(argv[7]);
        // The rectangle is clipped to the picture. One that lies wholly outside compares nothing
        // and so gives exit 1.
        for (int y = y0; y < y0 + h && y < a.height; ++y)
            for (int x = x0; x < x0 + w && x < a.width; ++x)
                if (x >= 0 && y >= 0 && a.rgb[size_t(y) * a.width + x] != b.rgb[size_t(y) * b.width + x])
                    return 0;
        std::fprintf(stderr, "no difference inside %d,%d %dx%d\n", x0, y0, w, h);
        return 1;
    }
    std::fprintf(stderr, "usage: xwdcheck flat FILE | xwdcheck differ FILE1 FILE2 X Y W H\n");
    return 2;
}
