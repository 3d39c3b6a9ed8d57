#include "KWindow.h"

#include "KClock.h"
#include "KFrameRecorder.h"
#include "KFrameScaler.h"
#include "KGraphic.h"
#include "KMouse.h"
#include "KPaths.h"
#include "KPictureCodecs.h"
#include "KRenderContext.h"
#include "KWindowImpl.h"

#include <cmath>
#include <cstring>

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
        if (shownFrame) SDL_DestroyTexture(shownFrame);
        shownFrame = nullptr;
        if (c.renderer && c.renderer != c.windowRenderer) SDL_DestroyRenderer(c.renderer);
        if (c.windowRenderer) SDL_DestroyRenderer(c.windowRenderer);
        if (c.frame) SDL_FreeSurface(c.frame);
        if (c.window) SDL_DestroyWindow(c.window);
        if (c.fallbackSurface) SDL_FreeSurface(c.fallbackSurface);
        c = kit::RenderContext{};
        if (SDL_IsTextInputActive()) SDL_StopTextInput();
        if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    created = videoUp = false;
    shownSurface = nullptr;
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
    if (c.frame) {
        showFrame();
    } else if (c.window && c.playfield && !c.direct) {
        // The playfield scaled into the window; the renderer's logical size letter-boxes it.
        SDL_SetRenderTarget(c.renderer, nullptr);
        showTexture(c.playfield);
    } else if (c.window) {
        SDL_RenderPresent(c.renderer);
    }
    // The window may have changed its size since the last frame.
    kit::chooseDrawTarget();
    ++presented;
}

