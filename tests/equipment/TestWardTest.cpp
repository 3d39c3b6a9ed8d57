// The beds of the test ward as the game builds them: their parts, numbers, colours and skins, the number
// on the rail in pixels, the colour bonus and the worn bed's pulse.
#include "TestWard.h"

#include <KGraphic.h>

#include <KInput.h>
#include <KMouse.h>
#include <core/BitmapFont.h>
#include <core/Colours.h>
#include <core/FontManager.h>
#include <core/GlyphTables.h>
#include <engine/ActionQueue.h>
#include <engine/EntitiesCollection.h>
#include <equipment/Gauc.h>
#include <equipment/OK.h>
#include <equipment/Postel.h>
#include <equipment/PostelParts.h>
#include <equipment/Tlakomer.h>
#include <equipment/Zidle.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Loads the ward afresh in each test, takes its beds in file order from beds(), changes them
// through their setters and reads the result back from the parts, the screen pixels or recorded
// glyph draws. The table below gives the expected values for the first test, and its row order is
// also the order of the bed numbers, so row 0 is bed 1. Where a result appears only in an update
// or a drawing, a call to frame() must stand between the setter and the check. Later tests pick
// beds by position, such as beds()[4] for POSTEL4, so a bed inserted into the ward shifts them
// all.
struct BedModel {
    const char* name;
    int32_t typeId;
    float recovery;
    const char* aura;
    int32_t lampX, lampY; // -1: no lamps
    int32_t useY;
    int32_t railTypeId;
};
const BedModel kModels[] = {
    {"POSTEL1", 41, 1.0f, "POSTEL1AURA", 58, 24, 100, 43},
    {"POSTEL2", 57, 1.5f, "POSTEL1AURA", 58, 24, 100, 59},
    {"POSTEL3", 118, 1.0f, "POSTEL3AURA", 58, 24, 100, 120},
    {"POSTEL3B", 141, 1.5f, "POSTEL3AURA", 58, 24, 100, 143},
    {"POSTEL4", 77, 1.5f, "POSTEL4AURA", 58, 30, 100, 79},
    {"POSTEL4B", 179, 1.5f, "POSTEL4BAURA", 58, 30, 100, 181},
    {"POSTEL5", 146, 1.0f, "POSTEL5AURA", 62, 26, 100, 148},
    {"POSTEL5B", 166, 1.7f, "POSTEL5BAURA", 62, 26, 100, 168},
    {"POSTEL5C", 190, 1.7f, "POSTEL5CAURA", -1, -1, 90, 192},
};

} // namespace

