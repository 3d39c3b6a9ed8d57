/*
 * Builds the beds and switches their look. A bed constructed from coordinates has no children;
 * copying it adds the pillow, blanket, rail, aura and lamps, so a complete bed comes out of
 * clone(). The parts' type ids differ from model to model, so the shared code finds them by kind:
 * 14 for the blanket, 35 for the pillow. The colour index kept in the bed lets setOccupied and
 * setClean tint again after they change a frameset. CMapEntity_Postel4 adds a pulsing tint while
 * its durability is 0.
 */
#include "Postel.h"

#include <core/Colours.h>
#include <core/Timing.h>
#include <engine/Level.h>
#include <engine/MapEntitiesFactory.h>

namespace {
// Kind and penalty are overwritten for all models, so a value a model puts in its own setup for
// either is lost.
SEntitySetup bed(SEntitySetup setup) {
    setup.kind = 13;
    setup.penalty = 1000;
    return setup;
}

// A new child by name, contained in the bed and listed in the level, following the bed's framesets.
CMapEntity* addPart(CMapEntity* bed, const std::string& name, float relativeX, float relativeY) {
    // The part leaves its unique_ptr here, so it has to be handed to the bed straight away;
    // nothing in this function would free it.
    CMapEntity* part = CMapEntitiesFactory::getInstance()->createEntity(name).release();
    bed->addEntity(part, true, true);
    part->setRelativeX(relativeX, true);
    part->setRelativeY(relativeY, true);
    return part;
}

int32_t levelColourCount() {
    const CLevel* level = CLevel::current();
    return level ? level->maxColors() : -1;
}
} // namespace

CMapEntity_PostelClass::CMapEntity_PostelClass(uint16_t x, uint16_t y, bool blocksPath, SEntitySetup setup,
                                               SBedModel bedModel)
    : CMapEntity_Game(x, y, blocksPath, bed(std::move(setup))), model(std::move(bedModel)) {
    setClickable(true);
}

CMapEntity_PostelClass::CMapEntity_PostelClass(const CMapEntity_PostelClass& source)
    : CMapEntity_Game(source), colourIndex(source.colourIndex), colourChain(source.colourChain),
      occupied(source.occupied), clean(source.clean), recoveryFactor(source.recoveryFactor),
      patient(source.patient), model(source.model) {
    // Part names are the bed's name plus a suffix: POSTEL3B asks for POSTEL3BPOLSTAR,
    // POSTEL3BPRIKRYVKA and POSTEL3BDOLNIMRIZ. A new model needs all three parts under such names.
    const std::string own = name();
    addPart(this, own + "POLSTAR", 0, 10);
    addPart(this, own + "PRIKRYVKA", 0, 50);
    addPart(this, own + "DOLNIMRIZ", 0, 0);

    // The number is not copied from the source. Incrementing first gives 1 to the first bed copied
    // after the counter was set to 0.
    bedNumber = ++bedCounter;

    // The aura is named by the model and not built from the bed's name, so that models can share
    // one: POSTEL2 shows POSTEL1AURA.
    CMapEntity* aura = addPart(this, model.auraName, 0, 0);
    aura->setAlpha(0.0f, true);
    setGlowChild(aura);
    if (model.hasLamps) {
        for (const char* lampName : {"REDLIGHT", "GREENLIGHT"}) {
            CMapEntity* lamp =
                addPart(this, lampName, static_cast<float>(model.lampX), static_cast<float>(model.lampY));
            lamp->setAlpha(0.0f, true);
            lamp->setDepth(7, false);
        }
    }
    // Has to come after the parts are added: setColourIndex looks for blanket and pillow among the
    // children and would tint nothing before. It also replaces the colour copied from the source.
    setColourIndex(randomColourIndex(levelColourCount()));
}

// Each model overrides this to copy its own type; the inherited version would return a plain
// CMapEntity_PostelClass, without the pulse of POSTEL4 for example.
std::unique_ptr<CMapEntity> CMapEntity_PostelClass::clone() const {
    return std::make_unique<CMapEntity_PostelClass>(*this);
}

