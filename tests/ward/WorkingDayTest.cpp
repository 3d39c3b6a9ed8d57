// A working day with the harness: the patient scheduler's timetable and its broken days, the intro window,
// the end of the day with its delay, the summary's figures, the reward paid once and the result recorded,
// the "CLOSED" sign and the goal banners.
#include "app/GameWorld.h"

#include <engine/EntitiesCollection.h>
#include <engine/Sprite.h>
#include <equipment/Gauc.h>
#include <equipment/Postel.h>
#include <screens/DayWindows.h>
#include <screens/MenuButton.h>
#include <screens/StatusBar.h>
#include <ward/PacientClass.h>
#include <ward/PatientScheduler.h>

#include <KInput.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The defaults describe a playable day: five patients, one couch and 60 seconds, so a test changes
// just the fields it is about. The summary cases show what m and e do: m is paid for reaching the
// goal, e for reaching the expert goal.
struct DaySpec {
    int32_t time = 60000;
    // When false the time attribute is left out altogether, which is a different case from
    // time="0".
    bool hasTime = true;
    int32_t goal = 100;
    int32_t expert = 200;
    int32_t m = 30;
    int32_t e = 50;
    int32_t pregenerate = 0;
    std::string pacients = "<pacient name=\"PACIENT2\" count=\"5\"/>";
    std::string entities = "<entity name=\"GAUC1\" x=\"100\" y=\"300\"/>";
    std::string name = "Day 1";
};

// startDay builds and loads a one-off program folder, then frame drives the loaded level. Tests
// read the result through patients, find and heard, so startDay has to come before any of these.
class WorkingDay : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        captureSounds();
    }

    // Level 0 a screen, level 1 the day.
    void startDay(const DaySpec& d, const std::string& intro = "", const std::string& outro = "") {
        // The third level gives a successful day something to move on to, so that the level switch
        // can be told from a replay.
        writeProgramFolder(program, {{"menu", 0}, {"day", 0}, {"next", 0}});
        // The tag is left open here so that the optional time attribute can still be appended; the
        // "/>" is added when the file is written.
        std::string level = "<level tiledef=\"tiles.xml\" name=\"" + d.name + "\" moneyLimit=\"" +
                            std::to_string(d.goal) + "\" expertMoney=\"" + std::to_string(d.expert) +
                            "\" m=\"" + std::to_string(d.m) + "\" e=\"" + std::to_string(d.e) +
                            "\" pregenerate=\"" + std::to_string(d.pregenerate) + "\"";
        if (d.hasTime) level += " time=\"" + std::to_string(d.time) + "\"";
        program.write("data/maps/medium/day_defs.xml",
                      "<leveldef>" + level + "/>" + d.pacients + "</leveldef>");
        program.write("data/maps/medium/day_entities.xml", "<mapEntities>" + d.entities + "</mapEntities>");
        if (!intro.empty()) program.write("data/maps/medium/day_intro.txt", intro);
        if (!outro.empty()) program.write("data/maps/medium/day_outro.txt", outro);
        KPaths::setModulePath(program.path());
        app.startNewGame();
        goTo(1);
        day = app.level();
        // Sounds captured during loading are dropped, so later counts cover just what happens once
        // startDay has returned.
        sounds.clear();
    }
    // One frame of the play state on the fake game clock: 20 ms unless paused.
    void frame() {
        CGlobals* globals = CGlobals::getInstance();
        // A pause set by an earlier frame is turned into a zero speed factor before the level is
        // updated.
        globals->speedFactor = globals->paused ? 0.0f : 1.0f;
        day->update();
        day->draw(true, sharedGraphic);
        // The clock moves after update and draw, so what a frame does at time T is seen by the
        // test at T + 20. The flag is read again because the update may have just paused the game,
        // and such a frame must not advance the clock.
        if (!globals->paused) CFakeTime::getInstance()->ms += 20;
        ++frames;
    }
    void frames_(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // Dead patients are skipped even while they are still in the entity list, and so are patients
    // held in another entity. The order is that of the list, and tests rely on it: back() is taken
    // as the latest arrival.
    std::vector<CMapEntity_PacientClass*> patients() const {
        std::vector<CMapEntity_PacientClass*> found;
        for (CMapEntity* e : day->entities()->entities())
            if (auto* p = dynamic_cast<CMapEntity_PacientClass*>(e); p && !p->isDead() && !p->container())
                found.push_back(p);
        return found;
    }
    CMapEntity* find(uint16_t typeId) const { return day->entities()->findByTypeId(typeId); }
    // Removes every patient, as their leaving would.
    void emptyWard() {
        // This marks the patients dead and does no more; removal from the list and the couch's
        // seats are left to other code.
        for (CMapEntity_PacientClass* p : patients())
            p->setDead(true);
    }
    void click() {
        InputEventRecord event;
        event.type = K_EVENT_MOUSEDOWN;
        event.button = K_BUTTON_LEFT;
        day->handleEvent(event);
    }
    bool heard(const std::string& key) const { return std::count(sounds.begin(), sounds.end(), key) > 0; }

    // Belongs to the app and is replaced by each startDay; it is null until the first one.
    CLevel_Game* day = nullptr;
    int frames = 0;
};

} // namespace

