#pragma once
#include <core/Timing.h>

#include <cstdint>
#include <memory>

class CLevel_Game;
class CMapEntitiesCollection_Game;

// Releases the day's patients onto the last couch of the level: total arrivals spread evenly over the day,
// the first 1000 ms of game time after the first frame, each arrival's kind drawn among the entries of the
// level's pacient list that still have patients to come. An arrival that finds the couch full is used up
// all the same. The "pregenerate" patients are seated at once, fully shown, when the day starts.
class CPatientScheduler {
public:
    CPatientScheduler() = default;
    ~CPatientScheduler();
    CPatientScheduler(const CPatientScheduler&) = delete;
    CPatientScheduler& operator=(const CPatientScheduler&) = delete;

    void setup(CMapEntitiesCollection_Game* collection, CLevel_Game* level);
    void start(int32_t total);
    // Once per frame.
    void tick();
    void pregenerate(int32_t n);
    // One arrival; announce plays the arrival sound and leaves the fade-in to the patient's controller.
    void release(bool announce);

    uint16_t released() const { return releasedCount; }
    uint16_t total() const { return totalCount; }
    const CTimer* releaseTimer() const { return timer.get(); }

private:
    CMapEntitiesCollection_Game* collection = nullptr;
    std::unique_ptr<CTimer> timer;
    CLevel_Game* level = nullptr;
    uint16_t releasedCount = 0;
    uint16_t totalCount = 0;
};