// Compares the beds with kModels by position, so the order of the level file is tested along with
// the values. The size is asserted first because the loop indexes the table with the bed's
// position.
TEST_F(TestWard, EveryBedModelHasItsChildrenInOrderAndIsNumberedInFileOrder) {
    loadTestWard();
    const std::vector<CMapEntity_PostelClass*> found = beds();
    ASSERT_EQ(found.size(), std::size(kModels));
    for (size_t i = 0; i < found.size(); ++i) {
        const BedModel& m = kModels[i];
        CMapEntity_PostelClass* bed = found[i];
        SCOPED_TRACE(m.name);
        EXPECT_EQ(bed->name(), m.name);
        EXPECT_EQ(bed->typeId(), m.typeId);
        EXPECT_EQ(bed->kind(), 13);
        EXPECT_TRUE(bed->isClickable());
        EXPECT_EQ(bed->recoveryFactor, m.recovery);
        EXPECT_EQ(bed->usePointX(), 120);
        EXPECT_EQ(bed->usePointY(), m.useY);
        // Numbers start at 1 while the loop starts at 0: the fifth bed, POSTEL4, has index 4 and
        // number 5.
        EXPECT_EQ(bed->bedNumber, i + 1);

        // The offsets are relative to the bed, so the same row holds wherever the level places it.
        struct Child {
            std::string name;
            int32_t kind;
            float relX, relY;
        };
        // The order matters, because the checks further down use fixed positions: 1 pillow, 2
        // blanket, 3 rail, 4 aura. The first three names are built from the model's name, as in
        // POSTEL3BPOLSTAR, but the aura's name comes from the table because models can share one.
        std::vector<Child> want = {{std::string(m.name) + "POLSTAR", 35, 0, 10},
                                   {std::string(m.name) + "PRIKRYVKA", 14, 0, 50},
                                   {std::string(m.name) + "DOLNIMRIZ", 34, 0, 0},
                                   {m.aura, 12, 0, 0}};
        // The lamps come last, so a bed without them keeps the same positions for its first four
        // parts.
        if (m.lampX >= 0) {
            want.push_back({"REDLIGHT", 0, float(m.lampX), float(m.lampY)});
            want.push_back({"GREENLIGHT", 0, float(m.lampX), float(m.lampY)});
        }
        // The bed's content has one entry ahead of the parts, at position 0, which is why the
        // count is one higher and the loop reads c + 1. A bed with lamps has 6 parts and 7
        // entries, POSTEL5C has 4 and 5. Asserting the count keeps contentAt within the list.
        ASSERT_EQ(bed->contentCount(), want.size() + 1);
        for (size_t c = 0; c < want.size(); ++c) {
            const CMapEntity* child = bed->contentAt(c + 1);
            SCOPED_TRACE(want[c].name);
            EXPECT_EQ(child->name(), want[c].name);
            EXPECT_EQ(child->kind(), want[c].kind);
            EXPECT_EQ(child->x(), bed->x() + want[c].relX);
            EXPECT_EQ(child->y(), bed->y() + want[c].relY);
            // Every part is listed in the level, as its own entity.
            const auto& listed = app.level()->entities()->entities();
            EXPECT_NE(std::find(listed.begin(), listed.end(), child), listed.end());
        }
        EXPECT_EQ(bed->contentAt(3)->typeId(), m.railTypeId);
        // The glow child must be the very same object as the aura in the list, not merely one with
        // an equal name.
        EXPECT_EQ(bed->glowChild(), bed->contentAt(4));
        EXPECT_EQ(bed->contentAt(4)->alpha(), 0.0f);
        if (m.lampX >= 0) {
            // Positions 5 and 6 exist only on beds with lamps, so these reads stay inside the
            // condition.
            for (size_t lamp : {5u, 6u}) {
                EXPECT_EQ(bed->contentAt(lamp)->alpha(), 0.0f);
                EXPECT_EQ(bed->contentAt(lamp)->depth(), 7);
            }
            EXPECT_EQ(bed->contentAt(5)->typeId(), 248);
            EXPECT_EQ(bed->contentAt(6)->typeId(), 252);
        }
        // Fading the bed leaves its aura and lamps dark.
        bed->setAlpha(0.5f, true);
        // The pillow shows that the fade did reach the parts. Without this check, the dark aura
        // and lamps would prove nothing.
        EXPECT_EQ(bed->contentAt(1)->alpha(), 0.5f);
        EXPECT_EQ(bed->contentAt(4)->alpha(), 0.0f);
        if (m.lampX >= 0) {
            EXPECT_EQ(bed->contentAt(5)->alpha(), 0.0f);
        }
    }
}

// The ward is entered a second time in the same run. If the count went on from the first visit,
// the front bed would be number 10 instead of 1.
TEST_F(TestWard, NumberingStartsAgainWithEveryLevel) {
    loadTestWard();
    goTo(kTestWardIndex);
    const std::vector<CMapEntity_PostelClass*> found = beds();
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front()->bedNumber, 1);
    EXPECT_EQ(found.back()->bedNumber, found.size());
}

