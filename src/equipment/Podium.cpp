/*
 * Puts together the bandstand with its two musicians and their auras, and runs its cycle of ready,
 * playing and waiting. The parts are added in the copy constructors: copying a podium creates the
 * musicians, and copying a musician creates its aura. A click on a ready podium starts the music
 * and restarts three timers; update() then uses them to stop the music, to cheer the patients
 * meanwhile and to make the band ready again. The ready flag lives on the podium and is changed
 * through setReady(), which keeps the musicians' glow in step with it.
 */
#include "Podium.h"

#include <KInput.h>
#include <core/GameContext.h>
#include <core/SoundManager.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <ward/WardLife.h>

namespace {
constexpr uint16_t kCursorTypeId = 0;
// Must match the type ids given to the two musician classes below; the glow and the highlights
// reach the musicians through this list.
constexpr uint16_t kMusicianTypeIds[] = {111, 112};

// Creates a part by its prototype's name and hands its ownership to the owner. The name must be
// known to the factory, since the result is used without a test.
CMapEntity* addPart(CMapEntity* owner, const std::string& name, float relativeX, float relativeY) {
    CMapEntity* part = CMapEntitiesFactory::getInstance()->createEntity(name).release();
    owner->addEntity(part, true, true);
    // Set after the part has joined its owner, because the offsets are measured from the owner.
    part->setRelativeX(relativeX, true);
    part->setRelativeY(relativeY, true);
    return part;
}

// A musician's aura starts unseen; the glow pulse shows it while the band is ready.
void addAura(CMapEntity_Game* musician, const std::string& name, float relativeX, float relativeY) {
    CMapEntity* aura = addPart(musician, name, relativeX, relativeY);
    aura->setAlpha(0.0f, true);
    // The same child again, this time named as the one the glow works on; addPart() has already
    // given it to the musician.
    musician->setGlowChild(aura);
}
} // namespace

// Adds no musicians, so a prototype can be built before theirs are known to the factory. It is
// copying that needs the prototypes of both musicians and both auras.
CMapEntity_Podium::CMapEntity_Podium(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = 113,
                       .name = "PODIUM",
                       .sprite = "PODIUM",
                       .playing = true,
                       .penalty = 1000,
                       .durability = 1}) {}

CMapEntity_Podium::CMapEntity_Podium(const CMapEntity_Podium& source)
    : CMapEntity_Game(source), ready(source.ready) {
    addPart(this, "HUDEBNIK1", 60.0f, -95.0f);
    addPart(this, "HUDEBNIK2", 120.0f, -72.0f);
}

std::unique_ptr<CMapEntity> CMapEntity_Podium::clone() const {
    return std::make_unique<CMapEntity_Podium>(*this);
}

// The search may answer with the podium itself, which the comparison with this rules out. Callers
// must expect nullptr, as on a prototype without parts.
CMapEntity_Game* CMapEntity_Podium::musician(uint16_t typeId) {
    CMapEntity* found = findChildByTypeId(typeId);
    return found && found != this ? dynamic_cast<CMapEntity_Game*>(found) : nullptr;
}

// Use this instead of writing the flag directly, or the glow would no longer tell whether a click
// works. A missing musician is skipped.
void CMapEntity_Podium::setReady(bool flag) {
    ready = flag ? 1 : 0;
    for (uint16_t id : kMusicianTypeIds)
        if (CMapEntity_Game* m = musician(id)) m->setGlowOn(flag);
}

CMapEntity_Hudebnik1::CMapEntity_Hudebnik1(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = 111, .name = "HUDEBNIK1", .sprite = "HUDEBNIK1", .durability = 1}) {}

// The aura is added in the copy, as with the podium's own parts, so the musicians a podium creates
// arrive with theirs already attached.
CMapEntity_Hudebnik1::CMapEntity_Hudebnik1(const CMapEntity_Hudebnik1& source) : CMapEntity_Game(source) {
    addAura(this, "HUDEBNIK1AURA", -5.0f, 0.0f);
}

std::unique_ptr<CMapEntity> CMapEntity_Hudebnik1::clone() const {
    return std::make_unique<CMapEntity_Hudebnik1>(*this);
}

CMapEntity_Hudebnik2::CMapEntity_Hudebnik2(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = 112, .name = "HUDEBNIK2", .sprite = "HUDEBNIK2", .durability = 1}) {}

CMapEntity_Hudebnik2::CMapEntity_Hudebnik2(const CMapEntity_Hudebnik2& source) : CMapEntity_Game(source) {
    addAura(this, "HUDEBNIK2AURA", -5.0f, -5.0f);
}

