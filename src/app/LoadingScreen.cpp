/*
 * Draws and presents the loading picture from inside the loaders. The constructor registers this
 * object as the view of CLoadProgress, and a changed progress or caption comes back through
 * progressChanged() or captionChanged(), which call draw(). The values themselves are kept in
 * CLoadProgress and read again at each draw; only the four sprites belong to this object. Until
 * init() has made them, draw() passes over each missing sprite.
 */
#include "LoadingScreen.h"

#include "GameApp.h"
#include <core/BitmapFont.h>
#include <core/FontManager.h>

#include <KWindow.h>
#include <engine/Sprite.h>

CLoadingScreen::CLoadingScreen() {
    CLoadProgress::getInstance()->setView(this);
}

// Detaches only while this screen is still the view, so a view set later stays in place. exists()
// is asked first because getInstance() would make a deleted singleton anew.
CLoadingScreen::~CLoadingScreen() {
    if (CLoadProgress::exists() && CLoadProgress::getInstance()->currentView() == this)
        CLoadProgress::getInstance()->setView(nullptr);
}

void CLoadingScreen::init() {
    auto copy = [](const char* name) {
        std::unique_ptr<TSSprite> sprite = spriteCollection->createCopy(name);
        sprite->setFrameset("FRAMESET1");
        return sprite;
    };
    characters = copy("LOADING");
    background = copy("LOADINGBG");
    logo = copy("LOADINGLOGO");
    logoFill = copy("LOADINGLOGOFILL");
    if (TSFrameset* frames = characters->currentFrameset()) frames->play();
}

void CLoadingScreen::setProgress(float value) {
    CLoadProgress::getInstance()->setProgress(value);
}

void CLoadingScreen::setCaption(const std::string& text) {
    CLoadProgress::getInstance()->setCaption(text);
}

void CLoadingScreen::progressChanged() {
    // Once per buffer of the window, so that both show the new value.
    draw();
    draw();
}

void CLoadingScreen::captionChanged() {
    draw();
}

void CLoadingScreen::draw() {
    // The loaders redraw hundreds of times a second; what the window would not show is not drawn, but the
    // window's messages are still pumped.
    if (gameWindow && !gameWindow->presentDue()) {
        gameWindow->processEvents();
        return;
    }
    // Painted back to front: the background would cover anything drawn before it, and the plain
    // logo goes over the filled one.
    if (background) background->draw(1.0f, -1, -1, -1, -1);
    drawCaption();
    if (logoFill) {
        logoFill->x = 291;
        logoFill->y = 1;
        const TSFrameset* frames = logoFill->currentFrameset();
        const TSFrame* frame = frames ? frames->currentFrame() : nullptr;
        const float width = frame ? static_cast<float>(frame->width()) : 0.0f;
        // The clip value is the frame width times the progress: a frame 200 pixels wide at
        // progress 0.25 gives 50. Without a current frame it is 0.
        logoFill->drawClipped(static_cast<int16_t>(width * progress()), -1, -1, -1);
    }
    if (logo) {
        logo->x = 260;
        logo->y = 1;
        logo->draw(1.0f, -1, -1, -1, -1);
    }
    if (characters) {
        characters->x = 294;
        characters->y = 139;
        characters->draw(1.0f, -1, -1, -1, -1);
    }
    if (gameWindow) gameWindow->flipBackBuffer(true, true);
}

void CLoadingScreen::drawCaption() {
    if (caption().empty() || !gameContext || !gameContext->fontManager()) return;
    CFontManager* fonts = gameContext->fontManager();
    fonts->selectFont("gamefont");
    CBitmapFont* font = fonts->currentFont();
    if (!font) return;
    // A one-pixel grey outline: the caption drawn around its place, then once in white on top.
    static const int outline[9][3] = {{0, 800, 529}, {0, 800, 530}, {0, 800, 531},
                                      {1, 801, 530}, {1, 801, 529}, {1, 801, 531},
                                      {2, 802, 530}, {2, 802, 529}, {2, 802, 531}};
    // The colour is state of the font and holds for the draws that follow, so it is set once
    // before the outline and again before the white pass.
    font->setColor(0.4f, 0.4f, 0.4f, 1.0f);
    for (const auto& at : outline)
        font->drawStringCentered(caption(), at[0], at[1], at[2], 0);
    font->setColor(1.0f, 1.0f, 1.0f, 1.0f);
    font->drawStringCentered(caption(), 1, 801, 530, 0);
}
