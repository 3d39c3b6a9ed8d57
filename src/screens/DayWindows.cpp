/*
 * Builds the day's intro and summary windows from child entities and runs both with the same
 * controller. A window gets its children in its copy constructor, so clone() yields a furnished
 * window while the plain constructor adds none. The controller then grows the page step by step,
 * pauses the game when the page reaches full scale, and on a close request lifts the pause,
 * finishes the level if the window asks for it, and removes itself. Both pages share one kind,
 * which is how the controller finds the page in either window.
 */
#include "DayWindows.h"

#include "MenuButton.h"

#include <KInput.h>
#include <core/BitmapFont.h>
#include <core/FontManager.h>
#include <core/GameContext.h>
#include <core/Logger.h>
#include <core/SoundManager.h>
#include <core/Timing.h>
#include <engine/EntitiesCollection.h>
#include <engine/Level.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>

namespace {
// Both notebook pages must carry this kind: CHelpWindowController::update() looks the page up by
// it and would neither animate nor pause without a match.
constexpr uint16_t kNotebookKind = 33;

void addTextBox(CMapEntity& window, float x, float y, int32_t width) {
    auto* box = dynamic_cast<CMapEntity_TextBox*>(addChildByName(window, "TEXTBOX", x, y));
    if (!box) return;
    box->width = width;
    box->setFont("gamefont");
}

// The font must be selected before it is fetched, as currentFont() returns whatever was selected
// last. Returns null without a game context or font manager, and the caller then draws no text.
CBitmapFont* gameFont() {
    CFontManager* fonts = gameContext ? gameContext->fontManager() : nullptr;
    if (!fonts) return nullptr;
    fonts->selectFont("gamefont");
    return fonts->currentFont();
}

SEntitySetup windowSetup(int32_t typeId, const char* name) {
    return {.typeId = typeId, .name = name, .sprite = "EMPTY", .depth = 7};
}
} // namespace

CMapEntity_HelpWindow::CMapEntity_HelpWindow(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, windowSetup(kTypeId, "HELPWINDOW")) {}

// finishOnClose is not taken from the source: a clone starts at 0, so whoever wants the level
// finished must set the flag on the clone itself.
CMapEntity_HelpWindow::CMapEntity_HelpWindow(const CMapEntity_HelpWindow& source) : CMapEntity_Game(source) {
    addChildByName(*this, "DARKSCREEN", 0, 0);
    addChildByName(*this, "SESIT", 0, 0);
    addTextBox(*this, 73, 90, 150);
    finishOnClose = 0;
    setDepth(7, false);
}

std::unique_ptr<CMapEntity> CMapEntity_HelpWindow::clone() const {
    return std::make_unique<CMapEntity_HelpWindow>(*this);
}

CMapEntity_SummaryWindow::CMapEntity_SummaryWindow(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, windowSetup(kTypeId, "SUMMARYWINDOW")) {}

CMapEntity_SummaryWindow::CMapEntity_SummaryWindow(const CMapEntity_SummaryWindow& source)
    : CMapEntity_Game(source) {
    addChildByName(*this, "DARKSCREEN", 0, 0);
    addChildByName(*this, "SUMMARYSESIT", 0, 0);
    // The page's last row of figures is drawn at y + 210, so an outro box starting at 250 stays
    // below it.
    addTextBox(*this, 40, 250, 210);
    finishOnClose = 0;
}

std::unique_ptr<CMapEntity> CMapEntity_SummaryWindow::clone() const {
    return std::make_unique<CMapEntity_SummaryWindow>(*this);
}

CMapEntity_Sesit::CMapEntity_Sesit(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.kind = kNotebookKind, .typeId = kTypeId, .name = "SESIT", .sprite = "INTROTABLE"}) {}

CMapEntity_Sesit::CMapEntity_Sesit(const CMapEntity_Sesit& source)
    : CMapEntity_Game(source), sidebar(source.sidebar) {
    // Each copy needs its own flap sprite, since a unique_ptr cannot be shared. It is made even
    // when the sidebar flag is 0, so the flag can still be set after cloning.
    if (spriteCollection) {
        sidebarSprite = spriteCollection->createCopy("SIDEBAR");
        sidebarSprite->setFrameset("FRAMESET1");
    }
}

// Defined here because the header only forward-declares TSSprite, and destroying the unique_ptr
// needs the complete type.
CMapEntity_Sesit::~CMapEntity_Sesit() = default;

std::unique_ptr<CMapEntity> CMapEntity_Sesit::clone() const {
    return std::make_unique<CMapEntity_Sesit>(*this);
}

void CMapEntity_Sesit::drawOverlay(KGraphic*) {
    if (!sidebar || !sidebarSprite) return;
    // The position is recomputed at every draw, so the flap follows the page when it moves.
    sidebarSprite->x = static_cast<int32_t>(x() + 290);
    sidebarSprite->y = static_cast<int32_t>(y() + 20);
    sidebarSprite->draw(1.0f, -1, -1, -1, -1);
}

