#pragma once
#include <core/Singleton.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KGraphic;

// A source rectangle in picture pixels.
struct SurfaceRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// One picture of the cache, keyed by its absolute path. The kit picture is made on the first draw (or at
// once for pictures held in memory) and released at the end of a level unless held.
class CSurface {
public:
    CSurface(std::string path, bool quality, bool smooth, bool holdInMemory);
    ~CSurface();
    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;

    // A file that fails to load is logged and the empty picture object is kept: it draws nothing and is not
    // retried until released.
    void load();
    // Loads those of `surfaces` not loaded yet, each as load() does, their files decoded side by side.
    static void loadAll(const std::vector<CSurface*>& surfaces);
    void release();
    bool isLoaded() const { return picture_ != nullptr; }

    KGraphic* picture() const { return picture_.get(); }
    const std::string& path() const { return path_; }
    bool quality() const { return quality_; }
    bool smooth() const { return smooth_; }
    bool holdInMemory() const { return holdInMemory_; }

    // 0 adds the picture to the screen (the highlight pass), 1 is normal blending. Nothing while unloaded.
    void setBlendMode(int mode);

    // Each loads the picture first when needed. Destinations reach the kit as signed 16-bit values.
    void drawPlain(const SurfaceRect& source, int32_t destX, int32_t destY);
    void draw(const SurfaceRect& source, int32_t destX, int32_t destY, float angle, float zoom);
    void drawTinted(const SurfaceRect& source, int32_t destX, int32_t destY, float alpha, float angle,
                    float r, float g, float b, float zoom);

private:
    std::string path_;
    std::unique_ptr<KGraphic> picture_;
    bool quality_;
    bool smooth_;
    bool holdInMemory_;

    // What load() does once the picture's file was tried.
    void adopt(std::unique_ptr<KGraphic> graphic, bool loaded);
};

// Test seam: one call the cache made on a kit picture.
struct SurfaceKitCall {
    enum Op { Load, BlitRect, BlitAlphaRect, BlitAlphaRectFx, SetBlitColor, SetAlphaMode };
    Op op = Load;
    std::string path;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int16_t destX = 0, destY = 0;
    float angle = 0, zoom = 1, alpha = 1;
    float r = 1, g = 1, b = 1, a = 1;
    int mode = 0;
};

// Every picture the game draws from, by absolute path. Entries are never removed or reordered, so an index
// stays valid for the whole run; framesets, the map and tile definitions keep indexes, not entries.
// Lives until the process ends.
class CSurfaceManager : public CSingleton<CSurfaceManager> {
public:
    // The index of the entry with exactly this path (case-sensitive); a new unloaded entry when there is
    // none. The first registration of a path decides its flags. Reads nothing from disk.
    uint32_t add(const std::string& path, bool quality, bool smooth, bool holdInMemory);
    // nullptr for an index that was never handed out.
    CSurface* entryAt(uint32_t index) const;
    size_t count() const { return entries_.size(); }

    void drawPlain(uint32_t index, const SurfaceRect& source, int32_t destX, int32_t destY);
    void draw(uint32_t index, const SurfaceRect& source, int32_t destX, int32_t destY, float angle,
              float zoom);
    void drawTinted(uint32_t index, const SurfaceRect& source, int32_t destX, int32_t destY, float alpha,
                    float angle, float r, float g, float b, float zoom);

    // Releases every loaded picture that is not held in memory (the level's destructor calls it).
    void releaseUnheld();

    // Test seam: while set, every kit call of the cache is appended here.
    static void setCallRecorder(std::vector<SurfaceKitCall>* sink);

private:
    std::vector<std::unique_ptr<CSurface>> entries_;
};
