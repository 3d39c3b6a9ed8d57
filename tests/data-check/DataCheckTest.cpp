// The generated data set in the build tree: every file the game reads by name exists and holds what
// the game takes from it.
#include "support/Harness.h"

#include "PictureFiles.h"

#include <core/GlyphTables.h>
#include <core/SoundTables.h>

#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;
using namespace data_check;

namespace {

std::string dataDir() {
    return testing_support::buildDir() + "/data";
}

// TinyXML returns null for a missing attribute, which must not reach a std::string. Missing and
// empty attributes therefore look the same to the callers.
std::string attr(const TiXmlElement* e, const char* name) {
    const char* v = e->Attribute(name);
    return v ? v : "";
}

// Paths in the data may use backslashes, which a POSIX file system would take as part of the file
// name.
std::string slashed(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

// Loads the sprite list afresh for each test. A failed assertion in SetUp keeps the test body from
// running, so the tests use root_ without checking it.
class DataSet : public testing::Test {
protected:
    void SetUp() override {
        doc_ = std::make_unique<TiXmlDocument>((dataDir() + "/gfx/sprites.xml").c_str());
        ASSERT_TRUE(doc_->LoadFile()) << doc_->ErrorDesc();
        root_ = doc_->FirstChildElement("kolekce");
        ASSERT_NE(root_, nullptr);
    }
    std::unique_ptr<TiXmlDocument> doc_;
    // Points into the tree owned by doc_ and is valid only as long as that document.
    const TiXmlElement* root_ = nullptr;
};

TEST_F(DataSet, SpritesHaveOneNameEachAndNeverAnEmptySpriteOrFrameset) {
    std::set<std::string> names;
    int sprites = 0;
    for (const TiXmlElement* s = root_->FirstChildElement("sprite"); s; s = s->NextSiblingElement("sprite")) {
        ++sprites;
        const std::string name = attr(s, "name");
        // Also catches a sprite with no name attribute at all.
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << "two sprites named " << name;
        EXPECT_NE(s->FirstChildElement("frameset"), nullptr) << name << " has no frameset";
        // Only frameB children count as frames; a frameset holding nothing but other elements
        // fails.
        for (const TiXmlElement* f = s->FirstChildElement("frameset"); f;
             f = f->NextSiblingElement("frameset"))
            EXPECT_NE(f->FirstChildElement("frameB"), nullptr)
                << name << "/" << attr(f, "name") << " has no frame";
    }
    // Without this, a list with no sprites would pass, because the loop would check nothing.
    EXPECT_GT(sprites, 0);
}

TEST_F(DataSet, EveryPictureOfTheSpritesExistsAndHoldsItsFrames) {
    // Sprites can share a picture, so each file is measured once and its size kept under the
    // slashed path.
    std::map<std::string, PictureSize> sizes;
    for (const TiXmlElement* s = root_->FirstChildElement("sprite"); s; s = s->NextSiblingElement("sprite")) {
        const std::string file = slashed(attr(s, "src"));
        if (!sizes.count(file)) {
            const auto size = pictureSize(dataDir() + "/gfx/" + file);
            // Stops the test, as there is no size to hold the frames against. The frame check
            // below carries on instead, so one run reports each frame that lies outside.
            ASSERT_TRUE(size.has_value()) << attr(s, "name") << ": " << file << " missing or unreadable";
            sizes[file] = *size;
        }
        const PictureSize& size = sizes[file];
        for (const TiXmlElement* f = s->FirstChildElement("frameset"); f;
             f = f->NextSiblingElement("frameset"))
            for (const TiXmlElement* fr = f->FirstChildElement("frameB"); fr;
                 fr = fr->NextSiblingElement("frameB")) {
                // A missing attribute reads as 0, since atoi gives 0 for an empty string.
                const int x = std::atoi(attr(fr, "x").c_str()), y = std::atoi(attr(fr, "y").c_str());
                const int w = std::atoi(attr(fr, "w").c_str()), h = std::atoi(attr(fr, "h").c_str());
                // The right and bottom edges are exclusive: a frame at x 40 with w 24 just fits a
                // picture 64 wide.
                EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= size.width && y + h <= size.height)
                    << attr(s, "name") << "/" << attr(f, "name") << "/" << attr(fr, "name")
                    << " lies outside " << file << " (" << size.width << " x " << size.height << ")";
            }
    }
}

TEST(DataSetSounds, EverySoundAndMusicFileIsOggVorbis) {
    // A set, because several keys can name the same file and each file needs reading once.
    std::set<std::string> files;
    for (const std::string& key : gameSoundKeys()) {
        const std::string file = soundFileName(key);
        // An empty name would make the path below point at the sfx folder itself.
        ASSERT_FALSE(file.empty()) << key;
        files.insert(file);
    }
    for (const MusicKey& music : gameMusicKeys())
        files.insert(music.file);
    // The sum 241 + 6 holds only while no music track shares a file with a sound. Adding or
    // removing a file in the tables means changing this number.
    EXPECT_EQ(files.size(), 247u); // 263 keys share 241 files, and six music tracks
    for (const std::string& file : files) {
        const std::string bytes = readFile(dataDir() + "/sfx/" + file);
        // An Ogg stream begins with the page marker OggS.
        EXPECT_TRUE(startsWith(bytes, "OggS")) << file << " missing or not Ogg";
    }
}

TEST(DataSetFonts, EveryGlyphLiesInsideItsFontPicture) {
    for (const FontTable& font : fontTables) {
        SCOPED_TRACE(font.pictureFile);
        const auto size = pictureSize(dataDir() + "/gfx/" + font.pictureFile);
        ASSERT_TRUE(size.has_value());
        // The glyph list has no length: a record with character 0 ends it, and a table without one
        // would be read past its end. Here x2 and y2 are the last pixels inside the glyph, hence
        // the strict comparison: a picture 256 wide allows x2 up to 255.
        for (const GlyphRecord* g = font.glyphs; g->character != 0; ++g)
            EXPECT_TRUE(g->x1 >= 0 && g->y1 >= 0 && g->x2 < size->width && g->y2 < size->height)
                << "glyph '" << char(g->character) << "'";
    }
}

// Pictures the game builds sprites for in code, with the frames it cuts from them, and the movie.
TEST(DataSetScreens, LogoAndLoadingPicturesHoldTheirFramesAndTheMovieIsAnAvi) {
    // These are least sizes, so a larger picture passes.
    struct Case {
        const char* file;
        int width, height;
    } cases[] = {
        {"vantor_logo_screen.jpg", 800, 600},
        {"ts_logo.jpg", 800, 600},
        {"loading.jpg", 800, 600},
        {"characters.png", 976, 658},
        {"loadinglogo.png", 334, 180},
        {"loadinglogofill.png", 251, 180},
    };
    for (const Case& c : cases) {
        const auto size = pictureSize(dataDir() + "/gfx/" + c.file);
        ASSERT_TRUE(size.has_value()) << c.file;
        EXPECT_GE(size->width, c.width) << c.file;
        EXPECT_GE(size->height, c.height) << c.file;
    }
    const std::string movie = readFile(dataDir() + "/gfx/vlogo.avi");
    // A RIFF header takes 12 bytes: the marker, a four-byte size and the form type at offset 8.
    // The length is asserted first because substr throws when it starts past the end.
    ASSERT_GE(movie.size(), 12u);
    EXPECT_TRUE(startsWith(movie, "RIFF"));
    EXPECT_EQ(movie.substr(8, 4), "AVI ");
}

// Tileset pictures and backgrounds named by the level files.
TEST(DataSetMaps, EveryTilesetAndBackgroundPictureExists) {
    // With ec given, a folder that cannot be opened yields an empty loop instead of an exception.
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dataDir() + "/maps", ec)) {
        // The map folders also hold text files, such as the intros of the days.
        if (entry.path().extension() != ".xml") continue;
        TiXmlDocument doc(entry.path().c_str());
        ASSERT_TRUE(doc.LoadFile()) << entry.path() << ": " << doc.ErrorDesc();
        std::string picture;
        // A tile definition names its picture in src, a map in background. With any other root
        // element the picture stays empty.
        if (const TiXmlElement* tiles = doc.FirstChildElement("tiledef"))
            picture = attr(tiles, "src");
        else if (const TiXmlElement* map = doc.FirstChildElement("map"))
            picture = attr(map, "background");
        // A file that names no picture is accepted; only a named one has to exist and be readable.
        if (!picture.empty()) {
            EXPECT_TRUE(pictureSize(dataDir() + "/gfx/" + slashed(picture)).has_value())
                << entry.path() << " names " << picture;
        }
    }
}

} // namespace
