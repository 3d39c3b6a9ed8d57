/*
 * Tests the game, control, audio and video options: how their files are parsed, what a missing
 * file or key means, what is written back and where settings are applied. Each kind of option is a
 * single shared instance, so the fixture drops all of them before each test. Most tests load and
 * save by explicit path. Calling load() or save() on audio and video options instead goes through
 * the active profile of the global application object, which the last two tests set up and clear
 * again.
 */
#include "support/UserFiles.h"

#include <KAudioClip.h>
#include <KWindow.h>
#include <app/GameApp.h>
#include <core/Options.h>
#include <core/Profiles.h>
#include <core/SoundManager.h>
#include <core/Timing.h>

namespace {

struct OptionsTest : testing::Test {
    UserFiles files;
    // The hints flag lives in the globals and not in an option object, so dropping the instances
    // would not reset it.
    void SetUp() override {
        CGameOptions::deleteInstance();
        CControlOptions::deleteInstance();
        CAudioOptions::deleteInstance();
        CVideoOptions::deleteInstance();
        CGlobals::getInstance()->hints = true;
    }
    CAudioOptions* audio() { return CAudioOptions::getInstance(); }
};

struct AudioValues {
    bool soundOn, musicOn;
    int32_t soundVolume, musicVolume;
};

// Loads the text on top of the given starting values and returns what the options hold afterwards.
// A field that still equals its starting value was left alone by the text.
AudioValues audioFrom(const UserFiles& files, const std::string& text, AudioValues before) {
    files.write("audio.cfg", text);
    CAudioOptions::deleteInstance();
    CAudioOptions* a = CAudioOptions::getInstance();
    // Start from known values so that "kept" is visible.
    a->setSoundVolume(before.soundVolume);
    a->setMusicVolume(before.musicVolume);
    // The two switches are set through a file of their own. It has no volume lines, so the volumes
    // set just above survive its loading.
    files.write("before.cfg", std::string("SOUND ") + (before.soundOn ? "1" : "0") + "\nMUSIC " +
                                  (before.musicOn ? "1" : "0"));
    // The order matters: the text under test must come second, so that its lines win over the
    // starting values.
    a->loadFrom(files.path("before.cfg"));
    a->loadFrom(files.path("audio.cfg"));
    return {a->soundOn(), a->musicOn(), a->soundVolume(), a->musicVolume()};
}

TEST_F(OptionsTest, OptionLinesAreMatchedByTheirFirstWordAndParsedAsDecimal) {
    // Sound off and volumes of 50 and 60 differ from the defaults of on and 100, so falling back
    // to defaults cannot pass for keeping a value.
    const AudioValues before{false, true, 50, 60};
    struct Case {
        const char* text;
        AudioValues expected;
    } cases[] = {
        {"SOUND 1\r\nMUSIC 0\r\nSOUNDVOL 40\r\nMUSICVOL 7", {true, false, 40, 7}}, // CR LF, last line bare
        {"SOUND 5", {true, true, 50, 60}},                                         // any non-zero is on
        {"SOUNDVOL 150\n", {false, true, 150, 60}},                                // stored unchanged
        {"SOUNDVOL -5\n", {false, true, -5, 60}},
        {"SOUNDVOL 1\nSOUNDVOL 2\n", {false, true, 2, 60}},       // the last line wins
        {"   SOUNDVOL 30 and the rest\n", {false, true, 30, 60}}, // leading blanks, trailing text
        {"SOUNDVOL 12abc\n", {false, true, 12, 60}},
        {"SOUNDVOL x\nMUSIC x\n", {false, true, 50, 60}}, // unparsable keeps the value
        {"SOUNDVOL\n", {false, true, 50, 60}},            // nothing after the key
        {"SOUNDVOL", {false, true, 50, 60}},
        {"sound 1\nSoundVol 9\n", {false, true, 50, 60}},                 // case-sensitive
        {"SOUNDVOL\t30\n", {false, true, 50, 60}},                        // only a blank ends the word
        {"SOUNDVOLUME 30\nVOL 3\n", {false, true, 50, 60}},               // whole word only
        {"# SOUNDVOL 30\n\n\r\n   \nMUSICVOL 8\n", {false, true, 50, 8}}, // other lines ignored
    };
    for (const Case& c : cases) {
        AudioValues got = audioFrom(files, c.text, before);
        EXPECT_EQ(got.soundOn, c.expected.soundOn) << c.text;
        EXPECT_EQ(got.musicOn, c.expected.musicOn) << c.text;
        EXPECT_EQ(got.soundVolume, c.expected.soundVolume) << c.text;
        EXPECT_EQ(got.musicVolume, c.expected.musicVolume) << c.text;
    }
}

TEST_F(OptionsTest, ALineLongerThan4095CharactersIsReadInPieces) {
    // The first piece ends after 4095 characters; what follows is a line of its own.
    std::string first = "SOUNDVOL 11 ";
    // "SOUNDVOL 11 " has 12 characters, so 4083 fillers bring the piece to exactly 4095, and
    // MUSICVOL becomes the first word of the next piece.
    first += std::string(4095 - first.size(), 'x');
    files.write("audio.cfg", first + "MUSICVOL 77 tail\r\n");
    audio()->loadFrom(files.path("audio.cfg"));
    EXPECT_EQ(audio()->soundVolume(), 11);
    EXPECT_EQ(audio()->musicVolume(), 77);

    // A key that starts one character later does not begin a piece and is not seen.
    files.write("audio.cfg", first + "xMUSICVOL 5\n");
    // The second piece now begins with "xMUSICVOL", which is not a known word, so the 77 from the
    // first load stays.
    audio()->loadFrom(files.path("audio.cfg"));
    EXPECT_EQ(audio()->musicVolume(), 77);
}

TEST_F(OptionsTest, MissingFilesGiveEachFilesDefaults) {
    CGameOptions* game = CGameOptions::getInstance();
    // Values other than the defaults are set first, so that the load has something to put back.
    game->setDifficulty(0);
    CGlobals::getInstance()->hints = false;
    game->load();
    EXPECT_EQ(game->difficulty(), 1);
    EXPECT_EQ(game->levelFolder(), "medium");
    EXPECT_TRUE(CGlobals::getInstance()->hints);

    CControlOptions* controls = CControlOptions::getInstance();
    // With no file at all the keys get these codes. A file that exists but lacks a key gives other
    // codes for the four directions, as the controls test below shows.
    controls->load(files.path("controls.cfg"));
    EXPECT_EQ(controls->up, 38);
    EXPECT_EQ(controls->down, 40);
    EXPECT_EQ(controls->left, 37);
    EXPECT_EQ(controls->right, 39);
    EXPECT_EQ(controls->shoot, 32);

    // Sets all four values away from their defaults before the missing file is loaded, so each one
    // must be reset and not merely kept.
    files.write("audio.cfg", "SOUND 0\nMUSIC 0\nSOUNDVOL 3\nMUSICVOL 4");
    audio()->loadFrom(files.path("audio.cfg"));
    audio()->loadFrom(files.path("0/audio.cfg"));
    EXPECT_TRUE(audio()->soundOn());
    EXPECT_TRUE(audio()->musicOn());
    EXPECT_EQ(audio()->soundVolume(), 100);
    EXPECT_EQ(audio()->musicVolume(), 100);

    CVideoOptions* video = CVideoOptions::getInstance();
    video->setFullscreen(false);
    video->loadFrom(files.path("0/video.cfg"));
    EXPECT_TRUE(video->isFullscreen());
}

TEST_F(OptionsTest, GameCfgChoosesTheLevelFolderAndHints) {
    // startDifficulty is set before loading and shows what a file without a usable DIF line leaves
    // in place. With "DIF 3" the number is stored, but the folder remains "hard" from the starting
    // value 2. With "DIF 257", 257 - 256 = 1 selects "medium".
    struct Case {
        const char* text;
        uint8_t startDifficulty;
        uint8_t difficulty;
        const char* folder;
        bool hints;
    } cases[] = {
        {"DIF 2\r\nHINTS 0\r\n", 1, 2, "hard", false},
        {"DIF 0\n", 1, 0, "easy", true},
        {"HINTS 0\n", 1, 1, "medium", false}, // no DIF: the medium the game starts with
        {"DIF 3\n", 2, 3, "hard", true},      // not 0, 1 or 2: the folder stays
        {"DIF 257\n", 0, 1, "medium", true},  // taken modulo 256
        {"DIF\nDIF1\ndif 0\n", 1, 1, "medium", true},
        {"HINTS 7\n", 1, 1, "medium", true},
    };
    for (const Case& c : cases) {
        // A fresh instance for each case keeps the folder chosen by the previous case from leaking
        // in.
        CGameOptions::deleteInstance();
        CGameOptions* game = CGameOptions::getInstance();
        game->setDifficulty(c.startDifficulty);
        CGlobals::getInstance()->hints = true;
        files.write("game.cfg", c.text);
        game->load();
        EXPECT_EQ(game->difficulty(), c.difficulty) << c.text;
        EXPECT_EQ(game->levelFolder(), c.folder) << c.text;
        EXPECT_EQ(CGlobals::getInstance()->hints, c.hints) << c.text;
    }
}

TEST_F(OptionsTest, ControlsCfgKeepsTheLetterCodesForKeysItLacks) {
    files.write("controls.cfg", "UP 87\r\n");
    CControlOptions* controls = CControlOptions::getInstance();
    controls->load(files.path("controls.cfg"));
    EXPECT_EQ(controls->up, 87);
    EXPECT_EQ(controls->down, 115);
    EXPECT_EQ(controls->left, 97);
    EXPECT_EQ(controls->right, 100);
    EXPECT_EQ(controls->shoot, 32);

    // The lines may come in any order. 65539 - 65536 = 3 is what remains of the DOWN value in 16
    // bits.
    files.write("controls.cfg", "LEFT 1\nRIGHT 2\nDOWN 65539\nSHOOT 4\n");
    controls->load(files.path("controls.cfg"));
    EXPECT_EQ(controls->left, 1);
    EXPECT_EQ(controls->right, 2);
    EXPECT_EQ(controls->down, 3); // stored as 16 bits
    EXPECT_EQ(controls->shoot, 4);
}

TEST_F(OptionsTest, AudioAndVideoFilesAreWrittenExactlyAndReadBack) {
    // Loading a file that does not exist sets the defaults, which gives the save below known
    // contents.
    audio()->loadFrom(files.path("0/none.cfg"));
    ASSERT_TRUE(audio()->saveTo(files.path("0/audio.cfg")));
    // The last audio line has no line end, while the video file further down does end with CR LF.
    EXPECT_EQ(files.read("0/audio.cfg"), "SOUND 1\r\nMUSIC 1\r\nSOUNDVOL 100\r\nMUSICVOL 100");

    files.write("0/audio.cfg", "SOUND 0\nMUSIC 1\nSOUNDVOL 150\nMUSICVOL 0\n");
    audio()->loadFrom(files.path("0/audio.cfg"));
    // Only the music volume is changed, so the other three values must pass through load and save
    // untouched, including the 150 above the default of 100.
    audio()->setMusicVolume(37);
    ASSERT_TRUE(audio()->saveTo(files.path("0/audio.cfg")));
    EXPECT_EQ(files.read("0/audio.cfg"), "SOUND 0\r\nMUSIC 1\r\nSOUNDVOL 150\r\nMUSICVOL 37");
    // A new instance makes sure that the values checked next come from the file and not from
    // memory.
    CAudioOptions::deleteInstance();
    audio()->loadFrom(files.path("0/audio.cfg"));
    EXPECT_FALSE(audio()->soundOn());
    EXPECT_TRUE(audio()->musicOn());
    EXPECT_EQ(audio()->soundVolume(), 150);
    EXPECT_EQ(audio()->musicVolume(), 37);

    CVideoOptions* video = CVideoOptions::getInstance();
    video->setFullscreen(false);
    ASSERT_TRUE(video->saveTo(files.path("0/video.cfg")));
    EXPECT_EQ(files.read("0/video.cfg"), "FULLSCREEN 0\r\n");
    video->setFullscreen(true);
    video->loadFrom(files.path("0/video.cfg"));
    EXPECT_FALSE(video->isFullscreen());
}

TEST_F(OptionsTest, AFailedWriteLeavesTheOldFileAndNoTemporaryBehind) {
    files.write("0/audio.cfg", "SOUNDVOL 5");
    // A folder standing where the file should go makes the rename fail.
    std::filesystem::create_directories(files.path("0/video.cfg/inside"));
    // The target is a folder with something in it, so the finished file cannot take its place.
    EXPECT_FALSE(CVideoOptions::getInstance()->saveTo(files.path("0/video.cfg")));
    EXPECT_FALSE(audio()->saveTo(files.path("9/audio.cfg"))); // no such folder
    {
        // A write that fails at the file's own path (a full disk).
        testing_support::FailingWrites fail("audio.cfg");
        // The new volume differs from the 5 in the file, so a write that got through would show in
        // the comparison below.
        audio()->setSoundVolume(77);
        EXPECT_FALSE(audio()->saveTo(files.path("0/audio.cfg")));
        // Confirms that the save failed through the forced error and not for some other reason.
        EXPECT_EQ(fail.failures(), 1);
    }
    EXPECT_EQ(files.read("0/audio.cfg"), "SOUNDVOL 5");
    size_t entries = 0;
    for (auto& e : std::filesystem::directory_iterator(files.path("0"))) {
        (void)e;
        ++entries;
    }
    // The two entries are audio.cfg and the folder named video.cfg; a temporary file left behind
    // would be a third.
    EXPECT_EQ(entries, 2u);
}

TEST_F(OptionsTest, ProfileFilesFollowTheActiveProfileAndNeedOne) {
    CGameApp app;
    gameApp = &app;
    // The application exists but has no profile manager yet. The second check has a manager
    // without an active profile, and both must end in the same fatal message.
    testing_support::expectFatal([] { CAudioOptions::getInstance()->load(); }, "AktiviProfil not found:(",
                                 -1);
    app.setProfileManager(std::make_unique<CProfileManager>());
    CProfileManager& profiles = *app.profileManager();
    testing_support::expectFatal([] { CVideoOptions::getInstance()->save(); }, "AktiviProfil not found:(",
                                 -1);

    profiles.names = {"ann", "bob", "cid"};
    // The folder name comes from the index and not from the profile's name: index 2 means
    // "2/audio.cfg", though the profile is called "cid".
    profiles.activeIndex = 2;
    files.write("2/audio.cfg", "SOUNDVOL 22");
    audio()->load();
    EXPECT_EQ(audio()->soundVolume(), 22);
    CVideoOptions::getInstance()->setFullscreen(false);
    CVideoOptions::getInstance()->save();
    EXPECT_EQ(files.read("2/video.cfg"), "FULLSCREEN 0\r\n");
    // The application is local to this test, so the global pointer must not keep pointing at it.
    gameApp = nullptr;
}

TEST_F(OptionsTest, ApplyPushesVolumesToTheSoundManagerAndFullScreenToTheWindow) {
    CGameApp app;
    auto ownSounds = std::make_unique<CSoundManager>();
    CSoundManager& sounds = *ownSounds;
    // The files do not exist, yet each call still adds a record with a clip, and a clip's volume
    // is all this test needs.
    sounds.loadSound(files.path("missing.ogg"), "CLICK");
    sounds.loadSound(files.path("missing2.ogg"), "COUGH");
    gameApp = &app;
    audio()->setSoundVolume(42);
    audio()->setMusicVolume(17);
    audio()->apply(); // no sound manager yet: nothing to do
    // The clips keep their starting volume of 100, because the manager has not been handed to the
    // application.
    EXPECT_EQ(sounds.soundList[0].clip->volume(), 100);

    // Ownership moves to the application but the object stays where it is, so the sounds reference
    // remains usable below.
    app.setSoundManager(std::move(ownSounds));
    audio()->apply();
    for (auto& record : sounds.soundList)
        EXPECT_EQ(record.clip->volume(), 42);
    // No music was loaded, so apply() has also had to cope with a missing music clip.
    EXPECT_EQ(sounds.musicClip(), nullptr);
    gameApp = nullptr;

    CVideoOptions* video = CVideoOptions::getInstance();
    video->setFullscreen(true);
    video->apply(); // no window: only the pointer
    KWindow window;
    ASSERT_TRUE(window.createGameWindow(800, 600, 32, true, "Plumora"));
    // apply() reaches the window through this global pointer, which is cleared at the end because
    // the window is local.
    gameWindow = &window;
    video->apply();
    EXPECT_TRUE(window.isFullScreen());
    video->setFullscreen(false);
    video->apply();
    EXPECT_FALSE(window.isFullScreen());
    gameWindow = nullptr;
}

} // namespace
