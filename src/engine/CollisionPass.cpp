#include "CollisionPass.h"

#include "EntitiesCollection.h"
#include "EntityBoxes.h"
#include "Map.h"
#include "MapEntity.h"

#include <algorithm>
#include <vector>

namespace {
bool awake(const CMapEntity* e) {
    return e->isActive() || !e->isPaused();
}
} // namespace

void CCollisionPass::run() {
    if (!entities) return;
    for (CMapEntity* e : entities->entities()) {
        e->clearOverlaps();
        e->clearContacts();
    }
    findOverlaps();
    findContacts();
    findTileContacts();
}

void CCollisionPass::findOverlaps() {
    const std::vector<CListedEntity>& list = entities->entities();
    std::vector<PlacedBox> boxes;
    boxes.reserve(list.size());
    for (CMapEntity* e : list)
        boxes.push_back(placedBaseBox(*e));
    for (size_t i = 0; i < list.size(); ++i) {
        CMapEntity* a = list[i];
        const PlacedBox& A = boxes[i];
        for (size_t j = i + 1; j < list.size(); ++j) {
            CMapEntity* b = list[j];
            // Only free entities stand on the floor; contained ones have no overlaps.
            if (a->root() || b->root()) continue;
            const PlacedBox& B = boxes[j];
            if (A.empty() || B.empty()) continue;
            // The list is in draw order, so partners further on lie lower still.
            if (B.y > A.y + A.height) break;
            if (rectanglesOverlap(A, B)) {
                a->addOverlap(b);
                b->addOverlap(a);
            }
        }
    }
}

void CCollisionPass::findContacts() {
    const std::vector<CListedEntity>& list = entities->entities();
    std::vector<PlacedBox> boxes;
    boxes.reserve(list.size());
    for (CMapEntity* e : list)
        boxes.push_back(placedActionBox(*e));
    for (size_t i = 0; i < list.size(); ++i) {
        CMapEntity* a = list[i];
        const PlacedBox& A = boxes[i];
        if (A.empty()) continue;
        for (size_t j = i + 1; j < list.size(); ++j) {
            CMapEntity* b = list[j];
            const PlacedBox& B = boxes[j];
            if (B.empty()) continue;
            // Entities of one tree never touch each other (only a tree's top and its deeper entities do);
            // contained ones touch only while awake. Free entities touch whatever their flags.
            const bool apart =
                a->root() != b->root() && b->container() != a && a->container() != b && awake(a) && awake(b);
            const bool bothFree = !a->root() && !b->root();
            if ((apart || bothFree) && rectanglesOverlap(A, B)) {
                b->addContact(a);
                a->addContact(b);
            }
        }
    }
}

void CCollisionPass::findTileContacts() {
    if (!tileMap || tileMap->layers().empty()) return;
    const size_t layerCount = tileMap->layers().size() >= 2 ? 2 : 1;
    const auto& definitions = tileMap->tileDefinitions();
    for (CMapEntity* a : entities->entities()) {
        const PlacedBox box = placedBaseBox(*a);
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
