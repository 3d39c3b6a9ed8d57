#pragma once
// Small helpers every reader of the level data files shares: TinyXML documents, required attributes that
// end the program when missing, and numbers converted the way the C library's atoi and atof do it (in the
// classic locale, whatever the player's locale says).
#include <tinyxml.h>

#include <cstdint>
#include <string>

namespace xmlread {

// Loads the document at path (a path the kit can open; "\" allowed). A file that cannot be read or parsed
// ends the program with "File " + path + " not found!"; for a file that is there but not well formed, the
// reader's reason (with its line and column) is logged and written on stderr first.
void loadOrDie(TiXmlDocument& document, const std::string& path);
// Why a load of the file at path failed although the file could be opened: the path, the reader's reason
// and, where it has one, its line and column. Empty when the load succeeded or the file could not be opened.
std::string whyNotLoaded(const TiXmlDocument& document, const std::string& path);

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