namespace {
void tint(CMapEntity* part, uint16_t colour) {
    if (auto* game = dynamic_cast<CMapEntity_Game*>(part)) game->tintByColourIndex(colour);
}
} // namespace

void CMapEntity_PostelClass::setColourIndex(uint16_t index) {
    colourIndex = index;
    tint(findChildByKind(14), colourIndex);
    tint(findChildByKind(35), colourIndex);
}

// Sets the same two framesets as setClean and does not look at clean, so the later call decides
// what is shown: setClean(false) after setOccupied(true) leaves ROZHAZENE on both parts.
void CMapEntity_PostelClass::setOccupied(bool flag) {
    occupied = flag ? 1 : 0;
    const char* frameset = flag ? "OBSAZENE" : "FRAMESET1";
    CMapEntity* blanket = findChildByKind(14);
    if (blanket) blanket->setFrameset(frameset);
    if (CMapEntity* pillow = findChildByKind(35)) pillow->setFrameset(frameset);
    tint(blanket, colourIndex);
}

void CMapEntity_PostelClass::setClean(bool flag) {
    clean = flag ? 1 : 0;
    const char* frameset = flag ? "FRAMESET1" : "ROZHAZENE";
    CMapEntity* blanket = findChildByKind(14);
    CMapEntity* pillow = findChildByKind(35);
    if (blanket) blanket->setFrameset(frameset);
    if (pillow) pillow->setFrameset(frameset);
    tint(blanket, colourIndex);
    tint(pillow, colourIndex);
}

