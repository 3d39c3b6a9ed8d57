#pragma once
// Inside the platform layer only: which parts of the playfield a frame changes, told from what is drawn.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace kit {

// The playfield cut into square tiles. Each frame every draw adds its fingerprint to the tiles its box
// touches, in order; a tile whose fingerprints are those of the last frame, in the same order, comes out
// of the same draws on the same pixels, so it holds its pixels already and need not be drawn again.
class TileDiff {
public:
    static constexpr int kTile = 16;

    // A playfield of this size, whose last frame is unknown.
    void resize(int width, int height);
    // The last frame's pixels are not known (or not what its draws made): the next frame changes every tile.
    void forget();
    // A draw touching `box` (cut to the playfield) with fingerprint `hash`.
    void add(const SDL_Rect& box, uint64_t hash);
    // The tiles the frame drawn so far changes, as rectangles. A draw that cannot be cut to a rectangle
    // (one of `whole`) is drawn whole where it touches a changed tile: the tiles it covers all change with
    // it.
    const std::vector<SDL_Rect>& changed(const std::vector<SDL_Rect>& whole);
    // Whether `box` touches a tile of the last changed().
    bool touchesChanged(const SDL_Rect& box) const;
    // The frame drawn becomes the last one, and a new frame starts.
    void next();

private:
    struct Span {
        int x1, x2, y1, y2; // in tiles, ends excluded
    };
    bool span(const SDL_Rect& box, Span& s) const;

    int columns_ = 0, rows_ = 0, width_ = 0, height_ = 0;
    std::vector<uint64_t> now_, last_;
    std::vector<uint8_t> dirty_;
    std::vector<SDL_Rect> rects_;
    bool known_ = false;
};

} // namespace kit
