/*
 * Stages a picture with a flash and scrolls a fixed table of text lines over it. Copying the
 * picture entity gives it a flash child, the controller's init fills its lines from the table, and
 * update then drives everything: flash up, flash down with the picture shown, scroll, ending. The
 * controller moves scrollOffset and the alpha, and drawOverlay only reads them. The ending has two
 * routes, chosen by openedFromMenu: the comic's fader takes over, or the picture fades itself out
 * and is removed.
 */
#include "Credits.h"

#include "Comic.h"
#include "DarkScreen.h"
#include "Victory.h"

#include <KMouse.h>
#include <core/BitmapFont.h>
#include <core/FontManager.h>
#include <core/GameContext.h>
#include <core/SoundManager.h>
#include <engine/EntitiesCollection.h>
#include <engine/Fader.h>
#include <engine/MapEntitiesFactory.h>

#include <algorithm>
#include <iterator>

namespace {

// Chooses a row's colour in lineOf. Empty rows carry no text but still count towards the roll's
// length.
enum class Style { Red, Green, Entry, Empty };

struct Row {
    Style style;
    const char* text;
};

// The roll from top to bottom: headers in red or green, the credited in white, and blank lines. No line is
// wider than the longest header, so the roll keeps to the dark band the credits pictures leave for it.
constexpr Row kRoll[] = {
    {Style::Red, "GAME DEVELOPED BY"},
    {Style::Entry, "Bright Ward Games"},
    {Style::Red, "&"},
    {Style::Entry, "Little Lantern Studio"},
    {Style::Empty, ""},
    {Style::Red, "PRODUCED BY"},
    {Style::Entry, "Bright Ward Games"},
    {Style::Empty, ""},
    {Style::Red, "GAME DESIGN"},
    {Style::Entry, "Oda Fennimore"},
    {Style::Entry, "Lasko Varjan"},
    {Style::Entry, "Pim Rosenquill"},
    {Style::Entry, "Tamsin Orrel"},
    {Style::Empty, ""},
    {Style::Red, "LITTLE LANTERN STUDIO"},
    {Style::Empty, ""},
    {Style::Green, "PROGRAMMING"},
    {Style::Entry, "Ivo Brannock"},
    {Style::Empty, ""},
    {Style::Green, "BACKGROUND ART"},
    {Style::Entry, "Mirela Dunstable"},
    {Style::Empty, ""},
    {Style::Empty, ""},
    {Style::Empty, ""},
    {Style::Red, "CHARACTER ART & ANIMATION"},
    {Style::Entry, "Kester Holloway-Pine"},
    {Style::Empty, ""},
    {Style::Red, "SOUND DESIGN"},
    {Style::Entry, "Hum & Chime Audio"},
    {Style::Empty, ""},
    {Style::Red, "VOICE TALENT"},
    {Style::Green, "Male Voices"},
    {Style::Entry, "Bartholo Wrenfield"},
    {Style::Empty, ""},
    {Style::Green, "Female Voices"},
    {Style::Entry, "Sunniva Applegarth"},
    {Style::Empty, ""},
    {Style::Red, "MUSIC BY"},
    {Style::Entry, "The Quiet Ward Trio"},
    {Style::Empty, ""},
    {Style::Empty, ""},
    {Style::Empty, ""},
    {Style::Empty, ""},
    {Style::Red, "BRIGHT WARD GAMES"},
    {Style::Empty, ""},
    {Style::Green, "EXECUTIVE PRODUCER"},
    {Style::Entry, "Halvard Quint"},
    {Style::Empty, ""},
    {Style::Green, "PRODUCER"},
    {Style::Entry, "Linnea Marchbank"},
    {Style::Empty, ""},
    {Style::Green, "QA LEAD TESTER"},
    {Style::Entry, "Corvin Ashdale"},
    {Style::Empty, ""},
    {Style::Green, "QA TESTING"},
    {Style::Entry, "Petra Vell"},
    {Style::Entry, "Ansel Bruck"},
    {Style::Entry, "Rowan Tilley"},
    {Style::Entry, "Yara Moss"},
    {Style::Empty, ""},
    {Style::Empty, ""},
    {Style::Empty, ""},
    {Style::Red, "SPECIAL THANKS TO"},
    {Style::Entry, "The nurses who advised us"},
    {Style::Entry, "The night shift of the lab"},
    {Style::Entry, "Our ever-patient families"},
    {Style::Entry, "The coffee machine upstairs"},
    {Style::Entry, "Dr. Fenna Goodbody"},
    {Style::Entry, "Everyone who played early"},
    {Style::Red, "&"},
    {Style::Entry, "Thank you, beta testers!"},
    {Style::Empty, ""},
    {Style::Red, "VERY SPECIAL THANKS TO"},
    {Style::Entry, "You, Doctor, for playing"},
};
// The row count sets how far the roll travels: 74 rows of 20 pixels are 1480 pixels, so it is over
// when the first line's top reaches -1480.
static_assert(std::size(kRoll) == 74);

// Entry and Empty share the default white; for an empty text the colour does not show.
CCreditLine lineOf(const Row& row) {
    switch (row.style) {
    case Style::Red:
        return {row.text, 1.0f, 0.3f, 0.3f};
    case Style::Green:
        return {row.text, 0.3f, 1.0f, 0.3f};
    default:
        return {row.text, 1.0f, 1.0f, 1.0f};
    }
}

// An entity's alpha as the draws use it (-1: never set, drawn opaque).
float shownAlpha(const CMapEntity& e) {
    return e.alpha() == -1.0f ? 1.0f : e.alpha();
}

} // namespace

