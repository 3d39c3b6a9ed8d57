// The tutorial panel, the arrow, and the tips: what starts each tip, where its panel and arrows stand,
// what it does to the ward while it is up, and what ends it. The ward things a tip reads (patients, the
// doctor, the clown, the chair and its gauge) are made inert here, so the test alone sets what they show.
#include "equipment/TestWard.h"

#include <KInput.h>
#include <KMouse.h>
#include <core/PlayerProgress.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <equipment/Tlakomer.h>
#include <equipment/Zidle.h>
#include <screens/FeatureTips.h>
#include <screens/FirstDayTips.h>
#include <screens/MenuButton.h>
#include <screens/Sipka.h>
#include <screens/Tips.h>
#include <screens/Tutorial.h>
#include <ward/Doctor.h>
#include <ward/PacientClass.h>
#include <ward/PacientController.h>
#include <ward/Staff.h>
#include <ward/Visitors.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Care = CPacientController::Illness;

// Places a tip or its trigger in a ward of inert entities, sets by hand what the tip reads, and
// counts frames until the panel, its arrows and its effects appear and go. A frame is 20 ms, so
// step(50) is one second. Some waits run on the game clock, which a pause stops, others on the
// real clock, and the tests pause to tell them apart. FirstDayTips adds the doctor, chair, gauge,
// bed and patient for the chain in which a finished tip places the next tip or its trigger.
// Loading a level clears what was placed before, so it comes first.
class Tips : public StagedWard {
protected:
    void SetUp() override {
        StagedWard::SetUp();
        captureSounds();
        // Between the panels near the top and those near the bottom: the see-through bands cover y
        // 11 to 109 for a panel at 10 and y 426 to 524 for one at 425, so this pointer leaves them
        // opaque.
        KMouse::setScriptedPosition(400, 300);
        loadOwnLevel("", nullptr);
        frame();
    }
    // Collects the panel's direct children in their content order, and the tests that compare
    // whole lists of arrow points depend on that order.
    std::vector<CMapEntity*> arrowsOf(const CMapEntity* panel) const {
        std::vector<CMapEntity*> arrows;
        for (size_t i = 1; i < panel->contentCount(); ++i)
            if (panel->contentAt(i)->typeId() == CMapEntity_Sipka::kTypeId)
                arrows.push_back(panel->contentAt(i));
        return arrows;
    }
    CPlayerProgress* progress() const { return app.playerProgress(); }
};

// ---- The panel

struct PanelCase {
    const char* name;
    int32_t typeId;
    int32_t depth;
    // Offset from the panel's top. Only the height of the text box varies between the panels; its
    // x stays at 375.
    float textY;
};

// The text box stands on the board, right of the see-through corner: 380 pixels wide from x 375.
TEST_F(Tips, EveryPanelShowsItsOwnTextInAGamefontBoxOnTheBoard) {
    const PanelCase cases[] = {
        {"TUTORIAL1", 1004, 3, 28},     {"TUTORIAL9E", 1022, 3, 28}, {"TUTORIAL10", 1014, 3, 28},
        {"TIP1", 304, 3, 28},           {"TIPSRDICKA", 362, 3, 28},  {"TIPVIRUS", 307, 3, 15},
        {"REMINDPRESSURE", 395, 3, 15}, {"TIPPERK", 377, 3, 28},     {"TIPSHOP", 365, 8, 28},
        {"TIPSHOPPERK", 379, 8, 28},
    };
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel belongs to the test and is never placed on a level, so this checks what the
        // factory hands out before any frame has run.
        std::unique_ptr<CMapEntity> made = factory->createEntity(c.name);
        auto* panel = dynamic_cast<CMapEntity_TutorialClass*>(made.get());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->typeId(), c.typeId);
        EXPECT_EQ(panel->kind(), 31);
        EXPECT_EQ(panel->depth(), c.depth);
        ASSERT_NE(panel->sprite(), nullptr);
        EXPECT_EQ(panel->sprite()->name(), "TUTORIALBG");
        auto* box = dynamic_cast<CMapEntity_TextBox*>(panel->findChildByTypeId(CMapEntity_TextBox::kTypeId));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(Point(box->relativeX(), box->relativeY()), Point(375, c.textY));
        EXPECT_EQ(box->fontName(), "gamefont");
        EXPECT_EQ(box->width, 380);
        EXPECT_FALSE(panel->text().empty());
        EXPECT_EQ(box->text(), panel->text());
    }
}

