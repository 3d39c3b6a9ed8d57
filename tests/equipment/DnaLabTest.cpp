// The DNA lab: the stages of dishes, the pieces in the field, dragging a piece onto a dish, the clock and the
// summary that pays the grant.
#include "TestWard.h"

#include <KClock.h>
#include <core/BitmapFont.h>
#include <core/Colours.h>
#include <core/Options.h>
#include <equipment/DnaLab.h>
#include <equipment/DnaLabEnd.h>
#include <equipment/Kurzor.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

// The dish set stands 40 pixels down, so the tests add 40 to the height of each dish slot. Tests
// that need a lab without the generator or without the dish set pass their own entities to loadLab
// instead.
const std::string kLabEntities = entityXml("MISKASET", 0, 40) + entityXml("DNAGENERATOR", 0, 0) +
                                 entityXml("MINIGAMEOVER", 760, 540) + entityXml("KURZOR2", 400, 300);

std::string levelLogPath() {
    return KPaths::makeFilePath(userFilePath("levellog.txt"));
}

// The result of readAll is not looked at, so a missing file is not reported here. A test that must
// know whether the log was written at all asks KFile::exists.
std::string levelLog() {
    std::string bytes;
    KFile::readAll(levelLogPath(), bytes);
    return bytes;
}

// The record as the summary must write it: it opens with its own line break and ends without one,
// so records join up in the file with nothing added between them. For ("LAB 2", 1800) the middle
// line reads "MINIGAME LAB 2 SCORE : 1800".
std::string labRecord(const std::string& level, int total) {
    const std::string dashes(66, '-');
    return "\r\n" + dashes + "\r\nMINIGAME " + level + " SCORE : " + std::to_string(total) + "\r\n" + dashes;
}

// Loads a lab level and plays it frame by frame, either with real drags of the mouse or by setting
// the counts of the dishes directly. The usual path is loadLab, then completeStage for each strand
// wanted, then shortenClock, runUntilSummary and popIn, after which nextLine brings the summary's
// lines one at a time. Pointers to entities hold only until a frame or a drop removes the entity,
// so tests that outlive one keep an EntityRef.
class DnaLab : public TestWard {
protected:
    void SetUp() override {
        TestWard::SetUp();
        // The lab appends to this log, so a record left by an earlier run would spoil the tests
        // that compare the whole file.
        KFile::remove(levelLogPath());
    }
    void TearDown() override {
        KFile::remove(levelLogPath());
        TestWard::TearDown();
    }
    // The lab level of that name, its controllers bound (the first stage set out and the field filled).
    void loadLab(const std::string& name, const std::string& entities = kLabEntities) {
        // The lab is the second entry of the list, which is why index 1 is entered below.
        startGame({LevelSpec("menu"), LevelSpec(name, 0, false, entities)});
        goTo(1);
        KPaths::setModulePath(testing_support::buildDir());
        // A failed ASSERT leaves only this helper; the calling test carries on after it.
        ASSERT_EQ(levelName(), name);
        frame();
    }
    // Live entities of type T or derived from it, in the order of the level's list. Dead ones can
    // still be listed until they are swept, so they are skipped here. Some tests rely on the
    // order: the newest entity comes last.
    template <class T> std::vector<T*> all() const {
        std::vector<T*> found;
        for (CMapEntity* e : app.level()->entities()->entities())
            if (auto* t = dynamic_cast<T*>(e); t && !e->isDead()) found.push_back(t);
        return found;
    }
    // A piece inside a dish, be it the order or a served one, has a container; a drifting piece
    // has none. Without this filter the counts of the field would include the orders.
    std::vector<CMapEntity_DNA*> fieldPieces() const {
        std::vector<CMapEntity_DNA*> pieces = all<CMapEntity_DNA>();
        std::erase_if(pieces, [](CMapEntity_DNA* p) { return p->container() != nullptr; });
        return pieces;
    }
    std::vector<CMapEntity_Miska*> dishes() const { return all<CMapEntity_Miska>(); }
    // Null when the level has no dish set. The tests that read strands through it without a check
    // all load one.
    CMiskaSetController* setController() const {
        CMapEntity* set = first<CMapEntity_MiskaSet>();
        return set ? dynamic_cast<CMiskaSetController*>(set->controller()) : nullptr;
    }
    CDNAGeneratorController* generator() const {
        return CDNAGeneratorController::of(app.level()->entities());
    }
    CMapEntity_MiniGameSummaryWindow* summary() const { return first<CMapEntity_MiniGameSummaryWindow>(); }
    CMapEntity_MiniGameSummarySesit* notebook() const { return first<CMapEntity_MiniGameSummarySesit>(); }

