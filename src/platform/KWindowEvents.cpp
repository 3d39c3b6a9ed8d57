// SDL events turned into the window messages and input event records the game expects.
#include "KFrameDiffing.h"
#include "KMouse.h"
#include "KRenderContext.h"
#include "KWindowImpl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// SDL event type of the injected records and messages (registered once per process).
Uint32 injectedEventType() {
    static Uint32 type = SDL_RegisterEvents(1);
    return type;
}
enum : Sint32 { INJECTED_RECORD = 1, INJECTED_MESSAGE = 2 };

uint32_t makeLParam(int low, int high) {
    return (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16) | static_cast<uint16_t>(low);
}

// Windows turns these keys into characters too (TranslateMessage): backspace, tab, enter, escape.
bool keyMakesCharacter(int32_t vk) {
    return vk == 0x08 || vk == 0x09 || vk == 0x0D || vk == 0x1B;
}

} // namespace

namespace {

// One row per key that Windows names outside the letter, digit and function key runs: its virtual-key
// code, and its PC keyboard scan code (0 for none) with the extended-key flag. A row with a symbol gives
// its virtual key for that symbol (the layout's key); a row without one gives it for the key's position.
// The scan code always goes by position.
struct KeyRow {
    SDL_Scancode scancode;
    SDL_Keycode symbol;
    int32_t virtualKey;
    uint8_t pcScanCode;
    bool extended;
};

constexpr KeyRow kKeyRows[] = {
    // By position: the keypad and the punctuation keys, as Windows names them on every layout.
    {SDL_SCANCODE_KP_0, 0, 0x60, 0x52, false},
    {SDL_SCANCODE_KP_1, 0, 0x61, 0x4F, false},
    {SDL_SCANCODE_KP_2, 0, 0x62, 0x50, false},
    {SDL_SCANCODE_KP_3, 0, 0x63, 0x51, false},
    {SDL_SCANCODE_KP_4, 0, 0x64, 0x4B, false},
    {SDL_SCANCODE_KP_5, 0, 0x65, 0x4C, false},
    {SDL_SCANCODE_KP_6, 0, 0x66, 0x4D, false},
    {SDL_SCANCODE_KP_7, 0, 0x67, 0x47, false},
    {SDL_SCANCODE_KP_8, 0, 0x68, 0x48, false},
    {SDL_SCANCODE_KP_9, 0, 0x69, 0x49, false},
    {SDL_SCANCODE_KP_MULTIPLY, 0, 0x6A, 0x37, false},
    {SDL_SCANCODE_KP_PLUS, 0, 0x6B, 0x4E, false},
    {SDL_SCANCODE_KP_MINUS, 0, 0x6D, 0x4A, false},
    {SDL_SCANCODE_KP_PERIOD, 0, 0x6E, 0x53, false},
    {SDL_SCANCODE_KP_DECIMAL, 0, 0x6E, 0, false},
    {SDL_SCANCODE_KP_DIVIDE, 0, 0x6F, 0x35, true},
    {SDL_SCANCODE_KP_ENTER, 0, 0x0D, 0x1C, true},
    {SDL_SCANCODE_KP_CLEAR, 0, 0x0C, 0, false},
    {SDL_SCANCODE_CLEAR, 0, 0x0C, 0, false},
    {SDL_SCANCODE_SEMICOLON, 0, 0xBA, 0x27, false},
    {SDL_SCANCODE_EQUALS, 0, 0xBB, 0x0D, false},
    {SDL_SCANCODE_COMMA, 0, 0xBC, 0x33, false},
    {SDL_SCANCODE_MINUS, 0, 0xBD, 0x0C, false},
    {SDL_SCANCODE_PERIOD, 0, 0xBE, 0x34, false},
    {SDL_SCANCODE_SLASH, 0, 0xBF, 0x35, false},
    {SDL_SCANCODE_GRAVE, 0, 0xC0, 0x29, false},
    {SDL_SCANCODE_LEFTBRACKET, 0, 0xDB, 0x1A, false},
    {SDL_SCANCODE_BACKSLASH, 0, 0xDC, 0x2B, false},
    {SDL_SCANCODE_RIGHTBRACKET, 0, 0xDD, 0x1B, false},
    {SDL_SCANCODE_APOSTROPHE, 0, 0xDE, 0x28, false},
    {SDL_SCANCODE_NONUSBACKSLASH, 0, 0xE2, 0x56, false},
    // By symbol: the named keys. Key messages carry the side-neutral shift, control and alt codes, never
    // the side-specific ones.
    {SDL_SCANCODE_LEFT, SDLK_LEFT, 0x25, 0x4B, true},
    {SDL_SCANCODE_UP, SDLK_UP, 0x26, 0x48, true},
    {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0x27, 0x4D, true},
    {SDL_SCANCODE_DOWN, SDLK_DOWN, 0x28, 0x50, true},
    {SDL_SCANCODE_SPACE, SDLK_SPACE, 0x20, 0x39, false},
    {SDL_SCANCODE_RETURN, SDLK_RETURN, 0x0D, 0x1C, false},
    {SDL_SCANCODE_RETURN2, SDLK_RETURN2, 0x0D, 0, false},
    {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0x08, 0x0E, false},
    {SDL_SCANCODE_TAB, SDLK_TAB, 0x09, 0x0F, false},
    {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0x1B, 0x01, false},
    {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0x10, 0x2A, false},
    {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 0x10, 0x36, false},
    {SDL_SCANCODE_LCTRL, SDLK_LCTRL, 0x11, 0x1D, false},
    {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 0x11, 0x1D, true},
    {SDL_SCANCODE_LALT, SDLK_LALT, 0x12, 0x38, false},
    {SDL_SCANCODE_RALT, SDLK_RALT, 0x12, 0x38, true},
    {SDL_SCANCODE_LGUI, SDLK_LGUI, 0x5B, 0x5B, true},
    {SDL_SCANCODE_RGUI, SDLK_RGUI, 0x5C, 0x5C, true},
    {SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, 0x5D, 0x5D, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, 0x90, 0x45, false},
    {SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, 0x91, 0x46, false},
    {SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, 0x14, 0x3A, false},
    {SDL_SCANCODE_PAUSE, SDLK_PAUSE, 0x13, 0, false},
    {SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, 0x2C, 0, false},
    {SDL_SCANCODE_INSERT, SDLK_INSERT, 0x2D, 0x52, true},
    {SDL_SCANCODE_DELETE, SDLK_DELETE, 0x2E, 0x53, true},
    {SDL_SCANCODE_HOME, SDLK_HOME, 0x24, 0x47, true},
    {SDL_SCANCODE_END, SDLK_END, 0x23, 0x4F, true},
    {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0x21, 0x49, true},
    {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0x22, 0x51, true},
    // Only a scan code: the function keys past the run of F1 to F10.
    {SDL_SCANCODE_F11, 0, 0, 0x57, false},
    {SDL_SCANCODE_F12, 0, 0, 0x58, false},
};

} // namespace

