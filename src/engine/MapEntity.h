#pragma once
#include "EntityRef.h"
#include "ExportedVariable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CEntityController;
class KGraphic;
class TSFrame;
class TSFrameset;
class TSSprite;

// What the entity core needs of the level that is running. The level installs its link while it lives
// (CMapEntity::setLevelLink) and removes it first thing in its destructor, so the entities it deletes
// find no level and leave the action queue alone.
class CEntityLevelLink {
public:
    virtual ~CEntityLevelLink() = default;
    // Lists the entity in the level's entity collection (CMapEntitiesCollection::addEntity).
    virtual void addToLevel(CMapEntity* entity) = 0;
    // Called by the destructor of every entity: the level's action queue drops the actions the entity
    // owns. The entity is partly destroyed already: use it only as an identity.
    virtual void entityDestroyed(CMapEntity* entity) = 0;
};

// Base of every object of a level: an own copy of a sprite, a position, drawing state, identity (type id,
// kind, name), flags, and a containment tree whose contents move, fade, animate, die and are drawn with it.
//
// Ownership: an entity owns the entities it contains; a top-level entity is owned by the level's entity
// collection, which also lists contained entities without owning them. The containment and hand-over
// operations keep both sides of every link right: an entity is in at most one container, its container
// pointer is that container, and a hand-over never loses it. Entities are deleted only by the level's
// remove-dead pass (through CMapEntity::removeEntity of their container, or directly when top-level) and by
// the destructor of their container or level. Whatever keeps a link to another entity holds an EntityRef.
//
// The contents are the entity itself followed by what it contains, in the order it was added: index 0 is
// always the entity itself.
class CMapEntity {
public:
    // Prototype constructor: the defaults, contents [itself], active and paused, no draw list (a prototype
    // is never drawn).
    CMapEntity(float x, float y, bool blocksPath);
    // Used only by clone: see the class's copy rules in the .cpp (no container, no controller, alpha unset,
    // own sprite copy, contents [itself]; contained entities are not copied).
    CMapEntity(const CMapEntity& source);
    CMapEntity& operator=(const CMapEntity&) = delete;

    // The virtual operations.
    // Called by the draw walk each time it draws an entity whose durability is 0.
    virtual void durabilityHook() {}
    // More entries in the contents (the entity itself included) than the capacity.
    virtual bool isFull() const;
    // A new entity by name, added as content (and to the level) on this entity's position; the factory ends
    // the program for an unknown name.
    virtual CMapEntity* spawnChild(const std::string& name);
    // Takes ownership of the entity (fresh from the factory, or top-level in the level) and contains it.
    // An entity still in another container is taken out of it first. Nothing happens when this entity lies
    // in the given one's tree.
    virtual void addEntity(CMapEntity* entity, bool addToLevel, bool followFrameset);
    // Deletes the given content; nothing when it is not contained (or is this entity itself).
    virtual void removeEntity(CMapEntity* entity);
    virtual void updateFromContainer();
    // The last entry of the contents (this entity included) with that type id or kind, or nullptr.
    virtual CMapEntity* findChildByTypeId(uint16_t typeId);
    virtual CMapEntity* findChildByKind(uint16_t kind);
    virtual void reduceDurability(int16_t n);
    virtual void setAlpha(float alpha, bool recursive);
    virtual void drawOverlay(KGraphic* graphic);
    virtual void setFrameset(const std::string& name);
    virtual void playAnimation();
    // Hands the entity over to the receiver: false (and nothing changed) when the receiver is full, lies in
    // the entity's own tree, or the entity is not a content of this one.
    virtual bool giveEntityTo(CMapEntity* receiver, CMapEntity* entity, bool followFrameset);
    // Hands the content of that type id over (reset to "FRAMESET1", offset 0, 0); with swap, a full receiver
    // first gives its first content to this entity. Refused when the receiver lies in the tree of a content
    // of that type id.
    virtual bool giveEntityTo(CMapEntity* receiver, uint16_t typeId, bool swap);
    // Hands the first content over, whatever the receiver's room; refused when the receiver lies in its tree.
    virtual bool giveFirstEntityTo(CMapEntity* receiver);
    virtual std::unique_ptr<CMapEntity> clone() const;
    virtual ~CMapEntity();

