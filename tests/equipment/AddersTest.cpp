// Adders and deadders of a level's entities file: the fade in, the pulse and the live entities at the
// adder's place with their sounds (a bed keeping its colour and number), the fade out, the pause, and
// references to the entities that leave with them.
#include "TestWard.h"

#include <core/Colours.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <equipment/Adders.h>
#include <equipment/Decorations.h>
#include <ward/Bacily.h>

#include <algorithm>
#include <set>

namespace {

class Adders : public TestWard {
protected:
    void SetUp() override {
        TestWard::SetUp();
        captureSounds();
    }

    CMapEntity* adder() const { return first<CMapEntity_Adder>(); }
    CMapEntity* deadder() const { return first<CMapEntity_DeAdder>(); }
    template <class T> T* control(CMapEntity* e) const {
        return dynamic_cast<T*>(e ? e->controller() : nullptr);
    }
    // The listed top-level entities of that name (a preview is listed too, but lies in its adder).
    std::vector<CMapEntity*> live(const std::string& name) const {
        std::vector<CMapEntity*> found;
        for (CMapEntity* e : app.level()->entities()->entities())
            if (e->name() == name && !e->container()) found.push_back(e);
        return found;
    }
    // Frames until the adder has shown its previews fully.
    int framesUntilShown() {
        int n = 0;
        do {
            frame();
            ++n;
        } while (!control<CAdderController>(adder())->shown && n < 1000);
        return n;
    }
};

const char* const kThree = "<adder x=\"300\" y=\"200\">"
                           "<adderentity name=\"CLINIC1UPGRADE1\"/>"
                           "<adderentity name=\"PLANT1\"/>"
                           "<adderentity name=\"CLINIC2UPGRADE3\"/>"
                           "</adder>";

} // namespace

TEST_F(Adders, FadeInThenLiveEntitiesAtTheAdderPlaceWithOneSoundEach) {
    loadOwnLevel(kThree, nullptr);
    CMapEntity* a = adder();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->contentCount(), 4u);
    CMapEntity* plant = a->contentAt(2);

    // The first frame binds the controller (all clear) and takes the first step.
    frame();
    EXPECT_FLOAT_EQ(plant->alpha(), 0.0f);
    EXPECT_NEAR(control<CAdderController>(a)->alpha, 0.006f, 1e-6);
    for (int i = 0; i < 49; ++i)
        frame();
    EXPECT_NEAR(plant->alpha(), 0.294f, 1e-4);
    // The previews keep their own depth; the adder takes the last one's, and nothing of it can be clicked.
    EXPECT_EQ(a->depth(), a->contentAt(3)->depth());
    for (size_t i = 0; i < a->contentCount(); ++i) {
        EXPECT_EQ(a->contentAt(i)->currentFrame()->actionWidth(), 0);
        EXPECT_EQ(a->contentAt(i)->currentFrame()->actionHeight(), 0);
    }

    // About 167 updates, whatever they last; then exactly opaque, and the first preview pulses.
    const int shownAt = 50 + framesUntilShown();
    EXPECT_EQ(shownAt, 167);
    EXPECT_FLOAT_EQ(control<CAdderController>(a)->alpha, 1.0f);
    frame();
    EXPECT_FLOAT_EQ(plant->alpha(), 1.0f);
    EXPECT_GT(a->contentAt(1)->highlight(), 0.0f);
    EXPECT_FLOAT_EQ(plant->highlight(), 0.0f);

    // 2000 ms of game time after being shown, in one frame: three live entities at the adder's place, a sound
    // each, and the adder goes with its previews.
    for (int i = 0; i < 98; ++i)
        frame();
    EXPECT_TRUE(live("PLANT1").empty());
    EXPECT_TRUE(sounds.empty());
    frame();
    EXPECT_EQ(adder(), nullptr);
    EXPECT_EQ(sounds, (std::vector<std::string>{"NEWUPGRADE", "NEWUPGRADE", "NEWUPGRADE"}));
    for (const char* name : {"CLINIC1UPGRADE1", "PLANT1", "CLINIC2UPGRADE3"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(live(name).size(), 1u);
        EXPECT_FLOAT_EQ(live(name)[0]->x(), 300.0f);
        EXPECT_FLOAT_EQ(live(name)[0]->y(), 200.0f);
        // Everything but the name comes from the prototype: drawn as set, clickable as drawn.
        EXPECT_FLOAT_EQ(live(name)[0]->alpha(), -1.0f);
    }
    EXPECT_GT(live("PLANT1")[0]->currentFrame()->actionWidth(), 0);
    // The live decoration gets its own controller at the next update.
    frame();
    EXPECT_NE(control<CClinic2Upgrade3Controller>(live("CLINIC2UPGRADE3")[0]), nullptr);
}

