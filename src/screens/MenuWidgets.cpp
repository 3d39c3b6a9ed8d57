/*
 * Implements the input box, check box, slider, close box and title board of the menus, with the
 * controllers that drive them and the fading of the in-game panels. The lasting values (text and
 * focus, checked, slider value) live in the entities; controllers reach them through entity() and
 * keep only passing flags. Clicks and keys arrive in handleEvent(), while highlights, knob
 * dragging and fades advance in update(). A close box joins the two: the click leaves a request,
 * and the next update() acts on it according to the type or kind of the containing panel.
 */
#include "MenuWidgets.h"

#include "MenuSupport.h"

#include <KInput.h>
#include <KMouse.h>
#include <core/BitmapFont.h>
#include <core/Logger.h>
#include <core/SharedFlags.h>
#include <core/Timing.h>
#include <engine/EntitiesCollection.h>

#include <algorithm>

namespace {
constexpr uint16_t kCursorKind = 32;
// Type ids by which the close box and the fading controller tell panels apart; they must match the
// ids those panels are created with.
constexpr uint16_t kMainMenu = 218;
constexpr uint16_t kIngameOptions = 265;
constexpr uint16_t kOptionsPanel = 223;
constexpr uint16_t kHeroChoice = 300;
constexpr uint16_t kProfilesPanel = 236;
constexpr uint16_t kUpgradeMenu = 900;
constexpr uint16_t kShopTip = 365;
constexpr uint16_t kIngameMenu = 263;
constexpr uint16_t kSliderCursor = 320;

// Turns the unset alpha -1 into opaque for drawing, leaving the entity unchanged.
float shownAlpha(const CMapEntity& e) {
    return e.alpha() == -1.0f ? 1.0f : e.alpha();
}

// One line centred in the box, then the font back to opaque black.
void drawCentredLine(const std::string& text, float r, float g, float b, float a, float left, float right,
                     float y) {
    CBitmapFont* font = menu::gameFont();
    if (!font) return;
    font->setColor(r, g, b, a);
    font->drawStringCentered(text, static_cast<int>(left), static_cast<int>(right), static_cast<int>(y), 0);
    font->setColor(0, 0, 0, 1);
}

bool isLeftPress(const InputEventRecord& event) {
    return event.type == K_EVENT_MOUSEDOWN && event.button == K_BUTTON_LEFT;
}

SEntitySetup widgetSetup(SEntitySetup setup, const char* sprite) {
    if (setup.sprite.empty()) setup.sprite = sprite;
    return setup;
}
} // namespace

// Input box.

CMapEntity_MenuInputbox::CMapEntity_MenuInputbox(uint16_t x, uint16_t y, bool blocksPath,
                                                 const SEntitySetup& setup)
    : CMapEntity_Game(x, y, blocksPath, widgetSetup(setup, "MENUBUTTON")) {
    setUsePoint(32, 50);
    setAlpha(1.0f, true);
}

CMapEntity_MenuInputbox::CMapEntity_MenuInputbox(const CMapEntity_MenuInputbox& source)
    : CMapEntity_Game(source), maxLength(source.maxLength), focus(source.focus), text_(source.text_) {
    menu::addChild(*this, "MAGNET", -5, 10);
    menu::addChild(*this, "MAGNET", 210, 5);
    setAlpha(1.0f, true);
}

CMapEntity_MenuInputbox::~CMapEntity_MenuInputbox() {
    CLogger::getInstance()->log("MENU Inputbox DESTRUCTOR");
}

std::unique_ptr<CMapEntity> CMapEntity_MenuInputbox::clone() const {
    return std::make_unique<CMapEntity_MenuInputbox>(*this);
}

void CMapEntity_MenuInputbox::drawOverlay(KGraphic*) {
    // The caret is centred together with the text, so the text shifts a little when focus comes or
    // goes.
    drawCentredLine(focus ? text_ + "_" : text_, 0.36f, 0.30f, 0.23f, shownAlpha(*this), x(), x() + 224,
                    y() + 15);
}

