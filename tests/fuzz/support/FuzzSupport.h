#pragma once
// What every fuzz target shares: SDL's dummy drivers, the program folder beside the executable (where the
// build put the generated data set), a per-user folder of its own, and the game's fatal exit turned into
// an exception that the target catches. A fatal exit is how the game answers a file it cannot use, so it
// is an expected outcome, never a finding.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace fuzzing {

struct FatalExit : std::runtime_error {
    FatalExit(const std::string& message, int code) : std::runtime_error(message), code(code) {}
    int code;
};

// Once per process, from LLVMFuzzerInitialize: headless drivers, the fatal exit as a throw, the program
// folder, and XDG_DATA_HOME pointed at a fresh folder holding the clinic folders the entry point makes.
void initProcess();

// A scratch folder under $TMPDIR, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A file of the process's scratch folder, where a target puts each input for the game to read: made on first
// use, removed with everything in it at the end.
std::string scratchFile(const std::string& name);

// For targets that draw what they read: the headless game window and the shared picture object the kit draws
// with, made once per process and never deleted, as the game's (the kit's textures go with the process).
// Ends the process when there is no window to be had.
void openGameWindow();

// The per-user "clinic" folder of this process (with "/").
std::string clinicFolder();
// Removes every file of the clinic folder and of its profile folders "0" to "5", so that one input never
// sees what an earlier one wrote.
void clearClinic();

// Writes bytes to path (its folders made as needed); a failure ends the process, as the fuzzer cannot go
// on without its files.
void writeFile(const std::string& path, const std::string& bytes);

// Several files in one input: the pieces between separator lines "\n#---\n". Always `count` pieces: the
// missing ones are empty, the text after the last separator stays in the last piece.
std::vector<std::string> splitInput(const uint8_t* data, size_t size, size_t count);
// The other way round, for writing seeds.
std::string joinPieces(const std::vector<std::string>& pieces);

// The whole file (empty when it cannot be read), and a file of the program folder by the game's own path
// ("data\gfx\sprites.xml").
std::string readFile(const std::string& path);
std::string dataFile(const std::string& gamePath);

// What each target defines. setUp runs once per process, after initProcess. writeSeeds fills the folder
// with the target's first inputs: files of the generated data set and files the game's own writers make;
// the support runs it instead of fuzzing when PLUMORA_FUZZ_SEEDS names a folder.
void setUp();
void writeSeeds(const std::string& folder);
// One seed file of the folder.
void writeSeed(const std::string& folder, const std::string& name, const std::string& bytes);

// Runs fn and swallows the game's fatal exit; true when fn returned normally.
template <class Fn> bool survives(Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const FatalExit&) {
        return false;
    }
}

} // namespace fuzzing
