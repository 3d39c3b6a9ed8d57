/*
 * Keeps a short average of frame durations and provides polled interval timers. Each timer reads
 * either the game clock or the real clock, starts itself on its first poll and restarts when it
 * fires; constructors and the destructor keep the timer registry up to date.
 */
#include "Timing.h"

#include <KClock.h>

#include <algorithm>

void CGlobals::addFrameTime(int32_t dt) {
    if (dt <= 0 || dt >= 100) return;
    // Drops the oldest sample first, so the mean covers the latest accepted frames.
    if (samples.size() >= static_cast<size_t>(kMaxSamples)) samples.pop_front();
    samples.push_back(dt);
}

uint32_t CGlobals::averageFrameTime() {
    uint32_t mean = 0;
    if (!samples.empty()) {
        uint32_t sum = 0;
        for (int32_t s : samples)
            sum += static_cast<uint32_t>(s);
        // Integer division drops the fraction: 16, 17 and 17 give 50 / 3 = 16.
        mean = sum / static_cast<uint32_t>(samples.size());
    }
    averageFrame = static_cast<float>(mean);
    return paused ? 0 : mean;
}

void CGlobals::resetLevel() {
    speedMultiplier = 1.0f;
    bindingPending = false;
}

void CGlobals::resetGame() {
    paused = false;
    speedMultiplier = 1.0f;
    bindingPending = false;
}

void CTimerList::add(CTimer* timer) {
    timers.push_back(timer);
}

void CTimerList::remove(CTimer* timer) {
    std::erase(timers, timer);
}

CTimer::CTimer(uint32_t periodMs, bool real) : period(periodMs), realClock(real) {
    CTimerList::getInstance()->add(this);
}

CTimer::CTimer(const CTimer& other)
    : startTime(other.startTime), lastFiring(other.lastFiring), beginTime(other.beginTime),
      period(other.period), firstUse(other.firstUse), realClock(other.realClock) {
    CTimerList::getInstance()->add(this);
}

// Leaves the registry alone, as both timers were entered when constructed.
CTimer& CTimer::operator=(const CTimer& other) {
    startTime = other.startTime;
    lastFiring = other.lastFiring;
    beginTime = other.beginTime;
    period = other.period;
    firstUse = other.firstUse;
    realClock = other.realClock;
    return *this;
}

CTimer::~CTimer() {
    if (CTimerList::exists()) CTimerList::getInstance()->remove(this);
}

uint32_t CTimer::now() const {
    if (realClock) return static_cast<uint32_t>(KClock::getMilliseconds());
    return CFakeTime::getInstance()->ms;
}

bool CTimer::elapsed() {
    if (firstUse) {
        startTime = beginTime = now();
        firstUse = false;
    }
    if (!realClock) {
        uint32_t t = CFakeTime::getInstance()->ms;
        // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
        // During a pause a due timer is held back and fires on the first poll afterwards.
        if (t - startTime >= period && !CGlobals::getInstance()->paused) {
            lastFiring = startTime = t;
            return true;
        }
        return false;
    }
    uint32_t t = static_cast<uint32_t>(KClock::getMilliseconds());
    if (t - startTime >= period) {
        lastFiring = t;
        startTime = static_cast<uint32_t>(KClock::getMilliseconds());
        return true;
    }
    return false;
}

void CTimer::restart() {
    startTime = beginTime = now();
    firstUse = false;
}

void CTimer::startAt(uint32_t ms) {
    startTime = beginTime = ms;
    firstUse = false;
}

uint32_t CTimer::sinceStart() const {
    // Before the first poll or restart startTime is 0, so this returns the clock itself.
    return now() - startTime;
}
