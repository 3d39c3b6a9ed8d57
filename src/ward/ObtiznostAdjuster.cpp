/*
 * Steers the difficulty of a ward day in two independent ways. The adjuster entity stores a pause
 * window, which its controller replaces with a later one each time the clock has passed its end.
 * The same controller looks for leaving patients whenever its 200 ms timer allows, adds their mood
 * to the totals kept in the game context, and derives the clamped difficulty factor from the
 * average. The dial's hand and glass take no part in this.
 */
#include "ObtiznostAdjuster.h"

#include "PacientClass.h"
#include "PacientController.h"

#include <core/GameContext.h>
#include <engine/EntitiesCollection.h>
#include <engine/Level.h>

#include <algorithm>
#include <vector>

namespace {
uint32_t now() {
    return CFakeTime::getInstance()->ms;
}

SEntitySetup adjusterPart(int32_t typeId, const char* name, const char* sprite) {
    return {.typeId = typeId, .name = name, .sprite = sprite};
}
} // namespace

CMapEntity_ObtiznostAdjuster::CMapEntity_ObtiznostAdjuster(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = kTypeId, .name = "OBTIZNOSTADJUSTER", .sprite = "EMPTY"}) {
}

CMapEntity_ObtiznostAdjuster::CMapEntity_ObtiznostAdjuster(const CMapEntity_ObtiznostAdjuster& source)
    : CMapEntity_Game(source), pauseStart(now()), pauseEnd(now()) {}

std::unique_ptr<CMapEntity> CMapEntity_ObtiznostAdjuster::clone() const {
    return std::make_unique<CMapEntity_ObtiznostAdjuster>(*this);
}

bool CMapEntity_ObtiznostAdjuster::isPauseActive() const {
    const uint32_t t = now();
    // Both ends are outside the window: from 1000 to 1500 it is active at 1001 to 1499, and with
    // equal ends never.
    return pauseStart < t && t < pauseEnd;
}

CMapEntity_ObtiznostAdjusterRucicka::CMapEntity_ObtiznostAdjusterRucicka(uint16_t x, uint16_t y,
                                                                         bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, adjusterPart(93, "OBTIZNOSTADJUSTERRUCICKA", "OADJUSTER_RUCICKA")) {}

std::unique_ptr<CMapEntity> CMapEntity_ObtiznostAdjusterRucicka::clone() const {
    return std::make_unique<CMapEntity_ObtiznostAdjusterRucicka>(*this);
}

CMapEntity_ObtiznostAdjusterSklo::CMapEntity_ObtiznostAdjusterSklo(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, adjusterPart(94, "OBTIZNOSTADJUSTERSKLO", "OADJUSTER_SKLO")) {}

std::unique_ptr<CMapEntity> CMapEntity_ObtiznostAdjusterSklo::clone() const {
    return std::make_unique<CMapEntity_ObtiznostAdjusterSklo>(*this);
}

CObtiznostAdjusterController::CObtiznostAdjusterController(CMapEntity* entity,
                                                           CMapEntitiesCollection* collection,
                                                           CGameContext* game, std::string name)
    : CEntityController(entity, collection, game, std::move(name)),
      samplingTimer(std::make_unique<CTimer>(200, false)) {}

// The timer is held by a unique_ptr and cannot be copied, so each copy starts its own sampling
// period.
CObtiznostAdjusterController::CObtiznostAdjusterController(const CObtiznostAdjusterController& other)
    : CEntityController(other), baseDivisor(other.baseDivisor), enabled(other.enabled),
      samplingTimer(std::make_unique<CTimer>(200, false)) {}

CObtiznostAdjusterController::~CObtiznostAdjusterController() = default;

std::unique_ptr<CEntityController> CObtiznostAdjusterController::clone() const {
    return std::make_unique<CObtiznostAdjusterController>(*this);
}

void CObtiznostAdjusterController::update() {
    auto* adjuster = dynamic_cast<CMapEntity_ObtiznostAdjuster*>(entity());
    if (!adjuster || !collection()) return;
    const CLevel* level = CLevel::current();
    // A window never armed (both 0) stays unarmed; the day's values are added without a random draw.
    if (level && adjuster->pauseStart != 0 && adjuster->pauseEnd != 0 && now() > adjuster->pauseEnd) {
        // With the clock at 20000, a pause start of 30000, a random part of 4000 and a length of
        // 5000, the next window runs from 54000 to 59000.
        const uint32_t start = now() + static_cast<uint32_t>(level->pauseStart()) +
                               static_cast<uint32_t>(level->pauseStartRandom());
        adjuster->setPause(start, start + static_cast<uint32_t>(level->pauseLength()));
    }
    if (samplingTimer->elapsed() && enabled) sampleLeavingPatients();
}

// Each patient counts once, at the start of its way out; an angry exit (mood 0) weighs four samples.
void CObtiznostAdjusterController::sampleLeavingPatients() {
    if (!game()) return;
    std::vector<CMapEntity*> seen(collection()->entities().begin(), collection()->entities().end());
    for (CMapEntity* e : seen) {
        auto* patient = dynamic_cast<CMapEntity_PacientClass*>(e);
        if (!patient || patient->kind() != CMapEntity_PacientClass::kKind ||
            patient->phase != CPacientController::Leaving || patient->adjusterCounted != 0)
            continue;
        // Fetched again for each patient, so that several leaving in the same pass build on one
        // another's totals.
        CGameContext::DifficultySamples samples = game()->difficultySamples();
        samples.count += 1;
        samples.sum += 1.7f * patient->mood();
        if (patient->mood() == 0.0f) samples.count += 3;
        // With the divisor of 0.85 the factor is twice the average mood: 0.4 gives 0.68 / 0.85 =
        // 0.8, and 0.3 gives 0.6, raised to 0.62. If 4 samples sum to 4.25, an angry exit makes it
        // 4.25 / 8 / 0.85 = 0.625, where it was 0.85 before.
        const float factor =
            std::clamp(samples.sum / static_cast<float>(samples.count) / baseDivisor, kLowest, kHighest);
        game()->setDifficulty(factor, samples);
        // The patient stays in the collection while it leaves, so without this mark the next pass
        // would count it again.
        patient->adjusterCounted = 1;
    }
}