TEST_F(WorkingDay, ArrivalsComeOnTheLastCouchAtEvenIntervalsAfterTheFirstSecond) {
    DaySpec d;
    // Two couches, listed in this order, let the positions checked below show which one is used: x
    // starts at 100 and y is 300, which is GAUC2.
    d.entities = "<entity name=\"GAUC1\" x=\"0\" y=\"100\"/><entity name=\"GAUC2\" x=\"100\" y=\"300\"/>";
    startDay(d);
    std::vector<uint32_t> arrivals;
    const uint32_t start = CFakeTime::getInstance()->ms;
    size_t seen = 0;
    // The last of the five is seen at 1020 + 4 * 10000 = 41020 ms, so the remaining 20 seconds
    // would reveal a sixth.
    while (CFakeTime::getInstance()->ms - start < 61000) {
        frame();
        if (patients().size() > seen) {
            seen = patients().size();
            arrivals.push_back(CFakeTime::getInstance()->ms - start);
        }
    }
    // 60000 / (5 + 1) apart; the first 1000 ms after the first frame (each step is seen after its frame).
    ASSERT_EQ(arrivals.size(), 5u);
    // The release happens in the frame that runs at 1000 ms, and the clock has moved on by 20 when
    // the test looks.
    EXPECT_EQ(arrivals[0], 1020u);
    for (size_t i = 1; i < arrivals.size(); ++i)
        EXPECT_EQ(arrivals[i] - arrivals[i - 1], 10000u) << i;
    std::vector<CMapEntity_PacientClass*> seated = patients();
    for (size_t i = 0; i < seated.size(); ++i) {
        // Seats are 55 apart from the couch's own x: 100, 155, 210, 265, 320, filled in order of
        // arrival.
        EXPECT_FLOAT_EQ(seated[i]->x(), 100 + 55.0f * float(i));
        EXPECT_FLOAT_EQ(seated[i]->y(), 300);
        // Announced invisible; its controller has faded it in since.
        EXPECT_FLOAT_EQ(seated[i]->alpha(), 1.0f);
    }
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "CUSTOMER_APPEAR"), 5);
    // Each release takes one from its timetable entry, so five arrivals bring the count from 5 to
    // 0.
    EXPECT_EQ(day->pacients()[0].count, 0);
}

TEST_F(WorkingDay, PregeneratedPatientsSitFullyShownAndCountTowardTheTotal) {
    DaySpec d;
    // Two of the five are seated during loading, which leaves three for the timetable.
    d.pregenerate = 2;
    startDay(d);
    std::vector<CMapEntity_PacientClass*> seated = patients();
    ASSERT_EQ(seated.size(), 2u);
    for (CMapEntity_PacientClass* p : seated) {
        EXPECT_FLOAT_EQ(p->alpha(), 1.0f);
        EXPECT_FLOAT_EQ(p->head()->alpha(), 1.0f);
    }
    EXPECT_FLOAT_EQ(seated[1]->x(), 155);
    EXPECT_EQ(day->scheduler()->released(), 2);
    const uint32_t start = CFakeTime::getInstance()->ms;
    // The period is still 60000 / (5 + 1) = 10000 ms, because the pregenerated patients count in
    // the 5. The short first second does not apply here.
    while (patients().size() == 2)
        frame();
    // The first timed arrival one release period after the first frame.
    EXPECT_EQ(CFakeTime::getInstance()->ms - start, 10020u);
    // 60000 ms more, while the last two arrivals need 20000, so a patient beyond the total would
    // show up.
    frames_(3000);
    EXPECT_EQ(patients().size(), 5u);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "CUSTOMER_APPEAR"), 3);
}

