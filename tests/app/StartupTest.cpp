// The whole program once, headless: the entry point, the start-up in its fixed order, the frame loop left at
// once because the window was closed, and the shutdown in its fixed order. Each step is checked against
// what the steps before it must have made.
#include "GameWorld.h"

#include <KAudioClip.h>
#include <KClock.h>
#include <app/GameStates.h>
#include <app/LoadingScreen.h>
#include <core/FontManager.h>
#include <core/Logger.h>
#include <core/SoundManager.h>
#include <core/SoundTables.h>
#include <core/TopTen.h>
#include <engine/PathFinder.h>
#include <engine/SurfaceManager.h>
#include <ward/PacientController.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

// Every file under the folder with its content.
std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::string bytes;
        KFile::readAll(entry.path().string(), bytes);
        files[entry.path().string()] = bytes;
    }
    return files;
}

class Startup : public testing::Test {
protected:
    // As in a fresh process: no sprite collection, no factory (other tests of this process made them).
    void SetUp() override {
        delete spriteCollection;
        spriteCollection = nullptr;
        CMapEntitiesFactory::deleteInstance();
    }
    void TearDown() override {
        CGameApp::stepObserver = nullptr;
        // The kit window lives until the process ends in the game.
        delete gameWindow;
        gameWindow = nullptr;
        KPaths::setModulePath(testing_support::buildDir());
    }
    testing_support::TempUserFolder user;
    testing_support::FakeClock clock{1000, 20};
};

} // namespace

