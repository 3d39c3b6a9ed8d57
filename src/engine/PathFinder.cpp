/*
 * Finds the next cell to walk to on a grid, using an A* search over walkability and cell
 * penalties. findPath first replaces a blocked target, then takes a snapshot of the grid and
 * reuses the last answer if nothing has changed. Otherwise search opens cells from the start and
 * follows the parent links back from the target to the first step. An answer equal to the start
 * means stay. The node, state, order and heap buffers are members refilled by each search, so one
 * finder cannot run two searches at once.
 */
#include "PathFinder.h"

#include "Map.h"

#include <core/Logger.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// A cell goes from unseen to open to closed, and a closed cell is never opened again within a
// search.
enum : uint8_t { kUnseen = 0, kOpen = 1, kClosed = 2 };
constexpr uint32_t kNoScore = 10000;
constexpr uint32_t kBlockedCell = 0xffffffffu;
} // namespace

// Cells are numbered row by row, 25 to a row: (3, 2) is 53. There is no range check: (25, 0) gives
// 25, the same as (0, 1).
uint32_t cellIndex(uint16_t x, uint16_t y) {
    return uint32_t(x) + 25u * uint32_t(y);
}

// Uses the same 10 per straight step as search and leaves penalties out: (3, 4) to (6, 2) is 5
// steps, so 50.
uint32_t manhattanCost(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
    return 10u * uint32_t(std::abs(int(x2) - int(x1)) + std::abs(int(y2) - int(y1)));
}

// The limit itself counts as within: 10 and 12 match at a tolerance of 2.
bool isWithinTolerance(int32_t a, int32_t b, float tolerance) {
    return tolerance >= std::fabs(float(a) - float(b));
}

bool CPathFinder::passable(int x, int y) const {
    // Cells outside the grid are never passable, even where their index would name another row.
    if (x < 0 || y < 0 || x >= kMapColumns || y >= kMapRows || !currentMap) return false;
    return currentMap->isWalkable(0, cellIndex(uint16_t(x), uint16_t(y)));
}

// Checks neither the map nor the range, so call it only for a cell that passable has accepted.
uint16_t CPathFinder::penalty(int x, int y) const {
    return currentMap->layer(0).cells[cellIndex(uint16_t(x), uint16_t(y))].penalty;
}

// Looks only along the target's own row and column and takes the nearest hit: 3 cells to the right
// scores 30 and loses to 2 cells up with 20. If no scan finds a cell, both coordinates become
// kNoCell.
void CPathFinder::moveBlockedTarget(uint16_t& targetX, uint16_t& targetY) const {
    const int tx = targetX, ty = targetY;
    uint32_t best = kNoScore;
    int bestX = CPathFinder::kNoCell, bestY = CPathFinder::kNoCell;
    auto consider = [&](int x, int y) {
        uint32_t score = manhattanCost(uint16_t(tx), uint16_t(ty), uint16_t(x), uint16_t(y));
        if (score < best) {
            best = score;
            bestX = x;
            bestY = y;
        }
    };
    // Each scan starts on the target and stops at its first passable cell; column 0 and row 0 are never
    // examined by the scans towards them. Equal scores keep the earlier scan: right, left, down, up.
    if (tx < kMapColumns)
        for (int x = tx; x <= kMapColumns - 1; ++x)
            if (passable(x, ty)) {
                consider(x, ty);
                break;
            }
    if (tx > 0)
        for (int x = tx; x >= 1; --x)
            if (passable(x, ty)) {
                consider(x, ty);
                break;
            }
    if (ty < kMapRows)
        for (int y = ty; y <= kMapRows - 1; ++y)
            if (passable(tx, y)) {
                consider(tx, y);
                break;
            }
    if (ty > 0)
        for (int y = ty; y >= 1; --y)
            if (passable(tx, y)) {
                consider(tx, y);
                break;
            }
    targetX = uint16_t(bestX);
    targetY = uint16_t(bestY);
}

// The standard heap functions keep the greatest element in front, so calling the higher f worse
// brings the lowest f out first. On equal f the cell opened later comes first.
bool CPathFinder::worse(const OpenEntry& a, const OpenEntry& b) {
    if (a.f != b.f) return a.f > b.f;
    return a.order < b.order;
}

PathStep CPathFinder::findPath(uint16_t startX, uint16_t startY, uint16_t targetX, uint16_t targetY,
                               uint16_t& outX, uint16_t& outY) {
    CLogger* logger = CLogger::getInstance();
    logger->log("Puvodni souradnice cile: " + ushortToString(targetX) + ", " + ushortToString(targetY));
    logger->log("MapCoords: " + unsignedIntToString(cellIndex(targetX, targetY)));
    const bool targetPassable = passable(targetX, targetY);
    logger->log(std::string("Je mapa pruchozi?") + (targetPassable ? "1" : "0"));

    if (!targetPassable) moveBlockedTarget(targetX, targetY);
    // Set before any early return, so the caller learns the target actually used even when the
    // answer is to stay.
    outX = targetX;
    outY = targetY;
    logger->log("Nasledne souradnice cile: " + ushortToString(targetX) + ", " + ushortToString(targetY));

    const PathStep stay{startX, startY};
    // Without a walking layer (a map file without its root) nobody can walk anywhere.
    if (!currentMap || !currentMap->hasLayer(0) || startX >= kMapColumns || startY >= kMapRows) return stay;

    readGrid(grid);
    // The ends alone are not enough: a changed obstacle or penalty can change the route, so the
    // grid must match as well.
    if (last.valid && last.startX == startX && last.startY == startY && last.targetX == targetX &&
        last.targetY == targetY && last.grid == grid)
        return last.step;
    const PathStep step = search(startX, startY, targetX, targetY);
    last.startX = startX;
    last.startY = startY;
    last.targetX = targetX;
    last.targetY = targetY;
    last.step = step;
    // Swapping hands the snapshot over without a copy; the buffer received in exchange is fully
    // overwritten by the next readGrid.
    last.grid.swap(grid);
    last.valid = true;
    return step;
}

