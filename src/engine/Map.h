#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class KGraphic;

// The playfield as a grid of 25 x 19 cells of 32 x 32 pixels; cell index = row x 25 + column.
constexpr int kMapColumns = 25;
constexpr int kMapRows = 19;
constexpr int kMapCellCount = kMapColumns * kMapRows;
constexpr int kMapCellSize = 32;
constexpr int kTileDefinitionCount = 200;
// A cell whose penalty reaches this is not passable, whatever its tile says.
constexpr uint16_t kImpassablePenalty = 1000;

// A 32 x 32 rectangle of the tileset picture. Tiles are registered but never drawn: a level's picture is
// its background.
struct CMapTileSprite {
    std::string name;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = kMapCellSize;
    int32_t height = kMapCellSize;
};

struct CMapTileDefinition {
    // 1 = passable; any other value is not. A definition the file never sets stays impassable.
    uint8_t walkable = 0;
    uint8_t special = 0;
    std::string name;
    CMapTileSprite tileSprite;
    std::array<float, 5> attributes{};
};

struct CMapCell {
    // 0 is the empty tile for the collision pass.
    uint16_t tileId = 0;
    // Cost of stepping onto the cell, written by the entity collection from the entities standing on it.
    uint16_t penalty = 0;
    std::array<float, 5> attributes{};
};

struct CMapLayer {
    std::array<CMapCell, kMapCellCount> cells{};
};

// One level's tile map: where the doctor may walk, which tiles entities touch, and the level's background.
// Layer 0 is the walking layer.
class CMap {
public:
    CMap();

    // Both readers take a path the kit can open; missing files and attributes end the program.
    void loadTileDefinitions(const std::string& path);
    void load(const std::string& path);

    // False for a cell index of 475 or more and for a layer the map does not have (a map file without its
    // root keeps no layers, and the game goes on).
    bool isWalkable(size_t layerIndex, uint32_t cellIndex) const {
        if (cellIndex >= uint32_t(kMapCellCount) || layerIndex >= layerList.size()) return false;
        const CMapCell& cell = layerList[layerIndex].cells[cellIndex];
        if (cell.tileId >= kTileDefinitionCount) return false;
        return definitions[cell.tileId].walkable == 1 && cell.penalty < kImpassablePenalty;
    }
    void drawBackground(KGraphic* graphic) const;

    const std::array<CMapTileDefinition, kTileDefinitionCount>& tileDefinitions() const {
        return definitions;
    }
    const std::vector<CMapTileSprite>& tileSprites() const { return sprites; }
    std::vector<CMapLayer>& layers() { return layerList; }
    const std::vector<CMapLayer>& layers() const { return layerList; }
    CMapLayer& layer(size_t index) { return layerList[index]; }
    const CMapLayer& layer(size_t index) const { return layerList[index]; }
    bool hasLayer(size_t index) const { return index < layerList.size(); }

    int32_t tilesetPicture() const { return tileset; }
    int32_t backgroundPicture() const { return background; }

private:
    int32_t tileset = -1;
    int32_t background = -1;
    std::array<CMapTileDefinition, kTileDefinitionCount> definitions{};
    std::vector<CMapTileSprite> sprites;
    std::vector<CMapLayer> layerList;
};
