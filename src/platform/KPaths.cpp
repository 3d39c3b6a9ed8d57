/*
 * Turns the game's path names into paths on this system, and reads, writes and removes files.
 * KPaths keeps one module folder as the base for relative names and makeFilePath looks names up
 * there without regard to case. KFile only turns backslashes into slashes, so a caller that needs
 * the module folder or the case folding must pass the name through makeFilePath first. Writes go
 * to a temporary file that is then renamed over the target, and removeLeftoverTemporaries clears
 * what an interrupted write left behind. Optional hooks, shared by the whole process, watch these
 * steps or make a write fail.
 */
#include "KPaths.h"

#include "KClock.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::string& moduleFolder() {
    static std::string folder = ".";
    return folder;
}

bool& modulePinned() {
    static bool pinned = false;
    return pinned;
}

// Follows links, so a link whose target is gone counts as missing.
bool pathExists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

// Drops empty parts: /a//b/ gives a and b. The leading slash is lost too, and callers put it back.
std::vector<std::string> splitComponents(const std::string& p) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : p) {
        if (c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// Finds an entry of folder whose name equals name without regard to letter case.
bool findFolded(const std::string& folder, const std::string& name, std::string& found) {
    // An empty folder stands for the root, which is how the first component of a path arrives
    // here.
    DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir) return false;
    bool ok = false;
    while (dirent* e = ::readdir(dir)) {
        // When several entries differ only in case, the first one the directory lists wins.
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            ok = true;
            break;
        }
    }
    ::closedir(dir);
    return ok;
}

// Creates each level from the root down. Levels that exist already make mkdir fail, which is
// harmless, so the results are ignored.
void makeFolders(const std::string& path) {
    std::string cur;
    for (const std::string& part : splitComponents(path)) {
        cur += "/" + part;
        ::mkdir(cur.c_str(), 0755);
    }
}

} // namespace

void KPaths::initModulePath() {
    char buf[PATH_MAX];
    // readlink adds no terminator, so the string is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0 && !modulePinned()) {
        std::string exe(buf, static_cast<size_t>(n));
        size_t slash = exe.rfind('/');
        // Keeps the part before the last slash: /opt/game/run gives /opt/game.
        moduleFolder() = slash == std::string::npos ? "." : exe.substr(0, slash);
    }
    KClock::getMilliseconds();
}

void KPaths::setModulePath(const std::string& folder) {
    moduleFolder() = folder;
}

// A pinned folder is kept when initModulePath runs later. An empty argument lifts the pin but
// leaves the current folder in place.
void KPaths::pinModulePath(const std::string& folder) {
    modulePinned() = !folder.empty();
    if (!folder.empty()) moduleFolder() = folder;
}

const std::string& KPaths::modulePath() {
    return moduleFolder();
}

std::string KPaths::toNative(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string KPaths::makeFilePath(const std::string& path) {
    std::string native = toNative(path);
    if (native.empty() || native[0] != '/') {
        while (native.rfind("./", 0) == 0)
            native.erase(0, 2);
        native = moduleFolder() + "/" + native;
    }
    // An exact match is tried first, which saves reading directories and wins over an entry that
    // differs in case.
    if (pathExists(native)) return native;

    // Resolve component by component, folding case only where the exact name is missing.
    std::string resolved;
    for (const std::string& part : splitComponents(native)) {
        std::string exact = resolved + "/" + part;
        if (part == "." || part == ".." || pathExists(exact)) {
            resolved = exact;
            continue;
        }
        std::string found;
        // One missing part gives up the whole lookup, and the path comes back in the caller's
        // spelling rather than half resolved. With the folder /opt/game, Data\Intro.avi finds
        // data/intro.avi there, or returns /opt/game/Data/Intro.avi if there is no such entry.
        if (!findFolded(resolved, part, found)) return native;
        resolved += "/" + found;
    }
    return resolved.empty() ? native : resolved;
}

std::string KPaths::getUserFolder() {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored, as the XDG rules ask.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // An unset or empty HOME falls back to the user's passwd entry, and without one to /tmp.
        if (!home || !home[0]) {
            passwd* pw = ::getpwuid(::getuid());
            home = pw ? pw->pw_dir : "/tmp";
        }
        base = std::string(home) + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    // The documents folder always exists on the game's original platform; make sure ours does too.
    if (!pathExists(base)) makeFolders(base);
    return base;
}

bool KFile::readAll(const std::string& path, std::string& out) {
    FILE* f = std::fopen(KPaths::toNative(path).c_str(), "rb");
    if (!f) return false;
    out.clear();
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    std::fclose(f);
    return true;
}

// Turns CR LF into LF and keeps a lone CR: a\r\nb\r becomes a\nb\r. When the file cannot be
// opened, the output is left as it was.
bool KFile::readText(const std::string& path, std::string& out) {
    std::string bytes;
    if (!readAll(path, bytes)) return false;
    out.clear();
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        out += bytes[i];
    }
    return true;
}

