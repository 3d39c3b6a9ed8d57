// data/gfx/sprites.xml is written by tools/inventory/sprites.py and committed: the shipped file must be
// exactly what the script writes now, or a hand edit of the file is lost at the next run of the script (and
// a change to the script reaches the game only when someone remembers to run it).
#include "support/Harness.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string kSource = PLUMORA_SOURCE_DIR;

std::string contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first line where the two texts part, for a message that points at the edit.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream left(a), right(b);
    std::string l, r;
    for (int line = 1;; ++line) {
        const bool moreLeft = static_cast<bool>(std::getline(left, l));
        const bool moreRight = static_cast<bool>(std::getline(right, r));
        if (!moreLeft && !moreRight) return "none";
        if (!moreLeft || !moreRight || l != r)
            return "line " + std::to_string(line) + ": shipped \"" + l + "\", written \"" + r + "\"";
    }
}

TEST(SpritesScript, WritesExactlyTheShippedSpritesFile) {
    testing_support::TempDir work;
    const std::string written = work.file("sprites.xml");
    const std::string command = "python3 '" + kSource + "/tools/inventory/sprites.py' '" + written + "' > '" +
                                work.file("out.txt") + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << work.read("out.txt");
    const std::string shipped = contents(kSource + "/data/gfx/sprites.xml");
    ASSERT_FALSE(shipped.empty());
    EXPECT_TRUE(contents(written) == shipped)
        << "data/gfx/sprites.xml differs from what tools/inventory/sprites.py writes, first at "
        << firstDifference(shipped, contents(written));
}

} // namespace