// Check box.

CMapEntity_MenuCheckbox::CMapEntity_MenuCheckbox(uint16_t x, uint16_t y, bool blocksPath,
                                                 const SEntitySetup& setup)
    : CMapEntity_Game(x, y, blocksPath, widgetSetup(setup, "MENUCHECKBOX")) {
    setUsePoint(32, 50);
    // Virtual calls in a constructor reach this class's own, empty handler.
    onValueChanged();
    updateFrameset();
    setAlpha(1.0f, true);
}

// Unlike the plain constructor, copying calls neither onValueChanged() nor updateFrameset() for
// this box.
CMapEntity_MenuCheckbox::CMapEntity_MenuCheckbox(const CMapEntity_MenuCheckbox& source)
    : CMapEntity_Game(source), checked(source.checked), label(source.label) {
    menu::addChild(*this, "MAGNET", -5, 7);
    menu::addChild(*this, "MAGNET", 27, 7);
    setAlpha(1.0f, true);
}

CMapEntity_MenuCheckbox::~CMapEntity_MenuCheckbox() {
    CLogger::getInstance()->log("MENU Checkbox DESTRUCTOR");
}

std::unique_ptr<CMapEntity> CMapEntity_MenuCheckbox::clone() const {
    return std::make_unique<CMapEntity_MenuCheckbox>(*this);
}

void CMapEntity_MenuCheckbox::drawOverlay(KGraphic*) {
    drawCentredLine(label, 0.0f, 0.39f, 0.51f, shownAlpha(*this), x(), x() + 224, y() + 11);
}

void CMapEntity_MenuCheckbox::toggle() {
    checked = checked ? 0 : 1;
    // Runs after the flip and before the picture is chosen: the handler sees the new value, and if
    // it changes checked again the picture still agrees.
    onValueChanged();
    updateFrameset();
}

// Depends on checked alone and may be called repeatedly; menu::addChild() calls it again to repair
// framesets.
void CMapEntity_MenuCheckbox::updateFrameset() {
    if (checked) {
        setFrameset("CHECKED");
        CLogger::getInstance()->log("Checking checkbox");
    } else {
        setFrameset("UNCHECKED");
        CLogger::getInstance()->log("Unchecking checkbox");
    }
}

// Slider.

CMapEntity_SliderBase::CMapEntity_SliderBase(uint16_t x, uint16_t y, bool blocksPath,
                                             const SEntitySetup& setup)
    : CMapEntity_Game(x, y, blocksPath, widgetSetup(setup, "MENUSLIDER")) {
    setUsePoint(32, 50);
    setAlpha(1.0f, true);
}

CMapEntity_SliderBase::CMapEntity_SliderBase(const CMapEntity_SliderBase& source)
    : CMapEntity_Game(source), caption_(source.caption_) {
    // The knob has to exist before placeKnob() looks it up.
    menu::addChild(*this, "SLIDERDRAG", 0, 15);
    // A clone starts at 0 rather than at the source's value. The handler called next is this
    // class's own even when a subclass is being built, so a subclass has to set its starting value
    // in its own constructor.
    value_ = 0.0f;
    onValueChanged();
    placeKnob();
    setAlpha(1.0f, true);
}

std::unique_ptr<CMapEntity> CMapEntity_SliderBase::clone() const {
    return std::make_unique<CMapEntity_SliderBase>(*this);
}

void CMapEntity_SliderBase::drawOverlay(KGraphic*) {
    drawCentredLine(caption_, 0.36f, 0.30f, 0.23f, shownAlpha(*this), x(), x() + 220, y());
}

// Expects 0 to 1 and does not clamp; the dragging controller clamps before calling. The handler
// runs before the knob is placed.
void CMapEntity_SliderBase::setValue(float v) {
    value_ = v;
    onValueChanged();
    placeKnob();
}

