#include "KFrameScaler.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kit {

SDL_Rect letterBox(int outputW, int outputH, int width, int height) {
    if (outputW <= 0 || outputH <= 0 || width <= 0 || height <= 0) return {0, 0, 0, 0};
    // The steps of the renderer's logical size, in its types: the aspects and the scale are floats.
    const char* mode = SDL_GetHint(SDL_HINT_RENDER_LOGICAL_SIZE_MODE);
    const bool overscan = mode && (*mode == '1' || SDL_strcasecmp(mode, "overscan") == 0);
    const float want = static_cast<float>(width) / static_cast<float>(height);
    const float real = static_cast<float>(outputW) / static_cast<float>(outputH);
    float scale;
    SDL_Rect box;
    const auto across = [&](float s) { return static_cast<int>(std::floor(static_cast<double>(width * s))); };
    const auto down = [&](float s) { return static_cast<int>(std::floor(static_cast<double>(height * s))); };
    if (std::fabs(static_cast<double>(want - real)) < 0.0001) {
        scale = static_cast<float>(outputW) / static_cast<float>(width);
        box = {0, 0, outputW, outputH};
    } else if ((want > real) != overscan) {
        // Bars above and below (or, overscanned, the sides cut off).
        scale = static_cast<float>(outputW) / static_cast<float>(width);
        box.x = 0;
        box.w = outputW;
        box.h = down(scale);
        box.y = (outputH - box.h) / 2;
    } else {
        scale = static_cast<float>(outputH) / static_cast<float>(height);
        box.y = 0;
        box.h = outputH;
        box.w = across(scale);
        box.x = (outputW - box.w) / 2;
    }
    // The copy of the whole playfield spans the box divided by the scale and multiplied back, cut to whole
    // pixels.
    float w = static_cast<float>(static_cast<double>(box.w) / scale);
    float h = static_cast<float>(static_cast<double>(box.h) / scale);
    w *= scale;
    h *= scale;
    box.w = static_cast<int>(w);
    box.h = static_cast<int>(h);
    return box;
}

void FrameScaler::Axis::make(int source, int destination) {
    first.assign(static_cast<size_t>(destination), 0);
    weight.assign(static_cast<size_t>(destination), 0);
    // A source of one pixel has no second one to read.
    second = source >= 2 ? 1 : 0;
    if (!second) return;
    // Positions in 16.16 fixed point: a source step per destination pixel, the first centre half a step
    // in (rounded as the stretch rounds it), less half a source pixel. Before the first source centre the
    // first pixel is taken alone, past the last one the last pixel.
    const int step =
        static_cast<int>((static_cast<uint32_t>(source) << 16) / static_cast<uint32_t>(destination));
    const int64_t half = (static_cast<int64_t>(step) * 0x8000 + 0x8000) >> 16;
    int position = static_cast<int>(half) - 0x8000;
    for (int i = 0; i < destination; ++i, position += step) {
        const size_t k = static_cast<size_t>(i);
        if (position < 0) continue;
        if (static_cast<int>(static_cast<uint32_t>(position) >> 16) > source - 2) {
            first[k] = source - 2;
            weight[k] = 128;
        } else {
            first[k] = static_cast<int>(static_cast<uint32_t>(position) >> 16);
            weight[k] = static_cast<uint8_t>((static_cast<uint32_t>(position) >> 9) & 127);
        }
    }
}

void FrameScaler::Axis::span(int a, int b, int& lo, int& hi) const {
    // `first` grows with the destination index; a destination index reads `first` and the one after it.
    lo = static_cast<int>(std::lower_bound(first.begin(), first.end(), a - 1) - first.begin());
    hi = static_cast<int>(std::upper_bound(first.begin(), first.end(), b - 1) - first.begin());
}

void FrameScaler::resize(int sourceW, int sourceH, int boxW, int boxH) {
    if (sourceW == sourceW_ && sourceH == sourceH_ && boxW == boxW_ && boxH == boxH_) return;
    sourceW_ = sourceW;
    sourceH_ = sourceH;
    boxW_ = boxW;
    boxH_ = boxH;
    columns_.make(sourceW, boxW);
    rows_.make(sourceH, boxH);
    columnWeights_.assign(static_cast<size_t>(boxW) * 8, 0);
    for (size_t c = 0; c < static_cast<size_t>(boxW); ++c)
        for (size_t i = 0; i < 4; ++i) {
            columnWeights_[c * 8 + i] = static_cast<uint16_t>(128 - columns_.weight[c]);
            columnWeights_[c * 8 + 4 + i] = columns_.weight[c];
        }
}

SDL_Rect FrameScaler::reach(const SDL_Rect& source) const {
    const int x1 = std::max(source.x, 0), y1 = std::max(source.y, 0);
    const int x2 = std::min(source.x + source.w, sourceW_), y2 = std::min(source.y + source.h, sourceH_);
    if (x1 >= x2 || y1 >= y2) return {0, 0, 0, 0};
    int left, right, top, bottom;
    columns_.span(x1, x2, left, right);
    rows_.span(y1, y2, top, bottom);
    if (left >= right || top >= bottom) return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
}

