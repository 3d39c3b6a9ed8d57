/*
 * Runs the lab's countdown and the summary that follows it. On each update the clock's controller
 * writes the time left into the clock entity, whose overlay prints it, and once the timer has run
 * out it adds the summary window to the level. The summary's controller then takes the strands
 * from the dish set's controller, feeds them line by line to the notebook, and on closing pays the
 * grant and finishes the level.
 */
#include "DnaLabEnd.h"

#include "DnaLab.h"

#include <KInput.h>
#include <KPaths.h>
#include <core/BitmapFont.h>
#include <core/FontManager.h>
#include <core/GameContext.h>
#include <core/Logger.h>
#include <core/Options.h>
#include <core/PlayerProgress.h>
#include <engine/EntitiesCollection.h>
#include <engine/Level.h>
#include <engine/MapEntitiesFactory.h>

namespace {
// Must equal CMapEntity_Miska::kTypeId: the clock finds by it the dish whose fading stops the
// countdown.
constexpr uint16_t kDishTypeId = 319;

// Selects the font anew on each call, because the manager holds one current font. Without a game
// context or font manager the result is nullptr and the overlays leave their text out.
CBitmapFont* gameFont() {
    CFontManager* fonts = gameContext ? gameContext->fontManager() : nullptr;
    if (!fonts) return nullptr;
    fonts->selectFont("gamefont");
    return fonts->currentFont();
}

std::string twoDigits(int32_t n) {
    return (n <= 9 ? "0" : "") + signedIntToString(n);
}

} // namespace

// Cuts off the part of a second: 65400 ms gives 1 minute and 5400 / 1000 = 5 seconds, so "01:05".
// Minutes do not roll over into hours.
std::string clockText(int32_t ms) {
    return twoDigits(ms / 60000) + ":" + twoDigits(ms % 60000 / 1000);
}

// ---- Clock

CMapEntity_MiniGameOver::CMapEntity_MiniGameOver(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "MINIGAMEOVER", .sprite = "EMPTY", .depth = 5}) {}

std::unique_ptr<CMapEntity> CMapEntity_MiniGameOver::clone() const {
    return std::make_unique<CMapEntity_MiniGameOver>(*this);
}

void CMapEntity_MiniGameOver::drawOverlay(KGraphic* graphic) {
    CMapEntity_Game::drawOverlay(graphic);
    CBitmapFont* font = gameFont();
    if (!font) return;
    const std::string text = clockText(shownTime);
    const int px = static_cast<int>(x()), py = static_cast<int>(y());
    font->setColor(0, 1, 0, 1);
    // Twice, a pixel apart: a bold stroke.
    font->drawStringRight(text, px, py, 0);
    font->drawStringRight(text, px - 1, py, 0);
    // The font object is shared, so its colour goes back to black for whoever draws next.
    font->setColor(0, 0, 0, 1);
}

std::unique_ptr<CEntityController> CMiniGameOverController::clone() const {
    return std::make_unique<CMiniGameOverController>(*this);
}

// The period is taken from the entity's duration here, so a duration set later does not reach the
// timer.
void CMiniGameOverController::init() {
    auto* clock = dynamic_cast<CMapEntity_MiniGameOver*>(entity());
    if (!clock) return;
    clockTimer.setPeriod(static_cast<uint32_t>(clock->duration));
    clockTimer.restart();
}

