// One frame of update, draw and present of the busiest shipped working day (the day of the hard list with
// the most patients: late in the campaign, with the most colours, germs, an outbreak), loaded as the game
// builds it, with its ward full: the test player plays the day until every bed and every examination chair is
// taken (or to the fullest the ward gets), then lets go of the mouse and the ward goes on by itself.
// Headless, software renderer, the fake clock at 20 ms a frame and a seeded rand(), with a fixed number of
// frames, so two runs measure the same work. Goal: at most 12 % of the 16.7 ms frame of a 60 Hz display.
#include "BenchFrame.h"

#include "support/DayPlayer.h"

#include <KGraphic.h>
#include <KMouse.h>
#include <KPaths.h>
#include <app/Entry.h>
#include <app/GameApp.h>
#include <core/FontManager.h>
#include <core/Options.h>
#include <core/PlayerProgress.h>
#include <core/Profiles.h>
#include <core/SharedFlags.h>
#include <core/Timing.h>
#include <engine/EntitiesCollection.h>
#include <engine/EntityController.h>
#include <engine/LevelList.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <equipment/Postel.h>
#include <equipment/Zidle.h>
#include <registry/ControllerTemplates.h>
#include <registry/Prototypes.h>
#include <ward/Bacily.h>
#include <ward/LevelGame.h>

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr uint8_t kHard = 2;
// Frames measured: 6 seconds of the game clock.
constexpr int kFrames = 300;

struct WardCount {
    int beds = 0, bedsTaken = 0, chairs = 0, chairsTaken = 0, germs = 0, entities = 0;
    bool full() const { return bedsTaken == beds && chairsTaken == chairs && beds > 0; }
};

WardCount countWard(CLevel_Game* day) {
    WardCount c;
    for (CMapEntity* e : day->entities()->entities()) {
        ++c.entities;
        if (auto* bed = dynamic_cast<CMapEntity_PostelClass*>(e)) {
            ++c.beds;
            c.bedsTaken += bed->occupied != 0;
        } else if (auto* chair = dynamic_cast<CMapEntity_DiagnosticTool*>(e)) {
            ++c.chairs;
            c.chairsTaken += chair->taken;
        } else if (dynamic_cast<CMapEntity_Bacily*>(e)) {
            ++c.germs;
        }
    }
    return c;
}

// The game as the start-up leaves it (sprites, prototypes, controller templates, fonts, a profile in a
// scratch user folder), without the logos, on a headless window whose presents do not wait.
class BusyDay {
public:
    BusyDay() {
        ::setenv("XDG_DATA_HOME", userFolder.c_str(), 1);
        spriteCollection = new TSSpriteCollection("kolekce");
        spriteCollection->loadXml(KPaths::makeFilePath("data\\gfx\\sprites.xml"));
        CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
        if (factory->prototypeCount() == 0) {
            factory->loadVariables();
            registerPrototypes(*factory);
        }
        graphic.reset(KRenderer::createGraphic());
        gameWindow = &screen.window;
        sharedGraphic = graphic.get();
        gameApp = &app;
        const std::string clinic = userFolderPath();
        for (const char* sub : {"", "\\1", "\\2", "\\3", "\\4", "\\5", "\\0"})
            createFolder(clinic + sub);
        auto fonts = std::make_unique<CFontManager>();
        registerGameFonts(*fonts);
        app.setFontManager(std::move(fonts));
        app.setProfileManager(std::make_unique<CProfileManager>());
        app.profileManager()->load();
        app.setPlayerProgress(std::make_unique<CPlayerProgress>());
        app.setControllerTemplates(std::make_unique<CControllerList>());
        registerControllerTemplates(*app.controllerTemplateList(), &app);
        KMouse::setScripted(true);
        KMouse::setScriptedLeftButton(false);
    }
    ~BusyDay() {
        CGameOptions::getInstance()->setDifficulty(difficulty);
        KMouse::setScripted(false);
        app.deleteLevelAndList();
        app.setControllerTemplates(nullptr);
        app.setPlayerProgress(nullptr);
        app.setProfileManager(nullptr);
        app.setFontManager(nullptr);
        gameApp = nullptr;
        sharedGraphic = nullptr;
        gameWindow = nullptr;
        std::error_code ec;
        std::filesystem::remove_all(userFolder, ec);
    }
    BusyDay(const BusyDay&) = delete;
    BusyDay& operator=(const BusyDay&) = delete;

