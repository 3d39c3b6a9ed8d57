#pragma once
#include "KInput.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KWindow;
struct KWindowImpl;

// Returns true to let the kit go on with its default handling.
using KEventCallback = bool (*)(InputEventRecord* event);
// Called for every window message before the input callback: (window, message, first, second parameter).
using KMessageHook = bool (*)(KWindow* window, uint32_t message, uint32_t wParam, uint32_t lParam);

// The one game window. The playfield is always 800 x 600 logical pixels; the window may be resized and
// shown full screen (desktop full screen), letter-boxed, and mouse positions are playfield pixels.
// Headless (SDL_VIDEODRIVER=dummy or offscreen set explicitly) the same code draws into a software target.
// Main thread only.
class KWindow {
public:
    KWindow();
    ~KWindow();
    KWindow(const KWindow&) = delete;
    KWindow& operator=(const KWindow&) = delete;

    // Opens the window (resizable; full screen = desktop full screen when not windowed) with a renderer whose
    // playfield is width x height logical pixels. Headless running happens only when SDL_VIDEODRIVER names
    // "dummy" or "offscreen": then, where no window can be made, draws go to an off-screen software target
    // of that size. Otherwise no display means false. bitsPerPixel is accepted and ignored.
    bool createGameWindow(int width, int height, int bitsPerPixel, bool windowed, const char* title);
    void setEventCallback(KEventCallback callback);
    void setMessageHook(KMessageHook hook);

    // Dispatches every pending message: for each, the hook, then (unless the hook returned false) the input
    // callback, both run inside this call. Mouse records carry playfield pixels; KMouse follows the events.
    void processEvents();
    // Set once the player closed the window (or the process got SIGTERM / SIGINT).
    bool isQuit() const;
    void setQuit(bool quit);

    // Presents the back buffer. While the window is minimised or has lost the focus after having had it,
    // first waits pumping messages until it is back (by its events, or by its real state where a window
    // manager restores it without an event) or quit is set (waitWhileBackground). Then clears the
    // back buffer to black (clear) and dispatches the messages that are pending.
    // Presents are paced to the display (vsync, else its refresh rate, 60 Hz when unknown), so a frame never
    // takes 0 ms. While loading (see setLoadingPhase), a present that comes within one refresh interval of
    // the last one shown is skipped, so loading is not slowed down by the display.
    // With the fake clock (KClock::isFake) a present advances it by KClock::fakeStepPerPresent() ms, shown
    // or skipped, and never waits for the display.
    void flipBackBuffer(bool waitWhileBackground = true, bool clear = true);
    // true (the default) until the frame loop starts.
    void setLoadingPhase(bool loading);
    // False only while loading when a present now would be skipped: a loader that redraws often can leave
    // out drawing what would never be shown.
    bool presentDue() const;
    // Test seam: with the fake clock, presents while loading are skipped as on a display (the interval
    // measured on the fake clock, one refresh of 60 Hz when the display tells none), so that what the
    // loaders and the logo sequence do with a skipped present can be seen. Off: every present is shown.
    void setFakeClockPresentSkipping(bool on);
    // Frames presented so far (skipped presents do not count).
    uint64_t presentedFrames() const;

    // A number that stands for the native window (used by the movie commands); 0 before creation.
    uintptr_t getWindowHandle() const;
    // Shows one movie frame (0xAARRGGBB, row by row) at once, scaled to the playfield with its
    // proportions kept, and presents it (the movie commands call it for every frame they play).
    void showVideoFrame(const uint32_t* argb, int width, int height);
    void setFullScreen(bool fullScreen);
    bool isFullScreen() const;
    // format 1 = JPEG (the only one). width and height 0 keep the playfield size; others scale to them.
    // The file is replaced atomically. False when nothing could be written.
    bool saveBackBuffer(const char* path, int format, int width, int height);

    // The back buffer as playfield-sized pixels 0xAARRGGBB, alpha always 0xFF (tests read draws back;
    // grabBackBuffer and saveBackBuffer use it).
    bool readPixels(std::vector<uint32_t>& argb) const;

    // Test seams, where the software renderer draws the window (false or nothing elsewhere): the window's
    // own pixels as the last present left them (0xAARRGGBB, alpha always 0xFF) and their size; and the
    // window given another size, as a player drags its edges.
    bool readWindowPixels(std::vector<uint32_t>& argb, int& width, int& height) const;
    void resizeWindow(int width, int height);

    // Test seams, for the created window: each queues an event that the next processEvents (or a present)
    // delivers through the same translation as a real one.
    // A ready-made record: the hook gets (record.message, record.virtualKey, record.lParam), then the
    // callback gets the record as given; mouse records (types 1 to 3) also move KMouse.
    void injectEvent(const InputEventRecord& event);
    // A window message with no input meaning (type 0 record); it does not change the window's state.
    void injectMessage(uint32_t message, uint32_t wParam, uint32_t lParam);
    // Real input as SDL would report it: mouse position in window pixels, button 1 left / 2 right /
    // 3 middle, wheel notches (positive away from the player), a key by its SDL name ("Left", "F1", "A",
    // "Return", "Left Shift", "Keypad 5", ";"; false when the name is unknown), text typed (UTF-8).
    void injectMouseMove(int x, int y);
    void injectMouseButton(int button, bool pressed, int x, int y);
    void injectWheel(int notches);
    bool injectKey(const char* keyName, bool pressed, bool repeat = false);
    void injectText(const std::string& utf8);
    // Exposed: the window uncovered (by another window, or the screen saver), its state unchanged.
    enum class WindowChange { FocusGained, FocusLost, Minimized, Maximized, Restored, Exposed };
    void injectWindowChange(WindowChange change);
    // The window's real state changes as injectWindowChange says, but no event tells of it (a window
    // manager that restores a window without a word). Once a test injected a window change, the window's
    // real state is the one the injections made, since a headless window never changes its own.
    void changeWindowStateSilently(WindowChange change);
    // The window closed by the player (or SIGTERM).
    void injectQuit();

    // The one window, once created (nullptr before).
    static KWindow* current();

    KWindowImpl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<KWindowImpl> impl_;
};

class KGraphic;

// Factory of the kit's window and pictures. The renderer argument is accepted (the game always asks for
// its one renderer) and ignored.
class KRenderer {
public:
    static KWindow* createWindow(int renderer = 0, int flags = 0);
    static KGraphic* createGraphic();
};
