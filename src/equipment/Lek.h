#pragma once
#include <engine/EntityController.h>
#include <engine/EntityRef.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <string>

class CMapEntity_FrontaAkci;

// A medicine for one bed, placed by a pharmacy counter and carried by the doctor to that bed. It shows the
// number of its bed; its picture follows how far the medicine upgrade was bought when it was made.
class CMapEntity_Lek : public CMapEntity_Game {
public:
    static constexpr int kTypeId = 46;
    // The shop's medicine upgrade ("UPGRADEMEDS1").
    static constexpr uint16_t kUpgradeTypeId = 67;
    CMapEntity_Lek(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Lek(const CMapEntity_Lek& source);
    std::unique_ptr<CMapEntity> clone() const override;
    // The bed number in black under the medicine; hidden while the carrying hand is invisible.
    void drawOverlay(KGraphic* graphic) override;

    // The sprite of a medicine made while the upgrade stands at that level (-1: not owned).
    static std::string spriteForUpgrade(int32_t level);

    uint16_t bedNumber = 0;
    float numberAlpha = 1.0f;
};

// Lets the medicine be clicked (the doctor fetches it), lights its bed while it is carried and removes it
// once the patient of that bed no longer waits for a medicine.
class CLekController : public CEntityController {
public:
    CLekController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                   std::string name);
    CLekController(const CLekController& other);
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;

    CMapEntity* matchingBed() const { return bed.get(); }
    bool isBedLit() const { return bedLit; }

private:
    CMapEntity_Lek* medicine() const;
    void lightBed(bool on) const;

    bool bedLit = false;
    // The last bed of the level with the medicine's number; reads as none once that bed is deleted.
    EntityRef<CMapEntity> bed;
    EntityRef<CMapEntity_FrontaAkci> actionQueue;
    // Set in the template, so every new medicine flashes once as it comes into play.
    bool hover = true;
};
