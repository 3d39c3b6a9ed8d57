#pragma once
// Sound synthesis and Ogg Vorbis encoding for the sound effects and the music loops.
#include <filesystem>
#include <string>
#include <vector>

namespace datagen {

constexpr int kSampleRate = 44100;

// Interleaved samples in -1..1.
struct Audio {
    int channels = 1;
    std::vector<float> samples;
};

// Encodes through a temporary file renamed over `path`. Returns false with `error` set on failure.
bool writeOgg(const Audio& audio, const std::filesystem::path& path, std::string& error);

// One short effect of a kind ("chime", "buzz", "whoosh" ...) at a pitch in Hz lasting about `ms`.
// Unknown kinds give a plain tone. `seed` varies noise between files.
Audio synthesize(const std::string& kind, double pitch, int ms, unsigned seed);

// A looping tune: notes like "C4", "F#5" or "-" (rest), each one beat, at `tempo` beats a minute;
// "instrument" chooses the lead's sound and may end in "+drums".
Audio composeMusic(double tempo, const std::string& instrument, const std::vector<std::string>& notes);

// Speaks `words` with espeak-ng (pitch 0..99, speed in words a minute). Returns false when the
// program is missing or fails; `scratch` is a temporary file it may use.
bool speak(const std::string& words, int pitch, int speed, const std::filesystem::path& scratch, Audio& out);

} // namespace datagen
