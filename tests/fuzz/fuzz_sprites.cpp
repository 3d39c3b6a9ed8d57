// sprites.xml, read into the sprite collection as the start-up reads it; what it accepted is then used as
// the entities use it: each template copied, every frameset made current and its frames drawn.
#include "support/FuzzSupport.h"

#include <KGraphic.h>
#include <KWindow.h>
#include <core/GameContext.h>
#include <engine/Sprite.h>

#include <algorithm>
#include <memory>

namespace fuzzing {

void setUp() {
    openGameWindow();
}

void writeSeeds(const std::string& folder) {
    writeSeed(folder, "sprites.xml", dataFile("data\\gfx\\sprites.xml"));
    // One sprite of each way of loading: held in memory, low quality, smooth, a frameset that plays once.
    writeSeed(
        folder, "small.xml",
        "<?xml version=\"1.0\"?>\n<kolekce>\n"
        " <sprite name=\"A\" file=\"data\\gfx\\spr_empty.png\" holdInMemory=\"1\">\n"
        "  <frameset name=\"STAND\" repeatAnimation=\"0\">\n"
        "   <frameB name=\"0\" x=\"0\" y=\"0\" w=\"8\" h=\"8\" delay=\"100\" bX=\"0\" bY=\"6\" bW=\"8\" "
        "bH=\"2\" sortY=\"7\" aX=\"0\" aY=\"0\" aW=\"8\" aH=\"8\"/>\n"
        "  </frameset>\n </sprite>\n"
        " <sprite name=\"B\" file=\"data\\gfx\\spr_whiteparticle.png\" lowKvalita=\"1\" smooth=\"1\">\n"
        "  <frameset name=\"GO\"><frameB x=\"0\" y=\"0\" w=\"4\" h=\"4\" delay=\"20\"/>"
        "<frameB x=\"4\" y=\"0\" w=\"4\" h=\"4\" delay=\"20\"/></frameset>\n </sprite>\n</kolekce>\n");
}

} // namespace fuzzing

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = scratchFile("sprites.xml");
    writeFile(path, std::string(reinterpret_cast<const char*>(data), size));

    TSSpriteCollection collection("kolekce");
    survives([&] {
        collection.loadXml(path);
        // A damaged file may hold thousands of sprites: the first ones show what the reading made.
        for (size_t i = 0; i < std::min<size_t>(collection.count(), 64); ++i) {
            std::unique_ptr<TSSprite> copy = collection.createCopy(collection.at(i)->name());
            copy->x = 100;
            copy->y = 100;
            copy->playAll();
            for (size_t f = 0; f < std::min<size_t>(copy->framesetCount(), 8); ++f) {
                copy->setFramesetIndex(static_cast<int32_t>(f));
                for (int frame = 0; frame < 3; ++frame)
                    copy->draw(1.0f, -1, -1, -1, -1);
                copy->drawClipped(10, 10, 2, 2);
                copy->drawTinted(0.5f, 0.5f, 0.5f, 2.0f, -1, -1, -1, -1, 0.5f);
            }
        }
        gameWindow->flipBackBuffer(true, true);
    });
    return 0;
}
