#pragma once
#include <core/EventLog.h>
#include <core/Timing.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CLevel;
class CMap;
class CMapEntity;
class TiXmlElement;

// Releases prepared entities at one point of the level: the last one first, once the start time has passed
// since the generator was built, then one every interval.
class CEntityGenerator {
public:
    CEntityGenerator(int32_t x, int32_t y, int32_t interval, int32_t start);
    ~CEntityGenerator();
    CEntityGenerator(const CEntityGenerator&) = delete;
    CEntityGenerator& operator=(const CEntityGenerator&) = delete;

    // The generator owns a prepared entity until it releases it.
    void prepare(std::unique_ptr<CMapEntity> entity);
    // The next entity placed at the generator's point (the caller adds it to the level), or nullptr.
    std::unique_ptr<CMapEntity> release();

    int32_t x() const { return pointX; }
    int32_t y() const { return pointY; }
    size_t preparedCount() const { return prepared.size(); }
    bool isWaitingForStart() const { return waitingForStart; }

private:
    int32_t pointX;
    int32_t pointY;
    bool waitingForStart = true;
    CTimer intervalTimer;
    CTimer startTimer;
    std::vector<std::unique_ptr<CMapEntity>> prepared;
};

// An entry of the level's entity list. It owns its entity while the entity has no container; a contained
// entity belongs to its container, which may take a listed entity over or give it back at any time, so the
// entry decides when it is destroyed. Whatever takes an entry out of the list without deleting a top-level
// entity releases it first.
class CListedEntity {
public:
    explicit CListedEntity(CMapEntity* entity) : entity_(entity) {}
    CListedEntity(CListedEntity&& other) noexcept : entity_(other.release()) {}
    CListedEntity& operator=(CListedEntity&& other) noexcept {
        if (this != &other) {
            deleteIfOwned();
            entity_ = other.release();
        }
        return *this;
    }
    ~CListedEntity() { deleteIfOwned(); }

    CMapEntity* get() const { return entity_; }
    operator CMapEntity*() const { return entity_; }
    CMapEntity* operator->() const { return entity_; }
    CMapEntity* release() {
        CMapEntity* entity = entity_;
        entity_ = nullptr;
        return entity;
    }

private:
    void deleteIfOwned();
    CMapEntity* entity_ = nullptr;
};

// The level's entities: every top-level entity, and the contained ones that were added to the level as
// well (see CListedEntity for which it owns). Entities leave only through the remove-dead pass at the end of
// a frame. Also holds the level's generators and reads the level's entities file.
class CMapEntitiesCollection {
public:
    CMapEntitiesCollection();
    virtual ~CMapEntitiesCollection();
    CMapEntitiesCollection(const CMapEntitiesCollection&) = delete;
    CMapEntitiesCollection& operator=(const CMapEntitiesCollection&) = delete;

    // Every addition of an entity to a level goes through here; the next update binds its controller.
    void addEntity(CMapEntity* entity) {
        CGlobals::getInstance()->bindingPending = true;
        list.emplace_back(entity);
        if (CEventLog::enabled()) CEventLog::record("add " + describe(entity));
    }
    // In insertion order, re-sorted into draw order by every level draw.
    std::vector<CListedEntity>& entities() { return list; }
    const std::vector<CListedEntity>& entities() const { return list; }

    // The first entity in list order with that type id, or nullptr.
    CMapEntity* findByTypeId(uint16_t typeId) const;
    // The last entity in list order of that kind, or nullptr.
    CMapEntity* findLastByKind(uint16_t kind) const;
    bool containsKind(uint16_t kind) const;

    void activate(CMapEntity* entity);
    void activateAll();
    // Deactivates every top-level entity but the given one.
    void deactivateAllExcept(CMapEntity* entity);
    void deactivatePaused();

    void setMap(CMap* map) { tileMap = map; }
    CMap* map() const { return tileMap; }

    void addGenerator(std::unique_ptr<CEntityGenerator> generator) {
        generatorList.push_back(std::move(generator));
    }
    const std::vector<std::unique_ptr<CEntityGenerator>>& generators() const { return generatorList; }
    // Adds whatever the generators release this frame.
    void runGenerators();
    // Deletes the entities flagged dead, leaves before their containers, all within this call.
    void removeDead();
    // Writes the path penalty of every path-blocking entity into the walking layer under its base box.
    void computePenalties();
    // Reads the level's entities file (deadders, entities, generators, adders, in that order). The level
    // numbers the beds placed by adders.
    void loadEntities(const std::string& path, CLevel& level);

private:
    // "NAME TYPEID", as the event log names an entity.
    static std::string describe(const CMapEntity* entity);
    bool holdsListedEntity(const CMapEntity* entity) const;
    CMapEntity* addContainer(const char* name, int16_t x, int16_t y, const TiXmlElement* element);

    std::vector<CListedEntity> list;
    std::vector<std::unique_ptr<CEntityGenerator>> generatorList;
    CMap* tileMap = nullptr;
};

// The level's own variant; nothing of its own besides its class.
class CMapEntitiesCollection_Game : public CMapEntitiesCollection {};
