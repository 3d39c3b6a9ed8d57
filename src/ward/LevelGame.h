#pragma once
#include <core/EventLog.h>
#include <core/Timing.h>
#include <engine/Level.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CMapEntity;
class CPatientScheduler;

// Where money earned on a day came from: a cured patient's payment, a chain of like actions, the linen
// emptied into a hamper, or any other bonus. Kept for the campaign's tuning; nothing in the game reads it.
enum class MoneySource : uint8_t { Payment, Chain, Cleanup, Other };

// The level in play: every screen of the level list is one. On a working day (a level length above 0) it
// is the day's referee: it shows the intro window, releases the patients through the scheduler, keeps the
// money earned against the goal and the expert goal, draws the money figures, puts up "CLOSED" and the goal
// banners, and once the time is up, the ward empty and tidy, shows the summary, pays the day's reward into
// the progress record and records the result.
class CLevel_Game : public CLevel {
public:
    explicit CLevel_Game(CGameContext* game);
    ~CLevel_Game() override;

    // Loads the level of that name; the day's "pregenerate" patients sit on the couch at once.
    void load(const std::string& name);

    // Adds the action queue "FRONTAAKCI": every level has one.
    void createLevelEntities() override;
    // The four level text files of the difficulty's folder; a missing file leaves its text empty.
    void loadTexts(const std::string& name) override;
    // Intro window, money figures, end of the day, "CLOSED" and the banners, in that order, every frame.
    void frameLogic() override;
    void startPatientFlow() override;
    void scheduleFrame() override;
    // The doctor and the beds join the engine here.
    void resetDoctorTarget(CMapEntity* doctor) override;
    void giveBackAdderBedNumber() override;
    void setAdderBedNumber(CMapEntity* bed, uint16_t number) override;

    int32_t money() const { return moneyValue; }
    // Never below 0.
    void addMoney(int32_t delta, MoneySource source = MoneySource::Other);
    // What the money of the day gained (or lost) from that source.
    int32_t moneyFrom(MoneySource source) const { return moneyBySource[static_cast<size_t>(source)]; }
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
    // No patient (kind 15) is left in the level.
    bool noPatientsLeft() const;
    // Every bed is clean and the doctor carries no dirty sheets; true without a doctor.
    bool isWardTidy() const;

    // Stored and read back; nothing else depends on it.
    void setImportantPatientLost(bool lost) { importantPatientLostValue = lost; }
    bool importantPatientLost() const { return importantPatientLostValue; }

    const std::string& introText() const { return intro; }
    const std::string& outroText() const { return outro; }
    const std::string& introEntityName() const { return introEntity; }
    const std::string& entityDescription() const { return description; }

    CPatientScheduler* scheduler() const { return patientScheduler.get(); }
    bool introShown() const { return introShownFlag; }
    bool summaryShown() const { return summaryShownFlag; }
    bool endDelayStarted() const { return endDelayStartedFlag; }
    bool closedShown() const { return closedShownFlag; }
    bool goalBannerShown() const { return goalBannerShownFlag; }
    bool expertBannerShown() const { return expertBannerShownFlag; }

    // Sets the text of the window's text box; nothing when it has none.
    static void setWindowText(CMapEntity* window, const std::string& text);
    // The file's content exactly, with CR LF line ends read as LF; a file that cannot be read leaves the
    // target as it was.
    static void readTextFile(std::string& target, const std::string& path);

private:
    void openIntroWindow();
    void drawMoney(bool goal, bool expert);
    void runEndOfDay();
    void openSummaryWindow();
    void placeBanner(const char* sprite, float x, float y, const char* sound);
    void playSound(const std::string& key) const;

    int32_t moneyValue = 0;
    std::array<int32_t, 4> moneyBySource{};
    std::unique_ptr<CPatientScheduler> patientScheduler;
    bool introShownFlag = false;
    bool summaryShownFlag = false;
    bool endDelayStartedFlag = false;
    bool closedShownFlag = false;
    bool goalBannerShownFlag = false;
    bool expertBannerShownFlag = false;
    std::string intro;
    std::string outro;
    std::string introEntity;
    std::string description;
    std::unique_ptr<CTimer> endTimer;
    int32_t curedCountValue = 0;
    int32_t lostCountValue = 0;
    bool importantPatientLostValue = false;
};