// After four ordinary patients both kinds are available for the fifth seat. A plain draw between
// two kinds would pick the forced one in all five rounds with a chance of 1 in 32.
TEST_F(WorkingDay, ForcedPatientTakesTheLastSeatWhateverTheDraw) {
    DaySpec d;
    d.pacients = "<pacient name=\"PACIENTSTAROSTA\" forced=\"1\" count=\"1\"/>"
                 "<pacient name=\"PACIENT2\" count=\"9\"/>";
    for (unsigned seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        startDay(d);
        // Seeded after startDay, so random numbers used during loading do not shift the sequence.
        std::srand(seed);
        std::vector<CLevelPacientEntry>& entries = day->pacients();
        // A count of 0 keeps the forced patient out of the draw, and putting it back to 1 below
        // makes it available for the last seat.
        entries[0].count = 0; // four ordinary patients first
        for (int i = 0; i < 4; ++i)
            day->scheduler()->release(false);
        entries[0].count = 1;
        day->scheduler()->release(false);
        std::vector<CMapEntity_PacientClass*> seated = patients();
        ASSERT_EQ(seated.size(), 5u);
        EXPECT_EQ(seated.back()->name(), "PACIENTSTAROSTA");
        EXPECT_EQ(entries[0].count, 0);
    }
}

// A draw weighted by count would pick PACIENT1 about 20 times in 200 (1 of 10), an equal one about
// 100 times. The limits of 70 and 130 lie more than four standard deviations (about 7 each) from
// 100, so chance does not blur the two.
TEST_F(WorkingDay, KindsAreDrawnWithEqualChanceWhateverTheirCounts) {
    DaySpec d;
    d.pacients = "<pacient name=\"PACIENT1\" count=\"1\"/><pacient name=\"PACIENT2\" count=\"9\"/>";
    startDay(d);
    int first = 0;
    std::vector<CLevelPacientEntry>& entries = day->pacients();
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::srand(seed);
        // Each release uses up one patient, so both counts are restored to give every round the
        // same choice.
        entries[0].count = 1;
        entries[1].count = 9;
        day->scheduler()->release(false);
        std::vector<CMapEntity_PacientClass*> seated = patients();
        if (seated.back()->name() == "PACIENT1") ++first;
        for (CMapEntity_PacientClass* p : seated)
            p->setDead(true);
        // The ward is emptied and the seats given back so that each round starts with a free
        // couch. With seats left taken, the five would be used up after five rounds and back()
        // would no longer be a new arrival.
        day->entities()->removeDead();
        dynamic_cast<CSeatTable*>(find(110))->freeSeat(nullptr);
        auto* couch = dynamic_cast<CSeatTable*>(find(110));
        for (int s = 0; s < couch->seatCount(); ++s)
            couch->freeSeat(couch->occupantAt(s));
    }
    EXPECT_GT(first, 70);
    EXPECT_LT(first, 130);
}

TEST_F(WorkingDay, AFullCouchUsesTheArrivalUpAndCreatesNothing) {
    DaySpec d;
    d.pacients = "<pacient name=\"PACIENT2\" count=\"7\"/>";
    // Five pregenerated patients fill the couch's five seats and leave two in the timetable.
    d.pregenerate = 5;
    startDay(d);
    ASSERT_EQ(patients().size(), 5u);
    // The whole entity list is compared as well, so an entity created but not counted by
    // patients() would still be noticed.
    const size_t listed = day->entities()->entities().size();
    day->scheduler()->release(true);
    EXPECT_EQ(patients().size(), 5u);
    EXPECT_EQ(day->entities()->entities().size(), listed);
    // The sixth release is spent although nobody appears: 7 - 5 - 1 = 1 left and 6 released. Were
    // it not spent, the scheduler could keep trying the same patient.
    EXPECT_EQ(day->pacients()[0].count, 1);
    EXPECT_EQ(day->scheduler()->released(), 6);
    EXPECT_FALSE(heard("CUSTOMER_APPEAR"));
}