// Every ward decoration stands where the level file places it: as an entity of its own, and as a live
// entity at the place of the adder that held it.
TEST_F(Adders, TheTenDecorationsStandWhereTheLevelPlacesThem) {
    const struct {
        const char* name;
        uint16_t typeId;
    } decorations[] = {{"CLINIC1UPGRADE1", 65},  {"CLINIC1UPGRADE2", 66},  {"CLINIC1UPGRADE3", 268},
                       {"CLINIC2UPGRADE1", 174}, {"CLINIC2UPGRADE2", 175}, {"CLINIC2UPGRADE3", 176},
                       {"CLINIC3UPGRADE1", 177}, {"CLINIC3UPGRADE2", 178}, {"CLINIC3UPGRADE3", 281},
                       {"CLINIC4UPGRADE1", 183}};
    std::string entities, inAdder;
    int x = 20;
    for (const auto& d : decorations) {
        entities += entityXml(d.name, x, 400);
        inAdder += std::string("<adderentity name=\"") + d.name + "\"/>";
        x += 70;
    }
    loadOwnLevel(entities + "<adder x=\"300\" y=\"200\">" + inAdder + "</adder>", nullptr);
    framesUntilShown();
    for (int i = 0; i < 200 && adder(); ++i)
        frame();
    ASSERT_EQ(adder(), nullptr);

    x = 20;
    for (const auto& d : decorations) {
        SCOPED_TRACE(d.name);
        std::vector<CMapEntity*> found = live(d.name);
        ASSERT_EQ(found.size(), 2u);
        std::sort(found.begin(), found.end(), [](CMapEntity* a, CMapEntity* b) { return a->y() > b->y(); });
        EXPECT_FLOAT_EQ(found[0]->x(), static_cast<float>(x));
        EXPECT_FLOAT_EQ(found[0]->y(), 400.0f);
        EXPECT_FLOAT_EQ(found[1]->x(), 300.0f);
        EXPECT_FLOAT_EQ(found[1]->y(), 200.0f);
        for (CMapEntity* e : found)
            EXPECT_EQ(e->typeId(), d.typeId);
        x += 70;
    }
}

TEST_F(Adders, ALiveBedKeepsThePreviewColourAndNumber) {
    loadOwnLevel("<entity name=\"POSTEL1\" x=\"40\" y=\"96\"/>"
                 "<adder x=\"300\" y=\"96\"><adderentity name=\"POSTEL1\" postelcislo=\"7\"/></adder>",
                 "5");
    CMapEntity* a = adder();
    auto* preview = dynamic_cast<CMapEntity_PostelClass*>(a->contentAt(1));
    ASSERT_NE(preview, nullptr);
    preview->setColourIndex(4);
    framesUntilShown();
    for (int i = 0; i < 100 && adder(); ++i)
        frame();
    ASSERT_EQ(adder(), nullptr);
    std::vector<CMapEntity_PostelClass*> all = beds();
    ASSERT_EQ(all.size(), 2u);
    CMapEntity_PostelClass* bed = all[1];
    EXPECT_FLOAT_EQ(bed->x(), 300.0f);
    EXPECT_EQ(bed->bedNumber, 7);
    EXPECT_EQ(bed->colourIndex, 4);
    for (uint16_t kind : {14, 35}) {
        SCOPED_TRACE(kind);
        CMapEntity* part = bed->findChildByKind(kind);
        ASSERT_NE(part, bed);
        EXPECT_FLOAT_EQ(part->red(), colourTable[4].r);
        EXPECT_FLOAT_EQ(part->green(), colourTable[4].g);
        EXPECT_FLOAT_EQ(part->blue(), colourTable[4].b);
    }
    // The live bed blocks the doctor's path at once.
    EXPECT_TRUE(bed->blocksPath());
}

