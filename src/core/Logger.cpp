#include "Logger.h"

#include "SharedFlags.h"

#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <string>

bool debugSwitch = false;
bool clickTakenFlag = false;
bool levelSwitchFlag = false;
bool collisionRequested = false;

namespace {
bool windowShown = true;
}

void setWindowShown(bool shown) {
    windowShown = shown;
}
bool isWindowShown() {
    return windowShown;
}

void CLogger::log(const std::string& message) {
    if (!debugSwitch) return;
    // One open and close per message, so the file is complete even when the program ends right after.
    FILE* f = std::fopen("log.txt", "ab");
    if (!f) return;
    std::fwrite(message.data(), 1, message.size(), f);
    std::fwrite("\r\n", 1, 2, f);
    std::fclose(f);
}

namespace {
FatalHandler fatalHandler = nullptr;

template <class T> std::string streamed(T value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}
} // namespace

void setFatalHandler(FatalHandler handler) {
    fatalHandler = handler;
}

void fatalExit(const std::string& message, int code) {
    CLogger::getInstance()->log(message);
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    if (fatalHandler) fatalHandler(message, code);
    std::exit(code);
}

std::string textToString(const char* text) {
    return text ? std::string(text) : std::string();
}
std::string boolToString(bool value) {
    return value ? "1" : "0";
}
// Whole numbers come out the same from std::to_string as from a stream in the classic locale, without
// building a stream: the diagnostics are built on every path search.
std::string signedIntToString(int32_t value) {
    return std::to_string(value);
}
std::string unsignedIntToString(uint32_t value) {
    return std::to_string(value);
}
std::string ushortToString(uint16_t value) {
    return std::to_string(value);
}
std::string shortToString(int16_t value) {
    return std::to_string(value);
}
std::string floatToString(float value) {
    return streamed(value);
}
std::string pointerToString(const void* pointer) {
    return streamed(pointer);
}
