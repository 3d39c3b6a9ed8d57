#pragma once
#include "GlyphTables.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBitmapFont;

// The game's named fonts and a current one: a caller selects a font by name, sets its colour and draws.
// The current font is shared state, so whoever draws next selects again.
class CFontManager {
public:
    struct FontEntry {
        // The picture path is relative to the program folder ("data\gfx\...").
        FontEntry(const std::string& name, const std::string& picturePath, const GlyphRecord* table);
        ~FontEntry();
        std::string name;
        std::unique_ptr<CBitmapFont> font;
    };

    CFontManager();
    ~CFontManager();
    CFontManager(const CFontManager&) = delete;
    CFontManager& operator=(const CFontManager&) = delete;

    // Appends the font and makes it current.
    void addFont(const std::string& name, const std::string& picturePath, const GlyphRecord* table);
    // The first font of that name becomes current; an unknown name keeps the current font.
    void selectFont(const std::string& name);
    // nullptr while no font is current.
    CBitmapFont* currentFont() const;
    // Empty while no font is current.
    std::string currentFontName() const;

    std::vector<std::unique_ptr<FontEntry>> entries;
    int16_t current = -1;
};

// The six named fonts of the game, in the start-up's order: "big", "small", "small2", "bed", "bonus",
// "gamefont" (the last one is current afterwards).
void registerGameFonts(CFontManager& fonts);
