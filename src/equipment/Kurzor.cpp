/*
 * Sets up the two mouse pointers, which share kind 32 and depth 10 but differ in type id and
 * sprite. Both are exempted from the pause in their constructors; the following of the mouse is
 * not done here.
 */
#include "Kurzor.h"

CMapEntity_Kurzor::CMapEntity_Kurzor(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.kind = 32,
                       .typeId = 0,
                       .name = "KURZOR",
                       .sprite = "KURZOR",
                       .frameset = "NEUTRAL",
                       .depth = 10}) {
    // The pointer keeps following the mouse while a panel pauses the game.
    setPaused(false);
}

std::unique_ptr<CMapEntity> CMapEntity_Kurzor::clone() const {
    return std::make_unique<CMapEntity_Kurzor>(*this);
}

CMapEntity_Kurzor2::CMapEntity_Kurzor2(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(
          x, y, blocksPath,
          {.kind = 32, .typeId = 320, .name = "KURZOR2", .sprite = "KURZOR2", .playing = true, .depth = 10}) {
    // Exempt from the pause for the same reason as the other cursor.
    setPaused(false);
}

std::unique_ptr<CMapEntity> CMapEntity_Kurzor2::clone() const {
    return std::make_unique<CMapEntity_Kurzor2>(*this);
}
