#include "KFrameRecorder.h"

#include "KRenderContext.h"
#include "KTileDiff.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace kit {

namespace {

// Most of a running day stands still from one frame to the next (the walls, the furniture, the panels),
// yet the software renderer drew every pixel of it again, every frame. A frame's draws are held until it
// ends; where a tile of the playfield is made of the same draws as in the last frame, on pixels that the
// draws alone decide, it already shows what they would draw.
struct Recorder {
    bool diffing = true;
    bool byRows = true;
    // The frame's draws so far were drawn as they came (something read the pixels in between): the rest
    // of the frame is drawn as it comes too.
    bool asTheyCome = false;
    // A draw of this frame overwrote the whole playfield: what the frame shows depends on its own draws
    // only, not on what the last one left.
    bool covered = false;
    bool drawnAny = false;
    std::vector<Draw> held;
    std::vector<SDL_Rect> whole;
    TileDiff tiles;
    SDL_Surface* surface = nullptr;
    int width = 0, height = 0;
    FrameWork last;
    // What of the playfield the window does not show yet (takeUnshown).
    std::vector<SDL_Rect> unshown;
    bool unshownAll = true;
};

// Past this many rectangles the window is given the whole playfield: a frame drawn as it came, draw by
// draw, may lay many small ones over one another.
constexpr size_t kMostUnshown = 256;

Recorder& recorder() {
    static Recorder r;
    return r;
}

uint64_t fingerprint(const Draw& d) {
    uint64_t words[offsetof(Draw, impl) / 8];
    static_assert(offsetof(Draw, impl) % 8 == 0, "the fingerprint reads whole words");
    std::memcpy(words, &d, sizeof words);
    uint64_t h = 0xCBF29CE484222325ull;
    for (uint64_t w : words) {
        h ^= w;
        h *= 0x100000001B3ull;
        h ^= h >> 29;
    }
    return h;
}

const SDL_Rect& playfield() {
    static SDL_Rect all;
    const RenderContext& c = renderContext();
    all = {0, 0, c.width, c.height};
    return all;
}

void markUnshown(Recorder& r, const SDL_Rect& box) {
    SDL_Rect part;
    if (r.unshownAll || !SDL_IntersectRect(&box, &playfield(), &part)) return;
    if (r.unshown.size() < kMostUnshown) {
        r.unshown.push_back(part);
        return;
    }
    r.unshown.clear();
    r.unshownAll = true;
}

void letGo(Recorder& r) {
    for (const Draw& d : r.held)
        if (d.impl) holdPicture(d.impl, -1);
    r.held.clear();
}

Draw clearDraw() {
    Draw d = blankDraw();
    d.op = Draw::Clear;
    d.box = playfield();
    d.clippable = true;
    d.coversAll = true;
    return d;
}

// A clear asked for and not landed yet counts in the frame like any draw.
void clearIfAsked(const Recorder& r) {
    if (renderContext().clearPending && r.diffing && framePixels()) submitDraw(clearDraw());
}

// The held draws, whole and in the order asked for.
void drawHeld(Recorder& r) {
    for (const Draw& d : r.held) {
        runDraw(d, playfield());
        markUnshown(r, d.box);
    }
    letGo(r);
}

} // namespace

Draw blankDraw() {
    Draw d;
    std::memset(static_cast<void*>(&d), 0, sizeof d);
    return d;
}

void submitDraw(const Draw& d) {
    Recorder& r = recorder();
    RenderContext& c = renderContext();
    SDL_Surface* surface = r.diffing ? framePixels() : nullptr;
    if (!surface) {
        // Drawn elsewhere (a texture, another renderer): nothing here is known of the window's pixels. Draws
        // still held go first, in the order they were asked for.
        drawHeld(r);
        r.tiles.forget();
        runDraw(d, playfield());
        r.unshownAll = true;
        return;
    }
    if (surface != r.surface || c.width != r.width || c.height != r.height) {
        r.tiles.resize(c.width, c.height);
        r.surface = surface;
        r.width = c.width;
        r.height = c.height;
    }
    if (c.clearPending) {
        c.clearPending = false;
        if (!d.coversAll) submitDraw(clearDraw());
    }
    r.drawnAny = true;
    r.covered |= d.coversAll;
    r.tiles.add(d.box, fingerprint(d));
    if (r.asTheyCome) {
        runDraw(d, playfield());
        markUnshown(r, d.box);
        return;
    }
    r.held.push_back(d);
    if (d.impl) holdPicture(d.impl, 1);
}

void finishFrame() {
    Recorder& r = recorder();
    clearIfAsked(r);
    if (!r.drawnAny) return;
    if (!r.asTheyCome) {
        r.whole.clear();
        for (const Draw& d : r.held)
            if (!d.clippable) r.whole.push_back(d.box);
        const std::vector<SDL_Rect>& changed = r.tiles.changed(r.whole);
        r.last.draws = r.held.size();
        r.last.changedPixels = 0;
        for (const SDL_Rect& rect : changed) {
            r.last.changedPixels += static_cast<size_t>(rect.w) * rect.h;
            markUnshown(r, rect);
        }
        SDL_Rect part;
        for (const Draw& d : r.held) {
            if (!d.clippable) {
                if (r.tiles.touchesChanged(d.box)) runDraw(d, playfield());
                continue;
            }
            for (const SDL_Rect& rect : changed)
                if (SDL_IntersectRect(&rect, &d.box, &part)) runDraw(d, part);
        }
    }
    letGo(r);
    r.tiles.next();
    // A frame laid over what the last one left shows more than its own draws: the next frame, even of the
    // same draws, would show something else.
    if (!r.covered) r.tiles.forget();
    r.asTheyCome = false;
    r.covered = false;
    r.drawnAny = false;
}

void drawHeldNow() {
    Recorder& r = recorder();
    // A clear asked for lands before the pixels are read.
    clearIfAsked(r);
    if (!r.drawnAny) return;
    drawHeld(r);
    r.asTheyCome = true;
}

void forgetFrames() {
    Recorder& r = recorder();
    r.tiles.forget();
    r.surface = nullptr;
    r.unshown.clear();
    r.unshownAll = true;
}

FrameWork lastFrameWork() {
    return recorder().last;
}

void setFrameDiffing(bool on) {
    drawHeldNow();
    recorder().diffing = on;
    forgetFrames();
}

bool frameDiffing() {
    return recorder().diffing;
}

void setCopiesByRows(bool on) {
    drawHeldNow();
    recorder().byRows = on;
    forgetFrames();
}

bool copiesByRows() {
    return recorder().byRows;
}

bool takeUnshown(std::vector<SDL_Rect>& rects) {
    Recorder& r = recorder();
    const bool all = r.unshownAll;
    rects.clear();
    if (!all) rects.swap(r.unshown);
    r.unshown.clear();
    r.unshownAll = false;
    return all;
}

void noteShown(size_t pixels) {
    recorder().last.shownPixels = pixels;
}

} // namespace kit
