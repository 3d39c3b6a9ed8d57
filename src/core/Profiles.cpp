#include "Profiles.h"

#include "Logger.h"
#include "Options.h"

#include <KPaths.h>

namespace {

// The reader took at most 14 characters a read, the line feed counted.
constexpr size_t kReadLength = 14;

const char* const kDefaultProfiles = "player1\r\nplayer2\r\nplayer3\r\nplayer4\r\nplayer5\r\nplayer6";

// Splits the text into the pieces the reader got: at most 14 characters, a piece ending after a line feed.
std::vector<std::string> readPieces(const std::string& text) {
    std::vector<std::string> pieces;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t newline = text.find('\n', pos);
        size_t lineEnd = newline == std::string::npos ? text.size() : newline + 1;
        size_t end = std::min(lineEnd, pos + kReadLength);
        pieces.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return pieces;
}

// Reads the file, creating it with the default content first when it cannot be read.
bool readOrCreate(const std::string& path, const std::string& defaults, std::string& text) {
    if (KFile::readText(path, text)) return true;
    return KFile::writeAtomic(path, defaults) && KFile::readText(path, text);
}

std::string upToZero(const std::string& s) {
    size_t zero = s.find('\0');
    return zero == std::string::npos ? s : s.substr(0, zero);
}

std::string nativePath(const std::string& path) {
    return KPaths::toNative(path);
}

void writeOrDie(const std::string& path, const std::string& bytes) {
    if (!KFile::writeAtomic(path, bytes)) fatalExit("Can't open " + nativePath(path), -1);
}

// Both new texts of the pair, put in place before either file changes: a start that finds it finishes the
// change, so a kill between the two files' renames cannot leave a list and a last profile that disagree.
// The list's length in decimal, a line feed, the list, then the last profile to the end.
std::string encodePending(const std::string& list, const std::string& last) {
    return std::to_string(list.size()) + "\n" + list + last;
}

bool decodePending(const std::string& bytes, std::string& list, std::string& last) {
    const size_t newline = bytes.find('\n');
    if (newline == std::string::npos || newline == 0 || newline > 9) return false;
    size_t length = 0;
    for (size_t i = 0; i < newline; ++i) {
        if (bytes[i] < '0' || bytes[i] > '9') return false;
        length = length * 10 + static_cast<size_t>(bytes[i] - '0');
    }
    if (length > bytes.size() - newline - 1) return false;
    list = bytes.substr(newline + 1, length);
    last = bytes.substr(newline + 1 + length);
    return true;
}

// The text as KFile::readText gives it: a CR before a line feed belongs to the line end.
std::string asReadText(const std::string& bytes) {
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] != '\r' || i + 1 == bytes.size() || bytes[i + 1] != '\n') text += bytes[i];
    return text;
}

} // namespace

int CProfileManager::load() {
    names.clear();
    activeIndex = -1;
    const std::string listPath = userFilePath("profiles.txt");
    const std::string lastPath = userFilePath("lastprofile.txt");
    const std::string pendingPath = userFilePath(kPendingFileName);
    // A change of the pair that a kill interrupted is finished first. Its texts are read as the files
    // would give them; should the files not take them now, the change stays pending for the next start.
    std::string pending, text, lastText;
    const bool finishing = KFile::readAll(pendingPath, pending) && decodePending(pending, text, lastText);
    if (finishing) {
        if (KFile::writeAtomic(listPath, text) && KFile::writeAtomic(lastPath, lastText))
            KFile::removeDurably(pendingPath);
        text = asReadText(text);
        lastText = asReadText(lastText);
    } else {
        // Not a change of ours (a stray file of that name): the pair on disk stands.
        if (KFile::exists(pendingPath)) KFile::removeDurably(pendingPath);
        if (!readOrCreate(listPath, kDefaultProfiles, text)) return -1;
    }
    for (const std::string& piece : readPieces(text)) {
        if (names.size() >= kMaxProfiles) break;
        // Every line feed is a terminator: a name ends at the first one.
        std::string name = upToZero(piece);
        size_t newline = name.find('\n');
        if (newline != std::string::npos) name.resize(newline);
        names.push_back(name);
    }

    if (!finishing && !readOrCreate(lastPath, "player1", lastText)) return -1;
    // The last read wins, its line end included: a name stored with a line end matches no profile.
    std::string last;
    for (const std::string& piece : readPieces(lastText)) {
        last = upToZero(piece);
        CLogger::getInstance()->log("ACTIVEPROFILE:" + last + ".");
    }
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == last) activeIndex = static_cast<int32_t>(i);
    if (activeIndex == -1)
        fatalExit("Last active profile doesn't match any profile, someone played with files", -1);
    CLogger::getInstance()->log("Posledni profil je:" + signedIntToString(activeIndex));
    return 0;
}

