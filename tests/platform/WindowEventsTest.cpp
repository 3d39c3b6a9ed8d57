// Input and window events reach the game as the kit's records and messages, in the window procedure's order.
#include "Playfield.h"

#include <KClock.h>
#include <KMouse.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace platform_test;

struct HookCall {
    uint32_t message, wParam, lParam;
};

std::vector<InputEventRecord> records;
std::vector<HookCall> hookCalls;
// What each delivery was, in order: 'h' hook, 'c' callback.
std::string order;
bool hookKeepsMessages = true;

bool recordEvent(InputEventRecord* event) {
    records.push_back(*event);
    order += 'c';
    return true;
}

bool recordHook(KWindow*, uint32_t message, uint32_t wParam, uint32_t lParam) {
    hookCalls.push_back({message, wParam, lParam});
    order += 'h';
    return hookKeepsMessages;
}

class WindowEvents : public PlayfieldTest {
protected:
    void SetUp() override {
        PlayfieldTest::SetUp();
        window.setEventCallback(&recordEvent);
        window.setMessageHook(&recordHook);
        window.processEvents();
        clear();
    }
    void TearDown() override { hookKeepsMessages = true; }
    void clear() {
        records.clear();
        hookCalls.clear();
        order.clear();
    }
    // Delivers what was injected and returns the records.
    std::vector<InputEventRecord> pump() {
        clear();
        window.processEvents();
        return records;
    }
};

TEST_F(WindowEvents, MouseMovesButtonsAndWheelCarryPlayfieldPositions) {
    KMouse::setScripted(false);
    window.injectMouseMove(100, 200);
    window.injectMouseButton(K_BUTTON_LEFT, true, 110, 210);
    window.injectMouseButton(K_BUTTON_RIGHT, true, 111, 211);
    window.injectMouseButton(K_BUTTON_MIDDLE, false, 112, 212);
    window.injectMouseButton(K_BUTTON_LEFT, false, 113, 213);
    window.injectWheel(1);
    window.injectWheel(-2);
    window.injectMouseMove(900, -20); // off the playfield: the nearest playfield pixel
    auto r = pump();
    ASSERT_EQ(r.size(), 8u);
    struct {
        int32_t type, x, y, button;
        uint32_t message;
    } expected[] = {
        {K_EVENT_MOUSEMOVE, 100, 200, K_BUTTON_NONE, 0x200},
        {K_EVENT_MOUSEDOWN, 110, 210, K_BUTTON_LEFT, 0x201},
        {K_EVENT_MOUSEDOWN, 111, 211, K_BUTTON_RIGHT, 0x204},
        {K_EVENT_MOUSEUP, 112, 212, K_BUTTON_MIDDLE, 0x208},
        {K_EVENT_MOUSEUP, 113, 213, K_BUTTON_LEFT, 0x202},
        {K_EVENT_WHEEL, 113, 213, K_BUTTON_NONE, 0x20A},
        {K_EVENT_WHEEL, 113, 213, K_BUTTON_NONE, 0x20A},
        {K_EVENT_MOUSEMOVE, 799, 0, K_BUTTON_NONE, 0x200},
    };
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].type, expected[i].type) << i;
        EXPECT_EQ(r[i].mouseX, expected[i].x) << i;
        EXPECT_EQ(r[i].mouseY, expected[i].y) << i;
        EXPECT_EQ(r[i].button, expected[i].button) << i;
        EXPECT_EQ(r[i].message, expected[i].message) << i;
        EXPECT_EQ(r[i].keyCode, K_KEY_NONE) << i;
    }
    EXPECT_EQ(r[5].wheelDelta, 120);
    EXPECT_EQ(r[6].wheelDelta, -240);
    // The hook saw the wheel's delta in the high word of its first parameter.
    EXPECT_EQ(hookCalls[5].wParam >> 16, 120u);
    EXPECT_EQ(KMouse::getX(), 799);
    EXPECT_EQ(KMouse::getY(), 0);
}

