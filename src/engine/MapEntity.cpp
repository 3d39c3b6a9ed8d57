/*
 * Keeps entities in ownership trees: a container owns its contents through children_, each content
 * points back through container_, and drawList_ is a sorted list of plain pointers derived from
 * them. Moves go through detach and addEntity, and updateContainedCopies has to follow a change of
 * children_, or drawList_ keeps stale pointers. An entity without a container is owned outside the
 * tree, normally by the level, which is reached through one link shared by all entities. Overlap
 * and contact lists own nothing, and their references read none once the entity dies. Exported
 * variables let text values be written into bound fields by name.
 */
#include "MapEntity.h"

#include "MapEntitiesFactory.h"
#include "Sprite.h"
#include "XmlReader.h"

#include <core/Logger.h>
#include <core/Timing.h>

#include <algorithm>
#include <cstdio>

namespace {
// Not owned, and null while no level is linked, so it is tested before use.
CEntityLevelLink* currentLevelLink = nullptr;

void log(const std::string& message) {
    CLogger::getInstance()->log(message);
}

std::string hexAddress(const void* p) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", p);
    return text;
}
} // namespace

std::weak_ptr<const void> entityLifeToken(const CMapEntity* entity) {
    return entity->lifeToken();
}

// The token is made on the first request, and its int carries no meaning: holders only watch
// whether it has expired. The copy constructor does not copy life_, so references to a source
// entity do not follow its clones.
std::weak_ptr<const void> CMapEntity::lifeToken() const {
    if (dying_) return {};
    if (!life_) life_ = std::make_shared<int>(0);
    return life_;
}

// The link must outlive its registration here, since the destructor of every entity calls it; pass
// null before the link goes away.
void CMapEntity::setLevelLink(CEntityLevelLink* link) {
    currentLevelLink = link;
}
CEntityLevelLink* CMapEntity::levelLink() {
    return currentLevelLink;
}

// ---------------------------------------------------------------------------------------------------------
// Construction and destruction

CMapEntity::CMapEntity(float x, float y, bool blocksPath) : x_(x), y_(y), blocksPath_(blocksPath) {
    setActive(true);
    setPaused(true);
}

// Copied: flags, scale, tint, identity, clip, name, position, speed, depth, durability, penalty, effect
// state, active, paused, selected, capacity. Fresh: alpha unset, no controller, not dead, offset 0, 0, no
// container, no contents, empty collision and exported-variable lists, and a copy of the source's sprite.
CMapEntity::CMapEntity(const CMapEntity& s)
    : visible_(s.visible_), followsFrameset_(s.followsFrameset_), clickable_(s.clickable_),
      draggable_(s.draggable_), scale_(s.scale_), red_(s.red_), green_(s.green_), blue_(s.blue_),
      typeId_(s.typeId_), kind_(s.kind_), clipWidth_(s.clipWidth_), clipHeight_(s.clipHeight_),
      clipX_(s.clipX_), clipY_(s.clipY_), name_(s.name_), x_(s.x_), y_(s.y_), speed_(s.speed_),
      depth_(s.depth_), durability_(s.durability_), pathPenalty_(s.pathPenalty_), blocksPath_(s.blocksPath_),
      bounceOffset_(s.bounceOffset_), pulseDone_(s.pulseDone_), highlightStopped_(s.highlightStopped_),
      highlightRising_(s.highlightRising_), popInScale_(s.popInScale_), fadeInAlpha_(s.fadeInAlpha_),
      bounceFalling_(s.bounceFalling_), bounceCount_(s.bounceCount_), highlightValue_(s.highlightValue_),
      active_(s.active_), paused_(s.paused_), selected_(s.selected_), capacity_(s.capacity_),
      sprite_(s.sprite_ ? std::make_unique<TSSprite>(*s.sprite_) : nullptr) {
    // The source's draw list points at the source and its contents, so it is rebuilt instead of
    // copied. With no contents yet, it holds just this entity.
    updateContainedCopies();
}

// Copies the entity without its contents. The result is a plain CMapEntity whatever the real type
// of this object, so a derived type needs a clone of its own.
std::unique_ptr<CMapEntity> CMapEntity::clone() const {
    return std::make_unique<CMapEntity>(*this);
}

