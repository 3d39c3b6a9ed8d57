/*
 * Builds the examination chairs, their auras and the controller that equips a chair with its
 * blood-pressure gauge. A chair model gets its aura while being copied, as an invisible child
 * registered for the glow. When the controller starts, init() creates the gauge, places it by the
 * chair's type id, gives it to the collection and leaves a plain pointer to it in the chair. From
 * then on update() only handles the highlight under the cursor.
 */
#include "Zidle.h"

#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>

CMapEntity_DiagnosticTool::CMapEntity_DiagnosticTool(uint16_t x, uint16_t y, bool blocksPath,
                                                     SEntitySetup setup)
    : CMapEntity_Game(x, y, blocksPath, [&] {
          // The base needs the finished setup, so the kind is forced inside the initialiser by a
          // lambda called on the spot. Whatever kind a chair model passes is replaced by 17.
          setup.kind = 17;
          return setup;
      }()) {}

std::unique_ptr<CMapEntity> CMapEntity_DiagnosticTool::clone() const {
    return std::make_unique<CMapEntity_DiagnosticTool>(*this);
}

// The name must be one the factory can create, since the result is used at once. release() gives
// up ownership as the aura joins the chair as a child. It joins before its relative position is
// set, and alpha 0 keeps it unseen until the glow raises it.
void CMapEntity_DiagnosticTool::addAura(const std::string& auraName, float relativeX, float relativeY) {
    CMapEntity* aura = CMapEntitiesFactory::getInstance()->createEntity(auraName).release();
    addEntity(aura, true, true);
    aura->setAlpha(0.0f, true);
    aura->setRelativeX(relativeX, true);
    aura->setRelativeY(relativeY, true);
    setGlowChild(aura);
}

CMapEntity_Zidle::CMapEntity_Zidle(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_DiagnosticTool(x, y, blocksPath,
                                {.typeId = 1, .name = "ZIDLE", .sprite = "ZIDLE", .penalty = 1000}) {}

// The aura is added on copying only, so a chair made by the other constructor has none. The name
// must match the one its aura class passes to its base further down; the other chair models follow
// the same pattern.
CMapEntity_Zidle::CMapEntity_Zidle(const CMapEntity_Zidle& source) : CMapEntity_DiagnosticTool(source) {
    addAura("ZIDLEAURA", 0, 0);
}

std::unique_ptr<CMapEntity> CMapEntity_Zidle::clone() const {
    return std::make_unique<CMapEntity_Zidle>(*this);
}

CMapEntity_Zidle2::CMapEntity_Zidle2(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_DiagnosticTool(x, y, blocksPath,
                                {.typeId = 126, .name = "ZIDLE2", .sprite = "ZIDLE2", .penalty = 1000}) {}

CMapEntity_Zidle2::CMapEntity_Zidle2(const CMapEntity_Zidle2& source) : CMapEntity_DiagnosticTool(source) {
    addAura("ZIDLE2AURA", 0, 0);
}

std::unique_ptr<CMapEntity> CMapEntity_Zidle2::clone() const {
    return std::make_unique<CMapEntity_Zidle2>(*this);
}

CMapEntity_Zidle3::CMapEntity_Zidle3(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_DiagnosticTool(x, y, blocksPath,
                                {.typeId = 154, .name = "ZIDLE3", .sprite = "ZIDLE3", .penalty = 1000}) {}

// The only model whose aura is shifted, by 3 to the left and 9 up; the others sit at the chair's
// origin.
CMapEntity_Zidle3::CMapEntity_Zidle3(const CMapEntity_Zidle3& source) : CMapEntity_DiagnosticTool(source) {
    addAura("ZIDLE3AURA", -3, -9);
}

std::unique_ptr<CMapEntity> CMapEntity_Zidle3::clone() const {
    return std::make_unique<CMapEntity_Zidle3>(*this);
}

CMapEntity_Zidle4::CMapEntity_Zidle4(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_DiagnosticTool(x, y, blocksPath,
                                {.typeId = 85, .name = "ZIDLE4", .sprite = "ZIDLE4", .penalty = 1000}) {}

CMapEntity_Zidle4::CMapEntity_Zidle4(const CMapEntity_Zidle4& source) : CMapEntity_DiagnosticTool(source) {
    addAura("ZIDLE4AURA", 0, 0);
}

std::unique_ptr<CMapEntity> CMapEntity_Zidle4::clone() const {
    return std::make_unique<CMapEntity_Zidle4>(*this);
}

CMapEntity_ZidleAura::CMapEntity_ZidleAura(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.kind = 12, .typeId = 52, .name = "ZIDLEAURA", .sprite = "ZIDLEAURA"}) {}

std::unique_ptr<CMapEntity> CMapEntity_ZidleAura::clone() const {
    return std::make_unique<CMapEntity_ZidleAura>(*this);
}

CMapEntity_Zidle2Aura::CMapEntity_Zidle2Aura(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.kind = 12, .typeId = 127, .name = "ZIDLE2AURA", .sprite = "ZIDLE2AURA"}) {}

std::unique_ptr<CMapEntity> CMapEntity_Zidle2Aura::clone() const {
    return std::make_unique<CMapEntity_Zidle2Aura>(*this);
}

CMapEntity_Zidle3Aura::CMapEntity_Zidle3Aura(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.kind = 12, .typeId = 155, .name = "ZIDLE3AURA", .sprite = "ZIDLE3AURA"}) {}

std::unique_ptr<CMapEntity> CMapEntity_Zidle3Aura::clone() const {
    return std::make_unique<CMapEntity_Zidle3Aura>(*this);
}

CMapEntity_Zidle4Aura::CMapEntity_Zidle4Aura(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.kind = 12, .typeId = 86, .name = "ZIDLE4AURA", .sprite = "ZIDLE4AURA"}) {}

