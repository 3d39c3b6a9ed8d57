/*
 * Builds the captioned buttons, the magnets pinned to them and the wrapped text boxes, and reacts
 * to the cursor on a button. A button made by a plain constructor has no magnets; copying it,
 * which is what clone() does, pins them. Each draw selects its font by name from the shared font
 * manager, tints it and sets the colour back afterwards. The controller finds the cursor in its
 * entity collection, runs the highlight from update() and turns a left click into the click sound
 * followed by onPress().
 */
#include "MenuButton.h"

#include <KInput.h>
#include <core/BitmapFont.h>
#include <core/FontManager.h>
#include <core/GameContext.h>
#include <core/Logger.h>
#include <core/SoundManager.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>

namespace {
constexpr uint16_t kCursorKind = 32;

// Changes the manager's current font for everybody, so each draw selects its font again. Returns
// nullptr before the game context or its font manager exists, and callers then skip drawing.
CBitmapFont* selectFont(const std::string& name) {
    CFontManager* fonts = gameContext ? gameContext->fontManager() : nullptr;
    if (!fonts) return nullptr;
    fonts->selectFont(name);
    return fonts->currentFont();
}

void addMagnet(CMapEntity& button, float x, float y) {
    CMapEntity* magnet = CMapEntitiesFactory::getInstance()->createEntity("MAGNET").release();
    button.addEntity(magnet, true, true);
    magnet->setRelativeX(x, false);
    magnet->setRelativeY(y, false);
}
} // namespace

CMapEntity_MenuButton::CMapEntity_MenuButton(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.kind = 36, .frameset = ""}) {
    setUsePoint(32, 50);
    setAlpha(1.0f, true);
}

namespace {
// Works on its own copy of the setup because the base constructor needs the finished values in the
// initializer list.
SEntitySetup buttonSetup(SEntitySetup setup) {
    setup.kind = 36;
    if (setup.sprite.empty()) setup.sprite = "MENUBUTTON";
    return setup;
}
} // namespace

CMapEntity_MenuButton::CMapEntity_MenuButton(uint16_t x, uint16_t y, bool blocksPath, SEntitySetup setup)
    : CMapEntity_Game(x, y, blocksPath, buttonSetup(std::move(setup))) {
    setUsePoint(32, 50);
    setAlpha(1.0f, true);
}

// Runs before the copy constructor of a derived button, which can then replace the copied caption,
// as PLUMORA_MENU_BUTTON does.
CMapEntity_MenuButton::CMapEntity_MenuButton(const CMapEntity_MenuButton& source)
    : CMapEntity_Game(source), caption_(source.caption_) {
    addMagnet(*this, -5, 5);
    addMagnet(*this, 210, 10);
    setAlpha(1.0f, true);
}

CMapEntity_MenuButton::~CMapEntity_MenuButton() {
    CLogger::getInstance()->log("MENU BUTTON DESTRUCTOR");
}

std::unique_ptr<CMapEntity> CMapEntity_MenuButton::clone() const {
    return std::make_unique<CMapEntity_MenuButton>(*this);
}

void CMapEntity_MenuButton::drawOverlay(KGraphic*) {
    CBitmapFont* font = selectFont("gamefont");
    if (!font) return;
    // An alpha of -1 means unset and is drawn as opaque, without being stored.
    const float a = alpha() == -1.0f ? 1.0f : alpha();
    font->setColor(0.36f, 0.30f, 0.23f, a);
    const int left = static_cast<int>(x());
    font->drawStringCentered(caption_, left, static_cast<int>(x() + 224), static_cast<int>(y() + 15), 0);
    // The font object is shared, so the tint must not leak into the next text drawn with it.
    font->setColor(0, 0, 0, 1);
}

CMapEntity_Magnet::CMapEntity_Magnet(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = 382, .name = "MAGNET", .sprite = "MAGNET", .depth = 7}) {}

