#pragma once
// The input event record the kit hands to the game for every window message, and the kit key codes.
#include <cstdint>

// Event types of InputEventRecord::type.
enum : int32_t {
    K_EVENT_OTHER = 0, // any other window message (activation, size, double click ...)
    K_EVENT_MOUSEMOVE = 1,
    K_EVENT_MOUSEUP = 2,
    K_EVENT_MOUSEDOWN = 3,
    K_EVENT_CHAR = 5,
    K_EVENT_KEYDOWN = 6,
    K_EVENT_KEYUP = 7,
    K_EVENT_WHEEL = 11,
};

// Buttons of InputEventRecord::button.
enum : int32_t { K_BUTTON_NONE = 0, K_BUTTON_LEFT = 1, K_BUTTON_RIGHT = 2, K_BUTTON_MIDDLE = 3 };

// Kit key codes (InputEventRecord::keyCode) the game compares with.
enum : int32_t {
    K_KEY_LEFT = 0,
    K_KEY_UP = 1,
    K_KEY_DOWN = 2,
    K_KEY_RIGHT = 3,
    K_KEY_SPACE = 4,
    K_KEY_ENTER = 7,
    K_KEY_F1 = 10,
    K_KEY_BACKSPACE = 22,
    K_KEY_TAB = 23,
    K_KEY_ESCAPE = 24,
    K_KEY_A = 25, // letters A..Z are 25..50
    K_KEY_0 = 51, // digits 0..9 are 51..60
    K_KEY_NONE = 93,
};

// Windows message numbers the window-message hook receives.
enum : uint32_t { K_WM_SIZE = 5, K_WM_ACTIVATE = 6 };

// Valid only during the call that receives it; the game never keeps it.
struct InputEventRecord {
    int32_t type = K_EVENT_OTHER;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    int32_t button = K_BUTTON_NONE;
    int16_t wheelDelta = 0;
    // type 5: the character code; type 6: the key's scan code; type 7: low byte of the virtual-key code.
    uint8_t character = 0;
    int32_t virtualKey = 0;
    uint32_t message = 0;
    int32_t keyCode = K_KEY_NONE; // kit key code for types 6 and 7, 93 otherwise
    uint32_t lParam = 0;
};

// The kit's fixed table from Windows virtual-key codes to kit key codes; every unlisted key gives 93.
int32_t kitKeyCodeFromVirtualKey(int32_t virtualKey);