int32_t virtualKeyFromSdl(SDL_Keycode sym, SDL_Scancode sc) {
    if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
    // Digits and function keys by position: Windows gives '1' for the key left of '2' on every layout.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
    if (sc == SDL_SCANCODE_0) return '0';
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return 0x70 + (sc - SDL_SCANCODE_F1);
    if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24) return 0x7C + (sc - SDL_SCANCODE_F13);
    for (const KeyRow& row : kKeyRows)
        if (row.symbol == 0 && row.virtualKey != 0 && row.scancode == sc) return row.virtualKey;
    for (const KeyRow& row : kKeyRows)
        if (row.symbol != 0 && row.symbol == sym) return row.virtualKey;
    // A letter key of a layout without Latin letters: by position.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
    return 0;
}

uint32_t pcScanCodeFromSdl(SDL_Scancode sc, bool* extended) {
    *extended = false;
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        // Rows of the PC keyboard: Q..P from 0x10, A..L from 0x1E, Z..M from 0x2C.
        static const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
        static const uint32_t starts[] = {0x10, 0x1E, 0x2C};
        char letter = static_cast<char>('A' + (sc - SDL_SCANCODE_A));
        for (int r = 0; r < 3; ++r)
            if (const char* at = std::strchr(rows[r], letter))
                return starts[r] + static_cast<uint32_t>(at - rows[r]);
    }
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return 0x02 + (sc - SDL_SCANCODE_1);
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return 0x3B + (sc - SDL_SCANCODE_F1);
    for (const KeyRow& row : kKeyRows)
        if (row.scancode == sc && row.pcScanCode != 0) {
            *extended = row.extended;
            return row.pcScanCode;
        }
    return 0;
}

