// The frame loop's timing rules, the window callbacks and the game-state switch, driven through
// CGameApp::run with scripted states on the fake clock.
#include "support/Harness.h"

#include <KClock.h>
#include <KInput.h>
#include <KWindow.h>
#include <app/GameApp.h>
#include <app/GameStates.h>
#include <core/SharedFlags.h>
#include <core/Timing.h>

#include <memory>
#include <vector>

namespace {

// A state whose frames take the given times on the fake clock; the loop ends after the last one.
class ScriptedState : public CStavHry {
public:
    ScriptedState(std::string name, CGameApp& app) : CStavHry(std::move(name)), app(app) {}

    // Sets active as well as opening the state, because the input callback passes events to active
    // states alone.
    void init(CGameApp*) override {
        open();
        active = true;
    }
    // Plays one scripted step per call and clears running during the last one, so run returns
    // without a further frame. With no times scripted, the first call already ends the loop.
    void frame() override {
        ++frames;
        if (next < frameTimes.size()) {
            // The pause is set before the clock moves, so the loop sees it when it books this
            // frame's time. A pauseDuring shorter than frameTimes leaves the flag as it was for
            // the remaining frames.
            if (next < pauseDuring.size()) CGlobals::getInstance()->paused = pauseDuring[next];
            KClock::advanceFake(frameTimes[next]);
            ++next;
        }
        if (next >= frameTimes.size()) app.running = false;
    }
    void deinit() override { close(); }
    void handleEvent(const InputEventRecord& event) override { events.push_back(event.type); }

    CGameApp& app;
    std::vector<uint32_t> frameTimes;
    std::vector<bool> pauseDuring;
    size_t next = 0;
    int frames = 0;
    std::vector<int32_t> events;
};

// Gives each test a real window and an app, and puts the global pointers and flags the loop reads
// into a known state on both sides of the test.
class FrameLoop : public testing::Test {
protected:
    void SetUp() override {
        window.reset(KRenderer::createWindow(0, 0));
        ASSERT_TRUE(window->createGameWindow(800, 600, 32, true, "Plumora"));
        gameWindow = window.get();
        resetTiming();
        setWindowShown(true);
        levelSwitchFlag = false;
    }
    void TearDown() override {
        // These globals outlive the fixture, while the window and the app with its states are
        // destroyed after TearDown, so the pointers must be cleared here.
        currentGameState = nullptr;
        gameWindow = nullptr;
        resetTiming();
        setWindowShown(true);
        levelSwitchFlag = false;
    }
    // CGlobals and CFakeTime are singletons: without this, samples and game time from one run
    // would be counted in the next.
    static void resetTiming() {
        CGlobals* g = CGlobals::getInstance();
        g->samples.clear();
        g->paused = false;
        g->speedFactor = 0;
        g->averageFrame = 0;
        CFakeTime::getInstance()->ms = 0;
    }
    // The app takes ownership, so the returned reference is good until deleteGameStates or the end
    // of the fixture.
    ScriptedState& addState(const std::string& name) {
        auto state = std::make_unique<ScriptedState>(name, app);
        state->init(&app);
        return static_cast<ScriptedState&>(*app.addGameState(std::move(state)));
    }

    // Declared first, so the fake clock is in place before the window and the app are built and
    // outlasts them both.
    testing_support::FakeClock clock{1000, 0};
    std::unique_ptr<KWindow> window;
    CGameApp app;
};

// Copies the samples, oldest first, into a vector that EXPECT_EQ can compare and print.
std::vector<int32_t> samplesOf(const CGlobals* g) {
    return {g->samples.begin(), g->samples.end()};
}

} // namespace

