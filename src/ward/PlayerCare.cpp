// The doctor's care of patients in bed: what an idle frame does with a touched patient, the examination
// and its prescription, taking a medicine from the counter, handing medicines and items over, collecting
// the payment, the cure touch, and the floating texts of action chains.
#include "Doctor.h"
#include "LevelGame.h"
#include "PacientClass.h"
#include "PacientController.h"
#include "PlayerController.h"

#include <core/Colours.h>
#include <core/GameContext.h>
#include <core/Logger.h>
#include <core/SoundManager.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <equipment/Lek.h>
#include <equipment/Lekarna.h>
#include <equipment/Postel.h>
#include <screens/DayDisplay.h>
#include <screens/StatusBar.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint16_t kCounterKind = 19;
constexpr uint16_t kItemKind = 18;
constexpr uint16_t kArmKind = 26;
constexpr uint16_t kCureTouchIconTypeId = 272;
constexpr uint16_t kRedLampTypeId = 248;
// Chain kinds passed to chainBonus: repeating the same one lengthens the chain, another one starts
// it anew.
constexpr int32_t kChainExamination = 1, kChainMedicine = 2, kChainPayment = 5;

using Illness = CPacientController::Illness;
using Phase = CPacientController::Phase;

uint32_t gameNow() {
    return CFakeTime::getInstance()->ms;
}

// Accepts null so that a lookup of the parent can be passed straight in.
CMapEntity* childOfTypeId(CMapEntity* e, uint16_t typeId) {
    return e ? e->findChildByTypeId(typeId) : nullptr;
}

// Null means the item has no sound of its own; it is handed over all the same.
const char* deliverSound(int32_t itemTypeId) {
    switch (itemTypeId) {
    case 55:
        return "DRINK_DELIVER";
    case 102:
        return "BANANA_DELIVER";
    case 163:
        return "BOOK_DELIVER";
    case 136:
        return "TOY_DELIVER";
    default:
        return nullptr;
    }
}

} // namespace

// Length of an examination in milliseconds, shortened by the upgrade: levels 1 to 4 give 1200,
// 910, 600 and 400. Level 0 and any unknown level take the full 1500. The result becomes the
// period of workTimer when the controller is copied.
uint32_t CPlayerController::examinationTime(int32_t level) {
    switch (level) {
    case 1:
        return 1500 - 300;
    case 2:
        return 1500 - 590;
    case 3:
        return 1500 - 900;
    case 4:
        return 1500 - 1100;
    default:
        return 1500;
    }
}

// ---- Helpers

void CPlayerController::play(const std::string& key) const {
    if (CSoundManager* sounds = game() ? game()->soundManager() : nullptr) sounds->playSound(key);
}

// Returns null when there is no collection or no prototype of that name, so callers test the
// result before using it. The pointer is released to the collection and must not be deleted by the
// caller.
CMapEntity* CPlayerController::spawn(const std::string& name, float x, float y) const {
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    if (!collection() || !factory->hasPrototype(name)) return nullptr;
    std::unique_ptr<CMapEntity> made = factory->createEntity(name);
    made->setPosition(x, y);
    CMapEntity* raw = made.release();
    collection()->addEntity(raw);
    return raw;
}

CMapEntity* CPlayerController::spawnText(float x, float y, const std::string& text, bool tinted) const {
    CMapEntity* made = spawn("BONUSTEXT", x, y);
    if (auto* bonus = dynamic_cast<CMapEntity_BonusText*>(made)) {
        bonus->setText(text);
        if (tinted) {
            bonus->red = 0.8f;
            bonus->green = 0.15f;
            bonus->blue = 0.5f;
        }
    }
    return made;
}

