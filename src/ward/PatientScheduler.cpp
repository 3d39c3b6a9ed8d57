/*
 * Brings the day's patients to the couch, either by timer or in one batch. The tick releases one
 * patient each time the timer has elapsed, until the planned total is reached, and every release
 * picks a kind from the level's list, creates the entity and seats it. Both ways share one
 * counter, so batch arrivals made after start use up part of the total. Setup must come first,
 * since a release without level or collection does nothing.
 */
#include "PatientScheduler.h"

#include "LevelGame.h"

#include <core/GameContext.h>
#include <core/Logger.h>
#include <core/SoundManager.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/MapEntity.h>
#include <equipment/Gauc.h>

#include <cstdlib>

namespace {
constexpr uint16_t kCouchKind = 22;

// The couch is the last kind-22 entity; its seats are its seat table.
CSeatTable* seatsOf(CMapEntity* couch) {
    // A null or unsuitable entity gives null here, so one test on the result covers both cases.
    return dynamic_cast<CSeatTable*>(couch);
}
} // namespace

CPatientScheduler::~CPatientScheduler() = default;

void CPatientScheduler::setup(CMapEntitiesCollection_Game* entities, CLevel_Game* owner) {
    collection = entities;
    level = owner;
}

void CPatientScheduler::start(int32_t total) {
    totalCount = static_cast<uint16_t>(total);
    // This period covers the first arrival alone; each release then sets the spread-out period.
    timer = std::make_unique<CTimer>(1000, false);
    releasedCount = 0;
}

void CPatientScheduler::tick() {
    if (timer && timer->elapsed() && releasedCount < totalCount) release(true);
}

void CPatientScheduler::pregenerate(int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        release(false);
}

void CPatientScheduler::release(bool announce) {
    if (!level || !collection) return;
    // One more gap than there are patients: a limit of 180000 with 8 patients gives a period of
    // 20000. The extra one also keeps the divisor above zero when the total is 0.
    if (timer) timer->setPeriod(static_cast<uint32_t>(level->timeLimit() / (int32_t(totalCount) + 1)));

    // A broken day (no couch, nobody left to come) skips the arrival instead of drawing for ever; the
    // arrival still counts, so the day's timetable ends as planned.
    std::vector<CLevelPacientEntry>& entries = level->pacients();
    CLevelPacientEntry* chosen = nullptr;
    CMapEntity* couchEntity = collection->findLastByKind(kCouchKind);
    CSeatTable* couch = seatsOf(couchEntity);
    bool anyLeft = false;
    for (const CLevelPacientEntry& entry : entries)
        anyLeft = anyLeft || entry.count > 0;
    if (couch && anyLeft) {
        if (couch->freeSeatCount() == 1) {
            // Forced patients always find a seat: the last one still to come takes the last seat.
            for (auto it = entries.rbegin(); it != entries.rend(); ++it)
                if (it->forced && it->count > 0) {
                    chosen = &*it;
                    break;
                }
        }
        // Draws again until an entry with patients left comes up, which ends because anyLeft was
        // checked. Such entries are equally likely, whatever their remaining counts.
        while (!chosen) {
            const uint16_t j = static_cast<uint16_t>(std::rand() % static_cast<int>(entries.size()));
            if (entries[j].count > 0) chosen = &entries[j];
        }
        // Taken off before the seat check, so a full couch still uses up this patient.
        --chosen->count;
    }

    // A chosen entry implies that the couch exists, so the pointer needs no test of its own.
    if (chosen && couch->hasFreeSeat()) {
        CLogger::getInstance()->log("Vypusteno: " + std::to_string(releasedCount) + " / " +
                                    std::to_string(totalCount));
        CMapEntity* patient = CMapEntitiesFactory::getInstance()->createEntity(chosen->name).release();
        collection->addEntity(patient);
        if (announce) {
            if (CGameContext* game = level->game(); game && game->soundManager())
                game->soundManager()->playSound("CUSTOMER_APPEAR");
        } else {
            patient->setAlpha(1.0f, true);
        }
        const int32_t seat = couch->seatPatient(patient);
        const CSeatTable::Offset offset = couch->seatOffset(seat);
        patient->setPosition(couchEntity->x() + static_cast<float>(offset.x),
                             couchEntity->y() + static_cast<float>(offset.y));
    }
    ++releasedCount;
}
