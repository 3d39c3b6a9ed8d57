/*
 * Draws and animates small display pieces: a dial with a turning hand, a text that rises and fades
 * away, and a sign that fades in. The entities hold what is drawn, and their controllers change
 * its angle, position or alpha on each update. The hand and the text wait on timers that are made
 * when their controller is copied, so update checks for a timer before asking it.
 */
#include "DayDisplay.h"

#include <core/BitmapFont.h>
#include <core/FontManager.h>
#include <core/GameContext.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>

CMapEntity_Hodiny::CMapEntity_Hodiny(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = 280, .name = "HODINY", .sprite = "HODINY"}) {}

// Each copy asks the factory for a hand of its own and places it 12 and 14 pixels from the dial's
// position; the plain constructor adds none.
CMapEntity_Hodiny::CMapEntity_Hodiny(const CMapEntity_Hodiny& source) : CMapEntity_Game(source) {
    CMapEntity* hand = CMapEntitiesFactory::getInstance()->createEntity("HODINYRUCICKA").release();
    addEntity(hand, true, true);
    hand->setRelativeX(12, false);
    hand->setRelativeY(14, false);
}

std::unique_ptr<CMapEntity> CMapEntity_Hodiny::clone() const {
    return std::make_unique<CMapEntity_Hodiny>(*this);
}

CMapEntity_HodinyRucicka::CMapEntity_HodinyRucicka(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = 279, .name = "HODINYRUCICKA", .sprite = "HODINYRUCICKA"}) {
}

std::unique_ptr<CMapEntity> CMapEntity_HodinyRucicka::clone() const {
    return std::make_unique<CMapEntity_HodinyRucicka>(*this);
}

CMapEntity_BonusText::CMapEntity_BonusText(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_TextBox(x, y, blocksPath) {
    setTypeId(173);
    setKind(0);
    setName("BONUSTEXT");
    setPosition(x, y);
    setPenalty(200);
    setDurability(100);
    width = 300;
    text_ = "BONUS TEXT";
    setDepth(2, false);
}

CMapEntity_BonusText::CMapEntity_BonusText(const CMapEntity_BonusText& source)
    : CMapEntity_TextBox(source), red(source.red), green(source.green), blue(source.blue) {}

std::unique_ptr<CMapEntity> CMapEntity_BonusText::clone() const {
    return std::make_unique<CMapEntity_BonusText>(*this);
}

void CMapEntity_BonusText::drawOverlay(KGraphic*) {
    CFontManager* fonts = gameContext ? gameContext->fontManager() : nullptr;
    if (!fonts) return;
    fonts->selectFont("bonus");
    CBitmapFont* font = fonts->currentFont();
    if (!font) return;
    // An alpha of -1 means it was never set and draws opaque.
    const float a = alpha() == -1.0f ? 1.0f : alpha();
    font->setColor(red, green, blue, a);
    std::string line;
    int k = 0;
    // Collects characters until a line is due. A '|' forces a break and is not drawn itself:
    // "ab|cd" puts "ab" at y and "cd" at y + 22.
    for (uint16_t i = 0; i < text_.size(); ++i) {
        const char c = text_[i];
        if (c != '|') line += c;
        const int measured = font->getStringWidth(line, 0);
        // The width is a threshold, not a limit: the line breaks at the first space after it has
        // grown too wide, so the word that crossed the width stays on it. The last character
        // flushes what remains.
        if ((measured > width && c == ' ') || size_t(i) + 1 == text_.size() || c == '|') {
            font->drawString(line, static_cast<int>(x()), static_cast<int>(y() + float(22 * k)), -4);
            ++k;
            line.clear();
        }
    }
    font->setColor(1, 1, 1, 1);
}

CMapEntity_Closed::CMapEntity_Closed(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = 197, .name = "CLOSED", .sprite = "CLOSED", .penalty = 1000}) {
    setUsePoint(32, 50);
}

std::unique_ptr<CMapEntity> CMapEntity_Closed::clone() const {
    return std::make_unique<CMapEntity_Closed>(*this);
}

// The copy goes on from the source's angle but counts with its own timer.
CHodinyRucickaController::CHodinyRucickaController(const CHodinyRucickaController& other)
    : CEntityController(other), angleValue(other.angleValue), stepTimer(std::make_unique<CTimer>(10, false)) {
}

std::unique_ptr<CEntityController> CHodinyRucickaController::clone() const {
    return std::make_unique<CHodinyRucickaController>(*this);
}

void CHodinyRucickaController::update() {
    CMapEntity* hand = entity();
    if (!hand || !stepTimer || !stepTimer->elapsed()) return;
    // The count goes up, and a clock's hand goes round clockwise: against the turn of a rising angle.
    if (TSFrameset* fs = hand->currentFrameset()) fs->setAngle(-angleValue);
    angleValue += 3.0f;
    // The exact comparison holds because steps of 3 from 0 meet 360 after 120 turns. A step that
    // does not divide 360 would pass it by and the angle would keep growing.
    if (angleValue == 360.0f) angleValue = 0.0f;
}

// The rise speed is set to 1.7 whatever the source had, while the fading flag is carried over.
CBonusTextController::CBonusTextController(const CBonusTextController& other)
    : CEntityController(other), riseSpeed(1.7f), fading(other.fading),
      fadeTimer(std::make_unique<CTimer>(1000, false)) {}

std::unique_ptr<CEntityController> CBonusTextController::clone() const {
    return std::make_unique<CBonusTextController>(*this);
}

void CBonusTextController::init() {
    // The fade subtracts from this value; an alpha left at the unset -1 would make the first
    // update remove the text.
    if (CMapEntity* text = entity()) text->setAlpha(1.0f, true);
}

void CBonusTextController::update() {
    CMapEntity* text = entity();
    if (!text) return;
    // Fading stays on once set. The text keeps rising throughout, before and during the fade.
    if (fadeTimer && fadeTimer->elapsed()) fading = true;
    text->moveY(-riseSpeed);
    // The fade is per update (the constant multiplier), not per 20 ms of play: 20 updates.
    if (fading) text->setAlpha(text->alpha() - 0.05f * CGlobals::getInstance()->speedMultiplier, true);
    if (text->alpha() <= 0.0f) removeEntity();
}

std::unique_ptr<CEntityController> CClosedController::clone() const {
    return std::make_unique<CClosedController>(*this);
}

void CClosedController::init() {
    // Starts invisible, so that update has a fade-in to perform.
    if (CMapEntity* sign = entity()) sign->setAlpha(0.0f, true);
}

void CClosedController::update() {
    CMapEntity* sign = entity();
    if (!sign) return;
    if (sign->alpha() < 1.0f) sign->fade(0.01f, true);
    // Brings an overshoot back to exactly 1, after which neither test applies and the sign stays
    // as it is.
    if (sign->alpha() > 1.0f) sign->setAlpha(1.0f, true);
}
