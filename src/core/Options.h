#pragma once
#include "Singleton.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

// The player's settings, each kept in a small text file of "KEY value" lines: game.cfg and controls.cfg in
// the per-user folder (read once at start-up, never written), audio.cfg and video.cfg in the active
// profile's folder (read at start-up and on every profile change, written by the options screens).
// A missing file is never an error: the file's defaults apply and nothing is written.

// The rules every reader follows: CR LF and LF both end a line; a line longer than 4095 characters comes in
// pieces, each handled as a line; the first word (from the first character that is not a blank up to the
// next blank, the line end included) must equal a key exactly; its value is the decimal integer after it.
// onKey gets the index of the matching key and the value; a matching line whose number does not parse is
// skipped, so the value it would have set keeps its previous value. False when the file cannot be read.
bool readOptionFile(const std::string& path, std::initializer_list<const char*> keys,
                    const std::function<void(size_t key, int32_t value)>& onKey);

// The per-user folder ("<documents>\clinic") and a file in it, as the game builds them ("\" separators).
std::string userFolderPath();
std::string userFilePath(const std::string& name);
// A file in the active profile's folder; ends the program when no profile is active.
std::string profileFilePath(const std::string& name);
// Deletes what writes of the game's own player files, killed before their rename, left in the per-user
// folder and the profile folders; nothing else there is touched. Run by the start-up before any reader.
void removeLeftoverPlayerTemporaries();

// game.cfg: the difficulty (which chooses the folder of level files) and the hints flag of CGlobals.
class CGameOptions : public CSingleton<CGameOptions> {
public:
    void load();
    // The folder name follows 0, 1 and 2; any other value is stored but keeps the folder as it was.
    void setDifficulty(uint8_t value);
    uint8_t difficulty() const { return difficultyValue; }
    std::string levelFolder() const { return levelFolderName; }

private:
    // Medium from the start, so a game.cfg without a valid "DIF" still finds its levels.
    uint8_t difficultyValue = 1;
    std::string levelFolderName = "medium";
};

// controls.cfg: five key codes that nothing else reads.
class CControlOptions : public CSingleton<CControlOptions> {
public:
    // A missing file gives the arrow keys; a file that lacks a key keeps the constructor's letter code.
    void load(const std::string& path);

    uint16_t up = 119;    // w
    uint16_t down = 115;  // s
    uint16_t left = 97;   // a
    uint16_t right = 100; // d
    uint16_t shoot = 32;  // blank
};

// audio.cfg of the active profile: the sound and music switches and volumes. Volumes are stored as read
// (no range check); the kit clamps them at the device.
class CAudioOptions : public CSingleton<CAudioOptions> {
public:
    void load();
    // Writes the four lines atomically; when that fails the old file stays and nothing is reported.
    void save();
    // Pushes the volumes to the application's sound manager, when there is one.
    void apply();

    void loadFrom(const std::string& path);
    bool saveTo(const std::string& path) const;

    int32_t soundVolume() const { return soundVolumeValue; }
    int32_t musicVolume() const { return musicVolumeValue; }
    bool soundOn() const { return soundOnValue; }
    bool musicOn() const { return musicOnValue; }
    void setSoundVolume(int32_t volume) { soundVolumeValue = volume; }
    void setMusicVolume(int32_t volume) { musicVolumeValue = volume; }

private:
    int32_t soundVolumeValue = 100;
    int32_t musicVolumeValue = 100;
    bool soundOnValue = true;
    bool musicOnValue = true;
};

// video.cfg of the active profile: the full-screen flag.
class CVideoOptions : public CSingleton<CVideoOptions> {
public:
    void load();
    void save();
    // Switches the game window (when there is one) and hides the system pointer again.
    void apply();

    void loadFrom(const std::string& path);
    bool saveTo(const std::string& path) const;

    bool isFullscreen() const { return fullscreen; }
    void setFullscreen(bool on) { fullscreen = on; }

private:
    bool fullscreen = true;
};
