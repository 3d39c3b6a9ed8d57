/*
 * Sets up the globals that entity code relies on, and a level to put entities in. EntityWorld
 * comes first: it installs the sprite templates, starts a fresh factory and registers the
 * prototypes that TestLevel::create later asks for by name. TestLevel then makes itself the level
 * link and hands its entities to a real collection. The tree check at the end walks an entity's
 * contents recursively and reports the first broken link it meets.
 */
#include "EntityTestSupport.h"

#include <algorithm>
#include <set>

namespace engine_test {

TestThing::TestThing(const std::string& name, int32_t typeId, int32_t kind, const std::string& sprite)
    : CMapEntity_Game(0, 0, false,
                      {.kind = kind, .typeId = typeId, .name = name, .sprite = sprite, .frameset = {}}) {}

// A bed built this way has no timer, pillow or glow child; those appear in the copy constructor,
// so the registered prototype stays bare and its clones are complete.
TestBed::TestBed(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.kind = kBedKind,
                       .typeId = kBedType,
                       .name = "TBED",
                       .sprite = "TBED",
                       .frameset = {},
                       .penalty = 1000}) {
    setUsePoint(32, 50);
    exportVariable("label", &label);
    exportVariable("uses", &uses);
    exportVariable("money", &money);
}

// The children are spawned anew by name, not shared with the source, so TPILLOW and TAURA must be
// registered before a bed is cloned. A source without a timer, such as the prototype, gives the
// copy a period of 1000.
TestBed::TestBed(const TestBed& s)
    : CMapEntity_Game(s), label(s.label), uses(s.uses), money(s.money),
      timer(std::make_unique<CTimer>(s.timer ? s.timer->getPeriod() : 1000, false)) {
    pillow = spawnChild("TPILLOW");
    setGlowChild(spawnChild("TAURA"));
}

namespace {
void addSprite(TSSpriteCollection& c, const std::string& name, const std::string& picture,
               std::initializer_list<std::pair<const char*, int>> framesets) {
    auto sprite = std::make_unique<TSSprite>(name);
    for (const auto& [setName, frames] : framesets) {
        auto fs = std::make_unique<TSFrameset>(picture, setName, true, true, false, false, false);
        // Name and offset both follow the index: three frames become F0, F1 and F2 at 0, 64 and
        // 128, side by side.
        for (int i = 0; i < frames; ++i)
            fs->addFrame(
                TSFrame("F" + std::to_string(i), i * 64, 0, 64, 32, 100, 0, 20, 64, 12, -1, 0, 0, 64, 32));
        sprite->addFrameset(std::move(fs));
    }
    c.add(std::move(sprite));
}
} // namespace

// The old collection pointer and speed factor are saved here, before the body overwrites them, so
// that the destructor can put them back.
EntityWorld::EntityWorld(const std::string& variablesFile)
    : sprites(std::make_unique<TSSpriteCollection>("kolekce")), previous_(spriteCollection),
      previousSpeed_(CGlobals::getInstance()->speedFactor) {
    addSprite(*sprites, "TTHING", "engine_thing.png", {{"FRAMESET1", 1}, {"OTHER", 2}});
    addSprite(*sprites, "TITEM", "engine_item.png", {{"FRAMESET1", 1}, {"CARRIED", 1}});
    addSprite(*sprites, "TBED", "engine_bed.png", {{"FRAMESET1", 3}, {"OBSAZENE", 2}});
    addSprite(*sprites, "TPILLOW", "engine_pillow.png", {{"FRAMESET1", 2}, {"OBSAZENE", 4}});
    addSprite(*sprites, "TAURA", "engine_aura.png", {{"FRAMESET1", 1}});
    spriteCollection = sprites.get();
    CGlobals::getInstance()->speedFactor = 1.0f;
    CGlobals::getInstance()->paused = false;

    // Drops a factory left by an earlier test, so that its prototypes and variables cannot leak
    // into this one.
    CMapEntitiesFactory::deleteInstance();
    auto* factory = CMapEntitiesFactory::getInstance();
    if (!variablesFile.empty()) factory->loadVariables(variablesFile);
    factory->registerEntity(std::make_unique<TestThing>("TTHING", kThingType, 0));
    factory->registerEntity(std::make_unique<TestThing>("TITEM", kItemType, kItemKind, "TITEM"));
    factory->registerEntity(std::make_unique<TestThing>("TPILLOW", kPillowType, kPillowKind, "TPILLOW"));
    factory->registerEntity(std::make_unique<TestThing>("TAURA", kAuraType, kAuraKind, "TAURA"));
    factory->registerEntity(std::make_unique<TestBed>(0, 0, true));
}