// Shows the label with the amount and, 20 pixels to its left, the chain length such as "3x". The
// length is read from chainCount, so chainBonus has to run first.
void CPlayerController::chainTexts(const CMapEntity* p, const std::string& label, int32_t amount,
                                   bool tinted) {
    spawnText(p->x() - 30, p->y() - 20, label + floatToString(static_cast<float>(amount)), tinted);
    if (auto* times = dynamic_cast<CMapEntity_BonusText*>(
            spawnText(p->x() - 50, p->y() - 20, std::to_string(chainCount) + "x", false))) {
        times->red = colourTable[8].r;
        times->green = colourTable[8].g;
        times->blue = colourTable[8].b;
    }
}

// Scatters twelve particles 20 to 79 pixels left of the doctor's position and 40 to 49 below it,
// at scales from 0.80 to 0.99.
void CPlayerController::sparkleBurst() {
    const CMapEntity_Player* d = doctor();
    for (int i = 0; i < 12; ++i) {
        const float x = d->x() - 20.0f - static_cast<float>(std::rand() % 60);
        const float y = d->y() + 40.0f + static_cast<float>(std::rand() % 10);
        const float scale = static_cast<float>(80 + std::rand() % 20) / 100.0f;
        if (CMapEntity* spark = spawn("WHITEPARTICLE", x, y)) spark->setScale(scale);
    }
}

// Gives the icon when it can be used right now and null in every other case, including a missing
// status bar, so callers need a single test.
CCureTouchIcon* CPlayerController::readyCureTouch() const {
    CMapEntity* bar = collection() ? collection()->findByTypeId(CMapEntity_StatusBar::kTypeId) : nullptr;
    auto* icon = dynamic_cast<CCureTouchIcon*>(childOfTypeId(bar, kCureTouchIconTypeId));
    return icon && icon->isCureTouchReady() ? icon : nullptr;
}

// ---- Selection

void CPlayerController::selectPatientCare() {
    CMapEntity_Player* d = doctor();
    if (!d->findContactByKind(CMapEntity_PacientClass::kKind)) return;
    patient.reset();
    const auto& contacts = d->contacts();
    // Searched from the back, so when several patients qualify the one latest in the contact list
    // is served.
    for (auto it = contacts.rbegin(); it != contacts.rend(); ++it) {
        auto* p = dynamic_cast<CMapEntity_PacientClass*>(it->get());
        // A patient getting up or leaving has been paid or lost: it still wants to pay until it is gone,
        // and clicks on it still bring the doctor, but serving it again would pay it again and restart
        // its way out every time.
        if (p && p->kind() == CMapEntity_PacientClass::kKind && p->phase != Phase::Arriving &&
            p->phase != Phase::AtChair && p->phase != Phase::GettingUp && p->phase != Phase::Leaving &&
            p->isSelected() && p->bed) {
            patient = p;
            break;
        }
    }
    CMapEntity_PacientClass* p = patient.get();
    if (!p) return;
    const CMapEntity* bed = p->bed.get();
    const bool dragged = p->isDragged();
    // Clearing justArrived uses up the arrival: the tests below that ask for it then fail, which
    // keeps one walk to one of these actions and makes their order the priority. The doctor needs
    // a free hand here because the examination ends with a prescription being put into it.
    if (p->illness == Illness::Calling && !dragged && !d->isFull() && justArrived && isAtUsePoint(bed)) {
        justArrived = 0;
        d->doctorState = CMapEntity_Player::DoctorStartExamination;
    }
    // Having any medicine in hand is enough to start; whether it belongs to this bed is settled in
    // giveMedicine.
    if (p->illness == Illness::AwaitingMedicine && !dragged &&
        d->findChildByTypeId(CMapEntity_Lek::kTypeId) && justArrived && isAtUsePoint(bed)) {
        justArrived = 0;
        d->doctorState = CMapEntity_Player::DoctorGiveMedicine;
    }
    // No illness state is asked for, so an item can be handed over at any stage of the patient's
    // stay in bed.
    if (!dragged && d->findChildByKind(kItemKind) && justArrived && isAtUsePoint(bed)) {
        justArrived = 0;
        d->doctorState = CMapEntity_Player::DoctorGiveItem;
    }
    // A sleeping patient needs neither a fresh arrival nor the doctor at the use point, while one
    // awaiting medicine needs both. In the latter case a medicine or item taken up above has
    // already cleared the arrival, so the touch isn't spent as well.
    if ((!dragged && p->illness == Illness::Sleeping) ||
        (p->illness == Illness::AwaitingMedicine && justArrived && isAtUsePoint(bed)))
        cureTouch(p);
    if (p->illness == Illness::WantsToPay && !dragged && justArrived && isAtUsePoint(bed)) collectPayment(p);
}

