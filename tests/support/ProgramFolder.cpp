/*
 * Builds a data folder out of symbolic links into the build tree and the fixtures, with real
 * directories only where the content has to differ: data, maps and each folder under maps.
 */
#include "support/ProgramFolder.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace testing_support {

void writeDataSetProgram(const TempDir& dir, const std::vector<std::string>& levels) {
    const fs::path built = fs::path(buildDir()) / "data";
    const fs::path fixtures = fs::path(testDataDir()) / "levels";
    const fs::path data = fs::path(dir.path()) / "data";
    fs::create_directories(data / "maps");
    // maps is left out because it must be a real directory here; through a link, the later writes
    // would land in the build tree.
    for (const fs::directory_entry& entry : fs::directory_iterator(built))
        if (entry.path().filename() != "maps")
            fs::create_symlink(entry.path(), data / entry.path().filename());
    std::string list = "<?xml version=\"1.0\"?>\n";
    for (const std::string& name : levels)
        list += "<level name=\"" + name + "\"/>\n";
    for (const fs::directory_entry& entry : fs::directory_iterator(built / "maps")) {
        const fs::path target = data / "maps" / entry.path().filename();
        if (!entry.is_directory()) {
            fs::create_symlink(entry.path(), target);
            continue;
        }
        fs::create_directories(target);
        // A fixture wins over a file of the same name (one left in the build tree by an older data set).
        for (const fs::directory_entry& file : fs::directory_iterator(entry.path()))
            if (file.path().filename() != "levellist.xml" && !fs::exists(fixtures / file.path().filename()))
                fs::create_symlink(file.path(), target / file.path().filename());
        // create_symlink throws when the name exists, so the loop above has to leave out the names
        // the fixtures bring.
        for (const fs::directory_entry& file : fs::directory_iterator(fixtures))
            fs::create_symlink(file.path(), target / file.path().filename());
        // The build's own list was not linked above, as this write would follow the link and
        // overwrite it.
        dir.write("data/maps/" + entry.path().filename().string() + "/levellist.xml", list);
    }
}

} // namespace testing_support