TEST_F(WindowEvents, PolledMouseFollowsTheLeftButton) {
    KMouse::setScripted(false);
    window.injectMouseButton(K_BUTTON_LEFT, true, 40, 50);
    pump();
    EXPECT_TRUE(KMouse::isLeftButtonDown());
    EXPECT_EQ(KMouse::getX(), 40);
    window.injectMouseMove(60, 70);
    pump();
    EXPECT_TRUE(KMouse::isLeftButtonDown());
    window.injectMouseButton(K_BUTTON_RIGHT, false, 60, 70);
    pump();
    EXPECT_TRUE(KMouse::isLeftButtonDown());
    window.injectMouseButton(K_BUTTON_LEFT, false, 61, 71);
    pump();
    EXPECT_FALSE(KMouse::isLeftButtonDown());
    EXPECT_EQ(KMouse::getY(), 71);
}

// A tap whose press and release come in one pump: the pollers of the next frame all read the button down,
// those of the frame after read it up, and the events still say one press and one release.
TEST_F(WindowEvents, AQuickTapReadsDownForEveryPollerOfOneFrame) {
    KMouse::setScripted(false);
    const auto tap = [this] {
        window.injectMouseButton(K_BUTTON_LEFT, true, 40, 50);
        window.injectMouseButton(K_BUTTON_LEFT, false, 40, 50);
    };
    tap();
    auto r = pump();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].type, K_EVENT_MOUSEDOWN);
    EXPECT_EQ(r[1].type, K_EVENT_MOUSEUP);
    EXPECT_TRUE(KMouse::isLeftButtonDown());
    EXPECT_TRUE(KMouse::isLeftButtonDown()) << "a second poller of the same frame";
    window.flipBackBuffer(false);
    EXPECT_FALSE(KMouse::isLeftButtonDown()) << "the frame after";
    pump();
    EXPECT_FALSE(KMouse::isLeftButtonDown());

    // Pumped by the present itself (after the frame was shown): the next frame's pollers see it.
    tap();
    window.flipBackBuffer(false);
    pump();
    EXPECT_TRUE(KMouse::isLeftButtonDown());
    window.flipBackBuffer(false);
    EXPECT_FALSE(KMouse::isLeftButtonDown());

    // A tap that no poller read in its frame is not kept for a poller that looks later.
    tap();
    pump();
    window.flipBackBuffer(false);
    pump();
    EXPECT_FALSE(KMouse::isLeftButtonDown());

    // Read once, then let go before the next pump: up, as the events say.
    window.injectMouseButton(K_BUTTON_LEFT, true, 40, 50);
    pump();
    EXPECT_TRUE(KMouse::isLeftButtonDown());
    window.injectMouseButton(K_BUTTON_LEFT, false, 40, 50);
    pump();
    EXPECT_FALSE(KMouse::isLeftButtonDown());
}

// What one test leaves of the mouse, pumped or scripted, the next one's reset clears.
TEST_F(WindowEvents, TheMouseResetForgetsPumpedAndScriptedState) {
    KMouse::setScripted(false);
    window.injectMouseButton(K_BUTTON_LEFT, true, 40, 50);
    pump();
    KMouse::setScripted(true);
    KMouse::setScriptedPosition(300, 200);
    KMouse::setScriptedLeftButton(true);
    KMouse::reset();
    // No longer scripted: the pumped mouse shows, back at the corner with the button up.
    EXPECT_EQ(KMouse::getX(), 0);
    EXPECT_EQ(KMouse::getY(), 0);
    EXPECT_FALSE(KMouse::isLeftButtonDown());
    // Scripted again, the scripted mouse starts from the corner too.
    KMouse::setScripted(true);
    EXPECT_EQ(KMouse::getX(), 0);
    EXPECT_EQ(KMouse::getY(), 0);
    EXPECT_FALSE(KMouse::isLeftButtonDown());
    KMouse::setScripted(false);
}