void CPlayerController::cureTouch(CMapEntity_PacientClass* p) {
    // The arrival is used up even when no cure touch is ready.
    justArrived = 0;
    CCureTouchIcon* icon = readyCureTouch();
    if (!icon) return;
    icon->countCureTouchUse();
    play("PERK_ACTIVATE");
    sparkleBurst();
    if (CMapEntity* bar = p->findChildByTypeId(CMapEntity_PacientClass::kMeterBarTypeId))
        bar->restartHighlight();
    p->changeMeter(-0.25f);
}

void CPlayerController::collectPayment(CMapEntity_PacientClass* p) {
    justArrived = 0;
    // The new phase keeps selectPatientCare from picking this patient again, so the payment is
    // collected once.
    p->phase = Phase::GettingUp;
    // Adds money from the second payment in a row on; the patient's bill itself isn't booked in
    // this method.
    const int32_t amount = chainBonus(kChainPayment);
    if (chainCount > 1) chainTexts(p, "CASH +", amount, true);
}

// ---- States

void CPlayerController::startExamination() {
    CMapEntity_Player* d = doctor();
    CMapEntity_PacientClass* p = patient.get();
    CMapEntity* bed = p ? p->bed.get() : nullptr;
    // Going back to idle matters here: the state would otherwise stay at the start of the
    // examination and keep the doctor from choosing anything else.
    if (!p || !bed) {
        d->doctorState = CMapEntity_Player::DoctorIdle;
        return;
    }
    if (CMapEntity* hearts = p->findChildByTypeId(CMapEntity_PacientClass::kHeartsTypeId))
        hearts->resetScale();
    p->callsMade += 1.0f;

    // A timer still running means the doctor came soon enough after the call. The reward comes
    // before the choice between cure touch and examination below, so both ways earn it. The money
    // is cut to a whole number: a fastservice of 12.7 pays 12.
    if (p->quickCallTimer && !p->quickCallTimer->elapsed()) {
        p->changeMood(0.35f);
        p->updateHeadMood();
        spawn("SRDCE", p->x() + 15, p->y() + 20);
        spawnText(p->x() - 50, p->y(), "FAST SERVICE +" + floatToString(p->fastservice), true);
        play("CHAIN2");
        if (auto* level = dynamic_cast<CLevel_Game*>(CLevel::current()))
            level->addMoney(static_cast<int32_t>(p->fastservice));
    }

    auto* desk = collection()
                     ? dynamic_cast<CMapEntity_LekarnaClass*>(collection()->findLastByKind(kCounterKind))
                     : nullptr;
    // The desk is used without a further test below, so the code relies on fatalExit not
    // returning.
    if (!desk) fatalExit("Class LEKARNA not found!", -1);

    // The time the doctor needs to the counter and back decides how long a quick medicine may take.
    const float dx = static_cast<float>(static_cast<int32_t>(desk->x()) - static_cast<int32_t>(d->x()));
    const float dy = static_cast<float>(static_cast<int32_t>(desk->y()) - static_cast<int32_t>(d->y()));
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float rate = 50.0f * d->speedMultiplier * d->walkSpeed;
    if (p->quickMedicineTimer) {
        // Production time, walking allowance and a fixed 5500 ms. For a distance of 280 at
        // walkSpeed 8 and multiplier 1 the rate is 400, so the walk adds 280 / 2.8 / 400 * 10 *
        // 1000 = 2500 ms; with a productionTime of 3000 the period is 11000 ms. The multiplier is
        // the one in force now, so a slowed doctor grants a longer period.
        p->quickMedicineTimer->setPeriod(static_cast<uint32_t>(
            desk->productionTime + static_cast<int32_t>(distance / 2.8f / rate * 10.0f * 1000.0f) + 5500));
        p->quickMedicineTimer->restart();
    }

    // A ready cure touch replaces the whole examination: the patient goes straight to resting, and
    // the return skips the work timer, the prescription and the diagnosis chain.
    if (CCureTouchIcon* icon = readyCureTouch()) {
        icon->countCureTouchUse();
        if (auto* care = dynamic_cast<CPacientController*>(p->controller()))
            care->setQuietSince(gameNow() + 60000);
        // This value is static and so shared between patient controllers, unlike the quiet time
        // set just above. Both are put 60000 ms of game time ahead.
        CPacientController::lastBusyTime = gameNow() + 60000;
        p->hasCalled = 1;
        if (p->quickCallTimer) p->quickCallTimer->restart();
        play("PERK_ACTIVATE");
        sparkleBurst();
        if (TSSprite* body = p->sprite()) body->setFrameset("LYING");
        if (CMapEntity* arm = p->findChildByKind(kArmKind)) {
            arm->setFrameset("LYING");
            arm->setDepth(-1, false);
        }
        p->updateContainedCopies();
        // head() can return the patient itself, and the check keeps a head frameset from being set
        // on the body.
        if (CMapEntity* head = p->head(); head && head != p) head->setFrameset("VERYGOOD");
        if (CMapEntity* lamp = bed->findChildByTypeId(kRedLampTypeId)) lamp->setAlpha(0.0f, true);
        d->doctorState = CMapEntity_Player::DoctorIdle;
        p->illness = Illness::Resting;
        spawnText(d->x() - 50, d->y(), "HEALING TOUCH!", false);
        return;
    }

    p->illness = Illness::AwaitingMedicine;
    if (CMapEntity* head = p->head(); head && head != p) {
        head->setFrameset("ILL1WAITING");
        head->playAnimation();
    }
    if (TSSprite* body = p->sprite()) body->setFrameset("LYING");
    if (CMapEntity* arm = p->findChildByKind(kArmKind)) arm->setFrameset("LYING");
    // Starts the wait that examining checks in each update.
    workTimer.restart();
    // The spot is kept before the doctor is moved to the bedside, because examining puts him back
    // there.
    savedX = d->x();
    savedY = d->y();
    d->setPosition(bed->x() + 64, bed->y() - 28);
    play("DR_USES_STETHOSCOPE");
    d->setFrameset("VYSETRENI");
    d->setFrameAt(0, gameNow());
    d->resetFrameset();
    d->setFrame(-1);
    d->playAnimation();
    // The qualified call picks the search of CMapEntity itself, passing over any version the
    // doctor class has of its own.
    for (uint16_t hand : {CMapEntity_Player::kLeftHand, CMapEntity_Player::kRightHand})
        if (CMapEntity* h = d->CMapEntity::findChildByTypeId(hand)) h->setFrameset("INVISIBLE");
    const int32_t amount = chainBonus(kChainExamination);
    if (chainCount > 1) chainTexts(p, "DIAGNOSTIC +", amount, false);
    d->doctorState = CMapEntity_Player::DoctorExamining;
    if (CMapEntity* hearts = p->findChildByTypeId(CMapEntity_PacientClass::kHeartsTypeId))
        hearts->resetScale();
}

