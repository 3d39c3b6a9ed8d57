#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The named player profiles: profiles.txt (one name a line) and lastprofile.txt (the active profile's name)
// in the per-user folder. A profile's folder is its position in the list ("0" to "5"), holding its
// audio.cfg, video.cfg and save.dat. The two files are trusted to agree: a last profile that names no
// profile of the list is taken for tampering and ends the program.
class CProfileManager {
public:
    // Only the folders "0" to "5" exist, so names after the sixth are not read.
    static constexpr size_t kMaxProfiles = 6;
    // Beside the two files while save changes them: both new texts, so that a start after a kill finishes
    // the change instead of finding a list and a last profile that disagree.
    static constexpr const char* kPendingFileName = "profiles.pending";

    // Reads both files, creating them with the defaults when missing; a change of the pair that a kill
    // interrupted is finished first. 0, or -1 when a file could neither be read nor created (no profile is
    // active then).
    int load();

    // The active profile's name and folder ("0" to "5"); both end the program when no profile is active.
    std::string activeProfileName() const;
    std::string activeProfileFolder() const;

    // Makes the first profile of that name active (ends the program when there is none).
    void SetAktivniProfil(const std::string& name);
    // Writes profiles.txt and lastprofile.txt from memory; a file that cannot be written ends the program.
    // The two change as a pair, under a kill at any moment as under a failed write: when lastprofile.txt
    // fails, profiles.txt is first put back as it was.
    void save();
    // Resets every profile of that name: deletes its audio.cfg, video.cfg and save.dat, names it
    // "player" + its position counted from 1, saves, and reloads the active profile's settings.
    void resetProfile(const std::string& name);

    // The profiles menu acts on the position of the button pressed, so that two equal names (a reset can
    // make them) never activate, rename or reset each other.
    // Makes the profile at position active: writes lastprofile.txt, loads and applies its settings.
    void setActiveProfileAt(int32_t position);
    // True when the name equals any name of the list exactly (the profile's own included).
    bool isNameTaken(const std::string& name) const;
    // Gives the profile at position a new name and saves; false (nothing changed) when the name is taken,
    // empty or the position is outside the list.
    bool renameProfileAt(int32_t position, const std::string& name);
    // resetProfile for that one position.
    void resetProfileAt(int32_t position);

    int32_t activeIndex = -1;
    std::vector<std::string> names;

private:
    void clearProfileFiles(int32_t position);
    void reloadSettings();
};