void CCreditLines::draw(float x, float y, float alpha) const {
    CFontManager* fonts = gameContext ? gameContext->fontManager() : nullptr;
    if (!fonts) return;
    fonts->selectFont("bonus");
    CBitmapFont* font = fonts->currentFont();
    if (!font) return;
    const int left = static_cast<int>(x);
    for (size_t i = 0; i < lines.size(); ++i) {
        const CCreditLine& line = lines[i];
        const int top = static_cast<int>(y + float(kLineHeight * i));
        // The factor is 0 for a top at 80 or higher up the screen and 1 from 140 downwards. A top
        // at 110 gives (110 - 80) / 60 = 0.5, so the line is drawn at half the picture's alpha.
        const float belowTitle = std::clamp(float(top - kTitleBottom) / float(kTitleFade), 0.0f, 1.0f);
        font->setColor(line.r, line.g, line.b, alpha * belowTitle);
        font->drawStringCentered(line.text, left, left + 800, top, 0);
    }
    // Leaves the font opaque black instead of in the last line's colour and faded alpha.
    font->setColor(0, 0, 0, 1);
}

CMapEntity_Credits::CMapEntity_Credits(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "CREDITS", .sprite = "VICTORYBGBW", .depth = 7}) {
    setAlpha(0.0f, true);
}

// The lines are left out of the initialiser list, which is why a copy starts with none. A field
// added to the class has to be listed here too, or copies get its default value.
CMapEntity_Credits::CMapEntity_Credits(const CMapEntity_Credits& source)
    : CMapEntity_Game(source), scrollOffset(source.scrollOffset), openedFromMenu(source.openedFromMenu) {
    // The flash: a dark screen turned into a white one that may cover the screen completely.
    std::unique_ptr<CMapEntity> made = CMapEntitiesFactory::getInstance()->createEntity("DARKSCREEN");
    if (auto* flash = dynamic_cast<CMapEntity_DarkScreen*>(made.get())) {
        made.release();
        addEntity(flash, true, true);
        // A copied dark screen is black and capped at 0.35. Without the higher cap, drawing would
        // pull the alpha back to 0.35 and the controller's wait for a flash at exactly 1 would
        // fail.
        flash->r = flash->g = flash->b = 1.0f;
        flash->maxAlpha = 1.0f;
        flash->setAlpha(0.0f, true);
    }
    setSprite(victorySpriteFor("VICTORYBGBW"));
    setFrameset("FRAMESET1");
    setAlpha(0.0f, true);
}

std::unique_ptr<CMapEntity> CMapEntity_Credits::clone() const {
    return std::make_unique<CMapEntity_Credits>(*this);
}

void CMapEntity_Credits::drawOverlay(KGraphic*) {
    lines.draw(x(), scrollOffset, shownAlpha(*this));
}

CMapEntity_CreditsText::CMapEntity_CreditsText(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = kTypeId, .name = "CREDITSTEXT", .sprite = "EMPTY"}) {}

// Only the base is copied; the line list of the copy starts empty.
CMapEntity_CreditsText::CMapEntity_CreditsText(const CMapEntity_CreditsText& source)
    : CMapEntity_Game(source) {}