// The body runs before the sprites member is freed, so the factory and its prototypes go while
// their templates still exist, and the global pointer is never left on a deleted collection.
EntityWorld::~EntityWorld() {
    CMapEntitiesFactory::deleteInstance();
    spriteCollection = previous_;
    CGlobals::getInstance()->speedFactor = previousSpeed_;
}

// The link is a single static one, so only one TestLevel should live at a time; the destructor
// sets it to null and does not bring back an earlier level.
TestLevel::TestLevel() {
    CMapEntity::setLevelLink(this);
}

// Members die in reverse order, so the destroyed vector is gone before the collection deletes its
// entities. Unlinking first keeps entityDestroyed from writing to that dead vector.
TestLevel::~TestLevel() {
    // The collection deletes the entities after this, with no level in play.
    CMapEntity::setLevelLink(nullptr);
}

CMapEntity* TestLevel::add(std::unique_ptr<CMapEntity> entity) {
    // Ownership moves to the collection with the raw pointer; the returned one is only borrowed
    // and is good until the entity is removed.
    CMapEntity* e = entity.release();
    collection.addEntity(e);
    return e;
}

CMapEntity* TestLevel::create(const std::string& name) {
    return add(CMapEntitiesFactory::getInstance()->createEntity(name));
}

void TestLevel::addToLevel(CMapEntity* entity) {
    collection.addEntity(entity);
}

void TestLevel::entityDestroyed(CMapEntity* entity) {
    // The entity is on its way out, so the stored pointer serves for comparing addresses and must
    // not be dereferenced later.
    destroyed.push_back(entity);
}

bool TestLevel::lists(const CMapEntity* entity) const {
    return std::find(entities.begin(), entities.end(), entity) != entities.end();
}

std::vector<CMapEntity*> TestLevel::listed() const {
    return {entities.begin(), entities.end()};
}

void TestLevel::unlist(const CMapEntity* entity) {
    // Entries are released before the erase, since erasing an entry that still owns its entity
    // would delete it. The loop does not stop at the first match, so repeated entries go too.
    for (CListedEntity& entry : entities)
        if (entry.get() == entity) entry.release();
    std::erase_if(entities, [](const CListedEntity& entry) { return entry.get() == nullptr; });
}

namespace {
::testing::AssertionResult check(const CMapEntity* e, std::set<const CMapEntity*>& seen) {
    // The set is shared by the whole recursion, so a loop in the tree ends here as a failure
    // instead of recursing for ever.
    if (!seen.insert(e).second) return ::testing::AssertionFailure() << e->name() << " is in two places";
    if (e->contentAt(0) != e)
        return ::testing::AssertionFailure() << e->name() << " is not its first content";
    std::vector<CMapEntity*> contents;
    for (size_t i = 0; i < e->contentCount(); ++i)
        contents.push_back(e->contentAt(i));
    std::vector<CMapEntity*> sorted = contents;
    // The sort must be stable: contents of equal depth keep their content order. An entity at
    // depth 0 with contents at 1 and 0 has to draw itself, then the second, then the first.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CMapEntity* a, const CMapEntity* b) { return a->depth() < b->depth(); });
    if (e->drawList() != sorted)
        return ::testing::AssertionFailure() << e->name() << ": draw list out of date";
    // Starts at 1 because index 0 is the entity itself, which the recursion would report as being
    // in two places.
    for (size_t i = 1; i < contents.size(); ++i) {
        if (contents[i]->container() != e)
            return ::testing::AssertionFailure() << contents[i]->name() << " does not point at " << e->name();
        if (auto r = check(contents[i], seen); !r) return r;
    }
    return ::testing::AssertionSuccess();
}
} // namespace

::testing::AssertionResult treeIsConsistent(const CMapEntity* top) {
    std::set<const CMapEntity*> seen;
    return check(top, seen);
}

} // namespace engine_test
