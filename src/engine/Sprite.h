#pragma once
#include <core/Timing.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSurface;

// Four values of a box relative to the entity position.
struct FrameBox {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// One frame: a source rectangle in the frameset's picture, its display time, the base box (footprint,
// standing point, sorting) and the action box (clicks, attached hands and carried items).
class TSFrame {
public:
    // A sortY of -1 means "the base box top" (bY).
    TSFrame(std::string name, int32_t x, int32_t y, int32_t w, int32_t h, int32_t delay, int32_t bX,
            int32_t bY, int32_t bW, int32_t bH, int16_t sortY = -1, int32_t aX = 0, int32_t aY = 0,
            int32_t aW = 0, int32_t aH = 0);

    const std::string& name() const { return name_; }
    int32_t delay() const { return delay_; }
    int32_t x() const { return x_; }
    int32_t y() const { return y_; }
    int32_t width() const { return w_; }
    int32_t height() const { return h_; }
    FrameBox baseBox() const { return {bX_, bY_, bW_, bH_}; }
    FrameBox actionBox() const { return {aX_, aY_, aW_, aH_}; }
    int32_t baseX() const { return bX_; }
    int32_t baseY() const { return bY_; }
    int32_t baseWidth() const { return bW_; }
    int32_t baseHeight() const { return bH_; }
    int32_t actionX() const { return aX_; }
    int32_t actionY() const { return aY_; }
    int32_t actionWidth() const { return aW_; }
    int32_t actionHeight() const { return aH_; }
    int16_t sortY() const { return sortY_; }

    void setActionX(int32_t v) { aX_ = v; }
    void setActionY(int32_t v) { aY_ = v; }
    void setActionWidth(int32_t v) { aW_ = v; }
    void setActionHeight(int32_t v) { aH_ = v; }
    // Moves the base box top and the sort line together.
    void setBaseY(int32_t v);

private:
    std::string name_;
    int32_t delay_;
    int32_t x_, y_, w_, h_;
    int32_t bX_, bY_, bW_, bH_;
    int16_t sortY_;
    int32_t aX_, aY_, aW_, aH_;
};

// One animation: a picture of the cache cut into an ordered list of frames, with its own frame timer.
// Frames advance inside the draw calls, so a frameset that is not drawn stands still.
class TSFrameset {
public:
    // Registers "data\gfx\" + file with the picture cache under the given flags.
    TSFrameset(const std::string& file, std::string name, bool repeat, bool quality, bool smooth,
               bool holdInMemory, bool realClock);
    // Frames, picture, angle, repeat, clock, name and playing flag; its own timer; frame 0 current.
    TSFrameset(const TSFrameset& other);
    TSFrameset& operator=(const TSFrameset&) = delete;

    void addFrame(const TSFrame& frame);
    size_t frameCount() const { return frames_.size(); }
    TSFrame& frameAt(size_t index) { return frames_[index]; }
    const TSFrame& frameAt(size_t index) const { return frames_[index]; }
    // nullptr while the frameset has no frame.
    TSFrame* currentFrame();
    const TSFrame* currentFrame() const;
    int32_t currentIndex() const { return current_; }

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    bool repeats() const { return repeat_; }
    bool isRealClock() const { return timer_.isRealClock(); }

    // Clamped to the frames there are; the frame timer starts again now (or at the given clock time).
    void setFrame(int32_t index);
    void setFrameAt(int32_t index, uint32_t clockTime);
    // Back to the first frame; the timer is left alone.
    void rewind();

    void setAngle(float degrees) { angle_ = degrees; }
    float angle() const { return angle_; }
    const std::string& name() const { return name_; }
    uint32_t pictureIndex() const { return picture_; }
    // The picture's cache entry.
    CSurface* picture() const;
    const CTimer& frameTimer() const { return timer_; }