void CPlayerController::examining() {
    CMapEntity_Player* d = doctor();
    // Until the time is up the state stays as it is and later updates come back here.
    if (!workTimer.elapsed()) return;
    // A patient gone during the examination (lost and removed meanwhile) gets no prescription.
    CMapEntity_PacientClass* p = patient.get();
    // Without a patient or bed the pointer is null; the doctor still returns to his saved spot and
    // to idle.
    const auto* bed = dynamic_cast<const CMapEntity_PostelClass*>(p ? p->bed.get() : nullptr);
    d->setFrameset("DOWN");
    d->setFrameAt(0, gameNow());
    d->resetFrameset();
    d->setFrame(-1);
    d->stopAnimation();
    d->setPosition(savedX, savedY);
    if (bed) {
        CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
        if (factory->hasPrototype("RECEPT")) {
            std::unique_ptr<CMapEntity> made = factory->createEntity("RECEPT");
            // The bed number ties the later steps together: giveMedicine hands a medicine over
            // when its number equals that of the patient's bed. It is written before the
            // prescription goes into the hand.
            if (auto* prescription = dynamic_cast<CMapEntity_Recept*>(made.get()))
                prescription->bedNumber = bed->bedNumber;
            d->addToHand(made.release(), true);
        }
        // The glow marks a prescription waiting to be delivered; deliverPrescriptions turns it off
        // once none is left in hand.
        if (auto* desk = dynamic_cast<CMapEntity_Game*>(collection()->findLastByKind(kCounterKind)))
            desk->setGlowOn(true);
    }
    d->doctorState = CMapEntity_Player::DoctorIdle;
}

