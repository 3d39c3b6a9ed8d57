// Blits, fills and back-buffer grabs land where they should, read back pixel by pixel.
#include "Playfield.h"

#include <KPaths.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

using namespace platform_test;

constexpr uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF, K = 0xFF000000;
constexpr uint32_t Y = 0xFFFFFF00, C = 0xFF00FFFF, M = 0xFFFF00FF;

// Paints the whole back buffer one colour through the shared picture's fill.
void paint(float r, float g, float b) {
    KGraphic fill;
    fill.fillRect(-0.5f, -0.5f, 800, 600, r, g, b, 1);
}

using GraphicBlit = PlayfieldTest;

TEST_F(GraphicBlit, PlainCopyWithSourceRectangleLandsExactlyAndIgnoresAlpha) {
    paint(0, 0, 1);
    auto picture = pictureOf(4, 4, {R, G, B, W, K, Y, C, M, R, 0x00FF00FF, 0x80808080, G, B, W, K, Y});
    picture->blitRect(1, 1, 3, 3, 100, 50);
    auto s = screen();
    auto at = [&](int x, int y) { return s[static_cast<size_t>(y) * 800 + x]; };
    EXPECT_EQ(at(100, 50), Y);
    EXPECT_EQ(at(101, 50), C);
    // An opaque copy writes even a fully transparent pixel's colour.
    EXPECT_EQ(at(100, 51), 0xFFFF00FFu);
    EXPECT_EQ(at(101, 51), 0xFF808080u);
    // Nothing outside the 2 x 2 destination.
    for (auto [x, y] : {std::pair{99, 50}, {102, 50}, {100, 49}, {100, 52}, {102, 52}})
        EXPECT_EQ(at(x, y), B);
}

TEST_F(GraphicBlit, SourcePastThePictureIsCutNotStretched) {
    paint(0, 0, 0);
    auto picture = pictureOf(2, 2, {R, G, B, W});
    picture->blitAlphaRect(1, 1, 5, 5, 20, 20);
    EXPECT_EQ(pixel(20, 20), W);
    EXPECT_EQ(pixel(21, 20), K);
    EXPECT_EQ(pixel(20, 21), K);
    // A source starting left of the picture keeps the rest of it in place.
    picture->blitRect(-1, 0, 2, 1, 40, 40);
    EXPECT_EQ(pixel(40, 40), K);
    EXPECT_EQ(pixel(41, 40), R);
    EXPECT_EQ(pixel(42, 40), G);
}

TEST_F(GraphicBlit, BlendedCopyUsesThePicturesAlphaAndBlitColour) {
    paint(1, 1, 1);
    auto picture = pictureOf(2, 1, {0x80FF0000, 0x00000000});
    picture->blitAlphaRect(0, 0, 2, 1, 10, 10);
    EXPECT_TRUE(colourNear(pixel(10, 10), 0xFFFF7F7F, 2));
    EXPECT_EQ(pixel(11, 10), W);

    // The blit colour multiplies colour and alpha, and stays until set again.
    paint(0, 0, 0);
    auto white = pictureOf(1, 1, {W});
    white->setBlitColor(0.5f, 1, 0, 1);
    white->blitAlphaRect(0, 0, 1, 1, 30, 30);
    white->blitAlphaRect(0, 0, 1, 1, 31, 30);
    white->setBlitColor(1, 1, 1, 0.5f);
    white->blitAlphaRect(0, 0, 1, 1, 32, 30);
    white->setBlitColor(1, 1, 1, 1);
    white->blitAlphaRect(0, 0, 1, 1, 33, 30);
    EXPECT_TRUE(colourNear(pixel(30, 30), 0xFF80FF00, 1));
    EXPECT_TRUE(colourNear(pixel(31, 30), 0xFF80FF00, 1));
    EXPECT_TRUE(colourNear(pixel(32, 30), 0xFF808080, 2));
    EXPECT_EQ(pixel(33, 30), W);
    // Another picture is not touched by this one's blit colour.
    white->setBlitColor(0, 0, 0, 1);
    auto other = pictureOf(1, 1, {W});
    other->blitAlphaRect(0, 0, 1, 1, 34, 30);
    EXPECT_EQ(pixel(34, 30), W);
}

