/*
 * Reads the XML data files and works out which pictures have to be drawn, how large they are and
 * what goes in each rectangle. The art manifest is read first, because the sprite and map passes
 * take their styles from it. Those two passes fill one map of jobs keyed by picture file, so
 * sprites and tiles that share a file end up as frames of one job, whose size grows to hold them.
 * Paths are brought to forward slashes before they serve as keys. Unusable entries are mostly
 * reported and skipped, and reading goes on with the next.
 */
#include "Manifest.h"

#include "Jobs.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

namespace datagen {

namespace {

// The fallback stands in only for a missing attribute; one that is present but empty stays empty.
std::string attribute(const TiXmlElement* e, const char* name, const std::string& fallback = "") {
    const char* v = e->Attribute(name);
    return v ? std::string(v) : fallback;
}

// Numbers in the data files read like the game reads them: atoi, cut to 16 bits.
int number(const TiXmlElement* e, const char* name) {
    // A missing attribute reads as 0, and a large value wraps: "70000" becomes 70000 - 65536 =
    // 4464.
    const char* v = e->Attribute(name);
    return v ? int(short(std::atoi(v))) : 0;
}

// A missing label becomes "name", while label="" stays empty. Only the exact text "1" switches
// tinting on.
Style readStyle(const TiXmlElement* e) {
    Style s;
    s.family = attribute(e, "family");
    s.shape = attribute(e, "shape");
    s.colour = attribute(e, "colour");
    s.accent = attribute(e, "accent");
    s.text = attribute(e, "text");
    s.label = attribute(e, "label", "name");
    s.build = attribute(e, "build");
    s.icon = attribute(e, "icon");
    s.tinted = attribute(e, "tinted") == "1";
    return s;
}

std::string normalised(std::string file) {
    std::replace(file.begin(), file.end(), '\\', '/');
    return file;
}

// Grows the picture to the frame's right and bottom edges and never shrinks it: a frame at x 32
// that is 32 wide needs a width of at least 64.
void extend(PictureJob& job, const FrameJob& f) {
    job.width = std::max(job.width, f.x + f.w);
    job.height = std::max(job.height, f.y + f.h);
    job.frames.push_back(f);
}

} // namespace

bool matchesPattern(const std::string& pattern, const std::string& text) {
    // Iterative glob ('*' any run, '?' any one character): remember the last star and retry from one
    // character further.
    size_t p = 0, t = 0, star = std::string::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (star != std::string::npos) {
            // Lets the last star swallow one more character. With "*ab" on "aab", the first 'a'
            // matches and 'b' then fails on the second 'a', so matching restarts after the star at
            // index 1 and succeeds.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    // Stars left over match an empty run; any other character left in the pattern means no match.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// The first matching rule in manifest order wins, so narrow rules must stand before broad ones. An
// empty sprite or frameset pattern matches any name. The pointer leads into `rules` and holds only
// while that list is unchanged; null means that no rule fits.
const Style* Art::find(const std::string& sprite, const std::string& frameset) const {
    for (const ArtRule& r : rules) {
        if (!matchesPattern(r.sprite.empty() ? "*" : r.sprite, sprite)) continue;
        if (!r.frameset.empty() && !matchesPattern(r.frameset, frameset)) continue;
        return &r.style;
    }
    return nullptr;
}

Art readArt(const std::filesystem::path& path, Problems& problems) {
    Art art;
    // Set before loading, so a missing or broken manifest still returns styles that later steps
    // can use.
    art.fallback.family = "thing";
    art.fallback.label = "name";
    art.tileStyle.family = "tile";
    art.backgroundStyle.family = "background";
    TiXmlDocument doc(path.string().c_str());
    if (!doc.LoadFile()) {
        problems.report("cannot read the art manifest " + path.string() + ": " + doc.ErrorDesc());
        return art;
    }
    const TiXmlElement* root = doc.FirstChildElement("art");
    if (!root) {
        problems.report(path.string() + " has no <art> root");
        return art;
    }
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::string tag = e->ValueStr();
        if (tag == "rule") {
            ArtRule r{attribute(e, "sprite"), attribute(e, "frameset"), readStyle(e)};
            // The rule is kept even so, and still takes its place in the matching order.
            if (r.style.family.empty()) problems.report("art rule for '" + r.sprite + "' has no family");
            art.rules.push_back(r);
        } else if (tag == "picture") {
            PictureJob job;
            job.file = normalised(attribute(e, "file"));
            job.width = number(e, "width");
            job.height = number(e, "height");
            // A missing or negative count becomes 1, which also keeps the divisions below from
            // dividing by zero.
            const int columns = std::max(1, number(e, "columns"));
            const int rows = std::max(1, number(e, "rows"));
            // Sizes above 32767 have wrapped in number(), so those that turn negative are refused
            // here too.
            if (job.file.empty() || job.width <= 0 || job.height <= 0) {
                problems.report("art picture '" + job.file + "' needs file, width and height");
                continue;
            }
            const Style style = readStyle(e);
            const std::string stem = std::filesystem::path(job.file).stem().string();
            // Frames run row by row. With 3 columns in a picture 96 wide, frame 4 lies in column 1
            // of row 1, at x 32 and one frame height down.
            for (int i = 0; i < columns * rows; ++i) {
                FrameJob f;
                f.sprite = attribute(e, "name", stem);
                f.frameset = "FRAMESET1";
                f.index = i;
                f.count = columns * rows;
                f.w = job.width / columns;
                f.h = job.height / rows;
                f.x = (i % columns) * f.w;
                f.y = (i / columns) * f.h;
                f.style = style;
                job.frames.push_back(f);
            }
            art.pictures.push_back(job);
        } else if (tag == "tiles") {
            // Replaces the whole default style instead of merging into it, so the element must
            // name its own family; a later element of the same kind replaces an earlier one.
            art.tileStyle = readStyle(e);
        } else if (tag == "backgrounds") {
            art.backgroundStyle = readStyle(e);
        } else if (tag == "fallback") {
            art.fallback = readStyle(e);
        }
    }
    return art;
}

void addSpritePictures(const std::filesystem::path& spritesFile, const Art& art,
                       std::map<std::string, PictureJob>& jobs, std::vector<std::string>& unplaced,
                       Problems& problems) {
    TiXmlDocument doc(spritesFile.string().c_str());
    if (!doc.LoadFile()) {
        problems.report("cannot read " + spritesFile.string() + ": " + doc.ErrorDesc());
        return;
    }
    const TiXmlElement* root = doc.FirstChildElement("kolekce");
    if (!root) {
        problems.report(spritesFile.string() + " has no <kolekce> root");
        return;
    }
    // A set, so a sprite with many unmatched frames is listed once and the list comes out sorted.
    std::set<std::string> unplacedNames;
    for (const TiXmlElement* s = root->FirstChildElement("sprite"); s; s = s->NextSiblingElement("sprite")) {
        const std::string name = attribute(s, "name");
        const std::string file = normalised(attribute(s, "src"));
        if (name.empty() || file.empty()) {
            problems.report("a sprite without name or src in " + spritesFile.string());
            continue;
        }
        // Creates the job on first use; later sprites with the same src add their frames to it.
        PictureJob& job = jobs[file];
        job.file = file;
        for (const TiXmlElement* fs = s->FirstChildElement("frameset"); fs;
             fs = fs->NextSiblingElement("frameset")) {
            const std::string framesetName = attribute(fs, "name");
            // Counted in a pass of its own, because each frame stores the total of its frameset.
            int count = 0;
            for (const TiXmlElement* f = fs->FirstChildElement("frameB"); f;
                 f = f->NextSiblingElement("frameB"))
                ++count;
            int index = 0;
            for (const TiXmlElement* f = fs->FirstChildElement("frameB"); f;
                 f = f->NextSiblingElement("frameB")) {
                FrameJob frame;
                frame.sprite = name;
                frame.frameset = framesetName;
                // Advanced before the size check below, so a skipped frame still uses up its
                // number and the later ones keep their position in the file.
                frame.index = index++;
                frame.count = count;
                frame.x = number(f, "x");
                frame.y = number(f, "y");
                frame.w = number(f, "w");
                frame.h = number(f, "h");
                if (frame.w <= 0 || frame.h <= 0 || frame.x < 0 || frame.y < 0)
                    continue; // nothing to draw, and nothing the picture has to hold
                const Style* style = art.find(name, framesetName);
                if (!style) {
                    unplacedNames.insert(name);
                    style = &art.fallback;
                }
                frame.style = *style;
                extend(job, frame);
            }
        }
    }
    // Replaces whatever the caller's list held; the early returns above leave it untouched.
    unplaced.assign(unplacedNames.begin(), unplacedNames.end());
}

namespace {

struct TileDefinitions {
    std::string picture;
    std::map<int, unsigned char> lookById;
};

// Only the text is lowered, so `word` must be given in lower case. It may match inside a longer
// word.
bool mentions(std::string text, const char* word) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text.find(word) != std::string::npos;
}

// Windows, doors and carpets are told by their tile's name; anything else by whether it is walkable.
unsigned char lookOfTile(const TiXmlElement* tile) {
    // The space keeps a word from forming across the end of one name and the start of the other.
    const std::string name = attribute(tile, "name") + " " + attribute(tile, "tileSprite");
    const bool walkable = std::atoi(attribute(tile, "walkable", "0").c_str()) == 1;
    // The order decides: a name with both words is a window, and windows and doors ignore the
    // walkable flag. A carpet that cannot be walked on falls through to wall.
    if (mentions(name, "window")) return kWindow;
    if (mentions(name, "door")) return kDoor;
    if (walkable && (mentions(name, "carpet") || mentions(name, "rug"))) return kCarpet;
    return walkable ? kFloor : kWall;
}

// Reads the walkable flag of every tile id of a tile definition file (nothing when unreadable).
TileDefinitions readTileDefinitions(const std::filesystem::path& path) {
    TileDefinitions defs;
    TiXmlDocument doc(path.string().c_str());
    if (!doc.LoadFile()) return defs;
    const TiXmlElement* root = doc.FirstChildElement("tiledef");
    if (!root) return defs;
    defs.picture = normalised(attribute(root, "src"));
    // A repeated id keeps the look of its last tile.
    for (const TiXmlElement* t = root->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile"))
        defs.lookById[std::atoi(attribute(t, "id", "0").c_str())] = lookOfTile(t);
    return defs;
}

void addTileset(const std::filesystem::path& path, const TiXmlElement* root, const Art& art,
                std::map<std::string, PictureJob>& jobs) {
    const std::string file = normalised(attribute(root, "src"));
    if (file.empty()) return;
    // Several tiles may draw the same sprite; the |= marks it walkable as soon as one of them is,
    // whatever their order.
    std::map<std::string, bool> walkableBySprite;
    for (const TiXmlElement* t = root->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile"))
        walkableBySprite[attribute(t, "tileSprite")] |= std::atoi(attribute(t, "walkable", "0").c_str()) == 1;
    PictureJob& job = jobs[file];
    job.file = file;
    for (const TiXmlElement* s = root->FirstChildElement("tileSprite"); s;
         s = s->NextSiblingElement("tileSprite")) {
        FrameJob f;
        f.sprite = attribute(s, "name");
        // A sprite that no tile uses gets a fresh false entry here and so counts as blocked.
        f.frameset = walkableBySprite[f.sprite] ? "WALKABLE" : "BLOCKED";
        f.x = std::atoi(attribute(s, "x", "0").c_str());
        f.y = std::atoi(attribute(s, "y", "0").c_str());
        // The size is fixed at 32 by 32, as only the position is read from the file.
        f.w = 32;
        f.h = 32;
        f.style = art.tileStyle;
        if (f.x >= 0 && f.y >= 0) extend(job, f);
    }
    (void)path;
}

// The walking layer of a map as 475 cell looks, using the tile definitions its level names.
std::vector<unsigned char> cellLooks(const std::filesystem::path& mapFile, const TiXmlElement* mapRoot,
                                     const std::filesystem::path& mapsFolder) {
    // "cave_map.xml" leads to "cave_defs.xml" in the same folder. Another kind of name, or a
    // definition that cannot be read, gives an empty result, meaning that the layout is unknown.
    std::string stem = mapFile.stem().string();
    const std::string suffix = "_map";
    if (stem.size() <= suffix.size() || stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) != 0)
        return {};
    const std::filesystem::path defsFile =
        mapFile.parent_path() / (stem.substr(0, stem.size() - suffix.size()) + "_defs.xml");
    TiXmlDocument defsDoc(defsFile.string().c_str());
    if (!defsDoc.LoadFile()) return {};
    const TiXmlElement* root = defsDoc.FirstChildElement("leveldef");
    const TiXmlElement* level = root ? root->FirstChildElement("level") : nullptr;
    if (!level || !level->Attribute("tiledef")) return {};
    const TileDefinitions defs = readTileDefinitions(mapsFolder / normalised(attribute(level, "tiledef")));
    const TiXmlElement* layer = mapRoot->FirstChildElement("layer");
    if (!layer) return {};
    // 475 cells are 19 rows of 25. Each starts as the layer's background tile, and the listed
    // tiles then overwrite their own cells.
    std::vector<int> ids(475, std::atoi(attribute(layer, "bgtiles", "0").c_str()));
    for (const TiXmlElement* t = layer->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
        // Column 3 of row 2 is cell 2 * 25 + 3 = 53. A result outside 0..474 is dropped, which
        // keeps the write inside the vector.
        const int cell =
            std::atoi(attribute(t, "y", "0").c_str()) * 25 + std::atoi(attribute(t, "x", "0").c_str());
        if (cell >= 0 && cell < 475) ids[cell] = std::atoi(attribute(t, "id", "0").c_str());
    }
    std::vector<unsigned char> cells(475);
    for (int i = 0; i < 475; ++i) {
        // An id without a definition counts as wall, so unreadable tile definitions give a layout
        // of walls only.
        const auto it = defs.lookById.find(ids[i]);
        cells[i] = it != defs.lookById.end() ? it->second : static_cast<unsigned char>(kWall);
    }
    return cells;
}

} // namespace

void addMapPictures(const std::filesystem::path& mapsFolder, const Art& art,
                    std::map<std::string, PictureJob>& jobs, Problems& problems) {
    std::error_code ec;
    // A missing maps folder is no problem: there is simply nothing to add.
    if (!std::filesystem::is_directory(mapsFolder, ec)) return;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(mapsFolder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".xml") files.push_back(entry.path());
    std::sort(files.begin(), files.end()); // the same picture gets the same look on every run
    for (const std::filesystem::path& path : files) {
        TiXmlDocument doc(path.string().c_str());
        if (!doc.LoadFile()) {
            problems.report("cannot read " + path.string() + ": " + doc.ErrorDesc());
            continue;
        }
        if (const TiXmlElement* root = doc.FirstChildElement("tiledef")) {
            // Tilesets add to a job that may already exist, unlike the backgrounds below.
            addTileset(path, root, art, jobs);
        } else if (const TiXmlElement* root = doc.FirstChildElement("map")) {
            const std::string file = normalised(attribute(root, "background"));
            // The first map in sorted order that names a background settles its cells. A picture
            // that already has a job, from a sprite for instance, is left as it is, so the order
            // in which the passes run matters.
            if (file.empty() || jobs.count(file)) continue;
            PictureJob& job = jobs[file];
            job.file = file;
            FrameJob f;
            f.sprite = std::filesystem::path(file).stem().string();
            f.frameset = "FRAMESET1";
            f.w = 800;
            f.h = 600;
            f.style = art.backgroundStyle;
            // The frame starts at 0,0, so this makes the picture at least 800 by 600.
            extend(job, f);
            job.cells = cellLooks(path, root, mapsFolder);
        }
    }
}

} // namespace datagen
