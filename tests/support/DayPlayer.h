#pragma once
// A test player: plays a working day only through the mouse, as a person at the screen would. It looks at
// the ward (where patients sit, which gauge is full, which bed is free and of which colour) and moves the
// scripted mouse, presses and lets go; the level gets the events the window would deliver. Its hand keeps a
// person's time, not the frames': a glide, a press held, a drag and the pause before trying again last as
// many milliseconds at any frame rate, on the clock the window's events come by (the kit's clock, which runs
// on while the game is paused: the intro and summary windows pause it and must still be clicked away). What
// it does, in order of urgency: close the day's intro, click a patient whose gauge is full, drag a patient
// from the bench into a free bed (one of the patient's colour when there is one), drag an arrival onto a free
// examination chair, drag a waiting parent onto the bed with its patient's number, click the band's podium
// when the musicians are ready; then the doctor's rounds by clicks: hand a carried item to the saddest
// patient in bed, collect from a cured patient, hand a carried medicine to a patient who waits for it, chase
// the monkey off a patient, fetch the spray when the alarm sounds or germs float about and take the doctor to
// the bed a germ is heading for, take a medicine from the counter, hand the prescriptions in at the counter,
// examine a patient who calls, put the spray back once the germs are gone, fetch an item from a dispenser for
// a patient whose mood sags, take the dirty sheets of an empty bed and drop them into the hamper. Between the
// days it goes through the screens as a player would: a click on the story comic, and on the world map a
// click on the play button, with a perk taken in the shop first whenever the map offers one; in the DNA lab
// it lets the clock run out and clicks the summary away once it has read it.
#include <engine/EntityRef.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

class CLevel_Game;
class CMapEntity;

class DayPlayer {
public:
    // How the hand's input reaches the game: the mouse moved, the left button went down or up (at the
    // mouse's place).
    struct Hand {
        std::function<void(int x, int y)> move;
        std::function<void(bool down, int x, int y)> button;
    };
    // The level in play, looked up every frame (a level switch builds a new one).
    using LevelLookup = std::function<CLevel_Game*()>;
    // How the player plays: by default it does all it can, as fast as its hand goes, the proof that a
    // day can be won. A person plays slower: it takes a moment to see what to do, now and then misses a
    // moment altogether, and gives the doctor one order at a time.
    struct Manner {
        // On the ward: everything; no treatment (it seats the patients and puts them to bed, makes the
        // beds and empties the linen, and does nothing for a patient in bed: no examination, medicine,
        // payment, item, spray or chasing the monkey); or nothing but what the screens and the day's intro
        // ask (the day runs by itself).
        enum Care { Everything, NoTreatment, HandsOff } care = Everything;
        // Milliseconds from seeing something to do to starting it, give or take the spread (evenly).
        uint32_t reactionMs = 0;
        uint32_t reactionSpreadMs = 0;
        // The chance that the player looks away when something wants doing, and how much longer it takes
        // to see it then.
        double missChance = 0.0;
        uint32_t missMs = 0;
        // A click that sends the doctor waits until he has done the last one (or seems to be stuck).
        bool oneOrderAtATime = false;
        // Seeds the player's own chances; the game's rand() is left alone.
        unsigned seed = 1;
    };
    // The manners of the campaign's players.
    static Manner winning() { return {}; }
    static Manner personPaced(unsigned seed) {
        return {Manner::Everything, 1000, 300, 0.15, 2500, true, seed};
    }
    static Manner lazy(unsigned seed) { return {Manner::NoTreatment, 1000, 300, 0.15, 2500, true, seed}; }
    // Milliseconds of the hand's time; the kit's clock unless told otherwise.
    using Clock = std::function<uint64_t()>;

    // Input handed to the level as the play state hands on the window's events.
    explicit DayPlayer(CLevel_Game* level);
    // The same, to whichever level is in play: the player goes on through the level switches.
    explicit DayPlayer(LevelLookup level);
    DayPlayer(LevelLookup level, Hand hand);
    DayPlayer(const DayPlayer&) = delete;
    DayPlayer& operator=(const DayPlayer&) = delete;

