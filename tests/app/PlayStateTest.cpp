// The play state: its frame runs the level and the level switch, its events reach the level's controllers
// (F1 toggling full screen on the way) unless a level is being rebuilt.
#include "GameWorld.h"

#include <KInput.h>
#include <app/GameStates.h>

namespace {

// Records the events its entity's level hands it.
class RecordingController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override {
        return std::make_unique<RecordingController>(*this);
    }
    void handleEvent(const InputEventRecord& event) override { seen.push_back(event.type); }
    static inline std::vector<int32_t> seen;
};

InputEventRecord keyDown(int32_t keyCode) {
    InputEventRecord e;
    e.type = K_EVENT_KEYDOWN;
    e.keyCode = keyCode;
    return e;
}

class PlayState : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        RecordingController::seen.clear();
        // A pillow: no template of the game controls it, so the recording controller is the one bound.
        app.controllerTemplateList()->add(
            std::make_unique<RecordingController>(nullptr, nullptr, &app, "POSTEL1POLSTAR"));
        writeProgramFolder(
            program,
            {{"menu", 0, false, "<entity name=\"POSTEL1POLSTAR\" x=\"10\" y=\"10\"/>"}, {"day", 100}});
        KPaths::setModulePath(program.path());
        state = static_cast<CStavHry_Hra*>(app.addGameState(std::make_unique<CStavHry_Hra>()));
        state->init(&app);
        app.setState("HRA");
        // The first frame binds the controllers of the level's entities.
        state->frame();
        RecordingController::seen.clear();
    }
    void TearDown() override {
        app.deleteGameStates();
        currentGameState = nullptr;
        CVideoOptions::getInstance()->setFullscreen(true);
        GameWorld::TearDown();
    }
    CStavHry_Hra* state = nullptr;
};

} // namespace

TEST_F(PlayState, InitStartsANewGameOnLevelZero) {
    EXPECT_FALSE(state->closed);
    EXPECT_TRUE(state->active);
    EXPECT_EQ(app.levelIndex(), 0);
    EXPECT_EQ(levelName(), "menu");
}

TEST_F(PlayState, FrameServesAFinishedLevelAfterDrawing) {
    finishLevel(0);
    state->frame();
    EXPECT_EQ(app.levelIndex(), 1);
    EXPECT_EQ(levelName(), "day");
}

TEST_F(PlayState, EventsReachTheLevelAndClearTheClickTakenFlag) {
    InputEventRecord click;
    click.type = K_EVENT_MOUSEDOWN;
    click.button = K_BUTTON_LEFT;
    clickTakenFlag = true;
    EXPECT_TRUE(inputEventCallback(&click));
    EXPECT_EQ(RecordingController::seen, std::vector<int32_t>{K_EVENT_MOUSEDOWN});
    EXPECT_FALSE(clickTakenFlag);
}

TEST_F(PlayState, EventsDuringALevelSwitchAreDropped) {
    levelSwitchFlag = true;
    clickTakenFlag = true;
    const bool fullBefore = CVideoOptions::getInstance()->isFullscreen();
    InputEventRecord f1 = keyDown(K_KEY_F1);
    InputEventRecord move;
    move.type = K_EVENT_MOUSEMOVE;
    inputEventCallback(&f1);
    inputEventCallback(&move);
    EXPECT_TRUE(RecordingController::seen.empty());
    EXPECT_EQ(CVideoOptions::getInstance()->isFullscreen(), fullBefore);
    EXPECT_TRUE(clickTakenFlag);
    levelSwitchFlag = false;
}

TEST_F(PlayState, F1TogglesFullScreenWithoutSavingAndStillReachesTheLevel) {
    CVideoOptions::getInstance()->setFullscreen(false);
    CVideoOptions::getInstance()->apply();
    InputEventRecord f1 = keyDown(K_KEY_F1);
    inputEventCallback(&f1);
    EXPECT_TRUE(CVideoOptions::getInstance()->isFullscreen());
    EXPECT_TRUE(window->isFullScreen());
    inputEventCallback(&f1);
    EXPECT_FALSE(CVideoOptions::getInstance()->isFullscreen());
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_EQ(RecordingController::seen, (std::vector<int32_t>{K_EVENT_KEYDOWN, K_EVENT_KEYDOWN}));
    EXPECT_FALSE(KFile::exists(profileFilePath("video.cfg")));

    // Any other key leaves the screen as it is.
    InputEventRecord f2 = keyDown(K_KEY_F1 + 1);
    inputEventCallback(&f2);
    EXPECT_FALSE(CVideoOptions::getInstance()->isFullscreen());
}

TEST_F(PlayState, DeinitClosesAndDeletesTheLevelAndTheList) {
    state->deinit();
    EXPECT_TRUE(state->closed);
    EXPECT_FALSE(state->active);
    EXPECT_EQ(app.level(), nullptr);
    EXPECT_EQ(app.levelList(), nullptr);
    // A closed state draws nothing.
    state->frame();
    EXPECT_EQ(app.level(), nullptr);
}
