#pragma once
// The boxes and the sort line of an entity's current frame, as the level's passes use them.
#include <cstdint>

class CMapEntity;
class TSFrame;

// A frame box placed at the entity: position truncated toward zero to whole pixels, everything kept as the
// signed 16-bit values the passes compare.
struct PlacedBox {
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
    // A box of width and height 0 has no overlaps and no contacts.
    bool empty() const { return width == 0 && height == 0; }
};

// The frame the entity shows now, or nullptr for an entity without sprite, frameset or frame.
const TSFrame* currentFrameOf(const CMapEntity& entity);
// Without a frame the boxes are empty boxes at the entity's position.
PlacedBox placedBaseBox(const CMapEntity& entity);
PlacedBox placedActionBox(const CMapEntity& entity);
// y plus the sort line of the current frame: the order of drawing (and of controllers) within a depth.
float drawKey(const CMapEntity& entity);
// Orders by draw key, ascending: the order of drawing.
bool compareByDrawKey(const CMapEntity& a, const CMapEntity& b);

// Rectangles cover x .. x + w - 1 and y .. y + h - 1.
bool rectanglesOverlap(int16_t ax, int16_t ay, int16_t aw, int16_t ah, int16_t bx, int16_t by, int16_t bw,
                       int16_t bh);
inline bool rectanglesOverlap(const PlacedBox& a, const PlacedBox& b) {
    return rectanglesOverlap(a.x, a.y, a.width, a.height, b.x, b.y, b.width, b.height);
}
