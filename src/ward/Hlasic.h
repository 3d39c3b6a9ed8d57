#pragma once
#include <engine/EntityController.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>

// The alarm announcer of a ward; its red lamp shows while an outbreak alarm is on.
class CMapEntity_Hlasic : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 271;
    static constexpr uint16_t kRedLightTypeId = 248;

    CMapEntity_Hlasic(uint16_t x, uint16_t y, bool blocksPath);
    // A placed announcer carries its red lamp, dark.
    CMapEntity_Hlasic(const CMapEntity_Hlasic& source);
    std::unique_ptr<CMapEntity> clone() const override;

    // Lights or darkens the red lamp (when the announcer has one).
    void setAlarm(bool on);
    bool isAlarmOn() const { return alarm != 0; }
    CMapEntity* redLight() const;

private:
    uint8_t alarm = 0;
};

// Lets the red lamp pulse while the alarm is on; when it stops, the lamp keeps the size it had.
class CHlasicController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;
};
