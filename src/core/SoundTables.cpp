/*
 * Maps sound and music keys to file names and hands the whole set to the sound manager. A constant
 * table holds the sound keys in registration order with a naming kind for each; soundFileName
 * finds a key's row and takes the explicit name if there is one, then tries the patient voice
 * pattern, then applies the row's plain rule. registerGameSounds walks the key list, turns the
 * names into paths, loads the sounds in one call and then adds the music tracks one by one. The
 * key lists are built on first use, so no set-up call is needed.
 */
#include "SoundTables.h"

#include "SoundManager.h"

#include <KPaths.h>

#include <cctype>
#include <cstdint>

namespace {

// How a key's file is named: the key in lower case ("CURED" -> "cured.ogg"), the key's words capitalised
// ("DOCTOR_DELIVERS_PRESCRIPTS" -> "Doctor_Delivers_Prescripts.ogg"), or a name that follows no rule. A
// patient voice FAMILY_WORD1 plays "customer_family_word.ogg", FAMILY_WORD2 the same with "_alt", unless its
// row names its file.
enum FileNaming : uint8_t { kLowerCase, kCapitalisedWords, kNamed };

// A row written as just {"CURED"} takes the defaults below: lower-case naming and a null file.
// Voice rows can be as short, since their pattern is recognised from the key itself and not from
// anything in the row.
struct SoundKeyRow {
    // Has to be unique: gameSoundKeys would list a repeated key twice, while soundFileName stops
    // at the first row and would give both the first row's file.
    const char* key;
    // For a voice key this matters only when it is kNamed; the other two kinds give way to the
    // voice pattern.
    FileNaming naming = kLowerCase;
    // Must be set when naming is kNamed, because soundFileName builds a std::string from it
    // without a check and a null pointer there is undefined behaviour. It is returned as it
    // stands, so it has to include the extension. The other kinds ignore it.
    const char* file = nullptr;
};

// Every sound key in registration order, with its file.
const SoundKeyRow kSoundKeys[] = {
    {"CURED"},
    {"AIRPLANE", kCapitalisedWords},
    {"ILL"},
    {"EXIT"},
    {"THROW"},
    {"TAKESHEETS"},
    {"RECOLOR"},
    {"NEWUPGRADE"},
    {"MEDSREADY"},
    {"DRINKDONE"},
    {"VIRUSALERT"},
    {"SPRAYVIRUS"},
    {"LEVELCLOSED"},
    {"SPEEDY"},
    {"CHAIN2"},
    {"CHAIN3"},
    {"CHAIN4"},
    {"CLICK"},
    {"KIDSLAUGH"},
    {"COLLECT"},
    {"NONO"},
    {"JASPERAPPEARS"},
    {"JASPERFUNNY"},
    {"PRESSUREMAX"},
    {"LEVELDONE"},
    {"COUGH"},
    {"VIRUSSPAWN"},
    {"NEWPATIENT"},
    {"PHOTOFLASH", kNamed, "flash.ogg"},
    {"PHOTOCLICK"},
    {"EXITANGRY_BEAR1"},
    {"EXITANGRY_BEAR2"},
    {"EXITANGRY_CAT1"},
    {"EXITANGRY_CAT2"},
    {"EXITANGRY_COW1"},
    {"EXITANGRY_COW2"},
    {"EXITANGRY_HAY1"},
    {"EXITANGRY_HAY2"},
    {"EXITANGRY_HIVES1"},
    {"EXITANGRY_HIVES2"},
    {"EXITANGRY_IRIS1", kNamed, "customer_exitangry_iris_alt.ogg"},
    {"EXITANGRY_IRIS2"},
    {"EXITANGRY_LEPER1"},
    {"EXITANGRY_LEPER2"},
    {"EXITANGRY_NAPOL1"},
    {"EXITANGRY_NAPOL2"},
    {"EXITANGRY_PEAR1"},
    {"EXITANGRY_PEAR2"},
    {"EXITANGRY_PELVIS1"},
    {"EXITANGRY_PELVIS2"},
    {"EXITANGRY_POLKA1"},
    {"EXITANGRY_POLKA2"},
    {"EXITANGRY_SHING1"},
    {"EXITANGRY_SHING2", kNamed, "customer_exitangry_shing.ogg"},
    {"EXITANGRY_SHRUNK1"},
    {"EXITANGRY_SHRUNK2", kNamed, "customer_exitangry_shrunk.ogg"},
    {"EXITANGRY_SIDEB1"},
    {"EXITANGRY_SIDEB2"},
    {"EXITANGRY_SQUIR1"},
    {"EXITANGRY_SQUIR2"},
    {"EXITANGRY_SWIM1"},
    {"EXITANGRY_SWIM2"},
    {"EXITANGRY_BABOON1"},
    {"EXITANGRY_BABOON2", kNamed, "customer_exitangry_baboon.ogg"},
    {"EXITANGRY_CHICK1"},
    {"EXITANGRY_CHICK2", kNamed, "customer_exitangry_chick.ogg"},
    {"EXITANGRY_ELEPHANT1"},
    {"EXITANGRY_ELEPHANT2", kNamed, "customer_exitangry_elephant.ogg"},
    {"EXITANGRY_GOOSE1"},
    {"CROWD_MEDIUM"},
    {"CROWD_SMALL"},
    {"EXITANGRY_GOOSE2", kNamed, "customer_exitangry_goose.ogg"},
    {"EXITANGRY_HORSE1"},
    {"EXITANGRY_HORSE2", kNamed, "customer_exitangry_horse.ogg"},
    {"EXITHAPPY_BEAR1"},
    {"EXITHAPPY_BEAR2", kNamed, "customer_exithappy_bear.ogg"},
    {"EXITHAPPY_CAT1"},
    {"EXITHAPPY_CAT2"},
    {"EXITHAPPY_COW1"},
    {"EXITHAPPY_COW2"},
    {"EXITHAPPY_HAY1"},
    {"EXITHAPPY_HAY2"},
    {"EXITHAPPY_HIVES1"},
    {"EXITHAPPY_HIVES2"},
    {"EXITHAPPY_IRIS1"},
    {"EXITHAPPY_IRIS2"},
    {"EXITHAPPY_LEPER1"},
    {"EXITHAPPY_LEPER2", kNamed, "customer_exithappy_leper.ogg"},
    {"EXITHAPPY_NAPOL1"},
    {"EXITHAPPY_NAPOL2"},
    {"EXITHAPPY_PEAR1"},
    {"EXITHAPPY_PEAR2"},
    {"EXITHAPPY_PELVIS1"},
    {"EXITHAPPY_PELVIS2"},
    {"EXITHAPPY_POLKA1"},
    {"EXITHAPPY_POLKA2"},
    {"EXITHAPPY_SHING1"},
    {"EXITHAPPY_SHING2"},
    {"EXITHAPPY_SHRUNK1"},
    {"EXITHAPPY_SHRUNK2", kNamed, "customer_exithappy_shrunk.ogg"},
    {"EXITHAPPY_SIDEB1"},
    {"EXITHAPPY_SIDEB2"},
    {"EXITHAPPY_SQUIR1"},
    {"EXITHAPPY_SQUIR2"},
    {"EXITHAPPY_SWIM1"},
    {"EXITHAPPY_SWIM2"},
    {"EXITHAPPY_BABOON1"},
    {"EXITHAPPY_BABOON2"},
    {"EXITHAPPY_CHICK1"},
    {"EXITHAPPY_CHICK2"},
    {"EXITHAPPY_ELEPHANT1", kNamed, "customer_exithappy_eleph.ogg"},
    {"EXITHAPPY_ELEPHANT2", kNamed, "customer_exithappy_eleph_alt.ogg"},
    {"EXITHAPPY_GOOSE1"},
    {"EXITHAPPY_GOOSE2"},
    {"EXITHAPPY_HORSE1"},
    {"EXITHAPPY_HORSE2"},
    {"PANIC_BEAR1"},
    {"PANIC_BEAR2", kNamed, "customer_panic_bear.ogg"},
    {"PANIC_CAT1"},
    {"PANIC_CAT2"},
    {"PANIC_COW1"},
    {"PANIC_COW2", kNamed, "customer_panic_cow.ogg"},
    {"PANIC_HAY1"},
    {"PANIC_HAY2"},
    {"PANIC_HIVES1"},
    {"PANIC_HIVES2", kNamed, "customer_panic_hives.ogg"},
    {"PANIC_IRIS1"},
    {"PANIC_IRIS2"},
    {"PANIC_LEPER1"},
    {"PANIC_LEPER2"},
    {"PANIC_NAPOL1"},
    {"PANIC_NAPOL2"},
    {"PANIC_PEAR1"},
    {"PANIC_PEAR2"},
    {"PANIC_PELVIS1"},
    {"PANIC_PELVIS2"},
    {"PANIC_POLKA1"},
    {"PANIC_POLKA2"},
    {"PANIC_SHING1"},
    {"PANIC_SHING2", kNamed, "customer_panic_shing.ogg"},
    {"PANIC_SHRUNK1"},
    {"PANIC_SHRUNK2"},
    {"PANIC_SIDEB1"},
    {"PANIC_SIDEB2"},
    {"PANIC_SQUIR1"},
    {"PANIC_SQUIR2"},
    {"PANIC_SWIM1"},
    {"PANIC_SWIM2"},
    {"PANIC_BABOON1"},
    {"PANIC_BABOON2", kNamed, "customer_panic_baboon.ogg"},
    {"PANIC_CHICK1"},
    {"PANIC_CHICK2", kNamed, "customer_panic_chick.ogg"},
    {"PANIC_ELEPHANT1"},
    {"PANIC_ELEPHANT2", kNamed, "customer_panic_elephant.ogg"},
    {"PANIC_GOOSE1"},
    {"PANIC_GOOSE2", kNamed, "customer_panic_goose.ogg"},
    {"PANIC_HORSE1"},
    {"PANIC_HORSE2", kNamed, "customer_panic_horse.ogg"},
    {"MEDS_BEAR1"},
    {"MEDS_BEAR2"},
    {"MEDS_CAT1"},
    {"MEDS_CAT2"},
    {"MEDS_COW1"},
    {"MEDS_COW2"},
    {"MEDS_HAY1"},
    {"MEDS_HAY2"},
    {"MEDS_HIVES1"},
    {"MEDS_HIVES2", kNamed, "customer_meds_hives.ogg"},
    {"MEDS_IRIS1"},
    {"MEDS_IRIS2"},
    {"MEDS_LEPER1"},
    {"MEDS_LEPER2"},
    {"MEDS_NAPOL1"},
    {"MEDS_NAPOL2"},
    {"MEDS_PEAR1"},
    {"MEDS_PEAR2"},
    {"MEDS_PELVIS1"},
    {"MEDS_PELVIS2"},
    {"MEDS_POLKA1"},
    {"MEDS_POLKA2"},
    {"MEDS_SHING1"},
    {"MEDS_SHING2"},
    {"MEDS_SHRUNK1"},
    {"MEDS_SHRUNK2", kNamed, "customer_meds_shrunk.ogg"},
    {"MEDS_SIDEB1"},
    {"MEDS_SIDEB2"},
    {"MEDS_SQUIR1"},
    {"MEDS_SQUIR2"},
    {"MEDS_SWIM1"},
    {"MEDS_SWIM2"},
    {"MEDS_BABOON1"},
    {"MEDS_BABOON2"},
    {"MEDS_CHICK1"},
    {"MEDS_CHICK2"},
    {"MEDS_ELEPHANT1", kNamed, "customer_meds_eleph.ogg"},
    {"MEDS_ELEPHANT2", kNamed, "customer_meds_eleph_alt.ogg"},
    {"MEDS_GOOSE1"},
    {"MEDS_GOOSE2"},
    {"MEDS_HORSE1"},
    {"MEDS_HORSE2"},
    {"CITY1"},
    {"CITY2"},
    {"CUSTOMER_ESCAPES"},
    {"CUSTOMER_ESCAPES_ALT"},
    {"CUSTOMER_RUNS"},
    {"CUSTOMER_RUNS_ALT"},
    {"FEMALE_YUCK2", kNamed, "customer_female_yuck2.ogg"},
    {"MALE_YUCK2", kNamed, "customer_male_yuck_2.ogg"},
    {"CHILD_YUCK2", kNamed, "customer_child_yuck2.ogg"},
    {"FEMALE_YUCK2B", kNamed, "customer_female_yuck2_alt.ogg"},
    {"MALE_YUCK2B", kNamed, "customer_male_yuck_2_alt.ogg"},
    {"CHILD_YUCK2B", kNamed, "customer_child_yuck2_alt.ogg"},
    {"FEMALE_YUCK", kNamed, "customer_female_yuck_alt.ogg"},
    {"MALE_YUCK", kNamed, "customer_male_yuck_alt.ogg"},
    {"CHILD_YUCK", kNamed, "customer_child_yuck_alt.ogg"},
    {"CHILD_SLEEP1", kNamed, "customer_child_sleep.ogg"},
    {"CHILD_SLEEP2", kNamed, "customer_child_sleep_alt.ogg"},
    {"MALE_SLEEP1", kNamed, "customer_male_sleep.ogg"},
    {"MALE_SLEEP2", kNamed, "customer_male_sleep_alt.ogg"},
    {"FEMALE_SLEEP1", kNamed, "customer_female_sleep.ogg"},
    {"FEMALE_SLEEP2", kNamed, "customer_female_sleep_alt.ogg"},
    {"BAND_PLAYS"},
    {"DOCTOR_DELIVERS_PRESCRIPTS", kCapitalisedWords},
    {"ACTIVATE_BUTTON", kCapitalisedWords},
    {"BANANA_DELIVER", kCapitalisedWords},
    {"BANANA_PICKUP", kCapitalisedWords},
    {"BAND_READY", kCapitalisedWords},
    {"BED_BREAKS", kCapitalisedWords},
    {"BED_FIXED", kCapitalisedWords},
    {"BED_REPAIRMAN", kCapitalisedWords},
    {"BOOK_DELIVER", kCapitalisedWords},
    {"BOOK_PICKUP", kCapitalisedWords},
    {"CLICK_BUTTON", kCapitalisedWords},
    {"DR_DUMP_HAMPER", kCapitalisedWords},
    {"DR_MAKES_BED", kCapitalisedWords},
    {"DR_USES_STETHOSCOPE", kCapitalisedWords},
    {"DRINK_DELIVER", kCapitalisedWords},
    {"DRINK_PICKUP", kCapitalisedWords},
    {"EXPERT", kCapitalisedWords},
    {"GOAL", kCapitalisedWords},
    {"LEVEL_BAD", kCapitalisedWords},
    {"LEVEL_GOOD", kCapitalisedWords},
    {"LEVEL_NORMAL", kCapitalisedWords},
    {"MAP_DOT", kCapitalisedWords},
    {"MONKEY_APPEARS", kCapitalisedWords},
    {"MONKEY_DEFEATED", kCapitalisedWords},
    {"PANEL_APPEAR", kCapitalisedWords},
    {"PANEL_DISAPPEAR", kCapitalisedWords},
    {"PARENTS_APPEAR", kCapitalisedWords},
    {"PARENTS_VISIT", kCapitalisedWords},
    {"PERK_ACTIVATE", kCapitalisedWords},
    {"PHARMACY_PLACE", kCapitalisedWords},
    {"PHARMACY_SEARCH", kCapitalisedWords},
    {"PHARMACY_TAKE", kCapitalisedWords},
    {"SPRAY_PICKUP", kCapitalisedWords},
    {"SPRAY_USE", kCapitalisedWords},
    {"SWITCH_SCREEN", kCapitalisedWords},
    {"TOY_DELIVER", kCapitalisedWords},
    {"TOY_PICKUP", kCapitalisedWords},
    {"VIRUS_ALARM", kCapitalisedWords},
    {"CUSTOMER_CUFF_GOOD", kCapitalisedWords},
    {"CUSTOMER_CUFF_BAD", kCapitalisedWords},
    {"CUSTOMER_APPEAR", kCapitalisedWords},
};

// The patient voices' families and words.
const char* const kVoiceFamilies[] = {"EXITANGRY", "EXITHAPPY", "PANIC", "MEDS"};
// A new patient's word must be added here as well as in the rows above. Without it the voice
// pattern does not recognise the key, and a row such as {"PANIC_ZEBRA1"} would resolve to
// "panic_zebra1.ogg" instead of "customer_panic_zebra.ogg". The order of the words does not affect
// the result.
const char* const kVoiceWords[] = {"BEAR",  "CAT",  "COW",    "HAY",   "HIVES",    "IRIS",   "LEPER",
                                   "NAPOL", "PEAR", "PELVIS", "POLKA", "SHING",    "SHRUNK", "SIDEB",
                                   "SQUIR", "SWIM", "BABOON", "CHICK", "ELEPHANT", "GOOSE",  "HORSE"};

// Works on a copy, byte by byte. The cast to unsigned char is needed because std::tolower is
// undefined for negative values other than EOF, which a plain char can hold.
std::string lower(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Lowers the whole key first, then raises the first letter of each word, so "BED_FIXED" becomes
// "bed_fixed" and then "Bed_Fixed". The underscores stay, and the caller adds the extension.
std::string capitalisedWords(const std::string& key) {
    std::string out = lower(key);
    // Starts true because no underscore comes before the first word.
    bool wordStart = true;
    for (char& c : out) {
        if (wordStart) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Set after the character has been handled, so an underscore marks the one that follows
        // it.
        wordStart = c == '_';
    }
    return out;
}

// "customer_<family>_<word>[_alt].ogg" for a voice key, empty for any other key.
std::string voiceFile(const std::string& key) {
    // Tries every family with every word. The stems all differ and a key must be exactly one
    // character longer than its stem, so at most one pair can match and the order of the loops is
    // irrelevant.
    for (const char* family : kVoiceFamilies) {
        for (const char* word : kVoiceWords) {
            std::string stem = std::string(family) + "_" + word;
            // The length test leaves room for just the variant digit, which makes key.back() below
            // that digit. "EXITANGRY_BEAR2" has 15 characters and its stem "EXITANGRY_BEAR" 14, so
            // it passes; "EXITANGRY_BEAR" alone or with "12" after it does not. An empty key fails
            // here too, before back() is called on it.
            if (key.size() != stem.size() + 1 || key.compare(0, stem.size(), stem) != 0) continue;
            std::string base = "customer_" + lower(family) + "_" + lower(word);
            // Variant 1 is the plain recording: "MEDS_COW1" gives "customer_meds_cow.ogg".
            if (key.back() == '1') return base + ".ogg";
            // Variant 2 adds the suffix: "MEDS_COW2" gives "customer_meds_cow_alt.ogg". With
            // another last character neither test holds, the loops run out and the key counts as
            // no voice.
            if (key.back() == '2') return base + "_alt.ogg";
        }
    }
    // Empty tells soundFileName to go on with the row's own naming kind.
    return {};
}

} // namespace

// The list is made by the lambda on the first call and kept in a static, so later calls cost
// nothing and the returned reference stays valid while the program runs.
const std::vector<std::string>& gameSoundKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> list;
        // Follows the table's order, which thereby becomes the order in which registerGameSounds
        // passes the sounds on. Moving a row moves its registration.
        for (const SoundKeyRow& row : kSoundKeys)
            list.emplace_back(row.key);
        return list;
    }();
    return keys;
}

