#pragma once
#include "EntityBoxes.h"

#include <cstdint>
#include <vector>

class CMap;
class CMapEntitiesCollection;
class CMapEntity;

// Rebuilds, after something moved, every entity's overlap list (base boxes), contact list (action boxes)
// and tile-contact list (non-walkable tiles under the base box), which the controllers then read. Runs over
// the collection in its current order, the draw order of the last frame.
class CCollisionPass {
public:
    void init(CMap* map, CMapEntitiesCollection* collection) {
        tileMap = map;
        entities = collection;
    }
    void run();

private:
    void findOverlaps();
    void findContacts();
    void findTileContacts();

    CMap* tileMap = nullptr;
    CMapEntitiesCollection* entities = nullptr;

    // Scratch of one run, kept between runs only to avoid allocating. Index i belongs to the entity at
    // index i of the collection.
    struct Listed {
        CMapEntity* entity;
        const CMapEntity* root;
        const CMapEntity* container;
        bool awake;
    };
    std::vector<Listed> listed;
    std::vector<PlacedBox> baseBoxes;
    std::vector<PlacedBox> actionBoxes;
    std::vector<uint32_t> candidates;
    std::vector<uint64_t> pairs;
};
