#pragma once
#include <core/Singleton.h>

#include <cstdint>
#include <vector>

class CMap;

// The cell number the map uses: x + 25 x y.
uint32_t cellIndex(uint16_t x, uint16_t y);
// 10 x (|x2 - x1| + |y2 - y1|): the search's estimate, also used to score a moved target.
uint32_t manhattanCost(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
// True when tolerance >= |a - b|; the doctor's controller decides with it that he has reached a point.
bool isWithinTolerance(int32_t a, int32_t b, float tolerance);

// A search node: a cell, its cost from the start (g), the estimate to the target (h), f = g + h, and the
// cell it was reached from (-1 for the start).
struct CPathNode {
    uint16_t x = 0;
    uint16_t y = 0;
    uint32_t g = 0;
    uint32_t h = 0;
    uint32_t f = 0;
    int32_t parent = -1;
};

// A cell of the grid, as the path finder hands it back.
struct PathStep {
    int32_t x;
    int32_t y;
};

// A* over the cells of the current level's walking layer: eight neighbours, 10 for a straight step and 14
// for a diagonal one plus the penalty of the cell entered; a diagonal step only past two passable corner
// cells whose penalties are below 100. Every level points it at its own map when it is built.
class CPathFinder : public CSingleton<CPathFinder> {
public:
    static constexpr uint16_t kNoCell = 65535;

    void setMap(CMap* map) { currentMap = map; }
    CMap* map() const { return currentMap; }

    // The next cell to step into on a cheapest path from the start cell to the target cell, or the start
    // cell itself when it is the target or there is no path. A blocked target is first moved to the nearest
    // passable cell along the four axes (65535, 65535 when there is none); the target used is written to
    // outX, outY.
    PathStep findPath(uint16_t startX, uint16_t startY, uint16_t targetX, uint16_t targetY, uint16_t& outX,
                      uint16_t& outY);

private:
    bool passable(int x, int y) const;
    uint16_t penalty(int x, int y) const;
    void moveBlockedTarget(uint16_t& targetX, uint16_t& targetY) const;
    // The A* search proper, on a map with a walking layer and a start inside the grid.
    PathStep search(uint16_t startX, uint16_t startY, uint16_t targetX, uint16_t targetY);

    // The open list as a binary heap of entries; a node whose cost drops gets a fresh entry and the old one
    // is skipped once the node is closed. Ties in f go to the node opened last.
    struct OpenEntry {
        uint32_t f;
        uint32_t order;
        uint16_t cell;
    };
    static bool worse(const OpenEntry& a, const OpenEntry& b);

    // The walking layer as a search reads it: each cell's penalty, or kBlockedCell where it cannot be
    // entered.
    void readGrid(std::vector<uint32_t>& grid) const;

    CMap* currentMap = nullptr;
    // The last search, kept because a doctor who cannot get on asks the same again every frame: its answer
    // holds while the start, the target and the walking layer are the same.
    struct LastSearch {
        bool valid = false;
        uint16_t startX = 0, startY = 0, targetX = 0, targetY = 0;
        PathStep step{0, 0};
        std::vector<uint32_t> grid;
    };
    LastSearch last;
    std::vector<uint32_t> grid;
    // Scratch of one search, kept between calls only to avoid allocating: each search starts afresh.
    std::vector<CPathNode> nodes;
    std::vector<uint8_t> state;
    std::vector<uint32_t> order;
    std::vector<OpenEntry> open;
};