// As the entities file reader numbers the beds it puts into an adder.
TEST_F(TestWard, AdderBedGivesItsNumberBackOrTakesTheOneTheFileGives) {
    // Loading first matters for the numbers below: the nine beds of the ward use 1 to 9, so the
    // next bed created gets 10.
    loadTestWard();
    // New beds join the level, which owns them and lists their parts.
    auto create = [&](const char* name) {
        // The factory's unique pointer is released because the level takes the bed over in the
        // next step; the lambda hands out only a borrowed pointer.
        CMapEntity* bed = CMapEntitiesFactory::getInstance()->createEntity(name).release();
        app.level()->entities()->addEntity(bed);
        return dynamic_cast<CMapEntity_PostelClass*>(bed);
    };
    CMapEntity_PostelClass* numbered = create("POSTEL2");
    // Giving back comes after the creation, which has already used up number 10. The bed is then
    // set to 7, and 10 is free again for the next one.
    app.level()->giveBackAdderBedNumber();
    app.level()->setAdderBedNumber(numbered, 7);
    EXPECT_EQ(numbered->bedNumber, 7);
    CMapEntity_PostelClass* unnumbered = create("POSTEL5C");
    // Here the number is given back but no other is set, so the bed keeps 10 while the counter
    // returns to 10 as well. That is how the POSTEL1 created next comes to have the same number.
    app.level()->giveBackAdderBedNumber();
    EXPECT_EQ(unnumbered->bedNumber, 10);
    // Without a number of its own it shares the next bed's.
    EXPECT_EQ(create("POSTEL1")->bedNumber, 10);
}

TEST_F(TestWard, BlanketAndPillowTakeTheBedsColourTheFrameStaysUntinted) {
    loadTestWard();
    // The first round checks the colours the beds got on loading, the second those set by the
    // recolouring at the end of the first. The parts must match the table both times.
    for (int round = 0; round < 2; ++round) {
        for (CMapEntity_PostelClass* bed : beds()) {
            SCOPED_TRACE(bed->name());
            // "maxcolors" 3: one of the four bed colours.
            ASSERT_LE(bed->colourIndex, 3);
            const ColourRGB& c = colourTable[bed->colourIndex];
            // Kind 14 is the blanket and kind 35 the pillow; the rail, kind 34, is checked
            // separately for staying at 1.
            for (int32_t kind : {14, 35}) {
                const CMapEntity* part = bed->findChildByKind(kind);
                EXPECT_EQ(part->red(), c.r);
                EXPECT_EQ(part->green(), c.g);
                EXPECT_EQ(part->blue(), c.b);
            }
            EXPECT_EQ(bed->red(), 1.0f);
            EXPECT_EQ(bed->findChildByKind(34)->red(), 1.0f);
        }
        // The ward code recolours, occupies and dirties beds; the parts follow.
        for (CMapEntity_PostelClass* bed : beds()) {
            // The modulo keeps the index within the four bed colours: 2 becomes 3, and 3 wraps to
            // 0. Each bed thus gets a different colour from the one it had, so a part that kept
            // its old tint would be noticed.
            bed->setColourIndex(static_cast<uint16_t>((bed->colourIndex + 1) % 4));
            bed->setOccupied(true);
        }
    }
    CMapEntity_PostelClass* bed = beds().front();
    EXPECT_EQ(bed->findChildByKind(14)->currentFrameset()->name(), "OBSAZENE");
    EXPECT_EQ(bed->findChildByKind(35)->currentFrameset()->name(), "OBSAZENE");
    // Occupying and cleaning tint the parts again, whatever tint they were given meanwhile.
    const ColourRGB& own = colourTable[bed->colourIndex];
    // White is put on both parts before each step, so the bed's colour can only be back if the
    // setter applied it. Step 0 repeats setOccupied(true) on a bed already occupied, which shows
    // that the tint is renewed even when the state does not change.
    for (int step = 0; step < 2; ++step) {
        bed->findChildByKind(14)->setColor(1, 1, 1, false);
        bed->findChildByKind(35)->setColor(1, 1, 1, false);
        if (step == 0) {
            bed->setOccupied(true);
        } else {
            bed->setClean(true);
            EXPECT_EQ(bed->findChildByKind(35)->blue(), own.b);
        }
        EXPECT_EQ(bed->findChildByKind(14)->red(), own.r);
        EXPECT_EQ(bed->findChildByKind(14)->blue(), own.b);
    }
    // The order of the states decides the look: a bed that is neither occupied nor clean shows
    // ROZHAZENE on both parts, and cleaning it afterwards brings the blanket back to FRAMESET1.
    bed->setOccupied(false);
    bed->setClean(false);
    EXPECT_EQ(bed->findChildByKind(14)->currentFrameset()->name(), "ROZHAZENE");
    EXPECT_EQ(bed->findChildByKind(35)->currentFrameset()->name(), "ROZHAZENE");
    EXPECT_FALSE(bed->clean);
    bed->setClean(true);
    EXPECT_EQ(bed->findChildByKind(14)->currentFrameset()->name(), "FRAMESET1");
    // A frameset change of the bed does not reach the blanket.
    bed->setFrameset("FRAMESET1");
    // The bed's own frameset is set both before and after occupying. If it were passed down, the
    // second call would put the blanket back to FRAMESET1 and the check below would fail.
    bed->setOccupied(true);
    bed->setFrameset("FRAMESET1");
    EXPECT_EQ(bed->findChildByKind(14)->currentFrameset()->name(), "OBSAZENE");
}