// A picture drawn in many colours, and given new pixels between draws, shows each colour of the pixels it
// has at the time of the draw.
TEST_F(GraphicBlit, BlitColoursFollowThePicturesPixelsAndManyColours) {
    paint(0, 0, 0);
    auto picture = pictureOf(1, 1, {W});
    for (int i = 0; i < 12; ++i) {
        picture->setBlitColor(i / 11.0f, 1 - i / 11.0f, 0.5f, 1);
        picture->blitAlphaRect(0, 0, 1, 1, 100 + i, 40);
    }
    auto other = pictureOf(1, 1, {W});
    other->setBlitColor(1, 0.5f, 1, 1);
    other->blitAlphaRect(0, 0, 1, 1, 90, 40);
    ASSERT_TRUE(other->loadPixels(1, 1, {0xFF00FF00}));
    other->blitAlphaRect(0, 0, 1, 1, 91, 40);
    for (int i = 0; i < 12; ++i) {
        const int red = i * 255 / 11, green = 255 - red;
        EXPECT_TRUE(colourNear(pixel(100 + i, 40), 0xFF000080u | red << 16 | green << 8, 2)) << i;
    }
    EXPECT_TRUE(colourNear(pixel(90, 40), 0xFFFF80FF, 1));
    EXPECT_TRUE(colourNear(pixel(91, 40), 0xFF008000, 1)) << "drawn with the pixels it had before";
}

TEST_F(GraphicBlit, AdditiveModeAddsTheWeightedColour) {
    paint(0.25f, 0.25f, 0.25f);
    auto picture = pictureOf(1, 1, {0xFF800000});
    picture->setAlphaMode(0);
    picture->blitAlphaRect(0, 0, 1, 1, 5, 5);
    picture->blitAlphaRectFx(0, 0, 1, 1, 6, 5, 0, 1, 0.5f);
    picture->setAlphaMode(1);
    picture->blitAlphaRect(0, 0, 1, 1, 7, 5);
    EXPECT_TRUE(colourNear(pixel(5, 5), 0xFFC04040, 2));
    EXPECT_TRUE(colourNear(pixel(6, 5), 0xFF804040, 2));
    EXPECT_TRUE(colourNear(pixel(7, 5), 0xFF800000, 1));
}

// Positive angles turn counter-clockwise on screen: a picture turned +90 has its top edge on the left, so
// an arrow drawn pointing down points right, and one turned -90 points left.
TEST_F(GraphicBlit, RotationTurnsCounterClockwiseAboutTheDestinationCentre) {
    // 4 x 2 picture at (10, 10): centre (12, 11); turned a quarter it stands 2 wide and 4 high, x 11..12,
    // y 9..12. Where source pixel (sx, sy) lands:
    struct Case {
        float angle;
        int (*x)(int sx, int sy);
        int (*y)(int sx, int sy);
    };
    const Case cases[] = {
        // The top row becomes the left column, read upwards; the bottom row the right column.
        {90, [](int, int sy) { return 11 + sy; }, [](int sx, int) { return 12 - sx; }},
        // The top row becomes the right column, read downwards.
        {-90, [](int, int sy) { return 12 - sy; }, [](int sx, int) { return 9 + sx; }},
        // A quarter turn past a full one is the same quarter turn.
        {450, [](int, int sy) { return 11 + sy; }, [](int sx, int) { return 12 - sx; }},
    };
    const std::vector<uint32_t> px = {R, G, B, W, Y, C, M, 0xFF808080};
    auto picture = pictureOf(4, 2, px);
    picture->setTextureQuality(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        paint(0, 0, 0);
        picture->blitAlphaRectFx(0, 0, 4, 2, 10, 10, c.angle, 1, 1);
        auto s = screen();
        for (int sy = 0; sy < 2; ++sy)
            for (int sx = 0; sx < 4; ++sx)
                EXPECT_EQ(s[static_cast<size_t>(c.y(sx, sy)) * 800 + c.x(sx, sy)], px[sy * 4 + sx])
                    << "source " << sx << "," << sy;
        EXPECT_EQ(s[8 * 800 + 11], K);
        EXPECT_EQ(s[13 * 800 + 11], K);
        EXPECT_EQ(s[10 * 800 + 10], K);
        EXPECT_EQ(s[10 * 800 + 13], K);
    }
}

