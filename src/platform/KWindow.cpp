#include "KWindow.h"

#include "KClock.h"
#include "KFrameRecorder.h"
#include "KGraphic.h"
#include "KMouse.h"
#include "KPaths.h"
#include "KPictureCodecs.h"
#include "KRenderContext.h"
#include "KWindowImpl.h"

#include <cmath>

namespace {
KWindow* theWindow = nullptr;

bool isHeadlessDriver(const char* name) {
    return name && (SDL_strcasecmp(name, "dummy") == 0 || SDL_strcasecmp(name, "offscreen") == 0);
}

// Headless running is asked for by naming a headless video driver; without that, a game that finds no
// display must say so rather than run where nobody sees it.
bool headlessAskedFor() {
    return isHeadlessDriver(SDL_getenv("SDL_VIDEODRIVER"));
}

// Whether the renderer draws through OpenGL that the processor rasterises (Mesa's llvmpipe, softpipe or
// swrast: a virtual display, a machine without a graphics driver). There SDL's own software renderer draws
// the same frames for a fraction of the processor time.
bool onSoftwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || SDL_strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned int kGlRenderer = 0x1F01;
    const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name) return false;
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (SDL_strstr(name, software)) return true;
    return false;
}

int softwareRenderDriver() {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && SDL_strcmp(info.name, "software") == 0)
            return i;
    }
    return -1;
}

// The renderer of the game window: accelerated with vsync where the display has a graphics driver, else
// SDL's software renderer. A player's SDL_RENDER_DRIVER is followed as it is.
SDL_Renderer* createRenderer(SDL_Window* window) {
    // The software renderer shows its frames through the display's own shared-memory images, not by
    // handing each frame to OpenGL as a texture (which costs as much as drawing it).
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    const bool chosenByPlayer = SDL_getenv("SDL_RENDER_DRIVER") != nullptr;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer && !chosenByPlayer && onSoftwareOpenGl(renderer)) {
        const int software = softwareRenderDriver();
        if (software >= 0) {
            SDL_DestroyRenderer(renderer);
            renderer = SDL_CreateRenderer(window, software, 0);
            if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
        }
    }
    return renderer;
}
} // namespace

