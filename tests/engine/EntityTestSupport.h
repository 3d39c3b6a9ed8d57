#pragma once
// A small world for the entity tests: sprite templates built in code, a few test entity classes registered
// with the factory, and a stand-in level that lists, owns and removes entities the way the level's entity
// collection does.
#include "EngineTestSupport.h"

#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/MapEntityGame.h>
#include <engine/Sprite.h>

#include <memory>
#include <string>
#include <vector>

namespace engine_test {

// Type ids and kinds of the test classes.
enum : int32_t {
    kThingType = 500,
    kBedType = 513,
    kPillowType = 535,
    kAuraType = 512,
    kItemType = 46,
    kBedKind = 13,
    kPillowKind = 35,
    kAuraKind = 12,
    kItemKind = 18,
};

// An entity class with nothing of its own.
class TestThing : public CMapEntity_Game {
public:
    TestThing(const std::string& name, int32_t typeId, int32_t kind, const std::string& sprite = "TTHING");
    TestThing(const TestThing&) = default;
    std::unique_ptr<CMapEntity> clone() const override { return std::make_unique<TestThing>(*this); }
};

// An entity class with fields, exported variables, a timer and children built by name: a pillow and an
// aura that it keeps as its glow child.
class TestBed : public CMapEntity_Game {
public:
    TestBed(uint16_t x, uint16_t y, bool blocksPath);
    TestBed(const TestBed& source);
    std::unique_ptr<CMapEntity> clone() const override { return std::make_unique<TestBed>(*this); }

    std::string label = "plain";
    int32_t uses = 1;
    float money = 2.5f;
    std::unique_ptr<CTimer> timer;
    EntityRef<CMapEntity> pillow;
};

// Builds the test sprite templates into spriteCollection, registers the test prototypes ("TTHING",
// "TITEM", "TPILLOW", "TAURA", "TBED") and gives the speed factor 1; undoes it all at the end. With a
// variables file, the file is read before the prototypes are registered, as the start-up does.
class EntityWorld {
public:
    explicit EntityWorld(const std::string& variablesFile = "");
    ~EntityWorld();
    EntityWorld(const EntityWorld&) = delete;
    EntityWorld& operator=(const EntityWorld&) = delete;

    std::unique_ptr<TSSpriteCollection> sprites;

private:
    TSSpriteCollection* previous_;
    float previousSpeed_;
};

// The level's side of the entity core around a real entity collection: lists entities, owns the top-level
// ones, removes the dead at the end of a frame with the collection's own pass, and deletes everything with
// itself. Records every entity destroyed while it is the level in play.
class TestLevel : public CEntityLevelLink {
public:
    TestLevel();
    ~TestLevel() override;

    // A new top-level entity of the level.
    CMapEntity* add(std::unique_ptr<CMapEntity> entity);
    CMapEntity* create(const std::string& name);
    void addToLevel(CMapEntity* entity) override;
    void entityDestroyed(CMapEntity* entity) override;
    void removeDead() { collection.removeDead(); }
    bool lists(const CMapEntity* entity) const;
    // The listed entities in list order.
    std::vector<CMapEntity*> listed() const;
    // Takes the entity's entries out of the list without deleting it: the test deletes it, or its container.
    void unlist(const CMapEntity* entity);

    CMapEntitiesCollection collection;
    std::vector<CListedEntity>& entities = collection.entities();
    std::vector<const CMapEntity*> destroyed;
};

// Every container link in the tree agrees in both directions, the draw list holds exactly the contents
// sorted by depth, and no entity sits in two places.
::testing::AssertionResult treeIsConsistent(const CMapEntity* top);

} // namespace engine_test