InputEventRecord KWindowImpl::baseRecord(int32_t type, uint32_t message, uint32_t lParam) const {
    InputEventRecord r;
    r.type = type;
    r.mouseX = mouseX;
    r.mouseY = mouseY;
    r.message = message;
    r.keyCode = K_KEY_NONE;
    r.lParam = lParam;
    return r;
}

// The window procedure's order: the message hook first, then (unless the hook kept the message) the input
// callback with the record.
void KWindowImpl::deliver(uint32_t message, uint32_t wParam, uint32_t lParam, InputEventRecord& record) {
    if (hook && !hook(owner, message, wParam, lParam)) return;
    if (callback) callback(&record);
}

void KWindowImpl::deliverMessage(uint32_t message, uint32_t wParam, uint32_t lParam) {
    InputEventRecord record = baseRecord(K_EVENT_OTHER, message, lParam);
    deliver(message, wParam, lParam, record);
}

void KWindowImpl::setMouse(int x, int y) {
    const kit::RenderContext& c = kit::renderContext();
    // Outside the letter-boxed playfield the pointer still reports the nearest playfield pixel.
    mouseX = std::clamp(x, 0, c.width - 1);
    mouseY = std::clamp(y, 0, c.height - 1);
    KMouse::updateFromEvents(mouseX, mouseY, (buttonMask & SDL_BUTTON_LMASK) != 0);
}

uint32_t KWindowImpl::mouseKeyFlags() const {
    uint32_t flags = 0;
    if (buttonMask & SDL_BUTTON_LMASK) flags |= 0x01;
    if (buttonMask & SDL_BUTTON_RMASK) flags |= 0x02;
    if (buttonMask & SDL_BUTTON_MMASK) flags |= 0x10;
    return flags;
}

uint32_t KWindowImpl::windowId() const {
    SDL_Window* window = kit::renderContext().window;
    return window ? SDL_GetWindowID(window) : 0;
}

