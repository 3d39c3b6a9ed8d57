#pragma once
#include "MapEntity.h"

// Direct base of every concrete entity class: the use point where the doctor stands to use the thing, a
// pulsing glow child, and the flags the ward and screen controllers use. Every concrete class has a
// prototype constructor (x, y, blocks path) that passes through here and a copy constructor used by clone.
class CMapEntity_Game : public CMapEntity {
public:
    CMapEntity_Game(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Game(const CMapEntity_Game& source);

    std::unique_ptr<CMapEntity> clone() const override;
    // The glow pulse, once per draw.
    void drawOverlay(KGraphic* graphic) override;

    // Shows or hides the glow child; the pulse freezes while off and goes on from there.
    void setGlowOn(bool on);
    bool isGlowOn() const { return glowOn_; }
    float glowValue() const { return glowValue_; }
    // The aura child whose alpha the glow drives (a content of this entity, owned through the contents).
    CMapEntity* glowChild() const { return glowChild_.get(); }
    void setGlowChild(CMapEntity* child) { glowChild_ = child; }

    // The path penalty, with its log line: 200 for ordinary things, 1000 for furniture walked around.
    void setPenalty(int16_t n);

    int32_t usePointX() const { return usePointX_; }
    int32_t usePointY() const { return usePointY_; }
    void setUsePoint(int32_t x, int32_t y) {
        usePointX_ = x;
        usePointY_ = y;
    }
    // Set by a screen panel's button when pressed, cleared by the panel's controller.
    bool panelFlag() const { return panelFlag_; }
    void setPanelFlag(bool on) { panelFlag_ = on; }
    // The entity must no longer react: the patient, parent, tutorial and other controllers leave it alone.
    bool isDisabled() const { return disabled_; }
    void setDisabled(bool on) { disabled_ = on; }
    // Set while the entity follows the mouse (patients, parents, the repairman), cleared on the drop.
    bool isDragged() const { return dragged_ != 0; }
    void setDragged(bool on) { dragged_ = on ? 1 : 0; }

protected:
    int32_t usePointX_ = 0;
    int32_t usePointY_ = 0;
    bool panelFlag_ = false;
    float glowValue_ = 0.0f;
    bool glowRising_ = true;
    bool disabled_ = false;
    bool glowOn_ = false;
    uint8_t dragged_ = 0;
    EntityRef<CMapEntity> glowChild_;
};