TEST_F(GraphicBlit, ZoomGrowsAboutTheSameCentreAndFlipsMirror) {
    paint(0, 0, 0);
    auto picture = pictureOf(2, 2, {R, G, B, W});
    picture->setTextureQuality(false);
    // Zoom 2 of a 2 x 2 frame at (10, 10): 4 x 4 around the centre (11, 11).
    picture->blitAlphaRectFx(0, 0, 2, 2, 10, 10, 0, 2, 1);
    auto s = screen();
    auto at = [&](int x, int y) { return s[static_cast<size_t>(y) * 800 + x]; };
    EXPECT_EQ(at(9, 9), R);
    EXPECT_EQ(at(10, 10), R);
    EXPECT_EQ(at(11, 9), G);
    EXPECT_EQ(at(12, 10), G);
    EXPECT_EQ(at(9, 11), B);
    EXPECT_EQ(at(12, 12), W);
    EXPECT_EQ(at(8, 9), K);
    EXPECT_EQ(at(13, 12), K);
    EXPECT_EQ(at(12, 13), K);

    picture->blitRect(0, 0, 2, 2, 50, 50, true, false);
    picture->blitAlphaRect(0, 0, 2, 2, 60, 50, false, true);
    s = screen();
    EXPECT_EQ(at(50, 50), G);
    EXPECT_EQ(at(51, 50), R);
    EXPECT_EQ(at(60, 50), B);
    EXPECT_EQ(at(60, 51), R);
}

// Blended copies mirror a picture's transparent, translucent and opaque pixels alike, cut or whole.
TEST_F(GraphicBlit, MirroredBlendedCopiesKeepEveryKindOfPixelInItsMirroredPlace) {
    paint(0, 0, 0);
    constexpr uint32_t T = 0x00FFFFFF, H = 0x80FF0000;
    auto picture = pictureOf(3, 2, {R, H, T, G, B, W});
    picture->blitAlphaRect(0, 0, 3, 2, 10, 10, true, false);
    picture->blitAlphaRect(0, 0, 3, 2, 20, 10, false, true);
    picture->blitAlphaRect(0, 0, 3, 2, 30, 10, true, true);
    // Cut on the left: the missing column lands mirrored on the right, and the rest mirrored before it.
    picture->blitAlphaRect(-1, 0, 2, 1, 40, 10, true, false);
    auto s = screen();
    auto at = [&](int x, int y) { return s[static_cast<size_t>(y) * 800 + x]; };
    EXPECT_EQ(at(10, 10), K);
    EXPECT_TRUE(colourNear(at(11, 10), 0xFF800000, 2));
    EXPECT_EQ(at(12, 10), R);
    EXPECT_EQ(at(10, 11), W);
    EXPECT_EQ(at(12, 11), G);
    EXPECT_EQ(at(20, 10), G);
    EXPECT_EQ(at(22, 10), W);
    EXPECT_EQ(at(20, 11), R);
    EXPECT_EQ(at(22, 11), K);
    EXPECT_EQ(at(30, 10), W);
    EXPECT_EQ(at(32, 10), G);
    EXPECT_EQ(at(30, 11), K);
    EXPECT_EQ(at(32, 11), R);
    EXPECT_TRUE(colourNear(at(40, 10), 0xFF800000, 2));
    EXPECT_EQ(at(41, 10), R);
    EXPECT_EQ(at(42, 10), K);
}

// Unturned and unzoomed, the transformed copy lands on the pixels the blended copy does, with its flips,
// its extra alpha and the picture's own transparency.
TEST_F(GraphicBlit, UnturnedTransformedCopyMatchesTheBlendedCopy) {
    const std::vector<uint32_t> px = {R, 0x80FFFFFF, B, W, Y, C};
    struct Case {
        bool flipX, flipY;
        float alpha;
    } cases[] = {{false, false, 1}, {true, false, 1}, {false, true, 1}, {true, true, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flipX << c.flipY << " alpha " << c.alpha);
        paint(0, 0, 0.5f);
        auto picture = pictureOf(3, 2, px);
        picture->setBlitColor(1, 1, 1, c.alpha);
        picture->blitAlphaRect(0, 0, 3, 2, 20, 20, c.flipX, c.flipY);
        picture->setBlitColor(1, 1, 1, 1);
        picture->blitAlphaRectFx(0, 0, 3, 2, 40, 20, 0, 1, c.alpha, c.flipX, c.flipY);
        const auto s = screen();
        for (int y = 19; y < 23; ++y)
            for (int x = 19; x < 24; ++x)
                EXPECT_EQ(s[static_cast<size_t>(y) * 800 + x + 20], s[static_cast<size_t>(y) * 800 + x])
                    << x - 20 << "," << y - 20;
    }
}

