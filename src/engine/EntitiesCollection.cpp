#include "EntitiesCollection.h"

#include "EntityBoxes.h"
#include "Level.h"
#include "Map.h"
#include "MapEntitiesFactory.h"
#include "MapEntity.h"
#include "Sprite.h"
#include "XmlReader.h"

#include <core/GameContext.h>
#include <core/Logger.h>

#include <algorithm>

namespace {

constexpr int kBedKind = 13;

std::unique_ptr<CMapEntity> create(const std::string& name) {
    return CMapEntitiesFactory::getInstance()->createEntity(name);
}

int16_t shortAttribute(const TiXmlElement* e, const char* name, const char* message) {
    return static_cast<int16_t>(xmlread::toInt(xmlread::required(e, name, message)));
}

// An adder's or deadder's standing line (and its sort line) can be moved by the file.
void moveBaseLine(CMapEntity& entity, const TiXmlElement* e) {
    const char* text = xmlread::attribute(e, "bY");
    if (!text) return;
    const int16_t bY = static_cast<int16_t>(xmlread::toInt(text));
    if (bY == 0 || !entity.sprite() || !entity.sprite()->currentFrameset()) return;
    if (TSFrame* frame = entity.sprite()->currentFrameset()->currentFrame()) frame->setBaseY(bY);
}

// A container's content normally sits one layer above it; the adder's and deadder's contents keep their own
// depth instead.
CMapEntity* addKeepingDepth(CMapEntity& container, std::unique_ptr<CMapEntity> entity) {
    const int32_t depth = entity->depth();
    CMapEntity* added = entity.release();
    container.addEntity(added, true, true);
    added->setDepth(depth, false);
    return added;
}

} // namespace

// An adder or deadder of the file: listed at its place, its standing line moved when the element says so.
CMapEntity* CMapEntitiesCollection::addContainer(const char* name, int16_t x, int16_t y,
                                                 const TiXmlElement* element) {
    std::unique_ptr<CMapEntity> container = create(name);
    container->setPosition(x, y);
    if (element) moveBaseLine(*container, element);
    CMapEntity* listed = container.release();
    addEntity(listed);
    return listed;
}

CEntityGenerator::CEntityGenerator(int32_t x, int32_t y, int32_t interval, int32_t start)
    : pointX(x), pointY(y), intervalTimer(uint32_t(interval), false), startTimer(uint32_t(start), false) {
    startTimer.restart();
}

CEntityGenerator::~CEntityGenerator() = default;

void CEntityGenerator::prepare(std::unique_ptr<CMapEntity> entity) {
    prepared.push_back(std::move(entity));
}

std::unique_ptr<CMapEntity> CEntityGenerator::release() {
    // Both timers are asked in this order every frame: the interval timer starts on its first question.
    bool due = intervalTimer.elapsed() && !prepared.empty() && !waitingForStart;
    if (!due) due = startTimer.elapsed() && waitingForStart && !prepared.empty();
    if (!due) return nullptr;
    waitingForStart = false;
    std::unique_ptr<CMapEntity> entity = std::move(prepared.back());
    prepared.pop_back();
    entity->setPosition(float(pointX), float(pointY));
    intervalTimer.restart();
    return entity;
}

void CListedEntity::deleteIfOwned() {
    if (entity_ && !entity_->container()) delete entity_;
    entity_ = nullptr;
}

CMapEntitiesCollection::CMapEntitiesCollection() {
    list.reserve(150);
}

CMapEntitiesCollection::~CMapEntitiesCollection() {
    // Contained entities go with their containers, so their entries let go of them before any container
    // is deleted.
    for (CListedEntity& e : list)
        if (e->container()) e.release();
    list.clear();
    generatorList.clear();
}

CMapEntity* CMapEntitiesCollection::findByTypeId(uint16_t typeId) const {
    for (CMapEntity* e : list)
        if (e->typeId() == typeId) return e;
    return nullptr;
}

CMapEntity* CMapEntitiesCollection::findLastByKind(uint16_t kind) const {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->kind() == kind) return *it;
    return nullptr;
}

bool CMapEntitiesCollection::containsKind(uint16_t kind) const {
    return findLastByKind(kind) != nullptr;
}

