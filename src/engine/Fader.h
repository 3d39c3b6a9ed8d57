#pragma once
#include "MapEntityGame.h"

#include <cstdint>
#include <memory>

class KGraphic;

// The full-screen fade "FADER" (type id 88, depth 15: over every entity). A controller creates it, starts it,
// advances it once per frame and acts when it is done; it never removes itself.
class CMapEntity_Fader : public CMapEntity_Game {
public:
    static constexpr int kTypeId = 88;
    enum : uint8_t { FadeIn = 0, FadeOut = 1 };

    CMapEntity_Fader(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Fader(const CMapEntity_Fader& other);
    std::unique_ptr<CMapEntity> clone() const override;

    // 0: from black (alpha 1 to 0); 1: to black (alpha 0 to 1). Another value keeps the alpha.
    void start(uint8_t direction);
    // 0 is ignored.
    void setDuration(uint32_t ms) {
        if (ms != 0) duration = ms;
    }
    // One step of duration-th of the average frame time (1 ms while paused); ends exactly at 0 or 1.
    void update();
    bool isDone() const { return done; }
    uint8_t direction() const { return fadeDirection; }
    float fadeAlpha() const { return alphaValue; }
    float lastStep() const { return step; }
    uint32_t fadeDuration() const { return duration; }

    // A black rectangle over the playfield at the fade's alpha.
    void drawOverlay(KGraphic* graphic) override;

private:
    uint8_t fadeDirection = FadeIn;
    float alphaValue = 1.0f;
    float step = 0.01f;
    bool done = false;
    uint32_t duration = 1000;
};
