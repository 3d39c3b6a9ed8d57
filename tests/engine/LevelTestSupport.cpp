/*
 * Builds the small world that level engine tests run in, and the controllers whose doings the
 * tests read back. LevelWorld fills the shared factory with prototypes and its own list with
 * controller templates; loadLevel() hands that list to a TestLevelScreen before loading, and
 * frame() then drives update, draw and the fake clock. The controllers write into one process-wide
 * journal, which the LevelWorld constructor empties. ClickController also turns presses into
 * queued actions and carries one out in a later update, once it is at the head of the queue.
 */
#include "LevelTestSupport.h"

#include <KPaths.h>
#include <core/Options.h>
#include <core/SharedFlags.h>
#include <core/Timing.h>
#include <engine/EntitiesCollection.h>
#include <engine/Fader.h>

#include <algorithm>

namespace level_test {

namespace {

// Callers fill this by position, so the field order must stay: size, first box, sort line, second
// box. FIGURE's first box starts at y 48 and is 16 high, so it ends at 48 + 16 = 64, the bottom
// edge of the frame.
struct FrameSpec {
    int w, h;
    int bX, bY, bW, bH;
    int sortY;
    int aX, aY, aW, aH;
};

void addSprite(TSSpriteCollection& collection, const std::string& name, const std::string& picture,
               const FrameSpec& f, int frames = 1) {
    auto sprite = std::make_unique<TSSprite>(name);
    auto frameset = std::make_unique<TSFrameset>(picture, "FRAMESET1", true, true, false, false, false);
    // Frames lie side by side in the picture, so frame i starts at i * w: the second frame of the
    // 32 wide FIGURE starts at 32. The boxes are the same for each frame.
    for (int i = 0; i < frames; ++i)
        frameset->addFrame(TSFrame("F" + std::to_string(i), i * f.w, 0, f.w, f.h, 100, f.bX, f.bY, f.bW, f.bH,
                                   int16_t(f.sortY), f.aX, f.aY, f.aW, f.aH));
    sprite->addFrameset(std::move(frameset));
    collection.add(std::move(sprite));
}

LevelThing::Setup thing(const std::string& name, int32_t typeId, int32_t kind, const std::string& sprite,
                        int32_t depth = 0) {
    LevelThing::Setup s;
    s.name = name;
    s.typeId = typeId;
    s.kind = kind;
    s.sprite = sprite;
    s.depth = depth;
    return s;
}

} // namespace

LevelThing::LevelThing(const Setup& setup)
    : CMapEntity_Game(0, 0, setup.blocksPath, setup), childName(setup.child) {}

LevelThing::LevelThing(const LevelThing& source) : CMapEntity_Game(source), childName(source.childName) {
    // Only the copy constructor spawns, so a prototype built from a Setup holds no child and each
    // clone gets its own. The child is made by name at that moment, so its prototype must be
    // registered before the first clone, not before the bed itself.
    if (!childName.empty()) spawnChild(childName);
}

size_t Journal::count(const std::string& prefix) const {
    return with(prefix).size();
}

std::vector<std::string> Journal::with(const std::string& prefix) const {
    std::vector<std::string> out;
    // rfind with position 0 can match only at the start of the line, so "select" does not count
    // "deselect BED@64". An empty prefix matches every line.
    for (const auto& line : lines)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

Journal& journal() {
    static Journal instance;
    return instance;
}

std::string tag(const CMapEntity* entity) {
    // The cast drops the fraction, so an entity at x 64.9 is tagged "@64".
    return entity->name() + "@" + std::to_string(static_cast<int>(entity->x()));
}

void JournalController::init() {
    journal().lines.push_back("init " + tag(entity()));
}
void JournalController::update() {
    journal().lines.push_back("update " + tag(entity()));
}
void JournalController::handleEvent(const InputEventRecord& event) {
    (void)event;
    journal().lines.push_back("event " + tag(entity()));
}

void ClickController::init() {
    journal().lines.push_back("init " + tag(entity()));
    // With no queue in the level the reference stays empty, and queue() and update() then return
    // early; only the journal lines remain.
    actionQueue =
        dynamic_cast<CMapEntity_FrontaAkci*>(collection()->findByTypeId(CMapEntity_FrontaAkci::kTypeId));
}

void ClickController::queue(int16_t code, int32_t priority, std::vector<int32_t> parameters) {
    if (!actionQueue) return;
    auto action = std::make_unique<CQueuedAction>(this, code, priority);
    for (int32_t p : parameters)
        action->addTarget(p);
    actionQueue->enqueue(std::move(action));
}

void ClickController::handleEvent(const InputEventRecord& event) {
    journal().lines.push_back("event " + tag(entity()));
    // The event is already in the journal here, so mouse moves are recorded too although they do
    // nothing more.
    if (event.type != K_EVENT_MOUSEDOWN) return;
    const bool doctor = entity()->typeId() == kDoctorType;
    if (event.button == K_BUTTON_RIGHT && doctor && actionQueue) actionQueue->setClearRequest(true);
    if (event.button != K_BUTTON_LEFT) return;
    if (doctor) {
        // The walk goes to the middle of the clicked 32 pixel tile: a press at 70, 40 gives 2 * 32
        // + 16 = 80 and 1 * 32 + 16 = 48.
        queue(ACTION_WALK, 3, {event.mouseX / 32 * 32 + 16, event.mouseY / 32 * 32 + 16});
        return;
    }
    CMapEntity* cursor = collection()->findByTypeId(kCursorType);
    // A level without a cursor counts as no contact, so the press queues a deselect.
    const bool under = cursor && cursor->hasContact(entity());
    queue(under ? ACTION_SELECT : ACTION_DESELECT, under ? 1 : 0);
}

void ClickController::update() {
    journal().lines.push_back("update " + tag(entity()));
    if (!actionQueue) return;
    for (int16_t code : {ACTION_WALK, ACTION_SELECT, ACTION_DESELECT}) {
        if (!actionQueue->isHead(this, code)) continue;
        // With framesPerAction 3 the first two calls return here and the third does the work; with
        // 1 the first call does it. The return leaves the action at the head for the next frame.
        if (++busyFrames < framesPerAction) return;
        busyFrames = 0;
        if (code == ACTION_WALK) {
            // The two targets are the ones handleEvent() queued with the walk. They are read
            // before remove() below takes the action away.
            const std::vector<int32_t>* target = actionQueue->find(this, code);
            journal().lines.push_back("walk " + entity()->name() + " " + std::to_string((*target)[0]) + "," +
                                      std::to_string((*target)[1]));
        } else {
            journal().lines.push_back((code == ACTION_SELECT ? "select " : "deselect ") + tag(entity()));
        }
        actionQueue->remove(this, code);
        return;
    }
}

void TestLevelScreen::createLevelEntities() {
    if (withQueue)
        entities()->addEntity(CMapEntitiesFactory::getInstance()->createEntity("FRONTAAKCI").release());
}

void TestLevelScreen::frame(uint32_t ms) {
    update();
    draw(true, nullptr);
    // Time passes last, so update and draw see the same clock: in a fresh world the first frame
    // runs at 100000 and the second at 100020.
    CFakeTime::getInstance()->ms += ms;
}

CMapEntity* TestLevelScreen::find(const std::string& name, int x) const {
    // A negative x means any position, so an entity left of 0 can't be picked out by its x.
    for (CMapEntity* e : entities()->entities())
        if (e->name() == name && (x < 0 || static_cast<int>(e->x()) == x)) return e;
    return nullptr;
}

std::vector<std::string> TestLevelScreen::names() const {
    std::vector<std::string> out;
    for (CMapEntity* e : entities()->entities())
        out.push_back(e->name());
    return out;
}

LevelWorld::LevelWorld() {
    KPaths::setModulePath(testing_support::testDataDir() + "/level");
    TSSpriteCollection& sprites = *entities.sprites;
    addSprite(sprites, "EMPTY", "lt_empty.png", {1, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0});
    addSprite(sprites, "BOX32", "lt_box.png", {32, 32, 0, 0, 32, 32, -1, 0, 0, 32, 32});
    // A standing figure: its feet are the bottom 16 pixels, and it sorts by them.
    addSprite(sprites, "FIGURE", "lt_figure.png", {32, 64, 0, 48, 32, 16, -1, 0, 0, 32, 64}, 2);
    addSprite(sprites, "POINTER", "lt_pointer.png", {1, 1, 0, 0, 1, 1, -1, 0, 0, 1, 1});
    addSprite(sprites, "BEDSPRITE", "lt_bed.png", {64, 96, 0, 32, 64, 64, 80, 0, 0, 64, 96});
    addSprite(sprites, "PILLOWSPRITE", "lt_pillow.png", {32, 16, 0, 0, 32, 16, -1, 0, 0, 32, 16});
    // A post: its action box is a line down one column, with no width.
    addSprite(sprites, "POST", "lt_pointer.png", {1, 1, 0, 0, 1, 1, -1, 0, 0, 0, 32});

    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    factory->registerEntity(std::make_unique<CMapEntity_FrontaAkci>(0, 0, false));
    factory->registerEntity(std::make_unique<CMapEntity_Fader>(0, 0, false));
    factory->registerEntity(
        std::make_unique<LevelThing>(thing("CURSOR", kCursorType, kCursorKind, "POINTER", 10)));
    factory->registerEntity(
        std::make_unique<LevelThing>(thing("PATIENT", kPatientType, kPatientKind, "FIGURE", 1)));
    factory->registerEntity(std::make_unique<LevelThing>(thing("DOCTOR", kDoctorType, 1, "FIGURE", 1)));
    LevelThing::Setup bed = thing("BED", kBedType, kBedKind, "BEDSPRITE");
    bed.blocksPath = true;
    bed.penalty = 1000;
    bed.child = "PILLOW";
    factory->registerEntity(std::make_unique<LevelThing>(bed));
    factory->registerEntity(std::make_unique<LevelThing>(thing("PILLOW", kPillowType, 35, "PILLOWSPRITE")));
    LevelThing::Setup plant = thing("PLANT", kPlantType, 0, "BOX32");
    plant.blocksPath = true;
    factory->registerEntity(std::make_unique<LevelThing>(plant));
    factory->registerEntity(std::make_unique<LevelThing>(thing("OPICKA", 400, 0, "FIGURE", 2)));
    factory->registerEntity(std::make_unique<LevelThing>(thing("ADDER", 81, 0, "BOX32")));
    factory->registerEntity(std::make_unique<LevelThing>(thing("DEADDER", 82, 0, "BOX32")));
    for (int i = 1; i <= 3; ++i)
        factory->registerEntity(
            std::make_unique<LevelThing>(thing("BUTTERFLY" + std::to_string(i), 700 + i, 0, "BOX32", 3)));
    factory->registerEntity(std::make_unique<LevelThing>(thing("POST", 710, 0, "POST")));

    for (const char* name : {"PATIENT", "BED", "DOCTOR"})
        templates.add(std::make_unique<ClickController>(nullptr, nullptr, nullptr, name));
    for (const char* name : {"PLANT", "BUTTERFLY1", "BUTTERFLY2", "BUTTERFLY3", "OPICKA", "PILLOW"})
        templates.add(std::make_unique<JournalController>(nullptr, nullptr, nullptr, name));

    CGlobals* globals = CGlobals::getInstance();
    // Every sample is 20, so an average over them is 20 from the first frame on.
    globals->samples.assign(7, 20);
    globals->paused = false;
    globals->bindingPending = false;
    CFakeTime::getInstance()->ms = 100000;
    collisionRequested = false;
    clickTakenFlag = false;
    // This and the flags above are shared by the whole process and would carry over from an
    // earlier test. A test that wants slower actions must set its value after building the world.
    ClickController::framesPerAction = 1;
    journal().clear();
}

LevelWorld::~LevelWorld() {
    KPaths::setModulePath(testing_support::buildDir());
    templates.clear();
}

std::unique_ptr<TestLevelScreen> LevelWorld::loadLevel(const std::string& name) {
    auto level = std::make_unique<TestLevelScreen>();
    // Set before load(), so that the templates are in place while the level is built.
    level->setControllerTemplates(&templates);
    level->load(name);
    return level;
}

InputEventRecord LevelWorld::press(int x, int y, int button) {
    InputEventRecord e;
    e.type = K_EVENT_MOUSEDOWN;
    e.mouseX = x;
    e.mouseY = y;
    e.button = button;
    return e;
}

InputEventRecord LevelWorld::moveTo(int x, int y) {
    InputEventRecord e;
    e.type = K_EVENT_MOUSEMOVE;
    e.mouseX = x;
    e.mouseY = y;
    return e;
}

} // namespace level_test
