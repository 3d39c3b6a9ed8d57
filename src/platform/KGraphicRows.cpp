// A picture copied straight into the window's pixels where the software renderer draws there: as it is
// by rows, blended by runs, stretched and filtered by rows.
#include "KGraphicImpl.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <utility>

void KGraphicImpl::makeRuns() {
    rowRuns.assign(1, 0);
    runs.clear();
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width;) {
            const uint32_t a = row[x] >> 24;
            int end = x + 1;
            if (a == 0) {
                while (end < width && (row[end] >> 24) == 0)
                    ++end;
            } else {
                const bool full = a == 0xFF;
                while (end < width && (row[end] >> 24) != 0 && ((row[end] >> 24) == 0xFF) == full)
                    ++end;
                runs.push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(end - x), full});
            }
            x = end;
        }
        rowRuns.push_back(static_cast<uint32_t>(runs.size()));
    }
}

KGraphicImpl::Clip KGraphicImpl::settleAndClip(const SDL_Surface& surface, const SDL_Rect& dst,
                                               bool coversAll) {
    const kit::RenderContext& c = kit::renderContext();
    kit::settleClear(coversAll);
    SDL_RenderFlush(c.renderer);
    return {
        std::max({dst.x, 0, c.clip.x}), std::min({dst.x + dst.w, c.width, surface.w, c.clip.x + c.clip.w}),
        std::max({dst.y, 0, c.clip.y}), std::min({dst.y + dst.h, c.height, surface.h, c.clip.y + c.clip.h})};
}

const uint32_t* KGraphicImpl::tintedPixelsFor(const Mix& mix) {
    if (mix.add || mix.a != 255 || (mix.r & mix.g & mix.b) == 255) return nullptr;
    const uint32_t rgb = mix.r << 16 | mix.g << 8 | mix.b;
    for (const TintedPixels& t : tintedPixels)
        if (t.rgb == rgb) return t.argb.data();
    const size_t bytes = pixels.size() * 4;
    if (tintedPixels.size() >= kMaxTints || tintedPixelBytes + bytes > kTintBudget) return nullptr;
    TintedPixels& t = tintedPixels.emplace_back();
    t.rgb = rgb;
    t.argb.resize(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t v = pixels[i], a = v >> 24;
        t.argb[i] = a << 24 | tintAndWeigh(v, mix, a);
    }
    tintedPixelBytes += bytes;
    return t.argb.data();
}

uint32_t KGraphicImpl::overTinted(uint32_t s, uint32_t d) {
    const uint32_t sa = s >> 24, keep = 255 - sa;
    const uint32_t dr = ((s >> 16) & 0xFF) + keep * ((d >> 16) & 0xFF) / 255,
                   dg = ((s >> 8) & 0xFF) + keep * ((d >> 8) & 0xFF) / 255,
                   db = (s & 0xFF) + keep * (d & 0xFF) / 255, da = sa + keep * (d >> 24) / 255;
    return da << 24 | dr << 16 | dg << 8 | db;
}

bool KGraphicImpl::copyByRows(const SDL_Rect& src, const SDL_Rect& dst, bool flipX, bool flipY,
                              bool coversAll) {
    SDL_Surface* surface = kit::framePixels();
    if (!surface) return false;
    const std::vector<uint32_t>* argb = currentPixels();
    if (!argb) return false;
    keepPixels = true;
    const auto [x1, x2, y1, y2] = settleAndClip(*surface, dst, coversAll);
    if (x1 >= x2 || y1 >= y2) return true;
    for (int y = y1; y < y2; ++y) {
        const int sy = flipY ? src.y + (dst.y + dst.h - 1 - y) : src.y + (y - dst.y);
        const uint32_t* from = argb->data() + static_cast<size_t>(sy) * width;
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        if (flipX) {
            // Source column sx lands on column `mirror - sx`.
            const int mirror = dst.x + dst.w - 1 + src.x;
            std::reverse_copy(from + (mirror - (x2 - 1)), from + (mirror - x1) + 1, row + x1);
        } else {
            std::copy(from + src.x + (x1 - dst.x), from + src.x + (x2 - dst.x), row + x1);
        }
    }
    return true;
}

