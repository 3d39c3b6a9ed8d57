/*
 * Holds two fixed colour tables and draws random indices into the first.
 */
#include "Colours.h"

const ColourRGB colourTable[kColourTableSize] = {
    {0.94f, 0.31f, 0.17f}, {0.36f, 0.89f, 0.18f}, {0.99f, 0.99f, 0.0f}, {0.24f, 0.63f, 0.87f},
    {0.75f, 0.45f, 0.84f}, {0.61f, 0.32f, 0.05f}, {1.0f, 0.7f, 0.0f},   {1.0f, 1.0f, 1.0f},
    {0.0f, 1.0f, 1.0f},    {0.35f, 0.35f, 0.35f}, {0.8f, 1.0f, 0.8f},   {1.0f, 0.8f, 0.8f},
};

const ColourRGB miniGameColourTable[kMiniGameColourTableSize] = {
    {0.99f, 0.0f, 0.0f}, {0.0f, 0.99f, 0.0f}, {0.99f, 0.99f, 0.0f}, {0.0f, 0.0f, 0.99f}, {0.99f, 0.0f, 0.99f},
    {0.0f, 0.3f, 0.0f},  {0.99f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f},   {0.0f, 1.0f, 1.0f},
};

#include <algorithm>
#include <cstdlib>

uint16_t randomColourIndex(int32_t maxColors) {
    // The clamp keeps the divisor between 1 and 12: maxColors 3 gives rand() % 4, so 0 to 3, while
    // 20 is cut to 11 and gives rand() % 12.
    const int32_t c = std::clamp(maxColors, 0, kColourTableSize - 1);
    return static_cast<uint16_t>(std::rand() % (c + 1));
}