TEST_F(Tips, PanelTextComesFromThePanelClonedAndSetTextKeepsBoxAndValueTogether) {
    // A prototype the variables file never filled shows an empty box, not the text box's placeholder.
    CMapEntity_Tutorial3 bare(0, 0, false);
    // Built by its constructor and not by the factory, so no text was ever set on it.
    std::unique_ptr<CMapEntity> blank = bare.clone();
    auto* blankBox = dynamic_cast<CMapEntity_TextBox*>(blank->findChildByTypeId(CMapEntity_TextBox::kTypeId));
    ASSERT_NE(blankBox, nullptr);
    EXPECT_EQ(blankBox->text(), "");

    std::unique_ptr<CMapEntity> first = CMapEntitiesFactory::getInstance()->createEntity("TIP2");
    auto* panel = dynamic_cast<CMapEntity_TutorialClass*>(first.get());
    // Kept before the change, to compare with a second panel made later: setText() on one panel
    // must not reach the factory's prototype.
    const std::string own = panel->text();
    panel->setText("Changed|twice");
    auto* box = dynamic_cast<CMapEntity_TextBox*>(panel->findChildByTypeId(CMapEntity_TextBox::kTypeId));
    EXPECT_EQ(panel->text(), "Changed|twice");
    EXPECT_EQ(box->text(), "Changed|twice");

    // A fresh panel of the same name shows the variables file's text again, and a clone of the changed one
    // copies its value.
    std::unique_ptr<CMapEntity> second = CMapEntitiesFactory::getInstance()->createEntity("TIP2");
    EXPECT_EQ(dynamic_cast<CMapEntity_TutorialClass*>(second.get())->text(), own);
    std::unique_ptr<CMapEntity> copy = panel->clone();
    EXPECT_EQ(dynamic_cast<CMapEntity_TutorialClass*>(copy.get())->text(), "Changed|twice");
}

// ---- The arrow

TEST_F(Tips, ArrowShowsAtOnceBobsBetween1And12AndGoesWithItsPanel) {
    CMapEntity* panel = place("TIPHLASIC", 0, 10);
    // An arrow without a panel. It gives the bobbing a fixed subject and must outlive the panel
    // that takes its own arrow along.
    CMapEntity* loose = place("SIPKA", 300, 300);
    step();
    const std::vector<CMapEntity*> arrows = arrowsOf(panel);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(at(arrows[0]), Point(42, 15));
    EXPECT_FLOAT_EQ(arrows[0]->sprite()->angle(), -90.0f);
    EXPECT_FLOAT_EQ(loose->alpha(), 1.0f);
    // Both start beyond any scale the arrow takes, so the first sample replaces them.
    float low = 10, high = 0;
    for (int i = 0; i < 40; ++i) {
        step();
        low = std::min(low, loose->scale());
        high = std::max(high, loose->scale());
    }
    // The scale is sampled once a frame and need not hit the ends of the swing exactly, so each
    // end gets a range. The 40 frames, 800 ms, have to be long enough to come near both.
    EXPECT_GE(low, 0.95f);
    EXPECT_LT(low, 1.05f);
    EXPECT_GE(high, 1.2f);
    EXPECT_LT(high, 1.3f);

    panel->setDead();
    step();
    EXPECT_EQ(find("TIPHLASIC"), nullptr);
    EXPECT_EQ(level()->findByTypeId(CMapEntity_Sipka::kTypeId), loose);
}

// ---- Triggers

TEST_F(Tips, TriggerFollowsThePointerAndNothingElse) {
    CMapEntity* trigger = place("TIPVIRUSTRIGGER", 5, 5);
    step();
    InputEventRecord move;
    move.type = K_EVENT_MOUSEMOVE;
    move.mouseX = 333;
    move.mouseY = 222;
    app.level()->handleEvent(move);
    EXPECT_EQ(at(trigger), Point(333, 222));
    InputEventRecord down = move;
    down.type = K_EVENT_MOUSEDOWN;
    down.button = K_BUTTON_LEFT;
    // The press carries a different x, so a trigger that followed it would stand at 10 instead of
    // 333.
    down.mouseX = 10;
    app.level()->handleEvent(down);
    EXPECT_EQ(at(trigger), Point(333, 222));
}

