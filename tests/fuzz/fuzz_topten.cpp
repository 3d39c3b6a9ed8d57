// top10.bin, read by the high-score table as the start-up reads it. A table once written must read back
// and write again to the same bytes.
#include "support/FuzzSupport.h"

#include <KPaths.h>
#include <core/Options.h>
#include <core/TopTen.h>

#include <cstdlib>

namespace fuzzing {

void setUp() {}

void writeSeeds(const std::string& folder) {
    TempFolder scratch;
    CTopTenTable table;
    table.fillDefaults();
    table.save(scratch.file("top10.bin"));
    writeSeed(folder, "defaults", readFile(scratch.file("top10.bin")));
    table.entries = {{"", 0}, {std::string(60, 'x'), 4294967295u}, {"Dr. Quill", 1234}};
    table.save(scratch.file("top10.bin"));
    writeSeed(folder, "edges", readFile(scratch.file("top10.bin")));
}

} // namespace fuzzing

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    clearClinic();
    const std::string path = clinicFolder() + "/top10.bin";
    // An empty input stands for a missing file, which the game creates with its defaults.
    if (size > 0) writeFile(path, std::string(reinterpret_cast<const char*>(data), size));

    survives([&] {
        CTopTenTable table;
        table.load(KPaths::makeFilePath(userFilePath("top10.bin")));
        const std::string written = clinicFolder() + "/1/top10.bin";
        if (!table.save(written)) std::abort();
        const std::string first = readFile(written);
        CTopTenTable again;
        again.load(written);
        if (!again.save(written) || readFile(written) != first) std::abort();
    });
    return 0;
}