// Searches the table from the top and resolves the first row with this key. The order of the tests
// inside the loop decides which rule wins when more than one could apply.
std::string soundFileName(const std::string& key) {
    for (const SoundKeyRow& row : kSoundKeys) {
        if (key != row.key) continue;
        // Comes before the voice pattern so that a row can overrule it: "PANIC_COW2" would give
        // "customer_panic_cow_alt.ogg" by pattern, but its row names "customer_panic_cow.ogg", the
        // same file that "PANIC_COW1" plays.
        if (row.naming == kNamed) return row.file;
        // Has to be tried before the plain rules, since voice rows carry the default kLowerCase.
        // Otherwise "PANIC_CAT1" would end up as "panic_cat1.ogg".
        std::string voice = voiceFile(key);
        if (!voice.empty()) return voice;
        // "MAP_DOT" gives "Map_Dot.ogg".
        if (row.naming == kCapitalisedWords) return capitalisedWords(key) + ".ogg";
        // What remains is kLowerCase, where digits and underscores are kept: "CROWD_SMALL" gives
        // "crowd_small.ogg" and "CHAIN2" gives "chain2.ogg".
        return lower(key) + ".ogg";
    }
    // Reached for a key without a row, including one in the wrong case such as "cured".
    // registerGameSounds never gets here, as its keys come from the same table.
    return {};
}

