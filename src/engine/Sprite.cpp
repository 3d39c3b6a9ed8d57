/*
 * Keeps animated sprites as a tree, in which a collection owns sprites, a sprite owns framesets
 * and a frameset owns frames, and draws them through the picture cache. Templates are filled once,
 * and createCopy clones one deeply, so copies share nothing but the cached picture's index. A draw
 * call on a sprite goes to its current frameset, which first moves its animation on, then works
 * out the source rectangle and screen position, then hands both to CSurfaceManager. Animation time
 * therefore passes through drawing, with no separate update step. Frames must be added before a
 * frameset can draw; without them the draw calls do nothing.
 */
#include "Sprite.h"

#include "SurfaceManager.h"

#include <KPaths.h>
#include <core/Logger.h>

#include <algorithm>
#include <utility>

TSSpriteCollection* spriteCollection = nullptr;

namespace {
void log(const std::string& message) {
    CLogger::getInstance()->log(message);
}
} // namespace

// ---------------------------------------------------------------------------------------------------------
// TSFrame

TSFrame::TSFrame(std::string name, int32_t x, int32_t y, int32_t w, int32_t h, int32_t delay, int32_t bX,
                 int32_t bY, int32_t bW, int32_t bH, int16_t sortY, int32_t aX, int32_t aY, int32_t aW,
                 int32_t aH)
    : name_(std::move(name)), delay_(delay), x_(x), y_(y), w_(w), h_(h), bX_(bX), bY_(bY), bW_(bW), bH_(bH),
      sortY_(sortY == -1 ? static_cast<int16_t>(bY) : sortY), aX_(aX), aY_(aY), aW_(aW), aH_(aH) {}

// A sort line given separately to the constructor is lost here. The base box top keeps all 32 bits
// while the sort line is cut to 16.
void TSFrame::setBaseY(int32_t v) {
    bY_ = v;
    sortY_ = static_cast<int16_t>(v);
}

// ---------------------------------------------------------------------------------------------------------
// TSFrameset

TSFrameset::TSFrameset(const std::string& file, std::string name, bool repeat, bool quality, bool smooth,
                       bool holdInMemory, bool realClock)
    : repeat_(repeat), name_(std::move(name)), timer_(1, realClock) {
    // What is kept is the cache's index, not a pointer; picture() and the draw calls look the
    // entry up by it each time.
    picture_ = CSurfaceManager::getInstance()->add(KPaths::makeFilePath("data\\gfx\\" + file), quality,
                                                   smooth, holdInMemory);
}

// The copy takes over the picture index, so nothing is registered with the cache again. The
// timer's period of 1 is a placeholder: advance() sets the current frame's delay before it asks
// the timer.
TSFrameset::TSFrameset(const TSFrameset& other)
    : frames_(other.frames_), picture_(other.picture_), current_(other.frames_.empty() ? -1 : 0),
      angle_(other.angle_), playing_(other.playing_), repeat_(other.repeat_), name_(other.name_),
      timer_(1, other.timer_.isRealClock()) {}

// Appending may move the frames in memory, so pointers and references from currentFrame() or
// frameAt() must not be kept across this call. The current frame goes back to the first one.
void TSFrameset::addFrame(const TSFrame& frame) {
    frames_.push_back(frame);
    current_ = 0;
}

TSFrame* TSFrameset::currentFrame() {
    return current_ >= 0 && static_cast<size_t>(current_) < frames_.size() ? &frames_[current_] : nullptr;
}

const TSFrame* TSFrameset::currentFrame() const {
    return current_ >= 0 && static_cast<size_t>(current_) < frames_.size() ? &frames_[current_] : nullptr;
}

void TSFrameset::setFrame(int32_t index) {
    if (frames_.empty()) return;
    // With 8 frames, index 12 gives 7 and -3 gives 0. The return above is needed because an empty
    // list would make the upper bound -1, below the lower one, which std::clamp does not allow.
    current_ = std::clamp<int32_t>(index, 0, static_cast<int32_t>(frames_.size()) - 1);
    timer_.restart();
}

void TSFrameset::setFrameAt(int32_t index, uint32_t clockTime) {
    if (frames_.empty()) return;
    current_ = std::clamp<int32_t>(index, 0, static_cast<int32_t>(frames_.size()) - 1);
    timer_.startAt(clockTime);
}

void TSFrameset::rewind() {
    if (!frames_.empty()) current_ = 0;
}

CSurface* TSFrameset::picture() const {
    return CSurfaceManager::getInstance()->entryAt(picture_);
}

// Runs at the start of each draw and guarantees that current_ is a valid index when it returns
// true, which place() relies on. A stopped frameset also returns true: it is still drawn, on the
// frame where it stands.
bool TSFrameset::advance() {
    if (frames_.empty()) return false;
    if (current_ < 0) current_ = 0;
    if (!playing_) return true;
    // A delay read from the file as a negative 16-bit value is a period no clock reaches: the frame stays.
    timer_.setPeriod(static_cast<uint32_t>(frames_[current_].delay()));
    // The timer restarts from now, so time beyond the delay is dropped: with a delay of 100 and
    // 350 passed since the last draw, the animation moves one frame, not three.
    if (timer_.elapsed()) {
        timer_.restart();
        ++current_;
        if (static_cast<size_t>(current_) >= frames_.size()) {
            // A run that does not repeat ends showing its first frame.
            if (!repeat_) playing_ = false;
            current_ = 0;
        }
    }
    return true;
}

struct TSFrameset::Placement {
    SurfaceRect source;
    int32_t destX, destY;
};

// Call it only after advance() has returned true, as the frame is read without a check. Example: a
// frame at x 244, 244 wide, drawn at x 50 with cx 10 and cw 100 reads from 254, is 90 wide and
// lands at 60. So cw counts from the frame's uncut left edge, and the shift of the destination
// keeps the remaining part in place.
TSFrameset::Placement TSFrameset::place(int32_t x, int32_t y, int16_t cw, int16_t ch, int16_t cx,
                                        int16_t cy) const {
    const TSFrame& f = frames_[current_];
    const int32_t left = cx == -1 ? 0 : cx;
    const int32_t top = cy == -1 ? 0 : cy;
    Placement p;
    p.source.x = f.x() + left;
    p.source.y = f.y() + top;
    p.source.width = (cw == -1 ? f.width() : cw) - left;
    p.source.height = (ch == -1 ? f.height() : ch) - top;
    p.destX = x + left;
    p.destY = y + top;
    return p;
}

void TSFrameset::draw(int32_t x, int32_t y, float zoom, int16_t cw, int16_t ch, int16_t cx, int16_t cy) {
    if (!advance()) return;
    const Placement p = place(x, y, cw, ch, cx, cy);
    CSurfaceManager::getInstance()->draw(picture_, p.source, p.destX, p.destY, angle_, zoom);
}

void TSFrameset::drawClipped(int32_t x, int32_t y, int16_t cw, int16_t ch, int16_t cx, int16_t cy) {
    draw(x, y, 1.0f, cw, ch, cx, cy);
}

// Moves the animation on just as draw() does, so either call alone is enough to keep it running.
void TSFrameset::drawTinted(int32_t x, int32_t y, float alpha, float r, float g, float b, float zoom,
                            int16_t cw, int16_t ch, int16_t cx, int16_t cy) {
    if (!advance()) return;
    const Placement p = place(x, y, cw, ch, cx, cy);
    CSurfaceManager::getInstance()->drawTinted(picture_, p.source, p.destX, p.destY, alpha, angle_, r, g, b,
                                               zoom);
}

// ---------------------------------------------------------------------------------------------------------
// TSSprite

TSSprite::TSSprite(std::string name) : name_(std::move(name)) {}

TSSprite::TSSprite(const TSSprite& other) : current_(other.current_), name_(other.name_) {
    framesets_.reserve(other.framesets_.size());
    for (const auto& fs : other.framesets_)
        framesets_.push_back(std::make_unique<TSFrameset>(*fs));
}

TSSprite::~TSSprite() {
    log("Deleting TSSprite " + name_);
}

void TSSprite::addFrameset(std::unique_ptr<TSFrameset> frameset) {
    framesets_.push_back(std::move(frameset));
    current_ = 0;
}

// The sprite stays the owner; the pointer is good only as long as the sprite lives.
TSFrameset* TSSprite::currentFrameset() const {
    return current_ >= 0 && static_cast<size_t>(current_) < framesets_.size() ? framesets_[current_].get()
                                                                              : nullptr;
}

void TSSprite::setFrameset(const std::string& name) {
    for (size_t i = 0; i < framesets_.size(); ++i) {
        if (framesets_[i]->name() != name) continue;
        if (static_cast<int32_t>(i) == current_) return; // already showing: the animation runs on
        current_ = static_cast<int32_t>(i);
        // This restarts the frame and its timer but not the playing flag: a run without repeat
        // that has ended shows its first frame and stands until play() is called.
        framesets_[i]->setFrame(0);
        return;
    }
    // The fallback does not go through setFrame, so the first frameset keeps its frame and timer.
    // Each call with an unknown name logs again.
    if (!framesets_.empty()) current_ = 0;
    log("Warning: frameset " + name + " not found in TSSprite " + name_ + " !");
}

void TSSprite::setFramesetIndex(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= framesets_.size()) return;
    current_ = index;
    framesets_[index]->setFrame(0);
}

// Every frameset gets the angle, so a later change of frameset keeps the rotation.
void TSSprite::setAngle(float degrees) {
    for (auto& fs : framesets_)
        fs->setAngle(degrees);
}

float TSSprite::angle() const {
    const TSFrameset* fs = currentFrameset();
    return fs ? fs->angle() : 0.0f;
}

// Starts from the current frameset's angle and gives the sum to all of them. With a step of 2 and
// a speedFactor of 1.5 the angle grows by 3; it is not wrapped at 360 here.
void TSSprite::rotate(float step) {
    setAngle(angle() + step * CGlobals::getInstance()->speedFactor);
}

void TSSprite::playAll() {
    for (auto& fs : framesets_)
        fs->play();
}

