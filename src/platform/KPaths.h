#pragma once
#include <string>
#include <vector>

// Program folder, data paths and the user's folder. Game code builds paths with "\" as the Parts do;
// everything that opens a file normalises them here.
class KPaths {
public:
    // Learns the program folder (the executable's folder) and starts the clock.
    static void initModulePath();
    // Test seam: use another program folder (for example the build tree holding data/).
    static void setModulePath(const std::string& folder);
    // Test seam: a program folder that initModulePath keeps (a whole run of the game on a program folder of
    // the test's own); an empty folder lets initModulePath learn the executable's folder again.
    static void pinModulePath(const std::string& folder);
    static const std::string& modulePath();

    // "data\gfx\Foo.PNG" -> "<program folder>/data/gfx/foo.png". A relative path is made absolute from the
    // program folder; an absolute one only gets its separators changed. When the exact name does not exist,
    // each component is looked up without regard to letter case; when nothing matches, the exact name is
    // returned (so the caller's open fails as it would have).
    static std::string makeFilePath(const std::string& path);

    // The user's documents folder of the game: $XDG_DATA_HOME, else ~/.local/share (no trailing separator).
    static std::string getUserFolder();

    // "\" -> "/" and nothing else; for paths the game opens without makeFilePath.
    static std::string toNative(const std::string& path);
};

// Small file helpers every reader and writer of the game uses (paths may use "\").
namespace KFile {
// Reads the whole file; false when it cannot be opened.
bool readAll(const std::string& path, std::string& out);
// Reads a text file: a CR before a line feed belongs to the line end, so files written on Windows read
// the same as ours. False when it cannot be opened.
bool readText(const std::string& path, std::string& out);
// Writes the bytes to a temporary file in the same folder, flushes, closes and renames it over path.
// False (and the old file untouched) when any step fails.
bool writeAtomic(const std::string& path, const std::string& bytes);
// Appends the bytes to the end of the file (created when missing) and closes it again. False, with nothing
// written, when it cannot be opened; the write fault below fails it too.
bool append(const std::string& path, const std::string& bytes);
// Test seam: told the path and bytes of every file writeAtomic has put in place, and of every append
// (nullptr: nobody).
using WriteObserver = void (*)(const std::string& path, const std::string& bytes);
void setWriteObserver(WriteObserver observer);
// Test seam: a write whose target path (with "/") the fault names fails after its temporary file was
// written, as on a full disk; the old file stays and the temporary goes. Tests run as root, where file
// permissions stop nothing. nullptr: no fault.
using WriteFault = bool (*)(const std::string& path);
void setWriteFault(WriteFault fault);
// The moments of an atomic write (and of a remove) that a kill can fall between: the temporary file is
// complete and closed but not yet in place; it has been renamed over the target; the target's folder has
// been synced, so the rename survives a power loss; a file has been removed.
enum class FileStep { TemporaryWritten, Renamed, FolderSynced, Removed };
// Test seam: told the target path (with "/") at each of those moments (nullptr: nobody). A test throws from
// it to stop the program there as a kill would: nothing of the write runs after it, and what it left on
// disk stays.
using StepObserver = void (*)(const std::string& path, FileStep step);
void setStepObserver(StepObserver observer);
bool exists(const std::string& path);
// Deletes a file; false when it did not exist or could not be deleted.
bool remove(const std::string& path);
// Deletes a file and syncs its folder, so the file does not come back after a power loss. False when it
// did not exist or could not be deleted.
bool removeDurably(const std::string& path);
// Deletes what killed atomic writes of files of these names left in folder: "<name>.XXXXXX", the name in
// any letter case (a write goes to the name the readers found) and six letters or digits after it, regular
// files only. Anything else in the folder stays. The number of files deleted.
int removeLeftoverTemporaries(const std::string& folder, const std::vector<std::string>& names);
} // namespace KFile

// The Windows folder call the start-up uses: true when the folder was created, false otherwise (also when
// it already exists). The security attributes are ignored.
bool CreateDirectoryA(const char* path, void* securityAttributes);
