// The option files: game.cfg and controls.cfg of the per-user folder, audio.cfg and video.cfg of a profile,
// each read by the game's own loader from the same bytes. What the options screens write must read back as
// it was written.
#include "support/FuzzSupport.h"

#include <KPaths.h>
#include <core/Options.h>

#include <cstdlib>
#include <iterator>

namespace fuzzing {

void setUp() {}

void writeSeeds(const std::string& folder) {
    TempFolder scratch;
    CAudioOptions* audio = CAudioOptions::getInstance();
    CVideoOptions* video = CVideoOptions::getInstance();
    // What the options screens write: the defaults, silence in a window, odd volumes.
    const struct {
        int32_t volume;
        bool fullscreen;
    } settings[] = {{100, true}, {0, false}, {37, true}};
    for (size_t i = 0; i < std::size(settings); ++i) {
        audio->setSoundVolume(settings[i].volume);
        audio->setMusicVolume(100 - settings[i].volume);
        audio->saveTo(scratch.file("audio.cfg"));
        writeSeed(folder, "audio" + std::to_string(i), readFile(scratch.file("audio.cfg")));
        video->setFullscreen(settings[i].fullscreen);
        video->saveTo(scratch.file("video.cfg"));
        writeSeed(folder, "video" + std::to_string(i), readFile(scratch.file("video.cfg")));
    }
    // The two files nothing writes, as a player would leave them.
    writeSeed(folder, "game", "DIF 2\r\nHINTS 0\r\n");
    writeSeed(folder, "controls", "LEFT 37\r\nRIGHT 39\r\nUP 38\r\nDOWN 40\r\nSHOOT 32\r\n");
}

} // namespace fuzzing

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string clinic = clinicFolder();
    for (const char* name : {"game.cfg", "controls.cfg", "0/audio.cfg", "0/video.cfg"})
        writeFile(clinic + "/" + name, bytes);

    survives([&] {
        CGameOptions::getInstance()->load();
        CControlOptions::getInstance()->load(KPaths::makeFilePath(userFilePath("controls.cfg")));
        CAudioOptions* audio = CAudioOptions::getInstance();
        audio->loadFrom(clinic + "/0/audio.cfg");
        CVideoOptions* video = CVideoOptions::getInstance();
        video->loadFrom(clinic + "/0/video.cfg");

        // Whatever was read, the screens write it back and the next start must read the same settings.
        if (!audio->saveTo(clinic + "/1/audio.cfg") || !video->saveTo(clinic + "/1/video.cfg")) std::abort();
        const int32_t soundVolume = audio->soundVolume(), musicVolume = audio->musicVolume();
        const bool soundOn = audio->soundOn(), musicOn = audio->musicOn(), fullscreen = video->isFullscreen();
        audio->loadFrom(clinic + "/1/audio.cfg");
        video->loadFrom(clinic + "/1/video.cfg");
        if (audio->soundVolume() != soundVolume || audio->musicVolume() != musicVolume ||
            audio->soundOn() != soundOn || audio->musicOn() != musicOn || video->isFullscreen() != fullscreen)
            std::abort();
    });
    return 0;
}