    // Every field piece stands still in the bottom right corner, out of the way of the drags.
    void parkPieces() {
        for (CMapEntity_DNA* p : fieldPieces()) {
            // Without speed the pieces stay put, and (640, 420) lies within the field (330 to 670
            // across, 0 to 460 down), so they neither bounce nor wrap and the count of the field
            // changes only through what the test does.
            p->velocityX = p->velocityY = p->spin = 0;
            p->setPosition(640, 420);
        }
    }
    // A still field piece of that colour and shape at (x, y), at full size.
    CMapEntity_DNA* pieceAt(float x, float y, int colour, int shape) {
        // Changes the first loose piece rather than making one, so the count of the field stays
        // the same. Its speed is left as it is: call parkPieces first if it has to stand still,
        // and set a velocity afterwards if it has to move.
        CMapEntity_DNA* p = fieldPieces().front();
        p->setColourIndex(colour);
        p->setShape(shape);
        p->setPieceScale(1.0f);
        p->setPosition(x, y);
        return p;
    }
    // Drags the piece from its centre to the centre of the target box and lets go there.
    void drag(CMapEntity* piece, int toX, int toY) {
        int x = 0, y = 0;
        // The order matters: the mouse must be over the piece before the press for the cursor to
        // take hold of it, and over the target before the release, since the drop counts where the
        // mouse is.
        centreOf(piece, x, y);
        mouseTo(x, y);
        button(true, 2);
        mouseTo(toX, toY);
        button(false, 2);
    }
    void dragOnto(CMapEntity* piece, CMapEntity* dish) {
        int x = 0, y = 0;
        centreOf(dish, x, y);
        drag(piece, x, y);
    }
    // Fills every dish of the stage and runs frames until the next stage stands; the frames the change took.
    int completeStage() {
        // Sets the counts directly instead of dragging pieces, so the field is not touched and no
        // matching piece has to be found.
        for (CMapEntity_Miska* d : dishes())
            d->count = 1;
        // The next stage is recognised by its dishes: at least one stands and none of them is in
        // this list. An empty moment between two stages therefore does not count as the new stage.
        std::vector<CMapEntity_Miska*> old = dishes();
        for (int n = 1; n < 400; ++n) {
            frame();
            std::vector<CMapEntity_Miska*> now = dishes();
            if (!now.empty() && std::none_of(now.begin(), now.end(), [&](CMapEntity_Miska* d) {
                    return std::find(old.begin(), old.end(), d) != old.end();
                })) {
                // The new dishes turn opaque as they are bound, and the lab clock runs again.
                frame();
                // The two settling frames are not part of the returned number, which covers the
                // change alone.
                frame();
                return n;
            }
        }
        // This failure does not stop the test by itself; the -1 makes the caller's
        // ASSERT_GT(completeStage(), 0) do so.
        ADD_FAILURE() << "the next stage never came";
        return -1;
    }
    // The lab's clock ends after ms of play.
    void shortenClock(int32_t ms) {
        // The new duration takes effect through init(), which starts the countdown afresh. The
        // level must contain a MINIGAMEOVER entity.
        auto* clock = first<CMapEntity_MiniGameOver>();
        clock->duration = ms;
        clock->controller()->init();
    }
    // Runs frames until the summary window has appeared (at most n).
    bool runUntilSummary(int n) {
        // Stops at the frame that brings the summary, and runs none if it already stands. Tests
        // also use it the other way round, expecting false, to show that the summary has not come
        // too early.
        for (int i = 0; i < n && !summary(); ++i)
            frame();
        return summary() != nullptr;
    }
    // The summary stands: popped in, the game paused.
    void popIn() {
        // The pause is the sign that the notebook has reached full size; twelve frames are the
        // most it may take.
        for (int i = 0; i < 12 && !CGlobals::getInstance()->paused; ++i)
            frame();
        ASSERT_TRUE(CGlobals::getInstance()->paused);
    }
    // Hands a bare left press to the level, without moving the mouse and without running a frame.
    // The tests run a frame afterwards before they look at what the click did.
    void click() {
        InputEventRecord e;
        e.type = K_EVENT_MOUSEDOWN;
        e.button = K_BUTTON_LEFT;
        app.level()->handleEvent(e);
    }
    // One second of real time, then a frame: the summary's next line.
    void nextLine(testing_support::FakeClock& clock) {
        // The lines are timed by real time and not by frames, so the fake clock has to move before
        // the frame that looks at it. A frame alone adds no line.
        clock.advance(1000);
        frame();
    }
};

} // namespace

