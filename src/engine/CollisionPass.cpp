#include "CollisionPass.h"

#include "EntitiesCollection.h"
#include "Map.h"
#include "MapEntity.h"

#include <algorithm>

namespace {
bool awake(const CMapEntity* e) {
    return e->isActive() || !e->isPaused();
}

// The last column a box covers; a box of no or negative width ends before it starts.
int lastColumn(const PlacedBox& box) {
    return box.x + box.width - 1;
}
} // namespace

void CCollisionPass::run() {
    if (!entities) return;
    const std::vector<CListedEntity>& list = entities->entities();
    listed.clear();
    baseBoxes.clear();
    actionBoxes.clear();
    for (CMapEntity* e : list) {
        e->clearOverlaps();
        e->clearContacts();
        listed.push_back({e, e->root(), e->container(), awake(e)});
        baseBoxes.push_back(placedBaseBox(*e));
        actionBoxes.push_back(placedActionBox(*e));
    }
    findOverlaps();
    findContacts();
    findTileContacts();
}

void CCollisionPass::findOverlaps() {
    // Only free entities with a box stand on the floor; contained ones have no overlaps.
    candidates.clear();
    for (uint32_t i = 0; i < listed.size(); ++i)
        if (!listed[i].root && !baseBoxes[i].empty()) candidates.push_back(i);
    for (size_t m = 0; m < candidates.size(); ++m) {
        const PlacedBox& A = baseBoxes[candidates[m]];
        CMapEntity* a = listed[candidates[m]].entity;
        for (size_t n = m + 1; n < candidates.size(); ++n) {
            const PlacedBox& B = baseBoxes[candidates[n]];
            // The list is in draw order, so partners further on lie lower still.
            if (B.y > A.y + A.height) break;
            if (rectanglesOverlap(A, B)) {
                CMapEntity* b = listed[candidates[n]].entity;
                a->addOverlap(b);
                b->addOverlap(a);
            }
        }
    }
}

void CCollisionPass::findContacts() {
    // Only boxes that share a column can touch: sweep the boxes by their first column to find the pairs,
    // then list them in the order of the collection (first by the earlier entity, then by the later one),
    // as every contact list keeps the order its partners were found in.
    candidates.clear();
    for (uint32_t i = 0; i < listed.size(); ++i)
        if (!actionBoxes[i].empty()) candidates.push_back(i);
    std::sort(candidates.begin(), candidates.end(),
              [this](uint32_t i, uint32_t j) { return actionBoxes[i].x < actionBoxes[j].x; });
    pairs.clear();
    for (size_t m = 0; m < candidates.size(); ++m) {
        const uint32_t i = candidates[m];
        const PlacedBox& A = actionBoxes[i];
        // A box starting further right overlaps this one only when it starts within it (a box starting on
        // the same column may still reach over it).
        const int reach = std::max<int>(A.x, lastColumn(A));
        for (size_t n = m + 1; n < candidates.size(); ++n) {
            const uint32_t j = candidates[n];
            const PlacedBox& B = actionBoxes[j];
            if (B.x > reach) break;
            const Listed& a = listed[std::min(i, j)];
            const Listed& b = listed[std::max(i, j)];
            // Entities of one tree never touch each other (only a tree's top and its deeper entities do);
            // contained ones touch only while awake. Free entities touch whatever their flags.
            const bool apart =
                a.root != b.root && b.container != a.entity && a.container != b.entity && a.awake && b.awake;
            const bool bothFree = !a.root && !b.root;
            if ((apart || bothFree) && rectanglesOverlap(A, B))
                pairs.push_back(uint64_t(std::min(i, j)) << 32 | std::max(i, j));
        }
    }
    std::sort(pairs.begin(), pairs.end());
    for (uint64_t pair : pairs) {
        CMapEntity* a = listed[pair >> 32].entity;
        CMapEntity* b = listed[pair & 0xffffffffu].entity;
        b->addContact(a);
        a->addContact(b);
    }
}

void CCollisionPass::findTileContacts() {
    if (!tileMap || tileMap->layers().empty()) return;
    const size_t layerCount = tileMap->layers().size() >= 2 ? 2 : 1;
    const auto& definitions = tileMap->tileDefinitions();
    for (size_t i = 0; i < listed.size(); ++i) {
        CMapEntity* a = listed[i].entity;
        const PlacedBox& box = baseBoxes[i];
        // Unsigned cell numbers: a box left of or above the grid touches no cell.
        // Cells past the grid are skipped, so the walks stop at its edge.
        const int c0 = uint16_t(box.x / kMapCellSize), r0 = uint16_t(box.y / kMapCellSize);
        const int c1 = std::min<int>(uint16_t((box.x + box.width) / kMapCellSize), kMapColumns - 1);
        const int r1 = std::min<int>(uint16_t((box.y + box.height) / kMapCellSize), kMapRows - 1);
        for (size_t l = 0; l < layerCount; ++l) {
            const CMapLayer& layer = tileMap->layer(l);
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) {
                    const int index = r * kMapColumns + c;
                    if (c >= kMapColumns || index >= kMapCellCount) continue;
                    const uint16_t tile = layer.cells[size_t(index)].tileId;
                    if (tile != 0 && tile < kTileDefinitionCount && definitions[tile].walkable == 0)
                        a->addTileContact(tile);
                }
        }
    }
}
