/*
 * Checks the sound tables and the manager that is filled from them. The table tests cover the key
 * lists and the file name each key resolves to; the manager tests register clips and tracks, then
 * follow what plays, what is logged and how far the loading bar moves. Playing depends on the
 * sound and music switches in the shared audio options, so tests set those before they expect a
 * clip to start. Options, loading screen, play recorder and debug switch outlive a single test,
 * which is why the fixture resets them around each one.
 */
#include "support/Harness.h"

#include <KAudioClip.h>
#include <KPaths.h>
#include <app/LoadingScreen.h>
#include <core/Logger.h>
#include <core/Options.h>
#include <core/SharedFlags.h>
#include <core/SoundManager.h>
#include <core/SoundTables.h>

#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;

// Full path of a clip in the test data. A name with no file behind it, such as "missing.ogg",
// serves to make a load fail.
std::string fixture(const std::string& name) {
    return testing_support::testDataDir() + "/sfx/" + name;
}

TEST(SoundTables, EveryKeyIsRegisteredOnceInOrder) {
    const auto& keys = gameSoundKeys();
    ASSERT_EQ(keys.size(), 263u);
    EXPECT_EQ(keys.front(), "CURED");
    EXPECT_EQ(keys[69], "CROWD_MEDIUM"); // between the goose's two angry voices
    EXPECT_EQ(keys.back(), "CUSTOMER_APPEAR");
    std::set<std::string> unique(keys.begin(), keys.end());
    EXPECT_EQ(unique.size(), keys.size());
    // Collecting the names in a set drops the repeats, so its size counts distinct files: 263 keys
    // less 22 shared names leaves 241.
    std::set<std::string> files;
    for (const std::string& key : keys) {
        std::string file = soundFileName(key);
        EXPECT_FALSE(file.empty()) << key;
        files.insert(file);
    }
    // 22 pairs of voice keys share one file.
    EXPECT_EQ(files.size(), 263u - 22u);

    // Order matters here as well, since the rows are compared by position.
    const auto& music = gameMusicKeys();
    ASSERT_EQ(music.size(), 6u);
    const char* expected[][2] = {{"classic", "music_general.ogg"}, {"kids", "music_kids.ogg"},
                                 {"jungle", "music_jungle.ogg"},   {"sanatory", "music_asylum.ogg"},
                                 {"menu", "music_menu.ogg"},       {"map", "music_map.ogg"}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_STREQ(music[i].key, expected[i][0]);
        EXPECT_STREQ(music[i].file, expected[i][1]);
    }
}

