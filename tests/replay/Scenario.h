#pragma once
// A replay scenario: what the player (and the script) does at which frame of the frame loop, read from a
// small text file (tests/replay/README.md gives the format), and the comparison of two event logs.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace replay {

// One thing done at the start of a frame, before the frame's events are pumped. The compound steps of a
// script (click, drag, key) are already taken apart into these.
struct Step {
    enum Kind { Move, Press, Release, KeyDown, KeyUp, Text, Wheel, Level, Finish, Play, Quit };
    int frame = 0;
    Kind kind = Move;
    int x = 0, y = 0;
    // Press and Release: K_BUTTON_LEFT, K_BUTTON_RIGHT or K_BUTTON_MIDDLE. Wheel: notches. Level: the index.
    // Finish: the money added first.
    int value = 0;
    // KeyDown and KeyUp: the key's name; Text: the text typed.
    std::string text;
    // The script line the step comes from.
    int line = 0;

    // The step as the event log shows it, e.g. "press 400 300 left".
    std::string describe() const;
};

struct Scenario {
    std::string name;
    // rand() is seeded with it just before the first frame (the start-up seeds it from the clock first).
    unsigned seed = 1;
    // Player files written before the start, by path under the per-user folder.
    std::vector<std::pair<std::string, std::string>> userFiles;
    // When given, the level list of every difficulty: levels of the data set or fixture levels.
    std::vector<std::string> levels;
    // In frame order; the last one is the Quit.
    std::vector<Step> steps;
};

struct ScenarioError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws ScenarioError "NAME.txt:LINE: what is wrong".
Scenario parseScenario(const std::string& name, const std::string& text);

// Where two logs first differ: the 1-based line number, and a report of the lines from there on (at most
// `context` of each side, numbered). Nothing when they are equal.
std::optional<std::pair<size_t, std::string>> firstDifference(const std::vector<std::string>& expected,
                                                              const std::vector<std::string>& actual,
                                                              size_t context = 8);

} // namespace replay
