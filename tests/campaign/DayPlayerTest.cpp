// The test player's care beyond the queue, each on a small ward that shows it: it sprays an outbreak away
// and puts the spray back, drags visiting parents onto their patients' beds, carries items from the
// dispensers to patients in bed, plays the band when it is ready and chases the monkey off. And the pace of a
// person: a moment's look before every action, and one order for the doctor at a time.
#include "support/DayPlayer.h"
#include "equipment/TestWard.h"

#include <KClock.h>
#include <core/EventLog.h>
#include <core/SoundManager.h>
#include <engine/ActionQueue.h>
#include <equipment/Vozik.h>
#include <ward/Bacily.h>
#include <ward/Doctor.h>
#include <ward/LevelGame.h>
#include <ward/PacientClass.h>
#include <ward/Rodice.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>

namespace {

// Levels before index 25 only fill the list: parents visit from that index on.
std::vector<std::string> lateList(std::vector<std::string> tail) {
    std::vector<std::string> levels{"mainmenu"};
    levels.insert(levels.end(), 24, "day1");
    levels.insert(levels.end(), tail.begin(), tail.end());
    return levels;
}

class PlayerCare : public TestWard {
protected:
    void SetUp() override {
        TestWard::SetUp();
        // The parents' generator seeds rand() from the kit's clock: it runs with the game clock here.
        KClock::useFakeClock(true);
        KClock::setFakeMilliseconds(0);
        app.setSoundManager(std::make_unique<CSoundManager>());
        CEventLog::setSink([this](const std::string& line) {
            if (line.rfind("sound ", 0) == 0) sounds.push_back(line.substr(6));
        });
    }
    void TearDown() override {
        CEventLog::setSink({});
        app.setSoundManager(nullptr);
        KClock::useFakeClock(false);
        TestWard::TearDown();
    }
    // The level at that index of this list, with rand() seeded, and a player for it.
    void start(const std::vector<std::string>& levels, int16_t index, unsigned seed) {
        testing_support::writeDataSetProgram(program, levels);
        KPaths::setModulePath(program.path());
        app.startNewGame();
        goTo(index);
        day = app.level();
        ASSERT_NE(day, nullptr);
        std::srand(seed);
        player = std::make_unique<DayPlayer>(day);
        sounds.clear();
    }
    // One frame of the play state on the fake game clock, the player's hand first.
    void play() {
        player->act();
        CGlobals* globals = CGlobals::getInstance();
        globals->speedFactor = globals->paused ? 0.0f : 1.0f;
        day->update();
        if (++frames % 10 == 0) day->draw(true, sharedGraphic);
        if (!globals->paused) CFakeTime::getInstance()->ms += 20;
        KClock::advanceFake(20);
    }
    int heard(const std::string& key) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), key));
    }
    template <class T> std::vector<T*> alive() const {
        std::vector<T*> found;
        for (CMapEntity* e : day->entities()->entities())
            if (auto* t = dynamic_cast<T*>(e); t && !e->isDead()) found.push_back(t);
        return found;
    }
    std::string whatThePlayerDid() const { return testing::PrintToString(player->gestures()); }

    CLevel_Game* day = nullptr;
    std::unique_ptr<DayPlayer> player;
    std::vector<std::string> sounds;
    int frames = 0;
};

TEST_F(PlayerCare, SpraysTheOutbreakAwayAndPutsTheSprayBack) {
    start({"mainmenu", "day1", "testward", "outbreakward"}, 3, 4);
    int germFrames = 0, longestStay = 0, stay = 0;
    for (int i = 0; i < 9000 && !day->summaryShown(); ++i) {
        play();
        if (!alive<CMapEntity_Bacily>().empty()) {
            ++germFrames;
            longestStay = std::max(longestStay, ++stay);
        } else {
            stay = 0;
        }
    }
    ASSERT_GT(germFrames, 0) << "no outbreak came";
    EXPECT_GT(heard("SPRAY_USE"), 0);
    // Left alone a germ hops from bed to bed for the rest of the day; sprayed, it is gone within seconds.
    EXPECT_EQ(stay, 0) << "germs still about at the end";
    EXPECT_LT(longestStay, 1500) << whatThePlayerDid();
    const CMapEntity_AntiV* stand = alive<CMapEntity_AntiV>().at(0);
    const CMapEntity* can =
        const_cast<CMapEntity_AntiV*>(stand)->findChildByTypeId(CMapEntity_Sprej::kTypeId);
    EXPECT_TRUE(can && can != stand) << "the spray is not back in its stand";
}

