/*
 * Keeps a list of named fonts and the index of the current one. Entries are appended and never
 * removed here, so an index stays valid once set; addFont and selectFont move it, and the two
 * getters read it. Each entry owns its font, so the pointer from currentFont must not be deleted
 * by the caller.
 */
#include "FontManager.h"

#include "BitmapFont.h"

#include <KPaths.h>

CFontManager::FontEntry::FontEntry(const std::string& fontName, const std::string& picturePath,
                                   const GlyphRecord* table)
    : name(fontName), font(std::make_unique<CBitmapFont>(KPaths::makeFilePath(picturePath), table)) {}

// Defined here, where CBitmapFont is a complete type, because the unique_ptr must be able to
// delete it; the header only declares the class.
CFontManager::FontEntry::~FontEntry() = default;

CFontManager::CFontManager() = default;
CFontManager::~CFontManager() = default;

void CFontManager::addFont(const std::string& name, const std::string& picturePath,
                           const GlyphRecord* table) {
    entries.push_back(std::make_unique<FontEntry>(name, picturePath, table));
    current = static_cast<int16_t>(entries.size() - 1);
}

void CFontManager::selectFont(const std::string& name) {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]->name == name) {
            current = static_cast<int16_t>(i);
            return;
        }
    }
}

CBitmapFont* CFontManager::currentFont() const {
    // The index starts at -1, so it is tested before the cast to an unsigned type.
    if (current < 0 || static_cast<size_t>(current) >= entries.size()) return nullptr;
    return entries[static_cast<size_t>(current)]->font.get();
}

std::string CFontManager::currentFontName() const {
    if (current < 0 || static_cast<size_t>(current) >= entries.size()) return {};
    return entries[static_cast<size_t>(current)]->name;
}

void registerGameFonts(CFontManager& fonts) {
    fonts.addFont("big", "data\\gfx\\font1big.png", font1big);
    fonts.addFont("small", "data\\gfx\\font1small.png", font1small);
    fonts.addFont("small2", "data\\gfx\\smallfont.tga", smallfont);
    fonts.addFont("bed", "data\\gfx\\bedfont.png", bedfont);
    fonts.addFont("bonus", "data\\gfx\\bonusFont.png", bonusFont);
    fonts.addFont("gamefont", "data\\gfx\\gamefont.tga", gamefont);
}