TEST_F(Adders, AnEmptyAdderGoesSilently2000msAfterItsFade) {
    loadOwnLevel("<adder x=\"300\" y=\"200\"/>", nullptr);
    const int shownAt = framesUntilShown();
    EXPECT_EQ(shownAt, 167);
    for (int i = 0; i < 99; ++i)
        frame();
    EXPECT_NE(adder(), nullptr);
    frame();
    EXPECT_EQ(adder(), nullptr);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(Adders, ALevelCompletedBannerSoundsAsAMapDot) {
    // The world map's banner is not built yet: a prop of its type id stands in for it.
    loadOwnLevel("<adder x=\"300\" y=\"200\"><adderentity name=\"PLANT1\"/><adderentity name=\"BALCONY\"/>"
                 "</adder>",
                 nullptr);
    adder()->contentAt(2)->setTypeId(201);
    framesUntilShown();
    for (int i = 0; i < 100 && adder(); ++i)
        frame();
    EXPECT_EQ(sounds, (std::vector<std::string>{"NEWUPGRADE", "MAP_DOT"}));
}

TEST_F(Adders, DeadderFadesOutAndGoesWithItsContents) {
    loadOwnLevel("<deadder x=\"300\" y=\"200\"><deadderentity name=\"PLANT1\"/>"
                 "<deadderentity name=\"KUKATKO\"/></deadder>"
                 "<entity name=\"BALCONY\" x=\"500\" y=\"100\" deadder=\"\"/>",
                 nullptr);
    CMapEntity* d = deadder();
    ASSERT_NE(d, nullptr);
    CMapEntity* plant = d->contentAt(1);
    frame();
    EXPECT_FLOAT_EQ(plant->alpha(), 1.0f);
    EXPECT_EQ(plant->currentFrame()->actionWidth(), 0);
    // The deadder takes the depth of its last content, so it is drawn where its contents were.
    EXPECT_EQ(d->depth(), 4);
    frame();
    EXPECT_NEAR(plant->alpha(), 0.98f, 1e-5);
    int frames = 2;
    while (deadder() && frames < 200) {
        frame();
        ++frames;
    }
    // From 1.0 by 0.02 an update: gone at about the 50th update.
    EXPECT_GE(frames, 50);
    EXPECT_LE(frames, 51);
    EXPECT_TRUE(live("PLANT1").empty());
    EXPECT_TRUE(live("KUKATKO").empty());
    EXPECT_TRUE(live("BALCONY").empty());
    for (CMapEntity* e : app.level()->entities()->entities())
        EXPECT_NE(e->name(), "PLANT1");
    EXPECT_TRUE(sounds.empty());
}

TEST_F(Adders, NeitherChangesWhileTheGameIsPaused) {
    loadOwnLevel(std::string(kThree) +
                     "<deadder x=\"100\" y=\"100\"><deadderentity name=\"PLANT1\"/></deadder>",
                 nullptr);
    CMapEntity* a = adder();
    EntityRef<CMapEntity> gone(deadder()->contentAt(1));
    for (int i = 0; i < 10; ++i)
        frame();
    const float fading = gone->alpha();
    const float showing = a->contentAt(1)->alpha();
    CGlobals::getInstance()->paused = true;
    for (int i = 0; i < 100; ++i)
        frame();
    ASSERT_TRUE(gone);
    EXPECT_FLOAT_EQ(gone->alpha(), fading);
    EXPECT_FLOAT_EQ(a->contentAt(1)->alpha(), showing);
    CGlobals::getInstance()->paused = false;

    // Shown, its reveal timer stands in a pause however long the clock runs.
    framesUntilShown();
    for (int i = 0; i < 10; ++i)
        frame();
    const float highlight = a->contentAt(1)->highlight();
    CGlobals::getInstance()->paused = true;
    for (int i = 0; i < 200; ++i)
        frame();
    EXPECT_EQ(adder(), a);
    EXPECT_FLOAT_EQ(a->contentAt(1)->highlight(), highlight);
    EXPECT_TRUE(sounds.empty());
    CGlobals::getInstance()->paused = false;
}

// Whatever keeps a bed (a germ, a medicine, a patient) reads none once an adder or a deadder has taken the
// bed away, and the level runs on.
TEST_F(Adders, ReferencesToBedsTakenAwayReadNone) {
    struct Case {
        const char* what;
        const char* elements;
        bool adder;
    } const cases[] = {
        {"adder preview",
         "<adder x=\"300\" y=\"96\"><adderentity name=\"POSTEL1\" postelcislo=\"2\"/></adder>", true},
        {"deadder bed", "<deadder x=\"300\" y=\"96\"><deadderentity name=\"POSTEL1\"/></deadder>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadOwnLevel(std::string("<entity name=\"POSTEL1\" x=\"40\" y=\"96\"/>") + c.elements, "2");
        CMapEntity* holder = c.adder ? adder() : deadder();
        ASSERT_NE(holder, nullptr);
        auto* bed = dynamic_cast<CMapEntity_PostelClass*>(holder->contentAt(1));
        ASSERT_NE(bed, nullptr);
        EntityRef<CMapEntity> kept(bed);
        EntityRef<CMapEntity> blanket(bed->findChildByKind(14));
        for (int i = 0; i < 400 && (adder() || deadder()); ++i)
            frame();
        EXPECT_EQ(kept.get(), nullptr);
        EXPECT_EQ(blanket.get(), nullptr);
        for (int i = 0; i < 10; ++i)
            frame();
        EXPECT_EQ(beds().size(), c.adder ? 2u : 1u);
    }
}

