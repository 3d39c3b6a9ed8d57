/*
 * Drives the germs that drift between the beds of a ward and lower the mood of the patients in
 * them. The entity classes carry identity and looks plus the germ's state, while the controllers
 * act on that state each frame: pick a bed, float to it, stay, pick again. All variants share this
 * one loop and differ in the numbers they hand to the base constructor; the fourth also hooks in
 * before the loop to copy itself. Contact with a spray puff, looked up by type id, removes the
 * germ.
 */
#include "Bacily.h"

#include "PacientClass.h"

#include <core/GameContext.h>
#include <core/SoundManager.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>
#include <equipment/Postel.h>

#include <cmath>
#include <cstdlib>

namespace {
constexpr int32_t kGermKind = 27;
constexpr int32_t kBedKind = 13;
// Counted over all germs in the collection, so other variants also use up the room for copies: at
// four a copy may still be added, at five none.
constexpr int32_t kMaxGerms = 5;

std::unique_ptr<CTimer> gameTimer(uint32_t ms) {
    return std::make_unique<CTimer>(ms, false);
}

// One axis of the float: a step towards the target unless within the step already. A step never carries
// the germ past its target: at a large speed factor (a slow machine) the scaled step would jump over the
// arrival window from one side to the other and the germ would swing round its bed for ever.
float axisStep(float difference, float step) {
    const float speed = CGlobals::getInstance()->speedFactor;
    // The result is divided by the speed factor because the move multiplies by it again. With
    // difference 10, step 2 and factor 6 the full step would cover 12, so -10/6 is returned and
    // the germ lands exactly on the target. The test for a positive factor also keeps the division
    // away from zero.
    if (difference > step) return speed > 0.0f && step * speed > difference ? -difference / speed : -step;
    if (difference < -step) return speed > 0.0f && step * speed > -difference ? -difference / speed : step;
    return 0.0f;
}
} // namespace

int32_t countGerms(const CMapEntitiesCollection& collection) {
    int32_t germs = 0;
    for (CMapEntity* e : collection.entities())
        if (e && e->kind() == kGermKind) ++germs;
    return germs;
}

// ---- Entities

