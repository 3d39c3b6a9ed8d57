// The full-screen pictures and the menu art as a player sees them with what the game writes over them.
#include "PictureLook.h"

#include <screens/Comic.h>

using namespace picture_look;

// The comic's hint is written in dark ink along the bottom of the picture, in the game font (some 14
// pixels high): the strip must be free of panels and plain enough for it to be read.
TEST(ScreenArt, TheComicLeavesAPlainStripForItsHint) {
    const Picture comic = load("spr_comic.png");
    ASSERT_EQ(comic.width, 800);
    ASSERT_EQ(comic.height, 600);
    const Colour ink{0.25, 0.2, 0.15};
    for (int y = CMapEntity_Comic::kHintY - 3; y < CMapEntity_Comic::kHintY + 17; ++y)
        for (int x = 150; x < 650; ++x)
            ASSERT_GE(contrast(ink, opaque(comic.at(x, y))), 4.5) << "at (" << x << ", " << y << ")";
}