CMapEntity_SummarySesit::CMapEntity_SummarySesit(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(
          x, y, blocksPath,
          {.kind = kNotebookKind, .typeId = kTypeId, .name = "SUMMARYSESIT", .sprite = "OUTROTABLE"}) {}

// The money saved is always set by the level after cloning.
CMapEntity_SummarySesit::CMapEntity_SummarySesit(const CMapEntity_SummarySesit& source)
    : CMapEntity_Game(source), title(source.title), score(source.score), cured(source.cured),
      lost(source.lost), expert(source.expert) {}

std::unique_ptr<CMapEntity> CMapEntity_SummarySesit::clone() const {
    return std::make_unique<CMapEntity_SummarySesit>(*this);
}

void CMapEntity_SummarySesit::drawOverlay(KGraphic*) {
    CBitmapFont* font = gameFont();
    if (!font) return;
    const int px = static_cast<int>(x());
    const int py = static_cast<int>(y());
    // An alpha of -1 is mapped to 1, so the text is then drawn fully opaque; other values fade the
    // text along with the page.
    const float a = alpha() == -1.0f ? 1.0f : alpha();
    font->setColor(0.53f, 0, 0, a);
    font->drawStringCentered(title, px + 15, px + 280, py + 90, 0);
    font->setColor(0, 0, 0, 1);

    const char* labels[] = {"Score today    ", "Patients cured ", "Patients lost  ", "Money saved   "};
    // Paired with the labels by index, so both arrays must keep the same order and the row count
    // of the loops below.
    const std::string values[] = {signedIntToString(score), signedIntToString(cured), signedIntToString(lost),
                                  "$" + signedIntToString(moneySaved)};
    // Rows are 20 apart: y + 150, 170, 190 and 210. Labels start at x + 40, while the figures end
    // at x + 250 and so line up on the right.
    for (int row = 0; row < 4; ++row) {
        font->setColor(0, 0.39f, 0.51f, a);
        font->drawString(labels[row], px + 40, py + 150 + 20 * row, 0);
    }
    for (int row = 0; row < 4; ++row) {
        font->setColor(0.53f, 0, 0, a);
        font->drawStringRight(values[row], px + 250, py + 150 + 20 * row, 0);
    }
    // The font belongs to the font manager, so the colour is put back to opaque black rather than
    // left for the next text drawn with it.
    font->setColor(0, 0, 0, 1);
    // The expert line stands under the title, in the free band above the figures: lower down it would fall
    // on the outro's second line, 22 below its first at y + 250.
    if (expert) {
        font->setColor(0.53f, 0, 0, a);
        font->drawString("EXPERT SCORE!", px + 80, py + 120, 0);
        font->setColor(0, 0, 0, 1);
    }
}

std::unique_ptr<CEntityController> CHelpWindowController::clone() const {
    return std::make_unique<CHelpWindowController>(*this);
}

void CHelpWindowController::init() {
    if (CMapEntity* window = entity()) window->startPopIn();
    // A pause still in force would hold up the pop-in, which needs the speed factor running.
    CGlobals::getInstance()->paused = false;
}

// Only notes the request. The closing itself is left to update(), so the window is not removed in
// the middle of event handling.
void CHelpWindowController::handleEvent(const InputEventRecord& event) {
    if ((event.type == K_EVENT_MOUSEDOWN || event.type == K_EVENT_KEYDOWN) && event.button == K_BUTTON_LEFT)
        closeRequest = 1;
}

void CHelpWindowController::update() {
    CMapEntity* window = entity();
    if (!window) return;
    CMapEntity* notebook = window->findChildByKind(kNotebookKind);
    if (notebook && notebook != window) {
        notebook->updatePopIn(0.05f);
        // The pause stops the speed factor, so it may only take hold once the page stands.
        if (notebook->scale() == 1.0f) CGlobals::getInstance()->paused = true;
    }
    // A request also counts while the page is still growing; the window then closes without
    // waiting for full scale.
    if (!closeRequest) return;
    // This must come after the pop-in step, which may have set the pause in this same update.
    CGlobals::getInstance()->paused = false;
    bool finish = false;
    // The two window classes have separate flags, so each is tried in turn; a failed cast leaves
    // finish as it was.
    if (auto* help = dynamic_cast<CMapEntity_HelpWindow*>(window)) finish = help->finishOnClose != 0;
    if (auto* summary = dynamic_cast<CMapEntity_SummaryWindow*>(window)) finish = summary->finishOnClose != 0;
    if (finish)
        if (CLevel* level = CLevel::current()) level->setFinished(true);
    if (CMapEntitiesCollection* entities = collection()) entities->activateAll();
    removeEntity();
    if (CSoundManager* sounds = game() ? game()->soundManager() : nullptr)
        sounds->playSound("PANEL_DISAPPEAR");
}
