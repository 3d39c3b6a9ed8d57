// Entities drawn through sprites and the picture cache into the headless window, read back pixel by pixel.
#include "EntityTestSupport.h"

#include <KGraphic.h>
#include <KPaths.h>
#include <KWindow.h>

#include <filesystem>

using namespace engine_test;

namespace {

// Drops the top byte, so that comparisons look at the colour alone.
uint32_t rgb(uint32_t v) {
    return v & 0xFFFFFFu;
}

// The sprite collection in use is a global pointer; the fixture remembers the previous one and
// puts it back. The entities are declared last and so are destroyed before the sprites and the
// window.
struct EntityPixelsTest : testing::Test {
    testing_support::TempDir programFolder;
    KWindow window;
    TSSpriteCollection sprites{"kolekce"};
    TSSpriteCollection* previous = spriteCollection;
    std::vector<std::unique_ptr<CMapEntity>> entities;

    void SetUp() override {
        // A program folder of our own whose data\gfx holds the test pictures.
        std::filesystem::create_directories(programFolder.path() + "/data/gfx");
        for (const char* file : {"engine_white.png", "engine_halves.png"})
            std::filesystem::copy_file(testing_support::testDataDir() + "/engine/" + file,
                                       programFolder.path() + "/data/gfx/" + file);
        // Set before anything is drawn, because the sprites name their pictures without a folder
        // and decode them on the first draw.
        KPaths::setModulePath(programFolder.path());
        ASSERT_TRUE(window.createGameWindow(800, 600, 32, true, "Plumora"));
        addSprite("WHITE", "engine_white.png", 8);
        addSprite("HALVES", "engine_halves.png", 16);
        spriteCollection = &sprites;
    }
    void TearDown() override {
        // The entities go while the collection they were made with is still the current one.
        entities.clear();
        spriteCollection = previous;
        KPaths::setModulePath(testing_support::buildDir());
    }

    // Makes a sprite with a single frame, width x 8 pixels, taken from the top-left corner of the
    // picture.
    void addSprite(const char* name, const char* file, int width) {
        auto sprite = std::make_unique<TSSprite>(name);
        auto fs = std::make_unique<TSFrameset>(file, "FRAMESET1", true, true, false, false, false);
        fs->addFrame(TSFrame("F", 0, 0, width, 8, 0, 0, 0, width, 8));
        sprite->addFrameset(std::move(fs));
        sprites.add(std::move(sprite));
    }
    // The list owns the entity; the returned pointer stays good while the list grows, since only
    // the owning pointers move.
    CMapEntity* make(const char* sprite, float x, float y) {
        entities.push_back(std::make_unique<TestThing>("TPIX", kThingType, 0, sprite));
        entities.back()->setPosition(x, y);
        return entities.back().get();
    }
    // Reads the whole window back on each call, row by row at 800 pixels a row. A position past
    // the end throws instead of reading other memory.
    uint32_t pixel(int x, int y) {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(window.readPixels(pixels));
        return rgb(pixels.at(static_cast<size_t>(y) * 800 + x));
    }
};

TEST_F(EntityPixelsTest, ATintStaysOnItsOwnEntityEvenWhenThePictureIsShared) {
    CMapEntity* tinted = make("WHITE", 10, 10);
    CMapEntity* plain = make("WHITE", 30, 10);
    tinted->setColor(0.0f, 1.0f, 0.0f, false);
    // The tinted entity is drawn first, so a tint left on the shared picture would show on the
    // plain one.
    tinted->draw(nullptr);
    plain->draw(nullptr);
    EXPECT_EQ(pixel(13, 13), 0x00FF00u);
    EXPECT_EQ(pixel(33, 13), 0xFFFFFFu) << "the tint was reset after its draw";
    EXPECT_TRUE(tinted->currentFrameset()->picture()->picture()->isLoaded()) << "decoded on the first draw";
}

TEST_F(EntityPixelsTest, ClipWidthShowsOnlyTheLeftPartOfTheFrame) {
    CMapEntity* halves = make("HALVES", 100, 50);
    // The first value is a percentage: half of 16 pixels leaves columns 100 to 107, the red half.
    halves->setClip(50, -1, -1, -1);
    halves->draw(nullptr);
    EXPECT_EQ(pixel(100, 52), 0xFF0000u);
    EXPECT_EQ(pixel(107, 52), 0xFF0000u);
    EXPECT_EQ(pixel(108, 52), 0x000000u) << "the blue half is cut away";
    EXPECT_EQ(pixel(115, 52), 0x000000u);

    CMapEntity* shifted = make("HALVES", 200, 50);
    // The third value cuts 8 pixels from the left, so drawing starts at column 208.
    shifted->setClip(-1, -1, 8, -1);
    shifted->draw(nullptr);
    EXPECT_EQ(pixel(207, 52), 0x000000u) << "the cut left edge leaves its place empty";
    EXPECT_EQ(pixel(208, 52), 0x0000FFu) << "the rest stays where it was";
}

TEST_F(EntityPixelsTest, ContentsAreDrawnOverTheirContainerByDepth) {
    CMapEntity* back = make("HALVES", 300, 100);
    entities.push_back(std::make_unique<TestThing>("TPIX", kThingType, 0, "WHITE"));
    // The list gives the entity up before the container receives it; otherwise TearDown would
    // delete it through the list as well.
    CMapEntity* front = entities.back().release();
    entities.pop_back();
    back->addEntity(front, false, true); // depth + 1: drawn after, on top
    // The white square now covers columns 304 to 311, leaving red visible to its left and blue to
    // its right.
    front->setRelativeX(4, false);
    back->draw(nullptr);
    EXPECT_EQ(pixel(302, 102), 0xFF0000u);
    EXPECT_EQ(pixel(305, 102), 0xFFFFFFu);
    EXPECT_EQ(pixel(313, 102), 0x0000FFu);
}

} // namespace
