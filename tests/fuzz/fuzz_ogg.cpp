// Ogg Vorbis files as the sound clips read them: a sample decoded whole, and a music stream read in refills,
// rewound for a loop and for a fresh start.
#include "support/FuzzSupport.h"

#include <KPaths.h>

#include <KOggDecoder.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace fuzzing {

namespace {
// The rate of the game's sound device.
constexpr int kRate = 44100;
} // namespace

void setUp() {}

void writeSeeds(const std::string& folder) {
    // The shortest sounds of the data set (spoken words among them), a music loop and the test tones of other
    // rates and channel counts.
    namespace fs = std::filesystem;
    std::vector<fs::path> sounds;
    for (const fs::directory_entry& e : fs::directory_iterator(KPaths::makeFilePath("data\\sfx")))
        sounds.push_back(e.path());
    std::sort(sounds.begin(), sounds.end(),
              [](const fs::path& a, const fs::path& b) { return fs::file_size(a) < fs::file_size(b); });
    sounds.resize(std::min<size_t>(sounds.size(), 6));
    sounds.push_back(KPaths::makeFilePath("data\\sfx\\music_map.ogg"));
    for (const char* sub : {"/sounds", "/sfx"})
        for (const fs::directory_entry& e : fs::directory_iterator(std::string(PLUMORA_TEST_DATA_DIR) + sub))
            sounds.push_back(e.path());
    for (const fs::path& p : sounds)
        if (fs::exists(p)) writeSeed(folder, p.filename().string(), readFile(p.string()));
}

} // namespace fuzzing

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = scratchFile("sound.ogg");
    writeFile(path, std::string(reinterpret_cast<const char*>(data), size));

    std::vector<int16_t> whole;
    KOggDecoder::decodeFile(path, kRate, whole);

    KOggDecoder stream(kRate);
    if (!stream.open(path)) return 0;
    std::vector<int16_t> buffer(2 * 4096);
    // Refills until the end, as far as a minute of sound.
    for (int frames = 0; frames < 60 * kRate;) {
        const int got = stream.read(buffer.data(), 4096);
        if (got <= 0) break;
        frames += got;
    }
    stream.rewind(false);
    stream.read(buffer.data(), 4096);
    stream.rewind(true);
    stream.read(buffer.data(), 4096);
    return 0;
}
