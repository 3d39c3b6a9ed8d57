#pragma once
#include <cstdint>

struct ColourRGB {
    float r, g, b;
};

// Colours the whole game agrees on, read by index. Indices 0..3 are the patient and bed colours
// "RED", "GREEN", "YELLOW", "BLUE". Nothing checks the index: callers stay inside the tables.
constexpr int kColourTableSize = 12;
constexpr int kMiniGameColourTableSize = 9;
extern const ColourRGB colourTable[kColourTableSize];
extern const ColourRGB miniGameColourTable[kMiniGameColourTableSize];

// "Any colour" of a level whose definition allows maxColors colours beyond the first: rand() % (c + 1) with c
// kept inside the table (0..11). A definition without "maxcolors" (-1) gives colour 0, like a count of 0.
// Beds and patients draw their colours through here alone.
uint16_t randomColourIndex(int32_t maxColors);