void CMiniGameOverController::update() {
    auto* clock = dynamic_cast<CMapEntity_MiniGameOver*>(entity());
    if (!clock) return;
    // Signed 64-bit arithmetic lets an overdue clock go below zero, where the next line holds it
    // at 0.
    const int64_t left = int64_t(clock->duration) - int64_t(clockTimer.sinceStart());
    clock->shownTime = left < 0 ? 0 : static_cast<int32_t>(left);

    // The fading of a completed stage's dishes is no playing time.
    const uint32_t now = CFakeTime::getInstance()->ms;
    CMapEntitiesCollection* entities = collection();
    // One dish stands for the whole stage: its alpha alone decides when the clock freezes and
    // resumes.
    CMapEntity* dish = entities ? entities->findByTypeId(kDishTypeId) : nullptr;
    if (dish && !frozen && dish->alpha() != 1.0f) {
        frozen = true;
        frozenAt = now;
        durationAtFreeze = clock->duration;
    }
    if (frozen) {
        // Growing the duration as fast as time passes keeps the shown time still. Frozen 10 s into
        // 40000 ms, the clock shows 30 s; 2 s later it is 42000 - 12000, still 30 s. Counting from
        // durationAtFreeze, not adding per frame, avoids summing the same wait twice.
        clock->duration = durationAtFreeze + static_cast<int32_t>(now - frozenAt);
        if (dish && dish->alpha() == 1.0f) {
            frozen = false;
            // Lengthens the timer by the whole pause, so that period and duration agree again:
            // 40000 + 2000 = 42000 in the example above.
            clockTimer.setPeriod(clockTimer.getPeriod() + (now - frozenAt));
        }
    }

    // Not while frozen: the period is lengthened only when the dishes stand again, and a period that ran
    // out during the fade would end the lab with time still on the clock.
    if (!frozen && clockTimer.elapsed() && entities) {
        CMapEntity* window =
            CMapEntitiesFactory::getInstance()->createEntity("MINIGAMESUMMARYWINDOW").release();
        window->setPosition(260, 80);
        entities->addEntity(window);
    }
}

// ---- Summary window and notebook

CMapEntity_MiniGameSummaryWindow::CMapEntity_MiniGameSummaryWindow(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "MINIGAMESUMMARYWINDOW", .sprite = "EMPTY", .depth = 7}) {}

// The children are added only when copying, so a window made by clone() has its dimming layer and
// notebook, while a directly constructed one has neither. The controller's update() looks the
// notebook up among these children.
CMapEntity_MiniGameSummaryWindow::CMapEntity_MiniGameSummaryWindow(
    const CMapEntity_MiniGameSummaryWindow& source)
    : CMapEntity_Game(source), ready(source.ready) {
    addChildByName(*this, "DARKSCREEN", 0, 0);
    addChildByName(*this, "MINIGAMESUMMARYSESIT", 0, 0);
}

std::unique_ptr<CMapEntity> CMapEntity_MiniGameSummaryWindow::clone() const {
    return std::make_unique<CMapEntity_MiniGameSummaryWindow>(*this);
}