bool KGraphicImpl::blendByRuns(const SDL_Rect& src, const SDL_Rect& dst, bool flipX, bool flipY,
                               const Mix& mix) {
    SDL_Surface* surface = kit::framePixels();
    if (!surface) return false;
    const std::vector<uint32_t>* argb = currentPixels();
    if (!argb) return false;
    keepPixels = true;
    if (rowRuns.empty()) makeRuns();
    const auto [x1, x2, y1, y2] = settleAndClip(*surface, dst);
    if (x1 >= x2 || y1 >= y2) return true;
    // The source column of a destination column, and the source columns that land inside [x1, x2).
    auto sourceX = [&](int x) { return flipX ? src.x + (dst.x + dst.w - 1 - x) : src.x + (x - dst.x); };
    const int sx1 = std::min(sourceX(x1), sourceX(x2 - 1)), sx2 = std::max(sourceX(x1), sourceX(x2 - 1)) + 1;
    // Opaque runs are copied where `copyOpaque`, every other pixel is laid on by `edge`.
    // Plain copies for the lambda: clang 14 cannot capture structured bindings.
    const int rowsFrom = y1, rowsTo = y2;
    auto drawRows = [&](const uint32_t* pixelsFrom, bool copyOpaque, auto edge) {
        for (int y = rowsFrom; y < rowsTo; ++y) {
            const int sy = flipY ? src.y + (dst.y + dst.h - 1 - y) : src.y + (y - dst.y);
            const uint32_t* from = pixelsFrom + static_cast<size_t>(sy) * width;
            auto* row =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
            // A row's runs go left to right: those of the frame (or glyph) asked for are found by halves,
            // not by walking past the rest of the sheet's row.
            const Run* const rowEnd = runs.data() + rowRuns[sy + 1];
            const Run* first =
                std::partition_point(static_cast<const Run*>(runs.data()) + rowRuns[sy], rowEnd,
                                     [&](const Run& r) { return r.x + r.length <= sx1; });
            for (const Run* run = first; run != rowEnd && run->x < sx2; ++run) {
                const int a = std::max<int>(run->x, sx1), b = std::min<int>(run->x + run->length, sx2);
                const bool copied = copyOpaque && run->opaque;
                if (flipX) {
                    // Mirrored: source column sx lands on column `mirror - sx`.
                    const int mirror = dst.x + dst.w - 1 + src.x;
                    for (int sx = a; sx < b; ++sx) {
                        uint32_t& to = row[mirror - sx];
                        to = copied ? from[sx] : edge(from[sx], to);
                    }
                    continue;
                }
                const int shift = dst.x - src.x;
                if (copied) {
                    std::copy(from + a, from + b, row + a + shift);
                } else {
                    for (int sx = a; sx < b; ++sx)
                        row[sx + shift] = edge(from[sx], row[sx + shift]);
                }
            }
        }
    };
    if (mix.plain())
        drawRows(argb->data(), true, [](uint32_t s, uint32_t d) { return blendPixel(s, d); });
    else if (const uint32_t* tinted = tintedPixelsFor(mix))
        drawRows(tinted, true, [](uint32_t s, uint32_t d) { return overTinted(s, d); });
    else
        drawRows(argb->data(), false, [&mix](uint32_t s, uint32_t d) { return mixPixel(s, d, mix); });
    return true;
}

