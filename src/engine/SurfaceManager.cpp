/*
 * Drawing goes from an index to a cache entry and from there to the kit picture, which is loaded
 * on first use. The manager only resolves the index and passes the call on; the entry turns
 * position and size into the two corners the kit takes, makes the blit and then describes it to
 * the recorder, if one is set. Single and batch loading both end in adopt(), so they leave an
 * entry in the same state. Releasing drops the kit picture but keeps the entry, and the next draw
 * loads it again.
 */
#include "SurfaceManager.h"

#include <core/Logger.h>

#include <KGraphic.h>
#include <KWindow.h>

#include <algorithm>
#include <utility>

namespace {
// Not owned: the vector must outlive the time it is set here. Null turns recording off.
std::vector<SurfaceKitCall>* recorder = nullptr;

// Sprites are drawn by the hundred every frame: a call is described (its picture's path copied) only while
// something records.
template <class Describe> void record(Describe describe) {
    // The description is built and used before record() returns, so the lambdas may capture locals
    // by reference.
    if (recorder) recorder->push_back(describe());
}

// Turns position and size into corners: x 10 with width 32 gives x1 10 and x2 42. Angle, zoom and
// alpha keep their neutral defaults, and callers that use them overwrite them afterwards.
SurfaceKitCall blitCall(SurfaceKitCall::Op op, const std::string& path, const SurfaceRect& s, int16_t dx,
                        int16_t dy) {
    SurfaceKitCall c;
    c.op = op;
    c.path = path;
    c.x1 = static_cast<float>(s.x);
    c.y1 = static_cast<float>(s.y);
    c.x2 = static_cast<float>(s.x + s.width);
    c.y2 = static_cast<float>(s.y + s.height);
    c.destX = dx;
    c.destY = dy;
    return c;
}
} // namespace

CSurface::CSurface(std::string path, bool quality, bool smooth, bool holdInMemory)
    : path_(std::move(path)), quality_(quality), smooth_(smooth), holdInMemory_(holdInMemory) {}

CSurface::~CSurface() = default;

void CSurface::load() {
    // There is no check for a picture already present: calling load() again reads the file again
    // and replaces it.
    std::unique_ptr<KGraphic> graphic(KRenderer::createGraphic());
    const bool loaded = graphic->loadPicture(path_, quality_, true, false, false, nullptr);
    adopt(std::move(graphic), loaded);
}

void CSurface::loadAll(const std::vector<CSurface*>& surfaces) {
    std::vector<CSurface*> waiting;
    std::vector<KGraphic::PictureLoad> loads;
    for (CSurface* surface : surfaces) {
        // Nothing is adopted until the whole batch is read, so isLoaded() cannot catch a surface
        // listed twice; the search in waiting does.
        if (!surface || surface->isLoaded() ||
            std::find(waiting.begin(), waiting.end(), surface) != waiting.end())
            continue;
        waiting.push_back(surface);
        // Both vectors grow together, so index i means the same surface in each. The picture is a
        // raw pointer until adopt() takes it over below.
        loads.push_back({KRenderer::createGraphic(), surface->path_, surface->quality_});
    }
    KGraphic::loadPictures(loads);
    for (size_t i = 0; i < waiting.size(); ++i)
        waiting[i]->adopt(std::unique_ptr<KGraphic>(loads[i].picture), loads[i].loaded);
}

void CSurface::adopt(std::unique_ptr<KGraphic> graphic, bool loaded) {
    if (!loaded) CLogger::getInstance()->log("loadPicture error: " + path_);
    // Always filtered, whatever the smooth flag of the sprites file says.
    graphic->setTextureQuality(true);
    // Stored even after a failure, so isLoaded() tells that a load was tried, not that it worked.
    // The Load record below is likewise written in both cases.
    picture_ = std::move(graphic);
    record([&] {
        SurfaceKitCall c;
        c.op = SurfaceKitCall::Load;
        c.path = path_;
        return c;
    });
}

void CSurface::release() {
    // Pointers obtained from picture() dangle after this.
    picture_.reset();
}

// The mode is not kept in the entry: it must be set after loading, and set again once a released
// picture has been reloaded.
void CSurface::setBlendMode(int mode) {
    if (!picture_) return;
    picture_->setAlphaMode(mode);
    record([&] {
        SurfaceKitCall c;
        c.op = SurfaceKitCall::SetAlphaMode;
        c.path = path_;
        c.mode = mode;
        return c;
    });
}

void CSurface::drawPlain(const SurfaceRect& s, int32_t destX, int32_t destY) {
    if (!picture_) load();
    // Values outside the 16-bit range wrap: 40000 becomes -25536. The recorder gets the narrowed
    // values, as the kit does.
    const auto dx = static_cast<int16_t>(destX), dy = static_cast<int16_t>(destY);
    picture_->blitRect(static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.x + s.width),
                       static_cast<float>(s.y + s.height), dx, dy, false, false);
    record([&] { return blitCall(SurfaceKitCall::BlitRect, path_, s, dx, dy); });
}