void KWindowImpl::showTexture(SDL_Texture* playfield) {
    const kit::RenderContext& c = kit::renderContext();
    SDL_Renderer* renderer = c.windowRenderer;
    // Only a window of another size than the playfield shows bars to be cleared; otherwise the copy
    // covers it all, and a clear would be one more full-screen pass every frame.
    int outputW = 0, outputH = 0;
    if (SDL_GetRendererOutputSize(renderer, &outputW, &outputH) != 0 || outputW != c.width ||
        outputH != c.height) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    SDL_SetTextureBlendMode(playfield, SDL_BLENDMODE_NONE);
    // At the window's own size every pixel is copied as it is: filtering would give the same pixels at a
    // cost where the graphics driver draws in software.
    const bool sameSize = outputW == c.width && outputH == c.height;
    SDL_SetTextureScaleMode(playfield, sameSize ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer, playfield, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

void KWindowImpl::showFrame() {
    const kit::RenderContext& c = kit::renderContext();
    SDL_Surface* frame = c.frame;
    if (!kit::frameDiffing()) {
        // Every draw drawn: the whole frame goes to the window as the window's renderer shows a texture.
        unshown.clear();
        kit::takeUnshown(unshown);
        shownSurface = nullptr;
        if (!shownFrame) {
            shownFrame = SDL_CreateTexture(c.windowRenderer, frame->format->format,
                                           SDL_TEXTUREACCESS_STREAMING, frame->w, frame->h);
            if (!shownFrame) return;
        }
        SDL_UpdateTexture(shownFrame, nullptr, frame->pixels, frame->pitch);
        showTexture(shownFrame);
        return;
    }
    SDL_Surface* window = SDL_GetWindowSurface(c.window);
    if (!window || window->w <= 0 || window->h <= 0) return;
    // What the window's renderer queued (its logical size follows the window) is let go of.
    SDL_RenderFlush(c.windowRenderer);
    const bool all = kit::takeUnshown(unshown) || window != shownSurface || window->w != shownW ||
                     window->h != shownH || window->format->format != frame->format->format;
    const SDL_Rect box = kit::letterBox(window->w, window->h, c.width, c.height);
    if (box.w <= 0 || box.h <= 0) return;
    shownSurface = window;
    shownW = window->w;
    shownH = window->h;
    size_t written = 0;
    if (window->format->format != frame->format->format || window->format->BytesPerPixel != 4) {
        // A window whose pixels the frame's are not (never seen): SDL converts them, unfiltered.
        SDL_Rect to = box;
        SDL_FillRect(window, nullptr, SDL_MapRGBA(window->format, 0, 0, 0, 255));
        SDL_BlitScaled(frame, nullptr, window, &to);
        SDL_UpdateWindowSurface(c.window);
        kit::noteShown(static_cast<size_t>(window->w) * window->h);
        return;
    }
    if (all) {
        // The bars: the window outside the box, once for every new set of window pixels.
        const Uint32 black = SDL_MapRGBA(window->format, 0, 0, 0, 255);
        const SDL_Rect bars[4] = {{0, 0, window->w, box.y},
                                  {0, box.y + box.h, window->w, window->h - box.y - box.h},
                                  {0, box.y, box.x, box.h},
                                  {box.x + box.w, box.y, window->w - box.x - box.w, box.h}};
        for (const SDL_Rect& bar : bars)
            if (bar.w > 0 && bar.h > 0) {
                SDL_FillRect(window, &bar, black);
                written += static_cast<size_t>(bar.w) * bar.h;
            }
        unshown.assign(1, SDL_Rect{0, 0, c.width, c.height});
    }
    // The box may reach past the window (a logical size that overscans); only the window's part is drawn.
    const SDL_Rect inside{-box.x, -box.y, window->w, window->h};
    const bool sameSize = box.w == c.width && box.h == c.height;
    if (!sameSize) scaler.resize(c.width, c.height, box.w, box.h);
    updates.clear();
    auto* boxPixels = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(window->pixels) +
                                                  static_cast<ptrdiff_t>(box.y) * window->pitch) +
                      box.x;
    for (const SDL_Rect& rect : unshown) {
        SDL_Rect part = sameSize ? rect : scaler.reach(rect);
        if (!SDL_IntersectRect(&part, &inside, &part)) continue;
        if (sameSize) {
            for (int y = part.y; y < part.y + part.h; ++y)
                std::memcpy(reinterpret_cast<uint8_t*>(boxPixels) +
                                static_cast<ptrdiff_t>(y) * window->pitch + part.x * 4,
                            static_cast<const uint8_t*>(frame->pixels) +
                                static_cast<ptrdiff_t>(y) * frame->pitch + part.x * 4,
                            static_cast<size_t>(part.w) * 4);
        } else {
            scaler.scale(static_cast<const uint32_t*>(frame->pixels), frame->pitch, boxPixels, window->pitch,
                         part);
        }
        written += static_cast<size_t>(part.w) * part.h;
        updates.push_back({part.x + box.x, part.y + box.y, part.w, part.h});
    }
    kit::noteShown(written);
    if (all)
        SDL_UpdateWindowSurface(c.window);
    else if (!updates.empty())
        SDL_UpdateWindowSurfaceRects(c.window, updates.data(), static_cast<int>(updates.size()));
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
        c.windowRenderer = createRenderer(c.window);
        if (!c.windowRenderer) {
            SDL_DestroyWindow(c.window);
            c.window = nullptr;
        }
    }
    c.renderer = c.windowRenderer;
    if (!c.renderer && headless) {
        c.fallbackSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (c.fallbackSurface) c.renderer = SDL_CreateSoftwareRenderer(c.fallbackSurface);
    }
    w.created = true;
    if (!c.renderer) {
        w.destroy();
        return false;
    }
    if (c.window) SDL_RenderSetLogicalSize(c.windowRenderer, width, height);
    SDL_RendererInfo rendererInfo;
    c.software = SDL_GetRendererInfo(c.renderer, &rendererInfo) == 0 && rendererInfo.name &&
                 SDL_strcmp(rendererInfo.name, "software") == 0;
    // The back buffer has no alpha of its own (readPixels forces it opaque), so the window's format without
    // alpha loses nothing.
    c.playfieldFormat = SDL_PIXELFORMAT_ARGB8888;
    if (c.software && c.window) {
        // The software renderer draws the window's own pixels: the frame is drawn in a picture of its own,
        // of the window's format, by a renderer of its own, and shown by copying (see showFrame).
        SDL_Surface* windowPixels = SDL_GetWindowSurface(c.window);
        const Uint32 format = windowPixels ? windowPixels->format->format : Uint32{SDL_PIXELFORMAT_UNKNOWN};
        if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
            c.frame = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
            SDL_Renderer* frameRenderer = c.frame ? SDL_CreateSoftwareRenderer(c.frame) : nullptr;
            if (frameRenderer) {
                c.renderer = frameRenderer;
                c.playfieldFormat = format;
            } else if (c.frame) {
                SDL_FreeSurface(c.frame);
                c.frame = nullptr;
            }
        } else if (SDL_GetWindowPixelFormat(c.window) == SDL_PIXELFORMAT_RGB888) {
            c.playfieldFormat = SDL_PIXELFORMAT_RGB888;
        }
    }
    if (!c.frame) {
        c.playfield =
            SDL_CreateTexture(c.renderer, c.playfieldFormat, SDL_TEXTUREACCESS_TARGET, width, height);
        if (c.playfield) SDL_SetTextureScaleMode(c.playfield, SDL_ScaleModeLinear);
    }
    kit::chooseDrawTarget();
    w.clearBackBuffer();

    SDL_RendererInfo info;
    w.vsync = c.window && SDL_GetRendererInfo(c.windowRenderer, &info) == 0 &&
              (info.flags & SDL_RENDERER_PRESENTVSYNC);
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

bool KWindow::readWindowPixels(std::vector<uint32_t>& argb, int& width, int& height) const {
    const kit::RenderContext& c = kit::renderContext();
    if (!impl_->created || !c.window || !c.software) return false;
    SDL_Surface* window = SDL_GetWindowSurface(c.window);
    if (!window) return false;
    width = window->w;
    height = window->h;
    argb.assign(static_cast<size_t>(width) * height, 0);
    if (SDL_ConvertPixels(width, height, window->format->format, window->pixels, window->pitch,
                          SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4) != 0)
        return false;
    for (uint32_t& v : argb)
        v |= 0xFF000000u;
    return true;
}

void KWindow::resizeWindow(int width, int height) {
    SDL_Window* window = kit::renderContext().window;
    if (!impl_->created || !window) return;
    SDL_SetWindowSize(window, width, height);
    // As with full screen: the window surface is made anew with its size, and the frames held against the
    // old one would otherwise be copied onto pixels that no longer exist.
    kit::forgetFrames();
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
