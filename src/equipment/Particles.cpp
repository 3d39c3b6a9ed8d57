/*
 * Builds small decorative entities and, except for the music notes, moves them update by update.
 * The entity classes hold little beyond their setup, a start alpha and a motion mode or velocity;
 * the controllers read these through entity() and keep the speeds, the fade flag and the fade
 * timer. Several copy constructors do real work, setting the alpha again or drawing a random
 * speed, so clones need not equal their prototype. init() has to run before the first update(), or
 * a new spark has no speed to move with. Sparks, puffs and letters end by removing themselves once
 * their alpha is used up, while bubbles go on.
 */
#include "Particles.h"

#include <engine/Sprite.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// Alpha, scale and gravity steps are per update: multiplied by the constant step multiplier, never by the
// speed factor.
float perUpdate(float step) {
    return step * CGlobals::getInstance()->speedMultiplier;
}

// Gives offset/10 up to (offset + range - 1)/10 in steps of 0.1, both ends included: range 10 and
// offset 5 give 0.5 to 1.4. The range must not be zero, as it is the divisor of the modulo.
float randomTenths(int range, int offset) {
    return static_cast<float>(std::rand() % range + offset) / 10.0f;
}

} // namespace

// ---- Particles

CMapEntity_Particle::CMapEntity_Particle(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Particle(x, y, blocksPath, {.sprite = "", .frameset = "", .depth = 2}, 0.65f, kRisingSway) {}

// Shared by the public constructor and the subclasses. The setup is taken by value, so it can be
// changed on its way to the base class without touching the caller's.
CMapEntity_Particle::CMapEntity_Particle(uint16_t x, uint16_t y, bool blocksPath, SEntitySetup setup,
                                         float startAlpha, int32_t mode)
    : CMapEntity_Game(x, y, blocksPath,
                      [&] {
                          // Set before the base class is built and over whatever the caller
                          // passed, so all sparks share one kind and differ by type id.
                          setup.kind = 29;
                          return setup;
                      }()),
      motionMode(mode) {
    setAlpha(startAlpha, true);
}

// Each subclass overrides this: the inherited version would build a plain CMapEntity_Particle and
// skip the subclass's copy constructor, and with it the alpha reset.
std::unique_ptr<CMapEntity> CMapEntity_Particle::clone() const {
    return std::make_unique<CMapEntity_Particle>(*this);
}

CMapEntity_StarParticle::CMapEntity_StarParticle(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Particle(x, y, blocksPath,
                          {.typeId = 392,
                           .name = "STARPARTICLE",
                           .sprite = "PUNTIK",
                           .frameset = "FULL",
                           .depth = 8,
                           .durability = 1},
                          1.0f, kBurst) {}

CMapEntity_StarParticle::CMapEntity_StarParticle(const CMapEntity_StarParticle& source)
    : CMapEntity_Particle(source) {
    // Keep this equal to the start alpha in the constructor above, or clones and prototype differ.
    // The motion mode needs no such line, as the base copy carries it over.
    setAlpha(1.0f, true);
}

std::unique_ptr<CMapEntity> CMapEntity_StarParticle::clone() const {
    return std::make_unique<CMapEntity_StarParticle>(*this);
}

CMapEntity_RedStarParticle::CMapEntity_RedStarParticle(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Particle(x, y, blocksPath,
                          {.typeId = 276,
                           .name = "REDSTARPARTICLE",
                           .sprite = "REDSTARPARTICLE",
                           .depth = 2,
                           .durability = 1},
                          0.65f, kRisingSway) {}

CMapEntity_RedStarParticle::CMapEntity_RedStarParticle(const CMapEntity_RedStarParticle& source)
    : CMapEntity_Particle(source) {
    setAlpha(0.65f, true);
}

std::unique_ptr<CMapEntity> CMapEntity_RedStarParticle::clone() const {
    return std::make_unique<CMapEntity_RedStarParticle>(*this);
}

CMapEntity_WhiteParticle::CMapEntity_WhiteParticle(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Particle(
          x, y, blocksPath,
          {.typeId = 273, .name = "WHITEPARTICLE", .sprite = "WHITEPARTICLE", .depth = 2, .durability = 1},
          0.6f, kRisingSway) {}

CMapEntity_WhiteParticle::CMapEntity_WhiteParticle(const CMapEntity_WhiteParticle& source)
    : CMapEntity_Particle(source) {
    setAlpha(0.6f, true);
}

std::unique_ptr<CMapEntity> CMapEntity_WhiteParticle::clone() const {
    return std::make_unique<CMapEntity_WhiteParticle>(*this);
}

// ---- Puffs, letters, bubbles, notes

CMapEntity_Prach::CMapEntity_Prach(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = 64, .name = "PRACH", .sprite = "PRACH", .depth = 2, .durability = 1}) {
    setAlpha(0.65f, true);
}

std::unique_ptr<CMapEntity> CMapEntity_Prach::clone() const {
    return std::make_unique<CMapEntity_Prach>(*this);
}

// Sets no start alpha, so a letter keeps the unset value -1 until CPrachController::step() puts
// 1.0 in its place when the fade begins.
CMapEntity_Z::CMapEntity_Z(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = 380, .name = "Z", .sprite = "Z", .depth = 2, .durability = 1}) {}

std::unique_ptr<CMapEntity> CMapEntity_Z::clone() const {
    return std::make_unique<CMapEntity_Z>(*this);
}

CMapEntity_Bublina::CMapEntity_Bublina(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = 366, .name = "BUBLINA", .sprite = "BUBLINA"}) {}

std::unique_ptr<CMapEntity> CMapEntity_Bublina::clone() const {
    return std::make_unique<CMapEntity_Bublina>(*this);
}

// Kind 27 is also the kind the virus perk sweeps up, so notes in the ward's collection go together
// with the germs while that perk runs.
CMapEntity_HappyNotes::CMapEntity_HappyNotes(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.kind = 27, .typeId = 269, .name = "HAPPYNOTES", .sprite = "EMPTY", .depth = 2}) {}

