// The scenario format later replays are written in, and the report of a differing log.
#include "Scenario.h"

#include <gtest/gtest.h>

namespace {

// Flattens the schedule into one string per step, the frame number and then the step's own
// description, in stored order. A single comparison thus checks frames, contents and ordering
// together, and a failure prints both lists.
std::vector<std::string> described(const replay::Scenario& scenario) {
    std::vector<std::string> out;
    for (const replay::Step& step : scenario.steps)
        out.push_back(std::to_string(step.frame) + " " + step.describe());
    return out;
}

// Names are kept in the order written, duplicates included, so day1 stays twice; the text from #
// on is dropped rather than read as further names.
TEST(ScenarioFormat, ALevelListReplacesTheShippedOnesOnlyWhenNamed) {
    EXPECT_EQ(replay::parseScenario("own", "levels mainmenu day1 day1 testward # the fixture last\n0 quit\n")
                  .levels,
              (std::vector<std::string>{"mainmenu", "day1", "day1", "testward"}));
    // Without a levels line the list stays empty, which is how a scenario that names none is told
    // apart. A lone quit step is enough to parse.
    EXPECT_TRUE(replay::parseScenario("plain", "0 quit\n").levels.empty());
}

TEST(ScenarioFormat, AUserFileMayHoldAnyByteAsAHexEscape) {
    // The C++ literal doubles its backslashes, so the parser sees \x02, \x00 and so on as text.
    // The escaped backslash is consumed first, which leaves the x41 after it as three characters
    // instead of the letter A.
    const replay::Scenario s = replay::parseScenario(
        "bytes", "userfile clinic/0/save.dat \\x02\\x00\\xfF\\x0e\\x01a\\\\x41\\xg1\\x4\n0 quit\n");
    // The expected string needs its explicit length because it holds a zero byte: 5 bytes from
    // escapes plus the 10 characters a\x41xg1x4 make 15. Its literal is split after \x01 because
    // C++ would otherwise take the following a as another hex digit.
    ASSERT_EQ(s.userFiles.size(), 1u);
    // Two hex digits make one byte; an escaped backslash and an escape without two digits stay text.
    EXPECT_EQ(s.userFiles[0].second, std::string("\x02\x00\xff\x0e\x01"
                                                 "a\\x41xg1x4",
                                                 15));
}

TEST(ScenarioFormat, CompoundStepsBecomeTheirPartsAtTheirFrames) {
    // The drag covers (90, -90) in 3 frames, so it presses at frame 3, moves by (30, -30) at
    // frames 4, 5 and 6, and releases in frame 6 after the last move. A click or key yields its
    // down and up in the same frame. A missing button means left, and a missing finish number
    // means 0.
    const replay::Scenario s =
        replay::parseScenario("all", "# every step once\n"
                                     "seed 42\n"
                                     "userfile clinic/0/audio.cfg SOUND 0\\r\\nMUSIC 1\\r\\n\n"
                                     "\n"
                                     "0 move 10 20\n"
                                     "1 click 30 40\n"
                                     "2 click 30 40 right   # a comment\n"
                                     "3 drag 0 100 90 10 3\n"
                                     "4 press 5 6 middle\n"
                                     "4 key Left Shift\r\n"
                                     "7 keydown F1\n"
                                     "7 keyup F1\n"
                                     "8 text Dr. House\n"
                                     "9 wheel -2\n"
                                     "10 level 3\n"
                                     "11 finish\n"
                                     "12 finish 250\n"
                                     "13 release 5 6 middle\n"
                                     "13 quit\n");
    EXPECT_EQ(s.seed, 42u);
    ASSERT_EQ(s.userFiles.size(), 1u);
    EXPECT_EQ(s.userFiles[0].first, "clinic/0/audio.cfg");
    // The contents run to the end of the line, blanks included. The written \r\n escapes become
    // real line ends, while the scenario line's own end is not part of the file.
    EXPECT_EQ(s.userFiles[0].second, "SOUND 0\r\nMUSIC 1\r\n");
    // The drag's moves interleave with the later lines of frames 4 to 6, after the steps already there.
    EXPECT_EQ(described(s), (std::vector<std::string>{
                                "0 move 10 20",
                                "1 press 30 40 left",
                                "1 release 30 40 left",
                                "2 press 30 40 right",
                                "2 release 30 40 right",
                                "3 press 0 100 left",
                                "4 move 30 70",
                                "4 press 5 6 middle",
                                "4 keydown Left Shift",
                                "4 keyup Left Shift",
                                "5 move 60 40",
                                "6 move 90 10",
                                "6 release 90 10 left",
                                "7 keydown F1",
                                "7 keyup F1",
                                "8 text Dr. House",
                                "9 wheel -2",
                                "10 level 3",
                                "11 finish 0",
                                "12 finish 250",
                                "13 release 5 6 middle",
                                "13 quit",
                            }));
    // Step 9 is the keyup of Left Shift. It carries the source line of the key step it was
    // expanded from, counted from 1 with comment and blank lines included.
    EXPECT_EQ(s.steps[9].line, 10);
}

TEST(ScenarioFormat, MistakesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Order is checked on expanded steps too: a drag from frame 0 over 5 frames ends at frame 5,
    // past a quit at frame 2, and the error points to the drag's line. A missing quit is reported
    // at the last line.
    const Case cases[] = {
        {"0 move 1\n1 quit\n", "bad.txt:1: expected y"},
        {"0 move 1 x\n1 quit\n", "bad.txt:1: expected y, not \"x\""},
        {"0 move 1 2 3\n1 quit\n", "bad.txt:1: unexpected \"3\""},
        {"0 jump 1 2\n1 quit\n", "bad.txt:1: unknown step \"jump\""},
        {"0\n", "bad.txt:1: a frame needs a step"},
        {"first move 1 2\n", "bad.txt:1: expected a frame number or a directive, not \"first\""},
        {"-1 quit\n", "bad.txt:1: frames count from 0"},
        {"5 move 1 2\n3 move 1 2\n6 quit\n", "bad.txt:2: frame 3 comes after frame 5"},
        {"0 click 1 2 up\n1 quit\n", "bad.txt:1: unknown button \"up\""},
        {"0 drag 1 2 3 4 0\n1 quit\n", "bad.txt:1: a drag takes at least one frame"},
        {"0 key\n1 quit\n", "bad.txt:1: key needs a key name"},
        {"0 level -1\n1 quit\n", "bad.txt:1: a level index is never negative"},
        {"0 move 1 2\n", "bad.txt:1: the scenario must end with a quit step"},
        {"0 quit\n1 move 1 2\n", "bad.txt:2: nothing may follow quit"},
        {"0 drag 1 2 3 4 5\n2 quit\n", "bad.txt:1: this step comes after the quit"},
        {"userfile\n0 quit\n", "bad.txt:1: userfile needs a path"},
        {"levels\n0 quit\n", "bad.txt:1: levels needs at least one level name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Parsing must throw: reaching the line after the call records a failure, and the loop
        // still goes on to the remaining cases. The scenario name "bad" appears in messages as
        // bad.txt.
        try {
            replay::parseScenario("bad", c.text);
            ADD_FAILURE() << "accepted";
        } catch (const replay::ScenarioError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(LogComparison, ReportsTheFirstDifferingLineWithNumberedLinesOfBothSides) {
    const std::vector<std::string> expected = {"a", "b", "c", "d"};
    // Equal logs give an empty optional, so the cases below assert a value before dereferencing
    // it.
    EXPECT_FALSE(replay::firstDifference(expected, expected).has_value());

    auto changed = replay::firstDifference(expected, {"a", "b", "X", "d"}, 2);
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(changed->first, 3u);
    EXPECT_EQ(changed->second, "first difference at line 3\n"
                               "expected:\n  3: c\n  4: d\n"
                               "actual:\n  3: X\n  4: d\n");

    // A log that is merely a prefix still differs: the first line it lacks, 3, is the difference,
    // and the report says where that side ends instead of listing lines.
    auto shorter = replay::firstDifference(expected, {"a", "b"});
    ASSERT_TRUE(shorter.has_value());
    EXPECT_EQ(shorter->first, 3u);
    EXPECT_EQ(shorter->second, "first difference at line 3\n"
                               "expected:\n  3: c\n  4: d\n"
                               "actual:\n  (ends after line 2)\n");
}

} // namespace
