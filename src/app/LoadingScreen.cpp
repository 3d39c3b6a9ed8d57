#include "LoadingScreen.h"

#include <engine/Sprite.h>

// Stand-in until the screen is drawn: it keeps the values the loaders set.
CLoadingScreen::CLoadingScreen() = default;
CLoadingScreen::~CLoadingScreen() = default;

void CLoadingScreen::init() {}

void CLoadingScreen::setProgress(float value) {
    progressValue = value;
}

void CLoadingScreen::setCaption(const std::string& text) {
    captionText = text;
}

void CLoadingScreen::draw() {}