// An entity that still has a container must go through removeEntity; deleted directly, it would be
// deleted again by the container's unique_ptr.
CMapEntity::~CMapEntity() {
    // Every EntityRef to this entity reads none from here on.
    dying_ = true;
    // With dying_ already set, lifeToken() gives an empty token instead of making a new one when
    // the level link or a child's destructor asks during the steps below.
    life_.reset();

    sprite_.reset();
    CGlobals::getInstance()->bindingPending = true;
    log("ENTITY DESTRUCTOR(" + name_ + ")");
    log("ENTITY DESTRUCTOR: Trying to remove from fronta akci");
    // Parts added by a derived class are already destroyed at this point, so the link may use the
    // pointer only as a CMapEntity. The contents are still in place.
    if (currentLevelLink) currentLevelLink->entityDestroyed(this);
    log("ENTITY DESTRUCTOR: Trying to remove entity from controller");
    controller_ = nullptr;
    log("ENTITY DESTRUCTOR: Trying to remove contained entities");
    // Unlinked before they go, so nothing reached from their destructors finds a half-erased list.
    std::vector<std::unique_ptr<CMapEntity>> doomed = std::move(children_);
    children_.clear();
    drawList_.clear();
    for (auto& child : doomed) {
        // Cuts the way back up, so the child's destructor cannot reach this half-destroyed entity
        // through its container.
        child->container_ = nullptr;
        child.reset();
    }
    log("ENTITY DESTRUCTOR: Exiting");
}

// ---------------------------------------------------------------------------------------------------------
// Recursive setters

void CMapEntity::setActive(bool on) {
    active_ = on;
    for (auto& child : children_)
        child->setActive(on);
}

// One way only: passing false never revives an entity, nor its contents. A content can be dead
// while its container is not.
void CMapEntity::setDead(bool flag) {
    removeMe_ = removeMe_ || flag;
    for (auto& child : children_)
        child->setDead(flag);
}

// Recursively, each level of contents lies one deeper than its container: depth 4 gives 5 to the
// contents and 6 to theirs. Draw lists are not sorted again here; that takes
// updateContainedCopies.
void CMapEntity::setDepth(int32_t depth, bool recursive) {
    depth_ = depth;
    if (!recursive) return;
    for (auto& child : children_)
        child->setDepth(depth + 1, true);
}

// ---------------------------------------------------------------------------------------------------------
// Containment

bool CMapEntity::isFull() const {
    // With capacity_ 3, a contentCount() of 3 is not full and 4 is. Both giveEntityTo methods ask
    // this before they move anything, while addEntity accepts an entity regardless.
    return contentCount() > capacity_;
}

CMapEntity* CMapEntity::root() const {
    // A top-level entity has no root, not itself: if A holds B and B holds C, the root of C is A
    // and the root of A is null.
    if (!container_) return nullptr;
    const CMapEntity* top = container_;
    while (top->container_)
        top = top->container_;
    return const_cast<CMapEntity*>(top);
}

// An entity counts as being in its own tree, which is how addEntity also refuses to put an entity
// into itself. A null top gives false.
bool CMapEntity::isInTreeOf(const CMapEntity* top) const {
    for (const CMapEntity* e = this; e; e = e->container_)
        if (e == top) return true;
    return false;
}

// Looks at direct contents only, not at what they contain.
bool CMapEntity::contains(const CMapEntity* entity) const {
    for (const auto& child : children_)
        if (child.get() == entity) return true;
    return false;
}

// Passes ownership of a direct content to the caller, or gives null if it is not one. The draw
// list still names the entity afterwards, so the caller has to run updateContainedCopies.
std::unique_ptr<CMapEntity> CMapEntity::detach(CMapEntity* entity) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() != entity) continue;
        std::unique_ptr<CMapEntity> owned = std::move(*it);
        children_.erase(it);
        owned->container_ = nullptr;
        return owned;
    }
    return nullptr;
}

CMapEntity* CMapEntity::spawnChild(const std::string& name) {
    // An unknown name ends the program inside createEntity, so child is not null. After addEntity
    // this container owns it, and the returned pointer is for use only.
    CMapEntity* child = CMapEntitiesFactory::getInstance()->createEntity(name).release();
    addEntity(child, true, true);
    child->setRelativeX(0, false);
    child->setRelativeY(0, false);
    child->setDepth(depth_ + 1, false);
    if (followsFrameset_ && child->followsFrameset_) {
        resetFrameset();
        setFrame(-1);
    }
    return child;
}

