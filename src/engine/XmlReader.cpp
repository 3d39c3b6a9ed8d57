/*
 * Turns level data into documents, attribute texts and numbers. A failed load or a missing
 * required attribute goes to fatalExit(), while the number conversions give 0 for null, so the
 * result of attribute() can be passed straight to them.
 */
#include "XmlReader.h"

#include <KPaths.h>
#include <core/Logger.h>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace xmlread {

std::string whyNotLoaded(const TiXmlDocument& document, const std::string& path) {
    // A file that could not be opened gives no reason, since the final message of loadOrDie()
    // already covers it.
    if (!document.Error() || document.ErrorId() == TiXmlBase::TIXML_ERROR_OPENING_FILE) return {};
    std::string reason = path + ": " + textToString(document.ErrorDesc());
    if (document.ErrorRow() > 0)
        reason += " (line " + signedIntToString(document.ErrorRow()) + ", column " +
                  signedIntToString(document.ErrorCol()) + ")";
    return reason;
}

void loadOrDie(TiXmlDocument& document, const std::string& path) {
    if (document.LoadFile(KPaths::makeFilePath(path).c_str())) return;
    // The message players know names a missing file even when the file is there but not well formed; the
    // reader's own reason says which, and where, just before it.
    const std::string reason = whyNotLoaded(document, path);
    if (!reason.empty()) {
        CLogger::getInstance()->log(reason);
        std::fprintf(stderr, "%s\n", reason.c_str());
    }
    fatalExit("File " + path + " not found!", -1);
}

const char* attribute(const TiXmlElement* element, const char* name) {
    return element->Attribute(name);
}

const char* required(const TiXmlElement* element, const char* name, const char* message) {
    const char* value = element->Attribute(name);
    if (!value) fatalExit(message, -1);
    return value;
}

int32_t toInt(const char* text) {
    if (!text) return 0;
    // The character tests need unsigned values; a negative char would be undefined behaviour.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (std::isspace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // Accumulate the magnitude in 64 bits with saturation, as strtol does before atoi narrows it.
    uint64_t magnitude = 0;
    // The negative side reaches one further, to -2^63.
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int64_t>::max());
    for (; std::isdigit(*p); ++p) {
        unsigned digit = *p - '0';
        // Tested before multiplying, so nothing overflows: at 922337203685477580 a positive number
        // can still take a 7, but an 8 saturates.
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            while (std::isdigit(*p))
                ++p;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    int64_t value = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
    // Keeps the low 32 bits: 4294967297 gives 1, and a positive saturated value gives -1.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

double toDouble(const char* text) {
    if (!text) return 0.0;
    // Created on the first call and kept for later ones.
    static locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return strtod_l(text, nullptr, classic);
}

} // namespace xmlread
