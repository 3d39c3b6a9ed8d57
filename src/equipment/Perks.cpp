/*
 * Runs the perk icons from the click to the end of the effect. The controller's handleEvent()
 * accepts a click on a ready icon, marks it active and calls the perk's fire(); for timed perks
 * update() then watches the timer and calls finish(), which undoes the effect and books the use on
 * the icon. The icon holds what others read, the active flag and the uses, while the controller
 * holds the timer and the running state. The cure touch has no timer: its use is booked from
 * outside through countCureTouchUse().
 */
#include "Perks.h"

#include <KInput.h>
#include <core/GameContext.h>
#include <core/SoundManager.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>
#include <ward/Doctor.h>

#include <cstdlib>
#include <vector>

namespace {
constexpr int32_t kGermKind = 27;
constexpr int32_t kWarningMs = 5000;
constexpr float kActiveRed = 0.35f, kActiveGreen = 1.0f, kActiveBlue = 0.0f;
} // namespace

// ---- Icons

CMapEntity_PerkIconClass::CMapEntity_PerkIconClass(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PerkIconClass(x, y, blocksPath, {}) {}

// The comma expression puts the shared kind into the by-value setup before the base class sees it,
// so a subclass need not name it.
CMapEntity_PerkIconClass::CMapEntity_PerkIconClass(uint16_t x, uint16_t y, bool blocksPath,
                                                   SEntitySetup setup)
    : CMapEntity_Game(x, y, blocksPath, (setup.kind = kKind, setup)) {
    setColor(1.0f, 1.0f, 1.0f, true);
    // Both are handed over by address and so belong to this very object. The copy constructor
    // takes over their current values and exports nothing itself.
    exportVariable("maxuses", &maxuses);
    exportVariable("duration", &duration);
}

CMapEntity_PerkIconClass::CMapEntity_PerkIconClass(const CMapEntity_PerkIconClass& source)
    : CMapEntity_Game(source), active(source.active), uses(source.uses), maxuses(source.maxuses),
      duration(source.duration), remaining(source.remaining) {}

std::unique_ptr<CMapEntity> CMapEntity_PerkIconClass::clone() const {
    return std::make_unique<CMapEntity_PerkIconClass>(*this);
}

void CMapEntity_PerkIconClass::drawOverlay(KGraphic*) {
    // The share becomes a whole percentage, cut off and not rounded: one use out of three leaves
    // 0.667, passed as 66.
    setClip(-1, static_cast<int16_t>(remaining * 100.0f), -1, -1);
}

// With maxuses 3 the share goes 0.67, 0.33, 0, and the third use disables the icon; with 0 the
// first use is already the last. Before the limit the active flag and the colour stay untouched,
// so timed perks call deactivate() themselves, while an armed cure touch stays armed.
void CMapEntity_PerkIconClass::countUse() {
    const int32_t allowed = maxuses < 1 ? 1 : maxuses;
    uses += 1;
    remaining = 1.0f - static_cast<float>(uses) / static_cast<float>(allowed);
    if (uses >= allowed) {
        active = 0;
        setColor(1.0f, 1.0f, 1.0f, true);
        setDisabled(true);
    }
}

void CMapEntity_PerkIconClass::activate() {
    active = 1;
    setColor(kActiveRed, kActiveGreen, kActiveBlue, true);
}

void CMapEntity_PerkIconClass::deactivate() {
    active = 0;
    setColor(1.0f, 1.0f, 1.0f, true);
}

// Defines constructor and clone() for one icon class, which must declare its own kTypeId. The
// clone matters: the inherited one would cut the copy down to the base icon, and the cure touch
// would lose its CCureTouchIcon side.
#define PLUMORA_PERK_ICON(CLASS, NAME, SPRITE)                                                               \
    CLASS::CLASS(uint16_t x, uint16_t y, bool blocksPath)                                                    \
        : CMapEntity_PerkIconClass(x, y, blocksPath,                                                         \
                                   {.typeId = kTypeId, .name = NAME, .sprite = SPRITE, .depth = 9}) {}       \
    std::unique_ptr<CMapEntity> CLASS::clone() const {                                                       \
        return std::make_unique<CLASS>(*this);                                                               \
    }

PLUMORA_PERK_ICON(CMapEntity_PerkBurstIcon, "PERKBURSTICON", "BURSTICON")
PLUMORA_PERK_ICON(CMapEntity_PerkLuckIcon, "PERKLUCKICON", "LUCKICON")
PLUMORA_PERK_ICON(CMapEntity_PerkVirusIcon, "PERKVIRUSICON", "VIRUSICON")
PLUMORA_PERK_ICON(CMapEntity_PerkCureTouchIcon, "PERKCURETOUCHICON", "CURETOUCHICON")

#undef PLUMORA_PERK_ICON

// ---- The click, shared

CMapEntity_PerkIconClass* CPerkIconController::icon() const {
    return dynamic_cast<CMapEntity_PerkIconClass*>(entity());
}

// Looked up afresh at each call, so no pointer to the doctor is kept that could outlive him.
CMapEntity* CPerkIconController::doctor() const {
    return collection() ? collection()->findByTypeId(CMapEntity_Player::kTypeId) : nullptr;
}

void CPerkIconController::redStars(const CMapEntity& at, int count) const {
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    // createEntity()'s result is used below without a test, so a missing prototype has to be
    // caught here.
    if (!collection() || !factory->hasPrototype("REDSTARPARTICLE")) return;
    const float px = at.x();
    const float py = at.y();
    for (int i = 0; i < count; ++i) {
        // Drawn in this order: the row offset, the column offset, then the size.
        const int r0 = std::rand() % 10;
        const int r1 = std::rand() % 40;
        std::unique_ptr<CMapEntity> star = factory->createEntity("REDSTARPARTICLE");
        // Spreads the stars from 19 pixels left to 20 right of the given entity's x, and 110 to
        // 119 below its y.
        star->setPosition(px + 20.0f - static_cast<float>(r1), py + 110.0f + static_cast<float>(r0));
        star->setScale(static_cast<float>(80 + std::rand() % 20) / 100.0f);
        // The collection takes over ownership here.
        collection()->addEntity(star.release());
    }
}

void CPerkIconController::starsAtDoctor() const {
    if (const CMapEntity* d = doctor()) redStars(*d, 12);
}

void CPerkIconController::handleEvent(const InputEventRecord& event) {
    if (event.type != K_EVENT_MOUSEDOWN || event.button != K_BUTTON_LEFT) return;
    CMapEntity_PerkIconClass* perk = icon();
    // Refusing an active icon also protects the burst perk: a second fire() would keep the doubled
    // walking speed as the normal one, and finish() would then leave the doctor fast.
    if (!perk || !collection() || perk->active || perk->isDisabled()) return;
    const CMapEntity* cursor = collection()->findByTypeId(0);
    if (!cursor || !cursor->hasContact(perk)) return;
    if (game() && game()->soundManager()) game()->soundManager()->playSound("PERK_ACTIVATE");
    // Comes before fire(), so the perk's own start already finds the icon active.
    perk->activate();
    starsAtDoctor();
    fire();
}

// ---- Timed perks

void CTimedPerkIconController::init() {
    // Read once; a duration changed later does not reach the timer.
    if (CMapEntity_PerkIconClass* perk = icon()) timer.setPeriod(static_cast<uint32_t>(perk->duration));
}

void CTimedPerkIconController::update() {
    CMapEntity_PerkIconClass* perk = icon();
    if (!perk) return;
    // Runs before the end check, so the frame in which the perk ends still clears the germs.
    sweep();
    // Compared signed: a duration under the warning flashes from the start.
    if (running &&
        static_cast<int64_t>(timer.sinceStart()) >= static_cast<int64_t>(timer.getPeriod()) - kWarningMs) {
        // With the default duration of 20000 ms this begins 15000 ms after the timer's start.
        perk->setFrameset("FLASH");
        perk->playAnimation();
    }
    // Asked every frame: the virus timer runs free from the first update on.
    if (timer.elapsed() && running) finish();
}

std::unique_ptr<CEntityController> CPerkBurstIconController::clone() const {
    return std::make_unique<CPerkBurstIconController>(*this);
}

void CPerkBurstIconController::fire() {
    running = true;
    timer.restart();
    // Cleared first, so that without a doctor finish() does not hand out a speed kept from an
    // earlier run.
    speedKept = false;
    if (auto* d = dynamic_cast<CMapEntity_Player*>(doctor())) {
        keptSpeed = d->walkSpeed;
        speedKept = true;
        d->walkSpeed = 2.0f * keptSpeed;
    }
}

void CPerkBurstIconController::finish() {
    // Used without a test: update() calls finish() only after finding the icon.
    CMapEntity_PerkIconClass* perk = icon();
    perk->setVisible(false);
    if (auto* d = dynamic_cast<CMapEntity_Player*>(doctor()); d && speedKept) d->walkSpeed = keptSpeed;
    speedKept = false;
    perk->deactivate();
    perk->countUse();
    running = false;
    starsAtDoctor();
}

std::unique_ptr<CEntityController> CPerkLuckIconController::clone() const {
    return std::make_unique<CPerkLuckIconController>(*this);
}

void CPerkLuckIconController::fire() {
    running = true;
    timer.restart();
}

// Counts and deactivates in the opposite order to the burst perk with the same result, since
// neither call reads what the other sets.
void CPerkLuckIconController::finish() {
    CMapEntity_PerkIconClass* perk = icon();
    perk->setVisible(false);
    perk->countUse();
    perk->deactivate();
    running = false;
    starsAtDoctor();
}

std::unique_ptr<CEntityController> CPerkVirusIconController::clone() const {
    return std::make_unique<CPerkVirusIconController>(*this);
}

// Just raises the flags; the first germs go in the next update(), through sweep().
void CPerkVirusIconController::fire() {
    running = true;
    sweeping = true;
}

void CPerkVirusIconController::sweep() {
    if (!sweeping || !collection()) return;
    // Gathered first: the stars join the same list.
    std::vector<CMapEntity*> germs;
    // An entry can be empty, hence the test before its kind is asked.
    for (const CListedEntity& listed : collection()->entities())
        if (listed.get() && listed->kind() == kGermKind) germs.push_back(listed.get());
    for (CMapEntity* germ : germs) {
        // The stars take their place from the germ, so they are sent up before it is marked dead.
        redStars(*germ, 6);
        germ->setDead();
    }
}

void CPerkVirusIconController::finish() {
    CMapEntity_PerkIconClass* perk = icon();
    perk->countUse();
    perk->deactivate();
    perk->setVisible(false);
    running = false;
    sweeping = false;
    starsAtDoctor();
}

// With no fire() or update() of its own, a click leaves the icon armed for as long as it takes
// until countUse() reaches the limit or deactivate() is called.
std::unique_ptr<CEntityController> CPerkCureTouchIconController::clone() const {
    return std::make_unique<CPerkCureTouchIconController>(*this);
}
