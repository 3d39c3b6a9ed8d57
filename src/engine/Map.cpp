/*
 * Reads the tile definitions and a level's layers from XML and draws the level's background.
 * loadTileDefinitions has to run before load, which copies the attributes of each placed tile out
 * of the definitions; cells read earlier would keep zeros. Walkability is not copied: isWalkable
 * looks it up by tile id at each call. Both pictures are held as handles from the picture cache,
 * with -1 for none. A second load appends its layers behind those already there.
 */
#include "Map.h"

#include "SurfaceManager.h"
#include "XmlReader.h"

#include <KPaths.h>
#include <core/Logger.h>

namespace {

// Tile ids index the 200 definitions; a larger one in a data file is rejected instead of read past the end.
uint16_t checkedTileId(const char* text) {
    // -1 becomes 65535 here, so the one upper-bound test below refuses it too; 199 is the last id
    // that passes.
    uint16_t id = static_cast<uint16_t>(xmlread::toInt(text));
    if (id >= kTileDefinitionCount) fatalExit("ID out of range near TILE tag!", -1);
    return id;
}

// Pictures of the map are registered with the picture cache: loaded on first draw, released at level end.
int32_t registerPicture(const std::string& file) {
    return int32_t(CSurfaceManager::getInstance()->add(KPaths::makeFilePath(file), true, false, false));
}

} // namespace

CMap::CMap() = default;

void CMap::loadTileDefinitions(const std::string& path) {
    TiXmlDocument document;
    xmlread::loadOrDie(document, path);
    const TiXmlElement* root = document.FirstChildElement("tiledef");
    // Without the root the definitions stay as they are, which on a fresh map means all
    // impassable.
    if (!root) return;

    const char* src = xmlread::required(root, "src", "NAME not found near TILESPRITE tag!");
    tileset = registerPicture(std::string("data\\gfx\\") + src);

    // Sprites are read before tiles, because the tile loop looks them up by name in this list.
    for (const TiXmlElement* e = root->FirstChildElement("tileSprite"); e;
         e = e->NextSiblingElement("tileSprite")) {
        CMapTileSprite sprite;
        sprite.name = xmlread::required(e, "name", "NAME not found near TILETSSprite tag!");
        sprite.x = static_cast<uint16_t>(
            xmlread::toInt(xmlread::required(e, "x", "X not found near TILETSSprite tag!")));
        sprite.y = static_cast<uint16_t>(
            xmlread::toInt(xmlread::required(e, "y", "Y not found near TILETSSprite tag!")));
        sprites.push_back(sprite);
    }

    for (const TiXmlElement* e = root->FirstChildElement("tile"); e; e = e->NextSiblingElement("tile")) {
        const char* name = xmlread::required(e, "name", "NAME not found near TILE tag!");
        const char* idText = xmlread::required(e, "id", "ID not found near TILE tag!");
        const char* walkable = xmlread::required(e, "walkable", "WALKABLE not found near TILE tag!");
        const char* special = xmlread::required(e, "special", "SPECIAL not found near TILE tag!");
        const char* spriteName = xmlread::required(e, "tileSprite", "TILESPRITE not found near TILE tag!");
        // Repeated ids share one slot, so the later element's values replace the earlier ones. A
        // sprite name that matches nothing leaves the slot's sprite as it was.
        CMapTileDefinition& definition = definitions[checkedTileId(idText)];
        definition.walkable = static_cast<uint8_t>(xmlread::toInt(walkable));
        definition.special = static_cast<uint8_t>(xmlread::toInt(special));
        definition.name = name;
        for (int i = 0; i < 5; ++i) {
            // Index 0 reads atribut1 and index 4 reads atribut5.
            std::string key = "atribut" + std::to_string(i + 1);
            definition.attributes[i] =
                static_cast<float>(xmlread::toDouble(xmlread::attribute(e, key.c_str())));
        }
        // Every sprite of that name is copied in turn, so the last of several equal names wins.
        for (const CMapTileSprite& sprite : sprites)
            if (sprite.name == spriteName) definition.tileSprite = sprite;
    }
}

void CMap::load(const std::string& path) {
    TiXmlDocument document;
    xmlread::loadOrDie(document, path);
    const TiXmlElement* root = document.FirstChildElement("map");
    if (!root) {
        CLogger::getInstance()->log("MAP tag not found! This is probably not the map file..");
        return;
    }
    if (const char* picture = xmlread::attribute(root, "background"))
        background = registerPicture(std::string("data\\gfx\\") + picture);

    for (const TiXmlElement* l = root->FirstChildElement("layer"); l; l = l->NextSiblingElement("layer")) {
        CMapLayer layer;
        // The fill comes before the single tiles, so a tile element overrides it at its cell. It
        // sets the id only; the attributes of a filled cell stay zero.
        if (const char* fill = xmlread::attribute(l, "bgtiles")) {
            uint16_t id = checkedTileId(fill);
            for (CMapCell& cell : layer.cells)
                cell.tileId = id;
        }
        for (const TiXmlElement* t = l->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
            const char* idText = xmlread::required(t, "id", "ID not found near TILE tag!");
            // A coordinate of -1 wraps to 65535, which puts the index far above the last cell,
            // 474, and so ends in the bounds test below.
            uint16_t x = static_cast<uint16_t>(
                xmlread::toInt(xmlread::required(t, "x", "X not found near TILE tag!")));
            uint16_t y = static_cast<uint16_t>(
                xmlread::toInt(xmlread::required(t, "y", "Y not found near TILE tag!")));
            // Only the index is tested: x 30, y 0 is column 5 of row 1.
            uint32_t index = uint32_t(y) * kMapColumns + x;
            if (index >= uint32_t(kMapCellCount)) fatalExit("Coordinates out of bounds!", -1);
            uint16_t id = checkedTileId(idText);
            layer.cells[index].tileId = id;
            // Copied by value: a later change to the definition does not reach this cell.
            layer.cells[index].attributes = definitions[id].attributes;
            CLogger::getInstance()->log("New tile");
        }
        // A layer without tile elements is kept too, so layer numbers follow the order of the
        // layer elements in the file.
        layerList.push_back(layer);
        CLogger::getInstance()->log("New layer");
    }
}

void CMap::drawBackground(KGraphic* graphic) const {
    // The picture cache draws with its own kit pictures; the picture object is the caller's.
    (void)graphic;
    // The drawn rectangle is as wide as the grid, 25 x 32 = 800; the grid's height, 19 x 32 = 608,
    // runs 8 pixels past it.
    if (background != -1)
        CSurfaceManager::getInstance()->drawPlain(uint32_t(background), SurfaceRect{0, 0, 800, 600}, 0, 0);
}
