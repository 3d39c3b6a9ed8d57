#include "KGraphic.h"

// Placeholder until the renderer lands: pictures decode nothing and draw nothing.
struct KGraphicImpl {
    int w = 0, h = 0;
    bool loaded = false;
};

KGraphic::KGraphic() : impl_(std::make_unique<KGraphicImpl>()) {}
KGraphic::~KGraphic() = default;
bool KGraphic::loadPicture(const std::string&, bool, bool, bool, bool, const char*) { return false; }
bool KGraphic::loadPixels(int width, int height, const std::vector<uint32_t>&) {
    impl_->w = width;
    impl_->h = height;
    impl_->loaded = true;
    return true;
}
bool KGraphic::isLoaded() const { return impl_->loaded; }
int KGraphic::width() const { return impl_->w; }
int KGraphic::height() const { return impl_->h; }
void KGraphic::setTextureQuality(bool) {}
void KGraphic::setAlphaMode(int) {}
void KGraphic::setBlitColor(float, float, float, float) {}
void KGraphic::blitRect(float, float, float, float, short, short, bool, bool) {}
void KGraphic::blitAlphaRect(float, float, float, float, short, short, bool, bool) {}
void KGraphic::blitAlphaRectFx(float, float, float, float, short, short, float, float, float, bool, bool, float,
                               float) {}
void KGraphic::fillRect(float, float, float, float, float, float, float, float) {}
void KGraphic::grabBackBuffer(int) {}