bool KGraphicImpl::stretchByRows(const SDL_Rect& src, const SDL_Rect& dst, bool flipX, bool flipY,
                                 const Mix& mix) {
    SDL_Surface* surface = kit::framePixels();
    if (!surface || src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return false;
    const std::vector<uint32_t>* argb = currentPixels();
    if (!argb) return false;
    keepPixels = true;
    const auto [x1, x2, y1, y2] = settleAndClip(*surface, dst);
    if (x1 >= x2 || y1 >= y2) return true;
    // Source positions in 16.16 fixed point of each destination column's and row's centre.
    const auto position = [](int i, int from, int to) {
        return static_cast<int64_t>((2 * i + 1) * static_cast<int64_t>(from) * 65536 / (2 * to)) - 32768;
    };
    const uint32_t* pixelsAt = argb->data();
    // The source columns of every destination column, worked out once for all rows.
    struct Column {
        int u0, u1;
        uint32_t fu;
    };
    static thread_local std::vector<Column> columns;
    columns.resize(static_cast<size_t>(x2 - x1));
    for (int x = x1; x < x2; ++x) {
        int col = x - dst.x;
        if (flipX) col = dst.w - 1 - col;
        Column& k = columns[static_cast<size_t>(x - x1)];
        if (!bilinear) {
            k = {static_cast<int>(static_cast<int64_t>(col) * src.w / dst.w), 0, 0};
            k.u1 = k.u0;
            continue;
        }
        const int64_t u = position(col, src.w, dst.w);
        k.u0 = static_cast<int>(std::clamp<int64_t>(u >> 16, 0, src.w - 1));
        k.u1 = std::min(k.u0 + 1, src.w - 1);
        k.fu = u < 0 ? 0 : static_cast<uint32_t>((u & 0xFFFF) >> 8);
    }
    // The filter is separable: each source row is weighed across once into a row of destination columns,
    // kept while the destination rows that need it come by (two or three of them where a caption or a
    // puff grows), and the destination row weighs the two kept rows down. The weighing is the same as
    // of the four neighbours at once, so the pixels are too.
    static thread_local std::vector<uint32_t> across[2];
    int acrossRow[2] = {-1, -1};
    const auto fill = [&](int slot, int v) {
        std::vector<uint32_t>& out = across[slot];
        out.resize(columns.size());
        const uint32_t* from = pixelsAt + static_cast<size_t>(src.y + v) * width + src.x;
        for (size_t i = 0; i < columns.size(); ++i) {
            const Column& k = columns[i];
            const uint32_t a = from[k.u0], b = from[k.u1];
            out[i] = (a | b) != 0 ? weigh(a, b, k.fu) : 0;
        }
        acrossRow[slot] = v;
    };
    const auto find = [&](int v) { return acrossRow[0] == v ? 0 : acrossRow[1] == v ? 1 : -1; };
    // The rows v0 and v1 weighed across; a row made anew never takes the slot of the other.
    const auto rowsAcross = [&](int v0, int v1) {
        int i0 = find(v0);
        if (i0 < 0) {
            i0 = find(v1) == 0 ? 1 : 0;
            fill(i0, v0);
        }
        int i1 = find(v1);
        if (i1 < 0) {
            i1 = 1 - i0;
            fill(i1, v1);
        }
        return std::pair<const uint32_t*, const uint32_t*>{across[i0].data(), across[i1].data()};
    };
    // The mix's common cases spelled out, so the per-pixel work leaves out what multiplies by one.
    for (int y = y1; y < y2; ++y) {
        int row = y - dst.y;
        if (flipY) row = dst.h - 1 - row;
        int v0, v1;
        uint32_t fv = 0;
        if (!bilinear) {
            v0 = v1 = static_cast<int>(static_cast<int64_t>(row) * src.h / dst.h);
        } else {
            const int64_t v = position(row, src.h, dst.h);
            v0 = static_cast<int>(std::clamp<int64_t>(v >> 16, 0, src.h - 1));
            v1 = std::min(v0 + 1, src.h - 1);
            fv = v < 0 ? 0 : static_cast<uint32_t>((v & 0xFFFF) >> 8);
        }
        const auto [top, bottom] = rowsAcross(v0, v1);
        auto* to =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch) + x1;
        mixRowDown(top, bottom, fv, to, x2 - x1, mix);
    }
    return true;
}

uint32_t KGraphicImpl::weigh(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t rb = (((a & 0xFF00FF) * (256 - f) + (b & 0xFF00FF) * f) >> 8) & 0xFF00FF;
    const uint32_t ag = ((((a >> 8) & 0xFF00FF) * (256 - f) + ((b >> 8) & 0xFF00FF) * f) >> 8) & 0xFF00FF;
    return rb | ag << 8;
}

