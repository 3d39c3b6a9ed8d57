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
// Headless (SDL_VIDEODRIVER=dummy or offscreen) the same code draws into a software target.
class KWindow {
public:
    KWindow();
    ~KWindow();
    KWindow(const KWindow&) = delete;
    KWindow& operator=(const KWindow&) = delete;

    bool createGameWindow(int width, int height, int bitsPerPixel, bool windowed, const char* title);
    void setEventCallback(KEventCallback callback);
    void setMessageHook(KMessageHook hook);

    // Dispatches every pending message: the hook, then the input callback, run inside this call.
    void processEvents();
    // Set once the player closed the window (or the process got SIGTERM / SIGINT).
    bool isQuit() const;
    void setQuit(bool quit);

    // Presents the back buffer. While the window is minimised or has lost the foreground after having had
    // it, waits pumping messages (waitWhileBackground); then clears the back buffer (clear).
    // Presents are paced to the display (vsync, else its refresh rate). Before the frame loop starts
    // (see setLoadingPhase), a present that comes within one refresh interval of the last one shown is
    // skipped, so loading is not slowed down by the display.
    void flipBackBuffer(bool waitWhileBackground = true, bool clear = true);
    void setLoadingPhase(bool loading);

    // A number that stands for the native window (used by the movie commands).
    uintptr_t getWindowHandle() const;
    // Shows one movie frame (0xAARRGGBB, row by row) at once, scaled to the playfield with its
    // proportions kept, and presents it (the movie commands call it for every frame they play).
    void showVideoFrame(const uint32_t* argb, int width, int height);
    void setFullScreen(bool fullScreen);
    bool isFullScreen() const;
    // format 1 = JPEG. width and height 0 keep the playfield size.
    bool saveBackBuffer(const char* path, int format, int width, int height);

    // The back buffer as 800 x 600 pixels 0xAARRGGBB (tests read draws back; grabBackBuffer uses it).
    bool readPixels(std::vector<uint32_t>& argb) const;

    // Test seam: queue an input event record exactly as the pump would deliver it (also a window message
    // with type 0: set message, wParam in lParam's place is not needed; use injectMessage for those).
    void injectEvent(const InputEventRecord& event);
    void injectMessage(uint32_t message, uint32_t wParam, uint32_t lParam);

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
