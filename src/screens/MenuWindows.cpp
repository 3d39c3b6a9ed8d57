/*
 * Builds the yes/no and message windows and carries button presses back to them. The plain
 * constructors leave a window without children; these are added in the copy constructors, which
 * clone() uses, so a complete window is a copy. Yes climbs from the button to its window and calls
 * that window's controller, which decides what the answer does. No, which also serves as OK,
 * starts a short timer and, once it has run out, marks the window dead and activates all entities
 * again.
 */
#include "MenuWindows.h"

#include "MenuSupport.h"

#include <core/Logger.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>

namespace {
// The type id and name pass through, while kind, sprite and depth are overwritten whatever the
// caller put there.
SEntitySetup windowSetup(SEntitySetup setup) {
    setup.kind = CMapEntity_MenuQuestionWindow::kKind;
    setup.sprite = "MENUQUESTIONWINDOW";
    setup.depth = 8;
    return setup;
}

// The cast is unchecked, so "TEXTBOX" has to stay the name of a CMapEntity_TextBox.
CMapEntity_TextBox* addTextBox(CMapEntity& window) {
    auto* box = static_cast<CMapEntity_TextBox*>(menu::addChild(window, "TEXTBOX", 8, 68));
    box->width = 300;
    box->setFont("gamefont");
    return box;
}

void logLine(const char* text) {
    CLogger::getInstance()->log(text);
}
} // namespace

CMapEntity_MenuQuestionWindow::CMapEntity_MenuQuestionWindow(uint16_t x, uint16_t y, bool blocksPath,
                                                             SEntitySetup setup)
    : CMapEntity_Game(x, y, blocksPath, windowSetup(std::move(setup))) {
    setUsePoint(32, 50);
}

// textBox_ is absent from the initialiser list, so the copy does not start out pointing at the
// source's box but gets its own. The source's text is replaced by the default question below, so a
// custom text has to be set on the copy, after cloning.
CMapEntity_MenuQuestionWindow::CMapEntity_MenuQuestionWindow(const CMapEntity_MenuQuestionWindow& source)
    : CMapEntity_Game(source), text_(source.text_) {
    menu::addChild(*this, "MENUBUTTONQYES", 50, 115);
    menu::addChild(*this, "MENUBUTTONQNO", 50, 165);
    textBox_ = addTextBox(*this);
    // Needs textBox_ to be set already: earlier, setText would store the words without showing
    // them.
    setText("Are you sure?");
    menu::addChild(*this, "MENUCLOSE", 272, 10);
}

CMapEntity_MenuQuestionWindow::~CMapEntity_MenuQuestionWindow() {
    logLine("MENU QuestionWindow DESTRUCTOR");
}

std::unique_ptr<CMapEntity> CMapEntity_MenuQuestionWindow::clone() const {
    return std::make_unique<CMapEntity_MenuQuestionWindow>(*this);
}

void CMapEntity_MenuQuestionWindow::setText(std::string value) {
    text_ = std::move(value);
    if (CMapEntity_TextBox* box = textBox_.get()) box->setText(text_);
}

// The base copy constructor has built the text box by the time TEXT is set, so TEXT replaces "Are
// you sure?" both in text_ and in the box. kTypeId is looked up inside CLASS, which gives each
// window its own id. clone() is repeated per class because the base version would yield a plain
// question window.
#define PLUMORA_QUESTION_WINDOW(CLASS, NAME, TEXT, LOGLINE)                                                  \
    CLASS::CLASS(uint16_t x, uint16_t y, bool blocksPath)                                                    \
        : CMapEntity_MenuQuestionWindow(x, y, blocksPath, {.typeId = kTypeId, .name = NAME}) {}              \
    CLASS::CLASS(const CLASS& source) : CMapEntity_MenuQuestionWindow(source) {                              \
        setText(TEXT);                                                                                       \
    }                                                                                                        \
    CLASS::~CLASS() {                                                                                        \
        logLine(LOGLINE);                                                                                    \
    }                                                                                                        \
    std::unique_ptr<CMapEntity> CLASS::clone() const {                                                       \
        return std::make_unique<CLASS>(*this);                                                               \
    }

// Destroying one of these logs two lines, the subclass's and then the base's: "MENU
// QuestionWindowQuit DESTRUCTOR", then "MENU QuestionWindow DESTRUCTOR".
PLUMORA_QUESTION_WINDOW(CMapEntity_MenuQuestionWindowQuit, "MENUQUESTIONWINDOWQUIT",
                        "Are you sure you want to quit?", "MENU QuestionWindowQuit DESTRUCTOR")
PLUMORA_QUESTION_WINDOW(CMapEntity_MenuQuestionWindowNewGame, "MENUQUESTIONWINDOWNEWGAME",
                        "Are you sure? Your progress| will be lost!", "MENU QuestionWindowNewGame DESTRUCTOR")
PLUMORA_QUESTION_WINDOW(CMapEntity_MenuQuestionWindowRemProfile, "MENUQUESTIONWINDOWREMPROFILE",
                        "Really reset profile?|Your progress will be lost!",
                        "MENU QuestionWindowRemProfile DESTRUCTOR")
PLUMORA_QUESTION_WINDOW(CMapEntity_MenuQuestionWindowRestart, "MENUQUESTIONWINDOWRESTART",
                        "Restart this day? Your progress| will be lost!",
                        "MENU QuestionWindowRestart DESTRUCTOR")
PLUMORA_QUESTION_WINDOW(CMapEntity_MenuQuestionWindowBuyUpgrades, "MENUQUESTIONWINDOWBUYUPGRADES",
                        "There are upgrades you can |buy - proceed anyway?",
                        "MENU QuestionWindowBuyUpgrades DESTRUCTOR")

#undef PLUMORA_QUESTION_WINDOW

CMapEntity_MenuMessageWindow::CMapEntity_MenuMessageWindow(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.kind = 38,
                       .typeId = kTypeId,
                       .name = "MENUMESSAGEWINDOW",
                       .sprite = "MENUQUESTIONWINDOW",
                       .depth = 8}) {
    setUsePoint(32, 50);
}

CMapEntity_MenuMessageWindow::CMapEntity_MenuMessageWindow(const CMapEntity_MenuMessageWindow& source)
    : CMapEntity_Game(source), text_(source.text_) {
    // The caption is set before the button joins the window.
    auto* ok = static_cast<CMapEntity_MenuButton*>(
        CMapEntitiesFactory::getInstance()->createEntity("MENUBUTTONQNO").release());
    // The No button's copy constructor captions it "No"; this replaces the word and keeps the
    // button's type.
    ok->setCaption("OK");
    addEntity(ok, true, true);
    ok->setRelativeX(50, false);
    ok->setRelativeY(138, false);
    textBox_ = addTextBox(*this);
    setText("Message here");
    menu::addChild(*this, "MENUCLOSE", 272, 10);
}

CMapEntity_MenuMessageWindow::~CMapEntity_MenuMessageWindow() {
    logLine("MENU MessageWindow DESTRUCTOR");
}

std::unique_ptr<CMapEntity> CMapEntity_MenuMessageWindow::clone() const {
    return std::make_unique<CMapEntity_MenuMessageWindow>(*this);
}

// Call this on the finished copy: cloning puts "Message here" in place of the source's text.
void CMapEntity_MenuMessageWindow::setText(std::string value) {
    text_ = std::move(value);
    if (CMapEntity_TextBox* box = textBox_.get()) box->setText(text_);
}

CMapEntity_MenuButtonQYes::CMapEntity_MenuButtonQYes(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_MenuButton(x, y, blocksPath, {.typeId = kTypeId, .name = "MENUBUTTONQYES"}) {}

CMapEntity_MenuButtonQYes::CMapEntity_MenuButtonQYes(const CMapEntity_MenuButtonQYes& source)
    : CMapEntity_MenuButton(source) {
    setCaption("Yes");
}

std::unique_ptr<CMapEntity> CMapEntity_MenuButtonQYes::clone() const {
    return std::make_unique<CMapEntity_MenuButtonQYes>(*this);
}

CMapEntity_MenuButtonQNo::CMapEntity_MenuButtonQNo(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_MenuButton(x, y, blocksPath, {.typeId = kTypeId, .name = "MENUBUTTONQNO"}) {}

CMapEntity_MenuButtonQNo::CMapEntity_MenuButtonQNo(const CMapEntity_MenuButtonQNo& source)
    : CMapEntity_MenuButton(source) {
    setCaption("No");
}

std::unique_ptr<CMapEntity> CMapEntity_MenuButtonQNo::clone() const {
    return std::make_unique<CMapEntity_MenuButtonQNo>(*this);
}

std::unique_ptr<CEntityController> CMenuQuestionWindowController::clone() const {
    return std::make_unique<CMenuQuestionWindowController>(*this);
}

std::unique_ptr<CEntityController> CMenuButtonQYesController::clone() const {
    return std::make_unique<CMenuButtonQYesController>(*this);
}

// Does nothing when the button has no window or the window's controller is of another type. The
// window is not closed here, so a controller that wants it gone after Yes has to see to that
// itself.
void CMenuButtonQYesController::onPress() {
    CMapEntity* window = entity() ? entity()->container() : nullptr;
    if (!window) return;
    if (auto* answer = dynamic_cast<CMenuQuestionWindowController*>(window->controller())) answer->onPress();
}

std::unique_ptr<CEntityController> CMenuButtonQNoController::clone() const {
    return std::make_unique<CMenuButtonQNoController>(*this);
}

// Only notes the request; update() does the closing. A second press during the wait restarts it:
// pressed at 0 and 60 ms, the window stands until at least 160 ms.
void CMenuButtonQNoController::onPress() {
    if (!entity() || !entity()->container()) return;
    closing = 1;
    closeTimer.restart();
}

void CMenuButtonQNoController::update() {
    CMenuButtonController::update();
    CMapEntity* button = entity();
    CMapEntitiesCollection* entities = collection();
    if (!button || !entities || !closing || !closeTimer.elapsed()) return;
    if (CMapEntity* window = button->container()) window->setDead(true);
    // Undoes the deactivation made when the window was opened; without it the other entities would
    // stay inactive after the window is gone.
    entities->activateAll();
}
