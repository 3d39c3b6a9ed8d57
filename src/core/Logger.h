#pragma once
#include "Singleton.h"

#include <cstdint>
#include <string>

// The one place diagnostic messages go: appended to log.txt in the current folder while the debug switch
// is on, dropped otherwise (the messages are built all the same).
class CLogger : public CSingleton<CLogger> {
public:
    void log(const std::string& message);
};

// Ends the program on a fatal error: logs the message, writes it as one line on stderr, exits with code.
// Every fatal path of the game goes through here; no other code catches it.
[[noreturn]] void fatalExit(const std::string& message, int code = -1);

// Test seam: a handler that runs instead of the exit (it must not return, e.g. it throws); nullptr resets.
using FatalHandler = void (*)(const std::string& message, int code);
void setFatalHandler(FatalHandler handler);

// Number-to-text helpers: default stream formatting (no padding, grouping or plus sign).
std::string textToString(const char* text);
std::string boolToString(bool value);
std::string signedIntToString(int32_t value);
std::string unsignedIntToString(uint32_t value);
std::string ushortToString(uint16_t value);
std::string shortToString(int16_t value);
std::string floatToString(float value);
std::string pointerToString(const void* pointer);