CMapEntity_Bacily::CMapEntity_Bacily(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Bacily(x, y, blocksPath, 68, "BACILY") {}

// Every variant passes through here and so gets the same kind, which is what countGerms looks for;
// the name doubles as the sprite name.
CMapEntity_Bacily::CMapEntity_Bacily(uint16_t x, uint16_t y, bool blocksPath, int32_t typeId,
                                     const std::string& name)
    : CMapEntity_Game(x, y, blocksPath,
                      {.kind = kGermKind, .typeId = typeId, .name = name, .sprite = name, .depth = 2}) {}

std::unique_ptr<CMapEntity> CMapEntity_Bacily::clone() const {
    return std::make_unique<CMapEntity_Bacily>(*this);
}

CMapEntity_Bacily2::CMapEntity_Bacily2(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Bacily(x, y, blocksPath, 244, "BACILY2") {}

// Each variant needs its own clone: the inherited one would build a plain CMapEntity_Bacily.
std::unique_ptr<CMapEntity> CMapEntity_Bacily2::clone() const {
    return std::make_unique<CMapEntity_Bacily2>(*this);
}

CMapEntity_Bacily3::CMapEntity_Bacily3(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Bacily(x, y, blocksPath, 245, "BACILY3") {}

std::unique_ptr<CMapEntity> CMapEntity_Bacily3::clone() const {
    return std::make_unique<CMapEntity_Bacily3>(*this);
}

CMapEntity_Bacily4::CMapEntity_Bacily4(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Bacily(x, y, blocksPath, 284, "BACILY4") {}

std::unique_ptr<CMapEntity> CMapEntity_Bacily4::clone() const {
    return std::make_unique<CMapEntity_Bacily4>(*this);
}

CMapEntity_Bacily5::CMapEntity_Bacily5(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Bacily(x, y, blocksPath, 285, "BACILY5") {}

std::unique_ptr<CMapEntity> CMapEntity_Bacily5::clone() const {
    return std::make_unique<CMapEntity_Bacily5>(*this);
}

CMapEntity_SprejKour::CMapEntity_SprejKour(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(
          x, y, blocksPath,
          {.typeId = kTypeId, .name = "SPREJKOUR", .sprite = "PRACH", .frameset = "RED", .depth = 2}) {}

std::unique_ptr<CMapEntity> CMapEntity_SprejKour::clone() const {
    return std::make_unique<CMapEntity_SprejKour>(*this);
}

// ---- Controllers

CBacilyController::CBacilyController(CMapEntity* entity, CMapEntitiesCollection* collection,
                                     CGameContext* game, std::string name)
    : CBacilyController(entity, collection, game, std::move(name), {2.0f, 0.015f, false}) {}

CBacilyController::CBacilyController(CMapEntity* entity, CMapEntitiesCollection* collection,
                                     CGameContext* game, std::string name, SGermVariant germVariant)
    : CEntityController(entity, collection, game, std::move(name)), variant(germVariant),
      stayTimer(gameTimer(4000)), damageTimer(gameTimer(500)) {}

// Timers are held by unique_ptr and cannot be copied, so the copy starts its own from zero. Target
// and bed are carried over, because the germ's copied state may already be Floating or AtBed and
// relies on them.
CBacilyController::CBacilyController(const CBacilyController& other)
    : CEntityController(other), variant(other.variant), targetX_(other.targetX_), targetY_(other.targetY_),
      stayTimer(gameTimer(4000)), damageTimer(gameTimer(500)), bed_(other.bed_) {}

CBacilyController::~CBacilyController() = default;

std::unique_ptr<CEntityController> CBacilyController::clone() const {
    return std::make_unique<CBacilyController>(*this);
}

// Without a game the factor falls back to 0.85.
float CBacilyController::factor() const {
    return game() ? game()->difficulty() : 0.85f;
}

// For a scaled step of 2.5, a factor of 0.62 gives 1.55 pixels and 0.85 gives 2.125. The arrival
// window in floatToBed shrinks and grows with it.
float CBacilyController::step() const {
    return variant.stepScaled ? variant.step * factor() : variant.step;
}

float CBacilyController::moodLoss() const {
    return variant.moodLoss * factor();
}

void CBacilyController::play(const std::string& key) const {
    if (game() && game()->soundManager()) game()->soundManager()->playSound(key);
}

void CBacilyController::update() {
    auto* germ = dynamic_cast<CMapEntity_Bacily*>(entity());
    if (!germ || !collection()) return;
    // Needs the collection, so it must stay behind the null check above. It also runs before
    // chooseBed walks the entity list, so a copy added here does not change the list during that
    // walk.
    beforeRound(*germ);
    switch (germ->state) {
    case CMapEntity_Bacily::ChoosingBed:
        // A frame that picks a bed ends here, without the spray test below.
        if (chooseBed(*germ)) return;
        break;
    case CMapEntity_Bacily::Floating:
        floatToBed(*germ);
        break;
    case CMapEntity_Bacily::AtBed:
        stayAtBed(*germ);
        break;
    default:
        break;
    }
    // Comes last so that nothing in this update touches the germ after its removal was requested.
    if (germ->findContactByTypeId(CMapEntity_SprejKour::kTypeId)) removeEntity();
}

// One draw per entity in list order, beds or not, until a bed meets an even draw; a paused game draws
// but chooses nothing.
bool CBacilyController::chooseBed(CMapEntity_Bacily& germ) {
    const bool paused = CGlobals::getInstance()->paused;
    for (CMapEntity* e : collection()->entities()) {
        // Drawn before the filter, so every entity passed uses up one random number. Beds early in
        // the list are favoured: the first is taken in about 1 of 2 passes, the second in 1 of 4.
        // If none is taken, the next frame tries again.
        const int r = std::rand() % 2;
        auto* bed = dynamic_cast<CMapEntity_Game*>(e);
        if (!bed || bed->kind() != kBedKind || r != 0 || paused) continue;
        bed_ = bed;
        targetX_ = bed->x() + static_cast<float>(bed->usePointX()) - 20.0f;
        targetY_ = bed->y() + static_cast<float>(bed->usePointY()) - 70.0f;
        germ.state = CMapEntity_Bacily::Floating;
        return true;
    }
    return false;
}

void CBacilyController::floatToBed(CMapEntity_Bacily& germ) {
    const float s = step();
    if (const float dx = axisStep(germ.x() - targetX_, s); dx != 0.0f) germ.moveX(dx);
    if (const float dy = axisStep(germ.y() - targetY_, s); dy != 0.0f) germ.moveY(dy);
    // Truncation widens the window: with step 2.0 an offset of 2.9 becomes 2 and counts as
    // arrived. The window thus covers the whole range in which axisStep stands still, and a germ
    // cannot stop short of arriving.
    const float offX = std::trunc(germ.x() - targetX_);
    const float offY = std::trunc(germ.y() - targetY_);
    if (std::fabs(offX) <= s && std::fabs(offY) <= s) {
        germ.state = CMapEntity_Bacily::AtBed;
        // The timer has been running since construction; without the restart the stay could be
        // over at once.
        stayTimer->restart();
    }
}

// A bed that has gone (an adder's preview, a deadder's load) is an empty bed: the germ stays its time and
// moves on.
void CBacilyController::stayAtBed(CMapEntity_Bacily& germ) {
    auto* bed = dynamic_cast<CMapEntity_PostelClass*>(bed_.get());
    auto* patient = bed ? dynamic_cast<CMapEntity_PacientClass*>(bed->patient.get()) : nullptr;
    // With the default loss of 0.015 and factor 0.85 each hit takes 0.01275, about 0.1 over a
    // four-second stay. The timer is not restarted on arrival, so the first hit may come sooner
    // than 500 ms.
    if (patient && damageTimer->elapsed()) {
        patient->changeMood(-moodLoss());
        patient->updateHearts();
    }
    // The same bed can be drawn again.
    if (stayTimer->elapsed()) germ.state = CMapEntity_Bacily::ChoosingBed;
}

CBacily2Controller::CBacily2Controller(CMapEntity* entity, CMapEntitiesCollection* collection,
                                       CGameContext* game, std::string name)
    : CBacilyController(entity, collection, game, std::move(name), {2.5f, 0.03f, false}) {}

std::unique_ptr<CEntityController> CBacily2Controller::clone() const {
    return std::make_unique<CBacily2Controller>(*this);
}

CBacily3Controller::CBacily3Controller(CMapEntity* entity, CMapEntitiesCollection* collection,
                                       CGameContext* game, std::string name)
    : CBacilyController(entity, collection, game, std::move(name), {2.5f, 0.05f, true}) {}

std::unique_ptr<CEntityController> CBacily3Controller::clone() const {
    return std::make_unique<CBacily3Controller>(*this);
}

CBacily4Controller::CBacily4Controller(CMapEntity* entity, CMapEntitiesCollection* collection,
                                       CGameContext* game, std::string name)
    : CBacilyController(entity, collection, game, std::move(name), {2.5f, 0.05f, true}),
      replicationTimer(gameTimer(10000)) {}

CBacily4Controller::CBacily4Controller(const CBacily4Controller& other)
    : CBacilyController(other), replicationTimer(gameTimer(10000)) {}

// The inherited clone would lose the replication timer and the beforeRound override, and the copy
// would never multiply.
std::unique_ptr<CEntityController> CBacily4Controller::clone() const {
    return std::make_unique<CBacily4Controller>(*this);
}

void CBacily4Controller::beforeRound(CMapEntity_Bacily& germ) {
    if (!replicationTimer->elapsed() || countGerms(*collection()) >= kMaxGerms) return;
    std::unique_ptr<CMapEntity> copy = CMapEntitiesFactory::getInstance()->createEntity("BACILY4");
    play("VIRUSSPAWN");
    copy->setPosition(germ.x(), germ.y());
    // release() gives up ownership, so the collection has to take over the new germ.
    collection()->addEntity(copy.release());
}

CBacily5Controller::CBacily5Controller(CMapEntity* entity, CMapEntitiesCollection* collection,
                                       CGameContext* game, std::string name)
    : CBacilyController(entity, collection, game, std::move(name), {3.5f, 0.03f, true}) {}

std::unique_ptr<CEntityController> CBacily5Controller::clone() const {
    return std::make_unique<CBacily5Controller>(*this);
}
