// Replays: each scenario under tests/replay/scenarios runs the whole program headless (entry point, start-up,
// the frame loop on the fake 20 ms clock, shutdown) with its steps done at their frames, and the event log
// of the run must equal the stored one under tests/replay/expected. With PLUMORA_RECORD_REPLAYS=1 the logs
// are written there instead (scripts/record-replays.sh).
#include "Scenario.h"
#include "support/DayPlayer.h"
#include "support/Harness.h"
#include "support/ProgramFolder.h"

#include <KGraphic.h>
#include <KInput.h>
#include <KMouse.h>
#include <KPaths.h>
#include <KWindow.h>
#include <app/Entry.h>
#include <app/GameApp.h>
#include <core/EventLog.h>
#include <core/Timing.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <ward/LevelGame.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string replayDir() {
    return std::string(PLUMORA_SOURCE_DIR) + "/tests/replay";
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

bool recording() {
    const char* value = std::getenv("PLUMORA_RECORD_REPLAYS");
    return value && std::string(value) == "1";
}

// Every scenario file's name without ".txt", sorted.
std::vector<std::string> scenarioNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(replayDir() + "/scenarios", ec))
        if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// One run of the program with the scenario's steps; returns the event log, each line prefixed by when it
// happened: "start" (the start-up), the frame number, or "end" (the shutdown, and the exit code last).
class ReplayRun {
public:
    explicit ReplayRun(const replay::Scenario& scenario) : scenario(scenario) {}
    ~ReplayRun() {
        CEventLog::setSink({});
        CGameApp::frameObserver = nullptr;
        CGameApp::stepObserver = nullptr;
        KPaths::pinModulePath("");
        // The kit window lives until the process ends in the game.
        delete gameWindow;
        gameWindow = nullptr;
        KPaths::setModulePath(testing_support::buildDir());
    }

