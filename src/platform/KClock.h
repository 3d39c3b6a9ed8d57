#pragma once
#include <cstdint>

// The kit's millisecond clock. Callers that the game specifies as "low 32 bits" truncate the value.
class KClock {
public:
    static uint64_t getMilliseconds();

    // Test seams: a fake clock that only moves when told to (or by a fixed step per presented frame).
    static void useFakeClock(bool on);
    static bool isFake();
    static void setFakeMilliseconds(uint64_t ms);
    static void advanceFake(uint64_t ms);
    // With the fake clock, every KWindow::flipBackBuffer advances it by this many ms (0 = never).
    static void setFakeStepPerPresent(uint32_t ms);
    static uint32_t fakeStepPerPresent();
};