// Takes ownership of an entity without a container and moves over one that has a container. A
// refused call changes nothing, so an entity without a container then still belongs to the caller.
void CMapEntity::addEntity(CMapEntity* entity, bool addToLevel, bool followFrameset) {
    // Into its own tree the entity would contain itself.
    if (!entity || isInTreeOf(entity)) return;
    std::unique_ptr<CMapEntity> owned;
    // If the previous container is this one, the entity just moves to the end of children_.
    if (entity->container_) {
        // Still contained elsewhere: move it over, so it is never in two trees nor lost between them.
        CMapEntity* previous = entity->container_;
        owned = previous->detach(entity);
        previous->updateContainedCopies();
    } else {
        owned.reset(entity);
    }

    CGlobals::getInstance()->bindingPending = true;
    log("Adding entity " + entity->name_ + ", xOffset: " + floatToString(entity->relativeX_) +
        " yOffset: " + floatToString(entity->relativeY_) + ", x: " + floatToString(entity->x_) +
        " y: " + floatToString(entity->y_));
    entity->container_ = this;
    // Set before updateContainedCopies below, which sorts by depth.
    entity->setDepth(depth_ + 1, true);
    children_.push_back(std::move(owned));
    // Needs container_ set above. A container at x 100 and an offset of 8 put the entity at 108,
    // and its own contents follow.
    entity->updateFromContainer();
    if (followsFrameset_ && entity->followsFrameset_ && followFrameset) {
        resetFrameset();
        setFrame(-1);
    }
    log("Pozice po sync = x: " + floatToString(entity->x_) + " y: " + floatToString(entity->y_));
    // The level is told only after owner, depth and position are in place.
    if (addToLevel && currentLevelLink) currentLevelLink->addToLevel(entity);
    updateContainedCopies();
}

void CMapEntity::removeEntity(CMapEntity* entity) {
    if (!entity || entity == this) return;
    std::unique_ptr<CMapEntity> doomed = detach(entity);
    if (!doomed) return;
    updateContainedCopies();
    // Deleted once nothing lists it any more.
    doomed.reset();
}

// Takes out a direct content without deleting it; position, offset and depth stay as they were. On
// false nothing has changed.
bool CMapEntity::dropEntity(CMapEntity* entity) {
    if (!entity) return false;
    log("Trying to drop " + entity->name_);
    if (entity == this) return false;
    std::unique_ptr<CMapEntity> owned = detach(entity);
    if (!owned) return false;
    log("Dropping " + entity->name_);
    updateContainedCopies();
    // Top-level now: the level's collection, which lists it, owns it.
    owned.release();
    return true;
}

CMapEntity* CMapEntity::takeAt(uint16_t index) {
    CMapEntity* taken = nullptr;
    // Contents are numbered from 1, so index 1 is children_[0] and index 0 takes nothing.
    if (index >= 1 && index < contentCount()) {
        taken = children_[index - 1].get();
        detach(taken).release(); // top-level now, owned by the level that lists it
    }
    updateContainedCopies();
    return taken;
}

// Takes out all direct contents of that type id but returns only the last; the others are then
// reachable only through whoever else lists them.
CMapEntity* CMapEntity::takeByTypeId(uint16_t typeId) {
    CMapEntity* last = nullptr;
    // The index moves on only past a content that stays, because detach shifts the next one into
    // the same slot. With type ids 7, 3, 7 and a search for 7, slot 0 is taken, 3 moves into it,
    // and the second 7 is taken from slot 1.
    for (size_t i = 0; i < children_.size();) {
        CMapEntity* child = children_[i].get();
        if (child->typeId_ != typeId) {
            ++i;
            continue;
        }
        std::unique_ptr<CMapEntity> owned = detach(child);
        child->setRelativeX(0, false);
        child->setRelativeY(0, false);
        child->setFrameset("FRAMESET1");
        log("Dropping " + child->name_);
        owned.release(); // top-level now, owned by the level that lists it
        last = child;
    }
    updateContainedCopies();
    return last;
}

