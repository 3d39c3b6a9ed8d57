#pragma once
#include <engine/EntityRef.h>
#include <engine/MapEntityGame.h>

// The game's own mouse pointers. A cursor follows the mouse every frame; the collision pass fills its contact
// list with what lies under it, which is how the controllers learn what the mouse touches. "KURZOR" (type id
// 0) is the ward and menu cursor, "KURZOR2" (type id 320) the world map's; both are kind 32.
class CMapEntity_Kurzor : public CMapEntity_Game {
public:
    CMapEntity_Kurzor(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Kurzor(const CMapEntity_Kurzor& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;

    // The entity being dragged, set and cleared by what is dragged (patients, lab pieces); never owned.
    EntityRef<CMapEntity> heldEntity;
};

class CMapEntity_Kurzor2 : public CMapEntity_Game {
public:
    CMapEntity_Kurzor2(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Kurzor2(const CMapEntity_Kurzor2& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;

    EntityRef<CMapEntity> heldEntity;
};
