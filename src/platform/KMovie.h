#pragma once
#include <cstdint>

// The movie commands of the Windows multimedia string interface, exactly the forms the game sends:
//   Open "<absolute path>" Alias Movie / Window Movie Handle <number> / Play Movie Wait / Close Movie
// "Play Movie Wait" decodes the AVI and shows it in the game window until it ends or the window is
// closed. Returns 0 on success and an error number otherwise (absent or unreadable file, unknown command).
uint32_t mciSendStringA(const char* command, char* returnBuffer, unsigned returnLength, uintptr_t callbackWindow);
// The text of an error number; false when the number is unknown.
bool mciGetErrorStringA(uint32_t error, char* buffer, unsigned length);
