/*
 * Builds a level from its XML definition, tile map and entity files, then runs it frame by frame.
 * The constructor hooks the level into shared state: the path finder's map, the entities' link and
 * the current level; the destructor unhooks it before freeing what those point to. After load,
 * update moves the world on and deletes dead entities, while draw sorts the entity list and paints
 * it. Events go to the controllers first, and the actions they queued are merged afterwards.
 */
#include "Level.h"

#include "ActionQueue.h"
#include "CollisionPass.h"
#include "EntitiesCollection.h"
#include "EntityBoxes.h"
#include "EntityController.h"
#include "Map.h"
#include "MapEntitiesFactory.h"
#include "MapEntity.h"
#include "PathFinder.h"
#include "SurfaceManager.h"
#include "XmlReader.h"

#include <KInput.h>
#include <KPaths.h>
#include <core/GameContext.h>
#include <core/LoadProgress.h>
#include <core/Logger.h>
#include <core/Options.h>
#include <core/SharedFlags.h>
#include <core/SoundManager.h>

#include <algorithm>

namespace {

// The services of the application shell that a level uses.
std::string levelFolder() {
    return CGameOptions::getInstance()->levelFolder();
}
float loadingProgress() {
    return CLoadProgress::getInstance()->progress();
}
void setLoadingProgress(float value) {
    CLoadProgress::getInstance()->setProgress(value);
}
void setLoadingCaption(const std::string& caption) {
    CLoadProgress::getInstance()->setCaption(caption);
}
void startLevelMusic(CGameContext* game, const std::string& key) {
    if (!game || !game->soundManager()) return;
    game->soundManager()->playMusic(key);
    game->soundManager()->setMusicVolume(CAudioOptions::getInstance()->musicVolume());
}

// When the bar stands exactly at the step's first value (the same single-precision value that was set),
// it moves to the second; the caption is redrawn in every case.
void loadingStep(float from, float to) {
    // The exact comparison chains the steps: 0 to 0.2, 0.2 to 0.4 and so on. A bar standing at any
    // other value, say 0.5, stays there until load sets 1 at the end.
    if (loadingProgress() == from) setLoadingProgress(to);
    setLoadingCaption("LOADING");
}

} // namespace

// Passes the calls of entities on to the level through the CEntityLevelLink interface. It keeps a
// plain reference, so it must be uninstalled before the level goes.
class CLevel::EntityLink : public CEntityLevelLink {
public:
    explicit EntityLink(CLevel& level) : level(level) {}
    void addToLevel(CMapEntity* entity) override { level.collection->addEntity(entity); }
    void entityDestroyed(CMapEntity* entity) override { level.entityDestroyed(entity); }

private:
    CLevel& level;
};

CLevel::CLevel(CGameContext* game) : appContext(game) {
    setWindowShown(true);
    CGlobals::getInstance()->resetLevel();
    active = std::make_unique<CControllerList>();
    tileMap = std::make_unique<CMap>();
    CPathFinder::getInstance()->setMap(tileMap.get());
    collection = std::make_unique<CMapEntitiesCollection_Game>();
    collision = std::make_unique<CCollisionPass>();
    setControllerTemplates(game ? game->controllerTemplateList() : nullptr);
    entityLink = std::make_unique<EntityLink>(*this);
    CMapEntity::setLevelLink(entityLink.get());
    currentLevel = this;
}

CLevel::~CLevel() {
    // The entities deleted below find no level in play and leave the action queue alone.
    if (currentLevel == this) currentLevel = nullptr;
    // Cleared only if still this level's own, because a level built later installs its link over
    // this one. It must happen before the collection is freed, since entityDestroyed reads the
    // collection.
    if (CMapEntity::levelLink() == entityLink.get()) CMapEntity::setLevelLink(nullptr);
    if (appContext) appContext->levelDeleted(this);
    CSurfaceManager::getInstance()->releaseUnheld();
    timer.reset();
    // The path finder holds a raw pointer to the map, so it has to let go before the map is
    // deleted.
    if (CPathFinder::getInstance()->map() == tileMap.get()) CPathFinder::getInstance()->setMap(nullptr);
    tileMap.reset();
    collision.reset();
    collection.reset();
    // The controllers outlive their entities: each entity's destructor detaches its controller.
    active->clear();
    active.reset();
    pacientList.clear();
}

