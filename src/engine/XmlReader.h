#pragma once
// Small helpers every reader of the level data files shares: TinyXML documents, required attributes that
// end the program when missing, and numbers converted the way the C library's atoi and atof do it (in the
// classic locale, whatever the player's locale says).
#include <tinyxml.h>

#include <cstdint>
#include <string>

namespace xmlread {

// Loads the document at path (a path the kit can open; "\" allowed). A file that cannot be read or parsed
// ends the program with "File " + path + " not found!".
void loadOrDie(TiXmlDocument& document, const std::string& path);

// The attribute's text, or nullptr when the element lacks it.
const char* attribute(const TiXmlElement* element, const char* name);

// The attribute's text; when it is missing the program ends with the given message.
const char* required(const TiXmlElement* element, const char* name, const char* message);

// atoi: leading blanks, an optional sign, digits; anything else stops the number, no digits give 0.
// A value beyond 64 bits saturates and is then cut to 32 bits, as the C library does on this platform.
int32_t toInt(const char* text);
// atof in the classic locale; text that is no number gives 0.
double toDouble(const char* text);

} // namespace xmlread