TEST_F(TestWard, BlanketSkinFollowsTheBlanketsFramesetByIndex) {
    loadTestWard();
    for (CMapEntity_PostelClass* bed : beds()) {
        SCOPED_TRACE(bed->name());
        auto* blanket = dynamic_cast<CMapEntity_PostelPrikryvkaClass*>(bed->findChildByKind(14));
        ASSERT_NE(blanket, nullptr);
        // This model has a blanket without a skin, so a null skin is the expected result and the
        // remaining checks, which read through the pointer, are skipped.
        if (bed->name() == "POSTEL5C") {
            EXPECT_EQ(blanket->skin(), nullptr);
            continue;
        }
        ASSERT_NE(blanket->skin(), nullptr);
        bed->setOccupied(true);
        // The skin's frameset and height are read only after a frame has run with the bed
        // occupied.
        frame();
        EXPECT_EQ(blanket->skin()->currentFramesetIndex(), blanket->sprite()->currentFramesetIndex());
        EXPECT_EQ(blanket->skin()->currentFrameset()->name(), "OBSAZENE");
        // A search with rfind from position 0 can match only at the start of the name, so it tests
        // for a prefix. POSTEL3 and POSTEL3B get 40, the other beds 37.
        const int rise = bed->name().rfind("POSTEL3", 0) == 0 ? 40 : 37;
        EXPECT_EQ(blanket->skin()->y, static_cast<int32_t>(blanket->y()) - rise);
    }
}

// The rail writes the bed's number in the "bed" font, black, where the glyph's picture is opaque.
TEST_F(TestWard, RailShowsTheBedNumberInTheBedFont) {
    loadTestWard();
    CMapEntity_PostelClass* bed = beds().front(); // POSTEL1, number 1
    ASSERT_EQ(bed->bedNumber, 1);
    frame();
    const std::vector<uint32_t> pixels = screen();
    // The font is selected after the frame, so that currentFont() is the bed font here whatever
    // the drawing selected last.
    fonts()->selectFont("bed");
    std::vector<uint32_t> glyphs;
    ASSERT_TRUE(fonts()->currentFont()->picture()->readPixels(glyphs));
    const int pictureWidth = fonts()->currentFont()->picture()->width();
    const GlyphRecord& one = bedfont[0];
    ASSERT_EQ(one.character, '1');
    // The offsets 63 and 76 are the place of the number for this style; the table in
    // EveryRailWritesAtItsStylesPlace has the same pair for POSTEL1.
    const int left = static_cast<int>(bed->x()) + 63;
    const int top = static_cast<int>(bed->y()) + 76;
    int inked = 0;
    for (int y = one.y1; y <= one.y2; ++y)
        for (int x = one.x1; x <= one.x2; ++x) {
            // The top byte of a pixel is its alpha. Softer edge pixels mix with the rail behind
            // them and need not be dark, so only nearly opaque ones are compared.
            if ((glyphs[static_cast<size_t>(y) * pictureWidth + x] >> 24) < 250) continue;
            // Subtracting the rectangle's corner turns picture coordinates into screen
            // coordinates: the glyph's first pixel (x1, y1) lands on (left, top). The screen is
            // stored row by row, 800 pixels wide.
            const uint32_t p = pixels[static_cast<size_t>(top + y - one.y1) * 800 + left + x - one.x1];
            EXPECT_LT((p >> 16) & 0xFF, 40) << x << "," << y;
            EXPECT_LT((p >> 8) & 0xFF, 40) << x << "," << y;
            EXPECT_LT(p & 0xFF, 40) << x << "," << y;
            ++inked;
        }
    // The opaque core of the "1": its stem and flag, a column narrower than the rectangle.
    EXPECT_GE(inked, 8);
}

