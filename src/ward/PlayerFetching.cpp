// The doctor's fetching, carrying and spraying: medicines from a counter, items from dispensers, the spray
// from its stand and back, puffs of spray on germs, stripping an empty bed and emptying the sheets into a
// hamper. Chosen in the idle frame after the patient care's tests; a later test that fires overrides the
// state an earlier one chose.
#include "Doctor.h"
#include "PacientClass.h"
#include "PlayerController.h"

#include <core/Colours.h>
#include <core/GameContext.h>
#include <core/SoundManager.h>
#include <engine/ActionQueue.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>
#include <equipment/Automat.h>
#include <equipment/Lek.h>
#include <equipment/Postel.h>
#include <equipment/Vozik.h>
#include <screens/DayDisplay.h>

#include <cstdlib>

namespace {

constexpr uint16_t kGermKind = 27;
// The cloud over a sick patient is of the germs' kind but is not sprayed.
constexpr int32_t kGermCloudTypeId = 261;
constexpr uint16_t kBedKind = 13;
constexpr uint16_t kPatientKind = 15;
constexpr uint8_t kInBed = 3;
constexpr int16_t kLinenChain = 3;
constexpr int kPuffsPerBurst = 7;

uint32_t gameNow() {
    return CFakeTime::getInstance()->ms;
}

// What the doctor holds in a hand, of that type id (nullptr for none).
CMapEntity* carried(CMapEntity_Player* d, uint16_t typeId) {
    return d->findChildByTypeId(typeId);
}

// The last of the doctor's contacts that passes the test.
template <class Test> CMapEntity* lastContact(const CMapEntity* d, Test test) {
    CMapEntity* found = nullptr;
    for (const EntityRef<CMapEntity>& ref : d->contacts())
        if (CMapEntity* e = ref.get(); e && test(e)) found = e;
    return found;
}

// The content of that kind a container shows (never the container itself).
CMapEntity* contentOfKind(CMapEntity* container, uint16_t kind) {
    CMapEntity* found = container->findChildByKind(kind);
    return found == container ? nullptr : found;
}

CMapEntity* contentOfTypeId(CMapEntity* container, uint16_t typeId) {
    CMapEntity* found = container->findChildByTypeId(typeId);
    return found == container ? nullptr : found;
}

} // namespace

void CPlayerController::selectFetching() {
    CMapEntity_Player* d = doctor();

    // Medicine in reach.
    if (lastContact(d, [](CMapEntity* e) { return e->typeId() == CMapEntity_Lek::kTypeId; })) {
        medicine = lastContact(
            d, [](CMapEntity* e) { return e->typeId() == CMapEntity_Lek::kTypeId && e->isSelected(); });
        if (!d->isFull() && medicine) d->doctorState = CMapEntity_Player::DoctorTakeMedicine;
    }

    // Dispenser: a free hand takes its item at once; with both hands full and nobody in bed to hand things
    // to, an arrival at it gives one of its own items back.
    dispenser = d->findContactByKind(CMapEntity_Automat::kKind);
    if (auto* machine = dynamic_cast<CMapEntity_Automat*>(dispenser.get());
        machine && machine->isSelected()) {
        if (!d->isFull() && contentOfKind(machine, CMapEntity_DrinkClass::kKind)) {
            d->doctorState = CMapEntity_Player::DoctorTakeFromDispenser;
        } else if (d->isFull() && justArrived && !patientInBed() && ownItemHeld(machine)) {
            justArrived = 0;
            d->doctorState = CMapEntity_Player::DoctorTakeFromDispenser;
        }
    }

    // Germ.
    if (const CMapEntity* germ = lastContact(d, [](CMapEntity* e) { return e->kind() == kGermKind; });
        germ && germ->typeId() != kGermCloudTypeId && carried(d, CMapEntity_Sprej::kTypeId)) {
        if (sprayTimer.elapsed()) sprayReady = 1;
        d->doctorState = CMapEntity_Player::DoctorSpraying;
    }

    // Bed to strip: an empty bed left unclean.
    if (!d->isFull()) {
        bedToStrip = lastContact(d, [](CMapEntity* e) { return e->kind() == kBedKind && e->isSelected(); });
        auto* bed = dynamic_cast<CMapEntity_PostelClass*>(bedToStrip.get());
        if (bed && !bed->occupied && !bed->clean && justArrived && isAtUsePoint(bed)) {
            justArrived = 0;
            d->doctorState = CMapEntity_Player::DoctorStripBed;
        }
    }

    // Spray stand: the can goes back, or comes out, at once.
    if (CMapEntity* stand =
            lastContact(d, [](CMapEntity* e) { return e->typeId() == CMapEntity_AntiV::kTypeId; })) {
        CMapEntity_FrontaAkci* queue = actionQueue.get();
        auto dropSelection = [&] {
            stand->setSelected(0);
            if (queue) queue->remove(stand->controller(), ACTION_SELECT);
        };
        CMapEntity* held = carried(d, CMapEntity_Sprej::kTypeId);
        if (justArrived && !contentOfTypeId(stand, CMapEntity_Sprej::kTypeId) && held &&
            stand->isSelected()) {
            justArrived = 0;
            if (d->giveEntityTo(stand, held, true)) {
                held->setFrameset("FRAMESET1");
                held->setRelativeX(CMapEntity_AntiV::kCanX, false);
                held->setRelativeY(CMapEntity_AntiV::kCanY, false);
                play("SPRAY_PICKUP");
            }
            // A failed hand-over still ends the visit: otherwise the selected stand would be tried again
            // in every idle frame.
            dropSelection();
            standDown();
        }
        CMapEntity* can = contentOfTypeId(stand, CMapEntity_Sprej::kTypeId);
        if (justArrived && can && !carried(d, CMapEntity_Sprej::kTypeId) && stand->isSelected() &&
            !d->isFull()) {
            justArrived = 0;
            stand->dropEntity(can);
            d->addToHand(can, false);
            dropSelection();
            standDown();
            play("SPRAY_PICKUP");
        }
    }

    // Hamper.
    if (CMapEntity* hamper = d->findContactByKind(CMapEntity_Vozik::kKind)) {
        cart = hamper;
        d->doctorState = CMapEntity_Player::DoctorDumpLinen;
    }
}

