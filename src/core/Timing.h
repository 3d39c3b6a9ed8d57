#pragma once
#include "Singleton.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// Frame timing shared by everything. Motion, fades and pulses scale their per-frame step by speedFactor
// (average frame time / 20, 0 while paused), so one step is worth 20 ms at any frame rate.
class CGlobals : public CSingleton<CGlobals> {
public:
    static constexpr int kMaxSamples = 7;

    // Records one frame duration; 0 or less and 100 or more are rejected.
    void addFrameTime(int32_t dt);
    // Integer mean of the kept samples (0 without samples); stores it in averageFrame and returns 0 while
    // paused.
    uint32_t averageFrameTime();
    void resetLevel();
    void resetGame();

    std::deque<int32_t> samples;
    // The true mean as last computed, not forced to 0 while paused (panels that animate in a pause read it).
    float averageFrame = 0.0f;
    float speedFactor = 0.0f;
    float speedMultiplier = 1.0f;
    // Tells the next level update to bind controller templates to entities added since the last one.
    bool bindingPending = false;
    bool paused = false;
    bool hints = true;
};

// The game clock: milliseconds that stand still while the game is paused. Advanced only by the frame loop
// and the logo sequence.
class CFakeTime : public CSingleton<CFakeTime> {
public:
    uint32_t ms = 0;
};

// Interval timer on the game clock or the real (kit) clock. Owners poll it; nothing calls back.
class CTimer {
public:
    CTimer(uint32_t periodMs, bool realClock);
    CTimer(const CTimer& other);
    CTimer& operator=(const CTimer& other);
    ~CTimer();

    // True once per period. The first call only starts a timer with a period above 0 (and returns false);
    // the next period is measured from the moment the timer was seen to fire.
    bool elapsed();
    void restart();
    void startAt(uint32_t ms);
    uint32_t sinceStart() const;
    void setPeriod(uint32_t ms) { period = ms; }
    uint32_t getPeriod() const { return period; }
    bool isRealClock() const { return realClock; }
    uint32_t now() const;

    uint32_t startTime = 0;
    uint32_t lastFiring = 0;
    uint32_t beginTime = 0;
    uint32_t period = 0;
    bool firstUse = true;
    bool realClock = false;
};

// Registry of every live timer: added by the constructor, removed by the destructor. Nothing drives timers
// through it. The shutdown deletes it while the factory's prototypes still own frameset timers: a timer that
// dies after the registry leaves it alone.
class CTimerList : public CSingleton<CTimerList> {
public:
    void add(CTimer* timer);
    void remove(CTimer* timer);
    size_t count() const { return timers.size(); }

private:
    std::vector<CTimer*> timers;
};

// Holds nothing and serves nothing: it only keeps its place in the order in which the shutdown deletes the
// singletons, between the timer registry and the prototypes.
class CPlaceholderSingleton : public CSingleton<CPlaceholderSingleton> {};
