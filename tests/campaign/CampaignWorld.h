#pragma once
// The shipped campaign as the campaign tests play it: the working days of every difficulty's list, found in
// the list files, and a world that plays frames of a steady length on the fake clocks, the game's clock and
// the kit's together, as the frame loop measures and counts them.
#include "equipment/TestWard.h"
#include "support/DayPlayer.h"

#include <KClock.h>
#include <core/Options.h>
#include <core/PlayerProgress.h>
#include <core/SharedFlags.h>
#include <core/Timing.h>
#include <engine/LevelList.h>
#include <equipment/Postel.h>
#include <ward/Doctor.h>
#include <ward/PacientClass.h>
#include <ward/PacientController.h>

#include <tinyxml.h>

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace campaign {

inline const char* const kDifficulties[] = {"easy", "medium", "hard"};

struct ShippedDay {
    uint8_t difficulty;
    uint16_t index;
    std::string name;
    // Its place among the working days, from 1 (0 for the tutorial day): rand() is seeded with it, so that
    // a day plays the same wherever the screens between the days put it in the list.
    unsigned number;
};

inline void PrintTo(const ShippedDay& day, std::ostream* out) {
    *out << kDifficulties[day.difficulty] << " level " << day.index << " " << day.name;
}

inline std::string mapsFolder(uint8_t difficulty) {
    return testing_support::buildDir() + "/data/maps/" + kDifficulties[difficulty] + "/";
}

// The levels of the lists whose definition gives the day a length: the working days.
inline std::vector<ShippedDay> shippedDays() {
    std::vector<ShippedDay> days;
    for (uint8_t d = 0; d < 3; ++d) {
        if (!std::filesystem::exists(mapsFolder(d) + "levellist.xml")) continue;
        CLevelList list;
        list.load(mapsFolder(d) + "levellist.xml");
        unsigned number = 0;
        for (uint16_t i = 0; i < list.size(); ++i) {
            TiXmlDocument defs((mapsFolder(d) + list.name(i) + "_defs.xml").c_str());
            if (!defs.LoadFile()) continue;
            const TiXmlElement* root = defs.FirstChildElement("leveldef");
            const TiXmlElement* level = root ? root->FirstChildElement("level") : nullptr;
            int time = 0;
            if (!level || level->QueryIntAttribute("time", &time) != TIXML_SUCCESS || time <= 0) continue;
            const char* name = level->Attribute("name");
            const bool tutorial = name && std::string(name) == "Tutorial";
            days.push_back({d, i, list.name(i), tutorial ? 0u : ++number});
        }
    }
    return days;
}

// The shipped day of that difficulty and list name.
inline ShippedDay shippedDay(uint8_t difficulty, const std::string& name) {
    for (const ShippedDay& day : shippedDays())
        if (day.difficulty == difficulty && day.name == name) return day;
    ADD_FAILURE() << "no day " << name << " in the " << kDifficulties[difficulty] << " list";
    return {difficulty, 0, name, 0};
}

// How a played day ended.
struct DayResult {
    int32_t money = 0;
    int32_t cured = 0;
    int32_t lost = 0;
    int32_t goal = 0;
    int32_t expert = 0;
    bool summary = false;
    // The money by where it came from: patients' payments, chains of like actions, linen emptied into a
    // hamper, anything else (fast service, full beds, colours, the monkey chased off...).
    int32_t payments = 0, chains = 0, cleanup = 0, other = 0;
};

inline std::ostream& operator<<(std::ostream& out, const DayResult& r) {
    return out << "earned " << r.money << " of goal " << r.goal << " (expert " << r.expert << ") = payments "
               << r.payments << " + chains " << r.chains << " + cleanup " << r.cleanup << " + other "
               << r.other << ", cured " << r.cured << ", lost " << r.lost
               << (r.summary ? "" : ", no summary");
}

// The line a campaign test prints for a day played: tools/levels/campaign_table.py makes the campaign's table
// from these lines and tools/levels/measure_days.py the earnings the goals are set from.
inline std::string playedLine(const ShippedDay& day, const std::string& who, const DayResult& r) {
    std::ostringstream line;
    line << "played " << kDifficulties[day.difficulty] << " " << day.name << " " << who << ": " << r;
    return line.str();
}

class CampaignWorld : public TestWard {
protected:
    // The parents' generator seeds rand() from the kit's clock: it runs with the game clock here, so that a
    // day plays the same every time.
    void SetUp() override {
        TestWard::SetUp();
        KClock::useFakeClock(true);
        KClock::setFakeMilliseconds(0);
        setFrameTime(20);
    }
    void TearDown() override {
        KClock::useFakeClock(false);
        TestWard::TearDown();
    }
    // Frames of this many milliseconds from now on: the frame-time samples the speed factor is the mean of
    // are all of that length, as after a while at a steady frame rate (the screens' fades go by them too).
    void setFrameTime(int ms) {
        frameMs = ms;
        CGlobals* globals = CGlobals::getInstance();
        globals->samples.clear();
        for (int i = 0; i < CGlobals::kMaxSamples; ++i)
            globals->addFrameTime(ms);
    }
    // One frame of the play state: the level updated with the speed factor the frame loop gives, drawn
    // five times a second (the day's referee runs in the draw), and the clocks moved on by the frame's
    // length, the game's only while it is not paused.
    void playFrame() {
        CGlobals* globals = CGlobals::getInstance();
        globals->addFrameTime(frameMs);
        globals->speedFactor = static_cast<float>(globals->averageFrameTime()) / 20.0f;
        app.level()->update();
        sinceDrawn += frameMs;
        if (sinceDrawn >= kDrawEveryMs) {
            sinceDrawn -= kDrawEveryMs;
            app.level()->draw(true, sharedGraphic);
        }
        if (!globals->paused) CFakeTime::getInstance()->ms += static_cast<uint32_t>(frameMs);
        KClock::advanceFake(static_cast<uint64_t>(frameMs));
    }
    // A frame with the player's hand first (none: nobody at the mouse), then the level switch served.
    void playTurn(DayPlayer* player) {
        if (player) player->act();
        playFrame();
        app.checkLevelChange();
        app.applyPendingLevel();
    }
    // Frames played, with the level switch served after each, until a level of that name is in play (at
    // most `limit` frames); the names of the levels played on the way, one each, that one included.
    std::vector<std::string> playUntil(DayPlayer& player, const std::string& name, int limit) {
        std::vector<std::string> seen{levelName()};
        for (int i = 0; i < limit && levelName() != name; ++i) {
            playTurn(&player);
            if (levelName() != seen.back()) seen.push_back(levelName());
        }
        return seen;
    }
    // The shipped day reached as a player reaches it: a new game, the screen before the day (the world map;
    // the comic before the tutorial) left by the player, whose level switch builds the day. Null when the
    // screen did not lead there.
    CLevel_Game* reachDay(const ShippedDay& shipped, DayPlayer& player) {
        freshStart();
        CGameOptions::getInstance()->setDifficulty(shipped.difficulty);
        app.startNewGame();
        goTo(static_cast<int16_t>(shipped.index - 1));
        for (int i = 0; i < 20000 / frameMs && app.levelIndex() != shipped.index; ++i)
            playTurn(&player);
        return app.levelIndex() == shipped.index ? app.level() : nullptr;
    }
    // The day in play played from rand() seeded so, with that player at the mouse (or nobody), until its
    // summary opens or for that long past its closing time (the intro's time and what comes in at closing).
    DayResult playDay(DayPlayer* player, unsigned seed, int afterClosingMs = 10000) {
        CLevel_Game* day = app.level();
        std::srand(seed);
        const int frames = (day->time() + afterClosingMs) / frameMs;
        for (int i = 0; i < frames && !day->summaryShown(); ++i) {
            if (player) player->act();
            playFrame();
        }
        DayResult r;
        r.money = day->money();
        r.cured = day->curedCount();
        r.lost = day->lostCount();
        r.goal = day->moneyGoal();
        r.expert = day->expertMoneyGoal();
        r.summary = day->summaryShown();
        r.payments = day->moneyFrom(MoneySource::Payment);
        r.chains = day->moneyFrom(MoneySource::Chain);
        r.cleanup = day->moneyFrom(MoneySource::Cleanup);
        r.other = day->moneyFrom(MoneySource::Other);
        return r;
    }

    // Why the day in play has not ended: the patients still there, the beds still to make, what the doctor
    // still carries.
    std::string whatKeepsTheDayOpen() const {
        CLevel_Game* day = app.level();
        std::ostringstream out;
        for (CMapEntity* e : day->entities()->entities()) {
            if (auto* p = dynamic_cast<CMapEntity_PacientClass*>(e); p && !e->isDead() && p->kind() == 15)
                out << "\n  " << p->name() << " in phase " << int(p->phase) << ", illness " << int(p->illness)
                    << ", mood " << p->mood() << ", meter " << p->meter() << " at " << p->x() << ", "
                    << p->y();
            if (auto* bed = dynamic_cast<CMapEntity_PostelClass*>(e); bed && bed->kind() == 13 && !bed->clean)
                out << "\n  bed " << bed->bedNumber << " unmade";
        }
        if (auto* d =
                dynamic_cast<CMapEntity_Player*>(day->entities()->findByTypeId(CMapEntity_Player::kTypeId)))
            for (CMapEntity* hand : {d->leftHand(), d->rightHand()})
                for (size_t i = 1; hand && i < hand->contentCount(); ++i)
                    out << "\n  the doctor holds " << hand->contentAt(i)->name();
        return out.str();
    }

    // What a game started afresh has: its clocks at 0 (the ward's shared times with them) and a new progress
    // record, so that a test plays one day several times alike.
    void freshStart() {
        KClock::setFakeMilliseconds(0);
        CFakeTime::getInstance()->ms = 0;
        CPacientController::lastBusyTime = 0;
        CPacientController::lastCallTime = 0;
        app.setPlayerProgress(std::make_unique<CPlayerProgress>());
        sinceDrawn = 0;
    }

    int frameMs = 20;

private:
    static constexpr int kDrawEveryMs = 200;
    int sinceDrawn = 0;
};

} // namespace campaign
