/*
 * Turns a scenario's script into single steps in frame order, and reports where two event logs
 * part. parseScenario hands the text to a Parser, which takes it line by line: directives fill the
 * scenario's settings, and other lines go to step(), which takes click, drag and key apart. The
 * small readers each cut their piece off the front of the current line, so the order of their
 * calls is the order of words in the script. Any mistake ends the parse with a ScenarioError that
 * names the script line. describe() and firstDifference() serve the run afterwards, for its log
 * and for the comparison with the stored one.
 */
#include "Scenario.h"

#include <KInput.h>

#include <algorithm>
#include <charconv>
#include <sstream>

namespace replay {

namespace {

const char* buttonName(int button) {
    return button == K_BUTTON_RIGHT ? "right" : button == K_BUTTON_MIDDLE ? "middle" : "left";
}

// Returns -1 for a character that is no hex digit, which unescape() uses to recognise a complete
// "\xHH".
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "\r", "\n", "\t", "\\" and "\xHH" (any byte, such as those of a save.dat) in a user file's content.
std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        // "\x41" gives 4 * 16 + 1 = 65, the letter A. Without two hex digits after it, the x is
        // treated like any other escaped character below: the backslash goes and the x stays.
        if (text[i + 1] == 'x' && i + 3 < text.size() && hexDigit(text[i + 2]) >= 0 &&
            hexDigit(text[i + 3]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 2]) * 16 + hexDigit(text[i + 3]));
            i += 3;
            continue;
        }
        const char c = text[++i];
        out += c == 'r' ? '\r' : c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return out;
}

// Holds the place in one script: the line number and the part of that line not read yet. The
// number only counts up, so each text gets its own Parser.
class Parser {
public:
    Parser(std::string name) : name(std::move(name)) {}

    Scenario parse(const std::string& text) {
        Scenario scenario;
        scenario.name = name;
        std::istringstream in(text);
        std::string raw;
        int lastFrame = -1;
        bool quit = false;
        while (std::getline(in, raw)) {
            ++line;
            // getline leaves the "\r" of a Windows line ending, which would otherwise stick to the
            // last word.
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            rest = raw;
            const std::string word = next();
            if (word.empty() || word[0] == '#') continue;
            if (quit) fail("nothing may follow quit");
            if (word == "seed") {
                scenario.seed = static_cast<unsigned>(number("a seed"));
                done();
            } else if (word == "levels") {
                for (std::string level = next(); !level.empty() && level[0] != '#'; level = next())
                    scenario.levels.push_back(level);
                if (scenario.levels.empty()) fail("levels needs at least one level name");
            } else if (word == "userfile") {
                const std::string path = next();
                if (path.empty()) fail("userfile needs a path");
                // The content runs to the end of the line, so a '#' in it is content and not a
                // comment. It may be empty.
                scenario.userFiles.emplace_back(path, unescape(remainder()));
            } else {
                // The first word is already cut off the line, so it is passed along. A misspelt
                // directive ends up here too and fails as not being a number.
                const int frame = number("a frame number or a directive", word);
                if (frame < 0) fail("frames count from 0");
                if (frame < lastFrame)
                    fail("frame " + word + " comes after frame " + std::to_string(lastFrame));
                lastFrame = frame;
                quit = step(frame, scenario.steps);
            }
        }
        if (!quit) fail("the scenario must end with a quit step");
        // A drag reaches into later frames: order by frame, keeping the script's order within one.
        std::stable_sort(scenario.steps.begin(), scenario.steps.end(),
                         [](const Step& a, const Step& b) { return a.frame < b.frame; });
        // Only a drag can outlast the quit: one begun at frame 10 over 5 frames ends at 15, after
        // a quit at 12. The line number is set back to the drag's line, since reading has already
        // reached the end of the script.
        if (scenario.steps.back().kind != Step::Quit) {
            line = scenario.steps.back().line;
            fail("this step comes after the quit");
        }
        return scenario;
    }

private:
    // Reads one step; true when it was the quit.
    bool step(int frame, std::vector<Step>& steps) {
        const std::string action = next();
        // Every step made from one script line gets that line's number, so a later failure can
        // point to it.
        auto add = [&](Step::Kind kind, int f, int x = 0, int y = 0, int value = 0, std::string text = "") {
            Step s;
            s.frame = f;
            s.kind = kind;
            s.x = x;
            s.y = y;
            s.value = value;
            s.text = std::move(text);
            s.line = line;
            steps.push_back(std::move(s));
        };
        if (action == "move") {
            // Declarators are evaluated from left to right, so x is read before y; as arguments of
            // one call their order would not be fixed.
            const int x = number("x"), y = number("y");
            done();
            add(Step::Move, frame, x, y);
        } else if (action == "press" || action == "release" || action == "click") {
            const int x = number("x"), y = number("y");
            const int button = buttonOrLeft();
            done();
            if (action != "release") add(Step::Press, frame, x, y, button);
            if (action != "press") add(Step::Release, frame, x, y, button);
        } else if (action == "drag") {
            const int x1 = number("x1"), y1 = number("y1"), x2 = number("x2"), y2 = number("y2");
            const int frames = number("the number of frames");
            const int button = buttonOrLeft();
            done();
            // Checked before the moves below divide by it.
            if (frames < 1) fail("a drag takes at least one frame");
            add(Step::Press, frame, x1, y1, button);
            // A drag from x 100 to 200 over 4 frames, begun at frame 10, moves to 125, 150, 175
            // and 200 at frames 11 to 14. Multiplying before dividing keeps the fraction from
            // being cut to 0, and the last move lands exactly on the end point, where the release
            // follows in the same frame.
            for (int i = 1; i <= frames; ++i)
                add(Step::Move, frame + i, x1 + (x2 - x1) * i / frames, y1 + (y2 - y1) * i / frames);
            add(Step::Release, frame + frames, x2, y2, button);
        } else if (action == "key" || action == "keydown" || action == "keyup") {
            const std::string key = remainder();
            if (key.empty()) fail(action + " needs a key name");
            if (action != "keyup") add(Step::KeyDown, frame, 0, 0, 0, key);
            if (action != "keydown") add(Step::KeyUp, frame, 0, 0, 0, key);
        } else if (action == "text") {
            const std::string text = remainder();
            if (text.empty()) fail("text needs something to type");
            add(Step::Text, frame, 0, 0, 0, text);
        } else if (action == "wheel") {
            const int notches = number("notches");
            done();
            add(Step::Wheel, frame, 0, 0, notches);
        } else if (action == "level") {
            const int index = number("a level index");
            done();
            if (index < 0) fail("a level index is never negative");
            add(Step::Level, frame, 0, 0, index);
        } else if (action == "finish") {
            // The money is optional; without it the level ends with what it has.
            const std::string word = next();
            const bool given = !word.empty() && word[0] != '#';
            const int money = given ? number("money", word) : 0;
            // Without an amount the word just read was empty or opened a comment; done() would
            // then take the comment's second word for an extra one.
            if (given) done();
            add(Step::Finish, frame, 0, 0, money);
        } else if (action == "play") {
            done();
            add(Step::Play, frame);
        } else if (action == "quit") {
            done();
            add(Step::Quit, frame);
            return true;
        } else {
            fail(action.empty() ? "a frame needs a step" : "unknown step \"" + action + "\"");
        }
        return false;
    }