std::unique_ptr<CMapEntity> CMapEntity_HappyNotes::clone() const {
    return std::make_unique<CMapEntity_HappyNotes>(*this);
}

// ---- CParticleController

CParticleController::CParticleController(const CParticleController& other)
    : CEntityController(other), verticalSpeed(other.verticalSpeed), horizontalSpeed(other.horizontalSpeed),
      spin(other.spin), fading(other.fading), fadeTimer(other.fadeTimer) {}

std::unique_ptr<CEntityController> CParticleController::clone() const {
    return std::make_unique<CParticleController>(*this);
}

// Asks the entity each time instead of keeping a copy. An entity that is not a CMapEntity_Particle
// gets the rising sway, so this controller can drive other classes too.
int32_t CParticleController::mode() const {
    const auto* particle = dynamic_cast<const CMapEntity_Particle*>(entity());
    return particle ? particle->motionMode : CMapEntity_Particle::kRisingSway;
}

// Replaces the speeds copied from the prototype with drawn ones. A mode other than the two handled
// here keeps the copied speeds, and update() then does not move it.
void CParticleController::init() {
    CMapEntity* e = entity();
    if (!e) return;
    if (mode() == CMapEntity_Particle::kBurst) {
        // Negative is upwards: the draw of 0.9 to 1.8 gives a launch speed between -1.9 and -2.8.
        verticalSpeed = -1.0f - randomTenths(10, 9);
        horizontalSpeed = randomTenths(10, 5);
        if (std::rand() % 2 == 0) horizontalSpeed = -horizontalSpeed;
        spin = randomTenths(5, 5);
        e->restartHighlight();
        e->setScale(randomTenths(7, 4));
    } else if (mode() == CMapEntity_Particle::kRisingSway) {
        verticalSpeed = randomTenths(10, 5);
    }
}

void CParticleController::update() {
    CMapEntity* e = entity();
    if (!e) return;
    // Latched: nothing in this class sets it back, so the fade goes on whatever the timer answers
    // in later updates.
    if (fadeTimer.elapsed()) fading = true;
    if (mode() == CMapEntity_Particle::kRisingSway) {
        e->moveY(-verticalSpeed);
        // A sideways sway of at most a pixel an update, not scaled: it goes on in a pause.
        const float sway = std::sin(4.0f * e->y() * std::numbers::pi_v<float> / 180.0f);
        // The sine takes the height after the rise, with 4 degrees to the pixel, so one full swing
        // left and right takes 90 pixels of climb.
        e->setPosition(e->x() + sway, e->y());
        if (fading) e->setAlpha(e->alpha() - perUpdate(0.02f), true);
        e->setScale(e->scale() + perUpdate(0.02f));
    } else if (mode() == CMapEntity_Particle::kBurst) {
        e->updateHighlight(0.04f, 1.0f, true);
        e->moveY(verticalSpeed);
        e->moveX(horizontalSpeed);
        // Sparks flying right turn by -spin and those flying left by +spin, so the two halves of a
        // burst mirror each other.
        if (TSSprite* sprite = e->sprite()) sprite->rotate(horizontalSpeed >= 0.0f ? -spin : spin);
        // Gravity, felt from the next update on. With a multiplier of 1, a launch at -2.0 comes to
        // rest after 25 updates and then falls, at no more than 3.0.
        verticalSpeed = std::min(verticalSpeed + perUpdate(0.08f), 3.0f);
        if (fading) e->setAlpha(e->alpha() - perUpdate(0.012f), true);
    }
    // Stays last, so nothing touches the entity after its removal. Unlike CPrachController::step()
    // it makes no exception for the unset alpha -1, which is why the sparks' copy constructors set
    // theirs.
    if (e->alpha() <= 0.0f) removeEntity();
}

