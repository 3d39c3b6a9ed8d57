/*
 * Builds the parts in two layers. Family classes for pillow, blanket, lower rail and aura sit on
 * CMapEntity_Game and hold the shared behaviour; a concrete class per bed style then adds a
 * three-argument constructor and a clone(). What differs in drawing between styles is passed up as
 * data, SBlanketSkin for blankets and SRailText for rails, so drawOverlay() exists once per
 * family. A part starts from its constructor or as a clone() of another part, and a copy must own
 * what it draws with, which is why the blanket alone has a copy constructor that is not defaulted.
 */
#pragma once
#include <engine/MapEntityGame.h>
#include <engine/Sprite.h>

#include <cstdint>
#include <memory>
#include <string>

// The parts a bed builds: pillow and blanket carry the bed's colour and show whether it is free, occupied
// or dirty; the lower rail writes the bed's number and colour bonus; the aura glows when the bed is to be
// noticed; the lamps signal the state of the patient. None has a controller.

// A pillow draws nothing over its sprite.
class CMapEntity_PostelPolstarClass : public CMapEntity_Game {
public:
    using CMapEntity_Game::CMapEntity_Game;
    // Replaces the overlay of CMapEntity_Game, so the glow pulse that the base draws there does
    // not appear on pillows. Removing this override would bring it back.
    void drawOverlay(KGraphic* graphic) override;
};

// How a blanket draws its skin: the untinted picture laid over the tinted blanket, at the blanket's y minus
// skinRise, blended with the blanket's alpha or always opaque.
struct SBlanketSkin {
    // When false, the two fields below have nothing to act on and skin() gives null.
    bool hasSkin = true;
    // Subtracted from y, so a larger value means a smaller y: with 37, a blanket at y 200 has its
    // skin at y 163.
    int32_t skinRise = 37;
    // True keeps the skin at full strength while the blanket fades: at blanket alpha 0.5 the skin
    // is still drawn solid.
    bool opaque = false;
};

// A blanket. The bed's frameset changes do not reach it: the ward code sets its frameset itself.
class CMapEntity_PostelPrikryvkaClass : public CMapEntity_Game {
public:
    // skinLook has no default argument, so a concrete style has to pass one, even if it is just
    // SBlanketSkin{} for the usual look.
    CMapEntity_PostelPrikryvkaClass(uint16_t x, uint16_t y, bool blocksPath, const SEntitySetup& setup,
                                    SBlanketSkin skinLook);
    // Needed because the unique_ptr member would make an implicit copy constructor deleted. The
    // copy must get a TSSprite of its own, and the source may hold none, as the prototype does.
    // The defaulted copy constructors of the concrete blankets run through this one, so a field
    // added to this class has to be copied here too.
    CMapEntity_PostelPrikryvkaClass(const CMapEntity_PostelPrikryvkaClass& source);
    // Takes the place of the base's glow pulse, as on the pillow. The skin is drawn here, after
    // the tinted sprite, so that the bed's colour does not discolour the picture.
    void drawOverlay(KGraphic* graphic) override;

    // The blanket's own copy of its skin sprite; none in the prototype and on style 5c.
    TSSprite* skin() const { return skinSprite.get(); }

private:
    // Set at construction and carried along by copies. There is no setter: the look belongs to the
    // style, not to the state of the bed.
    SBlanketSkin look;
    // Freed with the blanket, so a pointer taken from skin() must not outlive it. Null is an
    // ordinary state that callers of skin() have to test for. The member also rules out copy
    // assignment: a blanket can be cloned but not assigned.
    std::unique_ptr<TSSprite> skinSprite;
};

// Where a lower rail writes: the number, the colour bonus (none on style 5c), and whether the number goes
// white after it.
struct SRailText {
    // The defaults form a complete layout: SRailText{} puts the number at 63, 76 and the bonus at
    // 80, 85, which is 17 more in x and 9 more in y. A style needs to name just the fields in
    // which its rail differs.
    int32_t numberX = 63, numberY = 76;
    // Without effect when hasBonus is false.
    int32_t bonusX = 80, bonusY = 85;
    bool hasBonus = true;
    // A font keeps its colour after a draw: the notice board, when its alpha is unset, writes in
    // whatever colour the bed numbers left. Changing this flag can therefore show outside the bed.
    bool whiteAfterNumber = false;
    // Style 5c: only while fully opaque (alpha 1 or unset).
    bool onlyOpaque = false;
};

