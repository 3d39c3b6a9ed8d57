#include "KMouse.h"

#include <SDL.h>

namespace {
bool scripted = false;
int scriptedX = 0, scriptedY = 0;
bool scriptedLeft = false;
int pumpedX = 0, pumpedY = 0;
bool pumpedLeft = false;
} // namespace

int KMouse::getX() {
    return scripted ? scriptedX : pumpedX;
}
int KMouse::getY() {
    return scripted ? scriptedY : pumpedY;
}
bool KMouse::isLeftButtonDown() {
    return scripted ? scriptedLeft : pumpedLeft;
}

void KMouse::hidePointer() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_DISABLE);
}

void KMouse::showPointer() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_ENABLE);
}

void KMouse::setScripted(bool on) {
    scripted = on;
}
void KMouse::setScriptedPosition(int x, int y) {
    scriptedX = x;
    scriptedY = y;
}
void KMouse::setScriptedLeftButton(bool down) {
    scriptedLeft = down;
}

void KMouse::reset() {
    scripted = false;
    scriptedX = scriptedY = 0;
    scriptedLeft = false;
    pumpedX = pumpedY = 0;
    pumpedLeft = false;
}

void KMouse::updateFromEvents(int x, int y, bool leftDown) {
    pumpedX = x;
    pumpedY = y;
    pumpedLeft = leftDown;
}