TEST_F(Tips, HelpTriggerStartsTheTutorialAfterOneSecondOfGameTime) {
    place("HELPTRIGGER", 0, 0);
    step(50);
    EXPECT_EQ(find("TUTORIAL1"), nullptr);
    EXPECT_NE(find("HELPTRIGGER"), nullptr);
    // The game clock stands while paused.
    CGlobals::getInstance()->paused = true;
    // The trigger is about to fire. Ten frames are 200 ms, so if the pause did not hold its clock
    // the tutorial would start here.
    step(10);
    EXPECT_EQ(find("TUTORIAL1"), nullptr);
    CGlobals::getInstance()->paused = false;
    step(2);
    CMapEntity* panel = find("TUTORIAL1");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(at(panel), Point(0, 0));
    EXPECT_EQ(find("HELPTRIGGER"), nullptr);
}

struct GermCase {
    const char* what;
    // Placed in this order. The last one decides, so a sick patient's cloud hides the outbreak
    // germ placed before it.
    std::vector<const char*> germs;
    int32_t shownBefore;
    bool shows;
};

TEST_F(Tips, VirusTipStartsOnTheLastGermUnlessItIsASickPatientsCloudOrWasShown) {
    const GermCase cases[] = {
        {"outbreak germ", {"BACILY"}, 0, true},
        {"music notes", {"HAPPYNOTES"}, 0, true},
        {"cloud last", {"BACILY", "NEMOCNEJBACILY"}, 0, false},
        {"no germ", {}, 0, false},
        {"already shown", {"BACILY"}, 1, false},
    };
    for (const GermCase& c : cases) {
        SCOPED_TRACE(c.what);
        loadOwnLevel("", nullptr);
        // Set in every round because a round that shows the tip leaves the flag at 1.
        progress()->setVirusTipShown(c.shownBefore);
        for (const char* germ : c.germs)
            inert(germ, 200, 200);
        place("TIPVIRUSTRIGGER");
        step(3);
        CMapEntity* panel = find("TIPVIRUS");
        EXPECT_EQ(panel != nullptr, c.shows);
        // The trigger goes only when it has started the tip; a refused one stays and keeps
        // looking.
        EXPECT_EQ(find("TIPVIRUSTRIGGER") == nullptr, c.shows);
        EXPECT_EQ(progress()->virusTipShown(), c.shows ? 1 : c.shownBefore);
        if (panel) {
            EXPECT_EQ(at(panel), Point(0, 425));
        }
    }
}

TEST_F(Tips, VirusTipPointsAtTheSprayUntilTheDoctorHoldsIt) {
    auto* doctor = inert<CMapEntity_Player>("PLAYER", 400, 200);
    place("TIPVIRUS", 0, 425);
    step();
    CMapEntity* panel = find("TIPVIRUS");
    ASSERT_NE(panel, nullptr);
    const std::vector<CMapEntity*> arrows = arrowsOf(panel);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(at(arrows[0]), Point(615, 75));
    EXPECT_FLOAT_EQ(arrows[0]->sprite()->angle(), 180.0f);
    // Six seconds without the spray: this panel waits for an action and not for a time.
    step(300);
    EXPECT_NE(find("TIPVIRUS"), nullptr);
    // release() gives the spray up to the doctor's hand, so the test no longer owns it.
    doctor->addToHand(CMapEntitiesFactory::getInstance()->createEntity("SPREJ").release(), true);
    step(2);
    EXPECT_EQ(find("TIPVIRUS"), nullptr);
    EXPECT_EQ(level()->findByTypeId(CMapEntity_Sipka::kTypeId), nullptr);
}

TEST_F(Tips, ClownTipComesWithTheClownOnceAndGoesWhenHeWalksOut) {
    auto* clown = inert<CMapEntity_Sasek>("SASEK", 740, 300);
    place("TIPCLOWNTRIGGER");
    // A clown in the ward is not enough; the trigger waits until his step is WalkingIn.
    step(5);
    EXPECT_EQ(find("TIPCLOWN"), nullptr);
    clown->step = CSasekController::WalkingIn;
    step(2);
    CMapEntity* panel = find("TIPCLOWN");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(at(panel), Point(0, 10));
    EXPECT_EQ(progress()->clownTipShown(), 1);
    ASSERT_EQ(arrowsOf(panel).size(), 1u);
    EXPECT_EQ(at(arrowsOf(panel)[0]), Point(760, 180));
    // On stage and performing it stays: only walking out ends it.
    for (auto stays : {CSasekController::OnStage, CSasekController::Performing}) {
        clown->step = stays;
        step(5);
        EXPECT_NE(find("TIPCLOWN"), nullptr) << stays;
    }
    clown->step = CSasekController::WalkingOut;
    step(2);
    EXPECT_EQ(find("TIPCLOWN"), nullptr);

    // A later visit: the trigger stays and never shows the tip again.
    place("TIPCLOWNTRIGGER");
    // The same step as on his first visit, but clownTipShown is 1 by now, so the trigger does not
    // fire.
    clown->step = CSasekController::WalkingIn;
    step(5);
    EXPECT_EQ(find("TIPCLOWN"), nullptr);
    EXPECT_NE(find("TIPCLOWNTRIGGER"), nullptr);
}

