#pragma once
#include <core/Singleton.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CMapEntity;

// One "entity" element of the variables file: the entity name and its attributes in document order (the
// "name" attribute included; it matches no exported variable).
struct CEntityVariables {
    std::string entityName;
    std::vector<std::pair<std::string, std::string>> values;
};

// One prototype entity per entity name, registered at start-up; every entity of a level is a clone of one.
// Exists from the variables file's reading until the shutdown deletes it.
class CMapEntitiesFactory : public CSingleton<CMapEntitiesFactory> {
public:
    CMapEntitiesFactory();
    ~CMapEntitiesFactory() override;

    // Reads data\variables.xml into the variable records; run before the first registration.
    void loadVariables();
    // Same, from a given file (absolute path or one KPaths::makeFilePath resolves).
    void loadVariables(const std::string& path);

    // The factory owns the prototype from now on; the variable records of its name are applied to it.
    // Names are not checked for duplicates: the first registered wins every look-up. Returns the prototype.
    CMapEntity* registerEntity(std::unique_ptr<CMapEntity> prototype);

    // The first prototype of that name or type id; none ends the program.
    CMapEntity* findPrototype(const std::string& name) const;
    CMapEntity* findPrototypeByTypeId(uint16_t typeId) const;
    // Whether a prototype of that type id is registered; asking never ends the program.
    bool hasPrototypeByTypeId(uint16_t typeId) const;
    bool hasPrototype(const std::string& name) const;
    // A clone of that prototype, belonging to the caller: in no level or tree yet.
    std::unique_ptr<CMapEntity> createEntity(const std::string& name) const;
    std::unique_ptr<CMapEntity> createEntityByTypeId(uint16_t typeId) const;

    size_t prototypeCount() const { return prototypes_.size(); }
    const std::vector<CEntityVariables>& variableRecords() const { return records_; }

private:
    std::vector<std::unique_ptr<CMapEntity>> prototypes_;
    std::vector<CEntityVariables> records_;
};

// A new entity of that name put into `container` (listed in the level too, and taking over the container's
// frameset changes) at (relativeX, relativeY) from it, an offset not passed on to its own contents.
CMapEntity* addChildByName(CMapEntity& container, const std::string& name, float relativeX, float relativeY);