std::unique_ptr<CMapEntity> CMapEntity_Hudebnik2::clone() const {
    return std::make_unique<CMapEntity_Hudebnik2>(*this);
}

CMapEntity_Hudebnik1Aura::CMapEntity_Hudebnik1Aura(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(
          x, y, blocksPath,
          {.kind = 12, .typeId = 294, .name = "HUDEBNIK1AURA", .sprite = "HUDEBNIK1AURA", .penalty = 0}) {}

std::unique_ptr<CMapEntity> CMapEntity_Hudebnik1Aura::clone() const {
    return std::make_unique<CMapEntity_Hudebnik1Aura>(*this);
}

CMapEntity_Hudebnik2Aura::CMapEntity_Hudebnik2Aura(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(
          x, y, blocksPath,
          {.kind = 12, .typeId = 295, .name = "HUDEBNIK2AURA", .sprite = "HUDEBNIK2AURA", .penalty = 0}) {}

std::unique_ptr<CMapEntity> CMapEntity_Hudebnik2Aura::clone() const {
    return std::make_unique<CMapEntity_Hudebnik2Aura>(*this);
}

// ---- The band's controller

CPodiumController::CPodiumController(CMapEntity* entity, CMapEntitiesCollection* collection,
                                     CGameContext* game, std::string name)
    : CEntityController(entity, collection, game, std::move(name)) {}

// Takes over the two flags but not the timers, so a copy does not inherit how far the source's
// timers have run.
CPodiumController::CPodiumController(const CPodiumController& other)
    : CEntityController(other), playing(other.playing), hover(other.hover) {}

std::unique_ptr<CEntityController> CPodiumController::clone() const {
    return std::make_unique<CPodiumController>(*this);
}

CMapEntity_Podium* CPodiumController::podium() const {
    return dynamic_cast<CMapEntity_Podium*>(entity());
}

CMapEntity* CPodiumController::cursor() const {
    return collection() ? collection()->findByTypeId(kCursorTypeId) : nullptr;
}

// Podium and musicians are restarted together so that their highlights run in step and the band
// lights up as one.
void CPodiumController::restartHighlights(CMapEntity_Podium& p) {
    p.restartHighlight();
    for (uint16_t id : kMusicianTypeIds)
        if (CMapEntity_Game* m = p.musician(id)) m->restartHighlight();
}

void CPodiumController::handleEvent(const InputEventRecord& event) {
    CMapEntity_Podium* p = podium();
    if (!p || event.type != K_EVENT_MOUSEDOWN || event.button != K_BUTTON_LEFT) return;
    CMapEntity* c = cursor();
    // A click while the band plays or waits ends here, with no sound and no timer touched.
    if (!c || !c->hasContact(p) || !p->isReady()) return;
    // Blocks further clicks and switches the glow off until readyTimer fires in update().
    p->setReady(false);
    wardlife::play(game(), "BAND_PLAYS");
    // All three count from the click, so time that passed while the band stood idle shortens
    // neither the music nor the wait.
    readyTimer.restart();
    playTimer.restart();
    moodTimer.restart();
    playing = 1;
    p->playAnimation();
}

void CPodiumController::update() {
    CMapEntity_Podium* p = podium();
    if (!p) return;
    if (CMapEntity* c = cursor(); c && c->hasContact(p)) {
        // Stays set after the cursor leaves, so the highlight goes on being advanced below instead
        // of freezing halfway. While the cursor touches, each update restarts it and moves it one
        // step, which holds it near its start.
        hover = 1;
        restartHighlights(*p);
    }
    if (hover) {
        p->updateHighlight(0.02f, 0.3f, false);
        for (uint16_t id : kMusicianTypeIds)
            if (CMapEntity_Game* m = p->musician(id)) m->updateHighlight(0.02f, 0.3f, false);
    }
    if (readyTimer.elapsed()) {
        p->setReady(true);
        // Lights the band up without the cursor, as a sign that it can be clicked again.
        hover = 1;
        restartHighlights(*p);
    }
    // Here the flag comes first, so the timer is asked only during the music; the restart at the
    // click makes up for the time it was not asked.
    if (playing && playTimer.elapsed()) {
        playing = 0;
        p->stopAnimation();
        p->setFrameset("FRAMESET1");
        // Has to follow setFrameset(), since currentFrameset() must already give the resting set;
        // its first frame is then shown from the present time on.
        if (TSFrameset* fs = p->currentFrameset()) fs->setFrameAt(0, CFakeTime::getInstance()->ms);
    }
    // Comes after the stop: in the update that ends the music, playing is already 0 and the
    // patients get no further cheer.
    if (playing && moodTimer.elapsed()) wardlife::cheerAllPatients(collection(), 0.15f);
}