std::unique_ptr<CMapEntity> CMapEntity_Magnet::clone() const {
    return std::make_unique<CMapEntity_Magnet>(*this);
}

CMapEntity_TextBox::CMapEntity_TextBox(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = kTypeId, .name = "TEXTBOX", .sprite = "EMPTY"}) {
    setAlpha(1.0f, false);
}

// A hand-written copy constructor copies only what it lists: a field added to the class must be
// added here too, or clones fall back to its default.
CMapEntity_TextBox::CMapEntity_TextBox(const CMapEntity_TextBox& source)
    : CMapEntity_Game(source), width(source.width), spacing(source.spacing), text_(source.text_),
      fontName_(source.fontName_) {
    setAlpha(source.alpha(), false);
    setAlpha(1.0f, true);
    setColor(0.0f, 0.39f, 0.51f, false);
}

std::unique_ptr<CMapEntity> CMapEntity_TextBox::clone() const {
    return std::make_unique<CMapEntity_TextBox>(*this);
}

void CMapEntity_TextBox::drawOverlay(KGraphic*) {
    CBitmapFont* font = selectFont(fontName_);
    if (!font) return;
    CFontManager* fonts = gameContext->fontManager();
    // The line step depends on the font now selected: 16 pixels for "small2", 22 for others.
    const int lineHeight = fonts->currentFontName() == "small2" ? 16 : 22;
    const float a = alpha() == -1.0f ? 1.0f : alpha();
    std::string line;
    int lineNumber = 0;
    for (size_t i = 0; i < text_.size(); ++i) {
        const char c = text_[i];
        if (c != '|') line += c;
        const int measured = font->getStringWidth(line, 0);
        // With a width of 250, a line measuring 240 at one space goes on; if the next space brings
        // it to 290, it is drawn 290 wide and a new line starts. "A||B" gives an empty middle
        // line, so B lands two line steps down.
        const bool ends = c == '|' || i + 1 == text_.size() || (measured > width && c == ' ');
        if (!ends) continue;
        font->setColor(red(), green(), blue(), a);
        font->drawStringCentered(line, static_cast<int>(x()), static_cast<int>(x() + float(width)),
                                 static_cast<int>(y() + float(lineNumber * lineHeight)), spacing);
        ++lineNumber;
        line.clear();
    }
    font->setColor(0, 0, 0, 1);
    // Comes last, so white wins if the text was drawn with the small font itself.
    if (CBitmapFont* small = gameContext->smallFont()) small->setColor(1, 1, 1, 1);
}

std::unique_ptr<CEntityController> CMenuButtonController::clone() const {
    return std::make_unique<CMenuButtonController>(*this);
}

bool CMenuButtonController::touched() const {
    CMapEntity* button = entity();
    CMapEntitiesCollection* entities = collection();
    if (!button || !entities) return false;
    CMapEntity* cursor = entities->findLastByKind(kCursorKind);
    // The comparison is exact, so a button whose alpha is still unset (-1) does not react either,
    // although it is drawn opaque.
    return cursor && cursor->hasContact(button) && button->alpha() == 1.0f;
}

void CMenuButtonController::update() {
    CMapEntity* button = entity();
    if (!button) return;
    if (touched()) {
        hover = 1;
        button->restartHighlight();
    }
    // hover is not cleared once set, so the highlight started by the last touch keeps running
    // after the cursor has left.
    if (hover) button->updateHighlight(0.1f, 0.35f, true);
}

void CMenuButtonController::handleEvent(const InputEventRecord& event) {
    if (event.type != K_EVENT_MOUSEDOWN || event.button != K_BUTTON_LEFT) return;
    if (!touched()) return;
    CLogger::getInstance()->log("BUTTON KLIK");
    // Without a game or sound manager the click is silent, but the action still runs.
    if (CSoundManager* sounds = game() ? game()->soundManager() : nullptr) sounds->playSound("CLICK_BUTTON");
    onPress();
}