void CMapEntitiesCollection::activate(CMapEntity* entity) {
    if (std::find(list.begin(), list.end(), entity) != list.end()) entity->setActive(true);
}

void CMapEntitiesCollection::activateAll() {
    for (CMapEntity* e : list)
        e->setActive(true);
}

void CMapEntitiesCollection::deactivateAllExcept(CMapEntity* entity) {
    for (CMapEntity* e : list)
        if (e != entity && !e->container()) e->setActive(false);
}

void CMapEntitiesCollection::deactivatePaused() {
    for (CMapEntity* e : list)
        if (e->isPaused()) e->setActive(false);
}

void CMapEntitiesCollection::runGenerators() {
    for (size_t i = 0; i < generatorList.size(); ++i)
        if (std::unique_ptr<CMapEntity> released = generatorList[i]->release()) addEntity(released.release());
}

std::string CMapEntitiesCollection::describe(const CMapEntity* entity) {
    return entity->name() + " " + std::to_string(entity->typeId());
}

bool CMapEntitiesCollection::holdsListedEntity(const CMapEntity* entity) const {
    // At any depth: a listed entity below an unlisted one would otherwise be deleted with the tree while
    // still listed, alive or not.
    for (size_t i = 1; i < entity->contentCount(); ++i) {
        const CMapEntity* content = entity->contentAt(i);
        if (std::find(list.begin(), list.end(), content) != list.end() || holdsListedEntity(content))
            return true;
    }
    return false;
}

void CMapEntitiesCollection::removeDead() {
    // Leaves first: a dead container waits until the listed entities of its whole tree are gone, and the
    // walk repeats while that happens. A dead container whose listed contents are not dead (added after it
    // was flagged) waits for a later frame instead of being walked for ever. Contents that are not listed go
    // with their container's destructor.
    bool again = true;
    while (again) {
        bool deadHolder = false, removed = false;
        for (size_t i = 0; i < list.size();) {
            CMapEntity* e = list[i];
            if (!e->isDead()) {
                ++i;
                continue;
            }
            if (e->hasContents() && holdsListedEntity(e)) {
                deadHolder = true;
                ++i;
                continue;
            }
            for (CMapEntity* other : list) {
                other->forgetOverlap(e);
                other->forgetContact(e);
            }
            if (CEventLog::enabled()) CEventLog::record("remove " + describe(e));
            list[i].release();
            list.erase(list.begin() + std::ptrdiff_t(i));
            if (CMapEntity* container = e->container())
                container->removeEntity(e);
            else
                delete e;
            removed = true;
        }
        again = deadHolder && removed;
    }
}

void CMapEntitiesCollection::computePenalties() {
    if (!tileMap) return;
    for (CMapLayer& layer : tileMap->layers())
        for (CMapCell& cell : layer.cells)
            cell.penalty = 0;
    // A map without its walking layer takes no penalties.
    if (!tileMap->hasLayer(0)) return;
    CMapLayer& walking = tileMap->layer(0);
    CLogger* logger = CLogger::getInstance();
    for (CMapEntity* e : list) {
        if (!e->blocksPath()) continue;
        const TSFrame* frame = currentFrameOf(*e);
        if (!frame) continue;
        const int16_t x = static_cast<int16_t>(static_cast<int32_t>(e->x()));
        const int16_t y = static_cast<int16_t>(static_cast<int32_t>(e->y()));
        const int32_t x0 = x + frame->baseX(), y0 = y + frame->baseY();
        // The limits include the cell of the first pixel past the box. A negative start wraps to a column
        // past the grid, as the cell numbers are unsigned.
        const int c0 = uint16_t(x0 / kMapCellSize), r0 = uint16_t(y0 / kMapCellSize);
        const int c1 = std::min<int>(uint16_t((x0 + frame->baseWidth()) / kMapCellSize), kMapColumns - 1);
        const int r1 = std::min<int>(uint16_t((y0 + frame->baseHeight()) / kMapCellSize), kMapRows - 1);
        const uint16_t penalty = static_cast<uint16_t>(e->pathPenalty());
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const int index = r * kMapColumns + c;
                if (c >= kMapColumns || index >= kMapCellCount) continue;
                walking.cells[size_t(index)].penalty = penalty;
                logger->log("penalty(" + signedIntToString(c) + ", " + signedIntToString(r) +
                            ") = " + ushortToString(penalty));
            }
    }
}