// Returning from startDay and the frames is part of the check, since an endless search for a
// patient or a seat would stall the test itself.
TEST_F(WorkingDay, BrokenDaysSkipArrivalsInsteadOfHanging) {
    struct Case {
        const char* what;
        DaySpec day;
        // Patients expected in the ward after loading and 200 frames.
        size_t patients;
    };
    DaySpec noCouch;
    noCouch.entities = "";
    DaySpec emptyTimetable;
    emptyTimetable.pacients = "";
    // Asks for two patients when there is no entry to draw from.
    emptyTimetable.pregenerate = 2;
    DaySpec tooManyPregenerated;
    tooManyPregenerated.pacients = "<pacient name=\"PACIENT2\" count=\"1\"/>";
    // Asks for three when the timetable holds one; the one is seated and the other two are
    // skipped.
    tooManyPregenerated.pregenerate = 3;
    DaySpec zeroTime;
    // The interval becomes 0 / (5 + 1) = 0, so all five are expected within the 4000 ms that the
    // loop below runs.
    zeroTime.time = 0;
    DaySpec noTime;
    noTime.hasTime = false;
    DaySpec negativeForced;
    negativeForced.pacients = "<pacient name=\"PACIENT3\" forced=\"1\" count=\"-2\"/>"
                              "<pacient name=\"PACIENT2\" count=\"5\"/>";
    // All five places have to go to PACIENT2: an entry with a count of -2 must neither be drawn
    // nor, being forced, hold up the rest.
    negativeForced.pregenerate = 5;
    const Case cases[] = {
        {"no couch", noCouch, 0},
        {"an empty timetable", emptyTimetable, 0},
        {"pregenerate above the timetable", tooManyPregenerated, 1},
        {"a zero time", zeroTime, 5},
        {"no time", noTime, 5},
        {"a negative forced count", negativeForced, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startDay(c.day);
        // 4000 ms goes past the first second, so the timed arrival is tried too and not just the
        // pregenerated ones.
        frames_(200);
        EXPECT_EQ(patients().size(), c.patients);
    }
}

TEST_F(WorkingDay, IntroWindowPausesTheClockAndAClickClosesIt) {
    DaySpec d;
    d.entities += "<entity name=\"STATUSBAR\" x=\"0\" y=\"520\"/>";
    // Written before startDay because they must be in place when the level loads. This relies on
    // writeProgramFolder leaving files it does not know about alone.
    program.write("data/maps/medium/day_introentity.txt", "PACIENT3");
    program.write("data/maps/medium/day_entitydesc.txt", "Itchy.");
    startDay(d, "Welcome|to the ward");
    frame();
    auto* window = dynamic_cast<CMapEntity_HelpWindow*>(find(CMapEntity_HelpWindow::kTypeId));
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->x(), 260);
    EXPECT_TRUE(heard("PANEL_APPEAR"));
    // Its text, the day's name, the new patient and its description.
    std::vector<std::string> texts;
    for (size_t i = 0; i < window->contentCount(); ++i)
        if (auto* box = dynamic_cast<CMapEntity_TextBox*>(window->contentAt(i))) texts.push_back(box->text());
    // The order matters too, as the texts are compared in the order of the window's contents.
    EXPECT_EQ(texts, (std::vector<std::string>{"Welcome|to the ward", "Day 1", "New patient!", "Itchy."}));
    auto* notebook = dynamic_cast<CMapEntity_Sesit*>(window->findChildByTypeId(53));
    ASSERT_NE(notebook, nullptr);
    EXPECT_EQ(notebook->sidebar, 1);
    CMapEntity* shown = window->findChildByKind(15);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name(), "PACIENT3");
    EXPECT_FLOAT_EQ(shown->alpha(), 1.0f);
    EXPECT_FALSE(shown->findChildByTypeId(92)->isVisible());
    // The ward stands while it is open.
    EXPECT_FALSE(find(CMapEntity_StatusBar::kTypeId)->isActive());

    frames_(30); // the page pops in, then the game pauses
    ASSERT_NE(window->controller(), nullptr);
    ASSERT_TRUE(CGlobals::getInstance()->paused) << notebook->scale();
    EXPECT_FLOAT_EQ(notebook->scale(), 1.0f);
    const uint32_t stood = CFakeTime::getInstance()->ms;
    // Unpaused, these would be 2000 ms and would bring in the first patient, so the empty ward
    // below shows that the timetable stands as well.
    frames_(100);
    EXPECT_EQ(CFakeTime::getInstance()->ms, stood);
    EXPECT_TRUE(patients().empty());

    // The click is handed to the level outside a frame; its effects are checked after the next
    // one.
    click();
    frame();
    EXPECT_FALSE(CGlobals::getInstance()->paused);
    EXPECT_TRUE(heard("PANEL_DISAPPEAR"));
    EXPECT_TRUE(find(CMapEntity_StatusBar::kTypeId)->isActive());
    // One frame closes the window and ends the pause, and it takes another before the window is
    // gone from the entity list.
    frame();
    EXPECT_EQ(find(CMapEntity_HelpWindow::kTypeId), nullptr);
    // Closing this window must not end the day, as closing the summary does.
    EXPECT_FALSE(day->isFinished());
    EXPECT_TRUE(day->introShown());
    // 1200 ms covers the first second before the first arrival; the next is 10 seconds later, so
    // exactly one is expected.
    frames_(60);
    EXPECT_EQ(patients().size(), 1u);
}

