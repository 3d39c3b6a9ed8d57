#include "Entry.h"
#include "GameApp.h"
#include "GameStates.h"
#include "LoadingScreen.h"
#include "LogoSequence.h"
#include <core/BitmapFont.h>
#include <core/FontManager.h>
#include <core/GlyphTables.h>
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
#include <engine/Sprite.h>
#include <registry/ControllerTemplates.h>
#include <registry/Prototypes.h>

#include <cstdlib>
#include <memory>

namespace {
void step(const char* name) {
    if (CGameApp::stepObserver) CGameApp::stepObserver(name);
}

void loadingCaption() {
    CLoadingScreen::getInstance()->setCaption("LOADING");
}

// Fetched first, and so made if it never was, then deleted.
template <class T> void deleteSingleton(const char* name) {
    step(name);
    T::getInstance();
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
    CGlobals::getInstance();
    CFakeTime::getInstance()->ms = 0;
    sharedGraphic = KRenderer::createGraphic();
    if (!sharedGraphic) fatalExit("Picture object not created!", -1);
    collisionRequested = false;
    levelSwitchFlag = false;
    clickTakenFlag = false;

    // Every later reader finds its folder; the results do not matter (they exist from the second run on).
    const std::string clinic = userFolderPath();
    for (const char* folder : {"", "\\1", "\\2", "\\3", "\\4", "\\5", "\\0"})
        createFolder(clinic + folder);

    gameApp = new CGameApp();
    gameApp->init();
    gameApp->run();
    gameApp->shutdown();
    delete gameApp;
    gameApp = nullptr;
    CGlobals::deleteInstance();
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
    profiles = new CProfileManager();
    profiles->activeIndex = -1;
    profiles->load();

    step("controls.cfg");
    CControlOptions::getInstance()->load(KPaths::makeFilePath(userFilePath("controls.cfg")));

    step("window");
    gameWindow = KRenderer::createWindow(0, 0);
    if (!gameWindow || !gameWindow->createGameWindow(800, 600, 32, true, "Plumora"))
        fatalExit("Window not created!", -1);
    gameWindow->setLoadingPhase(true);

    step("video.cfg");
    CVideoOptions::getInstance()->load();

    step("logo sprites");
    spriteCollection = new TSSpriteCollection("kolekce");
    {
        CLogoSequence logo(*this);
        logo.prepare();
        step("logo movie");
        logo.run();
    }

    step("font manager");
    fontManagerPtr = new CFontManager();
    registerGameFonts(*fontManagerPtr);

    step("random seed");
    std::srand(static_cast<unsigned>(static_cast<uint32_t>(KClock::getMilliseconds())));

    step("game.cfg");
    CGameOptions::getInstance()->load();

    step("text fonts");
    bigFont = new CBitmapFont(KPaths::makeFilePath("data\\gfx\\font1big.png"), font1big);
    smallFontPtr = new CBitmapFont(KPaths::makeFilePath("data\\gfx\\font1small.png"), font1small);
    bonusFont = new CBitmapFont(KPaths::makeFilePath("data\\gfx\\bonusfont.png"), ::bonusFont);

    step("top ten");
    topTen = new CTopTenTable();
    topTen->load(KPaths::makeFilePath(userFilePath("top10.bin")));

    step("loading screen");
    addLoadingSpriteTemplates(*spriteCollection);
    CLoadingScreen::getInstance()->init();

    step("sound manager");
    soundManagerPtr = new CSoundManager();
    CAudioOptions::getInstance()->load();
    CAudioOptions::getInstance()->apply();

    step("loading music");
    // Plays whatever the music switch says: loading is not part of the game's music.
    auto loadingMusic = std::make_unique<KAudioClip>();
    loadingMusic->loadStream(KPaths::makeFilePath("data\\sfx\\music_map.ogg"));
    loadingMusic->setVolume(CAudioOptions::getInstance()->musicVolume());
    loadingMusic->playStream(true);

    step("sprites");
    spriteCollection->loadXml(KPaths::makeFilePath("data\\gfx\\sprites.xml"));
    loadingCaption();

    step("sounds");
    registerGameSounds(*soundManagerPtr);
    CAudioOptions::getInstance()->apply();
    loadingCaption();

    step("player progress");
    progress = new CPlayerProgress();

    step("variables");
    CMapEntitiesFactory::getInstance()->loadVariables();

    step("prototypes");
    registerPrototypes(*CMapEntitiesFactory::getInstance());
    loadingCaption();

    step("controller templates");
    controllerTemplates = new CControllerList();
    registerControllerTemplates(*controllerTemplates, this);
    loadingCaption();

    step("game states");
    auto play = std::make_unique<CStavHry_Hra>();
    auto pause = std::make_unique<CStavHry_Pauza>();
    play->init(this);
    pause->init(this);
    gameStates.push_back(play.release());
    gameStates.push_back(pause.release());
    loadingCaption();

    step("loading music stopped");
    loadingMusic->stopStream();
    loadingMusic.reset();

    step("play state");
    setState("HRA");
}

void CGameApp::shutdown() {
    step("delete game states");
    for (CStavHry*& state : gameStates) {
        if (!state) continue;
        if (!state->closed) state->deinit();
        delete state;
        state = nullptr;
    }
    currentState = nullptr;
    currentGameState = nullptr;

    step("delete top ten and text fonts");
    delete topTen;
    topTen = nullptr;
    delete bigFont;
    bigFont = nullptr;
    delete smallFontPtr;
    smallFontPtr = nullptr;
    delete bonusFont;
    bonusFont = nullptr;

    step("delete sprite collection");
    delete spriteCollection;
    spriteCollection = nullptr;

    step("delete controller templates");
    if (controllerTemplates) controllerTemplates->clear();
    delete controllerTemplates;
    controllerTemplates = nullptr;

    step("delete services");
    delete soundManagerPtr;
    soundManagerPtr = nullptr;
    delete progress;
    progress = nullptr;
    delete fontManagerPtr;
    fontManagerPtr = nullptr;
    delete profiles;
    profiles = nullptr;

    deleteSingleton<CAudioOptions>("delete CAudioOptions");
    deleteSingleton<CControlOptions>("delete CControlOptions");
    deleteSingleton<CVideoOptions>("delete CVideoOptions");
    deleteSingleton<CFakeTime>("delete CFakeTime");
    deleteSingleton<CTimerList>("delete CTimerList");
    // The prototypes deleted below still own frameset timers: they must not bring the registry back.
    CTimerList::markShutDown(true);
    deleteSingleton<CPlaceholderSingleton>("delete CPlaceholderSingleton");
    deleteSingleton<CMapEntitiesFactory>("delete CMapEntitiesFactory");
    deleteSingleton<CLogger>("delete CLogger");
}
