#pragma once
// Boxes of pictures as the ward draws them, for the checks of where things stand in the shipped levels.
#include <engine/MapEntity.h>
#include <engine/Sprite.h>

#include <ostream>

namespace data_check {

// Right and bottom lie just past the picture.
struct Box {
    float left, top, right, bottom;
    Box grown(float by) const { return {left - by, top - by, right + by, bottom + by}; }
    bool meets(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    bool holds(float x, float y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// A frame's picture drawn at (x, y): the sprite draws its frame with its top left corner at the entity's
// position, truncated to whole pixels.
inline Box pictureAt(const TSFrame* frame, float x, float y) {
    const float left = static_cast<float>(static_cast<int32_t>(x)),
                top = static_cast<float>(static_cast<int32_t>(y));
    const float w = frame ? static_cast<float>(frame->width()) : 0.0f,
                h = frame ? static_cast<float>(frame->height()) : 0.0f;
    return {left, top, left + w, top + h};
}

inline Box pictureOf(const CMapEntity& e) {
    return pictureAt(e.currentFrame(), e.x(), e.y());
}

inline void PrintTo(const Box& b, std::ostream* out) {
    *out << "(" << b.left << ", " << b.top << ") to (" << b.right << ", " << b.bottom << ")";
}

} // namespace data_check