TEST_F(Tips, PerkTipPointsAtTheFourIconsAboveTheBarAndKeepsPatientsContent) {
    auto* well = inert<CMapEntity_PacientClass>("PACIENT1", 100, 300);
    auto* ill = inert<CMapEntity_PacientClass>("PACIENT2", 300, 300);
    well->setMood(0.2f);
    ill->setMood(0.2f);
    // Both patients are lifted to the same mood, but only the well one's face may follow it. An
    // ill face has to stay, as it shows the illness.
    ill->head()->setFrameset("ILL2WAITING");
    place("TIPPERKTRIGGER");
    // 49 frames are 980 ms, just short of the trigger's second; the three after it go past.
    step(49);
    EXPECT_EQ(find("TIPPERK"), nullptr);
    step(3);
    CMapEntity* panel = find("TIPPERK");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(progress()->perkTipShown(), 1);
    // Above the status bar, its text and arrows one deeper.
    EXPECT_EQ(panel->depth(), 6);
    EXPECT_EQ(panel->findChildByTypeId(CMapEntity_TextBox::kTypeId)->depth(), 7);
    std::vector<Point> points;
    for (CMapEntity* arrow : arrowsOf(panel)) {
        points.push_back(at(arrow));
        EXPECT_EQ(arrow->depth(), 7);
    }
    EXPECT_EQ(points, (std::vector<Point>{{518, 524}, {552, 524}, {585, 524}, {619, 524}}));
    EXPECT_FLOAT_EQ(well->mood(), 0.9f);
    EXPECT_FLOAT_EQ(ill->mood(), 0.9f);
    EXPECT_EQ(well->head()->currentFrameset()->name(), "VERYGOOD");
    EXPECT_EQ(ill->head()->currentFrameset()->name(), "ILL2WAITING");

    // No hold during a pause; the real clock still takes the panel away after 7000 ms.
    CGlobals::getInstance()->paused = true;
    well->setMood(0.3f);
    step(10);
    EXPECT_FLOAT_EQ(well->mood(), 0.3f);
    // With the ten paused frames above this makes 350, or 7000 ms, although the game clock has not
    // moved.
    step(340);
    EXPECT_EQ(find("TIPPERK"), nullptr);
    CGlobals::getInstance()->paused = false;
}

TEST_F(Tips, PerkTriggerOfAShownTipStaysAndIsRefusedAtEachFiring) {
    progress()->setPerkTipShown(1);
    place("TIPPERKTRIGGER");
    // 200 frames are 4000 ms, time for several of the trigger's one-second waits.
    step(200);
    EXPECT_EQ(find("TIPPERK"), nullptr);
    EXPECT_NE(find("TIPPERKTRIGGER"), nullptr);
}

TEST_F(Tips, AlarmTipAppearsEveryTimeAfterFiveSecondsAndStaysSix) {
    auto pausedFor = [this](int frames) {
        CGlobals::getInstance()->paused = true;
        step(frames);
        CGlobals::getInstance()->paused = false;
    };
    // A second round on a new level shows that the tip is not recorded as seen, unlike the virus,
    // clown and perk tips.
    for (int day = 0; day < 2; ++day) {
        SCOPED_TRACE(day);
        loadOwnLevel("", nullptr);
        place("TIPHLASICTRIGGER");
        // Both the wait and the stay are game time: a pause holds each of them.
        step(200);
        pausedFor(150);
        // 200 + 49 played frames are 4980 ms. Had the 150 paused ones counted, the tip would be up
        // already; three more played frames pass 5000.
        step(49);
        EXPECT_EQ(find("TIPHLASIC"), nullptr);
        step(3);
        ASSERT_NE(find("TIPHLASIC"), nullptr);
        EXPECT_EQ(at(find("TIPHLASIC")), Point(0, 10));
        step(150);
        pausedFor(200);
        // 150 + 140 played frames are 5800 ms of the 6000, with the 200 paused ones left out. The
        // next 15 go past the end.
        step(140);
        EXPECT_NE(find("TIPHLASIC"), nullptr);
        step(15);
        EXPECT_EQ(find("TIPHLASIC"), nullptr);
    }
}

