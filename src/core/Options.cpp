/*
 * Reads and writes small option files whose lines hold a key, a blank and a whole number.
 * readOptionFile cuts the text into pieces, handlePiece matches the key, parseValue reads the
 * number, and a callback of the loading class stores it. Defaults are set only when the file
 * cannot be read; a key absent from a readable file leaves its field as it was. The audio and
 * video files lie in the active profile's folder, so their load() and save() need the profile
 * manager to exist. For these two, apply() is the separate step that hands loaded values to the
 * sound manager or the window.
 */
#include "Options.h"

#include "GameContext.h"
#include "Logger.h"
#include "Profiles.h"
#include "SoundManager.h"
#include "Timing.h"

#include <KMouse.h>
#include <KPaths.h>
#include <KWindow.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The reader's line buffer held 4096 bytes: a longer line arrives in pieces of at most this many characters.
constexpr size_t kPieceLength = 4095;

// Unlike std::isspace, this does not depend on the locale and accepts negative char values.
bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The decimal integer after the key, as "%s %d" reads it: white space, an optional sign, at least one digit.
bool parseValue(const std::string& line, size_t from, int32_t& value) {
    while (from < line.size() && isCSpace(line[from]))
        ++from;
    std::string rest = line.substr(from);
    if (rest.empty()) return false;
    const char* start = rest.c_str();
    char* end = nullptr;
    long long v = std::strtoll(start, &end, 10);
    // No digits were read, as with "abc" or a lone "-": value stays untouched and the caller skips
    // its callback. Text after the digits is ignored, so "75abc" gives 75.
    if (end == start) return false;
    value = static_cast<int32_t>(v);
    return true;
}

void handlePiece(std::string piece, std::initializer_list<const char*> keys,
                 const std::function<void(size_t, int32_t)>& onKey) {
    // The line is a C string: a zero byte ends it.
    size_t zero = piece.find('\0');
    if (zero != std::string::npos) piece.resize(zero);
    // Only blanks separate the key from what surrounds it. A tab or line break directly after the
    // key belongs to the word, which then matches nothing.
    size_t begin = piece.find_first_not_of(' ');
    if (begin == std::string::npos) return;
    size_t end = piece.find(' ', begin);
    if (end == std::string::npos) end = piece.size();
    std::string word = piece.substr(begin, end - begin);
    size_t index = 0;
    // The position of the key in the list is what the callback receives, so reordering a list
    // means changing its callback too. Matching is exact and case-sensitive.
    for (const char* key : keys) {
        if (word == key) {
            int32_t value = 0;
            if (parseValue(piece, end, value)) onKey(index, value);
            return;
        }
        ++index;
    }
}

} // namespace

// Returns false only when the file cannot be read; unknown keys and unusable values are passed
// over. A key that occurs twice reaches the callback twice, so the later value stands.
bool readOptionFile(const std::string& path, std::initializer_list<const char*> keys,
                    const std::function<void(size_t key, int32_t value)>& onKey) {
    std::string text;
    if (!KFile::readText(path, text)) return false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t newline = text.find('\n', pos);
        // The line break stays with its line, so a piece is never empty and pos moves on in every
        // round. A last line without a break ends at the end of the text.
        size_t lineEnd = newline == std::string::npos ? text.size() : newline + 1;
        // A line of 5000 bytes, its break included, becomes pieces of 4095 and 905 bytes, and the
        // second is searched for a key like a line of its own.
        size_t pieceEnd = std::min(lineEnd, pos + kPieceLength);
        handlePiece(text.substr(pos, pieceEnd - pos), keys, onKey);
        pos = pieceEnd;
    }
    return true;
}

std::string userFolderPath() {
    return KPaths::getUserFolder() + "\\clinic";
}

std::string userFilePath(const std::string& name) {
    return userFolderPath() + "\\" + name;
}

std::string profileFilePath(const std::string& name) {
    CProfileManager* profiles = gameContext ? gameContext->profileManager() : nullptr;
    // fatalExit does not return, so profiles is not null below.
    if (!profiles) fatalExit("AktiviProfil not found:(", -1);
    return userFolderPath() + "\\" + profiles->activeProfileFolder() + "\\" + name;
}

void removeLeftoverPlayerTemporaries() {
    // Every file the game writes by replacing it: the per-user folder's own and each profile folder's.
    const std::string folder = userFolderPath();
    KFile::removeLeftoverTemporaries(
        folder, {"profiles.txt", "lastprofile.txt", CProfileManager::kPendingFileName, "top10.bin"});
    // The profile folders are named by number, from 0 up to kMaxProfiles - 1.
    for (size_t i = 0; i < CProfileManager::kMaxProfiles; ++i)
        KFile::removeLeftoverTemporaries(folder + "\\" + std::to_string(i),
                                         {"audio.cfg", "video.cfg", "save.dat"});
}