TEST_F(WorkingDay, TheDayEndsOnlyWhenTimeIsUpAndTheWardIsEmptyAndTidy) {
    DaySpec d;
    d.time = 2000;
    // The only patient is seated from the start, so the timetable is already used up and just the
    // time, the patient and the bed can hold back the end.
    d.pregenerate = 1;
    d.pacients = "<pacient name=\"PACIENT2\" count=\"1\"/>";
    // Beds count for tidiness only in a ward with the doctor.
    d.entities +=
        "<entity name=\"PLAYER\" x=\"500\" y=\"100\"/><entity name=\"POSTEL1\" x=\"100\" y=\"100\"/>";
    startDay(d);
    CMapEntity_PostelClass* bed = nullptr;
    for (CMapEntity* e : day->entities()->entities())
        if (auto* b = dynamic_cast<CMapEntity_PostelClass*>(e)) bed = b;
    ASSERT_NE(bed, nullptr);
    frames_(150); // 3000 ms: time is up, a patient still waits
    EXPECT_TRUE(day->isTimeUp());
    EXPECT_TRUE(day->closedShown());
    EXPECT_TRUE(heard("LEVELCLOSED"));
    CMapEntity* sign = find(197);
    ASSERT_NE(sign, nullptr);
    EXPECT_FLOAT_EQ(sign->x(), 374);
    EXPECT_FLOAT_EQ(sign->y(), 391);
    // 10 seconds is well beyond the 3-second delay, so a delay started by mistake would have
    // opened the summary by now.
    frames_(500);
    EXPECT_FALSE(day->endDelayStarted());
    EXPECT_EQ(find(CMapEntity_SummaryWindow::kTypeId), nullptr);

    // The last patient has gone and left its bed unmade: nothing starts until the bed is stripped.
    emptyWard();
    // The bed is made dirty before the next frame runs, so no frame sees the ward both empty and
    // tidy.
    bed->setClean(false);
    frames_(500);
    EXPECT_FALSE(day->endDelayStarted());
    EXPECT_EQ(find(CMapEntity_SummaryWindow::kTypeId), nullptr);

    bed->setClean(true);
    uint32_t started = 0;
    while (!day->endDelayStarted()) {
        // Overwritten before each frame, so it ends up holding the clock of the frame that started
        // the delay.
        started = CFakeTime::getInstance()->ms;
        frame();
    }
    // Untidy again when the delay runs out: the summary waits for the delay's next end with a tidy ward.
    frames_(50);
    bed->setClean(false);
    // The delay is now 50 + 150 frames or 4000 ms old: past its first end at 3000, short of the
    // second at 6000.
    frames_(150);
    EXPECT_EQ(find(CMapEntity_SummaryWindow::kTypeId), nullptr);
    bed->setClean(true);
    uint32_t opened = 0;
    while (!find(CMapEntity_SummaryWindow::kTypeId)) {
        opened = CFakeTime::getInstance()->ms;
        frame();
    }
    // 3000 ms of game time after the frame that found the ward empty and tidy, and 3000 more.
    EXPECT_EQ(opened - started, 6000u);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "LEVELCLOSED"), 1);
}

