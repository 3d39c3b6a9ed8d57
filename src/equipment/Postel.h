#pragma once
#include <engine/EntityRef.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <string>

// What makes one bed model: its aura child and where its lamps sit. Kept in every bed so that the copy
// constructor of the base, which builds the children, builds the model's own.
struct SBedModel {
    std::string auraName;
    bool hasLamps = true;
    int32_t lampX = 58;
    int32_t lampY = 24;
};

// A bed: the ward object a waiting patient is dragged into, and where the patient lies until cured. A new
// copy builds its six children (pillow, blanket, lower rail, aura, red and green lamp; model 5c has no
// lamps), draws the next bed number of the level and a colour the level allows. The ward code reads and
// changes its state; the bed itself changes nothing of it.
class CMapEntity_PostelClass : public CMapEntity_Game {
public:
    CMapEntity_PostelClass(uint16_t x, uint16_t y, bool blocksPath, SEntitySetup setup = {},
                           SBedModel model = {});
    CMapEntity_PostelClass(const CMapEntity_PostelClass& source);
    std::unique_ptr<CMapEntity> clone() const override;

    // Stores the colour and tints blanket and pillow with it; a missing child is skipped. The bed frame
    // keeps its own look.
    void setColourIndex(uint16_t index);
    // Blanket and pillow show "OBSAZENE" while occupied, else "FRAMESET1"; the blanket is tinted again.
    void setOccupied(bool flag);
    // Blanket and pillow show "FRAMESET1" while clean, else "ROZHAZENE"; both are tinted again.
    void setClean(bool flag);

    // Numbers the beds of a level 1, 2, 3 ... in the order they are created; the playable level sets it to
    // 0 when it is built.
    static inline uint16_t bedCounter = 0;

    // Index into the shared colour table: 0 RED, 1 GREEN, 2 YELLOW, 3 BLUE, further entries past 3.
    uint16_t colourIndex = 1;
    // 1 = no bonus; kept by the ward code, shown on the rail as "x" + value while it is not 1.
    uint16_t colourChain = 1;
    uint8_t occupied = 0;
    uint8_t clean = 1;
    // Multiplies how fast the patient lying in the bed recovers.
    float recoveryFactor = 1.0f;
    uint16_t bedNumber = 0;
    // The patient lying in the bed; the level owns it.
    EntityRef<CMapEntity> patient;

protected:
    SBedModel model;
};

class CMapEntity_Postel1 : public CMapEntity_PostelClass {
public:
    CMapEntity_Postel1(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel1(const CMapEntity_Postel1& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel2 : public CMapEntity_PostelClass {
public:
    CMapEntity_Postel2(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel2(const CMapEntity_Postel2& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel3 : public CMapEntity_PostelClass {
public:
    CMapEntity_Postel3(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel3(const CMapEntity_Postel3& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel3b : public CMapEntity_PostelClass {
public:
    CMapEntity_Postel3b(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel3b(const CMapEntity_Postel3b& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The bed that wears out while a patient lies in it: once broken, the bed and its rail pulse between a
// cyan and a white tint.
class CMapEntity_Postel4 : public CMapEntity_PostelClass {
public:
    CMapEntity_Postel4(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel4(const CMapEntity_Postel4& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic* graphic) override;

private:
    // The red of the broken bed's tint; each bed keeps its own pulse, also across repairs.
    float pulseRed = 0.0f;
    bool pulseRising = true;
};

class CMapEntity_Postel4b : public CMapEntity_PostelClass {
public:
    CMapEntity_Postel4b(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel4b(const CMapEntity_Postel4b& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel5 : public CMapEntity_PostelClass {
public:
    CMapEntity_Postel5(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel5(const CMapEntity_Postel5& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel5b : public CMapEntity_PostelClass {
public:
    CMapEntity_Postel5b(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel5b(const CMapEntity_Postel5b& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Postel5c : public CMapEntity_PostelClass {
public:
    CMapEntity_Postel5c(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Postel5c(const CMapEntity_Postel5c& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};