// Each case runs the loop once and checks what the frame times left behind. A stall of 100 ms or
// more adds neither a sample nor game time.
TEST_F(FrameLoop, FrameTimesFeedTheSamplesTheGameClockAndTheSpeedFactor) {
    struct Case {
        const char* what;
        std::vector<uint32_t> frameTimes;
        std::vector<bool> paused;
        std::vector<int32_t> samples;
        // The sum of the unpaused frame times, stalls left out. It also counts frames whose
        // samples have since been pushed out: eight frames give 110 ms although the seven kept
        // samples add up to 100.
        uint32_t gameClock;
        // The whole-number average of the samples divided by 20, or 0 when paused. For 16, 17 and
        // 17 the sum 50 gives an average of 16, hence 0.8 and not 0.83.
        float speedFactor;
    };
    const Case cases[] = {
        {"three ordinary frames", {16, 17, 17}, {}, {16, 17, 17}, 50, 0.8f},
        {"a frame that did not move the clock counts 1 ms", {0, 0}, {}, {1, 1}, 2, 0.05f},
        {"1 and 99 ms are kept", {1, 99}, {}, {1, 99}, 100, 2.5f},
        {"100 and 250 ms are stalls", {20, 100, 250}, {}, {20}, 20, 1.0f},
        {"only the last seven are kept",
         {10, 10, 10, 10, 10, 10, 10, 40},
         {},
         {10, 10, 10, 10, 10, 10, 40},
         110,
         0.7f},
        {"paused frames keep the clock and give speed 0", {20, 20}, {true, true}, {20, 20}, 0, 0.0f},
        {"the clock moves again after the pause", {20, 30}, {true, false}, {20, 30}, 30, 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetTiming();
        // The last frame of the previous case cleared the flag, and run would return at once
        // without this.
        app.running = true;
        ScriptedState& state = addState("HRA");
        state.frameTimes = c.frameTimes;
        state.pauseDuring = c.paused;
        app.setState("HRA");
        app.run();
        EXPECT_EQ(state.frames, static_cast<int>(c.frameTimes.size()));
        EXPECT_EQ(samplesOf(CGlobals::getInstance()), c.samples);
        EXPECT_EQ(CFakeTime::getInstance()->ms, c.gameClock);
        EXPECT_FLOAT_EQ(CGlobals::getInstance()->speedFactor, c.speedFactor);
        // Removes this case's state, so the next one starts with an empty list and no current
        // state.
        app.deleteGameStates();
    }
}

// The frame starts at 65526, and 25 ms later the low word is 15. Taken modulo 65536, 15 - 65526 is
// 25; a plain signed difference would be far below zero.
TEST_F(FrameLoop, FrameTimeUsesTheLowSixteenBitsOfTheClock) {
    // The clock crosses a 65536 ms boundary inside the frame: the difference of the low words still is 25.
    KClock::setFakeMilliseconds(65536 - 10);
    ScriptedState& state = addState("HRA");
    state.frameTimes = {25};
    app.setState("HRA");
    app.run();
    EXPECT_EQ(samplesOf(CGlobals::getInstance()), std::vector<int32_t>{25});
    EXPECT_EQ(CFakeTime::getInstance()->ms, 25u);
}

TEST_F(FrameLoop, ClosedWindowEndsTheLoopBeforeAnyFrame) {
    ScriptedState& state = addState("HRA");
    state.frameTimes = {20, 20};
    app.setState("HRA");
    window->setQuit(true);
    app.run();
    EXPECT_EQ(state.frames, 0);
    // The running flag is untouched, which shows that the window's quit flag alone stopped the
    // loop.
    EXPECT_TRUE(app.running);
    window->setQuit(false);
}

// The counterpart of the closed window: here the window stays open and the flag is already down
// when run starts, so it must be tested before the first frame.
TEST_F(FrameLoop, ClearedRunningFlagEndsTheLoop) {
    ScriptedState& state = addState("HRA");
    state.frameTimes = {20};
    app.running = false;
    app.setState("HRA");
    app.run();
    EXPECT_EQ(state.frames, 0);
}

TEST_F(FrameLoop, HiddenWindowGetsOneUntimedExtraFrame) {
    ScriptedState& state = addState("HRA");
    // The extra frame takes 40 ms, outside the timed frame: only the timed 20 ms are measured.
    state.frameTimes = {40, 20};
    app.setState("HRA");
    setWindowShown(false);
    app.run();
    EXPECT_EQ(state.frames, 2);
    // The loop raises the flag again itself, so hiding the window costs one extra frame and not
    // one per pass.
    EXPECT_TRUE(isWindowShown());
    EXPECT_EQ(samplesOf(CGlobals::getInstance()), std::vector<int32_t>{20});
    EXPECT_EQ(CFakeTime::getInstance()->ms, 20u);
}

// The expected state is neither the first of its name nor the last in the list, so a search that
// stops early or ignores the name fails.
TEST_F(FrameLoop, SetStateTakesTheLastStateOfThatName) {
    addState("HRA");
    ScriptedState& second = addState("HRA");
    addState("PAUZA");
    app.setState("HRA");
    EXPECT_EQ(app.currentState(), &second);
    EXPECT_EQ(currentGameState, &second);
}

// Deleting the states leaves nothing pointing at one of them; a current state that is not the app's own
// is none of its business and stays.
TEST_F(FrameLoop, DeletingTheStatesForgetsTheCurrentOne) {
    addState("HRA");
    app.setState("HRA");
    app.deleteGameStates();
    EXPECT_EQ(app.currentState(), nullptr);
    EXPECT_EQ(currentGameState, nullptr);

    // Lives on the stack and is never handed to the app, so deleteGameStates has no claim on it.
    ScriptedState elsewhere("MENU", app);
    addState("HRA");
    app.setState("HRA");
    // Changes the global pointer alone; the app's own current state is still the "HRA" just set,
    // so the two now differ.
    currentGameState = &elsewhere;
    app.deleteGameStates();
    EXPECT_EQ(app.currentState(), nullptr);
    EXPECT_EQ(currentGameState, &elsewhere);
}

// One state is present, so the failure comes from the name and not from an empty list.
TEST_F(FrameLoop, SetStateWithAnUnknownNameIsFatal) {
    addState("HRA");
    testing_support::expectFatal([&] { app.setState("MENU"); }, "Chyba: Stav MENU nenalezen!", -1);
}

TEST_F(FrameLoop, InputCallbackReachesOnlyAnActiveCurrentState) {
    ScriptedState& state = addState("HRA");
    app.setState("HRA");
    EXPECT_FALSE(inputEventCallback(nullptr));

    InputEventRecord click;
    click.type = K_EVENT_MOUSEDOWN;
    EXPECT_TRUE(inputEventCallback(&click));
    state.active = false;
    // An inactive state does not change the callback's answer: it still returns true, but the
    // event is not delivered, so the list below holds one click and not two.
    EXPECT_TRUE(inputEventCallback(&click));
    EXPECT_EQ(state.events, std::vector<int32_t>{K_EVENT_MOUSEDOWN});
}

// Every case starts with the flag up, so a true shownAfter means the message left it alone. The
// callback returns true in all cases, including the ignored messages.
TEST_F(FrameLoop, WindowCallbackClearsTheShownFlagOnDeactivationMinimiseAndMaximise) {
    struct Case {
        uint32_t message;
        uint32_t wParam;
        bool levelSwitch;
        bool shownAfter;
    };
    const Case cases[] = {
        {K_WM_ACTIVATE, 0, false, false},          // deactivated
        {K_WM_ACTIVATE, 0x00010000, false, false}, // only the low word counts
        {K_WM_ACTIVATE, 1, false, true},           // activated
        {K_WM_SIZE, 1, false, false},              // minimised
        {K_WM_SIZE, 2, false, false},              // maximised
        {K_WM_SIZE, 0, false, true},               // restored
        {K_WM_ACTIVATE, 0, true, true},            // ignored while a level is rebuilt
        {K_WM_SIZE, 1, true, true},
        {16, 0, false, true}, // any other message
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "message " << c.message << " wParam " << c.wParam << " switch " << c.levelSwitch);
        setWindowShown(true);
        levelSwitchFlag = c.levelSwitch;
        EXPECT_TRUE(windowEventCallback(window.get(), c.message, c.wParam, 0));
        EXPECT_EQ(isWindowShown(), c.shownAfter);
    }
}

