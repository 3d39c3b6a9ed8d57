/*
 * Decides when a new germ enters the ward and brings it in. The generator entities hold little
 * more than a type id and a name; the timing and the germ variant sit in their controllers. An
 * update may roll for an outbreak, and a hit lights the announcer's alarm and starts a timer; a
 * later update creates the germ through the factory and adds it to the collection. The variants
 * share this one update and are tied together by the level's adjuster entity, whose pause blocks
 * new alarms.
 */
#include "BacilyGenerator.h"

#include "Bacily.h"
#include "Hlasic.h"
#include "LevelGame.h"
#include "ObtiznostAdjuster.h"

#include <core/GameContext.h>
#include <core/SoundManager.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>
#include <equipment/Postel.h>

#include <cstdlib>

namespace {
constexpr int32_t kBedKind = 13;
// Must equal CMapEntity_Player::kTypeId, because rollOutbreak asks the entity found by this id
// whether both hands are full.
constexpr int32_t kDoctorTypeId = 7;
constexpr int32_t kMaxGerms = 5;

SEntitySetup generator(int32_t typeId, const std::string& name) {
    return {.typeId = typeId, .name = name, .sprite = "EMPTY"};
}

// The extra chances against an outbreak from how full the ward is and how busy the doctor.
int32_t wardLoad(float ratio, int32_t occupied, bool handsFull) {
    // The ratio bands exclude each other, so at most one counts; hands and head count come on top.
    // With 7 of 8 beds taken, the ratio 0.875 gives 2, seven patients give 1 and full hands 1, so
    // the result is 4. An empty ward with free hands gives -1.
    int32_t m = 0;
    if (ratio > 0.25f && ratio <= 0.5f) m += 1;
    if (ratio > 0.5f && ratio <= 0.75f) m += 1;
    if (ratio > 0.75f && ratio <= 0.9f) m += 2;
    if (ratio > 0.9f) m += 3;
    if (handsFull) m += 1;
    if (occupied <= 4) m -= 1;
    if (occupied > 6 && occupied <= 8) m += 1;
    if (occupied > 9) m += 2;
    return m;
}
} // namespace

