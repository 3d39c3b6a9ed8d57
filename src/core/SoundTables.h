#pragma once
#include <string>
#include <vector>

class CSoundManager;

// The game's sound and music keys and the files in "data\sfx\" that they play.

// The 263 sound keys, in registration order.
const std::vector<std::string>& gameSoundKeys();
// The file name a sound key plays ("EXITANGRY_BEAR2" -> "customer_exitangry_bear_alt.ogg"); empty for a
// key that is not one of the game's.
std::string soundFileName(const std::string& key);

struct MusicKey {
    const char* key;
    const char* file;
};
// The 6 music keys, in registration order.
const std::vector<MusicKey>& gameMusicKeys();

// Registers every sound and then every music track with the manager, with absolute paths made from
// "data\sfx\" (the start-up applies the audio options and the caption afterwards).
void registerGameSounds(CSoundManager& manager);