bool CMapEntity::giveEntityTo(CMapEntity* receiver, CMapEntity* entity, bool followFrameset) {
    // A receiver inside the entity's own tree is refused before anything moves.
    if (!receiver || receiver->isInTreeOf(entity)) return false;
    if (receiver->isFull()) return false;
    if (!dropEntity(entity)) return false;
    // The entity has no owner between the drop and this call. The tree test at the top guarantees
    // that addEntity does not refuse it here.
    receiver->addEntity(entity, false, followFrameset);
    return true;
}

bool CMapEntity::giveEntityTo(CMapEntity* receiver, uint16_t typeId, bool swap) {
    if (!receiver) return false;
    // Every content of that type id is taken out: a receiver inside the tree of any of them is refused
    // before anything moves.
    for (const auto& child : children_)
        if (child->typeId_ == typeId && receiver->isInTreeOf(child.get())) return false;
    if (receiver->isFull()) {
        if (!swap) return false;
        // Makes room by moving the receiver's first content into this container, without asking
        // whether this one is full.
        receiver->giveFirstEntityTo(this);
    }
    CMapEntity* taken = takeByTypeId(typeId);
    if (!taken) return false;
    receiver->addEntity(taken, false, true);
    return true;
}

bool CMapEntity::giveFirstEntityTo(CMapEntity* receiver) {
    // Without a receiver nothing is taken out, so nothing is left hanging outside every tree.
    if (!receiver) {
        updateContainedCopies();
        return false;
    }
    // Tested before takeAt(1): addEntity would refuse such an entity only after it had already
    // left this container.
    if (hasContents() && receiver->isInTreeOf(contentAt(1))) {
        updateContainedCopies();
        return false;
    }
    CMapEntity* taken = takeAt(1);
    if (!taken) return false;
    receiver->addEntity(taken, false, true);
    return true;
}

// Lists this entity and its direct contents by rising depth. The sort is stable, so at equal depth
// this entity comes first and the contents keep their order: own depth 5 with contents A 6, B 4, C
// 6 gives B, this, A, C. It works downwards only, since a container's list does not name the
// contents of its contents.
void CMapEntity::updateContainedCopies() {
    drawList_.clear();
    drawList_.reserve(children_.size() + 1);
    drawList_.push_back(this);
    for (auto& child : children_)
        drawList_.push_back(child.get());
    std::stable_sort(drawList_.begin(), drawList_.end(),
                     [](const CMapEntity* a, const CMapEntity* b) { return a->depth_ < b->depth_; });
    for (auto& child : children_)
        child->updateContainedCopies();
    log("Updating contained copies..");
}

// Goes from the top down, because contents read the position their container has just been given.
// An entity without a container keeps its own position and only passes it on.
void CMapEntity::updateFromContainer() {
    if (container_) {
        x_ = container_->x_ + relativeX_;
        y_ = container_->y_ + relativeY_;
    }
    for (auto& child : children_)
        child->updateFromContainer();
}

// The most recently added direct content wins; the entity itself is the answer only if none
// matches, and null if it does not match either.
CMapEntity* CMapEntity::findChildByTypeId(uint16_t typeId) {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if ((*it)->typeId_ == typeId) return it->get();
    return typeId_ == typeId ? this : nullptr;
}

CMapEntity* CMapEntity::findChildByKind(uint16_t kind) {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if ((*it)->kind_ == kind) return it->get();
    return kind_ == kind ? this : nullptr;
}

void CMapEntity::reduceDurability(int16_t n) {
    // Worked out in 32 bits so that going below zero shows: 3 less 5 is -2 and becomes 0, where a
    // direct cast to uint16_t would give 65534.
    const int32_t left = static_cast<int32_t>(durability_) - n;
    durability_ = static_cast<uint16_t>(left >= 0 ? left : 0);
}

void CMapEntity::drawOverlay(KGraphic*) {}

// ---------------------------------------------------------------------------------------------------------
// Collision lists

