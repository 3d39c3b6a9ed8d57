// Pictures of every format the kit reads (PNG, JPEG, JPEG 2000 stream and file, TGA, BMP), loaded as the
// sprites load them, in both qualities, then drawn. The first byte of an input chooses the file's name
// extension, which decides the format of a file without a known signature; the rest is the file.
#include "support/FuzzSupport.h"

#include <KGraphic.h>
#include <KPaths.h>
#include <KWindow.h>
#include <core/GameContext.h>

#include <KPictureCodecs.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace fuzzing {

namespace {
const char* const kExtensions[] = {".png", ".jpg", ".j2k", ".jp2", ".tga", ".bmp", ".jpf", ".jpeg"};

std::string withExtension(size_t extension, const std::string& bytes) {
    return std::string(1, static_cast<char>(extension)) + bytes;
}
size_t extensionOf(const std::string& file) {
    const std::string ext = std::filesystem::path(file).extension().string();
    for (size_t i = 0; i < std::size(kExtensions); ++i)
        if (ext == kExtensions[i]) return i;
    return 0;
}

// A little-endian value of n bytes.
std::string le(uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
}
} // namespace

void setUp() {
    openGameWindow();
}

void writeSeeds(const std::string& folder) {
    // The smallest pictures of each format in the data set, and the fixtures of the picture tests.
    namespace fs = std::filesystem;
    std::vector<fs::path> pictures;
    for (const fs::directory_entry& e : fs::directory_iterator(KPaths::makeFilePath("data\\gfx")))
        if (e.is_regular_file()) pictures.push_back(e.path());
    for (const fs::directory_entry& e :
         fs::directory_iterator(std::string(PLUMORA_TEST_DATA_DIR) + "/pictures"))
        pictures.push_back(e.path());
    std::sort(pictures.begin(), pictures.end(),
              [](const fs::path& a, const fs::path& b) { return fs::file_size(a) < fs::file_size(b); });
    std::map<std::string, int> taken;
    for (const fs::path& p : pictures) {
        const std::string ext = p.extension().string();
        if (ext == ".avi" || ext == ".xml" || taken[ext]++ >= 3) continue;
        writeSeed(folder, p.filename().string(),
                  withExtension(extensionOf(p.string()), readFile(p.string())));
    }
    // What the game writes: the back buffer saved as a JPEG.
    std::vector<uint32_t> pixels(40 * 30);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    std::string jpeg;
    if (kit::encodeJpeg(pixels.data(), 40, 30, 90, jpeg))
        writeSeed(folder, "backbuffer.jpg", withExtension(1, jpeg));
    // A 2 x 2 BMP of 32-bit pixels, bottom row first.
    std::string bmp = "BM" + le(54 + 16, 4) + le(0, 4) + le(54, 4) + le(40, 4) + le(2, 4) + le(2, 4) +
                      le(1, 2) + le(32, 2) + le(0, 4) + le(16, 4) + le(2835, 4) + le(2835, 4) + le(0, 4) +
                      le(0, 4);
    for (uint32_t v : {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x80FFFFFFu})
        bmp += le(v, 4);
    writeSeed(folder, "small.bmp", withExtension(5, bmp));
}

} // namespace fuzzing

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string path =
        scratchFile(std::string("picture") + kExtensions[data[0] % std::size(kExtensions)]);
    writeFile(path, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

    for (bool quality : {true, false}) {
        KGraphic picture;
        if (!picture.loadPicture(path, quality)) continue;
        const float w = static_cast<float>(picture.width()), h = static_cast<float>(picture.height());
        picture.blitRect(0, 0, w, h, 0, 0);
        picture.blitAlphaRect(0, 0, w, h, 10, 10, true, false);
        picture.blitAlphaRectFx(0, 0, w, h, 20, 20, 30.0f, 1.5f, 0.5f);
        gameWindow->flipBackBuffer(true, true);
    }
    return 0;
}