// Maps 0 to 1 onto 0 to 209 pixels from the slider's left edge, so 0.5 puts the knob at 104.5.
// Does nothing while there is no knob, as in a slider made by the plain constructor.
void CMapEntity_SliderBase::placeKnob() {
    if (CMapEntity* knob = findChildByTypeId(CMapEntity_SliderDrag::kTypeId))
        knob->setRelativeX(value_ * 209, false);
}

CMapEntity_SliderDrag::CMapEntity_SliderDrag(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = kTypeId, .name = "SLIDERDRAG", .sprite = "SLIDERTOP"}) {
    setUsePoint(32, 50);
}

std::unique_ptr<CMapEntity> CMapEntity_SliderDrag::clone() const {
    return std::make_unique<CMapEntity_SliderDrag>(*this);
}

// Close box and title board.

CMapEntity_MenuClose::CMapEntity_MenuClose(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = kTypeId, .name = "MENUCLOSE", .sprite = "MENUCLOSE"}) {}

CMapEntity_MenuClose::CMapEntity_MenuClose(const CMapEntity_MenuClose& source) : CMapEntity_Game(source) {
    setAlpha(1.0f, true);
}

std::unique_ptr<CMapEntity> CMapEntity_MenuClose::clone() const {
    return std::make_unique<CMapEntity_MenuClose>(*this);
}

CMapEntity_MapkaLogo::CMapEntity_MapkaLogo(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "MAPKALOGO", .sprite = "MAPKALOGO", .depth = 5}) {
    setPaused(false);
}

CMapEntity_MapkaLogo::CMapEntity_MapkaLogo(const CMapEntity_MapkaLogo& source)
    : CMapEntity_Game(source), caption_(source.caption_) {
    setAlpha(1.0f, true);
}

std::unique_ptr<CMapEntity> CMapEntity_MapkaLogo::clone() const {
    return std::make_unique<CMapEntity_MapkaLogo>(*this);
}

void CMapEntity_MapkaLogo::drawOverlay(KGraphic*) {
    // White at the board's alpha; the colour stays set afterwards.
    CBitmapFont* font = menu::gameFont();
    if (!font) return;
    // Takes alpha() as it is, without the replacement for -1 used by the other widgets; clones
    // start at 1.
    font->setColor(1, 1, 1, alpha());
    font->drawStringCentered(caption_, static_cast<int>(x() + 18), static_cast<int>(x() + 160),
                             static_cast<int>(y() + 87), 0);
}

// Input box controller.

std::unique_ptr<CEntityController> CMenuInputboxController::clone() const {
    return std::make_unique<CMenuInputboxController>(*this);
}

CMapEntity_MenuInputbox* CMenuInputboxController::box() const {
    return dynamic_cast<CMapEntity_MenuInputbox*>(entity());
}

void CMenuInputboxController::update() {
    if (CMapEntity* e = entity()) menu::hover(*e, menu::cursorTouches(collection(), e), hover);
}