namespace {
// A reference to a destroyed entity reads null and would equal a null argument, so callers rule
// out null first.
bool listed(const std::vector<EntityRef<CMapEntity>>& list, const CMapEntity* entity) {
    for (const auto& ref : list)
        if (ref.get() == entity) return true;
    return false;
}

// Also sweeps out references whose entity is already gone.
void forget(std::vector<EntityRef<CMapEntity>>& list, const CMapEntity* entity) {
    std::erase_if(list, [entity](const EntityRef<CMapEntity>& ref) { return !ref || ref.get() == entity; });
}

// Searches from the back, so the newest living match wins.
template <class Match> CMapEntity* lastAlive(const std::vector<EntityRef<CMapEntity>>& list, Match match) {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (CMapEntity* e = it->get(); e && match(e)) return e;
    return nullptr;
}
} // namespace

void CMapEntity::addOverlap(CMapEntity* entity) {
    if (entity && !listed(overlaps_, entity)) overlaps_.emplace_back(entity);
}

void CMapEntity::addContact(CMapEntity* entity) {
    if (entity && !listed(contacts_, entity)) contacts_.emplace_back(entity);
}

void CMapEntity::addTileContact(uint16_t tileId) {
    if (std::find(tileContacts_.begin(), tileContacts_.end(), tileId) == tileContacts_.end())
        tileContacts_.push_back(tileId);
}

// Tile contacts are emptied together with the overlaps, while entity contacts have their own
// clear. Contents keep their lists, unlike in forgetOverlap.
void CMapEntity::clearOverlaps() {
    overlaps_.clear();
    tileContacts_.clear();
}

void CMapEntity::clearContacts() {
    contacts_.clear();
}

// Contents keep overlap lists of their own, so the whole subtree is searched.
void CMapEntity::forgetOverlap(const CMapEntity* entity) {
    forget(overlaps_, entity);
    for (auto& child : children_)
        child->forgetOverlap(entity);
}

void CMapEntity::forgetContact(const CMapEntity* entity) {
    forget(contacts_, entity);
    for (auto& child : children_)
        child->forgetContact(entity);
}

CMapEntity* CMapEntity::findOverlapByTypeId(uint16_t typeId) const {
    return lastAlive(overlaps_, [typeId](const CMapEntity* e) { return e->typeId_ == typeId; });
}

CMapEntity* CMapEntity::findContactByTypeId(uint16_t typeId) const {
    return lastAlive(contacts_, [typeId](const CMapEntity* e) { return e->typeId_ == typeId; });
}

CMapEntity* CMapEntity::findContactByKind(uint16_t kind) const {
    return lastAlive(contacts_, [kind](const CMapEntity* e) { return e->kind_ == kind; });
}

bool CMapEntity::hasContact(const CMapEntity* entity) const {
    return entity && listed(contacts_, entity);
}

// ---------------------------------------------------------------------------------------------------------
// Exported variables

void CMapEntity::exportVariable(const std::string& name, std::string* field) {
    exported_.push_back({name, ExportedVariable::Text, field});
    log("Exporting variable: " + name + ", pointer " + hexAddress(field));
}

void CMapEntity::exportVariable(const std::string& name, int32_t* field) {
    exported_.push_back({name, ExportedVariable::Integer, field});
    log("Exporting variable: " + name + ", pointer " + hexAddress(field));
}

void CMapEntity::exportVariable(const std::string& name, float* field) {
    exported_.push_back({name, ExportedVariable::Float, field});
    log("Exporting variable: " + name + ", pointer " + hexAddress(field));
}

void CMapEntity::setVariable(const std::string& name, const std::string& value) {
    log("Trying setVariable, size:" + unsignedIntToString(static_cast<uint32_t>(exported_.size())));
    // Does not stop at the first match, so each variable exported under this name is set. An
    // unknown name changes nothing and is no error.
    for (ExportedVariable& v : exported_) {
        if (v.name != name) continue;
        // get_if gives a pointer to the stored pointer, hence the two stars. The type of the
        // exported field alone decides how the text is converted.
        if (auto text = std::get_if<std::string*>(&v.field))
            **text = value;
        else if (auto integer = std::get_if<int32_t*>(&v.field))
            **integer = xmlread::toInt(value.c_str());
        else if (auto real = std::get_if<float*>(&v.field))
            **real = static_cast<float>(xmlread::toDouble(value.c_str()));
        log("setVariable - setting exported variable " + name + " to:" + value);
    }
}