TEST_F(GraphicBlit, FillRectBlendsAndCoversExactlyItsCorners) {
    paint(0, 0, 0);
    KGraphic shared;
    shared.fillRect(-0.5f, -0.5f, 800, 600, 1, 0, 0, 0.5f);
    EXPECT_TRUE(colourNear(pixel(0, 0), 0xFF800000, 1));
    EXPECT_TRUE(colourNear(pixel(799, 599), 0xFF800000, 1));
    shared.fillRect(10, 10, 20, 15, 0, 1, 0, 1);
    auto s = screen();
    EXPECT_EQ(s[10 * 800 + 10], G);
    EXPECT_EQ(s[14 * 800 + 19], G);
    EXPECT_NE(s[15 * 800 + 19], G);
    EXPECT_NE(s[14 * 800 + 20], G);
    EXPECT_NE(s[9 * 800 + 10], G);
}

TEST_F(GraphicBlit, GrabBackBufferCopiesTheScreenIntoThePicture) {
    paint(0, 0, 1);
    auto dot = pictureOf(1, 1, {R});
    dot->blitRect(0, 0, 1, 1, 123, 45);
    KGraphic grabbed;
    grabbed.grabBackBuffer(0);
    ASSERT_EQ(grabbed.width(), 800);
    ASSERT_EQ(grabbed.height(), 600);
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(grabbed.readPixels(pixels));
    EXPECT_EQ(pixels, screen());
    // And it draws back like any picture.
    paint(0, 0, 0);
    grabbed.blitRect(100, 0, 200, 100, 0, 0);
    EXPECT_EQ(pixel(23, 45), R);
    EXPECT_EQ(pixel(24, 45), B);
}

TEST_F(GraphicBlit, FlipClearsTheBackBufferUnlessAskedNotTo) {
    testing_support::FakeClock clock;
    paint(0, 1, 0);
    window.flipBackBuffer(true, false);
    EXPECT_EQ(pixel(400, 300), G);
    window.flipBackBuffer(true, true);
    EXPECT_EQ(pixel(400, 300), K);
}

// A frame starts black wherever its first draw does not paint every pixel over: a picture that covers
// the playfield only in part, one that blends, or a read of the screen before anything is drawn.
TEST_F(GraphicBlit, AFrameStartsBlackUnlessItsFirstPictureCoversThePlayfield) {
    testing_support::FakeClock clock;
    auto opaque = pictureOf(800, 600, std::vector<uint32_t>(800u * 600u, G));
    auto translucent = pictureOf(800, 600, std::vector<uint32_t>(800u * 600u, 0x80FF0000));
    paint(1, 1, 1);
    window.flipBackBuffer(true, true);
    opaque->blitRect(0, 0, 800, 600, 1, 0);
    EXPECT_EQ(pixel(0, 0), K);
    EXPECT_EQ(pixel(1, 0), G);

    window.flipBackBuffer(true, true);
    opaque->blitRect(0, 0, 800, 600, 0, 0);
    EXPECT_EQ(pixel(0, 0), G);
    EXPECT_EQ(pixel(799, 599), G);

    window.flipBackBuffer(true, true);
    translucent->blitAlphaRect(0, 0, 800, 600, 0, 0);
    EXPECT_TRUE(colourNear(pixel(400, 300), 0xFF800000, 2));

    paint(0, 1, 0);
    window.flipBackBuffer(true, true);
    EXPECT_EQ(pixel(400, 300), K);
}

