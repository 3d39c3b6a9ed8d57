/*
 * Runs a full-screen black fade as one alpha value. start picks the end the alpha leaves from,
 * update moves it by a share of the duration and drawOverlay paints the rectangle. Callers start
 * the fade, then call update once per frame until done is set.
 */
#include "Fader.h"

#include <KGraphic.h>
#include <core/GameContext.h>
#include <core/Timing.h>

CMapEntity_Fader::CMapEntity_Fader(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "FADER", .sprite = "EMPTY", .depth = 15}) {}

CMapEntity_Fader::CMapEntity_Fader(const CMapEntity_Fader& other)
    : CMapEntity_Game(other), fadeDirection(other.fadeDirection), alphaValue(other.alphaValue),
      step(other.step), done(other.done), duration(other.duration) {}

std::unique_ptr<CMapEntity> CMapEntity_Fader::clone() const {
    return std::make_unique<CMapEntity_Fader>(*this);
}

void CMapEntity_Fader::start(uint8_t direction) {
    fadeDirection = direction;
    if (direction == FadeIn)
        alphaValue = 1.0f;
    else if (direction == FadeOut)
        alphaValue = 0.0f;
    done = false;
}

void CMapEntity_Fader::update() {
    // Every value is single precision: after a step down from 1, alpha + step is exactly 1 again and does
    // not count as above 1.
    float f = static_cast<float>(CGlobals::getInstance()->averageFrameTime());
    // A zero frame time would give a zero step, and neither end test below could then finish the
    // fade.
    if (f == 0.0f) f = 1.0f;
    step = f / static_cast<float>(duration);
    if (fadeDirection == FadeIn) {
        if (alphaValue - step >= 0.0f) alphaValue = alphaValue - step;
    } else if (fadeDirection == FadeOut) {
        if (alphaValue + step <= 1.0f) alphaValue = alphaValue + step;
    }
    // Snaps to the end once less than a step remains. With 300 ms frames and a duration of 1000,
    // alpha goes 1, 0.7, 0.4, and the third update reaches 0.1 and ends at 0.
    if (alphaValue - step < 0.0f) {
        alphaValue = 0.0f;
        done = true;
    }
    if (alphaValue + step > 1.0f) {
        alphaValue = 1.0f;
        done = true;
    }
}

void CMapEntity_Fader::drawOverlay(KGraphic* graphic) {
    KGraphic* target = sharedGraphic ? sharedGraphic : graphic;
    if (target) target->fillRect(-1, -1, 800, 600, 0, 0, 0, alphaValue);
}