TEST_F(DnaLab, FirstStageFollowsTheLevelNameAndTheFieldIsFilled) {
    struct Case {
        const char* name;
        size_t dishes;
        int32_t value;
    };
    // The digit gives the number of dishes for LAB 1 to LAB 3, and a dish is worth 100 more with
    // each further dish: 200, 300, 400. "Lab 3" differs in case and "LAB 4" is beyond the range,
    // so both start with one dish like LAB 1.
    const Case cases[] = {
        {"LAB 1", 1, 200}, {"LAB 2", 2, 300}, {"LAB 3", 3, 400}, {"Lab 3", 1, 200}, {"LAB 4", 1, 200}};
    // Offsets from the dish set. No first stage has four dishes, so the last slot is not reached
    // here; EveryOrderOfAStageIsDifferentHoweverTheDrawsFall checks it.
    const float slots[4][2] = {{205, 68}, {167, 155}, {158, 239}, {200, 333}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadLab(c.name);
        std::vector<CMapEntity_Miska*> stage = dishes();
        ASSERT_EQ(stage.size(), c.dishes);
        // Pairs of colour and shape. Twins would collapse into one entry, so the size equals the
        // number of dishes only if the orders all differ.
        std::set<std::pair<int, int>> orders;
        for (size_t i = 0; i < stage.size(); ++i) {
            EXPECT_EQ(stage[i]->value, c.value);
            EXPECT_EQ(stage[i]->x(), slots[i][0]);
            EXPECT_EQ(stage[i]->y(), 40 + slots[i][1]);
            EXPECT_EQ(stage[i]->alpha(), 1.0f);
            CMapEntity_DNA* order = stage[i]->order();
            ASSERT_NE(order, nullptr);
            EXPECT_EQ(order->x(), stage[i]->x() - 7);
            EXPECT_EQ(order->y(), stage[i]->y() - 11);
            EXPECT_EQ(order->scale(), 0.75f);
            // With a touchable box of no width, the order is a picture of what is wanted and
            // cannot be picked up like a piece of the field.
            EXPECT_EQ(order->currentFrame()->actionBox().width, 0);
            EXPECT_EQ(order->sprite()->name(), "DNA" + std::to_string(order->shape));
            orders.insert({order->colourIndex, order->shape});
            // The dish writes its value at (80, 10) of its picture, in the colour of the piece it asks for.
            std::vector<CBitmapFont::GlyphDraw> written;
            CBitmapFont::setDrawRecorder([&](const CBitmapFont::GlyphDraw& g) { written.push_back(g); });
            stage[i]->drawOverlay(sharedGraphic);
            // The recorder is shared by all fonts and the lambda refers to the local vector, so it
            // is taken off before the ASSERT below can leave the test.
            CBitmapFont::setDrawRecorder(nullptr);
            ASSERT_FALSE(written.empty());
            EXPECT_EQ(written.front().x, static_cast<int>(stage[i]->x()) + 80);
            EXPECT_EQ(written.front().y, static_cast<int>(stage[i]->y()) + 10);
            EXPECT_FLOAT_EQ(written.front().g, miniGameColourTable[order->colourIndex].g);
        }
        EXPECT_EQ(orders.size(), c.dishes) << "two dishes of one stage ask for the same piece";
        ASSERT_EQ(generator()->orders.size(), c.dishes);

        std::vector<CMapEntity_DNA*> field = fieldPieces();
        EXPECT_EQ(field.size(), 70u);
        for (CMapEntity_DNA* p : field) {
            EXPECT_GE(p->shape, 1);
            EXPECT_LE(p->shape, 7);
            EXPECT_GE(p->colourIndex, 0);
            EXPECT_LE(p->colourIndex, 8);
            EXPECT_GE(p->scale(), 0.3f);
            EXPECT_LE(p->scale(), 1.0f);
            EXPECT_GE(p->velocityX, -1.0f);
            EXPECT_LE(p->velocityX, 0.9f);
            const ColourRGB& tint = miniGameColourTable[p->colourIndex];
            EXPECT_EQ(p->red(), tint.r);
            EXPECT_EQ(p->blue(), tint.b);
            // The touchable box shrinks with the picture about its centre (the pictures are 48 x 48).
            const FrameBox box = p->currentFrame()->actionBox();
            EXPECT_EQ(box.width, static_cast<int>(48 * p->scale()));
            // At scale 0.5 the box is 24 wide and starts at 24 - 12 = 12, so it spans 12 to 36
            // around the centre at 24. Both values are cut to whole pixels: at 0.3 the width 14.4
            // becomes 14 and the start 16.8 becomes 16.
            EXPECT_EQ(box.x, static_cast<int>(24 - 48 * p->scale() * 0.5f));
        }
        // Each case starts a new game, so the level goes first. The pointers in stage and field
        // must not be used after this.
        app.deleteLevelAndList();
    }
}

// Nine colours and seven shapes make 63 possible orders. If drawn evenly, four of them hold a twin
// in about 9 % of stages, so 200 stages should need a redraw some 18 times.
TEST_F(DnaLab, EveryOrderOfAStageIsDifferentHoweverTheDrawsFall) {
    // Many stages of four dishes: the redraw of an order already taken must happen, and never yield a twin.
    loadLab("LAB 3");
    CDNAGeneratorController* gen = generator();
    for (int stage = 0; stage < 200; ++stage) {
        // Here the level number is set directly, and 4 gives four dishes, although a level named
        // "LAB 4" starts with one.
        gen->labLevel = 4;
        gen->buildStage();
        std::set<std::pair<int, int>> orders;
        // The orders are read before the dishes are marked dead below, since they live inside the
        // dishes.
        for (const EntityRef<CMapEntity_DNA>& o : gen->orders)
            orders.insert({o->colourIndex, o->shape});
        ASSERT_EQ(orders.size(), 4u) << "stage " << stage;
        if (stage == 0) {
            // The fourth dish (the newest; the first stage's dishes still stand) has a slot of its own.
            const std::vector<CMapEntity_Miska*> all = dishes();
            // buildStage only adds dishes: the three set out on loading still stand beside the
            // four new ones.
            ASSERT_EQ(all.size(), 3u + 4u);
            EXPECT_EQ(all.back()->x(), 200);
            EXPECT_EQ(all.back()->y(), 40 + 333);
        }
        // Clears the ward for the next round, so that dishes and their orders do not pile up over
        // the 200 stages.
        for (CMapEntity* d : dishes())
            d->setDead();
        frame();
    }
}