    std::vector<std::string> run() {
        // As in a fresh process: no sprite collection, no factory (other tests of this process made them),
        // and a mouse that nothing has moved or pressed.
        KMouse::reset();
        delete spriteCollection;
        spriteCollection = nullptr;
        CMapEntitiesFactory::deleteInstance();

        // Windowed unless the scenario says otherwise: a headless full screen only costs time.
        writeUserFile("clinic/0/video.cfg", "FULLSCREEN 0\r\n");
        for (const auto& [path, content] : scenario.userFiles)
            writeUserFile(path, content);
        // The start-up looks for its program folder itself: a scenario's level lists hold it to theirs.
        if (!scenario.levels.empty()) {
            testing_support::writeDataSetProgram(program, scenario.levels);
            KPaths::pinModulePath(program.path());
        }

        CEventLog::setSink([this](const std::string& line) { add(line); });
        CGameApp::stepObserver = [this](const std::string& step) {
            if (step == "delete game states") phase = "end";
        };
        CGameApp::frameObserver = [this] { frame(); };
        const int code = runGame();
        phase = "end";
        add("exit " + std::to_string(code));
        return log;
    }

private:
    void writeUserFile(const std::string& path, const std::string& content) {
        const fs::path file = fs::path(user.path()) / path;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

    void add(std::string line) {
        replaceAll(line, user.path(), "<user>");
        replaceAll(line, testing_support::buildDir(), "<program>");
        replaceAll(line, program.path(), "<program>");
        char when[8];
        std::snprintf(when, sizeof when, "%5s", phase.c_str());
        log.push_back(std::string(when) + " " + line);
    }

    void frame() {
        phase = std::to_string(++frameNumber);
        if (frameNumber == 0) std::srand(scenario.seed);
        while (next < scenario.steps.size() && scenario.steps[next].frame == frameNumber) {
            player.reset();
            perform(scenario.steps[next++]);
        }
        if (player) player->act();
        // A step the game never reaches (the loop ended early) leaves the rest undone and shows in the log;
        // a loop that goes on past the quit is stopped.
        if (next == scenario.steps.size() && frameNumber > scenario.steps.back().frame + 100) {
            ADD_FAILURE() << "the game did not end after the quit step";
            gameWindow->setQuit(true);
        }
    }

    void perform(const replay::Step& step) {
        add("> " + step.describe());
        KWindow* window = gameWindow;
        switch (step.kind) {
        case replay::Step::Move:
            window->injectMouseMove(step.x, step.y);
            break;
        case replay::Step::Press:
        case replay::Step::Release:
            window->injectMouseButton(step.value, step.kind == replay::Step::Press, step.x, step.y);
            break;
        case replay::Step::KeyDown:
        case replay::Step::KeyUp:
            if (!window->injectKey(step.text.c_str(), step.kind == replay::Step::KeyDown))
                ADD_FAILURE() << scenario.name << ".txt:" << step.line << ": no key named \"" << step.text
                              << "\"";
            break;
        case replay::Step::Text:
            window->injectText(step.text);
            break;
        case replay::Step::Wheel:
            window->injectWheel(step.value);
            break;
        case replay::Step::Level:
            gameApp->setPendingLevel(static_cast<int16_t>(step.value));
            break;
        case replay::Step::Finish:
            if (CLevel_Game* level = gameApp->level()) {
                if (step.value != 0) level->addMoney(step.value);
                level->setFinished(true);
            } else {
                ADD_FAILURE() << scenario.name << ".txt:" << step.line << ": no level to finish";
            }
            break;
        case replay::Step::Play: {
            // The test player's gestures go through the window as the scripted ones do, and show in the
            // log as the steps they are.
            DayPlayer::Hand hand;
            hand.move = [this](int x, int y) {
                add("> move " + std::to_string(x) + " " + std::to_string(y));
                gameWindow->injectMouseMove(x, y);
            };
            hand.button = [this](bool down, int x, int y) {
                const std::string at = std::to_string(x) + " " + std::to_string(y);
                add(std::string("> ") + (down ? "press " : "release ") + at + " left");
                gameWindow->injectMouseButton(K_BUTTON_LEFT, down, x, y);
            };
            player = std::make_unique<DayPlayer>([] { return gameApp->level(); }, std::move(hand));
            break;
        }
        case replay::Step::Quit:
            window->injectQuit();
            break;
        }
    }

    const replay::Scenario& scenario;
    testing_support::TempUserFolder user;
    // The program folder of a scenario with its own level lists (empty otherwise).
    testing_support::TempDir program;
    // From a play step to the next step, the test player has the mouse.
    std::unique_ptr<DayPlayer> player;
    testing_support::FakeClock clock{1000, 20};
    std::vector<std::string> log;
    std::string phase = "start";
    int frameNumber = -1;
    size_t next = 0;
};

class Replay : public testing::TestWithParam<std::string> {};

TEST_P(Replay, EventLogMatchesTheStoredOne) {
    const std::string name = GetParam();
    replay::Scenario scenario;
    try {
        scenario = replay::parseScenario(name, readFile(replayDir() + "/scenarios/" + name + ".txt"));
    } catch (const replay::ScenarioError& e) {
        FAIL() << e.what();
    }
    const std::vector<std::string> actual = ReplayRun(scenario).run();

    const std::string expectedPath = replayDir() + "/expected/" + name + ".log";
    if (recording()) {
        ASSERT_FALSE(HasFailure()) << "the run went wrong: " << expectedPath << " not recorded";
        std::string text;
        for (const std::string& line : actual)
            text += line + "\n";
        std::ofstream(expectedPath, std::ios::binary) << text;
        std::printf("recorded %s (%zu lines)\n", expectedPath.c_str(), actual.size());
        return;
    }
    ASSERT_TRUE(fs::exists(expectedPath))
        << "no stored log " << expectedPath << "; record it with scripts/record-replays.sh " << name;
    if (const auto difference = replay::firstDifference(splitLines(readFile(expectedPath)), actual))
        ADD_FAILURE() << name << ": the run's event log differs from " << expectedPath << "\n"
                      << difference->second
                      << "If the change of behaviour is intended, re-record with scripts/record-replays.sh "
                      << name;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Replay, testing::ValuesIn(scenarioNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string id = info.param;
                             for (char& c : id)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return id;
                         });

// Guards the discovery above: a missing folder would otherwise run no replay at all and pass.
TEST(ReplayFiles, EveryScenarioHasItsStoredLogAndEveryLogItsScenario) {
    const std::vector<std::string> scenarios = scenarioNames();
    EXPECT_GE(scenarios.size(), 2u) << "no scenarios under " << replayDir() << "/scenarios";
    std::vector<std::string> logs;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(replayDir() + "/expected", ec))
        if (entry.path().extension() == ".log") logs.push_back(entry.path().stem().string());
    std::sort(logs.begin(), logs.end());
    EXPECT_EQ(logs, scenarios);
    for (const std::string& name : scenarios)
        EXPECT_TRUE(
            std::all_of(name.begin(), name.end(),
                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }))
            << "scenario file names are letters, digits and '_': " << name;
}

} // namespace