    // ---- Identity and flags
    std::string name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int32_t typeId() const { return typeId_; }
    void setTypeId(int32_t id) { typeId_ = id; }
    int32_t kind() const { return kind_; }
    void setKind(int32_t kind) { kind_ = kind; }
    bool isVisible() const { return visible_; }
    void setVisible(bool on) { visible_ = on; }
    bool followsFrameset() const { return followsFrameset_; }
    void setFollowsFrameset(bool on) { followsFrameset_ = on; }
    bool isClickable() const { return clickable_; }
    void setClickable(bool on) { clickable_ = on; }
    bool isDraggable() const { return draggable_; }
    void setDraggable(bool on) { draggable_ = on; }
    bool isPaused() const { return paused_; }
    void setPaused(bool on) { paused_ = on; }
    bool isActive() const { return active_; }
    bool isSelected() const { return selected_ != 0; }
    void setSelected(uint8_t on) { selected_ = on; }
    bool isDead() const { return removeMe_; }
    bool blocksPath() const { return blocksPath_; }
    uint16_t capacity() const { return capacity_; }
    void setCapacity(uint16_t capacity) { capacity_ = capacity; }
    uint16_t durability() const { return durability_; }
    void setDurability(uint16_t d) { durability_ = d; }
    int16_t pathPenalty() const { return pathPenalty_; }
    void setPathPenalty(int16_t p) { pathPenalty_ = p; }
    float speed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }
    int32_t depth() const { return depth_; }

    // Recursive over the whole tree.
    void setActive(bool on);
    // Flags the entity and everything it contains for the remove-dead pass; never cleared again.
    void setDead(bool flag = true);
    // With recursive, every content gets depth + 1, recursively.
    void setDepth(int32_t depth, bool recursive);

    // ---- Controller link (set by the binding pass; the entity never calls its controller: a controller
    // keeps its entity as an EntityRef, which reads none once the entity is deleted)
    CEntityController* controller() const { return controller_; }
    void setController(CEntityController* controller) { controller_ = controller; }
    bool hasController() const { return hasController_; }
    void setHasController(bool on) { hasController_ = on; }

    // ---- Containment
    CMapEntity* container() const { return container_; }
    // The topmost container of the tree (the container itself when it is top-level); nullptr when
    // top-level.
    CMapEntity* root() const;
    // The contents: index 0 is this entity, then what it contains.
    size_t contentCount() const { return children_.size() + 1; }
    CMapEntity* contentAt(size_t index) const {
        return index == 0 ? const_cast<CMapEntity*>(this) : children_[index - 1].get();
    }
    bool hasContents() const { return !children_.empty(); }
    bool contains(const CMapEntity* entity) const;
    // This entity is the given one or lies anywhere in its tree.
    bool isInTreeOf(const CMapEntity* top) const;
    // The contents sorted by depth (stable: this entity first among its own depth); empty in a prototype.
    const std::vector<CMapEntity*>& drawList() const { return drawList_; }
    void updateContainedCopies();

    // The entity leaves this container and keeps its position, offset and frameset; it is then top-level,
    // owned by the level that lists it. False when it is not a content.
    bool dropEntity(CMapEntity* entity);
    // Takes the entry at that index (1 or more) out of the contents; it is then top-level, owned by the
    // level that lists it. nullptr for any other index.
    CMapEntity* takeAt(uint16_t index);
    // Takes every content of that type id out (each reset to "FRAMESET1" with offset 0, 0) and returns the
    // last one; they are then top-level, owned by the level that lists them.
    CMapEntity* takeByTypeId(uint16_t typeId);

    // ---- Collision lists (filled by the collision pass, cleaned by the remove-dead pass)
    void addOverlap(CMapEntity* entity);
    void addContact(CMapEntity* entity);
    void addTileContact(uint16_t tileId);
    // Empties the overlap list and the tile contacts.
    void clearOverlaps();
    void clearContacts();
    // Removes the entity from the overlap (contact) lists of this entity and everything it contains.
    void forgetOverlap(const CMapEntity* entity);
    void forgetContact(const CMapEntity* entity);
    const std::vector<EntityRef<CMapEntity>>& overlaps() const { return overlaps_; }
    const std::vector<EntityRef<CMapEntity>>& contacts() const { return contacts_; }
    const std::vector<uint16_t>& tileContacts() const { return tileContacts_; }
    // The last listed entity with that type id or kind still alive, or nullptr.
    CMapEntity* findOverlapByTypeId(uint16_t typeId) const;
    CMapEntity* findContactByTypeId(uint16_t typeId) const;
    CMapEntity* findContactByKind(uint16_t kind) const;
    bool hasContact(const CMapEntity* entity) const;

    // ---- Exported variables (registered only by prototype constructors)
    void exportVariable(const std::string& name, std::string* field);
    void exportVariable(const std::string& name, int32_t* field);
    void exportVariable(const std::string& name, float* field);
    // Writes the text, converted by the variable's type, into every exported field of that name.
    void setVariable(const std::string& name, const std::string& value);
    const std::vector<ExportedVariable>& exportedVariables() const { return exported_; }

    // ---- Drawing, animation and effects (MapEntityDraw.cpp)
    // The draw walk: the level calls it for every top-level entity in its draw order.
    void draw(KGraphic* graphic);
    void drawSprite(KGraphic* graphic);
    TSSprite* sprite() const { return sprite_.get(); }
    // The current frameset and its current frame, or nullptr.
    TSFrameset* currentFrameset() const;
    TSFrame* currentFrame() const;
    // A new copy of the named template; an unknown name ends the program.
    void setSprite(const std::string& name);
    void resetFrameset();
    void stopAnimation();
    // -1 = the current frame of this entity's frameset (this entity unchanged); every content follows.
    void setFrame(int16_t frame);
    // A time of 0 = the game clock's now.
    void setFrameAt(uint16_t frame, uint32_t time);
    uint16_t shownFrame() const { return shownFrame_; }

    float alpha() const { return alpha_; }
    void fade(float step, bool recursive);
    void setColor(float red, float green, float blue, bool recursive);
    float red() const { return red_; }
    float green() const { return green_; }
    float blue() const { return blue_; }
    float scale() const { return scale_; }
    void setScale(float scale);
    // Percent of the current frame's size for width and height, pixels for x and y; -1 keeps a value.
    void setClip(int16_t widthPercent, int16_t heightPercent, int16_t x, int16_t y);
    int16_t clipWidth() const { return clipWidth_; }
    int16_t clipHeight() const { return clipHeight_; }
    int16_t clipX() const { return clipX_; }
    int16_t clipY() const { return clipY_; }

    void updateHighlight(float step, float top, bool recursive);
    void restartHighlight();
    float highlight() const { return highlightValue_; }
    void pulseScale(float amplitude, int32_t count);
    void resetScale();
    bool isPulseDone() const { return pulseDone_; }
    void startPopIn();
    void updatePopIn(float step);

    // ---- Motion and placement (each raises the collision-requested flag)
    float x() const { return x_; }
    float y() const { return y_; }
    float relativeX() const { return relativeX_; }
    float relativeY() const { return relativeY_; }
    void moveX(float speed);
    void moveY(float speed);
    void setPosition(float x, float y);
    void setRelativeX(float x, bool recursive);
    void setRelativeY(float y, bool recursive);

    // The running level, or nullptr.
    static void setLevelLink(CEntityLevelLink* link);
    static CEntityLevelLink* levelLink();

    // EntityRef's source of liveness.
    std::weak_ptr<const void> lifeToken() const;