void KWindowImpl::destroy() {
    kit::RenderContext& c = kit::renderContext();
    if (created) {
        // Pictures outlive the window; their textures must go before the renderer that owns them.
        kit::releaseAllTextures();
        if (c.playfield) SDL_DestroyTexture(c.playfield);
        if (c.renderer) SDL_DestroyRenderer(c.renderer);
        if (c.window) SDL_DestroyWindow(c.window);
        if (c.fallbackSurface) SDL_FreeSurface(c.fallbackSurface);
        c = kit::RenderContext{};
        if (SDL_IsTextInputActive()) SDL_StopTextInput();
        if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    created = videoUp = false;
    injectedRecords.clear();
    injectedMessages.clear();
}

void KWindowImpl::queryRefreshRate() {
    refreshMs = 1000.0 / 60.0;
    SDL_Window* window = kit::renderContext().window;
    if (!window) return;
    int display = SDL_GetWindowDisplayIndex(window);
    SDL_DisplayMode mode;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        refreshMs = 1000.0 / mode.refresh_rate;
}

void KWindowImpl::present() {
    kit::RenderContext& c = kit::renderContext();
    if (!c.renderer) return;
    kit::finishFrame();
    kit::settleClear();
    if (c.window && c.playfield && !c.direct) {
        // The playfield scaled into the window; the renderer's logical size letter-boxes it.
        SDL_SetRenderTarget(c.renderer, nullptr);
        // Only a window of another size than the playfield shows bars to be cleared; otherwise the copy
        // covers it all, and a clear would be one more full-screen pass every frame.
        int outputW = 0, outputH = 0;
        if (SDL_GetRendererOutputSize(c.renderer, &outputW, &outputH) != 0 || outputW != c.width ||
            outputH != c.height) {
            SDL_SetRenderDrawColor(c.renderer, 0, 0, 0, 255);
            SDL_RenderClear(c.renderer);
        }
        SDL_SetTextureBlendMode(c.playfield, SDL_BLENDMODE_NONE);
        // At the window's own size every pixel is copied as it is: filtering would give the same pixels at a
        // cost where the graphics driver draws in software.
        const bool sameSize = outputW == c.width && outputH == c.height;
        SDL_SetTextureScaleMode(c.playfield, sameSize ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_RenderCopy(c.renderer, c.playfield, nullptr, nullptr);
        SDL_RenderPresent(c.renderer);
    } else if (c.window) {
        SDL_RenderPresent(c.renderer);
    }
    // The window may have changed its size since the last frame.
    kit::chooseDrawTarget();
    ++presented;
}

void KWindowImpl::clearBackBuffer() {
    if (kit::renderContext().renderer) kit::requestClear();
}

KWindow::KWindow() : impl_(std::make_unique<KWindowImpl>()) {
    impl_->owner = this;
}

KWindow::~KWindow() {
    impl_->destroy();
    if (theWindow == this) theWindow = nullptr;
}

bool KWindow::createGameWindow(int width, int height, int, bool windowed, const char* title) {
    KWindowImpl& w = *impl_;
    // One window per process: the renderer and the pictures' textures are shared.
    if (theWindow && theWindow != this) theWindow->impl_->destroy();
    w.destroy();
    if (width <= 0 || height <= 0) return false;
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
    // The click that brings the window to the front also counts as a click in the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    w.videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    const bool headless = headlessAskedFor();
    // SDL falls back to a headless driver of its own accord where no display answers.
    const bool usable = w.videoUp && (headless || !isHeadlessDriver(SDL_GetCurrentVideoDriver()));

    kit::RenderContext& c = kit::renderContext();
    c.width = width;
    c.height = height;
    if (usable) {
        Uint32 flags = SDL_WINDOW_RESIZABLE | (windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        c.window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                    height, flags);
    }
    if (c.window) {
        c.renderer = createRenderer(c.window);
        if (!c.renderer) {
            SDL_DestroyWindow(c.window);
            c.window = nullptr;
        }
    }
    if (!c.renderer && headless) {
        c.fallbackSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (c.fallbackSurface) c.renderer = SDL_CreateSoftwareRenderer(c.fallbackSurface);
    }
    w.created = true;
    if (!c.renderer) {
        w.destroy();
        return false;
    }
    if (c.window) SDL_RenderSetLogicalSize(c.renderer, width, height);
    SDL_RendererInfo rendererInfo;
    c.software = SDL_GetRendererInfo(c.renderer, &rendererInfo) == 0 && rendererInfo.name &&
                 SDL_strcmp(rendererInfo.name, "software") == 0;
    // The back buffer has no alpha of its own (readPixels forces it opaque), so the window's format without
    // alpha loses nothing.
    c.playfieldFormat = SDL_PIXELFORMAT_ARGB8888;
    if (c.software && c.window && SDL_GetWindowPixelFormat(c.window) == SDL_PIXELFORMAT_RGB888)
        c.playfieldFormat = SDL_PIXELFORMAT_RGB888;
    c.playfield = SDL_CreateTexture(c.renderer, c.playfieldFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (c.playfield) SDL_SetTextureScaleMode(c.playfield, SDL_ScaleModeLinear);
    kit::chooseDrawTarget();
    w.clearBackBuffer();

    SDL_RendererInfo info;
    w.vsync =
        c.window && SDL_GetRendererInfo(c.renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    w.queryRefreshRate();
    Uint32 windowFlags = c.window ? SDL_GetWindowFlags(c.window) : 0;
    w.hasFocus = w.hadFocus = (windowFlags & SDL_WINDOW_INPUT_FOCUS) != 0;
    w.minimized = (windowFlags & SDL_WINDOW_MINIMIZED) != 0;
    w.fullScreen = !windowed;
    w.quit = false;
    w.shownAny = false;
    w.fakeShownAny = false;
    w.stateScripted = false;
    // Characters arrive as text input events; keep them on for the whole run.
    SDL_StartTextInput();
    theWindow = this;
    return true;
}

void KWindow::setEventCallback(KEventCallback callback) {
    impl_->callback = callback;
}
void KWindow::setMessageHook(KMessageHook hook) {
    impl_->hook = hook;
}

void KWindow::processEvents() {
    if (!impl_->created) return;
    KMouse::pumpStarting();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        impl_->dispatch(event);
}

bool KWindow::isQuit() const {
    return impl_->quit;
}
void KWindow::setQuit(bool quit) {
    impl_->quit = quit;
}

void KWindow::flipBackBuffer(bool waitWhileBackground, bool clear) {
    KWindowImpl& w = *impl_;
    // A frame that is not shown is still drawn: the next one is drawn on it.
    kit::finishFrame();
    if (waitWhileBackground) {
        while (!w.quit && w.isBackground()) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, 50)) w.dispatch(event);
            // Some window managers restore a window without a restore event; the window's own state tells.
            w.readRealState();
        }
    }
    if (KClock::isFake()) {
        const uint64_t now = KClock::getMilliseconds();
        if (!w.fakeSkips(now)) {
            w.present();
            w.fakeShownAny = true;
            w.fakeLastShown = now;
        }
        KClock::advanceFake(KClock::fakeStepPerPresent());
    } else {
        using Ms = std::chrono::duration<double, std::milli>;
        double sinceShown = w.shownAny ? Ms(KWindowImpl::Clock::now() - w.lastShown).count() : 1e9;
        if (!(w.loadingPhase && sinceShown < w.refreshMs)) {
            // With vsync the present itself waits; the shorter gap only guards against a driver that claims
            // vsync and does not wait.
            double gap = w.vsync ? w.refreshMs * 0.8 : w.refreshMs;
            if (sinceShown < gap) SDL_Delay(static_cast<Uint32>(gap - sinceShown));
            w.present();
            w.lastShown = KWindowImpl::Clock::now();
            w.shownAny = true;
        }
    }
    KMouse::framePresented();
    if (clear) w.clearBackBuffer();
    // The loaders present many times between two frames of the loop; pumping here keeps the window alive.
    processEvents();
}

void KWindow::setLoadingPhase(bool loading) {
    impl_->loadingPhase = loading;
}
bool KWindow::presentDue() const {
    const KWindowImpl& w = *impl_;
    if (KClock::isFake()) return !w.fakeSkips(KClock::getMilliseconds());
    if (!w.loadingPhase || !w.shownAny) return true;
    using Ms = std::chrono::duration<double, std::milli>;
    return Ms(KWindowImpl::Clock::now() - w.lastShown).count() >= w.refreshMs;
}
void KWindow::setFakeClockPresentSkipping(bool on) {
    impl_->fakeSkipping = on;
}
uint64_t KWindow::presentedFrames() const {
    return impl_->presented;
}

uintptr_t KWindow::getWindowHandle() const {
    if (!impl_->created) return 0;
    SDL_Window* window = kit::renderContext().window;
    return window ? SDL_GetWindowID(window) : 1;
}

void KWindow::setFullScreen(bool fullScreen) {
    impl_->fullScreen = fullScreen;
    SDL_Window* window = kit::renderContext().window;
    if (!impl_->created || !window) return;
    SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // The window's pixels are made anew with its size, before any event tells of it.
    kit::forgetFrames();
    impl_->queryRefreshRate();
}

bool KWindow::isFullScreen() const {
    return impl_->fullScreen;
}

bool KWindow::saveBackBuffer(const char* path, int format, int width, int height) {
    if (!path || format != 1) return false;
    std::vector<uint32_t> pixels;
    if (!readPixels(pixels)) return false;
    const kit::RenderContext& c = kit::renderContext();
    int w = c.width, h = c.height;
    if (width > 0 && height > 0 && (width != w || height != h)) {
        std::vector<uint32_t> scaled(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                scaled[static_cast<size_t>(y) * width + x] =
                    pixels[static_cast<size_t>(y * h / height) * w + static_cast<size_t>(x * w / width)];
        pixels.swap(scaled);
        w = width;
        h = height;
    }
    std::string jpeg;
    return kit::encodeJpeg(pixels.data(), w, h, 90, jpeg) && KFile::writeAtomic(path, jpeg);
}

bool KWindow::readPixels(std::vector<uint32_t>& argb) const {
    if (!impl_->created) return false;
    const kit::RenderContext& c = kit::renderContext();
    argb.assign(static_cast<size_t>(c.width) * c.height, 0);
    return kit::readPlayfield(argb.data(), c.width, c.height);
}

KWindow* KWindow::current() {
    return theWindow;
}

KWindow* KRenderer::createWindow(int, int) {
    return new KWindow();
}
KGraphic* KRenderer::createGraphic() {
    return new KGraphic();
}

#if defined(__SANITIZE_ADDRESS__)
// The test build checks for leaks at exit. The desktop's message bus library, which SDL's video layer
// opens, keeps an allocation of its own that it never frees while the window lives (the game never closes
// its window before exiting): not ours to report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif
