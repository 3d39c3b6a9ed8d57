// CMapEntity: drawing, animation, effects and motion. Every effect and motion step is scaled by the speed
// factor (average frame time / 20), so a step is worth 20 ms of play and nothing moves during a pause.
#include "MapEntity.h"

#include "Sprite.h"
#include "SurfaceManager.h"

#include <core/Logger.h>
#include <core/SharedFlags.h>
#include <core/Timing.h>

#include <algorithm>

namespace {
// Draws an entity with its contents and keeps the state those draws read. The draw walk goes
// through drawList_, and drawSprite hands position, scale, tint, alpha and clip to the sprite
// copy. The other methods mainly store values that show at the next draw, and pass them down
// through children_, some only when asked to by their recursive argument. Framesets keep the
// animation state; shownFrame_ remembers the last frame drawn, so that contents can be brought to
// the same one. Effects advance by one step per call, so their owner has to keep calling them.
void log(const std::string& message) {
    CLogger::getInstance()->log(message);
}
float speedFactor() {
    return CGlobals::getInstance()->speedFactor;
}

// Auras and the bed lamps keep the alpha their owners give them.
bool keepsOwnAlpha(const CMapEntity* e) {
    return e->kind() == 12 || e->typeId() == 248 || e->typeId() == 252;
}
} // namespace

// ---------------------------------------------------------------------------------------------------------
// The draw walk

void CMapEntity::draw(KGraphic* graphic) {
    // Runs before the visibility test, so a hidden top-level entity still gets its hook.
    if (durability_ == 0) durabilityHook();
    if (!visible_) return;
    if (!drawList_.empty()) {
        // The list holds this entity among its contents, so a content of lower depth is drawn
        // behind it: with depth 2 here and contents of depth 1 and 3, the order is 1, this entity,
        // 3. Nothing called in the loop may change this drawList_, as that would invalidate the
        // iteration.
        for (CMapEntity* e : drawList_) {
            if (e == this) {
                if (sprite_) drawSprite(graphic);
                drawOverlay(graphic);
            } else if (!e->visible_) {
                continue;
            } else if (e->drawList_.size() > 1) {
                // More than one entry means that it has contents of its own, so it walks its own
                // list.
                e->draw(graphic);
            } else {
                if (e->sprite_) e->drawSprite(graphic);
                e->drawOverlay(graphic);
            }
        }
        return;
    }
    // Without a draw list only a top-level entity draws itself here; a contained one is left to
    // its container's walk.
    if (container_) return;
    if (sprite_) drawSprite(graphic);
    drawOverlay(graphic);
}