TEST_F(DnaLab, CompletedStagesBecomeStrandsAndTheNextStageHasOneMoreDish) {
    struct Case {
        const char* name;
        // Each strand is the value of a dish followed by the number of dishes in the stage.
        std::vector<SStrand> strands;
    };
    // From LAB 3 both numbers reach their limits: 3 dishes of 400 lead to 4 of 500, and the stage
    // after that is again 4 of 500.
    const Case cases[] = {
        {"LAB 1", {{200, 1}, {300, 2}, {400, 3}}},
        {"LAB 3", {{400, 3}, {500, 4}, {500, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadLab(c.name);
        captureSounds();
        for (size_t i = 0; i < c.strands.size(); ++i)
            ASSERT_GT(completeStage(), 0);
        EXPECT_EQ(setController()->strands(), c.strands);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "PERK_ACTIVATE"), 3);
        const SStrand& last = c.strands.back();
        // The same rule as for the strands, applied to the stage now standing: after {400, 3} it
        // has min(4, 4) dishes worth min(500, 500), and after {500, 4} nothing grows further.
        const size_t next = std::min<size_t>(last.dishes + 1, 4);
        ASSERT_EQ(dishes().size(), next);
        EXPECT_EQ(dishes().front()->value, std::min(last.value + 100, 500));
        app.deleteLevelAndList();
        sounds.clear();
    }
}

TEST_F(DnaLab, AFullStageFadesOutOverAHundredStepsAndCountsOnce) {
    loadLab("LAB 2");
    captureSounds();
    for (CMapEntity_Miska* d : dishes())
        d->count = 1;
    frame();
    ASSERT_EQ(setController()->strands().size(), 1u);
    // The pulse of the completed stage starts at once.
    EXPECT_GT(dishes().front()->highlight(), 0.0f);
    for (int i = 0; i < 90; ++i)
        frame();
    EXPECT_EQ(setController()->strands().size(), 1u) << "the fading stage was counted again";
    // A step takes off 0.01. One frame ran before the loop and 90 in it, so 1 - 0.91 = 0.09 is
    // left; the tolerance allows for one step more or less.
    EXPECT_NEAR(dishes().front()->alpha(), 0.09f, 0.011f);
    EXPECT_EQ(dishes().size(), 2u);
    // Brings the total to 103 frames, just past the hundred steps of the fade, so the three dishes
    // of the next stage must have replaced the two.
    for (int i = 0; i < 12; ++i)
        frame();
    ASSERT_EQ(dishes().size(), 3u);
    EXPECT_EQ(setController()->strands(), (std::vector<SStrand>{{300, 2}}));
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "PERK_ACTIVATE"), 1);
}

TEST_F(DnaLab, AStageWithAnEmptyDishIsNotComplete) {
    loadLab("LAB 3");
    std::vector<CMapEntity_Miska*> stage = dishes();
    // Only the middle dish stays empty, so a check that looked at the first or the last dish alone
    // would be caught.
    stage[0]->count = 1;
    stage[2]->count = 1;
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_TRUE(setController()->strands().empty());
    EXPECT_EQ(stage[0]->alpha(), 1.0f);
}

TEST_F(DnaLab, ADishSetWithoutAGeneratorNeverCompletes) {
    loadLab("LAB 1", entityXml("MISKASET", 0, 40) + entityXml("KURZOR2", 400, 300));
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_TRUE(setController()->strands().empty());
}

TEST_F(DnaLab, APieceDroppedOnItsDishIsServed) {
    loadLab("LAB 1");
    captureSounds();
    parkPieces();
    CMapEntity_Miska* dish = dishes().front();
    CMapEntity_DNA* order = dish->order();
    // Colour and shape are copied from the order, so the piece fits whichever order was drawn.
    CMapEntity_DNA* piece = pieceAt(450, 200, order->colourIndex, order->shape);
    // An unusual spin marks the piece: the copy found in the dish later must carry the same value.
    piece->spin = 0.4f;
    // The drop destroys the piece, after which the raw pointer is no longer valid; the reference
    // turns false and can still be asked.
    const EntityRef<CMapEntity> dropped(piece);
    const size_t before = fieldPieces().size();

    int x = 0, y = 0;
    centreOf(piece, x, y);
    mouseTo(x, y);
    button(true, 2);
    auto* cursor = first<CMapEntity_Kurzor2>();
    ASSERT_EQ(cursor->heldEntity.get(), piece);
    EXPECT_EQ(sounds, (std::vector<std::string>{"CLICK"}));
    // The piece hangs by the centre of its box from the mouse.
    mouseTo(300, 150);
    // At full size the box is 48 wide and high, so half of it, 24, lies on each side of the mouse:
    // the piece stands at (276, 126).
    EXPECT_EQ(piece->x(), 300 - 24);
    EXPECT_EQ(piece->y(), 150 - 24);
    centreOf(dish, x, y);
    mouseTo(x, y);
    button(false, 2);

    EXPECT_EQ(cursor->heldEntity.get(), nullptr);
    EXPECT_EQ(dish->count, 1);
    EXPECT_FALSE(dropped) << "the served piece stayed in the field";
    EXPECT_EQ(fieldPieces().size(), before + 1) << "a drop over a dish takes one piece and brings two";
    ASSERT_EQ(dish->contentCount(), 3u);
    // The served piece is a new entity appended to the dish's contents, not the dropped one, which
    // is gone by now. It takes over colour, shape and spin, but is shrunk and made untouchable
    // like the order.
    auto* received = dynamic_cast<CMapEntity_DNA*>(dish->contentAt(2));
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->colourIndex, order->colourIndex);
    EXPECT_EQ(received->shape, order->shape);
    EXPECT_EQ(received->spin, 0.4f);
    EXPECT_EQ(received->scale(), 0.75f);
    EXPECT_EQ(received->currentFrame()->actionBox().width, 0);
    EXPECT_EQ(received->x(), dish->x() + 27);
    EXPECT_EQ(received->y(), dish->y() + 17);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "EXIT"), 1);
    // The one dish of the first stage is served: the strand is recorded.
    EXPECT_EQ(setController()->strands(), (std::vector<SStrand>{{200, 1}}));
}