// The pause takes hold in the state's frame, and leaving it goes to the state named "HRA", which
// is why one is added first.
TEST_F(FrameLoop, PauseStateSetsThePauseAndAKeyOrClickReturnsToPlay) {
    ScriptedState& play = addState("HRA");
    auto paused = std::make_unique<CStavHry_Pauza>();
    // Taken before the unique_ptr is moved into the app; the object itself stays where it is, so
    // the reference remains good.
    CStavHry_Pauza& pause = *paused;
    EXPECT_TRUE(pause.closed);
    pause.init(&app);
    EXPECT_FALSE(pause.closed);
    EXPECT_TRUE(pause.active);
    app.addGameState(std::move(paused));
    app.setState("PAUZA");

    pause.frame();
    EXPECT_TRUE(CGlobals::getInstance()->paused);
    EXPECT_TRUE(pause.drawn);

    InputEventRecord event;
    // Mouse movement must not end the pause, or it would be over as soon as the player touched the
    // mouse.
    event.type = K_EVENT_MOUSEMOVE;
    pause.handleEvent(event);
    EXPECT_EQ(app.currentState(), &pause);
    EXPECT_TRUE(CGlobals::getInstance()->paused);

    for (int32_t type : {K_EVENT_KEYDOWN, K_EVENT_MOUSEDOWN}) {
        SCOPED_TRACE(type);
        // The previous round went back to play, so the pause has to be entered and drawn again
        // before the next event type is tried.
        app.setState("PAUZA");
        pause.frame();
        event.type = type;
        pause.handleEvent(event);
        EXPECT_EQ(app.currentState(), &play);
        EXPECT_FALSE(CGlobals::getInstance()->paused);
        EXPECT_FALSE(pause.drawn);
    }
    pause.deinit();
    EXPECT_TRUE(pause.closed);
    EXPECT_FALSE(pause.active);
}