CMapEntity_MiniGameSummarySesit::CMapEntity_MiniGameSummarySesit(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(
          x, y, blocksPath,
          {.kind = 33, .typeId = kTypeId, .name = "MINIGAMESUMMARYSESIT", .sprite = "OUTROTABLE"}) {}

CMapEntity_MiniGameSummarySesit::CMapEntity_MiniGameSummarySesit(
    const CMapEntity_MiniGameSummarySesit& source)
    : CMapEntity_Game(source) {}

std::unique_ptr<CMapEntity> CMapEntity_MiniGameSummarySesit::clone() const {
    return std::make_unique<CMapEntity_MiniGameSummarySesit>(*this);
}

void CMapEntity_MiniGameSummarySesit::drawOverlay(KGraphic* graphic) {
    CMapEntity_Game::drawOverlay(graphic);
    CBitmapFont* font = gameFont();
    if (!font) return;
    const int px = static_cast<int>(x()), py = static_cast<int>(y());
    // An alpha of -1 is drawn as fully opaque.
    const float a = alpha() == -1.0f ? 1.0f : alpha();
    font->setColor(0.53f, 0, 0, 1);
    font->drawStringCentered("RESEARCH COMPLETED", px + 13, px + 278, py + 90, 0);
    font->setColor(0, 0.39f, 0.51f, a);
    // Row i stands 25 px below the one before, in both columns, so a left line and its price match
    // only by index. Whoever adds a line to one column must add one to the other.
    for (size_t i = 0; i < leftLines.size(); ++i)
        font->drawString(leftLines[i], px + 40, py + 130 + 25 * static_cast<int>(i), 0);
    font->setColor(0.53f, 0, 0, a);
    for (size_t i = 0; i < rightLines.size(); ++i)
        font->drawStringRight(rightLines[i], px + 250, py + 130 + 25 * static_cast<int>(i), 0);
    font->setColor(0, 0, 0, 1);
}

// ---- Summary

std::unique_ptr<CEntityController> CMiniGameSummaryController::clone() const {
    return std::make_unique<CMiniGameSummaryController>(*this);
}

void CMiniGameSummaryController::init() {
    // The pop-in needs a running game; update() sets the pause itself once the notebook has
    // reached full size.
    CGlobals::getInstance()->paused = false;
    CMapEntitiesCollection* entities = collection();
    if (!entities) return;
    dishSet = entities->findByTypeId(CMapEntity_MiskaSet::kTypeId);
    // Undone by activateAll() when the summary closes.
    entities->deactivateAllExcept(entity());
}

// Asks the dish set's controller each time; if the set is gone, the count is 0.
size_t CMiniGameSummaryController::strandCount() const {
    CMapEntity* set = dishSet.get();
    auto* controller = set ? dynamic_cast<CMiskaSetController*>(set->controller()) : nullptr;
    return controller ? controller->strands().size() : 0;
}

// Only notes the request; update() does the closing. Once linesShown has reached the strand count,
// totalGrant already holds every strand.
void CMiniGameSummaryController::handleEvent(const InputEventRecord& event) {
    if ((event.type == K_EVENT_MOUSEDOWN || event.type == K_EVENT_KEYDOWN) && event.button == K_BUTTON_LEFT &&
        linesShown >= strandCount())
        closeRequest = true;
}

// linesShown chooses the step: below the strand count it lists that strand, at the count it writes
// the total and the log record, and beyond it nothing is added. Strands of 2 x $100 and 3 x $150
// give $200, $450 and, on the third call, a total of $650.
void CMiniGameSummaryController::showNextLine(CMapEntity_MiniGameSummarySesit& notebook) {
    CMapEntity* set = dishSet.get();
    auto* controller = set ? dynamic_cast<CMiskaSetController*>(set->controller()) : nullptr;
    // A static empty list gives the reference below something to bind to without copying the
    // strands.
    static const std::vector<SStrand> none;
    const std::vector<SStrand>& strands = controller ? controller->strands() : none;
    if (linesShown < strands.size()) {
        const SStrand& s = strands[linesShown];
        notebook.addLeftLine("STRAND " + signedIntToString(s.dishes) + " x $" + signedIntToString(s.value) +
                             " = ");
        notebook.addRightLine("$" + signedIntToString(s.value * s.dishes));
        totalGrant += s.value * s.dishes;
    } else if (linesShown == strands.size()) {
        // The blank row goes into both columns to keep them level.
        notebook.addLeftLine("");
        notebook.addRightLine("");
        notebook.addLeftLine("TOTAL GRANT");
        notebook.addRightLine("$" + signedIntToString(totalGrant));
        CLevel* level = CLevel::current();
        appendLabRecord(level ? level->name() : std::string(), totalGrant);
    }
    ++linesShown;
}

void CMiniGameSummaryController::update() {
    auto* window = dynamic_cast<CMapEntity_MiniGameSummaryWindow*>(entity());
    if (!window) return;
    auto* notebook = dynamic_cast<CMapEntity_MiniGameSummarySesit*>(
        window->findChildByTypeId(CMapEntity_MiniGameSummarySesit::kTypeId));
    CGlobals* globals = CGlobals::getInstance();
    if (notebook) {
        notebook->updatePopIn(0.05f);
        // The pause stops the speed factor, so it may only take hold once the page stands.
        if (notebook->scale() == 1.0f) {
            globals->paused = true;
            window->ready = 1;
        }
    }
    // Waiting for the pause holds the first line back until the notebook stands; the line timer
    // runs on real time, so the pause does not stop it.
    if (lineTimer.elapsed() && globals->paused && notebook) showNextLine(*notebook);

    if (!closeRequest) return;
    globals->paused = false;
    if (window->ready)
        if (CLevel* level = CLevel::current()) level->setFinished(true);
    if (CMapEntitiesCollection* entities = collection()) entities->activateAll();
    if (CPlayerProgress* progress = game() ? game()->playerProgress() : nullptr)
        progress->addMoney(totalGrant);
    // Comes last, since the steps above still use the window and its collection.
    removeEntity();
}

void appendLabRecord(const std::string& levelName, int32_t total) {
    // Parentheses matter: with braces this would be a string of two characters instead of 66
    // dashes.
    const std::string dashes(66, '-');
    // CR LF line ends, as the game's other text files have them.
    const std::string record = "\r\n" + dashes + "\r\nMINIGAME " + levelName +
                               " SCORE : " + signedIntToString(total) + "\r\n" + dashes;
    KFile::append(KPaths::makeFilePath(userFilePath("levellog.txt")), record);
}
