#pragma once
// A level to play with, for the level engine tests: sprite templates with known boxes, prototypes of a
// cursor, patients, beds with a pillow, a doctor, furniture, an adder and a deadder, the real action queue
// and fader, controller templates that write what they do into a journal, a level class of the tests, and
// the level fixture files under tests/data/level (the program folder points there while a world lives).
#include "EntityTestSupport.h"

#include <KInput.h>
#include <engine/ActionQueue.h>
#include <engine/EntityController.h>
#include <engine/Level.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace level_test {

enum : int32_t {
    kCursorType = 0,
    kDoctorType = 7,
    kPatientType = 601,
    kBedType = 513,
    kPillowType = 535,
    kPlantType = 56,
    kBedKind = 13,
    kPatientKind = 15,
    kCursorKind = 32,
};

// An entity class configured by its prototype: type id, kind, sprite, depth, path blocking and penalty.
// With a child name, every clone spawns that child (as a bed spawns its pillow).
class LevelThing : public CMapEntity_Game {
public:
    struct Setup : SEntitySetup {
        Setup() {
            typeId = 1000;
            sprite = "BOX32";
            frameset.clear();
        }
        bool blocksPath = false;
        std::string child;
    };
    explicit LevelThing(const Setup& setup);
    LevelThing(const LevelThing& source);
    std::unique_ptr<CMapEntity> clone() const override { return std::make_unique<LevelThing>(*this); }

    std::string childName;
};

// What the controllers of the tests did, in order: "update NAME@x", "init NAME@x", "event NAME@x",
// "select NAME@x", "deselect NAME@x", "walk NAME x,y".
struct Journal {
    std::vector<std::string> lines;
    void clear() { lines.clear(); }
    size_t count(const std::string& prefix) const;
    std::vector<std::string> with(const std::string& prefix) const;
};
Journal& journal();
// "NAME@x" of an entity: its name and its x position.
std::string tag(const CMapEntity* entity);

// Writes its init, updates and events into the journal.
class JournalController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override {
        return std::make_unique<JournalController>(*this);
    }
    void init() override;
    void update() override;
    void handleEvent(const InputEventRecord& event) override;
};

// The click handling of the ward's controllers as the action queue sees it: on a left press, a select
// (priority 1) when the cursor touches the entity, else a deselect (priority 0); the doctor queues a walk
// (priority 3) to the clicked pixel, and asks for the queue to be emptied on a right press. Each carries out
// only the action at the head of the queue, one per frame, and removes it.
class ClickController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override {
        return std::make_unique<ClickController>(*this);
    }
    void init() override;
    void update() override;
    void handleEvent(const InputEventRecord& event) override;

    // The frames an action stays at the head before it is done (1: done in the frame it became the head).
    static inline int framesPerAction = 1;

private:
    void queue(int16_t code, int32_t priority, std::vector<int32_t> parameters = {});
    EntityRef<CMapEntity_FrontaAkci> actionQueue;
    int busyFrames = 0;
};

// A level of the tests: its own entities are the action queue (as every playable level's), and its three
// per-frame hooks write into the journal.
class TestLevelScreen : public CLevel {
public:
    explicit TestLevelScreen(bool withQueue = true, CGameContext* game = nullptr)
        : CLevel(game), withQueue(withQueue) {}
    void createLevelEntities() override;
    void frameLogic() override { journal().lines.push_back("frameLogic"); }
    void startPatientFlow() override { journal().lines.push_back("startPatientFlow"); }
    void scheduleFrame() override { journal().lines.push_back("scheduleFrame"); }
    // The ward's part of the engine: what the engine asked of it.
    void resetDoctorTarget(CMapEntity* doctor) override { doctorTargetResetFor = doctor; }
    void giveBackAdderBedNumber() override { ++bedNumbersGivenBack; }
    void setAdderBedNumber(CMapEntity* bed, uint16_t number) override {
        bedNumbersSet.emplace_back(bed, number);
    }
    CMapEntity* doctorTargetResetFor = nullptr;
    int bedNumbersGivenBack = 0;
    std::vector<std::pair<const CMapEntity*, uint16_t>> bedNumbersSet;

    // One frame as the play state runs it: update, draw with the logic, then the frame time passes.
    void frame(uint32_t ms = 20);
    // Finds the first listed entity of that name (and x, when given).
    CMapEntity* find(const std::string& name, int x = -1) const;
    std::vector<std::string> names() const;

private:
    bool withQueue;
};

// The world of a level test: the sprites, the prototypes and the controller templates, a steady 20 ms
// frame time, the game clock at 100000, and the program folder at tests/data/level. Undone at the end.
class LevelWorld {
public:
    LevelWorld();
    ~LevelWorld();
    LevelWorld(const LevelWorld&) = delete;
    LevelWorld& operator=(const LevelWorld&) = delete;

    // A loaded level of the fixture files (tests/data/level/data/maps/medium/NAME_*.xml).
    std::unique_ptr<TestLevelScreen> loadLevel(const std::string& name);

    // Input events as the kit delivers them.
    static InputEventRecord press(int x, int y, int button = K_BUTTON_LEFT);
    static InputEventRecord moveTo(int x, int y);

    engine_test::EntityWorld entities;
    CControllerList templates;
};

} // namespace level_test
