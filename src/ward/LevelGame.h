#pragma once
#include <core/EventLog.h>
#include <engine/Level.h>

#include <cstdint>
#include <string>

// The level in play: every screen of the level list is one. On a working day (a level length above 0) it
// keeps the money earned against the goal and the expert goal, and the day's cured and lost counts.
class CLevel_Game : public CLevel {
public:
    explicit CLevel_Game(CGameContext* game);
    ~CLevel_Game() override;

    // Loads the level of that name; the day's patients that come at once are the scheduler's.
    void load(const std::string& name);

    // Adds the action queue "FRONTAAKCI": every level has one.
    void createLevelEntities() override;
    // The four level text files of the difficulty's folder; a missing file leaves its text empty.
    void loadTexts(const std::string& name) override;
    // The money display of a working day.
    void frameLogic() override;
    void startPatientFlow() override;
    void scheduleFrame() override;
    // The doctor and the beds join the engine here.
    void resetDoctorTarget(CMapEntity* doctor) override;
    void giveBackAdderBedNumber() override;
    void setAdderBedNumber(CMapEntity* bed, uint16_t number) override;

    int32_t money() const { return moneyValue; }
    // Never below 0.
    void addMoney(int32_t delta);
    void addCured() {
        ++curedCountValue;
        if (CEventLog::enabled()) CEventLog::record("cured " + std::to_string(curedCountValue));
    }
    void addLost() {
        ++lostCountValue;
        if (CEventLog::enabled()) CEventLog::record("lost " + std::to_string(lostCountValue));
    }
    int32_t curedCount() const { return curedCountValue; }
    int32_t lostCount() const { return lostCountValue; }

    // The level's time has run out (strictly past its length); never without a level timer.
    bool isTimeUp() const;

    // Stored and read back; nothing else depends on it.
    void setImportantPatientLost(bool lost) { importantPatientLostValue = lost; }
    bool importantPatientLost() const { return importantPatientLostValue; }

    const std::string& introText() const { return intro; }
    const std::string& outroText() const { return outro; }
    const std::string& introEntityName() const { return introEntity; }
    const std::string& entityDescription() const { return description; }

    // The file's content exactly, with CR LF line ends read as LF; a file that cannot be read leaves the
    // target as it was.
    static void readTextFile(std::string& target, const std::string& path);

private:
    int32_t moneyValue = 0;
    std::string intro;
    std::string outro;
    std::string introEntity;
    std::string description;
    int32_t curedCountValue = 0;
    int32_t lostCountValue = 0;
    bool importantPatientLostValue = false;
};
