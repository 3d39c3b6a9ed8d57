#pragma once
// What the generator draws: every picture named by the sprites file, the tileset pictures and
// backgrounds named by the level files, and the pictures the art manifest lists by itself, each with
// the look the art manifest gives it.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace datagen {

class Problems;

// The look of a thing. Only `family` is required; every painter reads the rest as it needs.
struct Style {
    std::string family;  // which painter draws it
    std::string shape;   // a variant inside the family
    std::string colour;  // base colour, "#rrggbb"
    std::string accent;  // second colour
    std::string text;    // words painted on the thing; "{frameset}" stands for the frameset's name
    std::string label;   // "name" (default): short sprite name; "corner": small, top left; "none"
    std::string build;   // figures: "man", "woman", "bigman", "bigwoman", "child", "female", "male"
    std::string icon;    // a symbol drawn in the middle
    bool tinted = false; // the game tints it: paint light and neutral so the tint reads
};

// A rule gives a style to every frame whose sprite and frameset names match its patterns ("*" stands
// for any run of characters, "?" for any one; an empty frameset pattern matches every frameset).
struct ArtRule {
    std::string sprite;
    std::string frameset;
    Style style;
};

// One rectangle of a picture and what it shows.
struct FrameJob {
    std::string sprite;
    std::string frameset;
    int index = 0; // within its frameset
    int count = 1; // frames of its frameset
    int x = 0, y = 0, w = 0, h = 0;
    Style style;
};

// What a background shows in a cell of the map, from the cell's tile: its name and whether it is walkable.
enum CellLook : unsigned char { kWall, kFloor, kWindow, kDoor, kCarpet };

// One picture file: its size and every rectangle drawn into it.
struct PictureJob {
    std::string file; // relative to data/gfx, as the data names it
    int width = 0;
    int height = 0;
    std::vector<FrameJob> frames;
    // Backgrounds: the walking layer of the map that uses it, 25 x 19 cells (see CellLook); empty when
    // unknown.
    std::vector<unsigned char> cells;
};

struct Art {
    std::vector<ArtRule> rules;
    std::vector<PictureJob> pictures; // pictures no sprite names
    Style tileStyle;
    Style backgroundStyle;
    Style fallback; // for sprites no rule matches

    // The first rule matching the sprite and frameset, or nullptr.
    const Style* find(const std::string& sprite, const std::string& frameset) const;
};

bool matchesPattern(const std::string& pattern, const std::string& text);

// Reads the art manifest; problems are reported and leave the manifest partly read.
Art readArt(const std::filesystem::path& path, Problems& problems);

// Adds the pictures named by the sprites file, one job per picture file, sized to hold every frame.
// Sprites no rule places are listed in `unplaced`.
void addSpritePictures(const std::filesystem::path& spritesFile, const Art& art,
                       std::map<std::string, PictureJob>& jobs, std::vector<std::string>& unplaced,
                       Problems& problems);

// Adds the tileset pictures of the tile definition files and the backgrounds of the map files found
// under the maps folder.
void addMapPictures(const std::filesystem::path& mapsFolder, const Art& art,
                    std::map<std::string, PictureJob>& jobs, Problems& problems);

} // namespace datagen
