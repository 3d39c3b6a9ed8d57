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