namespace {
const uint32_t* rowAt(const uint32_t* pixels, int pitch, int y) {
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                             static_cast<ptrdiff_t>(y) * pitch);
}
uint32_t* rowAt(uint32_t* pixels, int pitch, int y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) +
                                       static_cast<ptrdiff_t>(y) * pitch);
}
} // namespace

void FrameScaler::weighAcross(const uint32_t* row, int slot, int sourceRow, const SDL_Rect& part) {
    std::vector<uint16_t>& out = across_[slot];
    out.resize(static_cast<size_t>(part.w) * 4);
    acrossRow_[slot] = sourceRow;
    const int second = columns_.second;
    int i = 0;
#if defined(__SSE2__)
    // Two columns at a time: each column's two source pixels side by side, each channel times its weight,
    // then each pair added (at most 255 * 128 a channel).
    for (; i + 2 <= part.w && second; i += 2) {
        const size_t c = static_cast<size_t>(part.x + i);
        const __m128i zero = _mm_setzero_si128();
        const auto* weights = reinterpret_cast<const __m128i*>(columnWeights_.data() + c * 8);
        const __m128i a = _mm_mullo_epi16(
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + columns_.first[c])),
                              zero),
            _mm_loadu_si128(weights));
        const __m128i b = _mm_mullo_epi16(
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + columns_.first[c + 1])),
                              zero),
            _mm_loadu_si128(weights + 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.data() + static_cast<size_t>(i) * 4),
                         _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b)));
    }
#endif
    // One column at a time: the last of an odd count, and every column where SSE2 is not at hand.
    for (; i < part.w; ++i) {
        const size_t c = static_cast<size_t>(part.x + i);
        const int u = columns_.first[c];
        const uint32_t right = columns_.weight[c], left = 128 - right;
        for (int k = 0; k < 4; ++k)
            out[static_cast<size_t>(i) * 4 + static_cast<size_t>(k)] = static_cast<uint16_t>(
                ((row[u] >> (8 * k)) & 0xFF) * left + ((row[u + second] >> (8 * k)) & 0xFF) * right);
    }
}

void FrameScaler::scale(const uint32_t* source, int sourcePitch, uint32_t* box, int boxPitch,
                        const SDL_Rect& part) {
    if (part.w <= 0 || part.h <= 0) return;
    acrossRow_[0] = acrossRow_[1] = -1;
    const auto slotOf = [&](int v) { return acrossRow_[0] == v ? 0 : acrossRow_[1] == v ? 1 : -1; };
    for (int y = part.y; y < part.y + part.h; ++y) {
        const size_t r = static_cast<size_t>(y);
        const int v0 = rows_.first[r], v1 = v0 + rows_.second;
        // The two source rows weighed across; a row weighed anew never takes the slot of the other.
        int top = slotOf(v0);
        if (top < 0) {
            top = slotOf(v1) == 0 ? 1 : 0;
            weighAcross(rowAt(source, sourcePitch, v0), top, v0, part);
        }
        int bottom = slotOf(v1);
        if (bottom < 0) {
            bottom = 1 - top;
            weighAcross(rowAt(source, sourcePitch, v1), bottom, v1, part);
        }
        const uint16_t* upper = across_[top].data();
        const uint16_t* lower = across_[bottom].data();
        const uint32_t down = rows_.weight[r], up = 128 - down;
        uint32_t* to = rowAt(box, boxPitch, y) + part.x;
        int i = 0;
#if defined(__SSE2__)
        // Two columns at a time: each channel of the upper row beside the lower one's, weighed and added
        // in 32 bits, cut by 14.
        const __m128i weights =
            _mm_set_epi16(static_cast<int16_t>(down), static_cast<int16_t>(up), static_cast<int16_t>(down),
                          static_cast<int16_t>(up), static_cast<int16_t>(down), static_cast<int16_t>(up),
                          static_cast<int16_t>(down), static_cast<int16_t>(up));
        for (; i + 2 <= part.w; i += 2) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + i * 4));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + i * 4));
            const __m128i first = _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a, b), weights), 14);
            const __m128i second = _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a, b), weights), 14);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to + i),
                             _mm_packus_epi16(_mm_packs_epi32(first, second), _mm_setzero_si128()));
        }
#endif
        // One column at a time: the last of an odd count, and every column where SSE2 is not at hand.
        for (; i < part.w; ++i) {
            uint32_t out = 0;
            for (int k = 0; k < 4; ++k) {
                const uint32_t sum = uint32_t{upper[i * 4 + k]} * up + uint32_t{lower[i * 4 + k]} * down;
                out |= std::min(sum >> 14, 255u) << (8 * k);
            }
            to[i] = out;
        }
    }
}

} // namespace kit