TEST_F(Tips, PanelsTurnSeeThroughOnlyInsideTheirBand) {
    struct Tip {
        const char* name;
        int top;
    } const tips[] = {{"TIPCLOWN", 10}, {"TIPVIRUS", 425}, {"REMINDPRESSURE", 10}, {"TIPHLASIC", 10}};
    // Pointer height below the panel's top, and the panel's opacity there.
    struct {
        // The band is open at both ends: 1 to 99 pixels below the top turn the panel see-through,
        // while 0 and 100 do not. For a panel at 425 that means pointer heights 426 to 524.
        int below;
        float alpha;
    } const cases[] = {{0, 1.0f}, {1, 0.3f}, {50, 0.3f}, {99, 0.3f}, {100, 1.0f}, {-5, 1.0f}, {160, 1.0f}};
    for (const Tip& tip : tips) {
        SCOPED_TRACE(tip.name);
        loadOwnLevel("", nullptr);
        // TIPCLOWN follows the clown and ends when he walks out, so he has to be there for the
        // panel to stay up.
        inert("SASEK", 740, 300);
        CMapEntity* band = place(tip.name, 0, static_cast<float>(tip.top));
        // A panel without a band in the same place, to show that the pointer alone does not fade
        // every tip.
        CMapEntity* plain = place("TIPOUTBREAK", 0, static_cast<float>(tip.top));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.below);
            KMouse::setScriptedPosition(300, tip.top + c.below);
            step();
            // Makes sure the panel is still on the level before it is read through the pointer.
            ASSERT_EQ(find(tip.name), band);
            EXPECT_FLOAT_EQ(band->alpha(), c.alpha);
            ASSERT_FALSE(arrowsOf(band).empty());
            EXPECT_FLOAT_EQ(arrowsOf(band)[0]->alpha(), c.alpha);
            EXPECT_NE(plain->alpha(), 0.3f);
        }
    }
}

TEST_F(Tips, PressureReminderPointsAtTheSlowPatientAndTheGaugeForSevenAndAHalfSeconds) {
    place("REMINDPRESSURETRIGGER");
    // A patient of another kind, who must not set off the reminder.
    inert("PACIENT1", 100, 200);
    step(3);
    EXPECT_EQ(find("REMINDPRESSURE"), nullptr);
    // The copy a day draws off screen in its first frame, to load the kind's pictures, is no arrival.
    inert("PACIENT5", -500, -500)->setDead(true);
    step(1);
    EXPECT_EQ(find("REMINDPRESSURE"), nullptr);
    inert("PACIENT5", 250, 300);
    step(2);
    CMapEntity* panel = find("REMINDPRESSURE");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(find("REMINDPRESSURETRIGGER"), nullptr);
    EXPECT_EQ(at(panel), Point(0, 10));
    std::vector<Point> points;
    for (CMapEntity* arrow : arrowsOf(panel))
        points.push_back(at(arrow));
    // The first arrow is set from the patient's place: (250 + 10, 300 - 40). The second is a fixed
    // point, as no gauge stands in this ward.
    EXPECT_EQ(points, (std::vector<Point>{{260, 260}, {710, 380}}));
    // Real time: a pause does not hold it.
    CGlobals::getInstance()->paused = true;
    // 370 frames are 7400 ms and ten more make 7600, either side of the 7500 the panel stays.
    step(370);
    EXPECT_NE(find("REMINDPRESSURE"), nullptr);
    step(10);
    EXPECT_EQ(find("REMINDPRESSURE"), nullptr);
    CGlobals::getInstance()->paused = false;
}

// ---- The first-day chain

