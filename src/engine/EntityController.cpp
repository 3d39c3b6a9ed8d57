#include "EntityController.h"

#include "EntitiesCollection.h"
#include "EntityBoxes.h"
#include "MapEntity.h"

#include <KInput.h>
#include <core/Logger.h>

#include <algorithm>

CEntityController::CEntityController(CMapEntity* entity, CMapEntitiesCollection* collection,
                                     CGameContext* game, std::string name)
    : controllerName(std::move(name)), appContext(game), controlledEntity(entity) {
    // The collection is stored at binding, not here.
    (void)collection;
    if (entity) entity->setHasController(true);
}

CEntityController::CEntityController(const CEntityController& other)
    : controllerName(other.controllerName), appContext(other.appContext) {}

CEntityController::~CEntityController() = default;

std::unique_ptr<CEntityController> CEntityController::clone() const {
    return std::make_unique<CEntityController>(*this);
}

void CEntityController::handleEvent(const InputEventRecord& event) {
    (void)event;
}

void CEntityController::setEntity(CMapEntity* entity) {
    controlledEntity = entity;
    if (entity) entity->setHasController(true);
}

void CEntityController::removeEntity() {
    if (CMapEntity* e = entity()) e->setDead(true);
}

void CEntityController::handleEventIfAwake(const InputEventRecord& event) {
    CMapEntity* e = entity();
    if (e && (e->isActive() || !e->isPaused())) handleEvent(event);
}

CControllerList::CControllerList() {
    controllers.reserve(150);
}

CControllerList::~CControllerList() {
    clear();
}

void CControllerList::add(std::unique_ptr<CEntityController> controller) {
    controllers.push_back(std::move(controller));
    byNameBuilt = false;
}

CEntityController* CControllerList::findByName(const std::string& name) const {
    if (!byNameBuilt) {
        byName.clear();
        for (const auto& c : controllers)
            if (c) byName.emplace(c->name(), c.get());
        byNameBuilt = true;
    }
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}

std::unique_ptr<CEntityController> CControllerList::cloneByName(const std::string& name) const {
    CEntityController* found = findByName(name);
    return found ? found->clone() : nullptr;
}

void CControllerList::clear() {
    for (auto& c : controllers)
        if (c && c->entity()) c->entity()->setController(nullptr);
    controllers.clear();
    controllers.shrink_to_fit();
    byNameBuilt = false;
}

void CControllerList::bindNewEntities(CControllerList& active, std::vector<CListedEntity>& entities,
                                      CMapEntitiesCollection* collection) {
    CLogger* logger = CLogger::getInstance();
    logger->log("Entering binding method");
    // The count is read again on every step: an init may add entities, and they are bound in this pass.
    // A full-width index: a narrower one would wrap before the end of a long list and never finish.
    for (size_t i = 0; i < entities.size(); ++i) {
        CMapEntity* entity = entities[i];
        if (!entity) fatalExit("Error pri bindu!", -1);
        if (entity->hasController()) continue;
        const std::string name = entity->name();
        std::unique_ptr<CEntityController> controller = cloneByName(name);
        if (!controller) continue;
        logger->log("Binding from vzory controller " + name + " [" + unsignedIntToString(uint32_t(i)) + "]" +
                    name + " to entity " + name);
        CEntityController* bound = controller.get();
        bound->setEntity(entity);
        entity->setController(bound);
        bound->setCollection(collection);
        // Appended before init, so that the list owns it even if init adds more entities.
        active.add(std::move(controller));
        bound->init();
    }
}

void CControllerList::updateAll() {
    // A controller whose entity was deleted goes without another update.
    for (size_t i = 0; i < controllers.size();) {
        CEntityController* c = controllers[i].get();
        if (!c || !c->entity()) {
            controllers.erase(controllers.begin() + std::ptrdiff_t(i));
            byNameBuilt = false;
            continue;
        }
        CMapEntity* e = c->entity();
        if (e->isActive() || !e->isPaused()) c->update();
        ++i;
    }
    std::erase_if(controllers,
                  [](const std::unique_ptr<CEntityController>& c) { return !c || !c->entity(); });
    sortByDrawOrder();
    byNameBuilt = false;
}

void CControllerList::sortByDrawOrder() {
    // Depth first, larger first; within a depth by draw key (y plus the sort line), larger first. Stable,
    // so equal keys keep their order from frame to frame. Each key is read once, not once per comparison.
    struct Keyed {
        int32_t depth;
        float drawKey;
        std::unique_ptr<CEntityController> controller;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(controllers.size());
    for (auto& c : controllers) {
        const CMapEntity* e = c->entity();
        keyed.push_back({e->depth(), drawKey(*e), std::move(c)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.drawKey > b.drawKey;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        controllers[i] = std::move(keyed[i].controller);
}

void CControllerList::dispatchEvent(const InputEventRecord& event) {
    // By index: a handler may add controllers to no list, but it must not invalidate this walk.
    for (size_t i = 0; i < controllers.size(); ++i) {
        CEntityController* c = controllers[i].get();
        if (c && c->entity()) c->handleEventIfAwake(event);
    }
}
