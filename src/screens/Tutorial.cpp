#include "Tutorial.h"

#include "MenuButton.h"

#include <engine/MapEntitiesFactory.h>

#include <algorithm>
#include <array>

CMapEntity_TutorialClass::CMapEntity_TutorialClass(uint16_t x, uint16_t y, bool blocksPath, int32_t typeId,
                                                   const char* name)
    : CMapEntity_Game(x, y, blocksPath,
                      {.kind = kKind, .typeId = typeId, .name = name, .sprite = "TUTORIALBG", .depth = 3}) {
    exportVariable("text", &text_);
}

CMapEntity_TutorialClass::CMapEntity_TutorialClass(const CMapEntity_TutorialClass& source)
    : CMapEntity_Game(source), text_(source.text_) {
    CMapEntity* made = addChildByName(*this, "TEXTBOX", kTextX, kTextY);
    if (auto* box = dynamic_cast<CMapEntity_TextBox*>(made)) {
        box->setFont("gamefont");
        box->setText(text_);
        box->width = kTextWidth;
    }
}

std::unique_ptr<CMapEntity> CMapEntity_TutorialClass::clone() const {
    return std::make_unique<CMapEntity_TutorialClass>(*this);
}

void CMapEntity_TutorialClass::setText(std::string value) {
    text_ = std::move(value);
    if (auto* box = dynamic_cast<CMapEntity_TextBox*>(findChildByTypeId(CMapEntity_TextBox::kTypeId)))
        box->setText(text_);
}

bool isTutorialStepPanel(const CMapEntity& entity) {
    static constexpr std::array<int32_t, 16> kSteps = {
        CMapEntity_Tutorial1::kTypeId,  CMapEntity_Tutorial1b::kTypeId, CMapEntity_Tutorial2::kTypeId,
        CMapEntity_Tutorial2b::kTypeId, CMapEntity_Tutorial3::kTypeId,  CMapEntity_Tutorial4::kTypeId,
        CMapEntity_Tutorial5::kTypeId,  CMapEntity_Tutorial6::kTypeId,  CMapEntity_Tutorial7::kTypeId,
        CMapEntity_Tutorial8::kTypeId,  CMapEntity_Tutorial9::kTypeId,  CMapEntity_Tutorial9b::kTypeId,
        CMapEntity_Tutorial9c::kTypeId, CMapEntity_Tutorial9d::kTypeId, CMapEntity_Tutorial9e::kTypeId,
        CMapEntity_Tutorial10::kTypeId};
    return entity.kind() == CMapEntity_TutorialClass::kKind &&
           std::find(kSteps.begin(), kSteps.end(), entity.typeId()) != kSteps.end();
}

bool touchesTutorialStepPanel(const CMapEntity* cursor) {
    if (!cursor) return false;
    return std::any_of(cursor->contacts().begin(), cursor->contacts().end(), [](const auto& touched) {
        const CMapEntity* e = touched.get();
        return e && isTutorialStepPanel(*e);
    });
}
