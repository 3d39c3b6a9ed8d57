// The sprite inventory of the real data set, read with the game's own reader. The file cannot express the
// relations between sprites that the code relies on: overlays drawn at their body's frameset index, hands
// found by frameset name and holding by index, footprints beside the spots where the doctor stands, and
// the boxes through which the doctor reaches a patient in bed. These tests hold the inventory to them.
#include "support/Harness.h"

#include <engine/Sprite.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class SpriteInventory : public testing::Test {
protected:
    static void SetUpTestSuite() {
        sprites_ = new TSSpriteCollection("kolekce");
        sprites_->loadXml(testing_support::buildDir() + "/data/gfx/sprites.xml");
    }
    static void TearDownTestSuite() {
        delete sprites_;
        sprites_ = nullptr;
    }

    // nullptr (and a failure) when the file has no sprite of that name.
    static const TSSprite* sprite(const std::string& name) {
        const int32_t i = sprites_->indexOf(name);
        if (i < 0) {
            ADD_FAILURE() << "no sprite " << name;
            return nullptr;
        }
        return sprites_->at(static_cast<size_t>(i));
    }

    static TSSpriteCollection* sprites_;
};

TSSpriteCollection* SpriteInventory::sprites_ = nullptr;

struct Box {
    int x, y, w, h;
};

Box baseOf(const TSFrame& f) {
    return {f.baseX(), f.baseY(), f.baseWidth(), f.baseHeight()};
}

Box actionOf(const TSFrame& f) {
    return {f.actionX(), f.actionY(), f.actionWidth(), f.actionHeight()};
}

// The collision pass's test: inclusive pixel ranges, empty boxes touch nothing.
bool overlap(Box a, Box b) {
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return false;
    return a.x <= b.x + b.w - 1 && b.x <= a.x + a.w - 1 && a.y <= b.y + b.h - 1 && b.y <= a.y + a.h - 1;
}

Box at(Box b, int x, int y) {
    return {b.x + x, b.y + y, b.w, b.h};
}

std::vector<const TSFrame*> framesOf(const TSSprite& s) {
    std::vector<const TSFrame*> out;
    for (size_t i = 0; i < s.framesetCount(); ++i)
        for (size_t j = 0; j < s.framesetAt(i)->frameCount(); ++j)
            out.push_back(&s.framesetAt(i)->frameAt(j));
    return out;
}

const char* const kBodyKinds[] = {"MAN", "WOMAN", "BMAN", "BWOMAN", "DITE"};
const char* const kDoctors[] = {"PLAYER1",  "PLAYER2",  "PLAYER3",  "PLAYER4",  "PLAYER5",
                                "MPLAYER1", "MPLAYER2", "MPLAYER3", "MPLAYER4", "MPLAYER5"};

// ---------------------------------------------------------------------------------------------------------
// Overlays

// An overlay switches to its body's frameset index and frame every draw: every frameset of the body must be
// found at the same index of the overlay, with the same name and as many frames of the same size.
TEST_F(SpriteInventory, OverlaysMatchTheirBodyFramesetByFrameset) {
    struct Pair {
        std::string body, overlay;
        bool sameSize;
    };
    std::vector<Pair> pairs;
    for (const char* kind : kBodyKinds) {
        const std::string k = kind;
        pairs.push_back({k + "PYZAMO", k + "PYZAMO_SKIN", true});
        pairs.push_back({k + "PYZAMORUKA", k + "PYZAMORUKA_SKIN", true});
        // The arm and the body are changed together and the arm's skin follows the arm.
        pairs.push_back({k + "PYZAMO", k + "PYZAMORUKA", true});
    }
    // Street clothes share the skin of the pyjamas of the kind that draws them (two pairs of kinds cross).
    const std::vector<std::pair<std::string, std::string>> street = {
        {"NEMOCNEJ1", "MAN"},     {"PACIENT1", "MAN"},      {"PACIENT2", "WOMAN"},
        {"PACIENT3", "WOMAN"},    {"PACIENT4", "MAN"},      {"PACIENT5", "MAN"},
        {"PACIENT9", "MAN"},      {"PACIENT10", "WOMAN"},   {"PACIENT11", "MAN"},
        {"PACIENT12", "WOMAN"},   {"PACIENT13", "BWOMAN"},  {"PACIENTSTAROSTA", "WOMAN"},
        {"PACIENTSAMAN", "MAN"},  {"BLAZEN1", "MAN"},       {"BLAZEN2", "WOMAN"},
        {"BLAZEN3", "MAN"},       {"BLAZEN4", "WOMAN"},     {"BLAZENCELEBRITA", "MAN"},
        {"DITEPACIENT1", "DITE"}, {"DITEPACIENT2", "DITE"}, {"DITEPACIENT3", "DITE"},
        {"DITEPACIENT4", "DITE"}, {"DITEHELMUT", "DITE"}};
    for (const auto& [name, kind] : street)
        pairs.push_back({name, kind + "PYZAMO_SKIN", true});
    for (const char* body : kDoctors) {
        const std::string b = body;
        const std::string m = b[0] == 'M' ? "M" : "";
        const std::string stage = b.substr(b.size() - 1);
        pairs.push_back({b, m + "SHOES" + stage, true});
        pairs.push_back({b, m + "STETO" + stage, true});
    }
    // The blanket's skin follows the blanket by index; it is a strip of its own size.
    pairs.push_back({"POSTEL1PRIKRYVKA", "POSTEL1PRIKRYVKA_SKIN", false});
    pairs.push_back({"POSTEL3PRIKRYVKA", "POSTEL3PRIKRYVKA_SKIN", false});

    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.body + " / " + p.overlay);
        const TSSprite* body = sprite(p.body);
        const TSSprite* overlay = sprite(p.overlay);
        if (!body || !overlay) continue;
        ASSERT_GE(overlay->framesetCount(), body->framesetCount());
        for (size_t i = 0; i < body->framesetCount(); ++i) {
            const TSFrameset& b = *body->framesetAt(i);
            const TSFrameset& o = *overlay->framesetAt(i);
            EXPECT_EQ(o.name(), b.name()) << "frameset " << i;
            ASSERT_EQ(o.frameCount(), b.frameCount()) << b.name();
            if (!p.sameSize) continue;
            for (size_t j = 0; j < b.frameCount(); ++j) {
                EXPECT_EQ(o.frameAt(j).width(), b.frameAt(j).width()) << b.name() << " frame " << j;
                EXPECT_EQ(o.frameAt(j).height(), b.frameAt(j).height()) << b.name() << " frame " << j;
            }
        }
    }
}