protected:
    bool visible_ = true;
    bool followsFrameset_ = true;
    bool clickable_ = false;
    bool draggable_ = false;
    float scale_ = 1.0f;
    bool removeMe_ = false;
    bool hasController_ = false;
    float alpha_ = -1.0f;
    float red_ = 1.0f, green_ = 1.0f, blue_ = 1.0f;
    int32_t typeId_ = 0;
    int32_t kind_ = 0;
    uint16_t shownFrame_ = 0;
    int16_t clipWidth_ = -1, clipHeight_ = -1, clipX_ = -1, clipY_ = -1;
    std::string name_;
    float x_ = 0.0f, y_ = 0.0f;
    float speed_ = 0.0f;
    int32_t depth_ = 0;
    uint16_t durability_ = 100;
    int16_t pathPenalty_ = 0;
    bool blocksPath_ = false;
    // Effect state (MapEntityDraw.cpp).
    float bounceOffset_ = 0.0f;
    bool pulseDone_ = false;
    bool highlightStopped_ = false;
    bool highlightRising_ = true;
    float popInScale_ = 1.4f;
    float fadeInAlpha_ = 0.0f;
    bool bounceFalling_ = false;
    int32_t bounceCount_ = 0;
    float highlightValue_ = 0.0f;
    bool active_ = true;
    bool paused_ = true;
    uint8_t selected_ = 0;
    CEntityController* controller_ = nullptr;
    float relativeX_ = 0.0f, relativeY_ = 0.0f;
    uint16_t capacity_ = 10;

private:
    // Takes the content out of the tree and hands its ownership to the caller.
    std::unique_ptr<CMapEntity> detach(CMapEntity* entity);

    std::vector<ExportedVariable> exported_;
    std::vector<EntityRef<CMapEntity>> overlaps_;
    std::vector<EntityRef<CMapEntity>> contacts_;
    std::vector<uint16_t> tileContacts_;
    std::vector<std::unique_ptr<CMapEntity>> children_;
    std::vector<CMapEntity*> drawList_;
    std::unique_ptr<TSSprite> sprite_;
    CMapEntity* container_ = nullptr;
    mutable std::shared_ptr<int> life_;
    bool dying_ = false;
};
