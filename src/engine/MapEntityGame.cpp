#include "MapEntityGame.h"

#include <core/Colours.h>
#include <core/Logger.h>
#include <core/Timing.h>

CMapEntity_Game::CMapEntity_Game(uint16_t x, uint16_t y, bool blocksPath) : CMapEntity(x, y, blocksPath) {
    setPosition(x, y);
}

CMapEntity_Game::CMapEntity_Game(uint16_t x, uint16_t y, bool blocksPath, const SEntitySetup& setup)
    : CMapEntity_Game(x, y, blocksPath) {
    setKind(setup.kind);
    setTypeId(setup.typeId);
    setName(setup.name);
    if (!setup.sprite.empty()) setSprite(setup.sprite);
    if (!setup.frameset.empty()) setFrameset(setup.frameset);
    if (setup.playing) playAnimation();
    setDepth(setup.depth, false);
    // After the name: the penalty's log line names the entity.
    setPenalty(setup.penalty);
    setDurability(setup.durability);
}

// The glow child is not copied: the source's child belongs to the source. A class with a glow spawns its
// own aura in its copy constructor and stores it.
CMapEntity_Game::CMapEntity_Game(const CMapEntity_Game& s)
    : CMapEntity(s), usePointX_(s.usePointX_), usePointY_(s.usePointY_), panelFlag_(s.panelFlag_),
      glowValue_(s.glowValue_), glowRising_(true), disabled_(s.disabled_), glowOn_(s.glowOn_),
      dragged_(s.dragged_) {}

std::unique_ptr<CMapEntity> CMapEntity_Game::clone() const {
    return std::make_unique<CMapEntity_Game>(*this);
}

void CMapEntity_Game::setGlowOn(bool on) {
    glowOn_ = on;
    if (CMapEntity* glow = glowChild_.get()) glow->setVisible(on);
}

void CMapEntity_Game::drawOverlay(KGraphic*) {
    CMapEntity* glow = glowChild_.get();
    if (!glowOn_ || !glow) return;
    const float step = 0.04f * CGlobals::getInstance()->speedFactor;
    if (glowRising_) {
        glowValue_ += step;
        if (glowValue_ >= 1.0f) {
            // The top is never shown: the pulse turns down in the same draw.
            glowValue_ = 1.0f;
            glowRising_ = false;
        }
    }
    if (!glowRising_) {
        glowValue_ -= step;
        if (glowValue_ <= 0.0f) {
            glowValue_ = 0.0f;
            glowRising_ = true;
        }
    }
    glow->setAlpha(glowValue_, true);
}

void CMapEntity_Game::setPenalty(int16_t n) {
    pathPenalty_ = n;
    CLogger::getInstance()->log("setting penalty for " + name_ + ": " + shortToString(n));
}

void CMapEntity_Game::tintByColourIndex(uint16_t index) {
    if (index >= kColourTableSize) return;
    const ColourRGB& c = colourTable[index];
    setColor(c.r, c.g, c.b, false);
}