// A lower rail: no fields of its own; it reads its container, the bed, every frame.
class CMapEntity_PostelDolniMrizClass : public CMapEntity_Game {
public:
    // The layout is taken by value, so a style's constructor may pass a temporary.
    CMapEntity_PostelDolniMrizClass(uint16_t x, uint16_t y, bool blocksPath, const SEntitySetup& setup,
                                    SRailText text);
    // Defaulting is enough here, unlike for the blanket: the layout is plain numbers and flags,
    // with nothing owned.
    CMapEntity_PostelDolniMrizClass(const CMapEntity_PostelDolniMrizClass& source) = default;
    // Because the bed is read on each draw, a new number or colour bonus appears with the next
    // frame and nobody has to notify the rail. In return the rail depends on its container being
    // the bed.
    void drawOverlay(KGraphic* graphic) override;

private:
    // Holds where and how to write, not what: the number and bonus are not stored here, so they
    // cannot go stale.
    SRailText text;
};

// A bed's aura: the glow child of its bed. The bed's link to it reads none once it is deleted.
class CMapEntity_PostelAuraClass : public CMapEntity_Game {
public:
    using CMapEntity_Game::CMapEntity_Game;
};

// The concrete classes follow one pattern: the constructor fixes the style's data, the copy
// constructor is defaulted, clone() returns the exact type. Code that must accept a part of
// whatever style should test for the family class, here CMapEntity_PostelPolstarClass.
class CMapEntity_Postel1Polstar : public CMapEntity_PostelPolstarClass {
public:
    // The coordinates are unsigned 16-bit, so a negative value wraps: -1 would arrive as 65535.
    CMapEntity_Postel1Polstar(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel1Polstar(const CMapEntity_Postel1Polstar& source) = default;
    // Each concrete class needs its own override. The caller holds a CMapEntity, and a clone()
    // inherited from another part would build that part's type instead. Scenery props get the same
    // effect from the CSceneryProp template.
    std::unique_ptr<CMapEntity> clone() const override;
};

// Passes its SBlanketSkin to the family constructor; skin lookup and drawing stay in the family
// class.
class CMapEntity_Postel1Prikryvka : public CMapEntity_PostelPrikryvkaClass {
public:
    CMapEntity_Postel1Prikryvka(uint16_t x, uint16_t y, bool blocksPath);
    // Defaulted, yet the skin is not shared: the base part of the copy goes through the family's
    // own copy constructor.
    CMapEntity_Postel1Prikryvka(const CMapEntity_Postel1Prikryvka& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// Differs from the other rails in the setup and SRailText it hands up, since it declares no
// drawing of its own.
class CMapEntity_Postel1DolniMriz : public CMapEntity_PostelDolniMrizClass {
public:
    CMapEntity_Postel1DolniMriz(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel1DolniMriz(const CMapEntity_Postel1DolniMriz& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// Style 2 has its own pillow, blanket and rail, but the auras below go from 1 to 3. An aura's
// class name therefore cannot be formed from the bed's style.
class CMapEntity_Postel2Polstar : public CMapEntity_PostelPolstarClass {
public:
    CMapEntity_Postel2Polstar(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel2Polstar(const CMapEntity_Postel2Polstar& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel2Prikryvka : public CMapEntity_PostelPrikryvkaClass {
public:
    CMapEntity_Postel2Prikryvka(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel2Prikryvka(const CMapEntity_Postel2Prikryvka& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel2DolniMriz : public CMapEntity_PostelDolniMrizClass {
public:
    CMapEntity_Postel2DolniMriz(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel2DolniMriz(const CMapEntity_Postel2DolniMriz& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel3Polstar : public CMapEntity_PostelPolstarClass {
public:
    CMapEntity_Postel3Polstar(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel3Polstar(const CMapEntity_Postel3Polstar& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel3Prikryvka : public CMapEntity_PostelPrikryvkaClass {
public:
    CMapEntity_Postel3Prikryvka(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel3Prikryvka(const CMapEntity_Postel3Prikryvka& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel3DolniMriz : public CMapEntity_PostelDolniMrizClass {
public:
    CMapEntity_Postel3DolniMriz(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel3DolniMriz(const CMapEntity_Postel3DolniMriz& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// A sibling of the style 3 pillow, not derived from it: a dynamic_cast to
// CMapEntity_Postel3Polstar does not match, and a change to style 3 does not reach 3b. Like style
// 2, 3b has no aura class under its own name.
class CMapEntity_Postel3bPolstar : public CMapEntity_PostelPolstarClass {
public:
    CMapEntity_Postel3bPolstar(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel3bPolstar(const CMapEntity_Postel3bPolstar& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel3bPrikryvka : public CMapEntity_PostelPrikryvkaClass {
public:
    CMapEntity_Postel3bPrikryvka(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel3bPrikryvka(const CMapEntity_Postel3bPrikryvka& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel3bDolniMriz : public CMapEntity_PostelDolniMrizClass {
public:
    CMapEntity_Postel3bDolniMriz(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel3bDolniMriz(const CMapEntity_Postel3bDolniMriz& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel4Polstar : public CMapEntity_PostelPolstarClass {
public:
    CMapEntity_Postel4Polstar(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel4Polstar(const CMapEntity_Postel4Polstar& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel4Prikryvka : public CMapEntity_PostelPrikryvkaClass {
public:
    CMapEntity_Postel4Prikryvka(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel4Prikryvka(const CMapEntity_Postel4Prikryvka& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel4DolniMriz : public CMapEntity_PostelDolniMrizClass {
public:
    CMapEntity_Postel4DolniMriz(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel4DolniMriz(const CMapEntity_Postel4DolniMriz& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// Independent of style 4 in the same way, but with an aura class of its own below.
class CMapEntity_Postel4bPolstar : public CMapEntity_PostelPolstarClass {
public:
    CMapEntity_Postel4bPolstar(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel4bPolstar(const CMapEntity_Postel4bPolstar& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel4bPrikryvka : public CMapEntity_PostelPrikryvkaClass {
public:
    CMapEntity_Postel4bPrikryvka(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel4bPrikryvka(const CMapEntity_Postel4bPrikryvka& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel4bDolniMriz : public CMapEntity_PostelDolniMrizClass {
public:
    CMapEntity_Postel4bDolniMriz(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel4bDolniMriz(const CMapEntity_Postel4bDolniMriz& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel5Polstar : public CMapEntity_PostelPolstarClass {
public:
    CMapEntity_Postel5Polstar(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel5Polstar(const CMapEntity_Postel5Polstar& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel5Prikryvka : public CMapEntity_PostelPrikryvkaClass {
public:
    CMapEntity_Postel5Prikryvka(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel5Prikryvka(const CMapEntity_Postel5Prikryvka& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel5DolniMriz : public CMapEntity_PostelDolniMrizClass {
public:
    CMapEntity_Postel5DolniMriz(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel5DolniMriz(const CMapEntity_Postel5DolniMriz& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel5bPolstar : public CMapEntity_PostelPolstarClass {
public:
    CMapEntity_Postel5bPolstar(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel5bPolstar(const CMapEntity_Postel5bPolstar& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel5bPrikryvka : public CMapEntity_PostelPrikryvkaClass {
public:
    CMapEntity_Postel5bPrikryvka(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel5bPrikryvka(const CMapEntity_Postel5bPrikryvka& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel5bDolniMriz : public CMapEntity_PostelDolniMrizClass {
public:
    CMapEntity_Postel5bDolniMriz(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel5bDolniMriz(const CMapEntity_Postel5bDolniMriz& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel5cPolstar : public CMapEntity_PostelPolstarClass {
public:
    CMapEntity_Postel5cPolstar(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel5cPolstar(const CMapEntity_Postel5cPolstar& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The style without a skin: skin() gives null here, even on a clone.
class CMapEntity_Postel5cPrikryvka : public CMapEntity_PostelPrikryvkaClass {
public:
    CMapEntity_Postel5cPrikryvka(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel5cPrikryvka(const CMapEntity_Postel5cPrikryvka& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// Its text vanishes as soon as a fade begins: at alpha 0.5 nothing is written, at 1 or at the
// unset value -1 it is.
class CMapEntity_Postel5cDolniMriz : public CMapEntity_PostelDolniMrizClass {
public:
    CMapEntity_Postel5cDolniMriz(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel5cDolniMriz(const CMapEntity_Postel5cDolniMriz& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The auras declare no drawOverlay(), so they keep the CMapEntity_Game overlay that pillows,
// blankets and rails replace.
class CMapEntity_Postel1Aura : public CMapEntity_PostelAuraClass {
public:
    CMapEntity_Postel1Aura(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel1Aura(const CMapEntity_Postel1Aura& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel3Aura : public CMapEntity_PostelAuraClass {
public:
    CMapEntity_Postel3Aura(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel3Aura(const CMapEntity_Postel3Aura& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel4Aura : public CMapEntity_PostelAuraClass {
public:
    CMapEntity_Postel4Aura(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel4Aura(const CMapEntity_Postel4Aura& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel4bAura : public CMapEntity_PostelAuraClass {
public:
    CMapEntity_Postel4bAura(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel4bAura(const CMapEntity_Postel4bAura& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel5Aura : public CMapEntity_PostelAuraClass {
public:
    CMapEntity_Postel5Aura(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel5Aura(const CMapEntity_Postel5Aura& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel5bAura : public CMapEntity_PostelAuraClass {
public:
    CMapEntity_Postel5bAura(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel5bAura(const CMapEntity_Postel5bAura& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel5cAura : public CMapEntity_PostelAuraClass {
public:
    CMapEntity_Postel5cAura(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel5cAura(const CMapEntity_Postel5cAura& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The lamps of beds and gauges; they keep their own alpha when their container fades.

class CMapEntity_RedLight : public CMapEntity_Game {
public:
    CMapEntity_RedLight(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_RedLight(const CMapEntity_RedLight& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// Unrelated by type to the red lamp; a cast to one never finds the other.
class CMapEntity_GreenLight : public CMapEntity_Game {
public:
    CMapEntity_GreenLight(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_GreenLight(const CMapEntity_GreenLight& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};