void KWindowImpl::dispatch(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        quit = true;
        deliverMessage(K_WM_CLOSE, 0, 0);
        break;

    case SDL_WINDOWEVENT: {
        if (e.window.windowID != windowId()) break;
        SDL_Window* window = kit::renderContext().window;
        int w = 0, h = 0;
        if (window) SDL_GetWindowSize(window, &w, &h);
        // A window whose size changes (even there and back) gets its pixels made anew: what the last frame
        // left in them is gone, and the new ones may sit where the old ones did. A window uncovered shows
        // what the display kept of it, which may be nothing.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
            e.window.event == SDL_WINDOWEVENT_MAXIMIZED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
            e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
            kit::forgetFrames();
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            hadFocus = hasFocus = true;
            deliverMessage(K_WM_ACTIVATE, 1, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            hasFocus = false;
            deliverMessage(K_WM_ACTIVATE, 0, 0);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized = true;
            deliverMessage(K_WM_SIZE, 1, 0);
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimized = false;
            deliverMessage(K_WM_SIZE, 2, makeLParam(w, h));
            break;
        case SDL_WINDOWEVENT_RESTORED:
            minimized = false;
            deliverMessage(K_WM_SIZE, 0, makeLParam(w, h));
            break;
        case SDL_WINDOWEVENT_RESIZED:
            deliverMessage(K_WM_SIZE, 0, makeLParam(w, h));
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            queryRefreshRate();
            break;
        default:
            break;
        }
        break;
    }

    case SDL_MOUSEMOTION: {
        buttonMask = e.motion.state;
        setMouse(e.motion.x, e.motion.y);
        InputEventRecord r = baseRecord(K_EVENT_MOUSEMOVE, K_WM_MOUSEMOVE, makeLParam(mouseX, mouseY));
        deliver(K_WM_MOUSEMOVE, mouseKeyFlags(), r.lParam, r);
        break;
    }

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        uint32_t mask = SDL_BUTTON(e.button.button);
        buttonMask = down ? (buttonMask | mask) : (buttonMask & ~mask);
        setMouse(e.button.x, e.button.y);
        int32_t type = down ? K_EVENT_MOUSEDOWN : K_EVENT_MOUSEUP;
        int32_t button = K_BUTTON_NONE;
        uint32_t message = 0;
        switch (e.button.button) {
        case SDL_BUTTON_LEFT:
            button = K_BUTTON_LEFT;
            message = down ? K_WM_LBUTTONDOWN : K_WM_LBUTTONUP;
            break;
        case SDL_BUTTON_RIGHT:
            button = K_BUTTON_RIGHT;
            message = down ? K_WM_RBUTTONDOWN : K_WM_RBUTTONUP;
            break;
        case SDL_BUTTON_MIDDLE:
            button = K_BUTTON_MIDDLE;
            message = down ? K_WM_MBUTTONDOWN : K_WM_MBUTTONUP;
            break;
        default:
            type = K_EVENT_OTHER;
            message = down ? K_WM_XBUTTONDOWN : K_WM_XBUTTONUP;
            break;
        }
        InputEventRecord r = baseRecord(type, message, makeLParam(mouseX, mouseY));
        r.button = button;
        deliver(message, mouseKeyFlags(), r.lParam, r);
        break;
    }

    case SDL_MOUSEWHEEL: {
        // One notch is 120, as Windows counts it; touchpads give fractions.
        float notches = e.wheel.preciseY != 0.0f ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        int delta = static_cast<int>(std::lround(notches * 120.0f));
        if (delta == 0) break;
        delta = std::clamp(delta, -32768, 32767);
        InputEventRecord r = baseRecord(K_EVENT_WHEEL, K_WM_MOUSEWHEEL, makeLParam(mouseX, mouseY));
        r.wheelDelta = static_cast<int16_t>(delta);
        uint32_t wParam = (static_cast<uint32_t>(static_cast<uint16_t>(delta)) << 16) | mouseKeyFlags();
        deliver(K_WM_MOUSEWHEEL, wParam, r.lParam, r);
        break;
    }

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        bool down = e.type == SDL_KEYDOWN;
        int32_t vk = virtualKeyFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
        bool extended = false;
        uint32_t scan = pcScanCodeFromSdl(e.key.keysym.scancode, &extended);
        // Repeat count 1, scan code, extended flag, previous key state, transition state.
        uint32_t lParam = 1 | (scan << 16) | (extended ? 1u << 24 : 0);
        if (!down)
            lParam |= 3u << 30;
        else if (e.key.repeat)
            lParam |= 1u << 30;
        uint32_t message = down ? K_WM_KEYDOWN : K_WM_KEYUP;
        InputEventRecord r = baseRecord(down ? K_EVENT_KEYDOWN : K_EVENT_KEYUP, message, lParam);
        r.virtualKey = vk;
        r.keyCode = kitKeyCodeFromVirtualKey(vk);
        r.character = static_cast<uint8_t>(down ? scan : static_cast<uint32_t>(vk) & 0xFF);
        deliver(message, static_cast<uint32_t>(vk), lParam, r);
        if (down && keyMakesCharacter(vk)) {
            InputEventRecord c = baseRecord(K_EVENT_CHAR, K_WM_CHAR, lParam);
            c.character = static_cast<uint8_t>(vk);
            deliver(K_WM_CHAR, static_cast<uint32_t>(vk), lParam, c);
        }
        break;
    }

    case SDL_TEXTINPUT: {
        // UTF-8 to Latin-1: one character record per byte; characters beyond Latin-1 have no byte.
        const unsigned char* s = reinterpret_cast<const unsigned char*>(e.text.text);
        size_t n = std::strlen(e.text.text);
        for (size_t i = 0; i < n;) {
            uint32_t cp;
            size_t len;
            if (s[i] < 0x80)
                cp = s[i], len = 1;
            else if ((s[i] & 0xE0) == 0xC0 && i + 1 < n)
                cp = ((s[i] & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu), len = 2;
            else if ((s[i] & 0xF0) == 0xE0)
                cp = 0x100, len = 3;
            else if ((s[i] & 0xF8) == 0xF0)
                cp = 0x100, len = 4;
            else
                cp = 0x100, len = 1;
            i += len;
            if (cp > 0xFF) continue;
            InputEventRecord r = baseRecord(K_EVENT_CHAR, K_WM_CHAR, 1);
            r.character = static_cast<uint8_t>(cp);
            deliver(K_WM_CHAR, cp, 1, r);
        }
        break;
    }

    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: {
        // The playfield (and after a device reset every texture) lost its contents: the pictures make
        // theirs again from their pixels, and the game draws and presents an extra frame, as after a
        // deactivation.
        kit::RenderContext& c = kit::renderContext();
        kit::forgetFrames();
        // The frame's own renderer draws into memory, which no device takes away.
        if (e.type == SDL_RENDER_DEVICE_RESET && c.renderer && !c.frame) {
            kit::releaseAllTextures();
            if (c.playfield) SDL_DestroyTexture(c.playfield);
            c.playfield =
                SDL_CreateTexture(c.renderer, c.playfieldFormat, SDL_TEXTUREACCESS_TARGET, c.width, c.height);
            if (c.playfield) SDL_SetTextureScaleMode(c.playfield, SDL_ScaleModeLinear);
        }
        kit::chooseDrawTarget();
        deliverMessage(K_WM_ACTIVATE, 0, 0);
        deliverMessage(K_WM_ACTIVATE, 1, 0);
        break;
    }

    default:
        if (e.type == injectedEventType()) {
            if (e.user.code == INJECTED_RECORD && !injectedRecords.empty()) {
                InputEventRecord r = injectedRecords.front();
                injectedRecords.pop_front();
                if (r.type == K_EVENT_MOUSEMOVE || r.type == K_EVENT_MOUSEDOWN || r.type == K_EVENT_MOUSEUP) {
                    if (r.type != K_EVENT_MOUSEMOVE && r.button == K_BUTTON_LEFT)
                        buttonMask = r.type == K_EVENT_MOUSEDOWN ? (buttonMask | SDL_BUTTON_LMASK)
                                                                 : (buttonMask & ~SDL_BUTTON_LMASK);
                    setMouse(r.mouseX, r.mouseY);
                }
                deliver(r.message, static_cast<uint32_t>(r.virtualKey), r.lParam, r);
            } else if (e.user.code == INJECTED_MESSAGE && !injectedMessages.empty()) {
                Message m = injectedMessages.front();
                injectedMessages.pop_front();
                deliverMessage(m.message, m.wParam, m.lParam);
            }
        }
        break;
    }
}