void CLevel::entityDestroyed(CMapEntity* entity) {
    // An entity deleted outside the remove-dead pass (by its container) must not stay listed.
    std::vector<CListedEntity>& list = collection->entities();
    for (size_t i = 0; i < list.size();) {
        if (list[i].get() != entity) {
            ++i;
            continue;
        }
        // Emptied before the erase, so that the slot no longer holds an entity already being
        // deleted. The index stays put after an erase, as the next element has moved into its
        // place.
        list[i].release();
        list.erase(list.begin() + std::ptrdiff_t(i));
    }
    if (auto* queue =
            dynamic_cast<CMapEntity_FrontaAkci*>(collection->findByTypeId(CMapEntity_FrontaAkci::kTypeId)))
        queue->removeOwnedBy(entity);
}

void CLevel::preload(const std::string& entityName) {
    // Drawn once off screen so that its pictures load now; the remove-dead pass takes it after one frame.
    std::unique_ptr<CMapEntity> entity = CMapEntitiesFactory::getInstance()->createEntity(entityName);
    entity->setPosition(-500, -500);
    entity->draw(sharedGraphic);
    // The collection takes the entity over here; the raw pointer is kept just to flag it dead once
    // it is listed.
    CMapEntity* listed = entity.release();
    collection->addEntity(listed);
    listed->setDead(true);
}

void CLevel::loadDefinition(const std::string& path) {
    totalPatientCount = 0;
    TiXmlDocument document;
    xmlread::loadOrDie(document, path);
    const TiXmlElement* root = document.FirstChildElement("leveldef");
    if (!root)
        fatalExit("leveldef tag not found, encapsulate level definiton in <leveldef></leveldef> tags!", -1);
    const TiXmlElement* level = root->FirstChildElement("level");
    if (!level) fatalExit("level tag not found in leveldef!", -1);

    tiledef = xmlread::required(level, "tiledef", "TILEDEF not found near LEVEL tag!");
    // A missing attribute leaves the field as it was, so the member initialisers act as defaults,
    // such as 5000 for outbreakDelay or -1 for maxcolors.
    auto number = [&](const char* attribute, int32_t& field) {
        if (const char* text = xmlread::attribute(level, attribute)) field = xmlread::toInt(text);
    };
    if (const char* text = xmlread::attribute(level, "name")) levelName = text;
    number("customerWorker", customerWorkerValue);
    number("customerBoy", customerBoyValue);
    number("customerHomeless", customerHomelessValue);
    number("customerCelebrity1", customerCelebrity1Value);
    // Presence alone counts, whatever the text of the attribute. The forced attribute of a pacient
    // element works the same way.
    if (xmlread::attribute(level, "perks")) perksFlag = true;
    number("pregenerate", pregenerateCount);
    number("outbreakDelay", outbreakDelayMs);
    // Without this attribute no timer is created, so levelTimer returns nullptr and timeFraction
    // returns 0.
    if (const char* text = xmlread::attribute(level, "time")) {
        timeValue = levelLength = xmlread::toInt(text);
        timer = std::make_unique<CTimer>(uint32_t(timeValue), false);
        timer->restart();
    }
    if (const char* text = xmlread::attribute(level, "music")) musicKey = text;
    number("m", goalRewardValue);
    number("e", expertGoalRewardValue);
    number("moneyLimit", moneyLimit);
    number("expertMoney", expertMoney);
    number("maxcolors", maxcolors);
    number("zacatekpauzy", zacatekpauzy);
    number("zacatekpauzyrand", zacatekpauzyrand);
    number("delkapauzy", delkapauzy);
    // Set again before the read, so a definition without monkeyTimer gets 15000 even if an earlier
    // load changed the field.
    monkeyTimerMs = 15000;
    number("monkeyTimer", monkeyTimerMs);

    for (const TiXmlElement* p = root->FirstChildElement("pacient"); p;
         p = p->NextSiblingElement("pacient")) {
        CLevelPacientEntry entry;
        entry.name = xmlread::required(p, "name", "NAME not found near PACIENT tag!");
        entry.forced = xmlread::attribute(p, "forced") != nullptr;
        entry.count = static_cast<int16_t>(xmlread::toInt(xmlread::attribute(p, "count")));
        // Adds up the arrivals of all kinds: two elements with counts 4 and 6 give 10.
        totalPatientCount += entry.count;
        pacientList.push_back(entry);
        CLogger::getInstance()->log("Pridavam pacienta " + entry.name);
        preload(entry.name);
    }
    preload("OPICKA");
}

