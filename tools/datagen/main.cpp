// Builds the game's data set into the build tree: copies the hand-written files of data/ and generates
// the pictures, font pictures, sounds, music and logo movie from the manifests under data/.
#include "Generator.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

using namespace datagen;

namespace datagen {

void copyHandWrittenFiles(Context& context) {
    const fs::path skip[] = {context.source / kArtManifest, context.source / kSoundManifest};
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(context.source, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        if (std::find(std::begin(skip), std::end(skip), it->path()) != std::end(skip)) continue;
        const fs::path target = context.out / fs::relative(it->path(), context.source);
        if (upToDate(target, fs::last_write_time(it->path()))) {
            ++context.skipped;
            continue;
        }
        std::error_code copyError;
        fs::create_directories(target.parent_path(), copyError);
        fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, copyError);
        if (copyError)
            context.problems.report("cannot copy " + it->path().string() + ": " + copyError.message());
        else
            ++context.written;
    }
    if (ec) context.problems.report("cannot read " + context.source.string() + ": " + ec.message());
}

} // namespace datagen

int main(int argc, char** argv) {
    Context context;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--source") == 0 && i + 1 < argc)
            context.source = argv[++i];
        else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            context.out = argv[++i];
        else if (std::strcmp(argv[i], "--labels") == 0)
            context.marks = true;
    }
    if (context.source.empty() || context.out.empty()) {
        std::fprintf(stderr, "usage: datagen --source DATA_DIR --out OUT_DIR [--labels]\n");
        return 2;
    }
    std::error_code ec;
    // A new generator redraws everything it makes.
    context.toolTime = fs::last_write_time(fs::read_symlink("/proc/self/exe", ec), ec);
    if (ec) context.toolTime = fs::file_time_type::max() - std::chrono::hours(24 * 365);
    fs::create_directories(context.out, ec);

    copyHandWrittenFiles(context);
    JobList jobs;
    addPictureJobs(context, jobs);
    addFontJobs(context, jobs);
    addSoundJobs(context, jobs);
    addMovieJob(context, jobs);
    // Longest work first keeps the threads busy to the end: sounds and the movie take longest.
    std::reverse(jobs.begin(), jobs.end());
    runParallel(jobs, std::clamp(std::thread::hardware_concurrency(), 1u, 4u));

    for (const std::string& name : context.unplacedSprites)
        context.problems.note("no art rule for sprite " + name + "; drawn as a plain box");
    std::printf("datagen: %d files written, %d up to date, %d problems\n", context.written.load(),
                context.skipped.load(), context.problems.count());
    return context.problems.count() == 0 ? 0 : 1;
}
