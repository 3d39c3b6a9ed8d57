#include "Entry.h"
#include "GameApp.h"
#include "GameStates.h"
#include "LoadingScreen.h"
#include "LogoSequence.h"
#include <core/BitmapFont.h>
#include <core/FontManager.h>
#include <core/GlyphTables.h>
#include <core/LoadProgress.h>
#include <core/Logger.h>
#include <core/Options.h>
#include <core/PlayerProgress.h>
#include <core/Profiles.h>
#include <core/SharedFlags.h>
#include <core/SoundManager.h>
#include <core/SoundTables.h>
#include <core/Timing.h>
#include <core/TopTen.h>

#include <KAudioClip.h>
#include <KClock.h>
#include <KGraphic.h>
#include <KPaths.h>
#include <KWindow.h>
#include <engine/EntityController.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/PathFinder.h>
#include <engine/Sprite.h>
#include <engine/SurfaceManager.h>
#include <registry/ControllerTemplates.h>
#include <registry/Prototypes.h>
#include <ward/PacientController.h>

#include <cstdlib>
#include <memory>

namespace {
void step(const char* name) {
    if (CGameApp::stepObserver) CGameApp::stepObserver(name);
}

void loadingCaption() {
    CLoadingScreen::getInstance()->setCaption("LOADING");
}

template <class T> void deleteSingleton(const char* name) {
    step(name);
    T::deleteInstance();
}
} // namespace

bool createFolder(const std::string& path) {
    return CreateDirectoryA(path.c_str(), nullptr);
}

int runGame() {
    // The colour tables are constants: nothing to fill.
    currentGameState = nullptr;
    debugSwitch = false;
    // Every singleton is made here or at the step of the start-up that first uses it (the options, the
    // factory, the loading screen), never by a late first use, and deleted at one step of the shutdown or
    // below, so none comes back after its turn. Only the game options live until the process ends.
    CLogger::getInstance();
    CGlobals::getInstance();
    CFakeTime::getInstance()->ms = 0;
    // The ward's shared times are read from the game clock, which starts at 0 here: times kept from an
    // earlier run would lie in its future and wake or hush the patients.
    CPacientController::lastBusyTime = 0;
    CPacientController::lastCallTime = 0;
    CTimerList::getInstance();
    CPlaceholderSingleton::getInstance();
    CLoadProgress::getInstance();
    CSurfaceManager::getInstance();
    CPathFinder::getInstance();
    std::unique_ptr<KGraphic> graphic(KRenderer::createGraphic());
    sharedGraphic = graphic.get();
    if (!sharedGraphic) fatalExit("Picture object not created!", -1);
    collisionRequested = false;
    levelSwitchFlag = false;
    clickTakenFlag = false;

    // Every later reader finds its folder; the results do not matter (they exist from the second run on).
    const std::string clinic = userFolderPath();
    for (const char* folder : {"", "\\1", "\\2", "\\3", "\\4", "\\5", "\\0"})
        createFolder(clinic + folder);
    // A write killed before its rename leaves its temporary beside the file it was to replace.
    removeLeftoverPlayerTemporaries();

    auto app = std::make_unique<CGameApp>();
    gameApp = app.get();
    app->init();
    app->run();
    app->shutdown();
    app.reset();
    gameApp = nullptr;
    CLoadProgress::deleteInstance();
    CPathFinder::deleteInstance();
    CSurfaceManager::deleteInstance();
    CGlobals::deleteInstance();
    sharedGraphic = nullptr;
    return 0;
}

