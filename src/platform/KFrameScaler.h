#pragma once
// Inside the platform layer only: the playfield laid into a larger (or smaller) window as the window
// renderer's logical size and its filtered copy lay it, for any part of the window at a time.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace kit {

// Where the window renderer's copy of the whole width x height playfield lands in an output of
// outputW x outputH: the letter box of its logical size, as SDL rounds it (the copy's width and height
// go through a float division and product, and may come out a pixel short of the box, left to the bars).
SDL_Rect letterBox(int outputW, int outputH, int width, int height);

// The playfield stretched to the letter box with the filter of SDL's software stretch: bilinear, weights
// of 7 bits, the pixels past the edges held at the edge, each destination pixel made from the two source
// columns and the two source rows about its centre. A destination pixel depends on those four alone, so
// any part of the box comes out exactly as it does in a stretch of the whole.
class FrameScaler {
public:
    // A source of sourceW x sourceH pixels into a box of boxW x boxH; the tables are kept while the sizes
    // stay. All four at least 1.
    void resize(int sourceW, int sourceH, int boxW, int boxH);
    // The part of the box (box coordinates) whose pixels read a pixel of `source` (a rectangle of the
    // source): a destination pixel reads its source pixel's right and lower neighbours too, so a change
    // reaches the destination pixels of the source pixel before it. Empty where `source` is.
    SDL_Rect reach(const SDL_Rect& source) const;
    // Writes `part` of the box (box coordinates, inside the box) into `box`, the box's top-left pixel;
    // pitches in bytes. The four bytes of a pixel are weighed alike, whatever they stand for.
    void scale(const uint32_t* source, int sourcePitch, uint32_t* box, int boxPitch, const SDL_Rect& part);

private:
    // Per destination column (or row): the first of its two source columns and the second one's weight
    // out of 128; the second is the next column (the same one where the source has but one).
    struct Axis {
        std::vector<int> first;
        std::vector<uint8_t> weight;
        int second = 1;
        void make(int source, int destination);
        // The destination indices [lo, hi) that read a source index in [a, b).
        void span(int a, int b, int& lo, int& hi) const;
    };
    Axis columns_, rows_;
    int sourceW_ = 0, sourceH_ = 0, boxW_ = 0, boxH_ = 0;

    // The stretch weighs each pair of rows down first, then each pair of columns across, all in whole
    // numbers cut only at the end: weighing across first gives the same sum, and a source row weighed
    // across serves every destination row that reads it (two or so when the window is larger). Two source
    // rows weighed across for the columns of a part, four 16-bit channels a column.
    std::vector<uint16_t> across_[2];
    int acrossRow_[2] = {-1, -1};
    // Each destination column's two weights, as the four channels of its first and its second column.
    std::vector<uint16_t> columnWeights_;
    void weighAcross(const uint32_t* row, int slot, int sourceRow, const SDL_Rect& part);
};

} // namespace kit