void CSurface::draw(const SurfaceRect& s, int32_t destX, int32_t destY, float angle, float zoom) {
    if (!picture_) load();
    const auto dx = static_cast<int16_t>(destX), dy = static_cast<int16_t>(destY);
    const float x1 = static_cast<float>(s.x), y1 = static_cast<float>(s.y);
    const float x2 = static_cast<float>(s.x + s.width), y2 = static_cast<float>(s.y + s.height);
    // The comparison is exact, so an angle of 360 takes the general path below even though it is a
    // full turn.
    if (angle == 0.0f && zoom == 1.0f) {
        picture_->blitAlphaRect(x1, y1, x2, y2, dx, dy, false, false);
        record([&] { return blitCall(SurfaceKitCall::BlitAlphaRect, path_, s, dx, dy); });
        return;
    }
    picture_->blitAlphaRectFx(x1, y1, x2, y2, dx, dy, angle, zoom, 1.0f, false, false, 0.0f, 0.0f);
    record([&] {
        SurfaceKitCall c = blitCall(SurfaceKitCall::BlitAlphaRectFx, path_, s, dx, dy);
        c.angle = angle;
        c.zoom = zoom;
        return c;
    });
}

// Goes through the Fx blit even without rotation or zoom, because that is the call that takes an
// alpha.
void CSurface::drawTinted(const SurfaceRect& s, int32_t destX, int32_t destY, float alpha, float angle,
                          float r, float g, float b, float zoom) {
    if (!picture_) load();
    const auto dx = static_cast<int16_t>(destX), dy = static_cast<int16_t>(destY);
    // The blit colour stays on the picture until set again, so a tint is always undone right after its draw.
    const bool tinted = !(r == 1.0f && g == 1.0f && b == 1.0f);
    // White needs no colour calls, so a recording holds one call for an untinted draw and three
    // for a tinted one: set, blit, reset.
    if (tinted) {
        picture_->setBlitColor(r, g, b, 1.0f);
        record([&] {
            SurfaceKitCall c;
            c.op = SurfaceKitCall::SetBlitColor;
            c.path = path_;
            c.r = r;
            c.g = g;
            c.b = b;
            return c;
        });
    }
    picture_->blitAlphaRectFx(static_cast<float>(s.x), static_cast<float>(s.y),
                              static_cast<float>(s.x + s.width), static_cast<float>(s.y + s.height), dx, dy,
                              angle, zoom, alpha, false, false, 0.0f, 0.0f);
    record([&] {
        SurfaceKitCall c = blitCall(SurfaceKitCall::BlitAlphaRectFx, path_, s, dx, dy);
        c.angle = angle;
        c.zoom = zoom;
        c.alpha = alpha;
        return c;
    });
    if (tinted) {
        picture_->setBlitColor(1.0f, 1.0f, 1.0f, 1.0f);
        // The colour fields of a new record are already 1, which matches the reset just made.
        record([&] {
            SurfaceKitCall reset;
            reset.op = SurfaceKitCall::SetBlitColor;
            reset.path = path_;
            return reset;
        });
    }
}

uint32_t CSurfaceManager::add(const std::string& path, bool quality, bool smooth, bool holdInMemory) {
    // A linear search over full paths, so the cost of a registration grows with the number of
    // entries. Drawing by index avoids it.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->path() == path) {
            CLogger::getInstance()->log("Surface: " + path + " found, nothing to load.");
            return static_cast<uint32_t>(i);
        }
    }
    // Each entry has its own allocation, so CSurface pointers stay valid when the vector grows.
    entries_.push_back(std::make_unique<CSurface>(path, quality, smooth, holdInMemory));
    return static_cast<uint32_t>(entries_.size() - 1);
}

CSurface* CSurfaceManager::entryAt(uint32_t index) const {
    return index < entries_.size() ? entries_[index].get() : nullptr;
}

void CSurfaceManager::drawPlain(uint32_t index, const SurfaceRect& source, int32_t destX, int32_t destY) {
    // An unknown index draws nothing and logs nothing; the two draws below do the same.
    if (CSurface* s = entryAt(index)) s->drawPlain(source, destX, destY);
}

void CSurfaceManager::draw(uint32_t index, const SurfaceRect& source, int32_t destX, int32_t destY,
                           float angle, float zoom) {
    if (CSurface* s = entryAt(index)) s->draw(source, destX, destY, angle, zoom);
}

void CSurfaceManager::drawTinted(uint32_t index, const SurfaceRect& source, int32_t destX, int32_t destY,
                                 float alpha, float angle, float r, float g, float b, float zoom) {
    if (CSurface* s = entryAt(index)) s->drawTinted(source, destX, destY, alpha, angle, r, g, b, zoom);
}

void CSurfaceManager::releaseUnheld() {
    for (auto& entry : entries_)
        if (entry->isLoaded() && !entry->holdInMemory()) entry->release();
}

void CSurfaceManager::setCallRecorder(std::vector<SurfaceKitCall>* sink) {
    // The sink is not cleared: new calls are appended to what it already holds.
    recorder = sink;
}
