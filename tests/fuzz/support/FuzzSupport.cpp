/*
 * Prepares a fuzzing process and gives the targets their files. LLVMFuzzerInitialize runs
 * initProcess() before the target's setUp(), so that setUp() finds the dummy drivers, the program
 * folder and the throwing fatal handler in place. The user folder set there is what clinicFolder()
 * and clearClinic() work on later. A failed write ends the process, while a failed read gives an
 * empty string.
 */
#include "support/FuzzSupport.h"

#include <KGraphic.h>
#include <KPaths.h>
#include <KWindow.h>
#include <core/GameContext.h>
#include <core/Logger.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace fuzzing {

namespace {
const std::string kSeparator = "\n#---\n";

// Leaves by throwing, so the stack unwinds out of the game's code up to survives().
[[noreturn]] void throwFatal(const std::string& message, int code) {
    throw FatalExit(message, code);
}

std::string makeTempFolder(const char* prefix) {
    // mkdtemp overwrites the six X's in place, so this must be a writable string; afterwards it
    // holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    return pattern;
}

// Empty until initProcess() fills it, so clinicFolder() is of use only after that.
std::string& userFolder() {
    static std::string path;
    return path;
}
} // namespace

TempFolder::TempFolder() : path_(makeTempFolder("plumora-fuzz-")) {}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error code keeps a failed removal from throwing out of a destructor.
    fs::remove_all(path_, ec);
}

void initProcess() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    setFatalHandler(&throwFatal);
    // The executable lies in the build folder, beside the generated data/, as the game's does.
    KPaths::initModulePath();
    // Kept for the process: libFuzzer ends it with exit(), which runs this destructor.
    static TempFolder user;
    // Set before the loop below, which builds its paths through clinicFolder().
    userFolder() = user.path();
    ::setenv("XDG_DATA_HOME", user.path().c_str(), 1);
    for (int i = 0; i < 6; ++i)
        fs::create_directories(clinicFolder() + "/" + std::to_string(i));
}

std::string scratchFile(const std::string& name) {
    // Kept for the process: libFuzzer ends it with exit(), which runs this destructor.
    static TempFolder scratch;
    // The same name gives the same path each time, so a new input overwrites the last one.
    return scratch.file(name);
}

void openGameWindow() {
    if (!gameWindow) {
        gameWindow = KRenderer::createWindow(0, 0);
        if (!gameWindow || !gameWindow->createGameWindow(800, 600, 32, true, "Plumora")) {
            std::fprintf(stderr, "no headless window\n");
            std::abort();
        }
    }
    if (!sharedGraphic) sharedGraphic = KRenderer::createGraphic();
}

std::string clinicFolder() {
    return userFolder() + "/clinic";
}

void clearClinic() {
    std::error_code ec;
    // Only files go: the folders are made once per process and must outlast each input. If the
    // clinic folder can't be opened, ec takes the error and the loop doesn't run.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(clinicFolder(), ec))
        if (!entry.is_directory()) fs::remove(entry.path(), ec);
}

void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open is at its end at once, so a missing file and an empty one look
    // alike.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string dataFile(const std::string& gamePath) {
    return readFile(KPaths::makeFilePath(gamePath));
}

void writeSeed(const std::string& folder, const std::string& name, const std::string& bytes) {
    writeFile(folder + "/" + name, bytes);
}

std::vector<std::string> splitInput(const uint8_t* data, size_t size, size_t count) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> pieces;
    size_t from = 0;
    // Stops one piece short of count, leaving later separators in the last piece: with count 2,
    // "a", "b" and "c" joined by separators give "a" and then "b", separator, "c".
    while (pieces.size() + 1 < count) {
        const size_t at = input.find(kSeparator, from);
        if (at == std::string::npos) break;
        pieces.push_back(input.substr(from, at - from));
        from = at + kSeparator.size();
    }
    pieces.push_back(input.substr(from));
    // Pads with empty strings when the input had too few separators.
    pieces.resize(count);
    return pieces;
}

// A separator inside any piece but the last would make splitInput() cut there.
std::string joinPieces(const std::vector<std::string>& pieces) {
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i)
        out += (i ? kSeparator : "") + pieces[i];
    return out;
}

} // namespace fuzzing

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::initProcess();
    fuzzing::setUp();
    if (const char* folder = std::getenv("PLUMORA_FUZZ_SEEDS")) {
        fs::create_directories(folder);
        fuzzing::writeSeeds(folder);
        // Ends before any input is run; exit() still destroys the static temporary folders.
        std::exit(0);
    }
    return 0;
}