// A draw that the fade makes invisible changes nothing, however it is drawn; an opaque copy knows no fade.
TEST_F(GraphicBlit, FadedOutDrawsLeaveTheScreenAndOpaqueCopiesIgnoreTheFade) {
    struct Case {
        const char* what;
        std::function<void(KGraphic&)> draw;
        uint32_t expected;
    };
    const std::vector<Case> cases = {
        {"blended copy",
         [](KGraphic& p) {
             p.setBlitColor(1, 1, 1, 0);
             p.blitAlphaRect(0, 0, 2, 2, 10, 10);
         },
         B},
        {"tinted copy",
         [](KGraphic& p) {
             p.setBlitColor(0.5f, 1, 1, 0);
             p.blitAlphaRect(0, 0, 2, 2, 10, 10);
         },
         B},
        {"unturned effect", [](KGraphic& p) { p.blitAlphaRectFx(0, 0, 2, 2, 10, 10, 0, 1, 0); }, B},
        {"turned effect", [](KGraphic& p) { p.blitAlphaRectFx(0, 0, 2, 2, 10, 10, 30, 2, 0); }, B},
        {"additive copy",
         [](KGraphic& p) {
             p.setAlphaMode(0);
             p.setBlitColor(1, 1, 1, 0);
             p.blitAlphaRect(0, 0, 2, 2, 10, 10);
         },
         B},
        {"opaque copy",
         [](KGraphic& p) {
             p.setBlitColor(1, 1, 1, 0);
             p.blitRect(0, 0, 2, 2, 10, 10);
         },
         R},
    };
    for (const Case& c : cases) {
        paint(0, 0, 1);
        auto picture = pictureOf(2, 2, {R, R, R, R});
        c.draw(*picture);
        EXPECT_EQ(pixel(10, 10), c.expected) << c.what;
        EXPECT_EQ(pixel(11, 11), c.expected) << c.what;
    }
}

// New pixels of the same size that let the screen show through blend, where the old ones covered it.
TEST_F(GraphicBlit, APictureGivenTransparentPixelsAfterOpaqueOnesBlendsThem) {
    paint(0, 0, 1);
    auto picture = pictureOf(2, 1, {R, R});
    picture->blitAlphaRect(0, 0, 2, 1, 10, 10);
    ASSERT_TRUE(picture->loadPixels(2, 1, {0x00FF0000, 0xFF00FF00}));
    picture->blitAlphaRect(0, 0, 2, 1, 20, 10);
    ASSERT_TRUE(picture->loadPixels(2, 1, {W, W}));
    picture->blitAlphaRect(0, 0, 2, 1, 30, 10);
    EXPECT_EQ(pixel(10, 10), R);
    EXPECT_EQ(pixel(20, 10), B);
    EXPECT_EQ(pixel(21, 10), G);
    EXPECT_EQ(pixel(30, 10), W);
}

// New pixels with transparency after a blended copy of others: the copy follows the new pixels' own
// transparent, translucent and opaque stretches, not the old ones'.
TEST_F(GraphicBlit, NewTranslucentPixelsAfterABlendedCopyDrawByTheirOwnStretches) {
    paint(0, 0, 1);
    auto picture = pictureOf(3, 1, {0x00FF0000, 0x80FF0000, 0x00FF0000});
    picture->blitAlphaRect(0, 0, 3, 1, 10, 10);
    ASSERT_TRUE(picture->loadPixels(3, 1, {R, 0x80FF0000, G}));
    picture->blitAlphaRect(0, 0, 3, 1, 20, 10);
    EXPECT_EQ(pixel(10, 10), B);
    EXPECT_EQ(pixel(12, 10), B);
    EXPECT_EQ(pixel(20, 10), R);
    EXPECT_TRUE(colourNear(pixel(21, 10), 0xFF80007F, 2));
    EXPECT_EQ(pixel(22, 10), G);
}

// A blended copy of one frame of a sheet shows that frame alone, and one cut by the screen's left or right
// edge lands only on its own row.
TEST_F(GraphicBlit, BlendedFrameOfASheetKeepsToItsFrameAndToTheScreen) {
    paint(0, 0, 0);
    constexpr uint32_t H = 0x80FF0000;
    auto sheet = pictureOf(6, 1, {R, G, B, H, W, Y});
    sheet->blitAlphaRect(1, 0, 3, 1, 100, 20);
    sheet->blitAlphaRect(0, 0, 6, 1, -2, 30);
    sheet->blitAlphaRect(0, 0, 6, 1, 798, 40);
    auto s = screen();
    auto at = [&](int x, int y) { return s[static_cast<size_t>(y) * 800 + x]; };
    EXPECT_EQ(at(99, 20), K);
    EXPECT_EQ(at(100, 20), G);
    EXPECT_EQ(at(101, 20), B);
    EXPECT_EQ(at(102, 20), K);
    EXPECT_EQ(at(0, 30), B);
    EXPECT_TRUE(colourNear(at(1, 30), 0xFF800000, 2));
    EXPECT_EQ(at(3, 30), Y);
    EXPECT_EQ(at(798, 40), R);
    EXPECT_EQ(at(799, 40), G);
    // Nothing spills into the neighbouring rows' ends.
    for (auto [x, y] : {std::pair{798, 29}, {799, 29}, {0, 41}, {1, 41}})
        EXPECT_EQ(at(x, y), K) << x << "," << y;
}