void CPlayerController::runFetchingStates() {
    CMapEntity_Player* d = doctor();
    if (d->doctorState == CMapEntity_Player::DoctorSpraying) spray();
    if (d->doctorState == CMapEntity_Player::DoctorTakeMedicine) takeMedicine();
    if (d->doctorState == CMapEntity_Player::DoctorTakeFromDispenser) takeFromDispenser();
    if (d->doctorState == CMapEntity_Player::DoctorStripBed) stripBed();
    if (d->doctorState == CMapEntity_Player::DoctorDumpLinen) dumpLinen();
}

void CPlayerController::spray() {
    CMapEntity_Player* d = doctor();
    if (sprayReady) {
        sprayReady = 0;
        sprayTimer.restart();
        play("SPRAY_USE");
        for (int i = 0; i < kPuffsPerBurst; ++i) {
            const float x = d->x() + static_cast<float>(std::rand() % 70);
            const float y = d->y() + 20.0f + static_cast<float>(std::rand() % 30);
            std::unique_ptr<CMapEntity> puff = CMapEntitiesFactory::getInstance()->createEntity("SPREJKOUR");
            puff->setPosition(x, y);
            collection()->addEntity(puff.release());
        }
    }
    d->doctorState = CMapEntity_Player::DoctorIdle;
}

void CPlayerController::takeMedicine() {
    CMapEntity_Player* d = doctor();
    d->doctorState = CMapEntity_Player::DoctorIdle;
    auto* taken = dynamic_cast<CMapEntity_Lek*>(medicine.get());
    if (!taken) return;
    const uint16_t bedNumber = taken->bedNumber;
    taken->setDead();
    std::unique_ptr<CMapEntity> made = CMapEntitiesFactory::getInstance()->createEntity("LEK");
    if (auto* fresh = dynamic_cast<CMapEntity_Lek*>(made.get())) fresh->bedNumber = bedNumber;
    d->addToHand(made.release(), true);
    d->setFrameAt(0, gameNow());
    d->setFrameset("DOWN");
    d->stopAnimation();
    play("PHARMACY_TAKE");
}

bool CPlayerController::patientInBed() const {
    if (collection())
        for (CMapEntity* e : collection()->entities())
            if (auto* p = dynamic_cast<CMapEntity_PacientClass*>(e);
                p && e->kind() == kPatientKind && p->phase == kInBed)
                return true;
    return false;
}

