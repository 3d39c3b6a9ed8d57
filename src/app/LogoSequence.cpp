/*
 * Plays the start-up movie and then fades between two logos in three phases: the publisher logo
 * under a clearing black layer, the studio logo growing opaque over it, and the studio logo under
 * thickening black. prepare() must come first, since pass() draws the copies it makes. run() then
 * calls playMovie() and start(), repeats pass() until it returns false, and ends with finish().
 * The phases share overlayAlpha, whose meaning changes with the phase.
 */
#include "LogoSequence.h"

#include "GameApp.h"
#include "GameStates.h"
#include <core/Options.h>
#include <core/SharedFlags.h>
#include <core/Timing.h>

#include <KGraphic.h>
#include <KMovie.h>
#include <KPaths.h>
#include <KWindow.h>
#include <engine/Sprite.h>

#include <string>

namespace {
uint32_t sendMovieCommand(const std::string& command) {
    return mciSendStringA(command.c_str(), nullptr, 0, gameWindow ? gameWindow->getWindowHandle() : 0);
}
} // namespace

CLogoSequence::CLogoSequence(CGameApp& application) : app(application) {}
CLogoSequence::~CLogoSequence() = default;

void CLogoSequence::prepare() {
    addLogoSpriteTemplates(*spriteCollection);
    publisherLogo = spriteCollection->createCopy("VANTOR_LOGO");
    publisherLogo->setFrameset("FRAMESET1");
    studioLogo = spriteCollection->createCopy("TS_LOGO");
    studioLogo->setFrameset("FRAMESET1");
    publisherLogo->draw(1.0f, -1, -1, -1, -1);
}

uint32_t CLogoSequence::playMovie() {
    // The quotes keep a path with spaces together as one name; the later commands address the
    // movie by its alias.
    sendMovieCommand("Open \"" + KPaths::makeFilePath("data\\gfx\\vlogo.avi") + "\" Alias Movie");
    CVideoOptions::getInstance()->apply();
    const uintptr_t handle = gameWindow ? gameWindow->getWindowHandle() : 0;
    sendMovieCommand("Window Movie Handle " + std::to_string(static_cast<unsigned long long>(handle)));
    sendMovieCommand("Play Movie Wait");
    // If the open failed, nothing is known under the alias and the close fails too, so its nonzero
    // code sends start() down the path without a movie.
    return sendMovieCommand("Close Movie");
}

void CLogoSequence::fillBlack(float alpha) {
    sharedGraphic->fillRect(-0.5f, -0.5f, 800, 600, 0, 0, 0, alpha);
}

void CLogoSequence::blackFrames() {
    sharedGraphic->grabBackBuffer(0);
    for (int i = 0; i < 3; ++i) {
        fillBlack(1.0f);
        gameWindow->flipBackBuffer(true, true);
    }
}

void CLogoSequence::start(bool moviePlayed) {
    timer1 = std::make_unique<CTimer>(3000, false);
    timer2 = std::make_unique<CTimer>(3000, false);
    phase = 0;
    goOn = true;
    if (moviePlayed) {
        overlayAlpha = 0.0f;
        timer1->setPeriod(2000);
    } else {
        blackFrames();
        overlayAlpha = 1.0f;
    }
}

bool CLogoSequence::pass() {
    if (gameWindow->isQuit()) return false;
    if (!isWindowShown()) {
        gameWindow->processEvents();
        gameWindow->flipBackBuffer(true, true);
        setWindowShown(true);
    }
    app.beginFrameTiming();
    gameWindow->processEvents();
    // The fade follows the speed factor: at 1 it moves 0.05 a pass, about 20 passes from 0 to 1;
    // at 2 it takes about 10.
    const float step = 0.05f * CGlobals::getInstance()->speedFactor;
    // Before the frame loop the window skips a present that comes too soon; a pass that would not be shown
    // draws nothing, or the passes pile up their draws and every shown frame gets slow. The fades and the
    // timers go on either way.
    const bool draw = gameWindow->presentDue();
    switch (phase) {
    case 0:
        if (draw) {
            publisherLogo->draw(1.0f, -1, -1, -1, -1);
            fillBlack(overlayAlpha);
        }
        overlayAlpha -= step;
        if (overlayAlpha < 0.0f) overlayAlpha = 0.0f;
        // The timer ends this phase, not the fade: once the black has cleared, the logo stands
        // until the period is over.
        if (timer1->elapsed()) phase = 1;
        break;
    case 1:
        if (draw) {
            publisherLogo->draw(1.0f, -1, -1, -1, -1);
            studioLogo->drawBlended(overlayAlpha, 1.0f, -1, -1, -1, -1);
        }
        overlayAlpha += step;
        if (overlayAlpha > 1.0f) overlayAlpha = 1.0f;
        if (timer2->elapsed()) {
            // The value stops being the studio logo's opacity and becomes that of the black layer.
            // Left at 1, it would turn the screen black at once instead of fading.
            phase = 2;
            overlayAlpha = 0.0f;
        }
        break;
    default:
        if (draw) {
            studioLogo->drawBlended(1.0f, 1.0f, -1, -1, -1, -1);
            fillBlack(overlayAlpha);
        }
        overlayAlpha += step;
        // No timer here: the sequence ends as soon as the black is complete.
        if (overlayAlpha >= 1.0f) {
            overlayAlpha = 1.0f;
            goOn = false;
        }
        break;
    }
    if (draw) gameWindow->flipBackBuffer(true, true);
    app.endFrameTiming();
    return goOn;
}

void CLogoSequence::finish() {
    publisherLogo.reset();
    studioLogo.reset();
    timer1.reset();
    timer2.reset();
    blackFrames();
}

void CLogoSequence::run() {
    start(playMovie() == 0);
    while (pass()) {
    }
    finish();
}
