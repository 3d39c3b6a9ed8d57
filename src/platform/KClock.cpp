/*
 * Gives SDL's tick count, or a hand-moved counter while the fake switch is on.
 */
#include "KClock.h"

#include <SDL.h>

#include <atomic>

namespace {
std::atomic<bool> fakeOn{false};
std::atomic<uint64_t> fakeMs{0};
std::atomic<uint32_t> fakeStep{0};
} // namespace

uint64_t KClock::getMilliseconds() {
    if (fakeOn) return fakeMs;
    return SDL_GetTicks64();
}

void KClock::useFakeClock(bool on) {
    // Leaves fakeMs alone: set to 500, then switched off and on again, the clock still reads 500.
    fakeOn = on;
}
bool KClock::isFake() {
    return fakeOn;
}
void KClock::setFakeMilliseconds(uint64_t ms) {
    fakeMs = ms;
}
void KClock::advanceFake(uint64_t ms) {
    fakeMs += ms;
}
void KClock::setFakeStepPerPresent(uint32_t ms) {
    fakeStep = ms;
}
uint32_t KClock::fakeStepPerPresent() {
    return fakeStep;
}
