#pragma once
#include <core/Timing.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCollisionPass;
class CControllerList;
class CGameContext;
class CMap;
class CMapEntitiesCollection_Game;
class CMapEntitiesCollection;
class CMapEntity;
class KGraphic;
struct InputEventRecord;

// One pacient element of a level definition: a patient entity name, whether it takes the last free seat
// first, and how many of that kind come.
struct CLevelPacientEntry {
    std::string name;
    bool forced = false;
    int16_t count = 0;
};

// One loaded level: every screen of the game is one. Owns the tile map, the entity collection, the bound
// controllers and the collision pass, and holds the settings of the level definition. The playable level
// derives from it and fills the virtual operations.
class CLevel {
public:
    explicit CLevel(CGameContext* game);
    virtual ~CLevel();
    CLevel(const CLevel&) = delete;
    CLevel& operator=(const CLevel&) = delete;

    // The level in play, as the engine sees it (the entities find the level's collection and action queue
    // through it): the level last built, until it is deleted.
    static CLevel* current() { return currentLevel; }

    // The playable level adds its own entities here (the action queue among them).
    virtual void createLevelEntities() {}
    virtual void loadTexts(const std::string& name) { (void)name; }
    // Per-frame level logic and on-screen display, drawn over the entities (called by draw).
    virtual void frameLogic() = 0;
    // Once, at the end of loading.
    virtual void startPatientFlow() = 0;
    // Per-frame scheduling (called by update).
    virtual void scheduleFrame() = 0;

    // Loads the level of that name from the difficulty's folder while the loading screen advances. Binds no
    // controller: the first update does.
    void load(const std::string& name);
    void loadDefinition(const std::string& path);

    // One frame: bind new entities, collisions when something moved, controllers, generators, scheduling,
    // then the entities flagged dead are deleted.
    void update();
    // Background, entities in draw order, and the level's logic when the flag is set.
    void draw(bool logic, KGraphic* graphic);
    // Offers the event to the controllers, then merges the actions they queued into the action queue.
    void handleEvent(const InputEventRecord& event);

    // What the engine asks of the ward, which the playable level fills in; a level without a ward does
    // nothing. After a right click emptied the action queue: the doctor forgets where it was walking.
    virtual void resetDoctorTarget(CMapEntity* doctor) { (void)doctor; }
    // Bed numbers belong to the beds. A bed read into an adder of the entities file gives back the number
    // its clone took, and then takes the number the file asks for (never 0).
    virtual void giveBackAdderBedNumber() {}
    virtual void setAdderBedNumber(CMapEntity* bed, uint16_t number) {
        (void)bed;
        (void)number;
    }

    // Elapsed time on the level timer over the level length, at most 1; 0 without a timer or length.
    float timeFraction() const;

    std::string name() const { return levelName; }
    const std::string& tileDefinitionFile() const { return tiledef; }
    const std::string& music() const { return musicKey; }
    int32_t timeLimit() const { return levelLength; }
    int32_t time() const { return timeValue; }
    int32_t moneyGoal() const { return moneyLimit; }
    int32_t expertMoneyGoal() const { return expertMoney; }
    int32_t outbreakDelay() const { return outbreakDelayMs; }
    int32_t monkeyTimer() const { return monkeyTimerMs; }
    int32_t maxColors() const { return maxcolors; }
    int32_t pauseStart() const { return zacatekpauzy; }
    int32_t pauseLength() const { return delkapauzy; }
    int32_t pauseStartRandom() const { return zacatekpauzyrand; }
    int32_t pregenerate() const { return pregenerateCount; }
    int32_t totalPatients() const { return totalPatientCount; }
    bool perks() const { return perksFlag; }
    // The money the end of the day pays for reaching the goal and for reaching the expert goal.
    int32_t goalReward() const { return goalRewardValue; }
    int32_t expertGoalReward() const { return expertGoalRewardValue; }
    // Raise the goal reward (addM) and the expert goal reward (addE) by the value and return the value; the
    // patient controller calls them by these names.
    int32_t addM(int32_t value) {
        goalRewardValue += value;
        return value;
    }
    int32_t addE(int32_t value) {
        expertGoalRewardValue += value;
        return value;
    }
    int32_t customerHomeless() const { return customerHomelessValue; }
    int32_t customerBoy() const { return customerBoyValue; }
    int32_t customerWorker() const { return customerWorkerValue; }
    int32_t customerCelebrity1() const { return customerCelebrity1Value; }
    const std::vector<CLevelPacientEntry>& pacients() const { return pacientList; }
    // The patient scheduler counts the day's arrivals down in the list itself.
    std::vector<CLevelPacientEntry>& pacients() { return pacientList; }
    // The game-clock timer of the level's "time", or nullptr when the definition has none.
    CTimer* levelTimer() const { return timer.get(); }

    CMapEntitiesCollection_Game* entities() const { return collection.get(); }
    CMap* map() const { return tileMap.get(); }
    CControllerList* activeControllers() const { return active.get(); }
    CCollisionPass* collisionPass() const { return collision.get(); }
    CGameContext* game() const { return appContext; }

    bool isFinished() const { return finished; }
    void setFinished(bool flag) { finished = flag; }
    void setControllerTemplates(CControllerList* templates) { controllerTemplates = templates; }
    CControllerList* templates() const { return controllerTemplates; }

private:
    // What the entities need of the level while it lives: being listed, and the action queue forgetting a
    // deleted entity's actions.
    class EntityLink;
    friend class EntityLink;

    void preload(const std::string& entityName);
    void entityDestroyed(CMapEntity* entity);

    static inline CLevel* currentLevel = nullptr;
    std::unique_ptr<EntityLink> entityLink;

    std::unique_ptr<CMap> tileMap;
    std::unique_ptr<CControllerList> active;
    std::unique_ptr<CCollisionPass> collision;
    std::string levelName = "NO NAME";
    std::string tiledef;
    CControllerList* controllerTemplates = nullptr;
    std::string musicKey;
    // "time" and "moneyLimit" start at 0, so a screen whose definition lacks them has no goal.
    int32_t timeValue = 0;
    int32_t moneyLimit = 0;
    int32_t expertMoney = 0;
    bool perksFlag = false;
    std::unique_ptr<CTimer> timer;
    int32_t monkeyTimerMs = 15000;
    int32_t outbreakDelayMs = 5000;
    int32_t levelLength = 0;
    int32_t totalPatientCount = 0;
    int32_t goalRewardValue = 0;
    int32_t expertGoalRewardValue = 0;
    int32_t customerHomelessValue = 0;
    int32_t customerBoyValue = 0;
    int32_t customerWorkerValue = 0;
    int32_t customerCelebrity1Value = 0;
    int32_t zacatekpauzy = 0;
    int32_t delkapauzy = 0;
    int32_t zacatekpauzyrand = 0;
    CGameContext* appContext = nullptr;
    int32_t maxcolors = -1;
    std::unique_ptr<CMapEntitiesCollection_Game> collection;
    bool finished = false;
    int32_t pregenerateCount = 0;
    std::vector<CLevelPacientEntry> pacientList;
};