// ---- CPrachController and CZController

CPrachController::CPrachController(const CPrachController& other)
    : CEntityController(other), riseSpeed(randomTenths(10, 5)), fading(other.fading),
      fadeTimer(other.fadeTimer) {}

// The rise speed of 0.5 to 1.4 is drawn in the copy constructor. A controller that was built
// directly and not cloned keeps 0.
std::unique_ptr<CEntityController> CPrachController::clone() const {
    return std::make_unique<CPrachController>(*this);
}

void CPrachController::update() {
    step({.ownTypeId = 64, .fade = 0.02f, .grow = 0.02f});
}

// The common update of puffs and letters; the caller's type id tells which entities may use their
// own velocity.
void CPrachController::step(const Steps& steps) {
    CMapEntity* e = entity();
    if (!e) return;
    if (!fading && fadeTimer.elapsed()) {
        fading = true;
        // The same update already takes off the first step: a letter goes from -1 to 1.0 to 0.97
        // with a multiplier of 1.
        if (e->alpha() == -1.0f) e->setAlpha(1.0f, true);
    }
    // Only a puff (letter) of the controller's own class has a velocity of its own; the spray's puff, which
    // shares this controller, just rises.
    float ownX = 0.0f;
    float ownY = 0.0f;
    // Needed besides the casts below, since a class derived from the puff would pass the cast
    // while carrying another type id.
    const bool own = e->typeId() == steps.ownTypeId;
    if (const auto* puff = dynamic_cast<const CMapEntity_Prach*>(e); own && puff) {
        ownX = puff->velocityX;
        ownY = puff->velocityY;
    } else if (const auto* letter = dynamic_cast<const CMapEntity_Z*>(e); own && letter) {
        ownX = letter->velocityX;
        ownY = letter->velocityY;
    }
    // A vertical velocity of 0 counts as not set and falls back to the rise, so a puff cannot be
    // held at one height by giving it 0. The horizontal one is used as it is.
    e->moveY(own && ownY != 0.0f ? ownY : -riseSpeed);
    if (own) e->moveX(ownX);
    if (fading) e->setAlpha(e->alpha() - perUpdate(steps.fade), true);
    e->setScale(e->scale() + perUpdate(steps.grow));
    // Before the fade starts the alpha may still be -1, which is below zero but means unset;
    // without the second test such an entity would vanish in its first update.
    if (e->alpha() <= 0.0f && e->alpha() != -1.0f) removeEntity();
}

std::unique_ptr<CEntityController> CZController::clone() const {
    return std::make_unique<CZController>(*this);
}

// Letters start small and grow by 0.006 an update, against 0.02 for puffs, which keep the scale
// they were created with.
void CZController::init() {
    if (CMapEntity* e = entity()) e->setScale(0.3f);
}

void CZController::update() {
    step({.ownTypeId = 380, .fade = 0.03f, .grow = 0.006f});
}

// ---- CBublinaController

CBublinaController::CBublinaController(const CBublinaController& other)
    : CEntityController(other), riseSpeed(static_cast<float>(std::rand() % 50 + 50) / 100.0f) {}

// Copying draws a rise speed of 0.50 to 0.99, so bubbles cloned from one prototype drift apart.
std::unique_ptr<CEntityController> CBublinaController::clone() const {
    return std::make_unique<CBublinaController>(*this);
}

void CBublinaController::init() {
    CMapEntity* e = entity();
    if (!e) return;
    e->setAlpha(1.0f, true);
    e->setScale(randomTenths(8, 3));
}

void CBublinaController::update() {
    CMapEntity* e = entity();
    if (!e) return;
    e->moveY(-riseSpeed);
    // Keeps the column and changes just the height. Speed and size stay as drawn, so a bubble
    // repeats the same climb.
    if (e->y() < 0.0f) e->setPosition(e->x(), 470.0f);
}