// Records what the search reads from the map, a penalty or the blocked mark for each cell, so
// equal snapshots with equal ends give the same step.
void CPathFinder::readGrid(std::vector<uint32_t>& cells) const {
    cells.resize(kMapCellCount);
    const CMapLayer& walking = currentMap->layer(0);
    for (uint32_t i = 0; i < uint32_t(kMapCellCount); ++i)
        cells[i] = currentMap->isWalkable(0, i) ? walking.cells[i].penalty : kBlockedCell;
}

PathStep CPathFinder::search(uint16_t startX, uint16_t startY, uint16_t targetX, uint16_t targetY) {
    const PathStep stay{startX, startY};
    nodes.assign(kMapCellCount, CPathNode{});
    state.assign(kMapCellCount, kUnseen);
    order.assign(kMapCellCount, 0);
    open.clear();

    const uint32_t start = cellIndex(startX, startY);
    const bool targetInGrid = targetX < kMapColumns && targetY < kMapRows;
    // One past the last cell for a target outside the grid: no cell matches it, so the search ends
    // without a find.
    const uint32_t target = targetInGrid ? cellIndex(targetX, targetY) : uint32_t(kMapCellCount);
    uint32_t opened = 0;
    // Parent -1 marks the start, the only opened node without a predecessor.
    nodes[start] = CPathNode{startX, startY, 0, 0, 0, -1};
    state[start] = kOpen;
    order[start] = opened++;
    open.push_back({0, order[start], uint16_t(start)});

    bool found = false;
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), worse);
        const uint16_t current = open.back().cell;
        open.pop_back();
        // An improved cell is pushed again and its older entry stays in the heap; that one
        // surfaces after the cell is closed and is dropped here.
        if (state[current] == kClosed) continue;
        state[current] = kClosed;
        if (current == target) {
            found = true;
            break;
        }
        const CPathNode node = nodes[current];
        for (int ny = node.y - 1; ny <= node.y + 1; ++ny) {
            for (int nx = node.x - 1; nx <= node.x + 1; ++nx) {
                if (nx < 0 || ny < 0 || nx >= kMapColumns || ny >= kMapRows) continue;
                const uint32_t cell = cellIndex(uint16_t(nx), uint16_t(ny));
                // This also skips the centre of the 3 by 3 block, since the current cell has just
                // been closed.
                if (state[cell] == kClosed || !passable(nx, ny)) continue;
                // Going from (5, 5) to (6, 6), the cells beside the step are (5, 6) and (6, 5).
                const bool diagonal = nx != node.x && ny != node.y;
                // No corner cutting: both cells beside a diagonal step must be free and cheap.
                if (diagonal && !(passable(node.x, ny) && passable(nx, node.y) && penalty(node.x, ny) < 100 &&
                                  penalty(nx, node.y) < 100))
                    continue;
                // The penalty of the cell entered is part of the cost: a diagonal step onto a
                // penalty of 20 adds 34, a straight one 30.
                const uint32_t g = node.g + (diagonal ? 14u : 10u) + penalty(nx, ny);
                CPathNode& next = nodes[cell];
                if (state[cell] == kUnseen) {
                    next.x = uint16_t(nx);
                    next.y = uint16_t(ny);
                    next.h = manhattanCost(uint16_t(nx), uint16_t(ny), targetX, targetY);
                    next.g = g;
                    next.f = g + next.h;
                    next.parent = int32_t(current);
                    state[cell] = kOpen;
                    order[cell] = opened++;
                } else if (g < next.g) {
                    // The estimate h depends only on the cell and the target, so a cheaper way in
                    // changes just g, f and the parent.
                    next.g = g;
                    next.f = g + next.h;
                    next.parent = int32_t(current);
                } else {
                    continue;
                }
                open.push_back({next.f, order[cell], uint16_t(cell)});
                std::push_heap(open.begin(), open.end(), worse);
            }
        }
    }

    // A target equal to the start is found at once but has no parent, so it also means stay.
    // Testing found first keeps an outside target from indexing past nodes.
    if (!found || nodes[target].parent < 0) return stay;
    uint32_t step = target;
    // Stops at the node whose parent is the start: for a route start, A, B, target it goes from
    // target to B to A and returns A.
    while (uint32_t(nodes[step].parent) != start)
        step = uint32_t(nodes[step].parent);
    return PathStep{nodes[step].x, nodes[step].y};
}
