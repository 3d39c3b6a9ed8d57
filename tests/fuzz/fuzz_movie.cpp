// The logo movie, opened, played and closed through the movie commands as the logo sequence sends them.
#include "support/FuzzSupport.h"

#include <KMovie.h>
#include <KPaths.h>

namespace fuzzing {

namespace {

uint32_t send(const std::string& command) {
    return mciSendStringA(command.c_str(), nullptr, 0, 0);
}
} // namespace

void setUp() {}

void writeSeeds(const std::string& folder) {
    writeSeed(folder, "vlogo.avi", dataFile("data\\gfx\\vlogo.avi"));
    writeSeed(folder, "colours.avi", readFile(std::string(PLUMORA_TEST_DATA_DIR) + "/movies/colours.avi"));
}

} // namespace fuzzing

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = scratchFile("vlogo.avi");
    writeFile(path, std::string(reinterpret_cast<const char*>(data), size));
    if (send("Open \"" + path + "\" Alias Movie") == 0) {
        send("Window Movie Handle 0");
        send("Play Movie Wait");
    }
    send("Close Movie");
    return 0;
}