// A germ that chose a bed a deadder then takes away treats it as an empty bed: it stays its time, harms
// nobody and chooses again.
TEST_F(Adders, AGermAtABedTakenAwayMovesOn) {
    loadOwnLevel("<deadder x=\"300\" y=\"96\"><deadderentity name=\"POSTEL1\"/></deadder>", "2");
    CMapEntity* bed = deadder()->contentAt(1);
    auto* germ = dynamic_cast<CMapEntity_Bacily*>(
        CMapEntitiesFactory::getInstance()->createEntity("BACILY").release());
    ASSERT_NE(germ, nullptr);
    germ->setPosition(320, 60);
    app.level()->entities()->addEntity(germ);
    EntityRef<CMapEntity> kept(germ);
    for (int i = 0; i < 20 && germ->state == CMapEntity_Bacily::ChoosingBed; ++i)
        frame();
    auto* control = dynamic_cast<CBacilyController*>(germ->controller());
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->bed(), bed);
    for (int i = 0; i < 400; ++i)
        frame();
    ASSERT_TRUE(kept);
    EXPECT_EQ(deadder(), nullptr);
    EXPECT_EQ(control->bed(), nullptr);
    EXPECT_EQ(germ->state, CMapEntity_Bacily::ChoosingBed);
}

TEST_F(Adders, TheParentsDecorationPulsesOncePerRequest) {
    loadOwnLevel("<entity name=\"CLINIC2UPGRADE3\" x=\"300\" y=\"200\"/>", nullptr);
    frame();
    auto* decoration = first<CMapEntity_Clinic2Upgrade3>();
    ASSERT_NE(decoration, nullptr);
    frame();
    EXPECT_FLOAT_EQ(decoration->highlight(), 0.0f);

    decoration->pulseRequest = 1;
    frame();
    EXPECT_EQ(decoration->pulseRequest, 0);
    EXPECT_NEAR(decoration->highlight(), 0.1f, 1e-5);
    for (int i = 0; i < 12; ++i)
        frame();
    // Up to 1.0 and back down.
    EXPECT_LT(decoration->highlight(), 0.95f);
    // A second request during the pulse starts it again from its rising phase.
    const float falling = decoration->highlight();
    decoration->pulseRequest = 1;
    frame();
    EXPECT_NEAR(decoration->highlight(), falling + 0.1f, 1e-5);
    for (int i = 0; i < 40; ++i)
        frame();
    EXPECT_FLOAT_EQ(decoration->highlight(), 0.0f);
}

