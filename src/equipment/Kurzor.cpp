#include "Kurzor.h"

CMapEntity_Kurzor::CMapEntity_Kurzor(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath) {
    setTypeId(0);
    setKind(32);
    setName("KURZOR");
    setSprite("KURZOR");
    setFrameset("NEUTRAL");
    setDepth(10, false);
    setPenalty(200);
    setDurability(100);
    // The pointer keeps following the mouse while a panel pauses the game.
    setPaused(false);
}

std::unique_ptr<CMapEntity> CMapEntity_Kurzor::clone() const {
    return std::make_unique<CMapEntity_Kurzor>(*this);
}

CMapEntity_Kurzor2::CMapEntity_Kurzor2(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath) {
    setTypeId(320);
    setKind(32);
    setName("KURZOR2");
    setSprite("KURZOR2");
    setFrameset("FRAMESET1");
    playAnimation();
    setDepth(10, false);
    setPenalty(200);
    setDurability(100);
    setPaused(false);
}

std::unique_ptr<CMapEntity> CMapEntity_Kurzor2::clone() const {
    return std::make_unique<CMapEntity_Kurzor2>(*this);
}
