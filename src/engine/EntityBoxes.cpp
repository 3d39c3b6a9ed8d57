/*
 * Turns an entity's current frame into level coordinates; both boxes and the sort line come
 * through one null-checked lookup, so an entity without a frame still gets a result.
 */
#include "EntityBoxes.h"

#include "MapEntity.h"
#include "Sprite.h"

const TSFrame* currentFrameOf(const CMapEntity& entity) {
    const TSSprite* sprite = entity.sprite();
    if (!sprite) return nullptr;
    const TSFrameset* frameset = sprite->currentFrameset();
    return frameset ? frameset->currentFrame() : nullptr;
}

namespace {
PlacedBox place(const CMapEntity& entity, int32_t bx, int32_t by, int32_t bw, int32_t bh) {
    // The step through int32_t drops the fraction first, so -3.7 becomes -3; a position past 16
    // bits then wraps, 40000 to -25536.
    const int16_t x = static_cast<int16_t>(static_cast<int32_t>(entity.x()));
    const int16_t y = static_cast<int16_t>(static_cast<int32_t>(entity.y()));
    return PlacedBox{static_cast<int16_t>(x + bx), static_cast<int16_t>(y + by), static_cast<int16_t>(bw),
                     static_cast<int16_t>(bh)};
}
} // namespace

PlacedBox placedBaseBox(const CMapEntity& entity) {
    const TSFrame* f = currentFrameOf(entity);
    return f ? place(entity, f->baseX(), f->baseY(), f->baseWidth(), f->baseHeight())
             : place(entity, 0, 0, 0, 0);
}

PlacedBox placedActionBox(const CMapEntity& entity) {
    const TSFrame* f = currentFrameOf(entity);
    return f ? place(entity, f->actionX(), f->actionY(), f->actionWidth(), f->actionHeight())
             : place(entity, 0, 0, 0, 0);
}

float drawKey(const CMapEntity& entity) {
    const TSFrame* f = currentFrameOf(entity);
    // Keeps the fraction of y, unlike the boxes, so entities less than a pixel apart still sort.
    return entity.y() + (f ? static_cast<float>(f->sortY()) : 0.0f);
}

bool compareByDrawKey(const CMapEntity& a, const CMapEntity& b) {
    return drawKey(a) < drawKey(b);
}

bool rectanglesOverlap(int16_t ax, int16_t ay, int16_t aw, int16_t ah, int16_t bx, int16_t by, int16_t bw,
                       int16_t bh) {
    const int axEnd = ax + aw - 1, ayEnd = ay + ah - 1, bxEnd = bx + bw - 1, byEnd = by + bh - 1;
    // One start must lie within the other span: 0 with width 10 ends at 9, meeting a start of 9
    // but not 10. A zero-width box starting inside the other also passes, so CCollisionPass drops
    // empty boxes beforehand.
    const bool xs = (ax <= bx && axEnd >= bx) || (ax >= bx && ax <= bxEnd);
    const bool ys = (ay <= by && ayEnd >= by) || (ay >= by && ay <= byEnd);
    return xs && ys;
}
