/*
 * Finds the parts of the playfield that differ from the last frame by comparing one hash per tile.
 * Draws are folded into now_ through add, changed compares that with last_ and builds the
 * rectangles, and next turns the current hashes into the last ones. So changed has to run after
 * the frame's adds and before next.
 */
#include "KTileDiff.h"

#include <algorithm>

namespace kit {

namespace {
// The starting hash of a tile: one that no draw touches in two frames running compares equal and
// stays unchanged.
constexpr uint64_t kEmptyTile = 0x9E3779B97F4A7C15ull;

uint64_t fold(uint64_t tile, uint64_t hash) {
    // Order matters: the same draws in another order give other pixels.
    tile ^= hash + 0x9E3779B97F4A7C15ull + (tile << 6) + (tile >> 2);
    return tile * 0xFF51AFD7ED558CCDull;
}
} // namespace

void TileDiff::resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Rounded up, so a partial tile at the edge counts: a height of 600 gives 38 rows, the last
    // one 8 pixels high.
    columns_ = (width_ + kTile - 1) / kTile;
    rows_ = (height_ + kTile - 1) / kTile;
    const size_t tiles = static_cast<size_t>(columns_) * rows_;
    now_.assign(tiles, kEmptyTile);
    last_.assign(tiles, kEmptyTile);
    dirty_.assign(tiles, 1);
    rects_.clear();
    known_ = false;
}

void TileDiff::forget() {
    known_ = false;
}

// Cuts the box to the playfield and turns it into tiles; false when nothing is left. With x 10 and
// width 10 the pixels end before 20, giving tiles 0 and 1; with width 6 they end before 16, giving
// tile 0 alone.
bool TileDiff::span(const SDL_Rect& box, Span& s) const {
    const int x1 = std::max(box.x, 0), y1 = std::max(box.y, 0);
    const int x2 = std::min(box.x + box.w, width_), y2 = std::min(box.y + box.h, height_);
    if (x1 >= x2 || y1 >= y2) return false;
    s = {x1 / kTile, (x2 - 1) / kTile + 1, y1 / kTile, (y2 - 1) / kTile + 1};
    return true;
}

void TileDiff::add(const SDL_Rect& box, uint64_t hash) {
    Span s;
    if (!span(box, s)) return;
    for (int ty = s.y1; ty < s.y2; ++ty) {
        uint64_t* row = now_.data() + static_cast<size_t>(ty) * columns_;
        for (int tx = s.x1; tx < s.x2; ++tx)
            row[tx] = fold(row[tx], hash);
    }
}

const std::vector<SDL_Rect>& TileDiff::changed(const std::vector<SDL_Rect>& whole) {
    for (size_t i = 0; i < now_.size(); ++i)
        dirty_[i] = !known_ || now_[i] != last_[i];
    // Growing one draw's tiles can make another's touch a changed one: until nothing grows.
    for (bool grew = true; grew;) {
        grew = false;
        for (const SDL_Rect& box : whole) {
            Span s;
            if (!span(box, s)) continue;
            bool touches = false, all = true;
            for (int ty = s.y1; ty < s.y2; ++ty)
                for (int tx = s.x1; tx < s.x2; ++tx) {
                    const bool d = dirty_[static_cast<size_t>(ty) * columns_ + tx];
                    touches |= d;
                    all &= d;
                }
            // A draw whose tiles are all changed has nothing to grow. Each further pass therefore
            // needs at least one newly marked tile, which is why the loop ends.
            if (!touches || all) continue;
            for (int ty = s.y1; ty < s.y2; ++ty)
                std::fill_n(dirty_.begin() + static_cast<ptrdiff_t>(ty) * columns_ + s.x1, s.x2 - s.x1, 1);
            grew = true;
        }
    }
    // Runs of changed tiles along each row of tiles, a run joined with the one just above it where both
    // span the same columns: few rectangles, each drawn into once per draw that touches it.
    rects_.clear();
    // Indexes into rects_, not pointers, since push_back may move the rectangles.
    std::vector<size_t> open; // rectangles that reach the row of tiles above
    for (int ty = 0; ty < rows_; ++ty) {
        std::vector<size_t> reaching;
        const uint8_t* row = dirty_.data() + static_cast<size_t>(ty) * columns_;
        for (int tx = 0; tx < columns_;) {
            if (!row[tx]) {
                ++tx;
                continue;
            }
            int end = tx + 1;
            while (end < columns_ && row[end])
                ++end;
            const int x = tx * kTile, w = std::min(end * kTile, width_) - x, y = ty * kTile;
            auto above = std::find_if(open.begin(), open.end(),
                                      [&](size_t r) { return rects_[r].x == x && rects_[r].w == w; });
            // The last row may be cut by the playfield's edge.
            const int h = std::min(kTile, height_ - y);
            if (above != open.end()) {
                rects_[*above].h += h;
                reaching.push_back(*above);
            } else {
                rects_.push_back({x, y, w, h});
                reaching.push_back(rects_.size() - 1);
            }
            tx = end;
        }
        // Only rectangles extended or begun in this row can be joined by the next one; a row of
        // tiles without a match closes them.
        open.swap(reaching);
    }
    return rects_;
}

bool TileDiff::touchesChanged(const SDL_Rect& box) const {
    Span s;
    if (!span(box, s)) return false;
    for (int ty = s.y1; ty < s.y2; ++ty)
        for (int tx = s.x1; tx < s.x2; ++tx)
            if (dirty_[static_cast<size_t>(ty) * columns_ + tx]) return true;
    return false;
}

// dirty_ is left alone, so touchesChanged still answers for the last changed() after this.
void TileDiff::next() {
    last_.swap(now_);
    std::fill(now_.begin(), now_.end(), kEmptyTile);
    known_ = true;
}

} // namespace kit
