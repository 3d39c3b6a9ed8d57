/*
 * Shows a full-screen picture between two fades and ends the level after the second. The
 * controller makes a fader in init, steps it in update and lends it out through fader(); the
 * picture's drawOverlay reads that same fader to know when the hint belongs on screen. The fader's
 * direction and done state are the only progress kept, so a fade-out started by other code ends
 * the level just as a click does.
 */
#include "Comic.h"

#include <KMouse.h>
#include <core/BitmapFont.h>
#include <core/FontManager.h>
#include <core/GameContext.h>
#include <engine/EntitiesCollection.h>
#include <engine/Fader.h>
#include <engine/Level.h>
#include <engine/MapEntitiesFactory.h>

CMapEntity_Comic::CMapEntity_Comic(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = kTypeId, .name = "COMIC", .sprite = "COMIC"}) {}

std::unique_ptr<CMapEntity> CMapEntity_Comic::clone() const {
    return std::make_unique<CMapEntity_Comic>(*this);
}

// Only while a click would go on: not during the fades, when the button does nothing. The victory level's
// comic stands off the screen, and so does its hint.
void CMapEntity_Comic::drawOverlay(KGraphic*) {
    auto* control = dynamic_cast<CComicController*>(controller());
    CMapEntity_Fader* fader = control ? control->fader() : nullptr;
    if (!fader || !fader->isDone() || fader->direction() != CMapEntity_Fader::FadeIn) return;
    CFontManager* fonts = gameContext ? gameContext->fontManager() : nullptr;
    if (!fonts) return;
    fonts->selectFont("gamefont");
    CBitmapFont* font = fonts->currentFont();
    if (!font) return;
    const int left = static_cast<int>(x());
    font->setColor(0.25f, 0.2f, 0.15f, 1.0f);
    font->drawStringCentered(kHint, left, left + 800, static_cast<int>(y()) + kHintY, 0);
    font->setColor(0, 0, 0, 1);
}

std::unique_ptr<CEntityController> CComicController::clone() const {
    return std::make_unique<CComicController>(*this);
}

void CComicController::init() {
    CMapEntitiesCollection* entities = collection();
    if (!entities) return;
    std::unique_ptr<CMapEntity> made = CMapEntitiesFactory::getInstance()->createEntity("FADER");
    auto* fader = dynamic_cast<CMapEntity_Fader*>(made.get());
    if (!fader) return;
    // Ownership leaves the smart pointer only once the cast has succeeded; after a failed cast the
    // return above frees the entity.
    made.release();
    fader->setPosition(0, 0);
    entities->addEntity(fader);
    faderRef = fader;
    fader->start(CMapEntity_Fader::FadeIn);
    fader->setDuration(kFadeMs);
}

void CComicController::update() {
    CMapEntity_Fader* fader = faderRef.get();
    if (!fader) return;
    // Asking for a finished fade-in also keeps a held button from restarting the fade-out on later
    // updates.
    if (KMouse::isLeftButtonDown() && fader->direction() == CMapEntity_Fader::FadeIn && fader->isDone())
        fader->start(CMapEntity_Fader::FadeOut);
    if (!fader->isDone()) fader->update();
    // Tested after the step, so the update that completes the black also finishes the level.
    if (fader->isDone() && fader->direction() == CMapEntity_Fader::FadeOut) {
        if (CLevel* level = game() ? game()->currentLevel() : nullptr) level->setFinished(true);
    }
}