std::unique_ptr<CMapEntity> CMapEntity_Zidle4Aura::clone() const {
    return std::make_unique<CMapEntity_Zidle4Aura>(*this);
}

std::unique_ptr<CEntityController> CDiagnosticToolController::clone() const {
    return std::make_unique<CDiagnosticToolController>(*this);
}

namespace {
// Where the gauge stands beside each chair model: (chair x + dx, chair y - 5).
int32_t gaugeOffset(int32_t chairTypeId) {
    // The cases repeat the type ids given in the chair constructors above, so a new model needs an
    // entry here as well. A ZIDLE2 at (200, 300) gets its gauge at (258, 295). For an unlisted id
    // the -1 makes init() skip the placing, and the gauge stays where it was created.
    switch (chairTypeId) {
    case 1:
        return 45;
    case 126:
        return 58;
    case 154:
        return 34;
    case 85:
        return 43;
    default:
        return -1;
    }
}
} // namespace

// Meant to run once per chair: a second run would add another gauge and point the chair at that
// one.
void CDiagnosticToolController::init() {
    auto* chair = dynamic_cast<CMapEntity_DiagnosticTool*>(entity());
    if (!chair) return;
    // A chair that is being faded in (inside an adder) stays without a gauge.
    if (chair->alpha() != 1.0f && chair->alpha() != -1.0f) return;
    std::unique_ptr<CMapEntity> created = CMapEntitiesFactory::getInstance()->createEntity("TLAKOMER");
    // The typed pointer is taken before release() empties the unique_ptr; it stays valid
    // afterwards because the object itself does not move.
    auto* gauge = dynamic_cast<CMapEntity_Tlakomer*>(created.get());
    if (const int32_t dx = gaugeOffset(chair->typeId()); dx >= 0)
        created->setPosition(chair->x() + static_cast<float>(dx), chair->y() - 5.0f);
    // The collection takes the gauge over. Without one the gauge is destroyed on the spot, which
    // is why the chair is then given null and not the old pointer.
    if (collection())
        collection()->addEntity(created.release());
    else
        created.reset();
    chair->gauge = collection() ? gauge : nullptr;
}

void CDiagnosticToolController::update() {
    CMapEntity* chair = entity();
    if (!chair) return;
    // The cursor is looked up by type id 0 here, while CVozikController finds it by kind 32.
    const CMapEntity* cursor = collection() ? collection()->findByTypeId(0) : nullptr;
    if (cursor && cursor->hasContact(chair)) {
        hover = true;
        chair->restartHighlight();
    }
    // Nothing in this update clears the flag, so the highlight keeps running after the cursor has
    // left the chair.
    if (hover) chair->updateHighlight(0.02f, 0.15f, false);
}
