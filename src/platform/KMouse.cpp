#include "KMouse.h"

#include <SDL.h>

namespace {
bool scripted = false;
int scriptedX = 0, scriptedY = 0;
bool scriptedLeft = false;
int pumpedX = 0, pumpedY = 0;
bool pumpedLeft = false;
// A press pumped since the last present, and whether a poll has read it since.
bool pressPending = false;
bool pressRead = false;
} // namespace

int KMouse::getX() {
    return scripted ? scriptedX : pumpedX;
}
int KMouse::getY() {
    return scripted ? scriptedY : pumpedY;
}
bool KMouse::isLeftButtonDown() {
    if (scripted) return scriptedLeft;
    if (pressPending) pressRead = true;
    return pumpedLeft || pressPending;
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
    pressPending = pressRead = false;
}

void KMouse::updateFromEvents(int x, int y, bool leftDown) {
    pumpedX = x;
    pumpedY = y;
    if (leftDown && !pumpedLeft) {
        pressPending = true;
        pressRead = false;
    }
    pumpedLeft = leftDown;
}

void KMouse::pumpStarting() {
    if (pressRead) pressPending = pressRead = false;
}

// A press nobody polled during its frame is not kept for later: a poller that looks only while the pointer
// is over its entity would take it for a click made long ago elsewhere.
void KMouse::framePresented() {
    pressPending = pressRead = false;
}