TEST_F(PlayerCare, DragsEveryWaitingParentOntoItsPatientsBed) {
    start(lateList({"visitday"}), 25, 5);
    for (int i = 0; i < 5000 && !day->summaryShown(); ++i)
        play();
    const int came = heard("PARENTS_APPEAR");
    ASSERT_GE(came, 2) << "too few parents came to show the visits";
    // A parent that comes late in the run may still be on its way to the bed.
    int waiting = 0;
    for (CMapEntity_RodiceClass* parent : alive<CMapEntity_RodiceClass>())
        waiting += parent->arrived ? 0 : 1;
    EXPECT_EQ(heard("PARENTS_VISIT") + waiting, came) << whatThePlayerDid();
    EXPECT_LE(waiting, 1);
}

TEST_F(PlayerCare, CarriesItemsFromTheDispensersToPatientsInBed) {
    start(lateList({"visitday"}), 25, 7);
    int carried = 0, longestCarry = 0;
    for (int i = 0; i < 5000 && !day->summaryShown(); ++i) {
        play();
        CMapEntity* doctor = day->entities()->findByTypeId(CMapEntity_Player::kTypeId);
        CMapEntity* item = doctor ? doctor->findChildByKind(18) : nullptr;
        carried = item && item != doctor ? carried + 1 : 0;
        longestCarry = std::max(longestCarry, carried);
    }
    const int delivered = heard("DRINK_DELIVER") + heard("TOY_DELIVER");
    EXPECT_GE(delivered, 2) << whatThePlayerDid();
    // An item is taken for a patient and brought to one straight away.
    EXPECT_LT(longestCarry, 400) << whatThePlayerDid();
}

TEST_F(PlayerCare, PlaysTheBandWhenReadyAndChasesTheMonkeyOff) {
    start(lateList({"visitday", "bandday"}), 26, 5);
    // How long each monkey sat on its patient; left alone it leaves after 10 s.
    std::map<const CMapEntity_PacientClass*, int> riding;
    std::vector<int> rides;
    for (int i = 0; i < 6000 && !day->summaryShown(); ++i) {
        play();
        for (CMapEntity_PacientClass* p : alive<CMapEntity_PacientClass>()) {
            if (p->monkey) {
                ++riding[p];
            } else if (auto it = riding.find(p); it != riding.end()) {
                rides.push_back(it->second);
                riding.erase(it);
            }
        }
    }
    EXPECT_GE(heard("BAND_PLAYS"), 2) << whatThePlayerDid();
    ASSERT_FALSE(rides.empty()) << "no monkey came";
    for (int frames : rides)
        EXPECT_LT(frames, 400) << whatThePlayerDid();
}

// A person takes in what wants doing before doing it, and gives the doctor his next order when he has done
// the last: between two gestures lies at least the shortest reaction, and the doctor's queue never holds a
// second walk while he is on his way (the test player, as fast as its hand goes, piles them up: at a high
// frame rate it buried him under thousands). Still, the doctor gets to work: patients are cured.
class PersonPace : public PlayerCare, public testing::WithParamInterface<bool> {};

TEST_P(PersonPace, APersonLooksBeforeEachActionAndGivesOneOrderAtATime) {
    const bool person = GetParam();
    const DayPlayer::Manner manner = person ? DayPlayer::personPaced(3) : DayPlayer::winning();
    start(lateList({"visitday"}), 25, 5);
    player->setManner(manner);
    size_t seen = 0;
    int gestures = 0;
    uint64_t shortestGap = UINT64_MAX;
    size_t mostWalks = 0;
    std::optional<uint64_t> last;
    for (int i = 0; i < 6000 && !day->summaryShown(); ++i) {
        play();
        if (player->gestures().size() > seen) {
            seen = player->gestures().size();
            ++gestures;
            const uint64_t at = KClock::getMilliseconds();
            if (last) shortestGap = std::min(shortestGap, at - *last);
            last = at;
        }
        size_t walks = 0;
        if (auto* queue = dynamic_cast<CMapEntity_FrontaAkci*>(
                day->entities()->findByTypeId(CMapEntity_FrontaAkci::kTypeId)))
            for (const auto* list : {&queue->queued(), &queue->pendingActions()})
                for (const auto& action : *list)
                    walks += action->code == ACTION_WALK;
        mostWalks = std::max(mostWalks, walks);
    }
    std::cout << (person ? "person" : "test player") << ": " << gestures << " gestures, " << shortestGap
              << " ms apart at least, " << mostWalks << " walks queued at most, " << day->curedCount()
              << " cured\n";
    const uint64_t shortestReaction =
        DayPlayer::personPaced(3).reactionMs - DayPlayer::personPaced(3).reactionSpreadMs;
    ASSERT_GE(gestures, 10) << whatThePlayerDid();
    EXPECT_GT(day->curedCount(), 0) << whatThePlayerDid();
    if (person) {
        EXPECT_GE(shortestGap, shortestReaction) << whatThePlayerDid();
        EXPECT_LE(mostWalks, 1u) << whatThePlayerDid();
    } else {
        EXPECT_LT(shortestGap, shortestReaction);
        EXPECT_GT(mostWalks, 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(PersonAndTestPlayer, PersonPace, testing::Bool());

} // namespace
