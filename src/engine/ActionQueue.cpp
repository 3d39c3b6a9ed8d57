/*
 * Holds click actions in two lists, so that those of one input event can be sorted among
 * themselves without overtaking earlier clicks. enqueue fills the pending list, mergePending sorts
 * it and appends it to the queue, and controllers then ask isHead whether it is their turn and
 * call remove when done. An action that is never removed blocks all behind it, unless its entity
 * is deleted or the lists are cleared.
 */
#include "ActionQueue.h"

#include "EntitiesCollection.h"
#include "EntityController.h"

#include <core/Logger.h>

#include <algorithm>

CMapEntity_FrontaAkci::CMapEntity_FrontaAkci(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "FRONTAAKCI", .sprite = "EMPTY", .depth = 5}) {}

// The lists hold unique_ptrs and cannot be copied; queued actions stay with the original.
CMapEntity_FrontaAkci::CMapEntity_FrontaAkci(const CMapEntity_FrontaAkci& other)
    : CMapEntity_Game(other), clearRequest(other.clearRequest) {}

CMapEntity_FrontaAkci::~CMapEntity_FrontaAkci() = default;

std::unique_ptr<CMapEntity> CMapEntity_FrontaAkci::clone() const {
    return std::make_unique<CMapEntity_FrontaAkci>(*this);
}

void CMapEntity_FrontaAkci::enqueue(std::unique_ptr<CQueuedAction> action) {
    // Recorded now so that removeOwnedBy can compare entities later without calling into the
    // owner.
    if (action->owner) action->ownerEntity = action->owner->entity();
    pending.push_back(std::move(action));
}

void CMapEntity_FrontaAkci::mergePending() {
    // Deselects (0) thus come before the select (1) of the same click, and a walk (3) comes last.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const auto& a, const auto& b) { return a->priority < b->priority; });
    for (auto& action : pending)
        queue.push_back(std::move(action));
    pending.clear();
}

bool CMapEntity_FrontaAkci::isHead(const CEntityController* owner, int16_t code) const {
    return !queue.empty() && queue.front()->owner == owner && queue.front()->code == code;
}

// The pointer leads into the queued action and dangles once that action is removed.
const std::vector<int32_t>* CMapEntity_FrontaAkci::find(const CEntityController* owner, int16_t code) const {
    for (const auto& action : queue)
        if (action->owner == owner && action->code == code) return &action->parameters;
    return nullptr;
}

void CMapEntity_FrontaAkci::remove(const CEntityController* owner, int16_t code) {
    auto it = std::find_if(queue.begin(), queue.end(),
                           [&](const auto& a) { return a->owner == owner && a->code == code; });
    if (it != queue.end()) queue.erase(it);
}

void CMapEntity_FrontaAkci::serveSelection(const CEntityController* owner, CMapEntity* target) {
    if (isHead(owner, ACTION_SELECT)) {
        target->setSelected(1);
        remove(owner, ACTION_SELECT);
    }
    // Checked anew, because removing the select may have brought this owner's deselect to the
    // head.
    if (isHead(owner, ACTION_DESELECT)) {
        target->setSelected(0);
        remove(owner, ACTION_DESELECT);
    }
}

void CMapEntity_FrontaAkci::removeOwnedBy(const CMapEntity* entity) {
    CLogger* logger = CLogger::getInstance();
    logger->log("Trying to remove " + entity->name() + " " + pointerToString(entity));
    // The pending list is empty whenever entities are deleted: events never come during an update.
    std::erase_if(queue, [&](const std::unique_ptr<CQueuedAction>& a) {
        if (!a->ownerEntity || a->ownerEntity != entity) return false;
        logger->log("Removing " + entity->name());
        return true;
    });
}

void CMapEntity_FrontaAkci::clearAll() {
    queue.clear();
    pending.clear();
}

CMapEntity_FrontaAkci* CMapEntity_FrontaAkci::require(const CMapEntitiesCollection* collection) {
    CMapEntity* found = collection ? collection->findByTypeId(kTypeId) : nullptr;
    // A null found also casts to null, so a missing entity and one of the wrong class both end the
    // program.
    auto* queue = dynamic_cast<CMapEntity_FrontaAkci*>(found);
    if (!queue) fatalExit("Entita nemuze pracovat bez FRONTAAKCI, exit", -1);
    return queue;
}
