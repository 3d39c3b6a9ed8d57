#pragma once
#include "Selectable.h"

#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>

// The remaining clickable ward objects: laundry hampers, the bundle of dirty sheets, the cabinet, the stick
// with its stand, and the spray stand with its can. None acts by itself: a click selects it through the
// action queue and the doctor does the work when his walk ends there.

// A laundry hamper on wheels (kind 30): the doctor empties dirty sheets into it.
class CMapEntity_Vozik : public CMapEntity_Game {
public:
    static constexpr int kKind = 30;
    static constexpr int kTypeId = 48;
    CMapEntity_Vozik(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Vozik(const CMapEntity_Vozik& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;

protected:
    CMapEntity_Vozik(uint16_t x, uint16_t y, bool blocksPath, int32_t typeId, const char* name);
};

class CMapEntity_Vozik2 : public CMapEntity_Vozik {
public:
    CMapEntity_Vozik2(uint16_t x, uint16_t y, bool blocksPath)
        : CMapEntity_Vozik(x, y, blocksPath, 291, "VOZIK2") {}
    std::unique_ptr<CMapEntity> clone() const override { return std::make_unique<CMapEntity_Vozik2>(*this); }
};

class CMapEntity_Vozik3 : public CMapEntity_Vozik {
public:
    CMapEntity_Vozik3(uint16_t x, uint16_t y, bool blocksPath)
        : CMapEntity_Vozik(x, y, blocksPath, 292, "VOZIK3") {}
    std::unique_ptr<CMapEntity> clone() const override { return std::make_unique<CMapEntity_Vozik3>(*this); }
};

class CMapEntity_Vozik4 : public CMapEntity_Vozik {
public:
    CMapEntity_Vozik4(uint16_t x, uint16_t y, bool blocksPath)
        : CMapEntity_Vozik(x, y, blocksPath, 293, "VOZIK4") {}
    std::unique_ptr<CMapEntity> clone() const override { return std::make_unique<CMapEntity_Vozik4>(*this); }
};

// The bundle of dirty sheets the doctor takes off a bed.
class CMapEntity_Odpad : public CMapEntity_Game {
public:
    static constexpr int kTypeId = 47;
    CMapEntity_Odpad(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Odpad(const CMapEntity_Odpad& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Skrinka : public CMapEntity_Game {
public:
    static constexpr int kTypeId = 49;
    CMapEntity_Skrinka(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Skrinka(const CMapEntity_Skrinka& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Hulka : public CMapEntity_Game {
public:
    static constexpr int kTypeId = 106;
    CMapEntity_Hulka(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Hulka(const CMapEntity_Hulka& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The stick's stand; its clone holds the stick.
class CMapEntity_HulkaPodstavec : public CMapEntity_Game {
public:
    static constexpr int kTypeId = 107;
    CMapEntity_HulkaPodstavec(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_HulkaPodstavec(const CMapEntity_HulkaPodstavec& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

// The anti-germ spray can: in its stand, in the doctor's hand, or loose.
class CMapEntity_Sprej : public CMapEntity_Game {
public:
    static constexpr int kTypeId = 70;
    CMapEntity_Sprej(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Sprej(const CMapEntity_Sprej& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The spray stand; its clone holds a can at (8, 23).
class CMapEntity_AntiV : public CMapEntity_Game {
public:
    static constexpr int kTypeId = 72;
    static constexpr float kCanX = 8.0f;
    static constexpr float kCanY = 23.0f;
    CMapEntity_AntiV(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_AntiV(const CMapEntity_AntiV& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

// Hampers and carried items (in a dispenser, in a stand or loose): selection, and a highlight pulse once
// the cursor has passed over the object while no hand of the doctor holds it.
class CVozikController : public CSelectableController {
public:
    using CSelectableController::CSelectableController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;
    bool isHovered() const { return hover; }

protected:
    bool ignoresEventsWhileDisabled() const override { return true; }

private:
    bool hover = false;
};

// The stick: selection only.
class CPixlaBlackController : public CSelectableController {
public:
    using CSelectableController::CSelectableController;
    std::unique_ptr<CEntityController> clone() const override;

protected:
    bool ignoresEventsWhileDisabled() const override { return true; }
};

// The stick stand: a click hits when the mouse lies strictly inside the action box of its current frame.
class CHulkaPodstavecController : public CSelectableController {
public:
    using CSelectableController::CSelectableController;
    std::unique_ptr<CEntityController> clone() const override;

protected:
    bool hitTest() const override;
};

// The spray stand: selection only.
class CAntiVController : public CSelectableController {
public:
    using CSelectableController::CSelectableController;
    std::unique_ptr<CEntityController> clone() const override;
};