TEST(SoundTables, KeysResolveToTheirExactFileNames) {
    // By the voice rule a key gets the "customer_" prefix and lower case, a final 1 disappears and
    // a final 2 turns into "_alt": EXITANGRY_BEAR2 gives customer_exitangry_bear_alt.ogg. The
    // exceptions are voices whose two keys share one file or whose name departs from that pattern.
    // A key outside the tables, including a known one in the wrong letter case, gives an empty
    // name.
    const char* cases[][2] = {
        // plain keys: the key in lower case
        {"CURED", "cured.ogg"},
        {"THROW", "throw.ogg"},
        {"CROWD_MEDIUM", "crowd_medium.ogg"},
        {"CUSTOMER_ESCAPES_ALT", "customer_escapes_alt.ogg"},
        {"CITY2", "city2.ogg"},
        // word keys: each word capitalised
        {"AIRPLANE", "Airplane.ogg"},
        {"DOCTOR_DELIVERS_PRESCRIPTS", "Doctor_Delivers_Prescripts.ogg"},
        {"CLICK_BUTTON", "Click_Button.ogg"},
        {"DR_USES_STETHOSCOPE", "Dr_Uses_Stethoscope.ogg"},
        {"CUSTOMER_APPEAR", "Customer_Appear.ogg"},
        {"GOAL", "Goal.ogg"},
        // voices by rule
        {"EXITANGRY_BEAR1", "customer_exitangry_bear.ogg"},
        {"EXITANGRY_BEAR2", "customer_exitangry_bear_alt.ogg"},
        {"EXITHAPPY_SIDEB2", "customer_exithappy_sideb_alt.ogg"},
        {"PANIC_SQUIR1", "customer_panic_squir.ogg"},
        {"MEDS_HORSE2", "customer_meds_horse_alt.ogg"},
        {"MEDS_ELEPHANT1", "customer_meds_eleph.ogg"},
        // voice exceptions
        {"EXITANGRY_IRIS1", "customer_exitangry_iris_alt.ogg"},
        {"EXITANGRY_IRIS2", "customer_exitangry_iris_alt.ogg"},
        {"EXITANGRY_SHING2", "customer_exitangry_shing.ogg"},
        {"EXITHAPPY_ELEPHANT1", "customer_exithappy_eleph.ogg"},
        {"EXITHAPPY_ELEPHANT2", "customer_exithappy_eleph_alt.ogg"},
        {"EXITHAPPY_LEPER2", "customer_exithappy_leper.ogg"},
        {"PANIC_BEAR2", "customer_panic_bear.ogg"},
        {"PANIC_HORSE2", "customer_panic_horse.ogg"},
        {"MEDS_HIVES2", "customer_meds_hives.ogg"},
        {"MEDS_ELEPHANT2", "customer_meds_eleph_alt.ogg"},
        // named one by one
        {"PHOTOFLASH", "flash.ogg"},
        {"MALE_YUCK2", "customer_male_yuck_2.ogg"},
        {"FEMALE_YUCK2", "customer_female_yuck2.ogg"},
        {"CHILD_YUCK2B", "customer_child_yuck2_alt.ogg"},
        {"MALE_YUCK", "customer_male_yuck_alt.ogg"},
        {"CHILD_SLEEP1", "customer_child_sleep.ogg"},
        {"FEMALE_SLEEP2", "customer_female_sleep_alt.ogg"},
        // not the game's keys
        {"ILL1", ""},
        {"click_button", ""},
        {"EXITANGRY_BEAR3", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(soundFileName(c[0]), c[1]) << c[0];
}

// Makes a temporary folder current for one test, so that log.txt, named without a folder, lands
// there. Members are initialised in order before the constructor body runs, so the old folder is
// noted before the change. The destructor body goes back before the temporary folder's own
// destructor runs.
struct InFolder {
    testing_support::TempDir dir;
    std::string old = fs::current_path().string();
    InFolder() { fs::current_path(dir.path()); }
    ~InFolder() { fs::current_path(old); }
};

struct SoundManagerTest : testing::Test {
    void SetUp() override {
        CAudioOptions::deleteInstance();
        // The loading screen is one shared instance, so progress and caption left by an earlier
        // test would otherwise be visible to this one.
        CLoadingScreen::getInstance()->setProgress(0.0f);
        CLoadingScreen::getInstance()->setCaption("");
    }
    void TearDown() override {
        // A test's recorder holds a reference to a vector local to that test, so it must not stay
        // installed after the test body has returned.
        KAudioClip::setPlayRecorder(nullptr);
        debugSwitch = false;
    }
    // Sets the switches the way audio.cfg does.
    void switches(bool sound, bool music) {
        // The folder lives only until this function returns, so the options have to be read from
        // the file before then.
        testing_support::TempDir dir;
        dir.write("audio.cfg",
                  std::string("SOUND ") + (sound ? "1" : "0") + "\nMUSIC " + (music ? "1" : "0"));
        CAudioOptions::getInstance()->loadFrom(dir.file("audio.cfg"));
    }
};

TEST_F(SoundManagerTest, RegistrationFillsTheLoadingBarsSecondHalfAndLogsMissingFiles) {
    InFolder here;
    debugSwitch = true;
    CSoundManager sounds;
    // The bar is set from the number of sounds registered before this one, as 0.5 + n / 537.5: the
    // first sound shows exactly 0.5, the second about 0.5019.
    sounds.loadSound(here.dir.file("throw.ogg"), "THROW");
    EXPECT_FLOAT_EQ(CLoadingScreen::getInstance()->progress(), 0.5f);
    EXPECT_EQ(CLoadingScreen::getInstance()->caption(), "LOADING");
    sounds.loadSound(fixture("beep.ogg"), "CLICK");
    EXPECT_FLOAT_EQ(CLoadingScreen::getInstance()->progress(), 0.5f + 1.0f / 537.5f);
    debugSwitch = false;

    // The missing file is logged once; its record is kept and plays nothing.
    std::string log = here.dir.read("log.txt");
    std::string warning = "Warning! Sound " + here.dir.file("throw.ogg") + " not loaded.\r\n";
    // Searching backwards from position 0 can only match at the very start, so this demands that
    // the log begins with the warning. The next search starts at 1 and would find a second copy.
    EXPECT_EQ(log.rfind(warning, 0), 0u) << log;
    EXPECT_EQ(log.find(warning, 1), std::string::npos);
    ASSERT_EQ(sounds.soundList.size(), 2u);
    EXPECT_EQ(sounds.soundList[0].key, "THROW");
    EXPECT_EQ(sounds.registeredCount, 2);
    // The switches are turned on only now: registering does not need them, playing does.
    switches(true, true);
    sounds.playSound("THROW");
    sounds.playSound("CLICK");
    EXPECT_FALSE(sounds.soundList[0].clip->isPlaying());
    EXPECT_TRUE(sounds.soundList[1].clip->isPlaying());
}

// Registered together, sounds end as registered one by one: in order, the missing file logged once and kept
// silent, the bar at the last sound begun.
TEST_F(SoundManagerTest, SoundsRegisteredTogetherEndAsOneByOne) {
    InFolder here;
    debugSwitch = true;
    CSoundManager sounds;
    // One sound goes in alone first, so the batch has to continue the count from 1 instead of
    // starting again at 0.
    sounds.loadSound(fixture("beep.ogg"), "FIRST");
    sounds.loadSounds({{fixture("tune.ogg"), "TUNE"},
                       {here.dir.file("throw.ogg"), "THROW"},
                       {fixture("beep.ogg"), "CLICK"}});
    debugSwitch = false;
    // Four sounds are registered, so the last one has three before it and the bar stands at 0.5 +
    // 3 / 537.5, about 0.5056.
    EXPECT_FLOAT_EQ(CLoadingScreen::getInstance()->progress(), 0.5f + 3.0f / 537.5f);
    EXPECT_EQ(CLoadingScreen::getInstance()->caption(), "LOADING");
    const std::string log = here.dir.read("log.txt");
    const std::string warning = "Warning! Sound " + here.dir.file("throw.ogg") + " not loaded.\r\n";
    // Unlike the test above, this one accepts the warning anywhere in the log, then looks for a
    // second copy from one character past the first.
    EXPECT_NE(log.find(warning), std::string::npos) << log;
    EXPECT_EQ(log.find(warning, log.find(warning) + 1), std::string::npos);
    ASSERT_EQ(sounds.soundList.size(), 4u);
    const char* keys[] = {"FIRST", "TUNE", "THROW", "CLICK"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(sounds.soundList[i].key, keys[i]);
    EXPECT_EQ(sounds.soundList[1].clip->path(), fixture("tune.ogg"));
    EXPECT_EQ(sounds.registeredCount, 4);
    switches(true, true);
    sounds.playSound("THROW");
    sounds.playSound("CLICK");
    // The silent record still takes its place at index 2, so the sounds after a missing file keep
    // their positions.
    EXPECT_FALSE(sounds.soundList[2].clip->isPlaying());
    EXPECT_TRUE(sounds.soundList[3].clip->isPlaying());
}

TEST_F(SoundManagerTest, TheGameTablesRegisterEverySoundThenTheMusicFromDataSfx) {
    testing_support::TempDir program;
    // The folder is left empty: every sound file is missing, yet each key must still get its
    // record.
    fs::create_directories(program.file("data/sfx"));
    std::string savedModule = KPaths::modulePath();
    KPaths::setModulePath(program.path());
    CSoundManager sounds;
    registerGameSounds(sounds);
    // The module path is global to the program, so it is put back as soon as registration is done;
    // the records already hold their full paths.
    KPaths::setModulePath(savedModule);

    // Sounds and music share one counter: 263 + 6 = 269. The bar does not follow it through the
    // music, as the check further down still finds the value of the last sound.
    EXPECT_EQ(sounds.registeredCount, 269);
    ASSERT_EQ(sounds.soundList.size(), 263u);
    ASSERT_EQ(sounds.musicList.size(), 6u);
    EXPECT_EQ(sounds.soundList[1].key, "AIRPLANE");
    EXPECT_EQ(sounds.soundList[1].clip->path(), program.file("data/sfx/Airplane.ogg"));
    EXPECT_EQ(sounds.musicList[3].key, "sanatory");
    EXPECT_EQ(sounds.musicList[3].path, program.file("data/sfx/music_asylum.ogg"));
    // The last of the 263 sounds shows about 0.987.
    EXPECT_NEAR(CLoadingScreen::getInstance()->progress(), 0.5f + 262.0f / 537.5f, 1e-6);
    EXPECT_EQ(sounds.musicClip(), nullptr); // nothing is streamed before it plays
}

TEST_F(SoundManagerTest, SoundsPlayByExactKeyWhileSoundIsOn) {
    std::vector<std::string> played;
    // The recorder receives the path of each clip that starts, which makes both the order and the
    // absence of plays testable.
    KAudioClip::setPlayRecorder([&](const std::string& path) { played.push_back(path); });
    CSoundManager sounds;
    sounds.loadSound(fixture("beep.ogg"), "CLICK_BUTTON");
    sounds.loadSound(fixture("tune.ogg"), "PANIC_BEAR1");
    sounds.loadSound(fixture("tune.ogg"), "PANIC_BEAR2");

    switches(true, true);
    // Of these six calls three play. "click_button" differs in letter case, and "ILL1" and
    // "EXITING_GOOD" were never registered; such keys are passed over without an error.
    for (const char* key :
         {"CLICK_BUTTON", "click_button", "ILL1", "EXITING_GOOD", "PANIC_BEAR2", "CLICK_BUTTON"})
        sounds.playSound(key);
    EXPECT_EQ(played,
              (std::vector<std::string>{fixture("beep.ogg"), fixture("tune.ogg"), fixture("beep.ogg")}));
    EXPECT_TRUE(sounds.soundList[0].clip->isPlaying());
    EXPECT_FALSE(sounds.soundList[1].clip->isPlaying()); // each key has a clip of its own

    sounds.stopAllSounds();
    for (auto& record : sounds.soundList)
        EXPECT_FALSE(record.clip->isPlaying());

    played.clear();
    // With sound off and music on, a registered key must not even reach the recorder.
    switches(false, true);
    sounds.playSound("CLICK_BUTTON");
    EXPECT_TRUE(played.empty());
}

TEST_F(SoundManagerTest, MusicReplacesTheTrackOnlyWhileMusicIsOn) {
    CSoundManager sounds;
    sounds.addMusic(fixture("tune.ogg"), "menu");
    sounds.addMusic(fixture("beep.ogg"), "map");
    EXPECT_EQ(sounds.registeredCount, 2);

    switches(true, false);
    sounds.playMusic("menu");
    // The request is dropped and not remembered: the clip is created by the first playMusic that
    // finds music on.
    EXPECT_EQ(sounds.musicClip(), nullptr);

    switches(false, true); // sound off does not silence the music
    sounds.playMusic("menu");
    ASSERT_NE(sounds.musicClip(), nullptr);
    // The pointer is kept to show below that a change of track reuses the same object.
    KAudioClip* clip = sounds.musicClip();
    EXPECT_EQ(clip->path(), fixture("tune.ogg"));
    sounds.setMusicVolume(35);
    EXPECT_EQ(clip->volume(), 35);

    sounds.playMusic("map");
    EXPECT_EQ(sounds.musicClip(), clip); // one clip; the track in it is replaced
    EXPECT_EQ(clip->path(), fixture("beep.ogg"));
    EXPECT_TRUE(clip->isPlaying());
    // Replacing the track must end the thread that streamed the old one; a count of 2 here would
    // mean that it was left running.
    EXPECT_EQ(KAudioClip::liveStreamThreads(), 1);

    sounds.playMusic("jungle"); // not registered: the track goes on
    switches(true, false);
    sounds.playMusic("menu"); // music off: the track goes on
    EXPECT_EQ(clip->path(), fixture("beep.ogg"));
}

TEST_F(SoundManagerTest, SoundVolumeReachesEveryClip) {
    CSoundManager sounds;
    sounds.setMusicVolume(20); // no music clip yet: nothing to do
    sounds.loadSound(fixture("beep.ogg"), "A");
    sounds.loadSound(fixture("missing.ogg"), "B");
    // The volume goes through as given, even above 100, and also reaches "B", whose file is
    // missing but whose record still owns a clip.
    sounds.setSoundVolume(150);
    for (auto& record : sounds.soundList)
        EXPECT_EQ(record.clip->volume(), 150);
}

TEST_F(SoundManagerTest, DestroyingTheManagerStopsTheMusicThread) {
    {
        // The inner scope ends the manager's life before the count is read. The count must already
        // be 0 at that point, so the destructor may not return while the streaming thread still
        // counts as live.
        CSoundManager sounds;
        sounds.addMusic(fixture("tune.ogg"), "menu");
        switches(true, true);
        sounds.playMusic("menu");
    }
    EXPECT_EQ(KAudioClip::liveStreamThreads(), 0);
}

} // namespace