CMapEntity* CPlayerController::ownItemHeld(const CMapEntity_Automat* machine) const {
    CMapEntity_Player* d = doctor();
    for (CMapEntity* hand : {d->leftHand(), d->rightHand()})
        for (size_t i = 1; hand && i < hand->contentCount(); ++i)
            if (CMapEntity* item = hand->contentAt(i); !item->isDead() &&
                                                       item->kind() == CMapEntity_DrinkClass::kKind &&
                                                       item->name() == machine->itemName())
                return item;
    return nullptr;
}

void CPlayerController::takeFromDispenser() {
    CMapEntity_Player* d = doctor();
    auto* machine = dynamic_cast<CMapEntity_Automat*>(dispenser.get());
    // Items go only to patients in bed, and a full-handed doctor can neither strip a bed nor fetch
    // anything: one left holding items while nobody lies in bed (the ward emptied at the end of the day)
    // would keep the ward untidy for ever. So the dispenser takes one of its own items back then (the
    // selection lets full hands come here only so).
    if (machine && d->isFull()) {
        if (CMapEntity* own = ownItemHeld(machine)) {
            own->setDead();
            if (const char* sound = itemPickupSound(own->typeId())) play(sound);
            // Let go of the dispenser, or the freed hand would take its item out again next frame.
            machine->setSelected(0);
            if (CMapEntity_FrontaAkci* queue = actionQueue.get())
                queue->remove(machine->controller(), ACTION_SELECT);
        }
        standDown();
        d->doctorState = CMapEntity_Player::DoctorIdle;
        return;
    }
    bool take = machine != nullptr;
    // A second item only while someone lies in bed to receive it.
    if (take && d->findChildByKind(CMapEntity_DrinkClass::kKind)) take = patientInBed();
    if (take) {
        if (CMapEntity* shown = contentOfKind(machine, CMapEntity_DrinkClass::kKind)) shown->setDead();
        CMapEntity* item = CMapEntitiesFactory::getInstance()->createEntity(machine->itemName()).release();
        const int32_t typeId = item->typeId();
        d->addToHand(item, true);
        if (!item->container()) delete item; // no hand had room: nothing is taken
        if (const char* sound = itemPickupSound(typeId)) play(sound);
    }
    d->setFrameAt(0, gameNow());
    d->setFrameset("DOWN");
    d->stopAnimation();
    d->doctorState = CMapEntity_Player::DoctorIdle;
}

void CPlayerController::stripBed() {
    CMapEntity_Player* d = doctor();
    d->doctorState = CMapEntity_Player::DoctorIdle;
    auto* bed = dynamic_cast<CMapEntity_PostelClass*>(bedToStrip.get());
    if (!bed) return;
    play("DR_MAKES_BED");
    bed->setClean(true);
    d->spawnChild("ODPAD");
    d->setFrameset("DOWN");
    d->stopAnimation();
}

void CPlayerController::dumpLinen() {
    CMapEntity_Player* d = doctor();
    d->doctorState = CMapEntity_Player::DoctorIdle;
    CMapEntity* hamper = cart.get();
    if (!hamper || !hamper->isSelected() || !justArrived || !carried(d, CMapEntity_Odpad::kTypeId)) return;
    justArrived = 0;
    int32_t amount = 0;
    // A bundle flagged for removal is no longer found in the hands, so the loop ends with the last one.
    while (CMapEntity* linen = carried(d, CMapEntity_Odpad::kTypeId)) {
        play("DR_DUMP_HAMPER");
        standDown();
        linen->setDead();
        amount = chainBonus(kLinenChain);
        if (chainCount == 5 && carried(d, CMapEntity_Odpad::kTypeId)) showCleanupTexts(amount, -20.0f);
    }
    showCleanupTexts(amount, 0.0f);
}

void CPlayerController::showCleanupTexts(int32_t amount, float dy) {
    const CMapEntity_Player* d = doctor();
    spawnText(d->x() - 30.0f, d->y() + dy, "CLEANUP +" + std::to_string(amount), false);
    if (auto* times = dynamic_cast<CMapEntity_BonusText*>(
            spawnText(d->x() - 50.0f, d->y() + dy, std::to_string(chainCount) + "x", false))) {
        times->red = colourTable[8].r;
        times->green = colourTable[8].g;
        times->blue = colourTable[8].b;
    }
}
