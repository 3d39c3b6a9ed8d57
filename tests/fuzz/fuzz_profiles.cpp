// profiles.txt and lastprofile.txt, read by the profile manager as the start-up reads them; a list it
// accepted is then used as the profiles menu uses it: the active profile's settings, a save of both files
// and a second start on what was saved.
#include "support/FuzzSupport.h"

#include <core/Profiles.h>

#include <cstdlib>

namespace fuzzing {

void setUp() {}

void writeSeeds(const std::string& folder) {
    // What the game writes: the defaults of a first start, then a renamed profile made active.
    clearClinic();
    CProfileManager profiles;
    profiles.load();
    writeSeed(folder, "first-start",
              joinPieces({readFile(clinicFolder() + "/profiles.txt"),
                          readFile(clinicFolder() + "/lastprofile.txt")}));
    profiles.renameProfileAt(3, "Dr. Quill");
    profiles.setActiveProfileAt(3);
    writeSeed(folder, "renamed",
              joinPieces({readFile(clinicFolder() + "/profiles.txt"),
                          readFile(clinicFolder() + "/lastprofile.txt")}));
    // Files copied from Windows, and a list longer than the six folders.
    writeSeed(folder, "windows", joinPieces({"Anna\r\nBen\r\n", "Ben\r\n"}));
    writeSeed(folder, "seven", joinPieces({"a\nb\nc\nd\ne\nf\ng\n", "g"}));
    clearClinic();
}

} // namespace fuzzing

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> files = splitInput(data, size, 2);
    clearClinic();
    // An empty piece stands for a missing file, which the game creates with its defaults.
    if (!files[0].empty()) writeFile(clinicFolder() + "/profiles.txt", files[0]);
    if (!files[1].empty()) writeFile(clinicFolder() + "/lastprofile.txt", files[1]);

    survives([] {
        CProfileManager profiles;
        if (profiles.load() != 0) return;
        const int32_t active = profiles.activeIndex;
        profiles.activeProfileName();
        profiles.setActiveProfileAt(active);
        profiles.save();
        CProfileManager again;
        again.load();
        if (again.activeProfileName() != profiles.activeProfileName()) std::abort();
        again.renameProfileAt(active, "renamed");
        again.resetProfileAt(active);
    });
    return 0;
}