TEST_F(TestWard, RailAddsTheColourBonusInTheBedsColour) {
    loadTestWard();
    std::vector<CBitmapFont::GlyphDraw> drawn;
    // The recorder writes into a local vector by reference, so it must be removed before this test
    // ends. It is removed straight after the one frame, which keeps the record to a single drawing
    // of each text.
    CBitmapFont::setDrawRecorder([&](const CBitmapFont::GlyphDraw& g) { drawn.push_back(g); });
    CMapEntity_PostelClass* bed = beds()[3]; // POSTEL3B, number 4
    bed->setColourIndex(3);
    bed->colourChain = 3;
    frame();
    CBitmapFont::setDrawRecorder(nullptr);
    const int x = static_cast<int>(bed->x()), y = static_cast<int>(bed->y());
    auto at = [&](unsigned char c, int gx, int gy) {
        for (const CBitmapFont::GlyphDraw& g : drawn)
            if (g.character == c && g.x == gx && g.y == gy) return &g;
        // The cast gives both returns of the lambda the same type; a plain nullptr has a type of
        // its own and the return type could not be deduced.
        return static_cast<const CBitmapFont::GlyphDraw*>(nullptr);
    };
    const CBitmapFont::GlyphDraw* number = at('4', x + 61, y + 77);
    ASSERT_NE(number, nullptr);
    // Colour parts are not negative, so a sum of 0 means that all three are 0, which is black.
    EXPECT_EQ(number->r + number->g + number->b, 0.0f);
    const CBitmapFont::GlyphDraw* times = at('x', x + 80, y + 85);
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(times->r, 0.24f);
    EXPECT_EQ(times->g, 0.63f);
    EXPECT_EQ(times->b, 0.87f);
    // The other beds show only their numbers.
    size_t bonusTexts = 0;
    for (const CBitmapFont::GlyphDraw& g : drawn)
        bonusTexts += g.character == 'x';
    // Only this bed was given a colour chain, so a single x among all recorded glyphs shows that
    // the bonus is written for it alone.
    EXPECT_EQ(bonusTexts, 1u);
}

TEST_F(TestWard, BrokenWornBedPulsesCyanToWhiteAndTurnsWhiteWhenMended) {
    loadTestWard();
    CMapEntity_PostelClass* worn = beds()[4];
    CMapEntity_PostelClass* other = beds()[5];
    ASSERT_EQ(worn->name(), "POSTEL4");
    // Both beds are worn out alike. The second is a POSTEL4B, so a difference between them comes
    // from the model.
    worn->setDurability(0);
    other->setDurability(0);
    // Rising from 0 past 1 takes about 50 frames, then it swings between 0.3 and 1.
    float highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        frame();
        highest = std::max(highest, worn->red());
        // 0.02 a frame of 20 ms.
        if (i == 24) {
            // The index starts at 0, so i == 24 is the 25th frame: 25 times 0.02 gives 0.5.
            EXPECT_NEAR(worn->red(), 0.5f, 1e-4f);
        }
    }
    EXPECT_FLOAT_EQ(highest, 1.0f);
    float lowest = 1.0f;
    // From 1 down to 0.3 takes 35 frames of 0.02 and the way back another 35, so 100 frames
    // contain a full swing wherever it starts.
    for (int i = 0; i < 100; ++i) {
        frame();
        lowest = std::min(lowest, worn->red());
        // Type id 79 is this model's rail, which must carry the same red as the bed in every
        // frame. Green stays at 1, so only the missing red makes the bed cyan.
        EXPECT_EQ(worn->findChildByTypeId(79)->red(), worn->red());
        EXPECT_EQ(worn->green(), 1.0f);
    }
    EXPECT_FLOAT_EQ(lowest, 0.3f);
    // The other worn-out model shows no pulse.
    EXPECT_EQ(other->red(), 1.0f);
    worn->setDurability(100);
    // The colour is put right by the update, so a frame has to pass after the mending before it
    // can be read.
    frame();
    EXPECT_EQ(worn->red(), 1.0f);
    EXPECT_EQ(worn->findChildByTypeId(79)->red(), 1.0f);
}