bool KWindowImpl::push(SDL_Event& event) {
    return created && SDL_PushEvent(&event) == 1;
}

void KWindow::injectEvent(const InputEventRecord& event) {
    SDL_Event e{};
    e.type = injectedEventType();
    e.user.code = INJECTED_RECORD;
    impl_->injectedRecords.push_back(event);
    if (!impl_->push(e)) impl_->injectedRecords.pop_back();
}

void KWindow::injectMessage(uint32_t message, uint32_t wParam, uint32_t lParam) {
    SDL_Event e{};
    e.type = injectedEventType();
    e.user.code = INJECTED_MESSAGE;
    impl_->injectedMessages.push_back({message, wParam, lParam});
    if (!impl_->push(e)) impl_->injectedMessages.pop_back();
}

namespace {
// Injected positions are playfield pixels, but a pushed event passes the renderer's logical scaling like
// one from the window: once the window is larger (full screen) they are turned into window pixels first.
// The renderer's own conversion would use the scale of its render target (the playfield texture), so the
// letter-boxing is worked out from the window's size as the scaling does it.
void playfieldToWindow(int& x, int& y) {
    const kit::RenderContext& c = kit::renderContext();
    if (!c.window || c.width <= 0 || c.height <= 0) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(c.window, &w, &h);
    if (w <= 0 || h <= 0) return;
    const float scale = std::min(static_cast<float>(w) / c.width, static_cast<float>(h) / c.height);
    const float left = std::floor((w - c.width * scale) / 2.0f);
    const float top = std::floor((h - c.height * scale) / 2.0f);
    x = static_cast<int>(std::lround(left + x * scale));
    y = static_cast<int>(std::lround(top + y * scale));
}
} // namespace

void KWindow::injectMouseMove(int x, int y) {
    playfieldToWindow(x, y);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = impl_->windowId();
    e.motion.state = impl_->buttonMask;
    e.motion.x = x;
    e.motion.y = y;
    impl_->push(e);
}

