#include "KMovie.h"

// Placeholder until the movie player lands: every command fails, which the logo sequence handles.
uint32_t mciSendStringA(const char*, char*, unsigned, uintptr_t) { return 263; }
bool mciGetErrorStringA(uint32_t, char* buffer, unsigned length) {
    if (buffer && length) buffer[0] = '\0';
    return false;
}