// The hands take the doctor's frameset by name; the hold point goes by the hand's own frameset index, with
// index 3 the back view where the hands swap sides. The copy starts on "FRAMESET1" and the doctor hides
// his hands with "INVISIBLE".
TEST_F(SpriteInventory, HandsKnowEveryDoctorFramesetAndHoldByIndex) {
    const char* const ends[] = {"LEFTDOWN", "LEFTUP", "RIGHTDOWN", "RIGHTUP"};
    const char* const byIndex[] = {"DOWN", "LEFT", "RIGHT", "UP"};
    for (const char* doctor : kDoctors) {
        const TSSprite* body = sprite(doctor);
        if (!body) continue;
        for (const char* end : ends) {
            const std::string name = std::string(doctor) + end;
            SCOPED_TRACE(name);
            const TSSprite* hand = sprite(name);
            if (!hand) continue;
            std::vector<std::string> names;
            for (size_t i = 0; i < hand->framesetCount(); ++i)
                names.push_back(hand->framesetAt(i)->name());
            ASSERT_GE(names.size(), 4u);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(names[i], byIndex[i]);
            std::vector<std::string> needed = {"FRAMESET1", "INVISIBLE"};
            for (size_t i = 0; i < body->framesetCount(); ++i)
                needed.push_back(body->framesetAt(i)->name());
            for (const std::string& n : needed)
                EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << "missing " << n;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Footprints

// Cells a footprint blocks, as the level writes path penalties: from (x0 / 32) to ((x0 + w) / 32) inclusive,
// the cell holding the first pixel past the box included.
bool blocksCell(Box placed, int col, int row) {
    auto cellOf = [](int v) { return v / 32; }; // positions in these tests are never negative
    return col >= cellOf(placed.x) && col <= cellOf(placed.x + placed.w) && row >= cellOf(placed.y) &&
           row <= cellOf(placed.y + placed.h);
}

// The doctor walks to the cell that holds a blocking thing's use point and works there: wherever the thing
// stands, its own footprint must leave that cell free.
TEST_F(SpriteInventory, BlockingFurnitureLeavesItsUsePointCellFree) {
    struct Case {
        const char* sprite;
        int useX, useY;
    };
    const Case cases[] = {
        {"POSTEL1", 120, 100}, {"POSTEL2", 120, 100},  {"POSTEL3", 120, 100}, {"POSTEL3B", 120, 100},
        {"POSTEL4", 120, 100}, {"POSTEL4B", 120, 100}, {"POSTEL5", 120, 100}, {"POSTEL5B", 120, 100},
        {"POSTEL5C", 120, 90}, {"VOZIK", 40, 90},      {"VOZIK2", 40, 90},    {"VOZIK3", 40, 90},
        {"VOZIK4", 40, 90},    {"MEDDRINK", 30, 150},  {"ANTIV", 30, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        const TSSprite* s = sprite(c.sprite);
        if (!s) continue;
        for (const TSFrame* f : framesOf(*s)) {
            // Every placement relative to the cell grid.
            for (int ox = 0; ox < 32; ++ox)
                for (int oy = 0; oy < 32; ++oy) {
                    const int x = 320 + ox, y = 160 + oy;
                    const int col = (x + c.useX) / 32, row = (y + c.useY) / 32;
                    ASSERT_FALSE(blocksCell(at(baseOf(*f), x, y), col, row))
                        << f->name() << " placed at (" << x << ", " << y << ")";
                }
        }
    }
}

// A bed's glow carries the path-blocking flag with a cheaper penalty than the bed: wherever the bed stands,
// the glow must touch no map cell, or it could make a cell of the bed walkable.
TEST_F(SpriteInventory, BedGlowsWriteNoPenaltyAnywhere) {
    for (const char* name : {"POSTEL1AURA", "POSTEL3AURA", "POSTEL4AURA", "POSTEL4BAURA", "POSTEL5AURA",
                             "POSTEL5BAURA", "POSTEL5CAURA"}) {
        SCOPED_TRACE(name);
        const TSSprite* s = sprite(name);
        if (!s) continue;
        for (const TSFrame* f : framesOf(*s)) {
            // Integer division toward zero: a box must end a whole cell left of and above the playfield.
            EXPECT_LE(800 + f->baseX() + f->baseWidth(), -32);
            EXPECT_LE(600 + f->baseY() + f->baseHeight(), -32);
        }
    }
}

// The doctor walks with his feet point (the centre of his base box) to cell centres and stops when his base
// box touches a blocked cell: the feet must not move between frames, and a doctor standing on a cell centre
// must touch that cell alone.
TEST_F(SpriteInventory, DoctorStandsOnOneCellWithSteadyFeet) {
    for (const char* doctor : kDoctors) {
        SCOPED_TRACE(doctor);
        const TSSprite* s = sprite(doctor);
        if (!s) continue;
        const TSFrame& first = s->framesetAt(0)->frameAt(0);
        const int feetX = first.baseX() + first.baseWidth() / 2;
        const int feetY = first.baseY() + first.baseHeight() / 2;
        for (const TSFrame* f : framesOf(*s)) {
            EXPECT_EQ(f->baseX() + f->baseWidth() / 2, feetX) << f->name();
            EXPECT_EQ(f->baseY() + f->baseHeight() / 2, feetY) << f->name();
            // Feet on the centre of cell (10, 5).
            const Box placed = at(baseOf(*f), 10 * 32 + 16 - feetX, 5 * 32 + 16 - feetY);
            EXPECT_EQ(placed.x / 32, 10);
            EXPECT_EQ((placed.x + placed.w) / 32, 10);
            EXPECT_EQ(placed.y / 32, 5);
            EXPECT_EQ((placed.y + placed.h) / 32, 5);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Reach

// Standing at a bed's use point the doctor examines, treats and cashes the patient lying in it and strips
// the bed: his action box must touch the bed's and that of a patient of any body kind lying at bed + (38, y),
// in every frameset a patient shows in bed.
TEST_F(SpriteInventory, DoctorAtTheUsePointTouchesTheBedAndItsPatient) {
    const TSSprite* doctor = sprite("PLAYER1");
    if (!doctor) return;
    const TSFrame& standing = doctor->framesetAt(0)->frameAt(0);
    const int feetX = standing.baseX() + standing.baseWidth() / 2;
    const int feetY = standing.baseY() + standing.baseHeight() / 2;
    const char* const inBed[] = {"LYING", "DRINKING",  "EXITING_GOOD", "EXITING_BAD",
                                 "ILL1",  "GIVEMONEY", "ILIKEYOU"};
    struct Bed {
        const char* sprite;
        int useX, useY;
    };
    for (const Bed& bed : {Bed{"POSTEL1", 120, 100}, Bed{"POSTEL4", 120, 100}, Bed{"POSTEL5C", 120, 90}}) {
        const TSSprite* b = sprite(bed.sprite);
        if (!b) continue;
        const int bedX = 100, bedY = 200;
        // Anywhere within reach of the use point: the doctor stops once his feet are closer than 16 pixels.
        for (int dx : {-15, 0, 15})
            for (int dy : {-15, 0, 15}) {
                const Box reach =
                    at(actionOf(standing), bedX + bed.useX + dx - feetX, bedY + bed.useY + dy - feetY);
                SCOPED_TRACE(std::string(bed.sprite) + " offset " + std::to_string(dx) + "," +
                             std::to_string(dy));
                EXPECT_TRUE(overlap(reach, at(actionOf(b->framesetAt(0)->frameAt(0)), bedX, bedY)));
                for (const char* kind : kBodyKinds) {
                    const TSSprite* body = sprite(std::string(kind) + "PYZAMO");
                    if (!body) continue;
                    const int lyingY = std::string(kind) == "DITE" ? -7 : -10;
                    for (size_t i = 0; i < body->framesetCount(); ++i) {
                        const TSFrameset& fs = *body->framesetAt(i);
                        if (std::find(std::begin(inBed), std::end(inBed), fs.name()) == std::end(inBed))
                            continue;
                        EXPECT_TRUE(overlap(reach, at(actionOf(fs.frameAt(0)), bedX + 38, bedY + lyingY)))
                            << kind << " " << fs.name();
                    }
                }
            }
    }
}

} // namespace