CMapEntity_BacilyGenerator::CMapEntity_BacilyGenerator(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_BacilyGenerator(x, y, blocksPath, 69, "BACILYGENERATOR") {}

CMapEntity_BacilyGenerator::CMapEntity_BacilyGenerator(uint16_t x, uint16_t y, bool blocksPath,
                                                       int32_t typeId, const std::string& name)
    : CMapEntity_Game(x, y, blocksPath, generator(typeId, name)) {}

// Copies as the concrete class. Each subclass repeats this override, since the inherited one would
// build a plain CMapEntity_BacilyGenerator.
std::unique_ptr<CMapEntity> CMapEntity_BacilyGenerator::clone() const {
    return std::make_unique<CMapEntity_BacilyGenerator>(*this);
}

CMapEntity_Bacily2Generator::CMapEntity_Bacily2Generator(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_BacilyGenerator(x, y, blocksPath, 246, "BACILY2GENERATOR") {}

std::unique_ptr<CMapEntity> CMapEntity_Bacily2Generator::clone() const {
    return std::make_unique<CMapEntity_Bacily2Generator>(*this);
}

CMapEntity_Bacily3Generator::CMapEntity_Bacily3Generator(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_BacilyGenerator(x, y, blocksPath, 247, "BACILY3GENERATOR") {}

std::unique_ptr<CMapEntity> CMapEntity_Bacily3Generator::clone() const {
    return std::make_unique<CMapEntity_Bacily3Generator>(*this);
}

CMapEntity_Bacily4Generator::CMapEntity_Bacily4Generator(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_BacilyGenerator(x, y, blocksPath, 283, "BACILY4GENERATOR") {}

std::unique_ptr<CMapEntity> CMapEntity_Bacily4Generator::clone() const {
    return std::make_unique<CMapEntity_Bacily4Generator>(*this);
}

CMapEntity_Bacily5Generator::CMapEntity_Bacily5Generator(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_BacilyGenerator(x, y, blocksPath, 286, "BACILY5GENERATOR") {}

std::unique_ptr<CMapEntity> CMapEntity_Bacily5Generator::clone() const {
    return std::make_unique<CMapEntity_Bacily5Generator>(*this);
}

bool rollOutbreak(const CMapEntitiesCollection& collection) {
    int32_t beds = 0, occupied = 0;
    for (CMapEntity* e : collection.entities()) {
        if (!e || e->kind() != kBedKind) continue;
        ++beds;
        // An entity of the bed kind that is not a CMapEntity_PostelClass still counts as a bed,
        // but not as occupied.
        if (auto* bed = dynamic_cast<CMapEntity_PostelClass*>(e); bed && bed->patient) ++occupied;
    }
    // A ward without beds has no ratio, and its share adds nothing.
    const float ratio = beds > 0 ? static_cast<float>(occupied) / static_cast<float>(beds) : 0.0f;
    const int32_t germs = countGerms(collection);
    const CMapEntity* doctor = collection.findByTypeId(kDoctorTypeId);
    const bool handsFull = doctor && doctor->isFull();
    int32_t m = 1 + germs + wardLoad(ratio, occupied, handsFull);
    // Zero comes up with no germs, at most four patients, a ratio up to 0.25 and a free hand: 1 +
    // 0 - 1. The floor keeps the modulo below from dividing by zero and makes that roll a certain
    // hit.
    if (m < 1) m = 1;
    // The chance is 1 in m: two germs and 5 of 10 beds taken, with a hand free, give 1 + 2 + 1 =
    // 4. The germ limit is tested after the draw, so reaching it does not change how many random
    // numbers are used.
    return std::rand() % m == 0 && germs < kMaxGerms;
}

CBacilyGeneratorController::CBacilyGeneratorController(CMapEntity* entity, CMapEntitiesCollection* collection,
                                                       CGameContext* game, std::string name)
    : CBacilyGeneratorController(entity, collection, game, std::move(name), "BACILY", 60000, 20000) {}

// The check timer starts at 2000 ms and keeps that until a roll hits, when update switches it to
// rollPeriodMs.
CBacilyGeneratorController::CBacilyGeneratorController(CMapEntity* entity, CMapEntitiesCollection* collection,
                                                       CGameContext* game, std::string name, std::string germ,
                                                       uint32_t rollPeriod, uint32_t coolDown)
    : CEntityController(entity, collection, game, std::move(name)), germName(std::move(germ)),
      rollPeriodMs(rollPeriod), coolDownMs(coolDown), checkTimer(std::make_unique<CTimer>(2000, false)),
      alarmTimer(std::make_unique<CTimer>(4000, false)) {}

CBacilyGeneratorController::CBacilyGeneratorController(const CBacilyGeneratorController& other)
    : CEntityController(other), germName(other.germName), rollPeriodMs(other.rollPeriodMs),
      coolDownMs(other.coolDownMs), checkTimer(std::make_unique<CTimer>(other.rollPeriodMs, false)),
      alarmTimer(std::make_unique<CTimer>(4000, false)), alarmPending(other.alarmPending) {}

CBacilyGeneratorController::~CBacilyGeneratorController() = default;

std::unique_ptr<CEntityController> CBacilyGeneratorController::clone() const {
    return std::make_unique<CBacilyGeneratorController>(*this);
}

void CBacilyGeneratorController::play(const std::string& key) const {
    if (game() && game()->soundManager()) game()->soundManager()->playSound(key);
}

void CBacilyGeneratorController::setAlarm(bool on) const {
    if (auto* announcer =
            dynamic_cast<CMapEntity_Hlasic*>(collection()->findByTypeId(CMapEntity_Hlasic::kTypeId)))
        announcer->setAlarm(on);
}

// Two separate steps: the roll that may raise an alarm, and the germ's arrival once the alarm
// timer has run out. Without an adjuster there is no pause to respect, and outside a CLevel_Game
// no day end stops the roll.
void CBacilyGeneratorController::update() {
    if (!collection()) return;
    auto* adjuster = dynamic_cast<CMapEntity_ObtiznostAdjuster*>(
        collection()->findByTypeId(CMapEntity_ObtiznostAdjuster::kTypeId));
    const auto* day = dynamic_cast<const CLevel_Game*>(CLevel::current());
    // Only the roll asks whether the day is over: an alarm raised just before still lets its germ in.
    if (checkTimer->elapsed() && !(day && day->isTimeUp()) && rollOutbreak(*collection()) &&
        !(adjuster && adjuster->isPauseActive())) {
        // The pause is tested after the roll, so a hit during a pause is dropped but has still
        // drawn its random number.
        setAlarm(true);
        play("VIRUS_ALARM");
        alarmPending = true;
        checkTimer->setPeriod(rollPeriodMs);
        alarmTimer->restart();
    }
    if (alarmPending && alarmTimer->elapsed()) {
        setAlarm(false);
        std::unique_ptr<CMapEntity> germ = CMapEntitiesFactory::getInstance()->createEntity(germName);
        play("VIRUSSPAWN");
        germ->setPosition(50.0f, 50.0f);
        // release() ends ownership here, so from now on the collection has to hold the germ.
        collection()->addEntity(germ.release());
        alarmPending = false;
        // A pause already running keeps its own end. Otherwise, with the clock at 100000 and a
        // cool-down of 20000, new alarms stay blocked until 120000 for the generators that read
        // this adjuster.
        if (adjuster && !adjuster->isPauseActive()) {
            const uint32_t now = CFakeTime::getInstance()->ms;
            adjuster->setPause(now, now + coolDownMs);
        }
    }
}

// Behaves as the base does, with its own germ and with 45 and 15 seconds in place of the first
// variant's 60 and 20.
CBacily2GeneratorController::CBacily2GeneratorController(CMapEntity* entity,
                                                         CMapEntitiesCollection* collection,
                                                         CGameContext* game, std::string name)
    : CBacilyGeneratorController(entity, collection, game, std::move(name), "BACILY2", 45000, 15000) {}

std::unique_ptr<CEntityController> CBacily2GeneratorController::clone() const {
    return std::make_unique<CBacily2GeneratorController>(*this);
}

CBacily3GeneratorController::CBacily3GeneratorController(CMapEntity* entity,
                                                         CMapEntitiesCollection* collection,
                                                         CGameContext* game, std::string name)
    : CBacilyGeneratorController(entity, collection, game, std::move(name), "BACILY3", 45000, 15000) {}

std::unique_ptr<CEntityController> CBacily3GeneratorController::clone() const {
    return std::make_unique<CBacily3GeneratorController>(*this);
}

CBacily4GeneratorController::CBacily4GeneratorController(CMapEntity* entity,
                                                         CMapEntitiesCollection* collection,
                                                         CGameContext* game, std::string name)
    : CBacilyGeneratorController(entity, collection, game, std::move(name), "BACILY4", 45000, 15000) {}

std::unique_ptr<CEntityController> CBacily4GeneratorController::clone() const {
    return std::make_unique<CBacily4GeneratorController>(*this);
}

CBacily5GeneratorController::CBacily5GeneratorController(CMapEntity* entity,
                                                         CMapEntitiesCollection* collection,
                                                         CGameContext* game, std::string name)
    : CBacilyGeneratorController(entity, collection, game, std::move(name), "BACILY5", 45000, 15000) {}

// The derived class declares no copy constructor, so the copy runs the base one and its check
// timer starts with the 45-second period.
std::unique_ptr<CEntityController> CBacily5GeneratorController::clone() const {
    return std::make_unique<CBacily5GeneratorController>(*this);
}
