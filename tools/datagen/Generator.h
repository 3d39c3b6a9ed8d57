#pragma once
// The steps of the generator. Each adds the work it needs to the list of jobs run in parallel;
// a job skips its output when that is already newer than everything it is made from.
#include "Jobs.h"

#include <cairo.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace datagen {

struct Context {
    fs::path source;               // the repository's data folder
    fs::path out;                  // the generated data folder
    fs::file_time_type toolTime{}; // when the generator itself was built
    Problems problems;
    std::atomic<int> written{0};
    std::atomic<int> skipped{0};
    std::vector<std::string> unplacedSprites;
    // Debugging aid, off for the shipped pictures: each sprite's name and, in animated framesets, the
    // frame number painted over the art.
    bool marks = false;
};

using JobList = std::vector<std::function<void()>>;

// Writes a finished picture (the format follows the file name), counts it or reports why it failed, and
// frees the surface.
void finishPicture(Context& context, cairo_surface_t* surface, const fs::path& output);

// Files under data/ that drive the generator and are not copied into the output.
extern const char* const kArtManifest;   // relative to the data folder
extern const char* const kSoundManifest; // relative to the data folder

void addPictureJobs(Context& context, JobList& jobs);
void addFontJobs(Context& context, JobList& jobs);
void addSoundJobs(Context& context, JobList& jobs);
void addMovieJob(Context& context, JobList& jobs);
void copyHandWrittenFiles(Context& context);

} // namespace datagen