std::string CProfileManager::activeProfileName() const {
    if (activeIndex < 0 || static_cast<size_t>(activeIndex) >= names.size())
        fatalExit("AktiviProfil not found:(", -1);
    return names[static_cast<size_t>(activeIndex)];
}

std::string CProfileManager::activeProfileFolder() const {
    if (activeIndex < 0 || static_cast<size_t>(activeIndex) >= names.size())
        fatalExit("AktiviProfil not found:(", -1);
    return signedIntToString(activeIndex);
}

void CProfileManager::SetAktivniProfil(const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            setActiveProfileAt(static_cast<int32_t>(i));
            return;
        }
    }
    fatalExit("SetAktivniProfil: Profile not found:(", -1);
}

void CProfileManager::setActiveProfileAt(int32_t position) {
    if (position < 0 || static_cast<size_t>(position) >= names.size())
        fatalExit("SetAktivniProfil: Profile not found:(", -1);
    activeIndex = position;
    writeOrDie(userFilePath("lastprofile.txt"), names[static_cast<size_t>(position)]);
    reloadSettings();
}

void CProfileManager::save() {
    std::string list;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) list += "\r\n";
        list += names[i];
    }
    const std::string listPath = userFilePath("profiles.txt");
    const std::string lastPath = userFilePath("lastprofile.txt");
    const std::string pendingPath = userFilePath(kPendingFileName);
    const std::string last = activeProfileName();
    // The two files change as a pair: a list whose names no longer hold the last profile would end every
    // later start. Once the pending change is in place, a kill at any moment leaves the new pair (the next
    // start finishes it); before that, the old one.
    std::string oldList;
    const bool hadList = KFile::readAll(listPath, oldList);
    if (!KFile::writeAtomic(pendingPath, encodePending(list, last)))
        fatalExit("Can't open " + nativePath(listPath), -1);
    if (!KFile::writeAtomic(listPath, list)) {
        KFile::removeDurably(pendingPath);
        fatalExit("Can't open " + nativePath(listPath), -1);
    }
    if (!KFile::writeAtomic(lastPath, last)) {
        // The program ends here: the old pair goes back as it was. Should the list not go back, the
        // pending change stays and the next start finishes it instead.
        const bool listBack = hadList ? KFile::writeAtomic(listPath, oldList) : KFile::remove(listPath);
        if (listBack) KFile::removeDurably(pendingPath);
        fatalExit("Can't open " + nativePath(lastPath), -1);
    }
    KFile::removeDurably(pendingPath);
}

void CProfileManager::resetProfile(const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) clearProfileFiles(static_cast<int32_t>(i));
    save();
    reloadSettings();
}

void CProfileManager::resetProfileAt(int32_t position) {
    if (position < 0 || static_cast<size_t>(position) >= names.size()) return;
    clearProfileFiles(position);
    save();
    reloadSettings();
}

bool CProfileManager::isNameTaken(const std::string& name) const {
    for (const std::string& n : names)
        if (n == name) return true;
    return false;
}

bool CProfileManager::renameProfileAt(int32_t position, const std::string& name) {
    if (position < 0 || static_cast<size_t>(position) >= names.size()) return false;
    // An empty name would be dropped by the reader and leave lastprofile.txt matching nothing.
    if (name.empty() || isNameTaken(name)) return false;
    names[static_cast<size_t>(position)] = name;
    save();
    return true;
}

void CProfileManager::clearProfileFiles(int32_t position) {
    std::string folder = userFolderPath() + "\\" + signedIntToString(position) + "\\";
    // The readers find these files without regard to letter case ("Save.dat" copied from Windows): delete
    // what they would read, until nothing of that name is left.
    for (const char* file : {"audio.cfg", "video.cfg", "save.dat"})
        while (KFile::remove(KPaths::makeFilePath(folder + file))) {
        }
    names[static_cast<size_t>(position)] = "player" + signedIntToString(position + 1);
}

void CProfileManager::reloadSettings() {
    std::string folder = userFolderPath() + "\\" + activeProfileFolder() + "\\";
    CAudioOptions::getInstance()->loadFrom(KPaths::makeFilePath(folder + "audio.cfg"));
    CAudioOptions::getInstance()->apply();
    CVideoOptions::getInstance()->loadFrom(KPaths::makeFilePath(folder + "video.cfg"));
    CVideoOptions::getInstance()->apply();
}
