// variables.xml, read by the entity factory as the start-up reads it, then every prototype registered over
// what it read (each one takes the records of its name), and one clone of each made as a level makes them.
#include "support/FuzzSupport.h"

#include <KPaths.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/MapEntity.h>
#include <engine/Sprite.h>
#include <registry/Prototypes.h>

#include <memory>
#include <vector>

namespace fuzzing {

namespace {
std::vector<uint16_t> typeIds;
} // namespace

void setUp() {
    spriteCollection = new TSSpriteCollection("kolekce");
    spriteCollection->loadXml(KPaths::makeFilePath("data\\gfx\\sprites.xml"));
    // The type ids to clone, from the game's own registration.
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    factory->loadVariables();
    registerPrototypes(*factory);
    for (uint32_t id = 0; id <= 0xFFFF; ++id)
        if (factory->hasPrototypeByTypeId(static_cast<uint16_t>(id)))
            typeIds.push_back(static_cast<uint16_t>(id));
    CMapEntitiesFactory::deleteInstance();
}

void writeSeeds(const std::string& folder) {
    writeSeed(folder, "variables.xml", dataFile("data\\variables.xml"));
    writeSeed(folder, "small.xml",
              "<?xml version=\"1.0\"?>\n<variables>\n <entity name=\"PLAYER\" speed=\"2.5\" />\n"
              " <entity name=\"POSTEL1\" price=\"-1\" unknown=\"x\"/>\n</variables>\n");
}

} // namespace fuzzing

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = scratchFile("variables.xml");
    writeFile(path, std::string(reinterpret_cast<const char*>(data), size));

    survives([&] {
        CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
        factory->loadVariables(path);
        registerPrototypes(*factory);
        for (uint16_t id : typeIds)
            factory->createEntityByTypeId(id);
    });
    CMapEntitiesFactory::deleteInstance();
    return 0;
}
