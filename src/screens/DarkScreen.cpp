/*
 * Fills the 800 by 600 playfield with one colour, limiting its alpha at each draw.
 */
#include "DarkScreen.h"

#include <KGraphic.h>
#include <core/GameContext.h>

CMapEntity_DarkScreen::CMapEntity_DarkScreen(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = 1101, .name = "DARKSCREEN", .sprite = "EMPTY", .depth = 6}) {}

// The source's colour, alpha and cap are not kept: a copy starts black at 0.35, so changes belong
// after the cloning.
CMapEntity_DarkScreen::CMapEntity_DarkScreen(const CMapEntity_DarkScreen& source) : CMapEntity_Game(source) {
    setAlpha(0.35f, true);
    maxAlpha = 0.35f;
    r = g = b = 0.0f;
}

std::unique_ptr<CMapEntity> CMapEntity_DarkScreen::clone() const {
    return std::make_unique<CMapEntity_DarkScreen>(*this);
}

void CMapEntity_DarkScreen::drawOverlay(KGraphic*) {
    if (maxAlpha < alpha()) alpha_ = maxAlpha;
    if (sharedGraphic) sharedGraphic->fillRect(-0.5f, -0.5f, 800, 600, r, g, b, alpha_);
}