// A left press on the box gives it focus, and a press elsewhere leaves the focus as it was.
// Characters and keys count only while focused, until Enter or Escape ends the input.
void CMenuInputboxController::handleEvent(const InputEventRecord& event) {
    CMapEntity_MenuInputbox* input = box();
    CMapEntitiesCollection* entities = collection();
    if (!input || !entities) return;
    if (isLeftPress(event)) {
        if (!menu::cursorTouches(entities, input)) return;
        menu::playSound(*this, "CLICK_BUTTON");
        entities->deactivatePaused();
        entities->activate(input);
        input->focus = 1;
        // The panel's close box is woken along with the input box, so the panel can still be
        // closed while text is being typed.
        if (CMapEntity* panel = input->container())
            if (CMapEntity* close = panel->findChildByTypeId(CMapEntity_MenuClose::kTypeId))
                entities->activate(close);
        return;
    }
    if (!input->focus) return;
    if (event.type == K_EVENT_CHAR) {
        // As a signed value, a byte above 127 turns negative and fails the ranges below.
        const auto c = static_cast<signed char>(event.character);
        // Besides letters and digits the ranges let in '@' and '/'; a space, a dot or an
        // underscore is refused.
        const bool accepted = (c >= '@' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '/' && c <= '9');
        std::string text = input->text();
        // The text stays shorter than maxLength: with 10, a ninth character is accepted and a
        // tenth is not.
        if (accepted && static_cast<int32_t>(text.size()) + 1 < input->maxLength)
            input->setText(text + char(c));
        return;
    }
    if (event.type != K_EVENT_KEYDOWN) return;
    if (event.keyCode == K_KEY_BACKSPACE) {
        std::string text = input->text();
        if (!text.empty()) input->setText(text.substr(0, text.size() - 1));
    } else if (event.keyCode == K_KEY_ENTER) {
        // Focus is dropped and everything woken before onAccept(), so a modal window opened by the
        // handler keeps the others inactive. The Escape branch keeps the same order.
        input->focus = 0;
        entities->activateAll();
        onAccept();
    } else if (event.keyCode == K_KEY_ESCAPE) {
        // The typed text stays in the box; restoring an earlier one is left to onCancel().
        input->focus = 0;
        entities->activateAll();
        onCancel();
    }
}

// Check box controller.

std::unique_ptr<CEntityController> CMenuCheckboxController::clone() const {
    return std::make_unique<CMenuCheckboxController>(*this);
}

void CMenuCheckboxController::update() {
    if (CMapEntity* e = entity()) menu::hover(*e, menu::cursorTouches(collection(), e), hover);
}

void CMenuCheckboxController::handleEvent(const InputEventRecord& event) {
    auto* box = dynamic_cast<CMapEntity_MenuCheckbox*>(entity());
    if (!box || !isLeftPress(event) || !menu::cursorTouches(collection(), box)) return;
    box->toggle();
    menu::playSound(*this, "CLICK_BUTTON");
}

// Slider knob controller.

std::unique_ptr<CEntityController> CSliderDragController::clone() const {
    return std::make_unique<CSliderDragController>(*this);
}

// Polls the mouse instead of waiting for events: the drag goes on for as long as the button is
// held and the cursor touches the knob.
void CSliderDragController::update() {
    CMapEntity* knob = entity();
    CMapEntitiesCollection* entities = collection();
    if (!knob || !entities) return;
    menu::hover(*knob, menu::cursorTouches(entities, knob), hover);
    CMapEntity* cursor = entities->findLastByKind(kCursorKind);
    // The knob's alpha plays no part here.
    if (!cursor || !cursor->hasContact(knob) || !KMouse::isLeftButtonDown()) return;
    auto* slider = dynamic_cast<CMapEntity_SliderBase*>(knob->container());
    // A knob without a container is a fatal error, whereas one held by something other than a
    // slider is merely ignored.
    if (!knob->container()) fatalExit("Slider base not found for slider!", -1);
    if (!slider) return;
    // With the slider at x 300 and the mouse at 410, d is 100 and the value 0.5. Mouse positions
    // up to 310 give 0, and from 510 on they give 1.
    const float d = std::clamp(static_cast<float>(KMouse::getX() - 10) - slider->x(), 0.0f, 200.0f);
    // Puts the cursor entity at the slider's height. The value was already taken from the mouse
    // itself, so this move does not affect it.
    cursor->setPosition(cursor->x() - 4, cursor->typeId() == kSliderCursor ? slider->y() + 15 : slider->y());
    // Reaches onValueChanged() on every update of the drag, even when the mouse has not moved.
    slider->setValue(d / 200.0f);
}

// Close box controller.

