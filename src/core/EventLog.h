#pragma once
#include <functional>
#include <string>

// What the game did, one line per event, for the replay tests: entities added to a level and removed by
// its remove-dead pass, sounds and music played, money and the day's counts, level switches and the player
// files written. The game only reports; a test installs the sink that keeps the lines. Without a sink a
// hook costs one test of a flag and builds no text, so every hook is written as
//   if (CEventLog::enabled()) CEventLog::record(...);
class CEventLog {
public:
    using Sink = std::function<void(const std::string& line)>;

    static bool enabled() { return active; }
    static void record(const std::string& line);
    // Installs the sink (an empty one removes it). The platform's file writer reports to it as well.
    static void setSink(Sink sink);

private:
    static inline bool active = false;
};