void CMapEntity::drawSprite(KGraphic*) {
    if (!sprite_) return;
    if (TSFrameset* fs = sprite_->currentFrameset(); fs && fs->currentIndex() != shownFrame_) {
        // The frame moved on since the last draw: the contents show the same frame.
        shownFrame_ = static_cast<uint16_t>(fs->currentIndex());
        // With -1 this entity's own frameset is left alone and only the contents are set.
        setFrame(-1);
    }
    // The cast drops the fraction for drawing only; x_ and y_ keep it, so slow movement still adds
    // up over several frames.
    sprite_->x = static_cast<int32_t>(x_);
    sprite_->y = static_cast<int32_t>(y_);
    const bool untinted = red_ == 1.0f && green_ == 1.0f && blue_ == 1.0f;
    // Exactly -1 means that no alpha was set, which selects the draw calls without blending.
    if (alpha_ == -1.0f) {
        if (untinted)
            sprite_->draw(scale_, clipWidth_, clipHeight_, clipX_, clipY_);
        else
            sprite_->drawTinted(red_, green_, blue_, scale_, clipWidth_, clipHeight_, clipX_, clipY_, 1.0f);
    } else {
        if (untinted)
            sprite_->drawBlended(alpha_, scale_, clipWidth_, clipHeight_, clipX_, clipY_);
        else
            sprite_->drawTinted(red_, green_, blue_, scale_, clipWidth_, clipHeight_, clipX_, clipY_, alpha_);
    }
    // The highlight is a second draw of the same picture on top of the first, with highlightValue_
    // as its alpha. The blend mode belongs to the picture, so it is put back to 1 before anything
    // else draws with it.
    if (highlightValue_ != 0.0f) {
        TSFrameset* fs = sprite_->currentFrameset();
        if (CSurface* picture = fs ? fs->picture() : nullptr) {
            picture->setBlendMode(0);
            sprite_->drawBlended(highlightValue_, scale_, clipWidth_, clipHeight_, clipX_, clipY_);
            picture->setBlendMode(1);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Framesets and frames

TSFrameset* CMapEntity::currentFrameset() const {
    return sprite_ ? sprite_->currentFrameset() : nullptr;
}

TSFrame* CMapEntity::currentFrame() const {
    TSFrameset* fs = currentFrameset();
    return fs ? fs->currentFrame() : nullptr;
}

void CMapEntity::setFrameset(const std::string& name) {
    log("CHanging frameset to: " + name);
    if (sprite_) sprite_->setFrameset(name);
    // A content that does not follow is not entered, so whatever it contains keeps its frameset
    // too.
    for (auto& child : children_)
        if (child->followsFrameset_) child->setFrameset(name);
}

// Sets the current frameset again by its name, which also brings the following contents to that
// name.
void CMapEntity::resetFrameset() {
    if (TSFrameset* fs = currentFrameset()) setFrameset(fs->name());
}

void CMapEntity::setSprite(const std::string& name) {
    // The old copy is released before the new one is made, so pointers to its framesets and frames
    // must not be kept across this call.
    sprite_.reset();
    log("Changing sprite to " + name);
    if (!spriteCollection) fatalExit("Cannot create TSSprite copy, TSSprite " + name + " not found!", -1);
    sprite_ = spriteCollection->createCopy(name);
}

// Reaches every content, whether or not it follows the frameset.
void CMapEntity::playAnimation() {
    if (TSFrameset* fs = currentFrameset()) fs->play();
    for (auto& child : children_)
        child->playAnimation();
}

void CMapEntity::stopAnimation() {
    if (TSFrameset* fs = currentFrameset()) fs->stop();
    for (auto& child : children_)
        child->stopAnimation();
}

void CMapEntity::setFrame(int16_t frame) {
    int16_t resolved = frame;
    TSFrameset* fs = currentFrameset();
    if (frame == -1) {
        // The contents get the resolved index: with this entity on frame 3, they get setFrame(3).
        // Without a frameset here, -1 is passed on and each content resolves it for itself.
        if (fs) resolved = static_cast<int16_t>(fs->currentIndex());
    } else if (fs) {
        fs->setFrame(frame);
    }
    for (auto& child : children_)
        child->setFrame(resolved);
}

void CMapEntity::setFrameAt(uint16_t frame, uint32_t time) {
    // Resolved once at the top, so the whole tree is set with the same time.
    if (time == 0) time = CFakeTime::getInstance()->ms;
    if (TSFrameset* fs = currentFrameset()) fs->setFrameAt(frame, time);
    for (auto& child : children_)
        child->setFrameAt(frame, time);
}

// ---------------------------------------------------------------------------------------------------------
// Alpha, tint, scale, clip

void CMapEntity::setAlpha(float alpha, bool recursive) {
    alpha_ = alpha;
    if (!recursive) return;
    // A skipped child is not entered, so its own contents keep their alpha as well.
    for (auto& child : children_)
        if (!keepsOwnAlpha(child.get())) child->setAlpha(alpha, true);
}

void CMapEntity::fade(float step, bool recursive) {
    // An unset alpha of -1 is clamped like any number and ends at 0 after a small step, so a
    // fade-out from full opacity needs setAlpha(1) first.
    alpha_ = std::clamp(alpha_ + step * speedFactor(), 0.0f, 1.0f);
    if (!recursive) return;
    for (auto& child : children_)
        if (child->kind_ != 12) child->fade(step, true);
}

void CMapEntity::setColor(float red, float green, float blue, bool recursive) {
    red_ = red;
    green_ = green;
    blue_ = blue;
    if (!recursive) return;
    for (auto& child : children_)
        child->setColor(red, green, blue, true);
}

void CMapEntity::setScale(float scale) {
    scale_ = scale;
    for (auto& child : children_)
        child->setScale(scale);
}

// Percentages are turned into pixels of the frame current at this moment: 50 percent of a width of
// 80 stores 40. The result does not follow later frame or sprite changes. Without a frame, width
// and height keep their values.
void CMapEntity::setClip(int16_t widthPercent, int16_t heightPercent, int16_t x, int16_t y) {
    const TSFrame* frame = currentFrame();
    if (widthPercent != -1 && frame) clipWidth_ = static_cast<int16_t>(frame->width() * widthPercent / 100);
    if (heightPercent != -1 && frame)
        clipHeight_ = static_cast<int16_t>(frame->height() * heightPercent / 100);
    if (x != -1) clipX_ = x;
    if (y != -1) clipY_ = y;
}

// ---------------------------------------------------------------------------------------------------------
// Highlight, bounce and pop-in

void CMapEntity::updateHighlight(float step, float top, bool recursive) {
    // One pulse runs up to top, down to 0, then stops until restartHighlight. With step 0.1, top
    // 0.25 and a speed factor of 1 the values are 0.1, 0.2, 0.25, 0.15, 0.05, 0.
    if (highlightStopped_) return;
    if (highlightRising_) {
        highlightValue_ += step * speedFactor();
        if (highlightValue_ > top) {
            highlightValue_ = top;
            highlightRising_ = false;
        }
    } else {
        highlightValue_ -= step * speedFactor();
        if (highlightValue_ < 0.0f) {
            highlightValue_ = 0.0f;
            highlightStopped_ = true;
            highlightRising_ = true;
        }
    }
    // Still reached in the call that stops the pulse, so contents in step with this entity finish
    // with it.
    if (!recursive) return;
    for (auto& child : children_)
        child->updateHighlight(step, top, true);
}

// The value itself is kept, so a pulse restarted halfway rises from where it stands.
void CMapEntity::restartHighlight() {
    highlightStopped_ = false;
    highlightRising_ = true;
    for (auto& child : children_)
        child->restartHighlight();
}

// The scale climbs to 1 + amplitude, then falls until it dips below 1, and each dip counts as one
// bounce. A count of -1 never ends; otherwise reaching the count sets the scale back to 1 and
// reports the pulse as done.
void CMapEntity::pulseScale(float amplitude, int32_t count) {
    if (bounceCount_ <= count || count == -1) {
        if (scale_ >= 1.0f + amplitude) bounceFalling_ = true;
        if (scale_ < 1.0f) {
            ++bounceCount_;
            bounceFalling_ = false;
        }
        bounceOffset_ += (bounceFalling_ ? -0.05f : 0.05f) * speedFactor();
        setScale(1.0f + bounceOffset_);
    }
    if (count != -1 && bounceCount_ >= count) {
        pulseDone_ = true;
        setScale(1.0f);
        bounceOffset_ = 0.0f;
    }
}

void CMapEntity::resetScale() {
    setScale(1.0f);
    bounceOffset_ = 0.0f;
    // Without this, the next pulseScale with the same count would finish at once.
    bounceCount_ = 0;
}

void CMapEntity::startPopIn() {
    popInScale_ = 1.4f;
    fadeInAlpha_ = 0.0f;
}

void CMapEntity::updatePopIn(float step) {
    if (popInScale_ > 1.0f) {
        const float d = step * speedFactor();
        popInScale_ -= d;
        // The scale has 0.4 to travel, from 1.4 to 1, so dividing by 0.4 makes the alpha reach 1
        // at the same time: a d of 0.1 gives scale 1.3 and alpha 0.25.
        fadeInAlpha_ += d / 0.4f;
    }
    popInScale_ = std::max(popInScale_, 1.0f);
    fadeInAlpha_ = std::min(fadeInAlpha_, 1.0f);
    setScale(popInScale_);
    setAlpha(fadeInAlpha_, true);
    for (auto& child : children_)
        child->updatePopIn(step);
}

// ---------------------------------------------------------------------------------------------------------
// Motion and placement

void CMapEntity::moveX(float speed) {
    // Durability 0 holds an entity in place; each content is judged by its own durability.
    if (durability_ > 0) x_ += speed * speedFactor();
    for (auto& child : children_)
        child->moveX(speed);
    collisionRequested = true;
}

void CMapEntity::moveY(float speed) {
    if (durability_ > 0) y_ += speed * speedFactor();
    for (auto& child : children_)
        child->moveY(speed);
    collisionRequested = true;
}

void CMapEntity::setPosition(float x, float y) {
    // A contained entity ignores x and y and follows its container, which must therefore be placed
    // before its contents. With the container at 100, a child offset of 20 and a grandchild offset
    // of 5 give 120 and 125.
    if (container_) {
        x_ = container_->x_ + relativeX_;
        y_ = container_->y_ + relativeY_;
    } else {
        x_ = x;
        y_ = y;
    }
    for (auto& child : children_)
        child->setPosition(x, y);
    collisionRequested = true;
}

// A top-level entity only stores the offset. With recursive, each level adds the same offset to
// its own container: 10 puts a child at +10 and a grandchild at +20.
void CMapEntity::setRelativeX(float x, bool recursive) {
    relativeX_ = x;
    if (container_) x_ = container_->x_ + relativeX_;
    if (recursive)
        for (auto& child : children_)
            child->setRelativeX(x, true);
    collisionRequested = true;
}

void CMapEntity::setRelativeY(float y, bool recursive) {
    relativeY_ = y;
    if (container_) y_ = container_->y_ + relativeY_;
    // Without recursive, the contents keep their y until they are next placed.
    if (recursive)
        for (auto& child : children_)
            child->setRelativeY(y, true);
    collisionRequested = true;
}