    // The hand's input for the coming frame; call before the frame's update.
    void act();
    void setManner(const Manner& how) {
        manner = how;
        chances.seed(how.seed);
    }
    // The clock the hand keeps its time by, from now on.
    void setClock(Clock time) { clock = std::move(time); }

    // What the hand did, one line a gesture ("drag 120 430 -> 640 280"), for a failing test to show.
    const std::vector<std::string>& gestures() const { return done; }

private:
    // One step of a gesture, due at that time of the hand's clock. Rest only holds the hand: the next
    // gesture waits for it.
    struct Input {
        enum Kind { Move, Down, Up, Rest } kind;
        int x = 0, y = 0;
        uint64_t at = 0;
    };

    void decide();
    // Whether the player would do something now, leaving no trace of the look.
    bool wouldAct();
    // Milliseconds until the player starts on something it has just seen to do.
    uint64_t reaction();
    // Whether the doctor still works on what he was sent to do, and has not been at it for too long.
    bool doctorBusy() const;
    // The steps of the plan that are due.
    void handOn();
    // The screens between the days; true on a screen (no ward there).
    bool playScreen();
    bool closeIntro();
    bool takePressure();
    bool putToBed();
    bool seatArrival();
    bool answerCall();
    bool collectPayment();
    bool giveMedicine();
    bool takeMedicine();
    bool handInPrescriptions();
    bool makeBed();
    bool emptySheets();
    bool visitParent();
    bool playBand();
    bool chaseMonkey();
    bool fetchItem();
    bool deliverItem();
    bool fetchSpray();
    bool sprayGerms();
    bool returnSpray();
    CMapEntity* doctor() const;
    // A click on the entity unless it was clicked lately: the doctor is still on the way.
    bool clickOnce(CMapEntity* target, const std::string& what);

    void click(int x, int y, const std::string& what);
    void drag(int x1, int y1, int x2, int y2, const std::string& what);
    // The next step of the gesture being planned, that many milliseconds after the one before.
    void then(Input::Kind kind, uint64_t afterMs, int px = 0, int py = 0);
    void moveTo(int x, int y);
    // Whether the hand may try this target again: a gesture that did not take is tried again a few times,
    // then left alone for a while (a person tries something else meanwhile).
    bool mayTry(const CMapEntity* target);
    void tried(const CMapEntity* target);
    // An entity as the player remembers it: by its liveness token, never by its address. An entity made
    // where a deleted one lay gets a token of its own, so it inherits nothing of the other's record; the
    // record of a deleted entity is dropped once a frame.
    using Remembered = std::weak_ptr<const void>;
    template <class T> using Memory = std::map<Remembered, T, std::owner_less<Remembered>>;
    static Remembered remembered(const CMapEntity* e);
    void forgetDeleted();
    Memory<uint64_t> clickedAt;
    // The bed last clicked to meet a germ there, and when.
    EntityRef<const CMapEntity> germBed;
    uint64_t germClickAt = 0;
    // When the screen was last clicked, and whether a perk was taken on this map.
    std::optional<uint64_t> screenClickAt;
    bool perkTaken = false;
    // When the lab's summary was first seen.
    std::optional<uint64_t> summarySince;
    // When the player will start on what it has seen to do; none while it has seen nothing.
    std::optional<uint64_t> reactAt;
    // When the doctor was last sent somewhere.
    uint64_t orderedAt = 0;

    LevelLookup lookup;
    Hand hand;
    CLevel_Game* level = nullptr;
    std::deque<Input> plan;
    std::vector<std::string> done;
    Clock clock;
    Manner manner;
    std::mt19937 chances;
    int x = 400, y = 300;
    // The hand's time in this frame, and when the step being planned is due.
    uint64_t now = 0;
    uint64_t planned = 0;
    uint64_t lookAgain = 0;
    // When the last step done was due: the hand is free from then on.
    uint64_t freeAt = 0;
    // What the hand did in this frame.
    bool movedNow = false, pressedNow = false;
    struct Attempts {
        int count = 0;
        uint64_t since = 0;
    };
    Memory<Attempts> attempts;
};