TEST_F(Startup, RunsEveryStepInOrderAndShutsDownInOrder) {
    // Temporaries of the game's own files that killed writes left, and files of the same shapes that are not.
    const std::vector<std::string> leftovers = {
        "profiles.txt.Ab12Cd", "lastprofile.txt.000000", "top10.bin.zzzzzz",  "profiles.pending.a1b2c3",
        "3/save.dat.XyZ789",   "5/video.cfg.Q1w2E3",     "0/audio.cfg.aaaaaa"};
    // A seventh folder is none of the six profiles' own: what lies there is somebody else's.
    const std::vector<std::string> playersFiles = {"3/save.dat.bak", "notes.txt.Ab12Cd", "3/save.dat",
                                                   "6/save.dat.XyZ789"};
    std::vector<std::string> steps;
    std::vector<std::string> problems;
    std::map<std::string, std::string> filesBeforeShutdown;
    auto expect = [&](bool ok, const std::string& what) {
        if (!ok) problems.push_back(steps.back() + ": " + what);
    };
    CGameApp::stepObserver = [&](const std::string& step) {
        steps.push_back(step);
        CGameApp* app = gameApp;
        if (step == "fields") {
            // The entry point made the per-user folders before anything reads a file.
            for (const char* folder : {"", "/0", "/1", "/2", "/3", "/4", "/5"})
                expect(fs::is_directory(user.path() + "/clinic" + folder),
                       "no folder clinic" + std::string(folder));
            expect(CGlobals::exists() && sharedGraphic != nullptr, "no timing or picture object");
            // The game clock starts at 0, and with it the ward's times taken from it.
            expect(CFakeTime::getInstance()->ms == 0, "game clock not at 0");
            expect(CPacientController::lastBusyTime == 0 && CPacientController::lastCallTime == 0,
                   "ward times kept from an earlier run");
            // What killed writes left is gone before anything reads a file; the player's own files stay.
            for (const std::string& leftover : leftovers)
                expect(!fs::exists(user.path() + "/clinic/" + leftover), leftover + " left");
            for (const std::string& kept : playersFiles)
                expect(fs::exists(user.path() + "/clinic/" + kept), kept + " deleted");
        } else if (step == "window") {
            expect(app->profileManager() && app->profileManager()->activeIndex == 0, "profiles not loaded");
        } else if (step == "video.cfg") {
            expect(gameWindow && KWindow::current() == gameWindow, "no window");
        } else if (step == "logo movie") {
            expect(spriteCollection && spriteCollection->indexOf("VANTOR_LOGO") >= 0, "no logo sprites");
        } else if (step == "loading screen") {
            // The caption of every redraw needs "gamefont".
            expect(app->fontManager() && app->fontManager()->entries.size() == 6, "no fonts");
            expect(app->topTen() && !app->topTen()->entries.empty(), "no top ten");
            expect(app->bigFont() && app->smallFont() && app->bonusFont(), "no text fonts");
        } else if (step == "sprites") {
            expect(app->soundManager() != nullptr, "no sound manager");
            // The loading music plays although the profile switched music off.
            expect(KAudioClip::liveStreamThreads() == 1, "no loading music");
            expect(spriteCollection->indexOf("LOADINGBG") >= 0, "no loading sprites");
        } else if (step == "player progress") {
            expect(app->soundManager()->soundList.size() == gameSoundKeys().size(), "sounds missing");
            expect(app->soundManager()->musicList.size() == gameMusicKeys().size(), "music missing");
            expect(spriteCollection->indexOf("KURZOR") >= 0, "sprites file not read");
        } else if (step == "prototypes") {
            expect(!CMapEntitiesFactory::getInstance()->variableRecords().empty(), "variables not read");
            expect(app->playerProgress() != nullptr, "no progress record");
        } else if (step == "game states") {
            expect(CMapEntitiesFactory::getInstance()->prototypeCount() == builtPrototypeCount(),
                   "prototypes");
            expect(app->controllerTemplateList() &&
                       app->controllerTemplateList()->size() == builtControllerTemplateCount(),
                   "controller templates");
            expect(CLoadingScreen::getInstance()->caption() == "LOADING", "caption");
        } else if (step == "play state") {
            expect(app->gameStates().size() == 2, "two states");
            expect(app->gameStates()[0]->name == "HRA" && app->gameStates()[1]->name == "PAUZA",
                   "state order");
            expect(app->gameStates()[0]->active && app->gameStates()[1]->active, "states not initialised");
            expect(app->level() && app->levelIndex() == 0 && app->levelList(), "level 0 not loaded");
            expect(KAudioClip::liveStreamThreads() == 0, "music plays with the music switched off");
            // The player closes the window now: the frame loop leaves before its first frame.
            gameWindow->setQuit(true);
            filesBeforeShutdown = snapshot(user.path());
        } else if (step == "delete game states") {
            expect(app->currentState() && app->currentState()->name == "HRA", "HRA not current");
            // Nothing of the run is written at shutdown.
        } else if (step == "delete CTimerList") {
            expect(!CAudioOptions::exists() && !CControlOptions::exists() && !CVideoOptions::exists() &&
                       !CFakeTime::exists(),
                   "option singletons and the game clock go first");
        } else if (step == "delete CMapEntitiesFactory") {
            expect(!CTimerList::exists(), "timer registry still there");
            expect(!spriteCollection && !app->controllerTemplateList() && !app->profileManager(),
                   "services still there");
        } else if (step == "delete CLogger") {
            // The prototypes' timers died after the registry and left it alone.
            expect(!CTimerList::exists(), "timer registry made again");
        }
    };

    // Windowed: a headless full screen only costs time.
    fs::create_directories(user.path() + "/clinic/0");
    for (const char* folder : {"3", "5", "6"})
        fs::create_directories(user.path() + "/clinic/" + folder);
    for (const std::string& file : leftovers)
        std::ofstream(user.path() + "/clinic/" + file) << "x";
    for (const std::string& file : playersFiles)
        std::ofstream(user.path() + "/clinic/" + file) << "x";
    KFile::writeAtomic(user.path() + "/clinic/0/video.cfg", "FULLSCREEN 0\r\n");
    KFile::writeAtomic(user.path() + "/clinic/0/audio.cfg", "MUSIC 0\r\nMUSICVOL 40\r\n");

    // As an earlier run of this process leaves them.
    CPacientController::lastBusyTime = 91000;
    CPacientController::lastCallTime = 88000;
    EXPECT_EQ(runGame(), 0);

    const std::vector<std::string> expected = {
        "fields", "program folder", "profiles", "controls.cfg", "window", "video.cfg", "logo sprites",
        "logo movie", "font manager", "random seed", "game.cfg", "text fonts", "top ten", "loading screen",
        "sound manager", "loading music", "sprites", "sounds", "player progress", "variables", "prototypes",
        "controller templates", "game states", "loading music stopped", "play state",
        // shutdown
        "delete game states", "delete top ten and text fonts", "delete sprite collection",
        "delete controller templates", "delete services", "delete CAudioOptions", "delete CControlOptions",
        "delete CVideoOptions", "delete CFakeTime", "delete CTimerList", "delete CPlaceholderSingleton",
        "delete CMapEntitiesFactory", "delete CLogger"};
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
    EXPECT_EQ(snapshot(user.path()), filesBeforeShutdown);
    EXPECT_EQ(gameApp, nullptr);
    EXPECT_FALSE(CGlobals::exists());
    EXPECT_FALSE(CLoadingScreen::exists());
    EXPECT_FALSE(CLoadProgress::exists());
    EXPECT_FALSE(CSurfaceManager::exists());
    EXPECT_FALSE(CPathFinder::exists());
    EXPECT_FALSE(CMapEntitiesFactory::exists());
    EXPECT_FALSE(CLogger::exists());
    for (const char* file : {"profiles.txt", "lastprofile.txt", "top10.bin"})
        EXPECT_TRUE(fs::exists(user.path() + "/clinic/" + file)) << file;
}
