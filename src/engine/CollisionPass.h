#pragma once

class CMap;
class CMapEntitiesCollection;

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
};
