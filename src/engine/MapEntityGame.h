#pragma once
#include "MapEntity.h"

#include <cstdint>
#include <string>

// The opening every prototype constructor shares, applied in this order: kind, type id, entity name,
// sprite, starting frameset (and its animation), depth (not passed on to contained entities), path penalty
// and durability. A prototype constructor passes one to CMapEntity_Game and then sets only what its class
// adds (flags, use point, fields, exported variables):
//     CMapEntity_Opicka::CMapEntity_Opicka(uint16_t x, uint16_t y, bool blocksPath)
//         : CMapEntity_Game(x, y, blocksPath, {.typeId = 214, .name = "OPICKA", .sprite = "OPICKA",
//                                              .playing = true, .depth = 2}) {}
// A family base whose models share a kind or penalty takes the setup by value, fixes those fields and
// passes it on, so each model still names only what is its own. Every member has a default, so a
// designated initializer may leave out any of them.
struct SEntitySetup {
    int32_t kind = 0;
    int32_t typeId = 0;
    // Empty for the base classes that register without a name.
    std::string name{};
    // Empty: no sprite.
    std::string sprite{};
    // Empty: the sprite's own first frameset is kept.
    std::string frameset = "FRAMESET1";
    // Starts the frameset's animation.
    bool playing = false;
    int32_t depth = 0;
    // 200 for ordinary things, 1000 for furniture walked around.
    int16_t penalty = 200;
    uint16_t durability = 100;
};

// Direct base of every concrete entity class: the use point where the doctor stands to use the thing, a
// pulsing glow child, and the flags the ward and screen controllers use. Every concrete class has a
// prototype constructor (x, y, blocks path) that passes through here and a copy constructor used by clone.
class CMapEntity_Game : public CMapEntity {
public:
    CMapEntity_Game(uint16_t x, uint16_t y, bool blocksPath);
    // The prototype constructor with the class's opening. It runs inside this constructor, so the frameset
    // and the animation are CMapEntity's own (no class overrides them).
    CMapEntity_Game(uint16_t x, uint16_t y, bool blocksPath, const SEntitySetup& setup);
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

    // Tints this entity alone (not its contents) with that entry of the shared colour table; an index past
    // the table leaves the tint as it is.
    void tintByColourIndex(uint16_t index);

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
