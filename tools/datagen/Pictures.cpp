// Pictures: every file named by the sprites file, the tile definitions and maps, and the art manifest.
#include "Generator.h"
#include "ImageFiles.h"
#include "Manifest.h"
#include "Paint.h"

#include <cairo.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>

namespace datagen {

const char* const kArtManifest = "gfx/art.xml";

namespace {

void drawPicture(Context& context, const PictureJob& job, const fs::path& output) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, job.width, job.height);
    cairo_t* cr = cairo_create(surface);
    // A rectangle listed twice (frames shared by framesets or sprites) is drawn once.
    std::set<std::tuple<int, int, int, int>> drawn;
    for (const FrameJob& frame : job.frames)
        if (drawn.insert({frame.x, frame.y, frame.w, frame.h}).second)
            paintFrame(cr, frame, job.cells, context.marks);
    cairo_destroy(cr);
    finishPicture(context, surface, output);
}

// Whether the pictures in the output were painted with the other setting of the debugging marks; the
// setting of this run is remembered beside them.
bool marksChanged(Context& context) {
    const fs::path stamp = context.out / "gfx" / ".marks";
    const char* const wanted = context.marks ? "on" : "off";
    std::string previous;
    if (std::ifstream in(stamp); in) std::getline(in, previous);
    if (previous == wanted) return false;
    if (prepareFolder(stamp, context.problems)) std::ofstream(stamp) << wanted << "\n";
    return true;
}

} // namespace

void addPictureJobs(Context& context, JobList& jobs) {
    const fs::path artFile = context.source / kArtManifest;
    const Art art = readArt(artFile, context.problems);
    auto all = std::make_shared<std::map<std::string, PictureJob>>();
    const fs::path spritesFile = context.source / "gfx" / "sprites.xml";
    if (fs::exists(spritesFile))
        addSpritePictures(spritesFile, art, *all, context.unplacedSprites, context.problems);
    addMapPictures(context.source / "maps", art, *all, context.problems);
    for (const PictureJob& picture : art.pictures)
        if (!all->count(picture.file)) (*all)[picture.file] = picture;

    // Every picture depends on the generator, the art manifest and the files that name pictures.
    std::vector<fs::path> inputs = {artFile, spritesFile};
    std::error_code ec;
    if (fs::is_directory(context.source / "maps", ec))
        for (const auto& entry : fs::recursive_directory_iterator(context.source / "maps", ec))
            if (entry.path().extension() == ".xml") inputs.push_back(entry.path());
    fs::file_time_type newest = std::max(newestOf(inputs), context.toolTime);
    if (marksChanged(context)) newest = fs::file_time_type::max();

    for (auto& [file, job] : *all) {
        if (job.width <= 0 || job.height <= 0) continue;
        const fs::path output = context.out / "gfx" / file;
        if (upToDate(output, newest)) {
            ++context.skipped;
            continue;
        }
        const PictureJob* picture = &job;
        jobs.push_back([&context, picture, output, all] {
            if (prepareFolder(output, context.problems)) drawPicture(context, *picture, output);
        });
    }
}

} // namespace datagen
