/*
 * Brings visiting parents into the ward and lets the player drag each one to the bed whose number
 * they carry. The generator's controller, on its timer, looks for a patient in bed without a
 * visitor, reserves one of three standing places and adds a parent with that bed's number. The
 * parent's own controller runs the visit: it finds the bed in init, lowers the patient's mood
 * during the wait, checks the drop, raises the mood when the stay is over and hands the place back
 * to the generator. The slot table links the two controllers, so a place reserved on arrival has
 * to be released on leaving.
 */
#include "Rodice.h"

#include "LevelGame.h"
#include "PacientClass.h"
#include "PacientController.h"
#include "WardLife.h"

#include <KClock.h>
#include <KInput.h>
#include <KMouse.h>
#include <core/BitmapFont.h>
#include <core/FontManager.h>
#include <core/GameContext.h>
#include <core/Logger.h>
#include <engine/ActionQueue.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>
#include <equipment/Decorations.h>
#include <equipment/Kurzor.h>
#include <equipment/Postel.h>

#include <algorithm>
#include <cstdlib>

namespace {
// Kind and starting frameset are forced here whatever the caller passed, so that all looks of a
// parent share one kind; the generator's search for beds already visited depends on that.
SEntitySetup parentSetup(SEntitySetup setup) {
    setup.kind = CMapEntity_RodiceClass::kKind;
    setup.frameset = "WAITING";
    return setup;
}

CMapEntity_PostelClass* bedOf(const CMapEntity_PacientClass* patient) {
    return patient ? dynamic_cast<CMapEntity_PostelClass*>(patient->bed.get()) : nullptr;
}
} // namespace

// ---- The parents

CMapEntity_RodiceClass::CMapEntity_RodiceClass(uint16_t x, uint16_t y, bool blocksPath, SEntitySetup setup)
    : CMapEntity_Game(x, y, blocksPath, parentSetup(std::move(setup))) {
    setDraggable(true);
}

std::unique_ptr<CMapEntity> CMapEntity_RodiceClass::clone() const {
    return std::make_unique<CMapEntity_RodiceClass>(*this);
}

// Draws the number of the bed the parent is looking for over the sprite, moving with it. An alpha
// of exactly -1 is taken as fully opaque; other values are passed on, so the number fades with the
// parent.
void CMapEntity_RodiceClass::drawOverlay(KGraphic* graphic) {
    CMapEntity_Game::drawOverlay(graphic);
    CFontManager* fonts = gameContext ? gameContext->fontManager() : nullptr;
    if (!fonts) return;
    fonts->selectFont("bed");
    CBitmapFont* font = fonts->currentFont();
    if (!font) return;
    const int32_t left = static_cast<int32_t>(x());
    const int32_t top = static_cast<int32_t>(y());
    font->setColor(0.7f, 0.0f, 0.0f, alpha() == -1.0f ? 1.0f : alpha());
    font->drawStringCentered(unsignedIntToString(bedNumber), left + 6, left + 20, top + 62, 0);
    // The colour stays set on the font the manager hands out, so it is put back to opaque black
    // for whoever draws with it next.
    font->setColor(0.0f, 0.0f, 0.0f, 1.0f);
}