std::unique_ptr<CMapEntity> CMapEntity_CreditsText::clone() const {
    return std::make_unique<CMapEntity_CreditsText>(*this);
}

void CMapEntity_CreditsText::drawOverlay(KGraphic*) {
    lines.draw(x(), y(), shownAlpha(*this));
}

// The timer is held by a unique_ptr and cannot be copied, so each copy makes its own. The two
// flags are set afresh instead of taken from the source, so a clone begins with the flash rising.
CCreditsController::CCreditsController(const CCreditsController& other)
    : CEntityController(other), skipTimer(std::make_unique<CTimer>(1000, false)), rising(true),
      ending(false) {}

std::unique_ptr<CEntityController> CCreditsController::clone() const {
    return std::make_unique<CCreditsController>(*this);
}

void CCreditsController::init() {
    auto* credits = dynamic_cast<CMapEntity_Credits*>(entity());
    if (!credits) return;
    if (CSoundManager* sounds = game() ? game()->soundManager() : nullptr) sounds->playSound("PHOTOFLASH");
    // The first line starts below the screen.
    credits->scrollOffset = 680.0f;
    // Lines are appended, not replaced: a second init on the same entity would double the roll.
    for (const Row& row : kRoll)
        credits->addLine(lineOf(row));
    credits->setAlpha(0.0f, true);
}

// Hands the ending to the comic: its controller steps the fader and finishes the level at black.
// If no comic is found, ending stays false and the next update tries again; once a comic is found,
// ending is set even without a fader, so the fade is not started repeatedly.
void CCreditsController::startComicFade() {
    CMapEntitiesCollection* entities = collection();
    CMapEntity* comic = entities ? entities->findByTypeId(kComicTypeId) : nullptr;
    if (!comic) return;
    auto* comicController = dynamic_cast<CComicController*>(comic->controller());
    CMapEntity_Fader* fader = comicController ? comicController->fader() : nullptr;
    if (fader) fader->start(CMapEntity_Fader::FadeOut);
    ending = true;
}

void CCreditsController::update() {
    auto* credits = dynamic_cast<CMapEntity_Credits*>(entity());
    if (!credits) return;
    CMapEntitiesCollection* entities = collection();
    CMapEntity* flash = credits->findChildByTypeId(kFlashTypeId);

    // Clearing rising at the peak makes the click sound play once.
    if (rising && flash) {
        flash->fade(0.04f, true);
        if (flash->alpha() == 1.0f) {
            rising = false;
            if (CSoundManager* sounds = game() ? game()->soundManager() : nullptr)
                sounds->playSound("PHOTOCLICK");
        }
    }
    // Not an else branch: the update in which the flash peaks already begins its fall and shows
    // the picture.
    if (!rising) {
        if (flash) flash->fade(-0.04f, true);
        if (!credits->openedFromMenu && entities)
            if (CMapEntity* confetti = entities->findByTypeId(kConfettiTypeId)) confetti->setDead(true);
    }
    // The picture comes at full strength at once, the flash with it for this one frame.
    if (credits->alpha() < 1.0f && !rising && !ending) credits->setAlpha(1.0f, true);
    // The roll moves only under a fully shown picture, so it stands still while the flash rises
    // and again during the fade-out to the menu. From 680 to -1480 is 2160 pixels, about 3600
    // updates at a speed factor of 1.
    if (credits->alpha() == 1.0f) credits->scrollOffset -= 0.6f * CGlobals::getInstance()->speedFactor;

    // At this offset the last line's top is at -20 and its lower edge at 0, so no line is left on
    // the screen.
    const bool scrolledOut =
        credits->scrollOffset <= -float(credits->lineList().size() * CCreditLines::kLineHeight);
    // The return keeps the victory level out of the menu's ending below; without it, the flag set
    // by startComicFade would fade and remove the picture here.
    if (!credits->openedFromMenu) {
        if (scrolledOut && !ending) startComicFade();
        return;
    }
    // From the menu a single short click is not enough: the button must be down again (or still) a second
    // after it was first seen down.
    if (scrolledOut || (KMouse::isLeftButtonDown() && skipTimer && skipTimer->elapsed())) ending = true;
    if (!ending) return;
    // This works only because the step that sets the picture to full alpha is skipped while
    // ending; otherwise each update would undo the fade.
    credits->fade(-0.04f, false);
    if (credits->alpha() <= 0.0f) {
        removeEntity();
        if (entities) entities->activateAll();
    }
}
