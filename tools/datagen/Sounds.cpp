// Sound effects and music from the sound manifest, one Ogg Vorbis file per line:
//   file  kind  pitch  length  [words]        an effect: pitch in Hz, length in ms
//   file  speak pitch  speed   words...       spoken by espeak-ng (pitch 0..99, words a minute)
//   file  music tempo  instrument notes...    a looping tune, one beat per note
#include "Audio.h"
#include "Generator.h"

#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace datagen {

// Turns the manifest into queued jobs, one for each sound whose output is out of date. The
// manifest is parsed in full while jobs are being added, but audio is made and written only when a
// job runs. A job holds a pointer into the parsed lines, so the list is shared among the jobs and
// must not change once they are queued.
const char* const kSoundManifest = "sfx/sounds.txt";

namespace {

struct SoundLine {
    // Counts blank and comment lines too. It is also passed to synthesize, so moving an effect to
    // another line changes that argument.
    int lineNumber = 0;
    std::string file, kind;
    double pitch = 440;
    std::string third; // length, speed or instrument
    std::vector<std::string> rest;
};

std::vector<SoundLine> readSoundManifest(const fs::path& path, Problems& problems) {
    std::vector<SoundLine> lines;
    std::ifstream in(path);
    if (!in) {
        problems.report("cannot read the sound manifest " + path.string());
        return lines;
    }
    std::set<std::string> seen;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        std::istringstream words(text);
        SoundLine line;
        line.lineNumber = number;
        std::string pitch;
        // A blank line fails the extraction; a # counts as a comment even when indented, because
        // leading spaces are skipped.
        if (!(words >> line.file) || line.file[0] == '#') continue;
        if (!(words >> line.kind >> pitch >> line.third)) {
            problems.report(path.string() + ":" + std::to_string(number) +
                            ": needs file, kind, pitch and length");
            continue;
        }
        line.pitch = std::atof(pitch.c_str());
        for (std::string w; words >> w;)
            line.rest.push_back(w);
        // The first listing wins. Keeping both would queue two jobs writing the same output.
        if (!seen.insert(line.file).second) {
            problems.report(path.string() + ":" + std::to_string(number) + ": " + line.file +
                            " listed twice");
            continue;
        }
        lines.push_back(line);
    }
    return lines;
}

std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words)
        out += (out.empty() ? "" : " ") + w;
    return out;
}

void makeSound(Context& context, const SoundLine& line, const fs::path& output) {
    Audio audio;
    if (line.kind == "music") {
        audio = composeMusic(line.pitch, line.third, line.rest);
    } else if (line.kind == "speak") {
        fs::path scratch = output;
        // Appends to the whole name, so a.ogg gives a.ogg.wav.part beside the output, distinct for
        // each listed file.
        scratch += ".wav.part";
        if (!speak(joined(line.rest), int(line.pitch), std::atoi(line.third.c_str()), scratch, audio)) {
            // Failed speech is only noted, and the tone still goes through writeOgg under the
            // expected name.
            context.problems.note("espeak-ng could not speak " + line.file + "; a tone stands in");
            audio = synthesize("chime", 660, 400, unsigned(line.lineNumber));
        }
    } else {
        audio = synthesize(line.kind, line.pitch, std::atoi(line.third.c_str()), unsigned(line.lineNumber));
    }
    std::string error;
    if (!writeOgg(audio, output, error))
        context.problems.report(error);
    else
        ++context.written;
}

} // namespace

void addSoundJobs(Context& context, JobList& jobs) {
    const fs::path manifest = context.source / kSoundManifest;
    auto lines = std::make_shared<std::vector<SoundLine>>(readSoundManifest(manifest, context.problems));
    // One time covers the whole manifest, so editing a single line makes every older sound due
    // again.
    const fs::file_time_type newest = std::max(newestOf({manifest}), context.toolTime);
    for (const SoundLine& line : *lines) {
        const fs::path output = context.out / "sfx" / line.file;
        if (upToDate(output, newest)) {
            ++context.skipped;
            continue;
        }
        const SoundLine* l = &line;
        // Capturing lines looks redundant but keeps the vector behind l alive after this function
        // returns. The context is held by reference and must outlive the jobs.
        jobs.push_back([&context, l, output, lines] {
            if (prepareFolder(output, context.problems)) makeSound(context, *l, output);
        });
    }
}

} // namespace datagen