void TSSprite::draw(float zoom, int16_t cw, int16_t ch, int16_t cx, int16_t cy) {
    if (TSFrameset* fs = currentFrameset()) fs->draw(x, y, zoom, cw, ch, cx, cy);
}

void TSSprite::drawClipped(int16_t cw, int16_t ch, int16_t cx, int16_t cy) {
    draw(1.0f, cw, ch, cx, cy);
}

void TSSprite::drawBlended(float alpha, float zoom, int16_t cw, int16_t ch, int16_t cx, int16_t cy) {
    if (TSFrameset* fs = currentFrameset())
        fs->drawTinted(x, y, alpha, 1.0f, 1.0f, 1.0f, zoom, cw, ch, cx, cy);
}

// Alpha comes last here but before r, g, b in the frameset's method. All are floats, so a mixed-up
// order would still compile.
void TSSprite::drawTinted(float r, float g, float b, float zoom, int16_t cw, int16_t ch, int16_t cx,
                          int16_t cy, float alpha) {
    if (TSFrameset* fs = currentFrameset()) fs->drawTinted(x, y, alpha, r, g, b, zoom, cw, ch, cx, cy);
}

// ---------------------------------------------------------------------------------------------------------
// TSSpriteCollection (the sprites file reader is in SpriteReader.cpp)

TSSpriteCollection::TSSpriteCollection(std::string name) : name_(std::move(name)) {}

TSSpriteCollection::~TSSpriteCollection() = default;

void TSSpriteCollection::add(std::unique_ptr<TSSprite> sprite) {
    sprites_.push_back(std::move(sprite));
}

int32_t TSSpriteCollection::indexOf(const std::string& name) const {
    for (size_t i = 0; i < sprites_.size(); ++i)
        if (sprites_[i]->name() == name) return static_cast<int32_t>(i);
    return -1;
}

// The lookup is a linear scan, and the caller owns the result. The copy stays usable after
// clear(), since it has framesets of its own.
std::unique_ptr<TSSprite> TSSpriteCollection::createCopy(const std::string& name) const {
    const int32_t index = indexOf(name);
    if (index < 0) fatalExit("Cannot create TSSprite copy, TSSprite " + name + " not found!", -1);
    return std::make_unique<TSSprite>(*sprites_[index]);
}

// Pointers obtained from at() dangle after this. Each sprite also logs its own line as it is
// destroyed.
void TSSpriteCollection::clear() {
    log("Deleting TSSprite VZORY----");
    sprites_.clear();
}

// ---------------------------------------------------------------------------------------------------------
// Templates built in code

namespace {
struct CodeFrame {
    int32_t x, y, w, h, delay;
};

// Builds a sprite with a single repeating frameset, and frames named FRAME1, FRAME2 and so on.
// Base box and sort line are all 0, so these pictures carry no footprint.
void addCodeTemplate(TSSpriteCollection& collection, const char* name, const char* picture, bool realClock,
                     std::initializer_list<CodeFrame> frames, bool playing = false) {
    auto sprite = std::make_unique<TSSprite>(name);
    auto frameset = std::make_unique<TSFrameset>(picture, "FRAMESET1", true, true, true, false, realClock);
    int n = 0;
    for (const CodeFrame& f : frames)
        frameset->addFrame(
            TSFrame("FRAME" + std::to_string(++n), f.x, f.y, f.w, f.h, f.delay, 0, 0, 0, 0, 0));
    if (playing) frameset->play();
    sprite->addFrameset(std::move(frameset));
    collection.add(std::move(sprite));
}
} // namespace

void addLogoSpriteTemplates(TSSpriteCollection& collection) {
    addCodeTemplate(collection, "VANTOR_LOGO", "vantor_logo_screen.jpg", true, {{0, 0, 800, 600, 0}});
    addCodeTemplate(collection, "TS_LOGO", "ts_logo.jpg", true, {{0, 0, 800, 600, 0}});
}

void addLoadingSpriteTemplates(TSSpriteCollection& collection) {
    // Eight cells of 244 x 329, four across and two down, read row by row: the fifth frame starts
    // at 0, 329. At 100 each, a full round takes at least 800 on the real clock. It is the one
    // template here that starts playing.
    addCodeTemplate(collection, "LOADING", "characters.png", true,
                    {{0, 0, 244, 329, 100},
                     {244, 0, 244, 329, 100},
                     {488, 0, 244, 329, 100},
                     {732, 0, 244, 329, 100},
                     {0, 329, 244, 329, 100},
                     {244, 329, 244, 329, 100},
                     {488, 329, 244, 329, 100},
                     {732, 329, 244, 329, 100}},
                    true);
    // These three have one frame and are not playing, so advance() returns before it looks at the
    // delay of 60.
    addCodeTemplate(collection, "LOADINGBG", "loading.jpg", false, {{0, 0, 800, 600, 60}});
    addCodeTemplate(collection, "LOADINGLOGO", "loadinglogo.png", false, {{0, 0, 334, 180, 60}});
    addCodeTemplate(collection, "LOADINGLOGOFILL", "loadinglogofill.png", false, {{0, 0, 251, 180, 60}});
}