    // The working day of the hard list with the most patients (the later of equals), loaded as a jump to
    // it builds it; nullptr when there is none.
    CLevel_Game* load() {
        CGameOptions::getInstance()->setDifficulty(kHard);
        app.startNewGame();
        const std::string folder = KPaths::makeFilePath("data\\maps\\hard\\");
        CLevelList list;
        list.load(folder + "levellist.xml");
        int busiest = -1, most = 0;
        for (uint16_t i = 0; i < list.size(); ++i) {
            TiXmlDocument defs((folder + list.name(i) + "_defs.xml").c_str());
            const TiXmlElement* root = defs.LoadFile() ? defs.FirstChildElement("leveldef") : nullptr;
            const TiXmlElement* level = root ? root->FirstChildElement("level") : nullptr;
            int time = 0;
            if (!level || level->QueryIntAttribute("time", &time) != TIXML_SUCCESS || time <= 0) continue;
            int patients = 0;
            for (const TiXmlElement* p = root->FirstChildElement("pacient"); p;
                 p = p->NextSiblingElement("pacient"))
                patients += std::max(0, std::atoi(p->Attribute("count") ? p->Attribute("count") : "0"));
            if (patients >= most) {
                most = patients;
                busiest = i;
            }
        }
        if (busiest < 0) return nullptr;
        app.setPendingLevel(static_cast<int16_t>(busiest));
        app.applyPendingLevel();
        return app.level();
    }

    // One frame as the play state makes it: update, draw and present, then 20 ms of the game clock.
    void frame(bool draw) {
        app.level()->update();
        if (draw) {
            app.level()->draw(true, sharedGraphic);
            screen.present();
        }
        CFakeTime::getInstance()->ms += 20;
    }

    PresentingWindow screen;
    bool created = screen.created;

private:
    std::string userFolder = makeUserFolder();
    static std::string makeUserFolder() {
        std::string folder = (std::filesystem::temp_directory_path() / "plumora-daybench-XXXXXX").string();
        return ::mkdtemp(folder.data()) ? folder : std::string();
    }
    std::unique_ptr<KGraphic> graphic;
    CGameApp app;
    uint8_t difficulty = CGameOptions::getInstance()->difficulty();
};

void BM_BusiestDayFrame(benchmark::State& state) {
    BusyDay game;
    if (!game.created) {
        state.SkipWithError("no window");
        return;
    }
    CFakeTime::getInstance()->ms = 100000;
    CGlobals* globals = CGlobals::getInstance();
    globals->speedFactor = 1.0f;
    globals->paused = false;
    // The test player fills the ward, the day drawn now and then on the way as the tests do. Where it
    // never has every bed and chair taken at once, the ward is taken as full at its first fullest frame:
    // a first play through the day finds it, a second (the same, from the same seed) stops there.
    auto playUntil = [&](int stop, int* fullest) -> CLevel_Game* {
        CFakeTime::getInstance()->ms = 100000;
        CLevel_Game* day = game.load();
        if (!day) return nullptr;
        std::srand(7);
        DayPlayer player(day);
        // The kit's clock is the machine's here: the hand keeps the game's time, so every run plays alike.
        player.setClock([] { return CFakeTime::getInstance()->ms; });
        const int dayFrames = day->time() / 20;
        int most = -1;
        for (int played = 0; played < std::min(stop, dayFrames) && !day->summaryShown(); ++played) {
            player.act();
            game.frame(played % 10 == 0);
            const WardCount now = countWard(day);
            if (fullest && now.bedsTaken + now.chairsTaken > most) {
                most = now.bedsTaken + now.chairsTaken;
                *fullest = played + 1;
            }
            if (now.full()) {
                if (fullest) *fullest = played + 1;
                break;
            }
        }
        KMouse::setScriptedLeftButton(false);
        return day;
    };
    int fullest = 0;
    if (!playUntil(1 << 30, &fullest)) {
        state.SkipWithError("no hard list");
        return;
    }
    CLevel_Game* day = playUntil(fullest, nullptr);
    const WardCount before = countWard(day);
    if (before.bedsTaken == 0) {
        state.SkipWithError("the test player filled no bed");
        return;
    }
    const FrameReport report;
    for (auto _ : state)
        game.frame(true);
    report.finish(state);
    const WardCount after = countWard(day);
    state.counters["frames_to_fill"] = fullest;
    state.counters["beds_taken"] = before.bedsTaken;
    state.counters["chairs_taken"] = before.chairsTaken;
    state.counters["beds"] = before.beds;
    state.counters["chairs"] = before.chairs;
    state.counters["entities"] = before.entities;
    state.counters["germs_after"] = after.germs;
    state.counters["beds_taken_after"] = after.bedsTaken;
}
BENCHMARK(BM_BusiestDayFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