namespace {
// A null hook is switched off. Hooks receive the path with its slashes already converted.
KFile::WriteObserver writeObserver = nullptr;
KFile::WriteFault writeFault = nullptr;
KFile::StepObserver stepObserver = nullptr;

void reachStep(const std::string& path, KFile::FileStep step) {
    if (stepObserver) stepObserver(path, step);
}

// save.dat gives the current folder, /save.dat the root, and /a/save.dat gives /a.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A rename or a removal changes the folder, not the file: it survives a power loss only once the folder
// itself is on disk.
bool syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// What mkstemp puts in place of its six X: letters and digits.
bool isTemporarySuffix(const char* suffix) {
    for (int i = 0; i < 6; ++i) {
        const char c = suffix[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}
} // namespace

void KFile::setStepObserver(StepObserver observer) {
    stepObserver = observer;
}

void KFile::setWriteFault(WriteFault fault) {
    writeFault = fault;
}

void KFile::setWriteObserver(WriteObserver observer) {
    writeObserver = observer;
}

// Until the rename, the target keeps its old content. Any failure before that removes the
// temporary file and returns false.
bool KFile::writeAtomic(const std::string& path, const std::string& bytes) {
    std::string target = KPaths::toNative(path);
    // The temporary file lies beside the target because rename works only within one file system.
    std::string tmp = target + ".XXXXXX";
    // mkstemp writes the chosen name into its argument, so it needs a writable, terminated buffer.
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    ::fchmod(fd, 0644);
    size_t done = 0;
    bool ok = true;
    // write may take only part of the bytes, so it goes on from where the last call stopped.
    while (done < bytes.size()) {
        ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(w);
    }
    // Asked after the bytes are written, so a forced failure takes the same cleanup path as a real
    // one.
    if (writeFault && writeFault(target)) ok = false;
    // The data must be on disk before the rename; otherwise a power loss could leave the new name
    // on a file without its content.
    if (ok && ::fsync(fd) != 0) ok = false;
    // Closes on failure too, so the descriptor is not leaked; a late write error can also show up
    // here.
    if (::close(fd) != 0) ok = false;
    if (ok) reachStep(target, FileStep::TemporaryWritten);
    if (ok && ::rename(name.data(), target.c_str()) != 0) ok = false;
    if (!ok) {
        ::unlink(name.data());
        return false;
    }
    reachStep(target, FileStep::Renamed);
    // The new file is in place whether or not the folder can be synced (some file systems refuse): that
    // only decides whether a power loss could still bring the old one back.
    if (syncFolder(folderOf(target))) reachStep(target, FileStep::FolderSynced);
    if (writeObserver) writeObserver(target, bytes);
    return true;
}

// Works on the file in place, so an append that fails midway may leave part of the bytes behind.
bool KFile::append(const std::string& path, const std::string& bytes) {
    const std::string target = KPaths::toNative(path);
    if (writeFault && writeFault(target)) return false;
    FILE* f = std::fopen(target.c_str(), "ab");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose flushes what is still buffered, so success is known only after it. It stands first in
    // the test so that the file is closed even after a short write.
    if (std::fclose(f) != 0 || !ok) return false;
    if (writeObserver) writeObserver(target, bytes);
    return true;
}

bool KFile::exists(const std::string& path) {
    return pathExists(KPaths::toNative(path));
}

bool KFile::remove(const std::string& path) {
    return ::unlink(KPaths::toNative(path).c_str()) == 0;
}

// Returns true once the name is gone; a folder that cannot be synced only means that the
// FolderSynced step is not reported.
bool KFile::removeDurably(const std::string& path) {
    const std::string target = KPaths::toNative(path);
    if (::unlink(target.c_str()) != 0) return false;
    reachStep(target, FileStep::Removed);
    if (syncFolder(folderOf(target))) reachStep(target, FileStep::FolderSynced);
    return true;
}

int KFile::removeLeftoverTemporaries(const std::string& folder, const std::vector<std::string>& names) {
    const std::string native = KPaths::toNative(folder);
    DIR* dir = ::opendir(native.c_str());
    if (!dir) return 0;
    // Names are collected first and removed after the listing, since removing entries during
    // readdir may disturb it.
    std::vector<std::string> leftovers;
    while (dirent* e = ::readdir(dir)) {
        const std::string entry = e->d_name;
        for (const std::string& name : names) {
            // Seven is the dot plus the six characters from mkstemp: save.dat has 8 characters, so
            // save.dat.Ab3xY9 with 15 fits. The length check also guarantees that
            // isTemporarySuffix has six characters to read.
            if (entry.size() != name.size() + 7 || entry[name.size()] != '.') continue;
            if (::strncasecmp(entry.c_str(), name.c_str(), name.size()) != 0) continue;
            if (isTemporarySuffix(entry.c_str() + name.size() + 1)) {
                leftovers.push_back(entry);
                break;
            }
        }
    }
    ::closedir(dir);
    int removed = 0;
    for (const std::string& entry : leftovers) {
        const std::string path = native + "/" + entry;
        struct stat st;
        // A link or a folder of that shape is not something our writer made.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // Adds 1 for each file really removed; one that cannot be removed is passed over.
        removed += ::unlink(path.c_str()) == 0;
    }
    if (removed > 0) syncFolder(native);
    return removed;
}

// Creates the last level only, and returns false when the folder already exists or its parent is
// missing.
bool CreateDirectoryA(const char* path, void* /*securityAttributes*/) {
    if (!path) return false;
    return ::mkdir(KPaths::toNative(path).c_str(), 0755) == 0;
}