TEST_F(DnaLab, AWrongPieceOrAFullDishUsesThePieceUpAndChangesNothing) {
    struct Case {
        const char* what;
        int colourShift;
        int shapeShift;
        bool dishFull;
    };
    const Case cases[] = {
        {"another colour", 1, 0, false},
        {"another shape", 0, 1, false},
        {"the dish is served already", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // LAB 2 has two dishes, so filling the first one by hand in the last case does not
        // complete the stage, which would start the fade and upset the counts.
        loadLab("LAB 2");
        captureSounds();
        parkPieces();
        CMapEntity_Miska* dish = dishes().front();
        CMapEntity_DNA* order = dish->order();
        dish->count = c.dishFull ? 1 : 0;
        // Both shifts wrap round to stay in range: colour 8 becomes 0, and shape 7 becomes 7 % 7 +
        // 1 = 1, while shape 3 becomes 4.
        CMapEntity_DNA* piece = pieceAt(450, 200, (order->colourIndex + c.colourShift) % 9,
                                        c.shapeShift ? order->shape % 7 + 1 : order->shape);
        const size_t before = fieldPieces().size();
        const size_t contents = dish->contentCount();
        const EntityRef<CMapEntity> dropped(piece);
        dragOnto(piece, dish);
        EXPECT_EQ(dish->count, c.dishFull ? 1 : 0);
        EXPECT_EQ(dish->contentCount(), contents);
        EXPECT_FALSE(dropped);
        // The same exchange as for a served piece: the dropped one goes and two come. Only the
        // dish and the EXIT sound tell the two outcomes apart.
        EXPECT_EQ(fieldPieces().size(), before + 1);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "EXIT"), 0);
        app.deleteLevelAndList();
        sounds.clear();
    }
}

TEST_F(DnaLab, APieceDroppedBesideTheDishesDriftsOn) {
    loadLab("LAB 1");
    parkPieces();
    CMapEntity_DNA* piece = pieceAt(450, 200, 0, 1);
    // Set after parkPieces has cleared the speed. The piece must still have it after the drag,
    // which the last lines show by its step of 0.5 in one frame.
    piece->velocityX = 0.5f;
    const size_t before = fieldPieces().size();
    drag(piece, 500, 100);
    ASSERT_FALSE(piece->isDead());
    // No dish was hit, so no piece is used up and none is added.
    EXPECT_EQ(fieldPieces().size(), before);
    const float x = piece->x();
    frame();
    EXPECT_EQ(piece->x(), x + 0.5f);
}

TEST_F(DnaLab, AHeldPieceNeitherBouncesNorWraps) {
    loadLab("LAB 1");
    parkPieces();
    CMapEntity_DNA* piece = pieceAt(450, 200, 0, 1);
    const EntityRef<CMapEntity> held(piece);
    piece->velocityX = 0.5f;
    int x = 0, y = 0;
    centreOf(piece, x, y);
    mouseTo(x, y);
    button(true, 2);
    // Three frames left of the field: a bounce each frame would leave the velocity turned.
    mouseTo(100, 300, 4);
    // Held by its centre, the piece stands at x = 100 - 24 = 76, far to the left of the field's
    // side at 330.
    ASSERT_TRUE(held);
    EXPECT_EQ(piece->velocityX, 0.5f) << "bounced while held, left of the field";
    // Now the piece stands at y = 560 - 24 = 536, below the field's end at 460, where a loose
    // piece would have been replaced.
    mouseTo(500, 560, 3);
    ASSERT_TRUE(held) << "wrapped while held, below the field";
    // Let go down there: it wraps to the top on the next frame.
    button(false, 1);
    frame();
    // Wrapping replaces the piece with a new one, so the reference turning false shows that the
    // rule applies again once it is let go.
    EXPECT_FALSE(held);
}

