#pragma once
// Inside the platform layer only: the window's state and its event translation.
#include "KFrameScaler.h"
#include "KWindow.h"

#include <SDL.h>

#include <chrono>
#include <deque>
#include <vector>

// Windows message numbers the translated events carry.
enum : uint32_t {
    K_WM_CLOSE = 0x0010,
    K_WM_KEYDOWN = 0x0100,
    K_WM_KEYUP = 0x0101,
    K_WM_CHAR = 0x0102,
    K_WM_MOUSEMOVE = 0x0200,
    K_WM_LBUTTONDOWN = 0x0201,
    K_WM_LBUTTONUP = 0x0202,
    K_WM_RBUTTONDOWN = 0x0204,
    K_WM_RBUTTONUP = 0x0205,
    K_WM_MBUTTONDOWN = 0x0207,
    K_WM_MBUTTONUP = 0x0208,
    K_WM_MOUSEWHEEL = 0x020A,
    K_WM_XBUTTONDOWN = 0x020B,
    K_WM_XBUTTONUP = 0x020C,
};

// The Windows virtual-key code of an SDL key: letters by their symbol (the layout's letter), digits and
// punctuation by their position (as Windows names them), 0 for a key Windows has no code for.
int32_t virtualKeyFromSdl(SDL_Keycode sym, SDL_Scancode scancode);
// The PC keyboard scan code of a key (bits 16 to 23 of a key message's second parameter) and whether it is an
// extended key (bit 24); 0 for keys without one.
uint32_t pcScanCodeFromSdl(SDL_Scancode scancode, bool* extended);

struct KWindowImpl {
    using Clock = std::chrono::steady_clock;

    KWindow* owner = nullptr;
    bool created = false;
    bool videoUp = false;
    bool quit = false;
    bool fullScreen = false;
    KEventCallback callback = nullptr;
    KMessageHook hook = nullptr;

    // Background: minimised, or the focus was lost after the window had it. A window that never got the
    // focus (Xvfb without a window manager) is not in the background.
    bool hadFocus = false;
    bool hasFocus = false;
    bool minimized = false;

    bool loadingPhase = true;
    bool vsync = false;
    double refreshMs = 1000.0 / 60.0;
    bool shownAny = false;
    Clock::time_point lastShown{};
    uint64_t presented = 0;
    // The fake clock's present skipping (a test seam) and when it last showed a present.
    bool fakeSkipping = false;
    bool fakeShownAny = false;
    uint64_t fakeLastShown = 0;
    // True when a present at this fake time would be skipped.
    bool fakeSkips(uint64_t now) const {
        return fakeSkipping && loadingPhase && fakeShownAny &&
               static_cast<double>(now - fakeLastShown) < refreshMs;
    }

    // Polled mouse state in playfield pixels, from the events pumped so far.
    int mouseX = 0;
    int mouseY = 0;
    uint32_t buttonMask = 0; // SDL button mask

    // Records and messages injected by tests, delivered in order with the SDL events that carry them.
    std::deque<InputEventRecord> injectedRecords;
    struct Message {
        uint32_t message, wParam, lParam;
    };
    std::deque<Message> injectedMessages;

    bool isBackground() const { return created && (minimized || (hadFocus && !hasFocus)); }
    // The window's real state (SDL's window flags), or the one tests scripted by their window changes.
    bool stateScripted = false;
    Uint32 scriptedFlags = 0;
    Uint32 realFlags() const;
    void scriptChange(KWindow::WindowChange change);
    // A window that its real state shows back (not minimised, focused) is back, with or without an event.
    void readRealState();
    void destroy();
    void queryRefreshRate();
    void present();
    void clearBackBuffer();

    // Showing the playfield (see kit::RenderContext). The window's renderer copies a texture of it into the
    // window, letter-boxed and filtered, and presents.
    void showTexture(SDL_Texture* playfield);
    // Carries what of the frame the window does not show yet into the window's pixels, scaled as the
    // window's renderer would scale the whole, and updates only that part of the window (the bars only
    // when the window's pixels are new). With frames drawn as they come, shows the whole frame through the
    // window's renderer instead.
    void showFrame();
    // The window's pixels the last showFrame wrote, and their size: others are new.
    SDL_Surface* shownSurface = nullptr;
    int shownW = 0, shownH = 0;
    // The frame as a texture of the window's renderer, for showTexture.
    SDL_Texture* shownFrame = nullptr;
    kit::FrameScaler scaler;
    std::vector<SDL_Rect> unshown, updates;

    // Event translation (KWindowEvents.cpp).
    void dispatch(const SDL_Event& event);
    void deliver(uint32_t message, uint32_t wParam, uint32_t lParam, InputEventRecord& record);
    void deliverMessage(uint32_t message, uint32_t wParam, uint32_t lParam);
    InputEventRecord baseRecord(int32_t type, uint32_t message, uint32_t lParam) const;
    void setMouse(int x, int y);
    uint32_t mouseKeyFlags() const;
    bool push(SDL_Event& event);
    uint32_t windowId() const;
};