// The skin keeps its own colours over the tinted blanket: its white pixels stay white on screen, while no
// bed colour is white.
TEST_F(TestWard, BlanketSkinIsDrawnUntinted) {
    loadTestWard();
    CMapEntity_PostelClass* bed = beds().front();
    bed->setColourIndex(1);
    frame();
    const std::vector<uint32_t> pixels = screen();
    KGraphic skin;
    ASSERT_TRUE(skin.loadPicture(KPaths::makeFilePath("data\\gfx\\spr_postel1prikryvka_skin.png")));
    std::vector<uint32_t> picture;
    ASSERT_TRUE(skin.readPixels(picture));
    const CMapEntity* blanket = bed->findChildByKind(14);
    // The skin is drawn 37 pixels above the blanket's position, so the picture's row 0 lies at
    // that height on the screen.
    const int left = static_cast<int>(blanket->x()), top = static_cast<int>(blanket->y()) - 37;
    int white = 0, shownWhite = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 112; ++x) {
            // Only pixels that are fully opaque and pure white count, since a tint would show on
            // them in at least one colour part.
            if (picture[static_cast<size_t>(y) * skin.width() + x] != 0xFFFFFFFF) continue;
            ++white;
            const uint32_t p = pixels[static_cast<size_t>(top + y) * 800 + left + x];
            // The limit of 245 rather than 255 leaves room for small rounding in drawing and
            // reading back.
            shownWhite += ((p >> 16) & 0xFF) > 245 && ((p >> 8) & 0xFF) > 245 && (p & 0xFF) > 245;
        }
    // Enough white pixels must exist in the picture first; with none, the share tested below would
    // say nothing.
    ASSERT_GT(white, 100);
    // The rail, drawn after the blanket, covers part of it.
    EXPECT_GT(shownWhite, white / 2);
}

// Every rail writes its number and its colour bonus at its own style's place: number black with the rail's
// alpha, bonus in the bed's colour; style 5c has no bonus and writes only while fully opaque.
TEST_F(TestWard, EveryRailWritesAtItsStylesPlace) {
    loadTestWard();
    struct Place {
        const char* bed;
        int numberX, numberY;
        int bonusX, bonusY; // -1: no bonus
    };
    const Place places[] = {
        {"POSTEL1", 63, 76, 80, 85},  {"POSTEL2", 63, 76, 80, 85},  {"POSTEL3", 61, 77, 80, 85},
        {"POSTEL3B", 61, 77, 80, 85}, {"POSTEL4", 61, 75, 80, 75},  {"POSTEL4B", 61, 75, 80, 75},
        {"POSTEL5", 62, 74, 80, 85},  {"POSTEL5B", 62, 74, 80, 85}, {"POSTEL5C", 57, 67, -1, -1},
    };
    const std::vector<CMapEntity_PostelClass*> found = beds();
    ASSERT_EQ(found.size(), std::size(places));
    for (CMapEntity_PostelClass* bed : found) {
        bed->setColourIndex(2);
        // Past 9, so that the bonus glyphs cannot be mistaken for a number.
        bed->colourChain = 4;
    }
    // Alpha -1 stands for no fading and is expected to draw at 1. The second pass at 0.5 separates
    // texts that follow the rail's alpha from those that do not.
    for (float alpha : {-1.0f, 0.5f}) {
        SCOPED_TRACE(alpha);
        for (CMapEntity_PostelClass* bed : found)
            bed->findChildByKind(34)->setAlpha(alpha, false);
        std::vector<CBitmapFont::GlyphDraw> drawn;
        CBitmapFont::setDrawRecorder([&](const CBitmapFont::GlyphDraw& g) { drawn.push_back(g); });
        frame();
        CBitmapFont::setDrawRecorder(nullptr);
        for (size_t i = 0; i < found.size(); ++i) {
            const Place& p = places[i];
            CMapEntity_PostelClass* bed = found[i];
            SCOPED_TRACE(p.bed);
            ASSERT_EQ(bed->name(), p.bed);
            const int x = static_cast<int>(bed->x()), y = static_cast<int>(bed->y());
            auto at = [&](unsigned char c, int gx, int gy) {
                int count = 0;
                const CBitmapFont::GlyphDraw* last = nullptr;
                for (const CBitmapFont::GlyphDraw& g : drawn)
                    if (g.character == c && g.x == gx && g.y == gy) {
                        ++count;
                        last = &g;
                    }
                // A glyph written twice at one spot would look right on screen but darker when
                // faded, so more than one hit counts as a failure.
                EXPECT_LE(count, 1);
                return last;
            };
            const CBitmapFont::GlyphDraw* number =
                at(static_cast<unsigned char>('0' + bed->bedNumber), x + p.numberX, y + p.numberY);
            // The missing bonus place also marks style 5c, the one style whose number disappears
            // as soon as the rail is not fully opaque.
            const bool onlyOpaque = p.bonusX < 0;
            if (onlyOpaque && alpha != -1.0f) {
                EXPECT_EQ(number, nullptr);
                continue;
            }
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->r + number->g + number->b, 0.0f);
            EXPECT_EQ(number->a, alpha == -1.0f ? 1.0f : alpha);
            const CBitmapFont::GlyphDraw* times =
                p.bonusX < 0 ? nullptr : at('x', x + p.bonusX, y + p.bonusY);
            if (p.bonusX < 0) {
                // With no bonus place to look at, the whole area of 200 by 100 pixels from the
                // bed's corner is searched for an x.
                for (const CBitmapFont::GlyphDraw& g : drawn)
                    EXPECT_FALSE(g.character == 'x' && g.x >= x && g.x < x + 200 && g.y >= y &&
                                 g.y < y + 100);
                continue;
            }
            ASSERT_NE(times, nullptr);
            EXPECT_EQ(times->r, 0.99f);
            EXPECT_EQ(times->b, 0.0f);
            // The bonus stays at alpha 1 in both passes, even where the rail and its number are at
            // 0.5.
            EXPECT_EQ(times->a, 1.0f);
        }
    }
}