void CPlayerController::giveMedicine() {
    CMapEntity_Player* d = doctor();
    // Set first so that the early return below also leaves the doctor free to act.
    d->doctorState = CMapEntity_Player::DoctorIdle;
    CMapEntity_PacientClass* p = patient.get();
    const auto* bed = dynamic_cast<const CMapEntity_PostelClass*>(p ? p->bed.get() : nullptr);
    if (!bed) return;
    std::vector<CMapEntity*> wrong;
    int passes = 0;
    // Each pass takes one medicine out of the hands, either to the patient or aside, which is what
    // ends the loop. The pass limit stops the game if a medicine ever failed to leave.
    while (auto* lek = dynamic_cast<CMapEntity_Lek*>(d->findChildByTypeId(CMapEntity_Lek::kTypeId))) {
        if (++passes > 1000) fatalExit("Cyklu > 1000 !", -1);
        if (lek->bedNumber == bed->bedNumber) {
            lek->setVisible(false);
            d->giveEntityTo(p, lek, false);
            standDown();
            // Counted for each matching medicine, so two handed over in one visit make two steps
            // of the chain.
            const int32_t amount = chainBonus(kChainMedicine);
            if (chainCount > 1) chainTexts(p, "TREATMENT +", amount, false);
        } else {
            play("NONO");
            // Put aside, since the search would otherwise find the same medicine again and never
            // reach a right one behind it.
            wrong.push_back(lek);
            if (!d->dropFromHand(lek)) fatalExit("Nepodaril se dropEntity(lek):(", -1);
        }
    }
    // The wrong medicines go back in reverse order of removal: A then B taken out returns as B
    // then A.
    for (auto it = wrong.rbegin(); it != wrong.rend(); ++it)
        d->addToHand(*it, false);
}

void CPlayerController::giveItem() {
    CMapEntity_Player* d = doctor();
    d->doctorState = CMapEntity_Player::DoctorIdle;
    CMapEntity_PacientClass* p = patient.get();
    CMapEntity* item = d->findChildByKind(kItemKind);
    // If the patient has gone meanwhile, the item stays in the doctor's hand.
    if (!p || !item) return;
    if (const char* sound = deliverSound(item->typeId())) play(sound);
    item->setVisible(false);
    d->giveEntityTo(p, item, false);
    standDown();
}

void CPlayerController::standDown() {
    CMapEntity_Player* d = doctor();
    d->setFrameset("DOWN");
    d->stopAnimation();
    d->resetFrameset();
    d->setFrame(-1);
}
