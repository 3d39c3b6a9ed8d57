#pragma once
#include "MapEntityGame.h"

#include <cstdint>
#include <memory>
#include <vector>

class CEntityController;
class CMapEntitiesCollection;

// The only action codes in use, with the priority each is queued with.
enum : int16_t {
    ACTION_WALK = 0,     // priority 3; parameters: the centre pixel x, y of the target cell
    ACTION_SELECT = 1,   // priority 1; the clicked thing's controller carries out the click
    ACTION_DESELECT = 2, // priority 0; every other clickable thing drops a selection it holds
};

// One queued click action: its owner controller, a code, integer parameters it owns, and a priority (lower
// first among the actions of one input event).
class CQueuedAction {
public:
    CQueuedAction() = default;
    CQueuedAction(CEntityController* owner, int16_t code, int32_t priority)
        : owner(owner), code(code), priority(priority) {}

    void addTarget(int32_t value) { parameters.push_back(value); }

    CEntityController* owner = nullptr;
    // The entity the owner served when the action was queued: compared, never used, once that entity is
    // being deleted.
    const CMapEntity* ownerEntity = nullptr;
    int16_t code = 0;
    std::vector<int32_t> parameters;
    int32_t priority = 0;
};

// The action queue "FRONTAAKCI" (type id 73): clicks are carried out one after another in click order.
// Controllers queue actions while an input event is handled; the level merges them into the queue after
// the event, and each controller acts only while its own action is at the head, then removes it.
class CMapEntity_FrontaAkci : public CMapEntity_Game {
public:
    static constexpr int kTypeId = 73;

    CMapEntity_FrontaAkci(uint16_t x, uint16_t y, bool blocksPath);
    // Both lists start empty; the clear request is copied.
    CMapEntity_FrontaAkci(const CMapEntity_FrontaAkci& other);
    ~CMapEntity_FrontaAkci() override;
    std::unique_ptr<CMapEntity> clone() const override;

    // Queued during the current input event; the queue owns it from now on.
    void enqueue(std::unique_ptr<CQueuedAction> action);
    // After each event: the pending actions join the queue by ascending priority (equal priorities keep
    // the order they were queued in).
    void mergePending();
    bool isHead(const CEntityController* owner, int16_t code) const;
    // The parameters of the first queued action with that owner and code, or nullptr.
    const std::vector<int32_t>* find(const CEntityController* owner, int16_t code) const;
    // Deletes the first queued action with that owner and code; nothing when there is none.
    void remove(const CEntityController* owner, int16_t code);
    // A select or deselect action of that owner at the head is carried out on the entity it serves (its
    // selected flag set or cleared) and leaves the queue; the select first, so one call may do both.
    void serveSelection(const CEntityController* owner, CMapEntity* target);
    // Deletes every queued action queued by the controller of this entity (the entity is being deleted and
    // is used only as an identity).
    void removeOwnedBy(const CMapEntity* entity);
    void clearAll();
    void setClearRequest(bool on) { clearRequest = on; }
    bool clearRequested() const { return clearRequest; }

    // The level's queue, for the init of every controller that queues actions: the first entity of type id
    // 73 in the collection. Without one the program ends ("Entita nemuze pracovat bez FRONTAAKCI, exit").
    static CMapEntity_FrontaAkci* require(const CMapEntitiesCollection* collection);

    const std::vector<std::unique_ptr<CQueuedAction>>& queued() const { return queue; }
    const std::vector<std::unique_ptr<CQueuedAction>>& pendingActions() const { return pending; }

private:
    std::vector<std::unique_ptr<CQueuedAction>> queue;
    std::vector<std::unique_ptr<CQueuedAction>> pending;
    bool clearRequest = false;
};
