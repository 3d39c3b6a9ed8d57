// Builds the game's data set into the build tree: copies the hand-written files of data/.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::string source, out;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--source") == 0) source = argv[++i];
        else if (std::strcmp(argv[i], "--out") == 0) out = argv[++i];
    }
    if (source.empty() || out.empty()) {
        std::fprintf(stderr, "usage: datagen --source DATA_DIR --out OUT_DIR\n");
        return 2;
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    fs::copy(source, out, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::fprintf(stderr, "datagen: %s\n", ec.message().c_str());
        return 1;
    }
    return 0;
}