// Music files are listed in full because the keys do not lead to them by rule: "sanatory" plays
// "music_asylum.ogg" and "classic" plays "music_general.ogg". The entries point to string
// literals, so copies of a MusicKey stay valid.
const std::vector<MusicKey>& gameMusicKeys() {
    static const std::vector<MusicKey> keys = {
        {"classic", "music_general.ogg"}, {"kids", "music_kids.ogg"}, {"jungle", "music_jungle.ogg"},
        {"sanatory", "music_asylum.ogg"}, {"menu", "music_menu.ogg"}, {"map", "music_map.ogg"},
    };
    return keys;
}

void registerGameSounds(CSoundManager& manager) {
    // Gathered first because loadSounds takes the complete list in one call; each element pairs a
    // path with its key, in that order.
    std::vector<CSoundManager::SoundFile> sounds;
    for (const std::string& key : gameSoundKeys())
        sounds.push_back({KPaths::makeFilePath("data\\sfx\\" + soundFileName(key)), key});
    manager.loadSounds(sounds);
    // Unlike the sounds, tracks are handed over singly. The std::string around the folder is
    // needed because music.file is a char pointer, and two char pointers cannot be added.
    for (const MusicKey& music : gameMusicKeys())
        manager.addMusic(KPaths::makeFilePath(std::string("data\\sfx\\") + music.file), music.key);
}