TEST_F(WindowEvents, KeysCarryVirtualKeyKitCodeAndScanCode) {
    struct {
        const char* name;
        int32_t vk, kitCode;
        uint8_t scan;
    } cases[] = {
        {"Left", 0x25, 0, 0x4B},
        {"Up", 0x26, 1, 0x48},
        {"Space", 0x20, 4, 0x39},
        {"Return", 0x0D, 7, 0x1C},
        {"F1", 0x70, 10, 0x3B},
        {"F12", 0x7B, 21, 0x58},
        {"Backspace", 0x08, 22, 0x0E},
        {"Escape", 0x1B, 24, 0x01},
        {"A", 'A', 25, 0x1E},
        {"Z", 'Z', 50, 0x2C},
        {"0", '0', 51, 0x0B},
        {"9", '9', 60, 0x0A},
        {"Keypad 5", 0x65, 66, 0x4C},
        {"Keypad *", 0x6A, 71, 0x37},
        {";", 0xBA, 82, 0x27},
        {"'", 0xDE, 92, 0x28},
        {"Left Alt", 0x12, 77, 0x38},
        // Key messages carry no side-specific shift or control, so these have no kit code.
        {"Left Shift", 0x10, 93, 0x2A},
        {"Right Ctrl", 0x11, 93, 0x1D},
        {"Delete", 0x2E, 93, 0x53},
    };
    for (auto& c : cases) {
        ASSERT_TRUE(window.injectKey(c.name, true)) << c.name;
        ASSERT_TRUE(window.injectKey(c.name, false)) << c.name;
        auto r = pump();
        std::vector<InputEventRecord> keys;
        for (auto& e : r)
            if (e.type == K_EVENT_KEYDOWN || e.type == K_EVENT_KEYUP) keys.push_back(e);
        ASSERT_EQ(keys.size(), 2u) << c.name;
        EXPECT_EQ(keys[0].type, K_EVENT_KEYDOWN) << c.name;
        EXPECT_EQ(keys[0].virtualKey, c.vk) << c.name;
        EXPECT_EQ(keys[0].keyCode, c.kitCode) << c.name;
        EXPECT_EQ(keys[0].character, c.scan) << c.name;
        EXPECT_EQ(keys[0].message, 0x100u) << c.name;
        EXPECT_EQ((keys[0].lParam >> 16) & 0xFF, c.scan) << c.name;
        EXPECT_EQ(keys[1].type, K_EVENT_KEYUP) << c.name;
        EXPECT_EQ(keys[1].virtualKey, c.vk) << c.name;
        EXPECT_EQ(keys[1].keyCode, c.kitCode) << c.name;
        EXPECT_EQ(keys[1].character, static_cast<uint8_t>(c.vk & 0xFF)) << c.name;
        EXPECT_EQ(keys[1].message, 0x101u) << c.name;
    }
    EXPECT_FALSE(window.injectKey("No Such Key", true));
}

TEST_F(WindowEvents, TextArrivesAsLatin1CharactersAndControlKeysTypeToo) {
    window.injectText("aZ \xC3\xA9\xE2\x82\xAC!"); // "aZ é€!": the euro sign has no Latin-1 byte
    window.injectKey("Return", true);
    window.injectKey("Backspace", true, true);
    auto r = pump();
    std::vector<int> chars;
    for (auto& e : r)
        if (e.type == K_EVENT_CHAR) {
            chars.push_back(e.character);
            EXPECT_EQ(e.message, 0x102u);
            EXPECT_EQ(e.keyCode, K_KEY_NONE);
        }
    EXPECT_EQ(chars, (std::vector<int>{'a', 'Z', ' ', 0xE9, '!', 13, 8}));
    // The character of a key follows its key-down record.
    ASSERT_GE(r.size(), 2u);
    EXPECT_EQ(r[r.size() - 4].type, K_EVENT_KEYDOWN);
    EXPECT_EQ(r[r.size() - 3].type, K_EVENT_CHAR);
}

TEST_F(WindowEvents, ActivationAndSizeReachTheHookBeforeTheCallback) {
    struct {
        KWindow::WindowChange change;
        uint32_t message, wParam;
    } cases[] = {
        {KWindow::WindowChange::FocusGained, 6, 1}, {KWindow::WindowChange::FocusLost, 6, 0},
        {KWindow::WindowChange::FocusGained, 6, 1}, {KWindow::WindowChange::Minimized, 5, 1},
        {KWindow::WindowChange::Restored, 5, 0},    {KWindow::WindowChange::Maximized, 5, 2},
        {KWindow::WindowChange::Restored, 5, 0},
    };
    for (auto& c : cases) {
        window.injectWindowChange(c.change);
        auto r = pump();
        ASSERT_EQ(hookCalls.size(), 1u);
        EXPECT_EQ(hookCalls[0].message, c.message);
        EXPECT_EQ(hookCalls[0].wParam, c.wParam);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].type, K_EVENT_OTHER);
        EXPECT_EQ(r[0].message, c.message);
        EXPECT_EQ(r[0].keyCode, K_KEY_NONE);
        EXPECT_EQ(order, "hc");
    }
    // A hook that keeps a message keeps it from the input callback.
    hookKeepsMessages = false;
    window.injectMouseMove(1, 1);
    EXPECT_TRUE(pump().empty());
    EXPECT_EQ(order, "h");
}