class FirstDayTips : public Tips {
protected:
    // Tips::SetUp() loads the empty level, so it has to run before anything is placed. The chair
    // is given its gauge by hand, and the patient starts with neither chair nor bed; each test
    // gives him what its step of the chain waits for.
    void SetUp() override {
        Tips::SetUp();
        doctor = inert<CMapEntity_Player>("PLAYER", 400, 100);
        chair = inert<CMapEntity_DiagnosticTool>("ZIDLE", 600, 300);
        gauge = inert<CMapEntity_Tlakomer>("TLAKOMER", 645, 295);
        chair->gauge = gauge;
        bed = inert("POSTEL1", 48, 100);
        patient = patientAt(620, 300);
    }
    // These point to entities standing on the level and do not own them, so they hold only until
    // another level is loaded.
    CMapEntity_Player* doctor = nullptr;
    CMapEntity_DiagnosticTool* chair = nullptr;
    CMapEntity_Tlakomer* gauge = nullptr;
    CMapEntity* bed = nullptr;
    CMapEntity_PacientClass* patient = nullptr;
};

TEST_F(FirstDayTips, Tip1WaitsForTheChairThenReplacesTheLastTutorialStep) {
    inert("TUTORIAL10");
    place("TIP1TRIGGER");
    step(5);
    EXPECT_EQ(find("TIP1"), nullptr);
    EXPECT_NE(find("TUTORIAL10"), nullptr);
    // The patient's chair pointer is what counts as sitting down; his position does not change
    // here.
    patient->chair = chair;
    step(2);
    CMapEntity* tip = find("TIP1");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(find("TUTORIAL10"), nullptr);
    EXPECT_EQ(find("TIP1TRIGGER"), nullptr);
    ASSERT_EQ(arrowsOf(tip).size(), 1u);
    EXPECT_EQ(at(arrowsOf(tip)[0]), Point(705, 350));
}

TEST_F(FirstDayTips, Tip1HoldsTheMoodAndWaitsForTheGaugeThenMakesTheCheckPatient) {
    patient->chair = chair;
    place("TIP1");
    step(10);
    EXPECT_FLOAT_EQ(patient->mood(), 0.65f);
    EXPECT_NE(find("TIP1"), nullptr);
    EXPECT_EQ(find("TIP2"), nullptr);
    // A full gauge ends the tip while the patient is still in the chair. Until then his mood is
    // held at 0.65.
    gauge->full = true;
    step(2);
    EXPECT_EQ(find("TIP1"), nullptr);
    ASSERT_NE(find("TIP2"), nullptr);
    // After a finished measurement the next pressure check is 50000 ms away; when the patient left
    // the chair early, as in the next test, the period is 2500.
    EXPECT_EQ(patientControl()->pressureTimer()->getPeriod(), 50000u);
}

TEST_F(FirstDayTips, Tip1HandsOverAtOnceWhenThePatientLeftTheChairEarly) {
    place("TIP1");
    // "At once" is allowed five frames, and the loop stops as soon as the tip is gone.
    for (int i = 0; i < 5 && find("TIP1"); ++i)
        step();
    EXPECT_EQ(find("TIP1"), nullptr);
    EXPECT_NE(find("TIP2"), nullptr);
    EXPECT_EQ(patientControl()->pressureTimer()->getPeriod(), 2500u);
}

TEST_F(FirstDayTips, Tip2WaitsUntilThePatientLeavesTheChair) {
    patient->chair = chair;
    patient->setMood(0.3f);
    place("TIP2");
    step(10);
    EXPECT_NE(find("TIP2"), nullptr);
    patient->chair = nullptr;
    step(2);
    EXPECT_EQ(find("TIP2"), nullptr);
    EXPECT_NE(find("TIPOUTBREAKTRIGGER"), nullptr);
    EXPECT_FLOAT_EQ(patient->mood(), 1.0f);
}