CMapEntity_Postel1::CMapEntity_Postel1(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelClass(x, y, blocksPath, {.typeId = 41, .name = "POSTEL1", .sprite = "POSTEL1"},
                             {.auraName = "POSTEL1AURA", .hasLamps = true, .lampX = 58, .lampY = 24}) {
    setUsePoint(120, 100);
    // The base copy constructor carries this factor into every clone, so it is enough to set it
    // here.
    recoveryFactor = 1.0f;
}

std::unique_ptr<CMapEntity> CMapEntity_Postel1::clone() const {
    return std::make_unique<CMapEntity_Postel1>(*this);
}

CMapEntity_Postel2::CMapEntity_Postel2(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelClass(x, y, blocksPath, {.typeId = 57, .name = "POSTEL2", .sprite = "POSTEL2"},
                             {.auraName = "POSTEL1AURA", .hasLamps = true, .lampX = 58, .lampY = 24}) {
    setUsePoint(120, 100);
    recoveryFactor = 1.5f;
}

std::unique_ptr<CMapEntity> CMapEntity_Postel2::clone() const {
    return std::make_unique<CMapEntity_Postel2>(*this);
}

CMapEntity_Postel3::CMapEntity_Postel3(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelClass(x, y, blocksPath, {.typeId = 118, .name = "POSTEL3", .sprite = "POSTEL3"},
                             {.auraName = "POSTEL3AURA", .hasLamps = true, .lampX = 58, .lampY = 24}) {
    setUsePoint(120, 100);
    recoveryFactor = 1.0f;
}

std::unique_ptr<CMapEntity> CMapEntity_Postel3::clone() const {
    return std::make_unique<CMapEntity_Postel3>(*this);
}

CMapEntity_Postel3b::CMapEntity_Postel3b(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelClass(x, y, blocksPath, {.typeId = 141, .name = "POSTEL3B", .sprite = "POSTEL3B"},
                             {.auraName = "POSTEL3AURA", .hasLamps = true, .lampX = 58, .lampY = 24}) {
    setUsePoint(120, 100);
    recoveryFactor = 1.5f;
}

std::unique_ptr<CMapEntity> CMapEntity_Postel3b::clone() const {
    return std::make_unique<CMapEntity_Postel3b>(*this);
}

CMapEntity_Postel4::CMapEntity_Postel4(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelClass(x, y, blocksPath, {.typeId = 77, .name = "POSTEL4", .sprite = "POSTEL4"},
                             {.auraName = "POSTEL4AURA", .hasLamps = true, .lampX = 58, .lampY = 30}) {
    setUsePoint(120, 100);
    recoveryFactor = 1.5f;
}

std::unique_ptr<CMapEntity> CMapEntity_Postel4::clone() const {
    return std::make_unique<CMapEntity_Postel4>(*this);
}

// Derives from the common base and not from CMapEntity_Postel4, so it does not pulse when its
// durability is 0.
CMapEntity_Postel4b::CMapEntity_Postel4b(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelClass(x, y, blocksPath, {.typeId = 179, .name = "POSTEL4B", .sprite = "POSTEL4B"},
                             {.auraName = "POSTEL4BAURA", .hasLamps = true, .lampX = 58, .lampY = 30}) {
    setUsePoint(120, 100);
    recoveryFactor = 1.5f;
}

std::unique_ptr<CMapEntity> CMapEntity_Postel4b::clone() const {
    return std::make_unique<CMapEntity_Postel4b>(*this);
}

CMapEntity_Postel5::CMapEntity_Postel5(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelClass(x, y, blocksPath, {.typeId = 146, .name = "POSTEL5", .sprite = "POSTEL5"},
                             {.auraName = "POSTEL5AURA", .hasLamps = true, .lampX = 62, .lampY = 26}) {
    setUsePoint(120, 100);
    recoveryFactor = 1.0f;
}

std::unique_ptr<CMapEntity> CMapEntity_Postel5::clone() const {
    return std::make_unique<CMapEntity_Postel5>(*this);
}

CMapEntity_Postel5b::CMapEntity_Postel5b(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelClass(x, y, blocksPath, {.typeId = 166, .name = "POSTEL5B", .sprite = "POSTEL5B"},
                             {.auraName = "POSTEL5BAURA", .hasLamps = true, .lampX = 62, .lampY = 26}) {
    setUsePoint(120, 100);
    recoveryFactor = 1.7f;
}

std::unique_ptr<CMapEntity> CMapEntity_Postel5b::clone() const {
    return std::make_unique<CMapEntity_Postel5b>(*this);
}

// With the lamps off, the default lamp position in SBedModel is not used. The use point has y 90
// here and 100 in the other models.
CMapEntity_Postel5c::CMapEntity_Postel5c(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelClass(x, y, blocksPath, {.typeId = 190, .name = "POSTEL5C", .sprite = "POSTEL5C"},
                             {.auraName = "POSTEL5CAURA", .hasLamps = false}) {
    setUsePoint(120, 90);
    recoveryFactor = 1.7f;
}

std::unique_ptr<CMapEntity> CMapEntity_Postel5c::clone() const {
    return std::make_unique<CMapEntity_Postel5c>(*this);
}

// Moves the pulse on once per draw. With a speedFactor of 1 the step is 0.02, so the first rise
// from 0 to 1 takes about 50 draws and each later sweep between 0.3 and 1 about 35. The lower
// limit is tested only while falling, which is why the first rise can start below it.
void CMapEntity_Postel4::drawOverlay(KGraphic* graphic) {
    CMapEntity_Game::drawOverlay(graphic);
    // 79 is the type id of POSTEL4DOLNIMRIZ, this model's own rail.
    CMapEntity* rail = findChildByTypeId(79);
    // An intact bed is set to white at each draw, which clears the tint left from before a repair.
    if (durability() != 0) {
        setColor(1.0f, 1.0f, 1.0f, false);
        if (rail) rail->setColor(1.0f, 1.0f, 1.0f, false);
        return;
    }
    const float step = 0.02f * CGlobals::getInstance()->speedFactor;
    if (pulseRising) {
        pulseRed += step;
        if (pulseRed > 1.0f) {
            pulseRed = 1.0f;
            pulseRising = false;
        }
    } else {
        pulseRed -= step;
        if (pulseRed < 0.3f) {
            pulseRed = 0.3f;
            pulseRising = true;
        }
    }
    setColor(pulseRed, 1.0f, 1.0f, false);
    if (rail) rail->setColor(pulseRed, 1.0f, 1.0f, false);
}
