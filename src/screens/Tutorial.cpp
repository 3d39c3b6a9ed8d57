/*
 * Gives the tutorial and tip panels their shared body, a board with a text box inside. Each copy
 * takes over the text and builds its own box from it, and setText keeps the stored text and the
 * box alike.
 */
#include "Tutorial.h"

#include "MenuButton.h"

#include <engine/MapEntitiesFactory.h>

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
    // A panel made by the plain constructor has no box yet; its text is just stored, and copies
    // made later show it.
    if (auto* box = dynamic_cast<CMapEntity_TextBox*>(findChildByTypeId(CMapEntity_TextBox::kTypeId)))
        box->setText(text_);
}
