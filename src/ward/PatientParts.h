#pragma once
#include <engine/EntityRef.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>

class TSSprite;

// The pyjama arm every patient wears over its body: tinted with the patient's colour, with its own untinted
// skin picture drawn over it at the same frame.
class CMapEntity_PyzamoRuka : public CMapEntity_Game {
public:
    CMapEntity_PyzamoRuka(uint16_t x, uint16_t y, bool blocksPath);
    // A fresh clone has no skin overlay until createSkinOverlay.
    CMapEntity_PyzamoRuka(const CMapEntity_PyzamoRuka& source);
    ~CMapEntity_PyzamoRuka() override;
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic* graphic) override;
    void playAnimation() override;

    // The skin picture of the arm's current sprite (its name + "_SKIN").
    void createSkinOverlay();
    const TSSprite* skinOverlay() const { return skinOverlaySprite.get(); }

private:
    std::unique_ptr<TSSprite> skinOverlaySprite;
};

// The illness meter bar over a patient in bed; its patient clips it from the top.
class CMapEntity_Bar : public CMapEntity_Game {
public:
    CMapEntity_Bar(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Bar(const CMapEntity_Bar& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The meter bar's outline; only a level file places it.
class CMapEntity_BarPozadi : public CMapEntity_Game {
public:
    CMapEntity_BarPozadi(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_BarPozadi(const CMapEntity_BarPozadi& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The germ cloud a sick patient gives off; its controller moves it by (dx, dy) each frame.
class CMapEntity_NemocnejBacily : public CMapEntity_Game {
public:
    CMapEntity_NemocnejBacily(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_NemocnejBacily(const CMapEntity_NemocnejBacily& source);
    std::unique_ptr<CMapEntity> clone() const override;

    // The patient that gave the cloud off.
    EntityRef<CMapEntity> owner;
    int32_t dx = 0;
    int32_t dy = 0;
};