void KWindow::injectMouseButton(int button, bool pressed, int x, int y) {
    playfieldToWindow(x, y);
    SDL_Event e{};
    e.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = impl_->windowId();
    e.button.button = button == K_BUTTON_RIGHT    ? SDL_BUTTON_RIGHT
                      : button == K_BUTTON_MIDDLE ? SDL_BUTTON_MIDDLE
                                                  : SDL_BUTTON_LEFT;
    e.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    impl_->push(e);
}

void KWindow::injectWheel(int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = impl_->windowId();
    e.wheel.y = notches;
    e.wheel.preciseY = static_cast<float>(notches);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    impl_->push(e);
}

bool KWindow::injectKey(const char* keyName, bool pressed, bool repeat) {
    SDL_Scancode sc = SDL_GetScancodeFromName(keyName);
    if (sc == SDL_SCANCODE_UNKNOWN) return false;
    SDL_Event e{};
    e.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = impl_->windowId();
    e.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    return impl_->push(e);
}

void KWindow::injectText(const std::string& utf8) {
    // SDL carries at most 31 bytes per event; cut only between characters.
    size_t i = 0;
    while (i < utf8.size()) {
        size_t end = std::min(utf8.size(), i + sizeof(SDL_TextInputEvent::text) - 1);
        while (end < utf8.size() && end > i + 1 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            --end;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = impl_->windowId();
        std::memcpy(e.text.text, utf8.data() + i, end - i);
        impl_->push(e);
        i = end;
    }
}

Uint32 KWindowImpl::realFlags() const {
    if (stateScripted) return scriptedFlags;
    SDL_Window* window = kit::renderContext().window;
    return window ? SDL_GetWindowFlags(window) : 0;
}

void KWindowImpl::scriptChange(KWindow::WindowChange change) {
    if (!stateScripted) scriptedFlags = realFlags();
    stateScripted = true;
    switch (change) {
    case KWindow::WindowChange::FocusGained:
        scriptedFlags |= SDL_WINDOW_INPUT_FOCUS;
        break;
    case KWindow::WindowChange::FocusLost:
        scriptedFlags &= ~static_cast<Uint32>(SDL_WINDOW_INPUT_FOCUS);
        break;
    case KWindow::WindowChange::Minimized:
        scriptedFlags = (scriptedFlags | SDL_WINDOW_MINIMIZED) & ~static_cast<Uint32>(SDL_WINDOW_MAXIMIZED);
        break;
    case KWindow::WindowChange::Maximized:
        scriptedFlags = (scriptedFlags | SDL_WINDOW_MAXIMIZED) & ~static_cast<Uint32>(SDL_WINDOW_MINIMIZED);
        break;
    case KWindow::WindowChange::Restored:
        scriptedFlags &= ~static_cast<Uint32>(SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED);
        break;
    case KWindow::WindowChange::Exposed:
        break;
    }
}

void KWindowImpl::readRealState() {
    // Only what says the window is back is taken: the events stay the word on leaving.
    const Uint32 flags = realFlags();
    if (!(flags & SDL_WINDOW_MINIMIZED)) minimized = false;
    if (flags & SDL_WINDOW_INPUT_FOCUS) hadFocus = hasFocus = true;
}

void KWindow::changeWindowStateSilently(WindowChange change) {
    impl_->scriptChange(change);
}

void KWindow::injectWindowChange(WindowChange change) {
    impl_->scriptChange(change);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = impl_->windowId();
    switch (change) {
    case WindowChange::FocusGained:
        e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        break;
    case WindowChange::FocusLost:
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        break;
    case WindowChange::Minimized:
        e.window.event = SDL_WINDOWEVENT_MINIMIZED;
        break;
    case WindowChange::Maximized:
        e.window.event = SDL_WINDOWEVENT_MAXIMIZED;
        break;
    case WindowChange::Restored:
        e.window.event = SDL_WINDOWEVENT_RESTORED;
        break;
    case WindowChange::Exposed:
        e.window.event = SDL_WINDOWEVENT_EXPOSED;
        break;
    }
    impl_->push(e);
}

void KWindow::injectQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    impl_->push(e);
}