TEST_F(DnaLab, PiecesBounceOffTheSidesAndWrapAtTheTopAndBottom) {
    struct Case {
        const char* what;
        float x, y, vx, vy;
        float vxAfter;
        bool wraps;
        float newY;
    };
    // A piece moves first and is checked afterwards, against 330 and 670 across and 0 and 460
    // down. From 330.5 a step of -1 leads to 329.5, past the side, and the speed turns; from 331
    // it leads to 330, on the edge, and the speed stays.
    const Case cases[] = {
        {"left side", 330.5f, 200, -1, 0, 1, false, 0},
        {"right side", 669.5f, 200, 1, 0, -1, false, 0},
        {"inside", 400, 200, -1, 0, -1, false, 0},
        {"top", 500, 0.5f, 0, -1, 0, true, 460},
        {"bottom", 500, 459.5f, 0, 1, 0, true, 0},
        // On a side's very edge a piece is still in the field: it turns only once past it.
        {"onto the left edge", 331, 200, -1, 0, -1, false, 0},
        {"onto the right edge", 669, 200, 1, 0, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadLab("LAB 1");
        parkPieces();
        CMapEntity_DNA* piece = pieceAt(c.x, c.y, 0, 1);
        piece->velocityX = c.vx;
        piece->velocityY = c.vy;
        const EntityRef<CMapEntity> ref(piece);
        // Taken before the frame, to tell the replacement from the pieces already there. The list
        // is used only to compare addresses, since a wrapped piece no longer exists afterwards.
        const std::vector<CMapEntity_DNA*> earlier = fieldPieces();
        frame();
        EXPECT_EQ(!ref, c.wraps);
        if (c.wraps) {
            std::vector<CMapEntity_DNA*> fresh = fieldPieces();
            std::erase_if(fresh, [&](CMapEntity_DNA* p) {
                return std::find(earlier.begin(), earlier.end(), p) != earlier.end();
            });
            ASSERT_EQ(fresh.size(), 1u);
            // The replacement keeps the x of the old piece and starts exactly at the opposite end;
            // it does not move in the frame that makes it.
            EXPECT_EQ(fresh[0]->x(), 500);
            EXPECT_EQ(fresh[0]->y(), c.newY);
            EXPECT_EQ(fieldPieces().size(), 70u);
        } else {
            ASSERT_TRUE(ref);
            EXPECT_EQ(piece->velocityX, c.vxAfter);
        }
        app.deleteLevelAndList();
    }
}

TEST_F(DnaLab, NewPiecesFavourTheCurrentOrders) {
    loadLab("LAB 3");
    CDNAGeneratorController* gen = generator();
    gen->labLevel = 4;
    gen->buildStage();
    std::set<std::pair<int, int>> orders;
    for (const EntityRef<CMapEntity_DNA>& o : gen->orders)
        orders.insert({o->colourIndex, o->shape});
    // New pieces join the end of the list and no frame runs in between, so those from this index
    // on are exactly the ones spawned by the loop.
    const size_t before = fieldPieces().size();
    for (int i = 0; i < 700; ++i)
        gen->spawn(-1, -1);
    std::vector<CMapEntity_DNA*> field = fieldPieces();
    // The chance that at least one of four orders comes up is 1 - (6/7)^4 = 0.46, or 322 of 700.
    // The limits of 245 and 420 lie more than five standard deviations away, so chance alone
    // should not fail the test.
    int matching = 0;
    for (size_t i = before; i < field.size(); ++i) {
        matching += orders.count({field[i]->colourIndex, field[i]->shape}) ? 1 : 0;
        EXPECT_GE(field[i]->x(), 332);
        EXPECT_LE(field[i]->x(), 668);
        EXPECT_LE(field[i]->y(), 452);
        // Spawned pieces drift mostly left and up.
        EXPECT_LE(field[i]->velocityX, 0.2f + 1e-6f);
    }
    // Four orders, each a 1-in-7 chance: about 46 % of the new pieces (6 % by pure chance).
    EXPECT_GT(matching, 700 * 35 / 100);
    EXPECT_LT(matching, 700 * 60 / 100);
}

TEST_F(DnaLab, ClockTextHasTwoDigitsEach) {
    // Part seconds are dropped and not rounded: 9999 ms still shows 9 seconds. 65000 ms is one
    // minute and 5 seconds.
    const std::pair<int32_t, const char*> cases[] = {{40000, "00:40"}, {5000, "00:05"},  {0, "00:00"},
                                                     {9999, "00:09"},  {10000, "00:10"}, {65000, "01:05"},
                                                     {600000, "10:00"}};
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(clockText(ms), text) << ms;
}

TEST_F(DnaLab, TheClockStandsWhileTheDishesChangeAndOpensTheSummaryWhenTimeIsUp) {
    loadLab("LAB 1");
    auto* clock = first<CMapEntity_MiniGameOver>();
    shortenClock(2000);
    for (int i = 0; i < 10; ++i)
        frame();
    const int32_t shown = clock->shownTime;
    // A frame is 20 ms and the first one after the restart takes nothing off, so ten frames leave
    // 2000 - 180 = 1820.
    EXPECT_EQ(shown, 2000 - 9 * 20);
    for (CMapEntity_Miska* d : dishes())
        d->count = 1;
    // The clock sees the fade begin on the next frame and stands from the one after.
    for (int i = 0; i < 3; ++i)
        frame();
    const int32_t frozenAt = clock->shownTime;
    // The fade is already under way and a few of its hundred steps are spent, hence the limit of
    // 90 below. Setting the counts again does not record the stage twice.
    const int fade = completeStage();
    ASSERT_GT(fade, 90);
    // Over the hundred frames of the change the clock moved by a frame at most.
    EXPECT_NEAR(clock->shownTime, frozenAt, 20) << "the fade counted as playing time";
    // The rest of the two seconds runs out, and not before.
    const int left = clock->shownTime / 20;
    for (int i = 0; i < left - 2; ++i)
        frame();
    EXPECT_EQ(summary(), nullptr);
    ASSERT_TRUE(runUntilSummary(5));
    EXPECT_EQ(summary()->x(), 260);
    EXPECT_EQ(summary()->y(), 80);
}

TEST_F(DnaLab, SummaryListsEachStrandASecondThenTheTotalAndPaysItOnAClick) {
    // Made before the level, so that the summary's timing runs on the fake clock from the start.
    testing_support::FakeClock realClock(1000000, 0);
    loadLab("LAB 2");
    ASSERT_GT(completeStage(), 0);
    ASSERT_GT(completeStage(), 0);
    ASSERT_EQ(setController()->strands(), (std::vector<SStrand>{{300, 2}, {400, 3}}));
    // Starting from 50 shows that the grant is added to the player's money and does not replace
    // it: 50 + 1800 = 1850 at the end.
    app.playerProgress()->setMoney(50);
    shortenClock(100);
    ASSERT_TRUE(runUntilSummary(10));
    frame();
    // Everything but the summary stops.
    EXPECT_FALSE(first<CMapEntity_MiskaSet>()->isActive());
    EXPECT_FALSE(first<CMapEntity_Kurzor2>()->isActive());
    EXPECT_TRUE(summary()->isActive());
    popIn();
    EXPECT_EQ(summary()->ready, 1);
    EXPECT_EQ(notebook()->scale(), 1.0f);
    ASSERT_TRUE(notebook()->left().empty());

    // A click before every strand is listed is not taken.
    click();
    nextLine(realClock);
    EXPECT_EQ(notebook()->left(), (std::vector<std::string>{"STRAND 2 x $300 = "}));
    EXPECT_EQ(notebook()->right(), (std::vector<std::string>{"$600"}));
    frame();
    EXPECT_EQ(notebook()->left().size(), 1u) << "a line came before its second was up";
    // The second tick lists the second strand; the third adds the blank line and the total
    // together. Three ticks thus give four lines.
    nextLine(realClock);
    nextLine(realClock);
    EXPECT_EQ(notebook()->left(),
              (std::vector<std::string>{"STRAND 2 x $300 = ", "STRAND 3 x $400 = ", "", "TOTAL GRANT"}));
    // Dishes times value: 2 x 300 = 600 and 3 x 400 = 1200, together 1800.
    EXPECT_EQ(notebook()->right(), (std::vector<std::string>{"$600", "$1200", "", "$1800"}));
    {
        // Written under the title 25 pixels apart: each label from 40 pixels in, each sum ending 250 in.
        std::map<int, int> labelFrom, sumFrom; // line height -> leftmost x
        const CBitmapFont* font = nullptr;
        int titleGlyphs = 0;
        CBitmapFont::setDrawRecorder([&](const CBitmapFont::GlyphDraw& g) {
            font = g.font;
            const int y = g.y - static_cast<int>(notebook()->y());
            // The title stands 90 pixels below the top of the notebook. Its glyphs are only
            // counted, so that they do not enter the rows compared below.
            if (y == 90) {
                ++titleGlyphs;
                return;
            }
            // Labels and sums share a height and are told apart by colour: the sums are written
            // with more red.
            auto& row = g.r > 0.5f ? sumFrom : labelFrom;
            // The first glyph of a row sets the value and later ones can only lower it, which
            // leaves the row's left end whatever the order of drawing.
            auto [at, fresh] = row.try_emplace(y, g.x);
            at->second = std::min(at->second, g.x);
        });
        notebook()->drawOverlay(sharedGraphic);
        CBitmapFont::setDrawRecorder(nullptr);
        ASSERT_TRUE(font);
        EXPECT_GT(titleGlyphs, 0);
        const int px = static_cast<int>(notebook()->x());
        std::map<int, int> labels, sums;
        // Rows stand at 130, 155, 180 and 205. The third is blank and draws no glyph, so it must
        // be missing from both maps.
        for (size_t i = 0; i < 4; ++i) {
            const std::string& label = notebook()->left()[i];
            const std::string& sum = notebook()->right()[i];
            const int y = 130 + 25 * static_cast<int>(i);
            if (!label.empty()) labels[y] = px + 40;
            // The sums are aligned on the right, so the left end depends on the width of the text;
            // it is measured with the font seen while drawing.
            if (!sum.empty()) sums[y] = px + 250 - font->getStringWidth(sum, 0);
        }
        EXPECT_EQ(labelFrom, labels);
        EXPECT_EQ(sumFrom, sums);
    }
    // The record is written when the total appears, before the click that pays it.
    EXPECT_EQ(levelLog(), labRecord("LAB 2", 1800));
    nextLine(realClock);
    EXPECT_EQ(notebook()->left().size(), 4u) << "later ticks add nothing";
    EXPECT_EQ(app.playerProgress()->money(), 50);
    EXPECT_FALSE(app.level()->isFinished());

    const EntityRef<CMapEntity> window(summary());
    click();
    frame();
    EXPECT_EQ(app.playerProgress()->money(), 1850);
    EXPECT_EQ(app.level()->money(), 0) << "the grant goes to the player, not to the level";
    EXPECT_TRUE(app.level()->isFinished());
    EXPECT_FALSE(CGlobals::getInstance()->paused);
    EXPECT_FALSE(window) << "the summary stayed";
    EXPECT_TRUE(first<CMapEntity_MiskaSet>()->isActive());
    EXPECT_EQ(levelLog(), labRecord("LAB 2", 1800)) << "one record per summary";
}

TEST_F(DnaLab, AClickAfterTheLastStrandBeforeTheTotalPaysWhatIsShownAndWritesNoRecord) {
    testing_support::FakeClock realClock(1000000, 0);
    loadLab("LAB 1");
    ASSERT_GT(completeStage(), 0);
    shortenClock(100);
    ASSERT_TRUE(runUntilSummary(10));
    popIn();
    nextLine(realClock);
    // LAB 1 gave one strand, so the list is complete after one tick while the total is still a
    // tick away. A click is accepted from here on.
    ASSERT_EQ(notebook()->left().size(), 1u);
    app.playerProgress()->setMoney(0);
    click();
    frame();
    EXPECT_EQ(app.playerProgress()->money(), 200);
    EXPECT_TRUE(app.level()->isFinished());
    // The record belongs to the line with the total, which was not reached, although the 200 were
    // paid.
    EXPECT_FALSE(KFile::exists(levelLogPath()));
}

TEST_F(DnaLab, WithoutStrandsTheSummaryShowsAZeroGrantAndAnEarlyClickLeavesTheLevelRunning) {
    testing_support::FakeClock realClock(1000000, 0);
    // No dish set: nothing to complete, and the summary reads no strands.
    loadLab("LAB 1", entityXml("DNAGENERATOR", 0, 0) + entityXml("MINIGAMEOVER", 760, 540) +
                         entityXml("KURZOR2", 400, 300));
    EXPECT_TRUE(dishes().empty());
    shortenClock(100);
    // A click while the notebook still pops in closes the summary, but the level goes on.
    ASSERT_TRUE(runUntilSummary(10));
    frame();
    // Sent before popIn, so the summary is not ready: it closes without paying or ending the
    // level.
    click();
    frame();
    EXPECT_EQ(summary(), nullptr);
    EXPECT_FALSE(app.level()->isFinished());
    EXPECT_FALSE(CGlobals::getInstance()->paused);

    // The clock, restarted when it fired, runs another period; this time the summary stands.
    ASSERT_FALSE(runUntilSummary(2));
    // The period of 100 ms is five frames long: two must be too few and three more enough.
    ASSERT_TRUE(runUntilSummary(3));
    frame();
    popIn();
    nextLine(realClock);
    // With no strand to list, the first tick goes straight to the blank line and the total.
    EXPECT_EQ(notebook()->left(), (std::vector<std::string>{"", "TOTAL GRANT"}));
    EXPECT_EQ(notebook()->right(), (std::vector<std::string>{"", "$0"}));
    EXPECT_EQ(levelLog(), labRecord("LAB 1", 0));
}

TEST_F(DnaLab, RecordsAreAppendedAndAnUnwritableLogDoesNotStopTheLab) {
    testing_support::FakeClock realClock(1000000, 0);
    // Text already in the file shows whether a record is added behind it or replaces it.
    ASSERT_TRUE(KFile::append(levelLogPath(), "older"));
    {
        // Writes to the log fail only while this object lives, so the second lab, after the block,
        // can write again.
        testing_support::FailingWrites failing("levellog.txt");
        loadLab("LAB 3");
        shortenClock(100);
        ASSERT_TRUE(runUntilSummary(10));
        popIn();
        nextLine(realClock);
        EXPECT_EQ(notebook()->left(), (std::vector<std::string>{"", "TOTAL GRANT"}));
        // One attempt for the one record: the failure is taken without a retry, and the click
        // below still ends the level.
        EXPECT_EQ(failing.failures(), 1);
        click();
        frame();
        EXPECT_TRUE(app.level()->isFinished());
        EXPECT_EQ(levelLog(), "older");
        app.deleteLevelAndList();
    }
    loadLab("LAB 3");
    shortenClock(100);
    ASSERT_TRUE(runUntilSummary(10));
    popIn();
    nextLine(realClock);
    // The failed record is not made up for later: only the second lab's record follows the earlier
    // text. No stage was completed, so its score is 0.
    EXPECT_EQ(levelLog(), "older" + labRecord("LAB 3", 0));
}