void KGraphicImpl::mixRowDown(const uint32_t* top, const uint32_t* bottom, uint32_t fv, uint32_t* to, int n,
                              const Mix& mix) {
    int i = 0;
#if defined(__SSE2__)
    // Two pixels at a time in 16-bit lanes (b, g, r, a each), every step rounded as the scalar one:
    // x / 255 is (x + 1 + (x >> 8)) >> 8, exact for every product of two bytes. A pixel whose weighed
    // alpha is 0 comes out as the destination was, so both pixels are always written.
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), full = _mm_set1_epi16(255);
    const __m128i wTop = _mm_set1_epi16(static_cast<int16_t>(256 - fv));
    const __m128i wBottom = _mm_set1_epi16(static_cast<int16_t>(fv));
    const auto lane = [](uint32_t v) { return static_cast<int16_t>(v); };
    const __m128i times = _mm_set_epi16(lane(mix.a), lane(mix.r), lane(mix.g), lane(mix.b), lane(mix.a),
                                        lane(mix.r), lane(mix.g), lane(mix.b));
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const auto div255 = [&](__m128i x) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    for (; i + 2 <= n; i += 2) {
        // Nothing shows where all four neighbours of both pixels are transparent.
        if (((top[i] | top[i + 1] | bottom[i] | bottom[i + 1]) >> 24) == 0) continue;
        const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + i)), zero);
        const __m128i b =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom + i)), zero);
        const __m128i s =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, wTop), _mm_mullo_epi16(b, wBottom)), 8);
        // Colour and alpha multiplied in, then the colour by the alpha.
        const __m128i t = div255(_mm_mullo_epi16(s, times));
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xFF), 0xFF);
        const __m128i by = _mm_or_si128(_mm_andnot_si128(alphaLanes, alpha), _mm_and_si128(alphaLanes, full));
        const __m128i p = div255(_mm_mullo_epi16(t, by));
        auto* at = reinterpret_cast<__m128i*>(to + i);
        const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(at), zero);
        __m128i out;
        if (mix.add)
            out = _mm_min_epi16(_mm_add_epi16(_mm_andnot_si128(alphaLanes, p), d), full);
        else
            out = _mm_add_epi16(p, div255(_mm_mullo_epi16(d, _mm_sub_epi16(full, alpha))));
        _mm_storel_epi64(at, _mm_packus_epi16(out, out));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t a = top[i], b = bottom[i];
        if (((a | b) >> 24) == 0) continue;
        const uint32_t s = weigh(a, b, fv);
        if (s >> 24) to[i] = mixPixel(s, to[i], mix);
    }
}

uint32_t KGraphicImpl::blendPixel(uint32_t s, uint32_t d) {
    const uint32_t alpha = s >> 24;
    uint32_t rb = d & 0xFF00FF;
    rb = (rb + (((s & 0xFF00FF) - rb) * alpha >> 8)) & 0xFF00FF;
    uint32_t g = d & 0xFF00;
    g = (g + (((s & 0xFF00) - g) * alpha >> 8)) & 0xFF00;
    const uint32_t da = d >> 24;
    return rb | g | ((alpha + (da * (alpha ^ 0xFF) >> 8)) << 24);
}

uint32_t KGraphicImpl::tintAndWeigh(uint32_t s, const Mix& mix, uint32_t a) {
    uint32_t r = ((s >> 16) & 0xFF) * mix.r / 255, g = ((s >> 8) & 0xFF) * mix.g / 255,
             b = (s & 0xFF) * mix.b / 255;
    if (a < 255) {
        r = r * a / 255;
        g = g * a / 255;
        b = b * a / 255;
    }
    return r << 16 | g << 8 | b;
}

uint32_t KGraphicImpl::mixPixel(uint32_t s, uint32_t d, const Mix& m) {
    const uint32_t sa = (s >> 24) * m.a / 255;
    if (sa == 0) return d;
    const uint32_t tinted = tintAndWeigh(s, m, sa);
    const uint32_t sr = tinted >> 16, sg = (tinted >> 8) & 0xFF, sb = tinted & 0xFF;
    uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF, da = d >> 24;
    if (m.add) {
        dr = std::min(sr + dr, 255u);
        dg = std::min(sg + dg, 255u);
        db = std::min(sb + db, 255u);
    } else {
        dr = sr + (255 - sa) * dr / 255;
        dg = sg + (255 - sa) * dg / 255;
        db = sb + (255 - sa) * db / 255;
        da = sa + (255 - sa) * da / 255;
    }
    return da << 24 | dr << 16 | dg << 8 | db;
}
