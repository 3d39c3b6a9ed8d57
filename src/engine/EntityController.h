#pragma once
#include "EntityRef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CGameContext;
class CListedEntity;
class CMapEntity;
class CMapEntitiesCollection;
struct InputEventRecord;

// Behaviour of one entity. Templates are registered by entity name at start-up; the level clones the
// template of an entity's name and binds the clone to it at the next update after the entity appeared.
// A controller never deletes its entity: it flags it dead (removeEntity). Its link to the entity reads none
// once the entity is deleted, and the next controller pass then deletes the controller.
class CEntityController {
public:
    // The template constructor: entity none for templates; the collection is given at binding.
    CEntityController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                      std::string name);
    // Clones copy the name and the game context; no entity, no collection.
    CEntityController(const CEntityController& other);
    CEntityController& operator=(const CEntityController&) = delete;
    virtual ~CEntityController();

    // A new controller of the same class and settings, not bound. Every controller class overrides it.
    virtual std::unique_ptr<CEntityController> clone() const;
    // Once, right after binding. Controllers that use the action queue look it up here.
    virtual void init() {}
    virtual void handleEvent(const InputEventRecord& event);
    // Once per frame while bound and awake (active, or not paused).
    virtual void update() {}

    const std::string& name() const { return controllerName; }
    CGameContext* game() const { return appContext; }
    // The bound entity, or nullptr (a template, or the entity has been deleted).
    CMapEntity* entity() const { return controlledEntity.get(); }
    CMapEntitiesCollection* collection() const { return entityCollection; }

    // Binds the entity and sets its has-controller flag (nullptr unbinds).
    void setEntity(CMapEntity* entity);
    void setCollection(CMapEntitiesCollection* collection) { entityCollection = collection; }
    // Flags the entity (and everything it contains) dead; the level removes it at the end of the frame.
    void removeEntity();
    // handleEvent, when the entity is active or not paused.
    void handleEventIfAwake(const InputEventRecord& event);

protected:
    CMapEntitiesCollection* entityCollection = nullptr;
    std::string controllerName;
    CGameContext* appContext = nullptr;
    EntityRef<CMapEntity> controlledEntity;
};

// An ordered list of owned controllers: the application's templates, and each level's bound controllers.
class CControllerList {
public:
    CControllerList();
    ~CControllerList();
    CControllerList(const CControllerList&) = delete;
    CControllerList& operator=(const CControllerList&) = delete;

    void add(std::unique_ptr<CEntityController> controller);
    // The first controller whose name is exactly this one, or nullptr.
    CEntityController* findByName(const std::string& name) const;
    std::unique_ptr<CEntityController> cloneByName(const std::string& name) const;
    // Unbinds (the entities forget their controller) and deletes every controller.
    void clear();

    size_t size() const { return controllers.size(); }
    CEntityController* at(size_t index) const { return controllers[index].get(); }

    // The binding pass, called on the template list: every entity of the list without a controller gets a
    // clone of the template of its name, initialised and appended to the active list. Entities added while
    // binding (by a controller's init) are bound in the same pass.
    void bindNewEntities(CControllerList& active, std::vector<CListedEntity>& entities,
                         CMapEntitiesCollection* collection);
    // The controller pass, called on the active list: deletes the controllers whose entity is gone,
    // updates the awake ones, then sorts the list so that the controllers of the entities drawn on top
    // come first (higher depth first; within a depth, the entity lower on the screen first).
    void updateAll();
    // Offers the event to every bound controller in list order.
    void dispatchEvent(const InputEventRecord& event);

private:
    void sortByDrawOrder();
    std::vector<std::unique_ptr<CEntityController>> controllers;
    // The first controller of each name, built at the first search after the list changed: the binding
    // pass looks up every entity without a controller, again at each pass.
    mutable std::unordered_map<std::string, CEntityController*> byName;
    mutable bool byNameBuilt = false;
};