TEST_F(WindowEvents, InjectedRecordsAndMessagesArriveInOrderAsGiven) {
    KMouse::setScripted(false);
    InputEventRecord click;
    click.type = K_EVENT_MOUSEDOWN;
    click.mouseX = 300;
    click.mouseY = 301;
    click.button = K_BUTTON_LEFT;
    click.message = 0x201;
    window.injectMouseMove(5, 6);
    window.injectEvent(click);
    window.injectMessage(0x1234, 7, 8);
    auto r = pump();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].type, K_EVENT_MOUSEMOVE);
    EXPECT_EQ(r[1].type, K_EVENT_MOUSEDOWN);
    EXPECT_EQ(r[1].mouseX, 300);
    EXPECT_EQ(r[1].button, K_BUTTON_LEFT);
    EXPECT_TRUE(KMouse::isLeftButtonDown());
    EXPECT_EQ(KMouse::getX(), 300);
    EXPECT_EQ(r[2].type, K_EVENT_OTHER);
    EXPECT_EQ(r[2].message, 0x1234u);
    EXPECT_EQ(r[2].mouseX, 300);
    ASSERT_EQ(hookCalls.size(), 3u);
    EXPECT_EQ(hookCalls[2].message, 0x1234u);
    EXPECT_EQ(hookCalls[2].wParam, 7u);
    EXPECT_EQ(hookCalls[2].lParam, 8u);
}

TEST_F(WindowEvents, QuitSetsTheFlag) {
    EXPECT_FALSE(window.isQuit());
    window.injectQuit();
    pump();
    EXPECT_TRUE(window.isQuit());
}

TEST_F(WindowEvents, PresentAdvancesTheFakeClockByItsStep) {
    testing_support::FakeClock clock(1000, 20);
    uint64_t before = window.presentedFrames();
    window.flipBackBuffer();
    window.flipBackBuffer();
    window.flipBackBuffer(false, false);
    EXPECT_EQ(KClock::getMilliseconds(), 1060u);
    EXPECT_EQ(window.presentedFrames(), before + 3);
    // Pending messages are dispatched by a present as well.
    window.injectMouseMove(3, 4);
    clear();
    window.flipBackBuffer();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].type, K_EVENT_MOUSEMOVE);
}

// While in the background a present waits, pumping messages; the records that arrive meanwhile show that
// nothing was presented until the focus came back.
uint64_t presentsSeenDuringWait = 0;
KWindow* waitingWindow = nullptr;
KWindow::WindowChange bringBackWith = KWindow::WindowChange::FocusGained;
bool bringBackOnMarker(InputEventRecord* event) {
    records.push_back(*event);
    if (event->type == K_EVENT_OTHER && event->message == 0x4242) {
        presentsSeenDuringWait = waitingWindow->presentedFrames();
        waitingWindow->injectWindowChange(bringBackWith);
    }
    return true;
}

TEST_F(WindowEvents, PresentWaitsInTheBackgroundUntilTheWindowIsBack) {
    testing_support::FakeClock clock(1000, 20);
    waitingWindow = &window;
    window.setEventCallback(&bringBackOnMarker);
    window.injectWindowChange(KWindow::WindowChange::FocusGained);
    window.processEvents();
    uint64_t before = window.presentedFrames();

    window.injectWindowChange(KWindow::WindowChange::FocusLost);
    window.processEvents();
    window.injectMessage(0x4242, 0, 0);
    window.flipBackBuffer();
    EXPECT_EQ(presentsSeenDuringWait, before);
    EXPECT_EQ(window.presentedFrames(), before + 1);

    // Minimised: the same, until restored.
    bringBackWith = KWindow::WindowChange::Restored;
    window.injectWindowChange(KWindow::WindowChange::Minimized);
    window.processEvents();
    window.injectMessage(0x4242, 0, 0);
    window.flipBackBuffer();
    EXPECT_EQ(presentsSeenDuringWait, before + 1);
    EXPECT_EQ(window.presentedFrames(), before + 2);
    bringBackWith = KWindow::WindowChange::FocusGained;
}