TEST_F(FirstDayTips, FirstOutbreakIsHeldUnworsenedUntilTheDiagnosisClearsIt) {
    place("TIPOUTBREAKTRIGGER");
    patient->setMood(0.4f);
    step();
    EXPECT_FLOAT_EQ(patient->mood(), 1.0f);
    // Getting a bed starts the hold. The next frame fills the meter, lowers the recovery speed
    // from 0.8 to 0.4 and gives the head its ILL3 face.
    patient->bed = bed;
    patient->recoveryspeed = 0.8f;
    step();
    EXPECT_FLOAT_EQ(patient->meter(), 1.0f);
    EXPECT_FLOAT_EQ(patient->recoveryspeed, 0.4f);
    EXPECT_EQ(patient->head()->currentFrameset()->name(), "ILL3");
    // Once only: a later meter stays.
    patient->setMeter(0.7f);
    step();
    EXPECT_FLOAT_EQ(patient->meter(), 0.7f);

    patient->illness = Care::Calling;
    step();
    // The worsening timer is restarted every frame of the hold, so it never fires.
    CTimer* worsening = patientControl()->worseningTimer();
    for (int i = 0; i < 300; ++i) {
        // Tries to calm the patient in every frame. The hold has to put him back to Calling within
        // the same step, or the tutorial would go on without its outbreak.
        patient->illness = Care::Resting;
        step();
        ASSERT_EQ(patient->illness, Care::Calling);
        // Under 40 ms means that the timer was restarted within the last two frames.
        ASSERT_LT(worsening->sinceStart(), 40u);
    }
    EXPECT_EQ(patient->currentFrameset()->name(), "ILL1");
    EXPECT_EQ(patient->head()->currentFrameset()->name(), "ILL1");

    // The diagnosing doctor ends the hold on that very frame.
    doctor->doctorState = CMapEntity_Player::DoctorExamining;
    patient->illness = Care::AwaitingMedicine;
    step();
    EXPECT_EQ(patient->illness, Care::AwaitingMedicine);
    // With the doctor idle again the hold must not return; it would overwrite AwaitingMedicine
    // with Calling and undo the diagnosis.
    doctor->doctorState = CMapEntity_Player::DoctorIdle;
    step(3);
    EXPECT_EQ(patient->illness, Care::AwaitingMedicine);
    // The diagnosis ends the hold but does not bring the next tip; that waits until the patient
    // takes his medicine.
    EXPECT_EQ(find("TIPOUTBREAK"), nullptr);

    patient->illness = Care::TakingMedicine;
    step(2);
    EXPECT_EQ(find("TIPOUTBREAKTRIGGER"), nullptr);
    ASSERT_NE(find("TIPOUTBREAK"), nullptr);
    EXPECT_EQ(at(find("TIPOUTBREAK")), Point(0, 395));
}

TEST_F(FirstDayTips, FirstOutbreakIsHeldOnlyOnceThePatientHasABed) {
    place("TIPOUTBREAKTRIGGER");
    step();
    // Calling before the bed, then calmed: nothing forces the call back.
    patient->illness = Care::Calling;
    step();
    patient->illness = Care::Resting;
    // Remembered to show that the picture is left alone as well. The check that it is not ILL1
    // keeps the comparison from passing on a patient already drawn as calling.
    const std::string face = patient->currentFrameset()->name();
    for (int i = 0; i < 5; ++i) {
        step();
        ASSERT_EQ(patient->illness, Care::Resting) << i;
    }
    EXPECT_EQ(patient->currentFrameset()->name(), face);
    EXPECT_NE(face, "ILL1");
}

TEST_F(FirstDayTips, SecondOutbreakIsForcedAfterEightSecondsOfGameTime) {
    patient->bed = bed;
    patient->illness = Care::Resting;
    place("TIPOUTBREAK", 0, 395);
    // A pause holds the count.
    step(200);
    CGlobals::getInstance()->paused = true;
    step(150);
    CGlobals::getInstance()->paused = false;
    // 200 + 199 played frames are 7980 ms, and the 3000 ms of pause are left out. Three more
    // frames pass 8000 and force the outbreak.
    step(199);
    EXPECT_EQ(patient->illness, Care::Resting);
    EXPECT_FLOAT_EQ(patient->mood(), 1.0f);
    step(3);
    EXPECT_EQ(patient->illness, Care::Calling);
    EXPECT_EQ(patient->currentFrameset()->name(), "ILL1");
    // Exactly one cry, so the outbreak is forced once and not again in each frame.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "PANIC_COW1"), 1);
    EXPECT_EQ(find("TIPOUTBREAK"), nullptr);
    ASSERT_NE(find("TIPOUTBREAK2"), nullptr);
    EXPECT_EQ(at(find("TIPOUTBREAK2")), Point(0, 395));
}

