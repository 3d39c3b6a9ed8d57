#include "KWindow.h"

#include "KGraphic.h"

// Placeholder until the renderer lands.
struct KWindowImpl {
    bool quit = false;
    bool fullScreen = false;
};

namespace {
KWindow* theWindow = nullptr;
}

KWindow::KWindow() : impl_(std::make_unique<KWindowImpl>()) {}
KWindow::~KWindow() {
    if (theWindow == this) theWindow = nullptr;
}
bool KWindow::createGameWindow(int, int, int, bool, const char*) {
    theWindow = this;
    return true;
}
void KWindow::setEventCallback(KEventCallback) {}
void KWindow::setMessageHook(KMessageHook) {}
void KWindow::processEvents() {}
bool KWindow::isQuit() const { return impl_->quit; }
void KWindow::setQuit(bool quit) { impl_->quit = quit; }
void KWindow::flipBackBuffer(bool, bool) {}
void KWindow::setLoadingPhase(bool) {}
uintptr_t KWindow::getWindowHandle() const { return 0; }
void KWindow::setFullScreen(bool fullScreen) { impl_->fullScreen = fullScreen; }
bool KWindow::isFullScreen() const { return impl_->fullScreen; }
bool KWindow::saveBackBuffer(const char*, int, int, int) { return false; }
bool KWindow::readPixels(std::vector<uint32_t>&) const { return false; }
void KWindow::injectEvent(const InputEventRecord&) {}
void KWindow::injectMessage(uint32_t, uint32_t, uint32_t) {}
KWindow* KWindow::current() { return theWindow; }

KWindow* KRenderer::createWindow(int, int) { return new KWindow(); }
KGraphic* KRenderer::createGraphic() { return new KGraphic(); }