// Nothing of the adders, deadders and effects outlives its work: when the day's summary opens, the level
// holds what its file placed, with the adder's entities in place of the adder and the deadder gone.
TEST_F(Adders, NothingIsLeftBehindWhenTheDayEnds) {
    writeProgramFolder(program, {LevelSpec("menu"), LevelSpec("ward")});
    program.write("data/maps/medium/ward_defs.xml", "<leveldef><level tiledef=\"tiles.xml\" name=\"Day 3\" "
                                                    "time=\"6000\" moneyLimit=\"1000\" expertMoney=\"2000\"/>"
                                                    "</leveldef>\n");
    program.write("data/maps/medium/ward_entities.xml",
                  "<mapEntities><entity name=\"KURZOR\" x=\"400\" y=\"500\"/>"
                  "<entity name=\"NOTES\" x=\"600\" y=\"0\"/>"
                  "<entity name=\"PLANT1\" x=\"500\" y=\"100\" deadder=\"\"/>"
                  "<adder x=\"100\" y=\"100\"><adderentity name=\"CLINIC1UPGRADE1\"/>"
                  "<adderentity name=\"POSTEL1\" postelcislo=\"4\"/></adder></mapEntities>\n");
    KPaths::setModulePath(program.path());
    app.startNewGame();
    goTo(1);
    KPaths::setModulePath(testing_support::buildDir());
    auto names = [this] {
        std::multiset<std::string> found;
        for (CMapEntity* e : app.level()->entities()->entities())
            if (!e->container()) found.insert(e->name());
        return found;
    };
    // The first frame lets the level drop what it only loaded to have its pictures ready.
    frame();
    std::multiset<std::string> expected = names();
    expected.erase("ADDER");
    expected.erase("DEADDER");
    expected.insert({"CLINIC1UPGRADE1", "POSTEL1", "CLOSED", "SUMMARYWINDOW"});

    for (const char* name : {"NAPISCURED", "NAPISLOST", "SRDCE", "MODRESRDCE", "STARPARTICLE",
                             "REDSTARPARTICLE", "WHITEPARTICLE", "PRACH", "Z"}) {
        CMapEntity* e = CMapEntitiesFactory::getInstance()->createEntity(name).release();
        e->setPosition(300, 300);
        app.level()->entities()->addEntity(e);
    }
    int frames = 0;
    auto summaryOpen = [this] {
        for (CMapEntity* e : app.level()->entities()->entities())
            if (e->name() == "SUMMARYWINDOW") return true;
        return false;
    };
    while (!summaryOpen() && frames < 3000) {
        frame();
        ++frames;
    }
    ASSERT_TRUE(summaryOpen());
    EXPECT_EQ(names(), expected);
}