    // Cuts the next blank-separated word off the line; an empty string means the line is used up.
    std::string next() {
        const size_t start = rest.find_first_not_of(" \t");
        if (start == std::string::npos) {
            rest.clear();
            return "";
        }
        const size_t end = rest.find_first_of(" \t", start);
        std::string word = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        rest = end == std::string::npos ? "" : rest.substr(end);
        return word;
    }
    // The rest of the line without its leading blanks (a key name may hold a space: "Left Shift").
    std::string remainder() {
        const size_t start = rest.find_first_not_of(" \t");
        std::string text = start == std::string::npos ? "" : rest.substr(start);
        rest.clear();
        return text;
    }
    // Reads a whole int, from the given word or else from the line. Trailing characters as in
    // "12a", a leading '+' and values too large for an int all fail; negative numbers pass, so
    // callers that need a lower limit check it themselves.
    int number(const std::string& what, std::string word = "") {
        if (word.empty()) word = next();
        int value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (word.empty() || error != std::errc() || end != word.data() + word.size())
            fail("expected " + what + (word.empty() ? "" : ", not \"" + word + "\""));
        return value;
    }
    int buttonOrLeft() {
        const std::string word = next();
        if (word.empty() || word == "left") return K_BUTTON_LEFT;
        if (word == "right") return K_BUTTON_RIGHT;
        if (word == "middle") return K_BUTTON_MIDDLE;
        fail("unknown button \"" + word + "\"");
    }
    // Ends a line with a fixed number of words: only a comment may follow.
    void done() {
        const std::string extra = next();
        if (!extra.empty() && extra[0] != '#') fail("unexpected \"" + extra + "\"");
    }
    // Being noreturn, it lets buttonOrLeft() end without a return value.
    [[noreturn]] void fail(const std::string& message) const {
        throw ScenarioError(name + ".txt:" + std::to_string(line) + ": " + message);
    }

    std::string name;
    std::string rest;
    int line = 0;
};

} // namespace

// The replay run writes this text into its event log, so a changed wording makes the stored logs
// differ. A click shows as its press and its release.
std::string Step::describe() const {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    switch (kind) {
    case Move:
        return "move " + at;
    case Press:
        return "press " + at + " " + buttonName(value);
    case Release:
        return "release " + at + " " + buttonName(value);
    case KeyDown:
        return "keydown " + text;
    case KeyUp:
        return "keyup " + text;
    case Text:
        return "text " + text;
    case Wheel:
        return "wheel " + std::to_string(value);
    case Level:
        return "level " + std::to_string(value);
    case Finish:
        return "finish " + std::to_string(value);
    case Play:
        return "play";
    case Quit:
        return "quit";
    }
    return "?";
}

Scenario parseScenario(const std::string& name, const std::string& text) {
    return Parser(name).parse(text);
}

std::optional<std::pair<size_t, std::string>> firstDifference(const std::vector<std::string>& expected,
                                                              const std::vector<std::string>& actual,
                                                              size_t context) {
    size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    if (at == expected.size() && at == actual.size()) return std::nullopt;
    auto side = [&](const char* title, const std::vector<std::string>& lines) {
        std::string out = std::string(title) + ":\n";
        if (at >= lines.size()) out += "  (ends after line " + std::to_string(lines.size()) + ")\n";
        for (size_t i = at; i < lines.size() && i < at + context; ++i)
            out += "  " + std::to_string(i + 1) + ": " + lines[i] + "\n";
        return out;
    };
    return std::make_pair(at + 1, "first difference at line " + std::to_string(at + 1) + "\n" +
                                      side("expected", expected) + side("actual", actual));
}

} // namespace replay