TEST_F(WorkingDay, SummaryFiguresRewardAndResult) {
    struct Case {
        const char* what;
        int32_t money;
        // Result stored before the day: 0 for the goal, 1 for expert.
        int32_t recorded; // -1 none
        const char* title;
        // Money added to the player's savings by this day, after what an earlier result has
        // already paid is taken off.
        int32_t saved;
        int32_t result;
        bool expert;
        std::vector<std::string> sounds;
        std::string name = "Day 1";
    };
    // With the default m = 30 and e = 50, a first success pays 30 or 50, and expert after the goal
    // pays the difference, 50 - 30 = 20. Equalling or falling below the stored result pays
    // nothing, and the stored result is not lowered.
    const Case cases[] = {
        {"below the goal", 60, -1, "TRY AGAIN", 0, -1, false, {"LEVEL_BAD"}},
        {"below the goal after a success", 60, 0, "TRY AGAIN", 0, 0, false, {"LEVEL_BAD"}},
        {"the goal first", 150, -1, "EXCELLENT WORK, DOCTOR!", 30, 0, false, {"CROWD_SMALL", "LEVEL_NORMAL"}},
        {"the goal again", 150, 0, "EXCELLENT WORK, DOCTOR!", 0, 0, false, {"CROWD_SMALL", "LEVEL_NORMAL"}},
        {"the goal after an expert day keeps it",
         150,
         1,
         "EXCELLENT WORK, DOCTOR!",
         0,
         1,
         false,
         {"CROWD_SMALL", "LEVEL_NORMAL"}},
        {"expert first", 250, -1, "EXCELLENT WORK, DOCTOR!", 50, 1, true, {"CROWD_SMALL", "LEVEL_GOOD"}},
        {"expert after the goal",
         250,
         0,
         "EXCELLENT WORK, DOCTOR!",
         20,
         1,
         true,
         {"CROWD_SMALL", "LEVEL_GOOD"}},
        {"expert again", 250, 1, "EXCELLENT WORK, DOCTOR!", 0, 1, true, {"CROWD_SMALL", "LEVEL_GOOD"}},
        {"the tutorial pays but records nothing",
         150,
         -1,
         "EXCELLENT WORK, DOCTOR!",
         30,
         -1,
         false,
         {"CROWD_SMALL", "LEVEL_NORMAL"},
         "Tutorial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DaySpec d;
        d.time = 1000;
        d.pacients = "";
        d.name = c.name;
        startDay(d, "", "See you tomorrow");
        // Savings and the earlier result are set after startDay, because it begins a new game.
        app.playerProgress()->setMoney(1000);
        if (c.recorded >= 0) app.playerProgress()->setLevelResult(1, c.recorded);
        day->addMoney(c.money);
        // Two cured and one lost are different numbers, so swapped fields on the sheet would be
        // noticed.
        day->addCured();
        day->addCured();
        day->addLost();
        frames_(60);
        while (!find(CMapEntity_SummaryWindow::kTypeId))
            frame();
        std::vector<std::string> ending;
        for (const std::string& s : sounds)
            if (s.rfind("LEVEL_", 0) == 0 || s == "CROWD_SMALL") ending.push_back(s);
        EXPECT_EQ(ending, c.sounds);
        CMapEntity* window = find(CMapEntity_SummaryWindow::kTypeId);
        auto* sheet = dynamic_cast<CMapEntity_SummarySesit*>(window->findChildByTypeId(184));
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->title, c.title);
        EXPECT_EQ(sheet->score, c.money);
        EXPECT_EQ(sheet->cured, 2);
        EXPECT_EQ(sheet->lost, 1);
        EXPECT_EQ(sheet->moneySaved, c.saved);
        EXPECT_EQ(sheet->expert != 0, c.expert);
        auto* text = dynamic_cast<CMapEntity_TextBox*>(window->findChildByTypeId(1001));
        // The outro is shown for a day that reached the goal; otherwise the text box is there but
        // empty.
        EXPECT_EQ(text->text(), c.money >= 100 ? "See you tomorrow" : "");
        EXPECT_EQ(app.playerProgress()->money(), 1000 + c.saved);
        EXPECT_EQ(app.playerProgress()->levelResult(1), c.result);
        // Paid once: later frames pay nothing more.
        frames_(400);
        EXPECT_EQ(app.playerProgress()->money(), 1000 + c.saved);
        // Clears the record so that one case's result does not count as the next one's earlier
        // success.
        app.resetProgressRecord();
    }
}

TEST_F(WorkingDay, ClosingTheSummaryFinishesTheDayAndTheSwitchDecidesByMoney) {
    // With a goal of 100, 150 succeeds and 50 fails.
    for (int32_t money : {150, 50}) {
        SCOPED_TRACE(money);
        DaySpec d;
        d.time = 1000;
        d.pacients = "";
        startDay(d, "", "Well done");
        day->addMoney(money);
        while (!find(CMapEntity_SummaryWindow::kTypeId))
            frame();
        frames_(300);
        EXPECT_FALSE(day->isFinished()); // with an outro the summary waits for the player
        click();
        frame();
        EXPECT_TRUE(day->isFinished());
        // Finishing just marks the day; the level index changes in this call.
        app.checkLevelChange();
        // Reaching the goal moves on; missing it replays the day.
        EXPECT_EQ(app.levelIndex(), money >= 100 ? 2 : 1);
        // A pause carried into the next round would keep frame() from advancing the clock, and the
        // wait for the summary would not end.
        CGlobals::getInstance()->paused = false;
        app.setLevelIndex(0);
    }
}

TEST_F(WorkingDay, GoalBannersComeOnceAndTheLabelTurnsExpert) {
    DaySpec d;
    d.entities += "<entity name=\"STATUSBAR\" x=\"0\" y=\"520\"/>";
    startDay(d);
    frame();
    auto* bar = dynamic_cast<CMapEntity_StatusBar*>(find(CMapEntity_StatusBar::kTypeId));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->scoresLabel()->currentFrameset()->name(), "GOAL");
    auto banners = [&](const std::string& sprite) {
        // The banners share one entity name and differ by sprite, so both have to match.
        int n = 0;
        for (CMapEntity* e : day->entities()->entities())
            if (e->name() == "NAPISCURED" && e->sprite()->name() == sprite) ++n;
        return n;
    };
    // Between the goal of 100 and the expert goal of 200.
    day->addMoney(120);
    frame();
    EXPECT_EQ(banners("NAPISGOAL"), 1);
    EXPECT_TRUE(heard("GOAL"));
    EXPECT_EQ(bar->scoresLabel()->currentFrameset()->name(), "EXPERT");
    // Down to 20 and back up to 120, so the goal is crossed a second time, with a frame at each
    // amount for the level to notice it.
    day->addMoney(-100);
    frame();
    day->addMoney(100);
    frame();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "GOAL"), 1);
    EXPECT_FALSE(heard("EXPERT"));
    // One payment over both goals: both banners in the same frame.
    day->addMoney(500);
    frame();
    // 120 + 500 = 620, past the expert goal of 200.
    EXPECT_EQ(banners("NAPISEXPERTGOAL"), 1);
    EXPECT_TRUE(heard("EXPERT"));
    EXPECT_TRUE(day->expertBannerShown());
}