void CGameApp::init() {
    step("fields");
    continueRequest = false;
    running = true;
    requestedLevel = -1;
    difficultyFactor = 0.85f;
    difficultySampleCount = 125;
    difficultySampleSum = 106.25f;
    maxLevel = 10000;

    step("program folder");
    KPaths::initModulePath();

    step("profiles");
    profiles_ = std::make_unique<CProfileManager>();
    profiles_->activeIndex = -1;
    profiles_->load();

    step("controls.cfg");
    CControlOptions::getInstance()->load(KPaths::makeFilePath(userFilePath("controls.cfg")));

    step("window");
    // Never deleted: the video drivers that closing it would unload leave their allocations behind.
    gameWindow = KRenderer::createWindow(0, 0);
    if (!gameWindow || !gameWindow->createGameWindow(800, 600, 32, true, "Plumora"))
        fatalExit("Window not created!", -1);
    gameWindow->setLoadingPhase(true);

    step("video.cfg");
    CVideoOptions::getInstance()->load();

    step("logo sprites");
    sprites_ = std::make_unique<TSSpriteCollection>("kolekce");
    spriteCollection = sprites_.get();
    {
        CLogoSequence logo(*this);
        logo.prepare();
        step("logo movie");
        logo.run();
    }

    step("font manager");
    fontManager_ = std::make_unique<CFontManager>();
    registerGameFonts(*fontManager_);

    step("random seed");
    std::srand(static_cast<unsigned>(static_cast<uint32_t>(KClock::getMilliseconds())));

    step("game.cfg");
    CGameOptions::getInstance()->load();

    step("text fonts");
    bigFont_ = std::make_unique<CBitmapFont>(KPaths::makeFilePath("data\\gfx\\font1big.png"), font1big);
    smallFont_ = std::make_unique<CBitmapFont>(KPaths::makeFilePath("data\\gfx\\font1small.png"), font1small);
    bonusFont_ = std::make_unique<CBitmapFont>(KPaths::makeFilePath("data\\gfx\\bonusfont.png"), ::bonusFont);

    step("top ten");
    topTen_ = std::make_unique<CTopTenTable>();
    topTen_->load(KPaths::makeFilePath(userFilePath("top10.bin")));

    step("loading screen");
    addLoadingSpriteTemplates(*sprites_);
    CLoadingScreen::getInstance()->init();

    step("sound manager");
    soundManager_ = std::make_unique<CSoundManager>();
    CAudioOptions::getInstance()->load();
    CAudioOptions::getInstance()->apply();

    step("loading music");
    // Plays whatever the music switch says: loading is not part of the game's music.
    auto loadingMusic = std::make_unique<KAudioClip>();
    loadingMusic->loadStream(KPaths::makeFilePath("data\\sfx\\music_map.ogg"));
    loadingMusic->setVolume(CAudioOptions::getInstance()->musicVolume());
    loadingMusic->playStream(true);

    step("sprites");
    sprites_->loadXml(KPaths::makeFilePath("data\\gfx\\sprites.xml"));
    loadingCaption();

    step("sounds");
    registerGameSounds(*soundManager_);
    CAudioOptions::getInstance()->apply();
    loadingCaption();

    step("player progress");
    progress_ = std::make_unique<CPlayerProgress>();

    step("variables");
    CMapEntitiesFactory::getInstance()->loadVariables();

    step("prototypes");
    registerPrototypes(*CMapEntitiesFactory::getInstance());
    loadingCaption();

    step("controller templates");
    controllerTemplates_ = std::make_unique<CControllerList>();
    registerControllerTemplates(*controllerTemplates_, this);
    loadingCaption();

    step("game states");
    auto play = std::make_unique<CStavHry_Hra>();
    auto pause = std::make_unique<CStavHry_Pauza>();
    play->init(this);
    pause->init(this);
    addGameState(std::move(play));
    addGameState(std::move(pause));
    loadingCaption();

    step("loading music stopped");
    loadingMusic->stopStream();
    loadingMusic.reset();

    step("play state");
    setState("HRA");
}

void CGameApp::shutdown() {
    step("delete game states");
    deleteGameStates();

    step("delete top ten and text fonts");
    topTen_.reset();
    bigFont_.reset();
    smallFont_.reset();
    bonusFont_.reset();

    step("delete sprite collection");
    // Its copies of the loading sprites go with the templates.
    CLoadingScreen::deleteInstance();
    spriteCollection = nullptr;
    sprites_.reset();

    step("delete controller templates");
    controllerTemplates_.reset();

    step("delete services");
    soundManager_.reset();
    progress_.reset();
    fontManager_.reset();
    profiles_.reset();

    // The timers that the prototypes still own find the timer registry gone and leave it alone.
    deleteSingleton<CAudioOptions>("delete CAudioOptions");
    deleteSingleton<CControlOptions>("delete CControlOptions");
    deleteSingleton<CVideoOptions>("delete CVideoOptions");
    deleteSingleton<CFakeTime>("delete CFakeTime");
    deleteSingleton<CTimerList>("delete CTimerList");
    deleteSingleton<CPlaceholderSingleton>("delete CPlaceholderSingleton");
    deleteSingleton<CMapEntitiesFactory>("delete CMapEntitiesFactory");
    deleteSingleton<CLogger>("delete CLogger");
}
