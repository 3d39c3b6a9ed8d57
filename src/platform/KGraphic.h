#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct KGraphicImpl;

// A picture: decoded from a file (PNG, JPEG, JPEG 2000, TGA, BMP; chosen by the file's content, else by its
// extension) into a texture of the window's renderer. A picture keeps its pixels: one made before the window
// exists makes its texture on first use, and every picture survives the window (and its renderer) being
// created, or made again, after it. Without a window every draw does nothing.
// Rectangles use the corner form: x1, y1 inclusive, x2, y2 exclusive, in picture pixels; destinations are
// playfield pixels. A picture that failed to load draws nothing.
// The shared picture object's fillRect and grabBackBuffer work on the back buffer of the window.
class KGraphic {
public:
    KGraphic();
    ~KGraphic();
    KGraphic(const KGraphic&) = delete;
    KGraphic& operator=(const KGraphic&) = delete;

    // quality false = low quality (16-bit colours); the remaining arguments are accepted for the callers'
    // sake and do not change the result. False when the file is missing or cannot be decoded.
    bool loadPicture(const std::string& path, bool quality = true, bool hiColor = true,
                     bool keepBuffer = false, bool premultiply = false, const char* maskPath = nullptr);
    // Many pictures loaded as loadPicture loads each, their files decoded side by side on the machine's
    // processors. `loaded` tells each one's result.
    struct PictureLoad {
        KGraphic* picture = nullptr;
        std::string path;
        bool quality = true;
        bool loaded = false;
    };
    static void loadPictures(std::vector<PictureLoad>& loads);
    // Pixels given directly, 0xAARRGGBB row by row (tests, pictures made in code, movie frames). Giving a
    // picture new pixels of the same size reuses its texture.
    bool loadPixels(int width, int height, const std::vector<uint32_t>& argb);
    // The picture's pixels as decoded (after the low-quality reduction), 0xAARRGGBB; false when not loaded.
    bool readPixels(std::vector<uint32_t>& argb) const;
    bool isLoaded() const;
    int width() const;
    int height() const;

    // true: bilinear filtering (the default); false: nearest.
    void setTextureQuality(bool bilinear);
    // 0: additive (source alpha, one); 1: normal blending (source alpha, inverse source alpha).
    void setAlphaMode(int mode);
    // Colour and alpha that every following blit is multiplied by, until set again.
    void setBlitColor(float r, float g, float b, float a);

    // Opaque copy of (x1, y1)-(x2, y2) to (dx, dy) (the blit colour still applies). A source reaching past
    // the picture is cut, never stretched.
    void blitRect(float x1, float y1, float x2, float y2, short dx, short dy, bool flipX = false,
                  bool flipY = false);
    // Blended copy (the picture's alpha, blend mode and blit colour).
    void blitAlphaRect(float x1, float y1, float x2, float y2, short dx, short dy, bool flipX = false,
                       bool flipY = false);
    // Blended copy rotated by angle degrees (counter-clockwise on screen) and zoomed, both about the centre
    // of the destination rectangle, with an extra alpha; the centre can be moved by (centreX, centreY).
    void blitAlphaRectFx(float x1, float y1, float x2, float y2, short dx, short dy, float angle, float zoom,
                         float alpha, bool flipX = false, bool flipY = false, float centreX = 0,
                         float centreY = 0);

    // Filled rectangle on the back buffer, blended with alpha; corner form, half pixels rounding up, so
    // (-0.5, -0.5)-(800, 600) covers exactly the playfield. Independent of the picture and its blit colour.
    void fillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a);
    // Copies the window's back buffer into this picture (the argument is accepted and ignored).
    void grabBackBuffer(int unused = 0);

private:
    std::unique_ptr<KGraphicImpl> impl_;
    friend struct KGraphicImpl;
};