// Shown in a window larger than the playfield (full screen), frames are drawn into the playfield and
// scaled: blended and plain copies land side by side on the playfield pixels they name.
TEST_F(GraphicBlit, BlendedCopiesInAWindowLargerThanThePlayfieldLandOnTheirPlayfieldPixels) {
    testing_support::FakeClock clock;
    window.setFullScreen(true);
    window.processEvents();
    window.flipBackBuffer(true, true);
    paint(0, 0, 1);
    auto picture = pictureOf(2, 1, {0x80FF0000, R});
    auto opaque = pictureOf(1, 1, {G});
    picture->blitAlphaRect(0, 0, 2, 1, 400, 300);
    opaque->blitAlphaRect(0, 0, 1, 1, 403, 300);
    EXPECT_TRUE(colourNear(pixel(400, 300), 0xFF80007F, 2));
    EXPECT_EQ(pixel(401, 300), R);
    EXPECT_EQ(pixel(402, 300), B);
    EXPECT_EQ(pixel(403, 300), G) << "the plain copy lands beside the blended one";
    // New pixels that let the screen show through blend where the old ones covered it.
    ASSERT_TRUE(opaque->loadPixels(1, 1, {0x00FF0000}));
    opaque->blitAlphaRect(0, 0, 1, 1, 404, 300);
    EXPECT_EQ(pixel(404, 300), B);
    window.setFullScreen(false);
    window.processEvents();
}

TEST(GraphicLifetime, PicturesSurviveTheWindowBeingMadeAfterThemAndMadeAgain) {
    auto early = pictureOf(1, 1, {R});
    // Without a window every draw does nothing (and must not crash).
    early->blitRect(0, 0, 1, 1, 0, 0);
    KGraphic().fillRect(0, 0, 10, 10, 1, 1, 1, 1);
    for (int round = 0; round < 2; ++round) {
        KWindow window;
        ASSERT_TRUE(window.createGameWindow(800, 600, 32, true, "Plumora"));
        EXPECT_EQ(KWindow::current(), &window);
        early->blitRect(0, 0, 1, 1, 7, 7);
        std::vector<uint32_t> s;
        ASSERT_TRUE(window.readPixels(s));
        EXPECT_EQ(s[7 * 800 + 7], R) << "round " << round;
    }
    EXPECT_EQ(KWindow::current(), nullptr);
    // New pixels for the same picture replace the old ones on the next draw.
    KWindow window;
    ASSERT_TRUE(window.createGameWindow(800, 600, 32, true, "Plumora"));
    early->blitRect(0, 0, 1, 1, 7, 7);
    ASSERT_TRUE(early->loadPixels(1, 1, {G}));
    early->blitRect(0, 0, 1, 1, 8, 7);
    std::vector<uint32_t> s;
    ASSERT_TRUE(window.readPixels(s));
    EXPECT_EQ(s[7 * 800 + 7], R);
    EXPECT_EQ(s[7 * 800 + 8], G);
}

// A picture from a file keeps no decoded copy once its texture is made; its pixels come back from the file
// for a new window and for a read-back, before and after it was drawn.
TEST(GraphicLifetime, APictureFromAFileDrawsAndReadsBackThroughNewWindows) {
    const std::vector<uint32_t> topRow = {R, G, B, W};
    KGraphic picture;
    ASSERT_TRUE(picture.loadPicture(testing_support::testDataDir() + "/pictures/pattern.png"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        KWindow window;
        ASSERT_TRUE(window.createGameWindow(800, 600, 32, true, "Plumora"));
        picture.blitRect(0, 0, 4, 1, 10, 10);
        picture.blitAlphaRect(0, 0, 4, 1, 10, 11);
        std::vector<uint32_t> s;
        ASSERT_TRUE(window.readPixels(s));
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(s[10 * 800 + 10 + x], topRow[x]) << x;
            EXPECT_EQ(s[11 * 800 + 10 + x], topRow[x]) << x;
        }
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(picture.readPixels(pixels));
        ASSERT_EQ(pixels.size(), 16u);
        EXPECT_EQ(std::vector<uint32_t>(pixels.begin(), pixels.begin() + 4), topRow);
        EXPECT_EQ(pixels[13], 0x00000000u) << "the transparent pixel";
    }
}