// The window comes back without a word: the first marker changes the window's state silently; the second,
// queued behind it, records whether it came before the present and ends a wait that would go on.
uint64_t presentsAtSecondMarker = 0;
bool quietlyBackOnMarker(InputEventRecord* event) {
    records.push_back(*event);
    if (event->type != K_EVENT_OTHER) return true;
    if (event->message == 0x4242) {
        waitingWindow->changeWindowStateSilently(bringBackWith);
    } else if (event->message == 0x4243) {
        presentsAtSecondMarker = waitingWindow->presentedFrames();
        waitingWindow->setQuit(true);
    }
    return true;
}

TEST_F(WindowEvents, TheBackgroundWaitEndsWhenTheWindowIsBackWithoutAnEvent) {
    testing_support::FakeClock clock(1000, 20);
    waitingWindow = &window;
    window.setEventCallback(&quietlyBackOnMarker);
    struct Case {
        KWindow::WindowChange away, back;
    } cases[] = {
        {KWindow::WindowChange::FocusLost, KWindow::WindowChange::FocusGained},
        {KWindow::WindowChange::Minimized, KWindow::WindowChange::Restored},
        {KWindow::WindowChange::Minimized, KWindow::WindowChange::Maximized},
    };
    for (const Case& c : cases) {
        window.setQuit(false);
        window.injectWindowChange(KWindow::WindowChange::FocusGained);
        window.injectWindowChange(c.away);
        window.processEvents();
        bringBackWith = c.back;
        const uint64_t before = window.presentedFrames();
        window.injectMessage(0x4242, 0, 0);
        window.injectMessage(0x4243, 0, 0);
        window.flipBackBuffer();
        // Presented once the window was back, before the second marker was pumped.
        EXPECT_EQ(presentsAtSecondMarker, before + 1);
        EXPECT_EQ(window.presentedFrames(), before + 1);
    }
    window.setQuit(false);
    bringBackWith = KWindow::WindowChange::FocusGained;
}

TEST_F(WindowEvents, QuitEndsTheBackgroundWait) {
    testing_support::FakeClock clock(1000, 20);
    window.injectWindowChange(KWindow::WindowChange::FocusGained);
    window.injectWindowChange(KWindow::WindowChange::FocusLost);
    window.processEvents();
    window.injectQuit();
    window.flipBackBuffer();
    EXPECT_TRUE(window.isQuit());
}

TEST_F(WindowEvents, ANeverFocusedWindowDoesNotWait) {
    // Without a window manager the window may never get the focus: losing it then is no reason to wait.
    // Only the headless drivers promise a window that never had the focus.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || (std::string(driver) != "dummy" && std::string(driver) != "offscreen"))
        GTEST_SKIP() << "a real display may give the window the focus";
    testing_support::FakeClock clock(1000, 20);
    uint64_t before = window.presentedFrames();
    window.injectWindowChange(KWindow::WindowChange::FocusLost);
    window.processEvents();
    window.flipBackBuffer();
    EXPECT_EQ(window.presentedFrames(), before + 1);
}

} // namespace

namespace {

using platform_test::PlayfieldTest;

using WindowPacing = PlayfieldTest;

TEST_F(WindowPacing, InTheFrameLoopEveryPresentIsShownAndNoFrameTakesNoTime) {
    window.setLoadingPhase(false);
    window.flipBackBuffer();
    uint64_t before = window.presentedFrames();
    uint64_t start = KClock::getMilliseconds();
    window.flipBackBuffer();
    window.flipBackBuffer();
    // Paced to the display rather than skipped; a lower bound only, which no machine's speed can break.
    EXPECT_EQ(window.presentedFrames(), before + 2);
    EXPECT_GE(KClock::getMilliseconds() - start, 1u);
}

} // namespace
