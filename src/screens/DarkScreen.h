#pragma once
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>

// Dims the whole playfield beneath a panel: a full-screen rectangle in its colour at its alpha, never above
// its maximum alpha. Its own position plays no part.
class CMapEntity_DarkScreen : public CMapEntity_Game {
public:
    CMapEntity_DarkScreen(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_DarkScreen(const CMapEntity_DarkScreen& source);
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic* graphic) override;

    float r = 0.0f, g = 0.0f, b = 0.0f;
    float maxAlpha = 0.0f;
};
