#include "EventProps.h"

namespace {
void setUp(CMapEntity_Game& prop, int32_t typeId, const char* name, const char* sprite, int32_t depth) {
    prop.setKind(0);
    prop.setTypeId(typeId);
    prop.setName(name);
    prop.setSprite(sprite);
    prop.setFrameset("FRAMESET1");
    prop.setDepth(depth, false);
    prop.setPenalty(200);
    prop.setDurability(100);
}
} // namespace

CMapEntity_OdpadkyGenerator::CMapEntity_OdpadkyGenerator(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath) {
    setUp(*this, 156, "ODPADKYGENERATOR", "EMPTY", 0);
}

std::unique_ptr<CMapEntity> CMapEntity_OdpadkyGenerator::clone() const {
    return std::make_unique<CMapEntity_OdpadkyGenerator>(*this);
}

CMapEntity_Opicka::CMapEntity_Opicka(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath) {
    setUp(*this, 214, "OPICKA", "OPICKA", 2);
    playAnimation();
}

std::unique_ptr<CMapEntity> CMapEntity_Opicka::clone() const {
    return std::make_unique<CMapEntity_Opicka>(*this);
}

CMapEntity_OpickaGenerator::CMapEntity_OpickaGenerator(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath) {
    setUp(*this, 215, "OPICKAGENERATOR", "EMPTY", 0);
}

std::unique_ptr<CMapEntity> CMapEntity_OpickaGenerator::clone() const {
    return std::make_unique<CMapEntity_OpickaGenerator>(*this);
}
