#include "KInput.h"

int32_t kitKeyCodeFromVirtualKey(int32_t vk) {
    switch (vk) {
    case 0x25:
        return 0; // left arrow
    case 0x26:
        return 1; // up arrow
    case 0x28:
        return 2; // down arrow
    case 0x27:
        return 3; // right arrow
    case 0x20:
        return 4; // space
    case 0xA0:
        return 5; // left shift
    case 0xA1:
        return 6; // right shift
    case 0x0D:
        return 7; // enter
    case 0xA3:
        return 8; // right control
    case 0xA2:
        return 9; // left control
    case 0x08:
        return 22; // backspace
    case 0x09:
        return 23; // tab
    case 0x1B:
        return 24; // escape
    case 0x6A:
        return 71; // numeric multiply
    case 0x6B:
        return 72; // numeric add
    case 0x6D:
        return 73; // numeric subtract
    case 0x6E:
        return 74; // numeric decimal point
    case 0x6F:
        return 75; // numeric divide
    case 0x0C:
        return 76; // clear
    case 0x12:
        return 77; // alt
    case 0x5B:
        return 78; // left Windows key
    case 0x5C:
        return 79; // right Windows key
    case 0x90:
        return 80; // num lock
    case 0x91:
        return 81; // scroll lock
    default:
        break;
    }
    if (vk >= 0x70 && vk <= 0x7B) return 10 + (vk - 0x70); // F1..F12
    if (vk >= 'A' && vk <= 'Z') return 25 + (vk - 'A');
    if (vk >= '0' && vk <= '9') return 51 + (vk - '0');
    if (vk >= 0x60 && vk <= 0x69) return 61 + (vk - 0x60); // numeric pad 0..9
    if (vk >= 186 && vk <= 192) return 82 + (vk - 186);    // punctuation ; = , - . / `
    if (vk >= 219 && vk <= 222) return 89 + (vk - 219);    // punctuation [ \ ] '
    return K_KEY_NONE;
}
