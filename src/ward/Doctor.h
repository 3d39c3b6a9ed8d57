#pragma once
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CPlayerProgress;
class TSSprite;

// Upgrades that change the doctor's look and pace (owned upgrade type ids).
constexpr uint16_t kUpgradeCharisma = 902;
constexpr uint16_t kUpgradeDiagnosis = 904;
constexpr uint16_t kUpgradeWalkSpeed = 905;

// The level of the owned upgrade of that type id, or -1 when the record owns none. The upgrade shop's
// classes live above the record, so the shop installs the reader; until it does, nothing is owned.
using UpgradeLevelReader = int32_t (*)(const CPlayerProgress& progress, uint16_t typeId);
void setUpgradeLevelReader(UpgradeLevelReader reader);
int32_t ownedUpgradeLevel(uint16_t typeId);

// "PLAYER1".."PLAYER5" (or SHOES, STETO) from an upgrade level (-1: none owned), with "M" in front for a
// male doctor.
std::string doctorSpriteName(const std::string& stem, int32_t upgradeLevel, bool male);

// The doctor: a body sprite with shoes and stethoscope drawn over it, and two hands (type ids 600 and 601,
// left first among the contents) that hold everything he carries, one item each. The look is fixed when
// the doctor is cloned, from the progress record of that moment.
class CMapEntity_Player : public CMapEntity_Game {
public:
    static constexpr int kTypeId = 7;
    static constexpr uint16_t kLeftHand = 600;
    static constexpr uint16_t kRightHand = 601;
    enum : uint16_t {
        DoctorWalking = 0,
        DoctorTakeMedicine = 2,
        DoctorStartExamination = 3,
        DoctorTakeFromDispenser = 5,
        DoctorGiveMedicine = 6,
        DoctorGiveItem = 7,
        DoctorDeliverPrescriptions = 8,
        DoctorStripBed = 10,
        DoctorDumpLinen = 11,
        DoctorExamining = 12,
        DoctorSpraying = 14,
        DoctorIdle = 18,
    };

    CMapEntity_Player(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Player(const CMapEntity_Player& source);
    ~CMapEntity_Player() override;
    std::unique_ptr<CMapEntity> clone() const override;

    bool isFull() const override;
    CMapEntity* spawnChild(const std::string& name) override;
    void removeEntity(CMapEntity* entity) override;
    CMapEntity* findChildByTypeId(uint16_t typeId) override;
    CMapEntity* findChildByKind(uint16_t kind) override;
    void drawOverlay(KGraphic* graphic) override;
    bool giveEntityTo(CMapEntity* receiver, CMapEntity* entity, bool followFrameset) override;
    bool giveEntityTo(CMapEntity* receiver, uint16_t typeId, bool swap) override;
    bool giveFirstEntityTo(CMapEntity* receiver) override;

    // Puts an existing entity into the first hand with room; nothing when both are full.
    void addToHand(CMapEntity* entity, bool addToLevel);
    // The entity leaves the hand that holds it (not deleted); false when no hand held it.
    uint8_t dropFromHand(CMapEntity* entity);

    CMapEntity* leftHand() const;
    CMapEntity* rightHand() const;
    TSSprite* shoesSprite() const { return shoes.get(); }
    TSSprite* stethoscopeSprite() const { return stethoscope.get(); }

    std::string bodySpriteName;
    float walkSpeed = 6.0f;
    float speedMultiplier = 1.0f;
    uint16_t doctorState = DoctorIdle;
    int32_t targetX = -1;
    int32_t targetY = -1;

private:
    // Empty pose (DOWN) or carrying pose (UP) of that hand.
    void lowerHand(CMapEntity* hand);
    void raiseHand(CMapEntity* hand);
    // After a hand lost an item: lowered when it has room, the doctor's frameset re-applied.
    void settleHand(CMapEntity* hand);

    std::unique_ptr<TSSprite> shoes;
    std::unique_ptr<TSSprite> stethoscope;
};

// An empty or carrying hand of the doctor; it centres what it holds on the hold point of its frameset.
class CMapEntity_PlayerHand : public CMapEntity_Game {
public:
    CMapEntity_PlayerHand(uint16_t x, uint16_t y, bool blocksPath, const SEntitySetup& setup, bool left);
    CMapEntity_PlayerHand(const CMapEntity_PlayerHand& source);
    void setFrameset(const std::string& name) override;
    // Passed to the doctor, which lowers the emptied hand.
    void removeEntity(CMapEntity* entity) override;
    // The hold point of a frameset index; (-1, -1) past the list.
    std::pair<int32_t, int32_t> holdPoint(int32_t framesetIndex) const;
    bool isLeft() const { return left; }

    std::string bodySpriteName;
    std::vector<std::pair<int32_t, int32_t>> holdPoints;

private:
    bool left;
};

class CMapEntity_PlayerLeftDown : public CMapEntity_PlayerHand {
public:
    CMapEntity_PlayerLeftDown(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_PlayerLeftDown(const CMapEntity_PlayerLeftDown& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_PlayerRightDown : public CMapEntity_PlayerHand {
public:
    CMapEntity_PlayerRightDown(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_PlayerRightDown(const CMapEntity_PlayerRightDown& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// Registered like every entity class; nothing of the game creates them.
class CMapEntity_PlayerLeftUp : public CMapEntity_Game {
public:
    CMapEntity_PlayerLeftUp(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_PlayerLeftUp(const CMapEntity_PlayerLeftUp& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_PlayerRightUp : public CMapEntity_Game {
public:
    CMapEntity_PlayerRightUp(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_PlayerRightUp(const CMapEntity_PlayerRightUp& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};