// While a bed fades, a style 1 skin fades with its blanket; a style 4 skin stays fully opaque.
TEST_F(TestWard, FadingBedFadesTheSkinOfStyleOneButNotOfStyleFour) {
    loadTestWard();
    KGraphic skin;
    // The white pixels of this one picture serve as the places to look at for both beds compared
    // below, including the POSTEL4.
    ASSERT_TRUE(skin.loadPicture(KPaths::makeFilePath("data\\gfx\\spr_postel1prikryvka_skin.png")));
    std::vector<uint32_t> picture;
    ASSERT_TRUE(skin.readPixels(picture));
    for (CMapEntity_PostelClass* bed : beds())
        bed->setAlpha(0.5f, true);
    frame();
    const std::vector<uint32_t> pixels = screen();
    auto shownWhiteShare = [&](CMapEntity_PostelClass* bed) {
        const CMapEntity* blanket = bed->findChildByKind(14);
        const int left = static_cast<int>(blanket->x()), top = static_cast<int>(blanket->y()) - 37;
        int white = 0, shownWhite = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 112; ++x) {
                if (picture[static_cast<size_t>(y) * skin.width() + x] != 0xFFFFFFFF) continue;
                ++white;
                const uint32_t p = pixels[static_cast<size_t>(top + y) * 800 + left + x];
                shownWhite += ((p >> 16) & 0xFF) > 245 && ((p >> 8) & 0xFF) > 245 && (p & 0xFF) > 245;
            }
        // An ASSERT returns without a value and cannot be used in a lambda that returns a float,
        // so this is an EXPECT.
        EXPECT_GT(white, 100);
        return static_cast<float>(shownWhite) / static_cast<float>(white);
    };
    ASSERT_EQ(beds()[0]->name(), "POSTEL1");
    ASSERT_EQ(beds()[4]->name(), "POSTEL4");
    // White at half alpha over something darker falls below the limit of 245: over a grey of 128
    // it gives about 192. Few white places may therefore remain on the faded skin, while the
    // opaque one keeps more than half, the rest allowing for what covers it.
    EXPECT_LT(shownWhiteShare(beds()[0]), 0.1f);
    EXPECT_GT(shownWhiteShare(beds()[4]), 0.5f);
}