// The order matters: the definition names the tile file and the music, and the collection gets its
// map before its entities are read. Entities added by createLevelEntities are in place before the
// penalties and the collision pass are set up.
void CLevel::load(const std::string& name) {
    const std::string folder = "data\\maps\\" + levelFolder() + "\\";
    musicKey.clear();
    // A finished load leaves the bar at 1. Back at 0, it matches the first step again.
    if (loadingProgress() == 1.0f) setLoadingProgress(0.0f);
    loadingStep(0.0f, 0.2f);
    loadDefinition(KPaths::makeFilePath(folder + name + "_defs.xml"));
    loadingStep(0.2f, 0.4f);
    tileMap->loadTileDefinitions(KPaths::makeFilePath("data\\maps\\" + tiledef));
    loadingStep(0.4f, 0.6f);
    tileMap->load(KPaths::makeFilePath(folder + name + "_map.xml"));
    loadingStep(0.6f, 0.8f);
    collection->setMap(tileMap.get());
    collection->loadEntities(KPaths::makeFilePath(folder + name + "_entities.xml"), *this);
    loadTexts(name);
    createLevelEntities();
    loadingStep(0.8f, 0.9f);
    collection->computePenalties();
    collision->init(tileMap.get(), collection.get());
    startPatientFlow();
    startLevelMusic(appContext, musicKey);
    setLoadingCaption("LOADING");
    setLoadingProgress(1.0f);
}

void CLevel::update() {
    CGlobals* globals = CGlobals::getInstance();
    // Binding comes before the controller pass, so a new entity's controller already runs in this
    // frame. The flag is cleared afterwards because entities added during binding are bound in the
    // same pass.
    if (globals->bindingPending && controllerTemplates)
        controllerTemplates->bindNewEntities(*active, collection->entities(), collection.get());
    globals->bindingPending = false;
    // Runs on request only. A request raised later in the frame, for example by a controller
    // below, waits for the next update.
    if (collisionRequested) {
        collision->run();
        collisionRequested = false;
    }
    active->updateAll();
    collection->runGenerators();
    scheduleFrame();
    // Comes last, so entities flagged dead during this frame still exist for the controllers,
    // generators and scheduling above.
    collection->removeDead();
}

void CLevel::draw(bool logic, KGraphic* graphic) {
    tileMap->drawBackground(graphic);
    // Lower depths first; within a depth the smaller draw key (higher on the screen) first. Stable, so
    // equal entities keep their order from frame to frame. The list keeps this order after the frame.
    std::vector<CListedEntity>& list = collection->entities();
    std::stable_sort(list.begin(), list.end(),
                     [](const CMapEntity* a, const CMapEntity* b) { return compareByDrawKey(*a, *b); });
    // This second sort keeps the key order within each depth. Entities with depth and key 2/10,
    // 1/30 and 1/20 are first ordered by key as 10, 20, 30, then end as 1/20, 1/30, 2/10.
    std::stable_sort(list.begin(), list.end(),
                     [](const CMapEntity* a, const CMapEntity* b) { return a->depth() < b->depth(); });
    // Entities inside a container stay in the sorted list but are skipped here.
    for (CMapEntity* e : list)
        if (!e->container()) e->draw(graphic);
    if (logic) frameLogic();
}

void CLevel::handleEvent(const InputEventRecord& event) {
    active->dispatchEvent(event);
    auto* queue =
        dynamic_cast<CMapEntity_FrontaAkci*>(collection->findByTypeId(CMapEntity_FrontaAkci::kTypeId));
    if (!queue) return;
    // Merged before the clear request is tested, so actions queued by this same event are in the
    // queue when it is emptied.
    queue->mergePending();
    if (!queue->clearRequested()) return;
    queue->setClearRequest(false);
    queue->clearAll();
    if (CMapEntity* doctor = collection->findByTypeId(7)) resetDoctorTarget(doctor);
}

float CLevel::timeFraction() const {
    // No timer, or no length: the day has no clock to show.
    if (!timer || levelLength <= 0) return 0.0f;
    // Converted to float before dividing, since whole numbers would give 0 until the end. With a
    // length of 120000, 30000 elapsed gives 0.25 and 150000 is capped at 1.
    return std::min(1.0f, static_cast<float>(timer->sinceStart()) / static_cast<float>(levelLength));
}
