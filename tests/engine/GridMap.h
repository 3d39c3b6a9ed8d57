#pragma once
// A tile map drawn as text, for tests: written as a tile definition file and a map file into a scratch
// folder and read back through the real readers. Cells outside the rows given are walls.
//   '#' wall (tile 2, not walkable)   'o' tile 3 with walkable 2 (not passable either)
//   anything else: floor (tile 1, walkable); letters mark cells that find() looks up.
#include "support/Harness.h"

#include <engine/Map.h>

#include <string>
#include <utility>
#include <vector>

class GridMap {
public:
    explicit GridMap(std::vector<std::string> rows) : rows_(std::move(rows)) {
        dir_.write("tiles.xml",
                   "<tiledef src=\"tiles.png\">\n"
                   "  <tileSprite name=\"T\" x=\"0\" y=\"0\"/>\n"
                   "  <tile name=\"floor\" id=\"1\" walkable=\"1\" special=\"0\" tileSprite=\"T\"/>\n"
                   "  <tile name=\"wall\" id=\"2\" walkable=\"0\" special=\"0\" tileSprite=\"T\"/>\n"
                   "  <tile name=\"odd\" id=\"3\" walkable=\"2\" special=\"0\" tileSprite=\"T\"/>\n"
                   "</tiledef>\n");
        std::string map = "<map name=\"grid\">\n  <layer bgtiles=\"2\">\n";
        for (size_t y = 0; y < rows_.size(); ++y)
            for (size_t x = 0; x < rows_[y].size(); ++x) {
                char c = rows_[y][x];
                int id = c == '#' ? 2 : c == 'o' ? 3 : 1;
                map += "    <tile id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(x) + "\" y=\"" +
                       std::to_string(y) + "\"/>\n";
            }
        map += "  </layer>\n</map>\n";
        dir_.write("grid_map.xml", map);
        map_.loadTileDefinitions(dir_.file("tiles.xml"));
        map_.load(dir_.file("grid_map.xml"));
    }

    CMap& map() { return map_; }

    // The (column, row) of the first cell marked with c.
    std::pair<uint16_t, uint16_t> find(char c) const {
        for (size_t y = 0; y < rows_.size(); ++y) {
            size_t x = rows_[y].find(c);
            if (x != std::string::npos) return {uint16_t(x), uint16_t(y)};
        }
        ADD_FAILURE() << "no cell marked " << c;
        return {0, 0};
    }

    void setPenalty(char c, uint16_t penalty) {
        auto [x, y] = find(c);
        map_.layer(0).cells[y * kMapColumns + x].penalty = penalty;
    }

private:
    testing_support::TempDir dir_;
    std::vector<std::string> rows_;
    CMap map_;
};