TEST_F(FirstDayTips, AfterTheSecondDiagnosisTheChainWaitsForTheDoctorThenForRest) {
    patient->bed = bed;
    patient->illness = Care::Calling;
    place("TIPOUTBREAK2", 0, 395);
    step(300);
    // The second outbreak is held like the first: after six seconds the worsening timer is still
    // being restarted.
    EXPECT_LT(patientControl()->worseningTimer()->sinceStart(), 40u);
    patient->illness = Care::AwaitingMedicine;
    doctor->doctorState = CMapEntity_Player::DoctorExamining;
    // The diagnosis alone is not enough. The tip stays while the doctor is still examining and
    // hands over once he is idle.
    step(5);
    EXPECT_NE(find("TIPOUTBREAK2"), nullptr);
    doctor->doctorState = CMapEntity_Player::DoctorIdle;
    step(2);
    EXPECT_EQ(find("TIPOUTBREAK2"), nullptr);
    CMapEntity* trigger = find("TIPSRDICKATRIGGER");
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(at(trigger), Point(0, 425));

    patient->setMood(0.5f);
    // Still under treatment, so the trigger keeps the mood at full and waits; only Resting starts
    // the meter lesson.
    patient->illness = Care::TakingMedicine;
    step(3);
    EXPECT_FLOAT_EQ(patient->mood(), 1.0f);
    EXPECT_EQ(find("TIPSRDICKA"), nullptr);
    patient->illness = Care::Resting;
    step(2);
    EXPECT_EQ(find("TIPSRDICKATRIGGER"), nullptr);
    ASSERT_NE(find("TIPSRDICKA"), nullptr);
    EXPECT_EQ(at(find("TIPSRDICKA")), Point(0, 395));
}

TEST_F(FirstDayTips, MeterLessonRunsItsSixTextsAndMoodsThenEndsTheChain) {
    auto* panel = dynamic_cast<CMapEntity_TutorialClass*>(place("TIPSRDICKA", 0, 395));
    // The panel's opening text, used below to tell the introduction from the six texts of the
    // lesson.
    const std::string own = panel->text();
    patient->setMood(0.8f);
    // 5980 ms, just before the first lesson text. The meter is already held at 0.5, but the mood
    // is untouched and no arrow stands yet.
    step(299);
    EXPECT_EQ(panel->text(), own);
    EXPECT_FLOAT_EQ(patient->meter(), 0.5f);
    EXPECT_FLOAT_EQ(patient->mood(), 0.8f);
    EXPECT_TRUE(arrowsOf(panel).empty());

    struct Shown {
        std::string text;
        float mood;
    };
    std::vector<Shown> seen;
    std::vector<int> lasted;
    // The bound stops a lesson that never ends. The six texts take about 1450 frames in all.
    for (int i = 0; i < 2000 && find("TIPSRDICKA"); ++i) {
        step();
        // The step may have removed the panel, and the pointer must not be read after that.
        if (!find("TIPSRDICKA")) break;
        if (panel->text() == own) continue;
        // A changed text opens a new entry with the mood of its first frame; the frames that
        // follow only add to its count.
        if (seen.empty() || seen.back().text != panel->text()) {
            seen.push_back({panel->text(), patient->mood()});
            lasted.push_back(0);
        }
        ++lasted.back();
        ASSERT_FLOAT_EQ(patient->meter(), 0.5f);
    }
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].text, "When you keep a patient waiting for their medicine...");
    EXPECT_EQ(seen[5].text,
              "Great, that's it! Now let's just finish up this | patient and then get started.");
    const float moods[] = {0.61f, 0.21f, 0.11f, 0.41f, 1.0f, 1.0f};
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_FLOAT_EQ(seen[i].mood, moods[i]) << i;
    // 4000, 6000, 4500, 4000, 6000 and 4500 ms of 20 ms frames, give or take the frame of each change.
    const int frames[] = {200, 300, 225, 200, 300, 225};
    // lasted grows together with seen, which was asserted to hold six entries, so the index stays
    // inside frames.
    for (size_t i = 0; i < lasted.size(); ++i)
        EXPECT_NEAR(lasted[i], frames[i], 2) << i;
    EXPECT_EQ(find("TIPSRDICKA"), nullptr);
    EXPECT_EQ(level()->findByTypeId(CMapEntity_Sipka::kTypeId), nullptr);
}

TEST_F(FirstDayTips, MeterLessonArrowStandsOverThePatient) {
    CMapEntity* panel = place("TIPSRDICKA", 0, 395);
    // 305 frames are 6100 ms, just into the first lesson text, when the arrow has appeared. With
    // the patient placed at (620, 300), it stands 36 pixels to the right and 212 above.
    step(305);
    ASSERT_EQ(arrowsOf(panel).size(), 1u);
    EXPECT_EQ(at(arrowsOf(panel)[0]), Point(656, 88));
}

} // namespace