TEST(GraphicLifetime, WithoutAUsableVideoDriverNoWindowIsMade) {
    // SDL's video cannot start: the game is told, rather than drawing where nobody sees it. Headless
    // running is only for a headless driver named explicitly (every other test here runs so).
    std::string previous = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    {
        KWindow window;
        bool created = window.createGameWindow(800, 600, 32, true, "Plumora");
        ::setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
        EXPECT_FALSE(created);
        EXPECT_EQ(window.getWindowHandle(), 0u);
        std::vector<uint32_t> s;
        EXPECT_FALSE(window.readPixels(s));
        EXPECT_EQ(KWindow::current(), nullptr);
    }
    if (previous.empty()) ::unsetenv("SDL_VIDEODRIVER");
    KWindow window;
    EXPECT_TRUE(window.createGameWindow(800, 600, 32, true, "Plumora"));
}

TEST_F(GraphicBlit, APictureThatFailedToLoadDrawsNothing) {
    paint(0, 0, 1);
    KGraphic broken;
    EXPECT_FALSE(broken.loadPicture("/no/such/picture.png"));
    broken.blitRect(0, 0, 10, 10, 0, 0);
    broken.blitAlphaRect(0, 0, 10, 10, 0, 0);
    broken.blitAlphaRectFx(0, 0, 10, 10, 0, 0, 45, 2, 1);
    EXPECT_EQ(pixel(0, 0), B);
    EXPECT_EQ(pixel(5, 5), B);
}

} // namespace

namespace {

using namespace platform_test;

using BackBufferFile = PlayfieldTest;

TEST_F(BackBufferFile, SavedJpegDecodesBackToTheScreen) {
    KGraphic shared;
    shared.fillRect(0, 0, 400, 300, 1, 0, 0, 1);
    shared.fillRect(400, 0, 800, 300, 0, 1, 0, 1);
    shared.fillRect(0, 300, 400, 600, 0, 0, 1, 1);
    shared.fillRect(400, 300, 800, 600, 1, 1, 1, 1);
    testing_support::TempDir dir;
    std::string path = dir.file("shot.jpg");
    ASSERT_TRUE(window.saveBackBuffer(path.c_str(), 1, 0, 0));
    KGraphic shot;
    ASSERT_TRUE(shot.loadPicture(path));
    ASSERT_EQ(shot.width(), 800);
    ASSERT_EQ(shot.height(), 600);
    std::vector<uint32_t> pixels;
    shot.readPixels(pixels);
    struct {
        int x, y;
        uint32_t colour;
    } probes[] = {
        {100, 100, 0xFFFF0000}, {700, 100, 0xFF00FF00}, {100, 500, 0xFF0000FF}, {700, 500, 0xFFFFFFFF}};
    for (auto& p : probes)
        EXPECT_TRUE(colourNear(pixels[p.y * 800 + p.x], p.colour, 8)) << p.x << "," << p.y;

    // A size of its own scales the picture; other formats are refused and write nothing.
    std::string small = dir.file("small.jpg");
    ASSERT_TRUE(window.saveBackBuffer(small.c_str(), 1, 200, 150));
    ASSERT_TRUE(shot.loadPicture(small));
    EXPECT_EQ(shot.width(), 200);
    EXPECT_EQ(shot.height(), 150);
    shot.readPixels(pixels);
    EXPECT_TRUE(colourNear(pixels[140 * 200 + 190], 0xFFFFFFFF, 8));
    std::string other = dir.file("other.bmp");
    EXPECT_FALSE(window.saveBackBuffer(other.c_str(), 0, 0, 0));
    EXPECT_FALSE(KFile::exists(other));
    EXPECT_FALSE(window.saveBackBuffer(dir.file("no/such/folder/shot.jpg").c_str(), 1, 0, 0));
}

} // namespace
