#pragma once
#include <core/Timing.h>
#include <engine/EntityController.h>
#include <engine/EntityRef.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CMapEntity_FrontaAkci;

// The pharmacy counter: prescriptions handed in become medicines for the same bed, placed on the
// counter's medicine place for that bed (or at the fallback from the offsets).
class CMapEntity_LekarnaClass : public CMapEntity_Game {
public:
    static constexpr int kKind = 19;
    CMapEntity_LekarnaClass(uint16_t x, uint16_t y, bool blocksPath, SEntitySetup setup, int32_t offsetX,
                            int32_t offsetY);
    // Copies the offsets and the production time; each model fills its own medicine places.
    CMapEntity_LekarnaClass(const CMapEntity_LekarnaClass& source);
    std::unique_ptr<CMapEntity> clone() const override;

    // Where the medicine for that bed number is put.
    std::pair<float, float> medicinePlace(uint16_t bedNumber) const;

    int32_t medicineOffsetX = 0;
    int32_t medicineOffsetY = 0;
    int32_t productionTime = 0;
    std::vector<std::pair<int32_t, int32_t>> medicinePlaces;

protected:
    void addAura(const std::string& name, float relativeX, float relativeY);
};

class CMapEntity_Lekarna : public CMapEntity_LekarnaClass {
public:
    CMapEntity_Lekarna(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Lekarna(const CMapEntity_Lekarna& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Lekarna2 : public CMapEntity_LekarnaClass {
public:
    CMapEntity_Lekarna2(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Lekarna2(const CMapEntity_Lekarna2& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Lekarna3 : public CMapEntity_LekarnaClass {
public:
    CMapEntity_Lekarna3(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Lekarna3(const CMapEntity_Lekarna3& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Lekarna4 : public CMapEntity_LekarnaClass {
public:
    CMapEntity_Lekarna4(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Lekarna4(const CMapEntity_Lekarna4& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

// A counter's glow aura (kind 12), contained in its counter.
class CMapEntity_LekarnaAuraBase : public CMapEntity_Game {
public:
    CMapEntity_LekarnaAuraBase(uint16_t x, uint16_t y, bool blocksPath, int32_t typeId, const char* name,
                               const char* sprite);
    CMapEntity_LekarnaAuraBase(const CMapEntity_LekarnaAuraBase& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_LekarnaAura : public CMapEntity_LekarnaAuraBase {
public:
    CMapEntity_LekarnaAura(uint16_t x, uint16_t y, bool blocksPath)
        : CMapEntity_LekarnaAuraBase(x, y, blocksPath, 61, "LEKARNAAURA", "LEKARNAAURA") {}
    std::unique_ptr<CMapEntity> clone() const override {
        return std::make_unique<CMapEntity_LekarnaAura>(*this);
    }
};
class CMapEntity_Lekarna2Aura : public CMapEntity_LekarnaAuraBase {
public:
    CMapEntity_Lekarna2Aura(uint16_t x, uint16_t y, bool blocksPath)
        : CMapEntity_LekarnaAuraBase(x, y, blocksPath, 123, "LEKARNA2AURA", "LEKARNA2AURA") {}
    std::unique_ptr<CMapEntity> clone() const override {
        return std::make_unique<CMapEntity_Lekarna2Aura>(*this);
    }
};
class CMapEntity_Lekarna3Aura : public CMapEntity_LekarnaAuraBase {
public:
    CMapEntity_Lekarna3Aura(uint16_t x, uint16_t y, bool blocksPath)
        : CMapEntity_LekarnaAuraBase(x, y, blocksPath, 151, "LEKARNA3AURA", "LEKARNA3AURA") {}
    std::unique_ptr<CMapEntity> clone() const override {
        return std::make_unique<CMapEntity_Lekarna3Aura>(*this);
    }
};
// The ward-1 picture under its own name.
class CMapEntity_Lekarna4Aura : public CMapEntity_LekarnaAuraBase {
public:
    CMapEntity_Lekarna4Aura(uint16_t x, uint16_t y, bool blocksPath)
        : CMapEntity_LekarnaAuraBase(x, y, blocksPath, 76, "LEKARNA4AURA", "LEKARNAAURA") {}
    std::unique_ptr<CMapEntity> clone() const override {
        return std::make_unique<CMapEntity_Lekarna4Aura>(*this);
    }
};

// The prescription the doctor writes for a bed and hands in at a counter.
class CMapEntity_Recept : public CMapEntity_Game {
public:
    static constexpr int kTypeId = 44;
    CMapEntity_Recept(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Recept(const CMapEntity_Recept& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
    uint16_t bedNumber = 0;
};

// The pharmacy nurse, shown while orders are pending.
class CMapEntity_SestraLekarnaSmall : public CMapEntity_Game {
public:
    CMapEntity_SestraLekarnaSmall(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_SestraLekarnaSmall(const CMapEntity_SestraLekarnaSmall& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The nurse at her desk, hidden while orders are pending.
class CMapEntity_SestraPult : public CMapEntity_Game {
public:
    static constexpr int kTypeId = 202;
    CMapEntity_SestraPult(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_SestraPult(const CMapEntity_SestraPult& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// One prescription in production: its own copy of the prescription (for the bed number) and a game-clock
// timer that fires once the production time has passed.
class CMedicineOrder {
public:
    CMedicineOrder(const CMapEntity_Recept& prescription, int32_t productionTime);
    std::unique_ptr<CMapEntity> prescription;
    std::unique_ptr<CTimer> timer;
};

// Selection of the counter through the action queue, intake of handed-in prescriptions and production.
class CLekarnaController : public CEntityController {
public:
    using CEntityController::CEntityController;
    CLekarnaController(const CLekarnaController& other);
    ~CLekarnaController() override;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;
    const std::vector<std::unique_ptr<CMedicineOrder>>& orders() const { return productionOrders; }

private:
    void showNurses(bool producing);
    bool hover = false;
    int32_t lastMouseX = 0;
    int32_t lastMouseY = 0;
    std::vector<std::unique_ptr<CMedicineOrder>> productionOrders;
    EntityRef<CMapEntity_FrontaAkci> actionQueue;
};

// A prescription or a bundle of dirty sheets flashes once as it comes into play.
class CFlashObjektController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

private:
    EntityRef<CMapEntity_FrontaAkci> actionQueue;
};