void CMapEntitiesCollection::loadEntities(const std::string& path, CLevel& level) {
    TiXmlDocument document;
    xmlread::loadOrDie(document, path);
    const TiXmlElement* root = document.FirstChildElement("mapEntities");
    CLogger* logger = CLogger::getInstance();
    if (!root) {
        logger->log("MAPENTITIES tag not found! This is probably not the map entities file..");
        return;
    }

    for (const TiXmlElement* d = root->FirstChildElement("deadder"); d;
         d = d->NextSiblingElement("deadder")) {
        const int16_t x = shortAttribute(d, "x", "X not found near ADDER tag!");
        const int16_t y = shortAttribute(d, "y", "Y not found near ADDER tag!");
        CMapEntity* container = addContainer("DEADDER", x, y, d);
        logger->log("Cloning deadder");
        for (const TiXmlElement* c = d->FirstChildElement("deadderentity"); c;
             c = c->NextSiblingElement("deadderentity")) {
            std::string name = xmlread::required(c, "name", "NAME not found near ENTITY(ADDER) tag!");
            addKeepingDepth(*container, create(name));
            logger->log("DeAdder entity" + name);
        }
    }

    for (const TiXmlElement* e = root->FirstChildElement("entity"); e; e = e->NextSiblingElement("entity")) {
        std::string name = xmlread::required(e, "name", "NAME not found near ENTITY tag!");
        const int16_t x = shortAttribute(e, "x", "X not found near ENTITY tag!");
        const int16_t y = shortAttribute(e, "y", "Y not found near ENTITY tag!");
        if (!xmlread::attribute(e, "deadder")) {
            std::unique_ptr<CMapEntity> entity = create(name);
            // Drawn once now so that its pictures load while the loading screen is up.
            entity->draw(sharedGraphic);
            entity->setPosition(x, y);
            addEntity(entity.release());
        } else {
            addKeepingDepth(*addContainer("DEADDER", x, y, nullptr), create(name));
        }
    }

    for (const TiXmlElement* g = root->FirstChildElement("generator"); g;
         g = g->NextSiblingElement("generator")) {
        const int16_t x = shortAttribute(g, "x", "X not found near GENERATOR tag!");
        const int16_t y = shortAttribute(g, "y", "Y not found near GENERATOR tag!");
        const int16_t interval = shortAttribute(g, "interval", "INTERVAL not found near GENERATOR tag!");
        const int16_t start = shortAttribute(g, "start", "START not found near GENERATOR tag!");
        auto generator = std::make_unique<CEntityGenerator>(x, y, interval, start);
        for (const TiXmlElement* c = g->FirstChildElement("generatorentity"); c;
             c = c->NextSiblingElement("generatorentity")) {
            std::string name = xmlread::required(c, "name", "NAME not found near ENTITY(GENERATOR) tag!");
            generator->prepare(create(name));
            logger->log("Generator entity" + name);
        }
        logger->log("Generator push back");
        addGenerator(std::move(generator));
    }

    for (const TiXmlElement* a = root->FirstChildElement("adder"); a; a = a->NextSiblingElement("adder")) {
        const int16_t x = shortAttribute(a, "x", "X not found near ADDER tag!");
        const int16_t y = shortAttribute(a, "y", "Y not found near ADDER tag!");
        CMapEntity* container = addContainer("ADDER", x, y, a);
        logger->log("Cloning adder");
        for (const TiXmlElement* c = a->FirstChildElement("adderentity"); c;
             c = c->NextSiblingElement("adderentity")) {
            std::string name = xmlread::required(c, "name", "NAME not found near ENTITY(ADDER) tag!");
            const uint16_t number =
                static_cast<uint16_t>(xmlread::toInt(xmlread::attribute(c, "postelcislo")));
            std::unique_ptr<CMapEntity> entity = create(name);
            entity->draw(sharedGraphic);
            const bool bed = entity->kind() == kBedKind;
            // The bed's clone took the next bed number; a bed waiting in an adder gives it back.
            if (bed) level.giveBackAdderBedNumber();
            CMapEntity* added = addKeepingDepth(*container, std::move(entity));
            if (bed && number != 0) level.setAdderBedNumber(added, number);
            logger->log("Adder entity" + name);
        }
    }
}