// --- game.cfg ---

void CGameOptions::setDifficulty(uint8_t value) {
    // A value above 2 is stored too, but levelFolderName then keeps its earlier text.
    difficultyValue = value;
    if (value == 0)
        levelFolderName = "easy";
    else if (value == 1)
        levelFolderName = "medium";
    else if (value == 2)
        levelFolderName = "hard";
}

void CGameOptions::load() {
    std::string path = KPaths::makeFilePath(userFilePath("game.cfg"));
    bool found = readOptionFile(path, {"DIF", "HINTS"}, [this](size_t key, int32_t value) {
        if (key == 0)
            setDifficulty(static_cast<uint8_t>(value));
        else
            CGlobals::getInstance()->hints = value != 0;
    });
    // These defaults cover an unreadable file only: one with just a DIF line leaves hints
    // unchanged.
    if (!found) {
        setDifficulty(1);
        CGlobals::getInstance()->hints = true;
    }
}

// --- controls.cfg ---

void CControlOptions::load(const std::string& path) {
    bool found =
        readOptionFile(path, {"LEFT", "RIGHT", "UP", "DOWN", "SHOOT"}, [this](size_t key, int32_t value) {
            // The array follows the order of the key list above: "UP" is key 2 and lands in
            // fields[2], which is up.
            uint16_t* fields[] = {&left, &right, &up, &down, &shoot};
            *fields[key] = static_cast<uint16_t>(value);
        });
    if (!found) {
        // The Windows virtual-key codes of the arrow keys and the space bar.
        up = 38;
        down = 40;
        left = 37;
        right = 39;
        shoot = 32;
    }
}

// --- audio.cfg ---

void CAudioOptions::load() {
    // The path is built anew on each call, so it follows whichever profile is active at that
    // moment.
    loadFrom(KPaths::makeFilePath(profileFilePath("audio.cfg")));
}

void CAudioOptions::loadFrom(const std::string& path) {
    CLogger::getInstance()->log("Trying to open audio config...." + path);
    bool found =
        readOptionFile(path, {"SOUND", "MUSIC", "SOUNDVOL", "MUSICVOL"}, [this](size_t key, int32_t value) {
            switch (key) {
            case 0:
                soundOnValue = value != 0;
                break;
            case 1:
                musicOnValue = value != 0;
                break;
            case 2:
                soundVolumeValue = value;
                break;
            default:
                musicVolumeValue = value;
                break;
            }
        });
    if (!found) {
        soundOnValue = true;
        musicOnValue = true;
        soundVolumeValue = 100;
        musicVolumeValue = 100;
    }
}

void CAudioOptions::save() {
    saveTo(KPaths::makeFilePath(profileFilePath("audio.cfg")));
}

// The keys must match those in loadFrom. The last line has no line break, which the reader
// accepts.
bool CAudioOptions::saveTo(const std::string& path) const {
    std::string text = "SOUND " + boolToString(soundOnValue) + "\r\n" + "MUSIC " +
                       boolToString(musicOnValue) + "\r\n" + "SOUNDVOL " +
                       signedIntToString(soundVolumeValue) + "\r\n" + "MUSICVOL " +
                       signedIntToString(musicVolumeValue);
    return KFile::writeAtomic(path, text);
}

void CAudioOptions::apply() {
    // Without an application object or a sound manager this does nothing, and the values stay
    // stored here. Only the volumes are passed on, not the two on/off flags.
    CSoundManager* sounds = gameContext ? gameContext->soundManager() : nullptr;
    if (!sounds) return;
    sounds->setMusicVolume(musicVolumeValue);
    sounds->setSoundVolume(soundVolumeValue);
}

// --- video.cfg ---

void CVideoOptions::load() {
    loadFrom(KPaths::makeFilePath(profileFilePath("video.cfg")));
}

void CVideoOptions::loadFrom(const std::string& path) {
    bool found =
        readOptionFile(path, {"FULLSCREEN"}, [this](size_t, int32_t value) { fullscreen = value != 0; });
    // A readable file without a usable FULLSCREEN line does not get here and keeps the earlier
    // setting.
    if (!found) fullscreen = true;
}

void CVideoOptions::save() {
    saveTo(KPaths::makeFilePath(profileFilePath("video.cfg")));
}

bool CVideoOptions::saveTo(const std::string& path) const {
    return KFile::writeAtomic(path, "FULLSCREEN " + boolToString(fullscreen) + "\r\n");
}

void CVideoOptions::apply() {
    // The window may still be null; the pointer is hidden in either case.
    if (gameWindow) gameWindow->setFullScreen(fullscreen);
    KMouse::hidePointer();
}