CMapEntity_Rodice1::CMapEntity_Rodice1(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_RodiceClass(x, y, blocksPath, {.typeId = 129, .name = "RODICE1", .sprite = "RODICE1"}) {}

std::unique_ptr<CMapEntity> CMapEntity_Rodice1::clone() const {
    return std::make_unique<CMapEntity_Rodice1>(*this);
}

CMapEntity_Rodice2::CMapEntity_Rodice2(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_RodiceClass(x, y, blocksPath, {.typeId = 131, .name = "RODICE2", .sprite = "RODICE2"}) {}

std::unique_ptr<CMapEntity> CMapEntity_Rodice2::clone() const {
    return std::make_unique<CMapEntity_Rodice2>(*this);
}

CMapEntity_Rodice3::CMapEntity_Rodice3(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_RodiceClass(x, y, blocksPath, {.typeId = 132, .name = "RODICE3", .sprite = "RODICE3"}) {}

std::unique_ptr<CMapEntity> CMapEntity_Rodice3::clone() const {
    return std::make_unique<CMapEntity_Rodice3>(*this);
}

CMapEntity_RodiceGenerator::CMapEntity_RodiceGenerator(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = kTypeId, .name = "RODICEGENERATOR", .sprite = "EMPTY"}) {}

std::unique_ptr<CMapEntity> CMapEntity_RodiceGenerator::clone() const {
    return std::make_unique<CMapEntity_RodiceGenerator>(*this);
}

// ---- The generator's controller

CRodiceGeneratorController::CRodiceGeneratorController(CMapEntity* entity, CMapEntitiesCollection* collection,
                                                       CGameContext* game, std::string name)
    : CEntityController(entity, collection, game, std::move(name)) {}

// Only the slot table is carried over from the source; whatever else this class declares starts
// from its own defaults.
CRodiceGeneratorController::CRodiceGeneratorController(const CRodiceGeneratorController& other)
    : CEntityController(other), slots(other.slots) {}

std::unique_ptr<CEntityController> CRodiceGeneratorController::clone() const {
    return std::make_unique<CRodiceGeneratorController>(*this);
}

void CRodiceGeneratorController::init() {
    auto* generator = dynamic_cast<CMapEntity_RodiceGenerator*>(entity());
    if (!generator || !game()) return;
    // Visitors start with the later days: 1 a round from index 25, 2 from 31, 3 from 37; earlier days get
    // none (0 or a negative number of rounds).
    const int32_t index = game()->levelIndex();
    // Both divisions truncate, so the steps are six days wide: index 30 gives 11 / 2 = 5 and 5 / 3
    // = 1, still one parent.
    generator->parentsPerRound = ((index - 19) / 2) / 3;
}

// Returns the lowest free place, or -1 when three parents are already present. It reserves
// nothing: the caller has to follow up with setSlot.
int32_t CRodiceGeneratorController::findFreeSlot() {
    for (int32_t i = 0; i < 3; ++i)
        if (slots[static_cast<size_t>(i)] == 0) {
            CLogger::getInstance()->log("Found free slot:" + signedIntToString(i));
            return i;
        }
    return -1;
}

// The value comes first, the index second: 1 takes a place, 0 frees it. The index is clamped to
// 0..2 to keep the write inside the table.
void CRodiceGeneratorController::setSlot(uint8_t value, int32_t index) {
    index = std::clamp(index, 0, 2);
    slots[static_cast<size_t>(index)] = value;
    CLogger::getInstance()->log("Set slot " + signedIntToString(index) + " to " + unsignedIntToString(value));
}

void CRodiceGeneratorController::update() {
    auto* generator = dynamic_cast<CMapEntity_RodiceGenerator*>(entity());
    if (!generator || !collection() || !spawnTimer.elapsed()) return;
    // Once the level's time is up no further parents come; those already present carry on with
    // their visit.
    if (auto* level = dynamic_cast<CLevel_Game*>(CLevel::current()); level && level->isTimeUp()) return;
    for (int32_t pass = 0; pass < generator->parentsPerRound; ++pass) {
        // The last patient in bed whose bed no parent visits yet.
        int32_t candidate = -1;
        for (CMapEntity* e : collection()->entities()) {
            auto* p = dynamic_cast<CMapEntity_PacientClass*>(e);
            if (!p || p->kind() != wardlife::kPatientKind || p->phase != CPacientController::InBed) continue;
            const CMapEntity_PostelClass* bed = bedOf(p);
            if (!bed) continue;
            bool visited = false;
            // A bed counts as visited while a parent with its number is in the collection, whether
            // still waiting or already beside the bed. The patient can therefore get another
            // visitor after the former one is gone.
            for (CMapEntity* other : collection()->entities())
                if (auto* r = dynamic_cast<CMapEntity_RodiceClass*>(other);
                    r && r->kind() == CMapEntity_RodiceClass::kKind && r->bedNumber == bed->bedNumber)
                    visited = true;
            if (!visited) candidate = bed->bedNumber;
        }
        if (candidate < 0) continue;
        // Seeding right before the draw makes the look depend on the clock value alone: two passes
        // with the same reading pick the same one.
        std::srand(static_cast<unsigned>(KClock::getMilliseconds()));
        static const char* const kinds[] = {"RODICE1", "RODICE2", "RODICE3"};
        const char* kind = kinds[std::rand() % 3];
        const int32_t slot = findFreeSlot();
        if (slot < 0) continue;
        std::unique_ptr<CMapEntity> created = CMapEntitiesFactory::getInstance()->createEntity(kind);
        auto* parent = dynamic_cast<CMapEntity_RodiceClass*>(created.get());
        if (!parent) continue;
        // The collection is given a raw pointer below, so the unique_ptr lets go here; until the
        // cast has succeeded it would still delete the entity.
        created.release();
        // Places run leftwards from the right: slot 0 stands at x 720, slot 1 at 645, slot 2 at
        // 570. Position and bed number must be set before the parent's init runs, which reads
        // both.
        parent->setPosition(static_cast<float>(720 - 75 * slot), 80.0f);
        setSlot(1, slot);
        parent->slot = slot;
        parent->bedNumber = static_cast<uint16_t>(candidate);
        collection()->addEntity(parent);
        wardlife::play(game(), "PARENTS_APPEAR");
        // The ward's upgraded decoration, where the level holds one, pulses to greet the visitors.
        if (auto* decoration = dynamic_cast<CMapEntity_Clinic2Upgrade3*>(
                collection()->findByTypeId(CMapEntity_Clinic2Upgrade3::kTypeId)))
            decoration->pulseRequest = 1;
    }
}

// ---- One parent's controller

CRodiceController::CRodiceController(CMapEntity* entity, CMapEntitiesCollection* collection,
                                     CGameContext* game, std::string name)
    : CEntityController(entity, collection, game, std::move(name)) {}

// Bed, cursor, queue and home position are not copied, so a clone needs its own init before it can
// work.
CRodiceController::CRodiceController(const CRodiceController& other)
    : CEntityController(other), highlightOn(other.highlightOn) {}

std::unique_ptr<CEntityController> CRodiceController::clone() const {
    return std::make_unique<CRodiceController>(*this);
}

CMapEntity_RodiceClass* CRodiceController::parent() const {
    return dynamic_cast<CMapEntity_RodiceClass*>(entity());
}

// Looked up anew on each call, unlike the cursor member, which init fills with the first cursor
// entity and dragStep uses.
CMapEntity_Kurzor* CRodiceController::lastCursor() const {
    return collection()
               ? dynamic_cast<CMapEntity_Kurzor*>(collection()->findLastByKind(wardlife::kCursorKind))
               : nullptr;
}

void CRodiceController::init() {
    CMapEntity_RodiceClass* p = parent();
    if (!p) return;
    actionQueue = CMapEntity_FrontaAkci::require(collection());
    bed = nullptr;
    // Only a bed that has a patient at this moment qualifies; if several carry the number, the
    // last one wins.
    for (CMapEntity* e : collection()->entities())
        if (auto* b = dynamic_cast<CMapEntity_PostelClass*>(e);
            b && b->kind() == wardlife::kBedKind && b->patient && b->bedNumber == p->bedNumber)
            bed = b;
    // Remembers that a bed was found, so that update can tell a bed that has vanished since from
    // one never found.
    hadBed = static_cast<bool>(bed);
    cursor = dynamic_cast<CMapEntity_Kurzor*>(wardlife::firstOfKind(collection(), wardlife::kCursorKind));
    // The spot to which an unsuccessful drop returns the parent, cut to whole pixels.
    homeX = static_cast<int32_t>(p->x());
    homeY = static_cast<int32_t>(p->y());
    p->setAlpha(1.0f, true);
}

void CRodiceController::handleEvent(const InputEventRecord& event) {
    CMapEntity_RodiceClass* p = parent();
    if (!p) return;
    // Stored for every event, before the filter below, because dragStep needs the current mouse
    // position in update.
    mouseX = static_cast<int16_t>(KMouse::getX());
    mouseY = static_cast<int16_t>(KMouse::getY());
    if (p->isDisabled() || event.type != K_EVENT_MOUSEDOWN || event.button != K_BUTTON_LEFT) return;
    CMapEntity_FrontaAkci* queue = actionQueue.get();
    if (!queue) return;
    CMapEntity_Kurzor* c = lastCursor();
    if (c && c->hasContact(p)) {
        queue->enqueue(std::make_unique<CQueuedAction>(this, ACTION_SELECT, 1));
        wardlife::spawn(collection(), "OK", static_cast<float>(mouseX + 9), static_cast<float>(mouseY + 24));
    } else {
        // A left press anywhere else queues a deselect, so clicking away lets go of this parent.
        queue->enqueue(std::make_unique<CQueuedAction>(this, ACTION_DESELECT, 0));
    }
}

void CRodiceController::update() {
    CMapEntity_RodiceClass* p = parent();
    if (!p) return;
    CMapEntity_Kurzor* last = lastCursor();
    if (last && last->hasContact(p) && !wardlife::inDoctorsHand(p)) {
        highlightOn = 1;
        p->restartHighlight();
    }
    if (highlightOn) p->updateHighlight(0.03f, 0.3f, false);

    if (CMapEntity_FrontaAkci* queue = actionQueue.get()) {
        queue->serveSelection(this, p);
    }

    CMapEntity_PostelClass* b = bed.get();
    // Read from the bed every frame, so mood changes reach whoever lies there now; null when the
    // bed is gone or empty.
    auto* patient = b ? dynamic_cast<CMapEntity_PacientClass*>(b->patient.get()) : nullptr;
    if (!p->arrived) {
        if (patient && sadTimer.elapsed()) {
            patient->changeMood(-0.08f);
            p->setFrameset("SMUTNO");
            p->playAnimation();
            sadTimer.restart();
            // The next drop in mood follows after 9000 to 13999, drawn anew each time. The 0.2
            // gained from a visit equals two and a half of these drops of 0.08.
            sadTimer.setPeriod(9000 + static_cast<uint32_t>(std::rand() % 5000));
        }
        dragStep(*p);
    }
    // Not an else branch: dragStep may have just set arrived, and the fade then begins in the same
    // frame. The stay timer, not the fade, ends the visit.
    if (p->arrived && b) {
        p->fade(-0.013f, true);
        if (stayTimer.elapsed()) {
            if (patient) patient->changeMood(0.2f);
            visitOver = true;
        }
    }
    // A bed that was found and is gone since has no patient either: the parent leaves as it would for an
    // empty bed, and its place is freed.
    const bool bedLost = hadBed && !b;
    // A patient who has left the bed sends the parent away too, even before arrival and without
    // the mood gain.
    if (visitOver || (b && !b->patient) || bedLost) leave(*p);
    // The cursor must not go on holding a dead parent. The comparison leaves its hold alone when
    // it carries something else.
    if (p->isDead())
        if (CMapEntity_Kurzor* c = lastCursor(); c && c->heldEntity.get() == p) c->heldEntity.reset();
}

void CRodiceController::dragStep(CMapEntity_RodiceClass& p) {
    CMapEntity_Kurzor* c = cursor.get();
    const bool touches = p.findContactByKind(wardlife::kCursorKind) != nullptr;
    switch (wardlife::drag(p, c, touches, mouseX, mouseY)) {
    case wardlife::DragStep::None:
        break;
    case wardlife::DragStep::Following:
        // Over any bed the parent snaps into the visiting pose, 40 left of and 60 above the bed's
        // position: a bed at 300, 200 puts it at 260, 140. Whether it is the right bed is tested
        // only on the drop.
        if (CMapEntity* over = c->findContactByKind(wardlife::kBedKind)) {
            p.setPosition(over->x() - 40.0f, over->y() - 60.0f);
            p.setFrameset("MATCH");
        } else {
            p.setFrameset("WAITING");
        }
        break;
    case wardlife::DragStep::Dropped: {
        auto* target = dynamic_cast<CMapEntity_PostelClass*>(c->findContactByKind(wardlife::kBedKind));
        // The bed must still have a patient and bear the parent's number; otherwise the parent
        // goes back to its home spot, where it can be dragged again.
        if (target && target->patient && target->bedNumber == p.bedNumber) {
            p.setPosition(target->x() - 40.0f, target->y() - 60.0f);
            // From here on update skips dragStep and the waiting sadness. The stay is timed from
            // the drop, hence the timer's restart.
            p.arrived = 1;
            stayTimer.restart();
            p.setFrameset("MATCH");
            wardlife::spawn(collection(), "SRDCE", p.x() + 22.0f, p.y() + 20.0f);
            wardlife::spawnBonusText(collection(), p.x() - 30.0f, p.y() - 20.0f, "MATCH!");
            wardlife::play(game(), "PARENTS_VISIT");
        } else {
            p.setPosition(static_cast<float>(homeX), static_cast<float>(homeY));
            p.setFrameset("WAITING");
        }
        p.setDragged(false);
        break;
    }
    }
}

// Ends the visit in whatever way it came about; the bed may already be gone, in which case there
// is no glow to switch off.
void CRodiceController::leave(CMapEntity_RodiceClass& p) {
    if (CMapEntity_PostelClass* b = bed.get()) {
        b->setGlowOn(false);
        if (CMapEntity* glow = b->glowChild()) glow->setVisible(false);
    }
    if (CMapEntity* generator = collection()->findByTypeId(CMapEntity_RodiceGenerator::kTypeId))
        if (auto* control = dynamic_cast<CRodiceGeneratorController*>(generator->controller())) {
            // Without this the place would stay taken, and after three visits findFreeSlot would
            // have none left to give.
            control->setSlot(0, p.slot);
            CLogger::getInstance()->log("Rodic slot freeing: " + signedIntToString(p.slot));
        }
    removeEntity();
}