std::unique_ptr<CEntityController> CMenuCloseController::clone() const {
    return std::make_unique<CMenuCloseController>(*this);
}

void CMenuCloseController::handleEvent(const InputEventRecord& event) {
    if (!isLeftPress(event) || !menu::cursorTouches(collection(), entity())) return;
    menu::playSound(*this, "CLICK_BUTTON");
    // Only notes the click; update() does the closing, outside the input event.
    closeRequest = 1;
}

void CMenuCloseController::update() {
    CMapEntity* close = entity();
    CMapEntitiesCollection* entities = collection();
    if (!close || !entities) return;
    menu::hover(*close, menu::cursorTouches(entities, close), hover);
    CMapEntity* panel = close->container();
    if (closeRequest && panel) {
        const int32_t type = panel->typeId();
        // The main menu stays open behind the modal question instead of being closed.
        if (type == kMainMenu) menu::openModal(*entities, "MENUQUESTIONWINDOWQUIT", 261, 200);
        if (type == kIngameOptions) {
            panel->setDead(true);
            menu::openPanel(*entities, "INGAMEMENU", 260, 100);
        }
        // These two do not wake the other entities here, unlike the branches that call
        // activateAll().
        if (type == kOptionsPanel || type == kHeroChoice) panel->setDead(true);
        if (type == kProfilesPanel) {
            panel->setDead(true);
            entities->activateAll();
        }
        if (type == kUpgradeMenu) {
            panel->setDead(true);
            // The tip is a separate panel in the collection and would otherwise outlast the
            // upgrade menu.
            menu::closePanel(*entities, kShopTip);
            entities->activateAll();
        }
        if (type == kIngameMenu) {
            entities->activateAll();
            // The panel is not flagged dead here: the panel flag makes CFloatingController fade it
            // out and flag it at alpha 0. The pause ends at once, while the menu is still fading.
            if (auto* floating = dynamic_cast<CMapEntity_Game*>(panel)) floating->setPanelFlag(true);
            menu::playSound(*this, "PANEL_DISAPPEAR");
            CGlobals::getInstance()->paused = false;
            setWindowShown(true);
        }
        // Tested apart from the type ids, so a panel matching both goes through both. The panel
        // can still be read after setDead(), which only flags it.
        if (panel->kind() == 37 || panel->kind() == 38) {
            panel->setDead(true);
            entities->activateAll();
        }
    }
    // Cleared even when no branch matched or there is no panel, so one click acts at most once.
    closeRequest = 0;
}

// Floating panels.

std::unique_ptr<CEntityController> CFloatingController::clone() const {
    return std::make_unique<CFloatingController>(*this);
}

// Only the in-game menu starts invisible and fades in; the in-game options show at once.
void CFloatingController::init() {
    if (CMapEntity* panel = entity(); panel && panel->typeId() == kIngameMenu) panel->setAlpha(0.0f, true);
}

void CFloatingController::update() {
    auto* panel = dynamic_cast<CMapEntity_Game*>(entity());
    if (!panel) return;
    const int32_t type = panel->typeId();
    if (type != kIngameMenu && type != kIngameOptions) return;
    // The step grows with the average frame, keeping the fade's duration about the same at
    // different speeds. At 20 it is 0.08, so a full fade takes 13 updates; at 40 it is 0.16.
    const float s = 0.08f * (CGlobals::getInstance()->averageFrame / 20.0f);
    if (!panel->panelFlag()) {
        if (type != kIngameMenu) return;
        const float a = panel->alpha() + s;
        // Clamping ends the fade on exactly 1, the value the touch tests compare with.
        panel->setAlpha(a >= 1.0f ? 1.0f : a, true);
        return;
    }
    const float a = panel->alpha() - s;
    panel->setAlpha(a <= 0.0f ? 0.0f : a, true);
    // The panel is removed only once fully faded, so the flag must stay set until then.
    if (a <= 0.0f) panel->setDead(true);
}
