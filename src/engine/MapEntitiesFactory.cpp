/*
 * Keeps the prototype entities and hands out clones of them. Data flows one way: loadVariables
 * turns the XML file into records, registerEntity writes the matching records into a new
 * prototype, and the create methods clone what a look-up by name or type id finds. Records are
 * applied at registration only, so those read later do not reach prototypes already registered.
 * The look-ups scan in registration order.
 */
#include "MapEntitiesFactory.h"

#include "MapEntity.h"
#include "XmlReader.h"

#include <KPaths.h>
#include <core/Logger.h>

#include <tinyxml.h>

namespace {
void log(const std::string& message) {
    CLogger::getInstance()->log(message);
}
} // namespace

CMapEntitiesFactory::CMapEntitiesFactory() = default;

CMapEntitiesFactory::~CMapEntitiesFactory() {
    // In registration order, then the records.
    for (auto& prototype : prototypes_)
        prototype.reset();
    // The slots are already null here. clear() alone would leave the order of destruction to the
    // library, which the loop above fixes.
    prototypes_.clear();
    records_.clear();
}

void CMapEntitiesFactory::loadVariables() {
    loadVariables(KPaths::makeFilePath("data\\variables.xml"));
}

void CMapEntitiesFactory::loadVariables(const std::string& path) {
    TiXmlDocument document;
    // A missing or malformed file leaves the prototypes with their built-in values.
    if (!document.LoadFile(KPaths::makeFilePath(path).c_str())) {
        const std::string reason = xmlread::whyNotLoaded(document, path);
        if (!reason.empty()) log(reason);
        return;
    }
    const TiXmlElement* root = document.FirstChildElement("variables");
    // Stricter than a file that cannot be loaded: one that parses but has no variables root ends
    // the program.
    if (!root) fatalExit("variables tag not found!", -1);
    for (const TiXmlElement* e = root->FirstChildElement("entity"); e; e = e->NextSiblingElement("entity")) {
        const char* name = e->Attribute("name");
        if (!name) fatalExit("NAME not found near ENTITY tag!", -1);
        CEntityVariables record;
        record.entityName = name;
        log(std::string("Novy variable zaznam:") + name);
        for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
            record.values.emplace_back(a->Name(), a->Value());
            log(std::string("Novy atribut k ") + name + ": " + a->Name() + "(" + a->Value() + ")");
        }
        // Two entity elements with the same name stay two records. registerEntity applies both in
        // file order, so the later value wins for a variable they share.
        records_.push_back(std::move(record));
    }
}

CMapEntity* CMapEntitiesFactory::registerEntity(std::unique_ptr<CMapEntity> prototype) {
    // Taken before the move below, which leaves prototype null.
    CMapEntity* added = prototype.get();
    prototypes_.push_back(std::move(prototype));
    // A copy, so a setVariable call that writes into the entity cannot change what the remaining
    // records are compared with.
    const std::string name = added->name();
    for (const CEntityVariables& record : records_) {
        if (record.entityName != name) continue;
        for (const auto& [key, value] : record.values) {
            // Finds only variables the entity has exported by now, so a prototype must export them
            // before it is registered. A key without a match changes nothing, though the line
            // below still logs it.
            added->setVariable(key, value);
            log(record.entityName + " - Binding exported variable to " + key + ": " + value);
        }
    }
    return added;
}

CMapEntity* CMapEntitiesFactory::findPrototype(const std::string& name) const {
    for (const auto& prototype : prototypes_)
        if (prototype->name() == name) return prototype.get();
    // Ends the program, so callers get a valid pointer and need no null test. Ask hasPrototype
    // first where a missing name is acceptable.
    fatalExit("Entity " + name + " not found in global entity object!", -1);
}

CMapEntity* CMapEntitiesFactory::findPrototypeByTypeId(uint16_t typeId) const {
    for (const auto& prototype : prototypes_)
        if (prototype->typeId() == typeId) return prototype.get();
    fatalExit("Entity " + ushortToString(typeId) + " not found in global entity object!", -1);
}

bool CMapEntitiesFactory::hasPrototype(const std::string& name) const {
    for (const auto& prototype : prototypes_)
        if (prototype->name() == name) return true;
    return false;
}

bool CMapEntitiesFactory::hasPrototypeByTypeId(uint16_t typeId) const {
    for (const auto& prototype : prototypes_)
        if (prototype->typeId() == typeId) return true;
    return false;
}

std::unique_ptr<CMapEntity> CMapEntitiesFactory::createEntity(const std::string& name) const {
    std::unique_ptr<CMapEntity> entity = findPrototype(name)->clone();
    // CMapEntity::clone itself never gives null; an unknown name has already ended the program
    // inside findPrototype.
    if (!entity) fatalExit("Entity " + name + "not found in global entity object while cloning!", -1);
    return entity;
}

std::unique_ptr<CMapEntity> CMapEntitiesFactory::createEntityByTypeId(uint16_t typeId) const {
    std::unique_ptr<CMapEntity> entity = findPrototypeByTypeId(typeId)->clone();
    if (!entity)
        fatalExit("Entity " + ushortToString(typeId) + "not found in global entity object while cloning!",
                  -1);
    return entity;
}

CMapEntity* addChildByName(CMapEntity& container, const std::string& name, float relativeX, float relativeY) {
    // Released because addEntity takes raw pointers and becomes the owner. A fresh clone has no
    // container and cannot be one of the container's ancestors, so addEntity does not refuse it.
    CMapEntity* child = CMapEntitiesFactory::getInstance()->createEntity(name).release();
    container.addEntity(child, true, true);
    child->setRelativeX(relativeX, false);
    child->setRelativeY(relativeY, false);
    return child;
}
