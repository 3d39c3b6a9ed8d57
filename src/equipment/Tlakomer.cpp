/*
 * Keeps a pressure gauge whose value runs from 0 to 1 and shows it through a clipped fill picture,
 * a frameset and a red lamp. While the gauge is rising, its controller raises the value on each
 * update. Once the value passes 1 it is held there, the lamp is lit and the rise ends. The fill
 * and the lamp are child entities found by type id, and they exist only on gauges made by copying.
 */
#include "Tlakomer.h"

#include <core/Timing.h>
#include <engine/MapEntitiesFactory.h>

#include <algorithm>

namespace {
// Must match the type id in the CMapEntity_TlakomerFull constructor, or updateGauge finds no fill
// to clip.
constexpr uint16_t kFillTypeId = 251;
constexpr uint16_t kRedLampTypeId = 248;
// Pixel rows of the fill picture.
constexpr int32_t kFillHeight = 67;
} // namespace

CMapEntity_Tlakomer::CMapEntity_Tlakomer(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = 250, .name = "TLAKOMER", .sprite = "TLAKOMER"}) {
    // No children exist yet, so this only sets the value, the flags and the first frameset.
    setPressure(0.0f);
}

CMapEntity_Tlakomer::CMapEntity_Tlakomer(const CMapEntity_Tlakomer& source) : CMapEntity_Game(source) {
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    CMapEntity* fill = factory->createEntity("TLAKOMERFULL").release();
    addEntity(fill, true, true);
    fill->setRelativeX(19.0f, true);
    CMapEntity* lamp = factory->createEntity("REDLIGHT").release();
    addEntity(lamp, true, true);
    lamp->setRelativeX(-6.0f, true);
    lamp->setRelativeY(-29.0f, true);
    lamp->setAlpha(0.0f, true);
    rising = source.rising;
    value = source.value;
    full = source.full;
    // Needs the fill child and the copied value, so it comes after both.
    updateGauge();
    riseStep = source.riseStep;
}

std::unique_ptr<CMapEntity> CMapEntity_Tlakomer::clone() const {
    return std::make_unique<CMapEntity_Tlakomer>(*this);
}

void CMapEntity_Tlakomer::updateGauge() {
    if (CMapEntity* fill = findChildByTypeId(kFillTypeId); fill && fill != this) {
        // Callers redraw before they clamp: a value just past 1 (or below 0) must not push the clip outside
        // the picture, and -1 would mean "keep" to setClip.
        const int32_t offset = static_cast<int32_t>(kFillHeight - kFillHeight * value);
        // The clip shrinks as the value grows: 67 at 0, 33 at 0.5 (33.5 cut down) and 0 at 1.
        fill->setClip(-1, -1, -1, static_cast<int16_t>(std::clamp(offset, 0, kFillHeight)));
    }
    // Exactly 0.5 still counts as the first range. A value past 1 matches no branch and keeps the
    // current frameset.
    if (value <= 0.5)
        setFrameset("FRAMESET1");
    else if (value < 0.9)
        setFrameset("FRAMESET2");
    else if (value <= 1.0f)
        setFrameset("FRAMESET3");
}

void CMapEntity_Tlakomer::setPressure(float v) {
    value = v;
    updateGauge();
    // The lamp lights only past 1; exactly 1 leaves the lamp and the rising flag as they were, as
    // does anything between 0 and 1.
    if (value > 1.0f) {
        value = 1.0f;
        setFullLight(true);
        rising = false;
    }
    if (value == 0.0f) {
        setFullLight(false);
        rising = false;
    }
}

void CMapEntity_Tlakomer::setFullLight(bool f) {
    full = f;
    if (CMapEntity* lamp = findChildByTypeId(kRedLampTypeId); lamp && lamp != this)
        lamp->setAlpha(f ? 1.0f : 0.0f, true);
}

void CMapEntity_Tlakomer::rise(float step) {
    // The step is scaled by the global speed factor. At factor 1, a value of 0.98 and a step of
    // 0.03 give 1.01, which is cut to 1 and ends the rise.
    value += step * CGlobals::getInstance()->speedFactor;
    updateGauge();
    if (value > 1.0f) {
        value = 1.0f;
        setFullLight(true);
        rising = false;
    }
}

CMapEntity_TlakomerFull::CMapEntity_TlakomerFull(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = 251, .name = "TLAKOMERFULL", .sprite = "TLAKOMERFULL"}) {}

std::unique_ptr<CMapEntity> CMapEntity_TlakomerFull::clone() const {
    return std::make_unique<CMapEntity_TlakomerFull>(*this);
}

CMapEntity_CedulkaStavy::CMapEntity_CedulkaStavy(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = 249, .name = "CEDULKASTAVY", .sprite = "CEDULKASTAVY"}) {}

std::unique_ptr<CMapEntity> CMapEntity_CedulkaStavy::clone() const {
    return std::make_unique<CMapEntity_CedulkaStavy>(*this);
}

std::unique_ptr<CEntityController> CTlakomerController::clone() const {
    return std::make_unique<CTlakomerController>(*this);
}

void CTlakomerController::update() {
    auto* gauge = dynamic_cast<CMapEntity_Tlakomer*>(entity());
    if (!gauge) return;
    if (gauge->rising) gauge->rise(gauge->riseStep);
    // Checked after the rise, so the lamp starts pulsing in the same update that fills the gauge.
    if (gauge->full)
        if (CMapEntity* lamp = gauge->findChildByTypeId(kRedLampTypeId); lamp && lamp != gauge)
            lamp->pulseScale(0.6f, -1);
}