    // Clip values are -1 when not set: cw and ch replace the frame's size, cx and cy cut the left and top
    // edges away without moving the rest of the picture.
    void draw(int32_t x, int32_t y, float zoom, int16_t cw, int16_t ch, int16_t cx, int16_t cy);
    void drawClipped(int32_t x, int32_t y, int16_t cw, int16_t ch, int16_t cx, int16_t cy);
    void drawTinted(int32_t x, int32_t y, float alpha, float r, float g, float b, float zoom, int16_t cw,
                    int16_t ch, int16_t cx, int16_t cy);

private:
    // Advances at most one frame; true when there is a frame to draw.
    bool advance();
    struct Placement;
    Placement place(int32_t x, int32_t y, int16_t cw, int16_t ch, int16_t cx, int16_t cy) const;

    std::vector<TSFrame> frames_;
    uint32_t picture_ = 0;
    int32_t current_ = -1;
    float angle_ = 0.0f;
    bool playing_ = false;
    bool repeat_ = true;
    std::string name_;
    CTimer timer_;
};

// A named set of framesets. Templates live in the collection; every entity owns a deep copy of one.
class TSSprite {
public:
    explicit TSSprite(std::string name);
    // Deep copy (framesets, frames, timers of its own), current frameset as the source's, position 0, 0.
    TSSprite(const TSSprite& other);
    TSSprite& operator=(const TSSprite&) = delete;
    ~TSSprite();

    const std::string& name() const { return name_; }
    void addFrameset(std::unique_ptr<TSFrameset> frameset);
    size_t framesetCount() const { return framesets_.size(); }
    TSFrameset* framesetAt(size_t index) const { return framesets_[index].get(); }
    // nullptr while the sprite has no frameset.
    TSFrameset* currentFrameset() const;
    int32_t currentFramesetIndex() const { return current_; }

    // The named frameset (exact, case-sensitive) becomes current on its first frame; the current one's own
    // name changes nothing. An unknown name falls back to the first frameset, as it stands, with a warning.
    void setFrameset(const std::string& name);
    // Always restarts on frame 0, the current index included; an index outside the list is ignored.
    void setFramesetIndex(int32_t index);

    void setAngle(float degrees);
    float angle() const;
    // Rotation by step per 20 ms of play.
    void rotate(float step);
    void playAll();

    int32_t x = 0;
    int32_t y = 0;

    // No-ops while the sprite has no frameset. Zoom, alpha and r, g, b of 1 leave the picture unchanged.
    void draw(float zoom, int16_t cw, int16_t ch, int16_t cx, int16_t cy);
    void drawClipped(int16_t cw, int16_t ch, int16_t cx, int16_t cy);
    void drawBlended(float alpha, float zoom, int16_t cw, int16_t ch, int16_t cx, int16_t cy);
    void drawTinted(float r, float g, float b, float zoom, int16_t cw, int16_t ch, int16_t cx, int16_t cy,
                    float alpha);

private:
    std::vector<std::unique_ptr<TSFrameset>> framesets_;
    int32_t current_ = -1;
    std::string name_;
};

// The sprite templates, looked up by name (the first template of a name wins).
class TSSpriteCollection {
public:
    explicit TSSpriteCollection(std::string name);
    ~TSSpriteCollection();
    TSSpriteCollection(const TSSpriteCollection&) = delete;
    TSSpriteCollection& operator=(const TSSpriteCollection&) = delete;

    void add(std::unique_ptr<TSSprite> sprite);
    int32_t indexOf(const std::string& name) const;
    size_t count() const { return sprites_.size(); }
    TSSprite* at(size_t index) const { return sprites_[index].get(); }
    // A deep copy of the first template of that name; an unknown name ends the program.
    std::unique_ptr<TSSprite> createCopy(const std::string& name) const;

    // Reads the sprites file (absolute path) and fills the first half of the loading bar.
    void loadXml(const std::string& path);
    void clear();
    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::vector<std::unique_ptr<TSSprite>> sprites_;
};

// The one collection of the run ("kolekce"): created by the start-up before the logo screens, deleted at
// shutdown. Entities copy their sprites from it.
extern TSSpriteCollection* spriteCollection;

// Templates the start-up builds in code: the two logo screens (before the logo movie) and the four pictures
// of the loading screen (before the loading screen is initialised).
void addLogoSpriteTemplates(TSSpriteCollection& collection);
void addLoadingSpriteTemplates(TSSpriteCollection& collection);
