#include "support/DayPlayer.h"

#include <KClock.h>
#include <KInput.h>
#include <KMouse.h>
#include <algorithm>
#include <core/SharedFlags.h>
#include <engine/ActionQueue.h>
#include <engine/EntitiesCollection.h>
#include <engine/Sprite.h>
#include <equipment/Automat.h>
#include <equipment/Gauc.h>
#include <equipment/Lek.h>
#include <equipment/Lekarna.h>
#include <equipment/Podium.h>
#include <equipment/Postel.h>
#include <equipment/Tlakomer.h>
#include <equipment/Vozik.h>
#include <equipment/Zidle.h>
#include <screens/DayWindows.h>
#include <ward/Bacily.h>
#include <ward/BacilyGenerator.h>
#include <ward/Doctor.h>
#include <ward/LevelGame.h>
#include <ward/PacientClass.h>
#include <ward/PacientController.h>
#include <ward/Rodice.h>

namespace {

using P = CPacientController;

constexpr uint16_t kBedKind = 13;
constexpr uint16_t kChairKind = 17;
// Milliseconds a target is left alone after three gestures on it did not take.
constexpr uint64_t kRestMs = 3000;
// Milliseconds between two looks at an idle ward.
constexpr uint64_t kLookMs = 100;
// Milliseconds before the same thing is clicked again while the doctor walks and works.
constexpr uint64_t kClickAgainMs = 4000;
// Milliseconds a player who gives one order at a time waits for the doctor before it sends him again.
constexpr uint64_t kOrderGivesUpMs = 8000;
constexpr uint16_t kDoctorTypeId = 7;
constexpr uint16_t kDirtySheetsTypeId = 47;
constexpr uint16_t kItemKind = 18;
constexpr uint16_t kParentKind = 23;
// Milliseconds before the doctor is sent again to the bed a germ heads for: germs move on after four seconds.
constexpr uint64_t kGermClickAgainMs = 2000;
// A patient in bed below this mood gets an item from a dispenser when the doctor has nothing else to do.
constexpr float kItemMood = 0.75f;
// Screens between the days: the comic, the world map's play button, the shop window and its perk rows.
constexpr uint16_t kComicTypeId = 325;
constexpr uint16_t kPlayButtonTypeId = 203;
constexpr uint16_t kShopWindowTypeId = 900;
constexpr uint16_t kPerkTypeIds[] = {270, 274, 296, 308};
// The DNA lab's dish set and the summary that opens when its clock has run out.
constexpr uint16_t kDishSetTypeId = 355;
constexpr uint16_t kLabSummaryTypeId = 323;
// Milliseconds the player reads the lab's summary before clicking it away: a click while it still pops in
// would close it without ending the lab.
constexpr uint64_t kSummaryReadMs = 2000;
// Milliseconds between two clicks on a screen: a fade-in forgets a press, a fade-out takes a second.
constexpr uint64_t kScreenClickMs = 800;
// The hand's pace: a glide to a target in three steps, a rest while the cursor settles on it (its
// contacts follow the mouse a frame late), a press held, the steps of a drag, and a rest after letting go.
constexpr uint64_t kGlideStepMs = 20;
constexpr uint64_t kSettleMs = 60;
constexpr uint64_t kHoldMs = 40;
constexpr uint64_t kDragStepMs = 20;
constexpr uint64_t kAfterMs = 40;
// A moment more after the intro's click, while the window goes.
constexpr uint64_t kIntroFadeMs = 20;

// The middle of what the mouse can touch of the entity.
void centreOf(const CMapEntity* e, int& x, int& y) {
    FrameBox box;
    if (const TSFrame* f = e->currentFrame()) box = f->actionBox();
    x = static_cast<int>(e->x()) + box.x + box.width / 2;
    y = static_cast<int>(e->y()) + box.y + box.height / 2;
}

bool fullyShown(const CMapEntity* e) {
    return e->alpha() == 1.0f || e->alpha() == -1.0f;
}

template <class T> std::vector<T*> all(CLevel_Game* level) {
    std::vector<T*> found;
    for (CMapEntity* e : level->entities()->entities())
        if (auto* t = dynamic_cast<T*>(e); t && !e->isDead()) found.push_back(t);
    return found;
}

std::vector<CMapEntity_PacientClass*> patients(CLevel_Game* level, uint8_t phase) {
    std::vector<CMapEntity_PacientClass*> found;
    for (CMapEntity_PacientClass* p : all<CMapEntity_PacientClass>(level))
        // A patient in bed is held by the bed; one held by anything else (a preview, a copy) is no target.
        if (p->phase == phase && p->isActive() && p->kind() == 15 &&
            (!p->container() || dynamic_cast<CMapEntity_PostelClass*>(p->container())))
            found.push_back(p);
    return found;
}

bool inside(const CMapEntity* e, int px, int py) {
    FrameBox box;
    if (const TSFrame* f = e->currentFrame()) box = f->actionBox();
    const int left = static_cast<int>(e->x()) + box.x;
    const int top = static_cast<int>(e->y()) + box.y;
    return px >= left && px < left + box.width && py >= top && py < top + box.height;
}

// A click that lands on one of these as well does not send the doctor: a patient not yet in bed, a
// chair, a parent, the nurses, the band, the repairman, the clown, the monkey; the doctor himself and a
// germ unless a bed is under them too.
bool stopsWalk(const CMapEntity* e, const CMapEntity* target) {
    switch (e->typeId()) {
    case 113:
    case 98:
    case 198:
    case 214:
        return true;
    case kDoctorTypeId:
        return target->kind() != kBedKind;
    default:
        break;
    }
    if (e->kind() == 27) return target->kind() != kBedKind;
    if (e->kind() == kChairKind || e->kind() == kParentKind || e->kind() == 28 || e->kind() == 36)
        return true;
    if (auto* p = dynamic_cast<const CMapEntity_PacientClass*>(e))
        return p->phase == P::Arriving || p->phase == P::AtChair || p->phase == P::OnColourCouch;
    return false;
}

// Where to click the target so that the doctor goes: its middle, or the point of it nearest the middle's
// row that nothing stopping the walk covers (a patient on the bench in front of the counter, the monkey
// on a bed).
void aimAt(CLevel_Game* level, const CMapEntity* target, int& px, int& py) {
    std::vector<const CMapEntity*> blockers;
    for (const CMapEntity* e : level->entities()->entities())
        if (e != target && !e->isDead() && e->container() != target && target->container() != e &&
            stopsWalk(e, target))
            blockers.push_back(e);
    FrameBox box;
    if (const TSFrame* f = target->currentFrame()) box = f->actionBox();
    const int left = static_cast<int>(target->x()) + box.x;
    const int top = static_cast<int>(target->y()) + box.y;
    centreOf(target, px, py);
    auto free = [&](int cx, int cy) {
        return std::none_of(blockers.begin(), blockers.end(),
                            [&](const CMapEntity* b) { return inside(b, cx, cy); });
    };
    if (free(px, py)) return;
    for (int row : {3, 2, 4, 1, 5})
        for (int col : {3, 2, 4, 1, 5}) {
            const int cx = left + box.width * col / 6;
            const int cy = top + box.height * row / 6;
            if (free(cx, cy)) {
                px = cx;
                py = cy;
                return;
            }
        }
}

// What the doctor holds of that type id or kind (never the doctor himself).
CMapEntity* held(CMapEntity* d, uint16_t typeId) {
    CMapEntity* found = d ? d->findChildByTypeId(typeId) : nullptr;
    return found == d ? nullptr : found;
}

CMapEntity* heldOfKind(CMapEntity* d, uint16_t kind) {
    CMapEntity* found = d ? d->findChildByKind(kind) : nullptr;
    return found == d ? nullptr : found;
}

// The germs floating about (not the clouds over sick patients, which the spray leaves alone).
std::vector<CMapEntity_Bacily*> germs(CLevel_Game* level) {
    std::vector<CMapEntity_Bacily*> found;
    for (CMapEntity_Bacily* g : all<CMapEntity_Bacily>(level))
        if (!g->container()) found.push_back(g);
    return found;
}

// The alarm is lit: an outbreak is announced and its germ comes in a few seconds.
bool alarmOn(CLevel_Game* level) {
    for (CMapEntity* e : level->entities()->entities())
        if (auto* generator = dynamic_cast<CBacilyGeneratorController*>(e->controller());
            generator && generator->isAlarmPending())
            return true;
    return false;
}

CMapEntity_PostelClass* bedNumbered(CLevel_Game* level, uint16_t number) {
    for (CMapEntity_PostelClass* bed : all<CMapEntity_PostelClass>(level))
        if (bed->kind() == kBedKind && bed->bedNumber == number && bed->patient) return bed;
    return nullptr;
}

void send(CLevel_Game* level, uint32_t type, int x, int y) {
    InputEventRecord e;
    e.type = type;
    e.button = K_BUTTON_LEFT;
    e.mouseX = x;
    e.mouseY = y;
    level->handleEvent(e);
    clickTakenFlag = false;
}

} // namespace

DayPlayer::DayPlayer(CLevel_Game* day) : DayPlayer(LevelLookup([day] { return day; })) {}

DayPlayer::DayPlayer(LevelLookup level, Hand hand)
    : lookup(std::move(level)), hand(std::move(hand)), clock([] { return KClock::getMilliseconds(); }) {}

DayPlayer::DayPlayer(LevelLookup level) : DayPlayer(std::move(level), Hand{}) {
    hand.move = [this](int mx, int my) {
        KMouse::setScriptedPosition(mx, my);
        if (CLevel_Game* now = lookup()) send(now, K_EVENT_MOUSEMOVE, mx, my);
    };
    hand.button = [this](bool down, int mx, int my) {
        KMouse::setScriptedLeftButton(down);
        if (CLevel_Game* now = lookup()) send(now, down ? K_EVENT_MOUSEDOWN : K_EVENT_MOUSEUP, mx, my);
    };
}

void DayPlayer::act() {
    now = clock();
    forgetDeleted();
    CLevel_Game* current = lookup();
    if (current != level) {
        plan.clear();
        perkTaken = false;
        screenClickAt.reset();
        summarySince.reset();
        reactAt.reset();
        freeAt = lookAgain = now;
    }
    level = current;
    if (!level) return;
    movedNow = pressedNow = false;
    handOn();
    if (!plan.empty() || now < lookAgain) return;
    // A person sees what wants doing, and starts on what it sees then a moment later.
    if (manner.reactionMs > 0 && !reactAt) {
        if (wouldAct()) {
            reactAt = now + reaction();
            lookAgain = *reactAt;
        } else {
            lookAgain = now + kLookMs;
        }
        return;
    }
    // With nothing to do, the player looks again a little later. A gesture follows the one before when its
    // rest is over, not when the next frame happens to come, so the hand keeps its pace at any frame rate.
    planned = reactAt ? now : std::max(freeAt, lookAgain);
    reactAt.reset();
    decide();
    if (plan.empty()) lookAgain = now + kLookMs;
    handOn();
}

bool DayPlayer::wouldAct() {
    const auto keptClicks = clickedAt;
    const auto keptAttempts = attempts;
    const EntityRef<const CMapEntity> keptGermBed = germBed;
    const uint64_t keptGermClick = germClickAt, keptOrder = orderedAt;
    const auto keptScreenClick = screenClickAt, keptSummary = summarySince;
    const bool keptPerk = perkTaken;
    const size_t gestureCount = done.size();
    const uint64_t keptPlanned = planned;
    planned = now;
    decide();
    const bool found = !plan.empty();
    plan.clear();
    done.resize(gestureCount);
    planned = keptPlanned;
    clickedAt = keptClicks;
    attempts = keptAttempts;
    germBed = keptGermBed;
    germClickAt = keptGermClick;
    orderedAt = keptOrder;
    screenClickAt = keptScreenClick;
    summarySince = keptSummary;
    perkTaken = keptPerk;
    return found;
}

uint64_t DayPlayer::reaction() {
    const int spread = static_cast<int>(manner.reactionSpreadMs);
    int64_t ms = manner.reactionMs + std::uniform_int_distribution<int>(-spread, spread)(chances);
    if (std::bernoulli_distribution(manner.missChance)(chances)) ms += manner.missMs;
    return static_cast<uint64_t>(std::max<int64_t>(ms, 0));
}

bool DayPlayer::doctorBusy() const {
    if (!manner.oneOrderAtATime) return false;
    // A doctor who has not done what he was sent to do in this long will not: a person clicks again.
    if (now - orderedAt > kOrderGivesUpMs) return false;
    auto* d = dynamic_cast<CMapEntity_Player*>(doctor());
    if (d && d->doctorState != CMapEntity_Player::DoctorIdle) return true;
    auto* queue =
        dynamic_cast<CMapEntity_FrontaAkci*>(level->entities()->findByTypeId(CMapEntity_FrontaAkci::kTypeId));
    return queue && (!queue->queued().empty() || !queue->pendingActions().empty());
}

void DayPlayer::handOn() {
    // Every step that is due, but a press or a release only in a frame of its own after the last move: the
    // cursor finds what lies under the mouse once a frame.
    while (!plan.empty() && plan.front().at <= now) {
        const Input in = plan.front();
        const bool button = in.kind == Input::Down || in.kind == Input::Up;
        if (button && (movedNow || pressedNow)) break;
        plan.pop_front();
        freeAt = in.at;
        switch (in.kind) {
        case Input::Move:
            x = in.x;
            y = in.y;
            hand.move(x, y);
            movedNow = true;
            break;
        case Input::Down:
        case Input::Up:
            hand.button(in.kind == Input::Down, x, y);
            pressedNow = true;
            break;
        case Input::Rest:
            break;
        }
    }
}

void DayPlayer::decide() {
    if (playScreen() || closeIntro() || manner.care == Manner::HandsOff) return;
    if (takePressure() || putToBed() || seatArrival()) return;
    // Who treats nobody only makes the beds and empties the linen besides: the doctor never goes to a
    // patient, whom he would examine or collect from if the patient called or wanted to pay meanwhile.
    if (manner.care == Manner::NoTreatment) {
        emptySheets() || makeBed();
        return;
    }
    if (visitParent() || playBand()) return;
    // A carried item goes first: on arrival at a patient it would be handed over instead of a medicine.
    if (deliverItem() || collectPayment() || giveMedicine() || chaseMonkey() || fetchSpray() || sprayGerms())
        return;
    if (takeMedicine() || handInPrescriptions() || answerCall()) return;
    if (returnSpray() || emptySheets() || makeBed() || fetchItem()) return;
}

bool DayPlayer::playScreen() {
    CMapEntitiesCollection* entities = level->entities();
    CMapEntity* comic = entities->findByTypeId(kComicTypeId);
    CMapEntity* play = entities->findByTypeId(kPlayButtonTypeId);
    // In the lab the player lets the clock run out, then reads the summary and clicks it away.
    if (entities->findByTypeId(kDishSetTypeId)) {
        if (!entities->findByTypeId(kLabSummaryTypeId)) {
            summarySince.reset();
            return true;
        }
        if (!summarySince) summarySince = now;
        if (now - *summarySince < kSummaryReadMs) return true;
        if (screenClickAt && now - *screenClickAt < kScreenClickMs) return true;
        screenClickAt = now;
        click(400, 300, "lab summary");
        return true;
    }
    if (!comic && !play) return false;
    if (screenClickAt && now - *screenClickAt < kScreenClickMs) return true;
    // A perk offered in the shop is taken first: until then the play button opens the shop again.
    if (CMapEntity* shop = play && !perkTaken ? entities->findByTypeId(kShopWindowTypeId) : nullptr) {
        for (uint16_t perk : kPerkTypeIds) {
            CMapEntity* row = shop->findChildByTypeId(perk);
            if (!row || row == shop) continue;
            perkTaken = true;
            screenClickAt = now;
            int px, py;
            centreOf(row, px, py);
            click(px, py, "take " + row->name());
            return true;
        }
    }
    screenClickAt = now;
    if (play) {
        int px, py;
        centreOf(play, px, py);
        click(px, py, "play");
    } else {
        click(400, 300, "comic");
    }
    return true;
}

CMapEntity* DayPlayer::doctor() const {
    return level->entities()->findByTypeId(kDoctorTypeId);
}

bool DayPlayer::clickOnce(CMapEntity* target, const std::string& what) {
    auto last = clickedAt.find(remembered(target));
    if (last != clickedAt.end() && now - last->second < kClickAgainMs) return false;
    if (doctorBusy()) return false;
    clickedAt[remembered(target)] = now;
    orderedAt = now;
    int cx, cy;
    aimAt(level, target, cx, cy);
    click(cx, cy, what);
    return true;
}

bool DayPlayer::collectPayment() {
    for (CMapEntity_PacientClass* p : patients(level, P::InBed))
        if (p->illness == P::WantsToPay && clickOnce(p, "collect " + p->name())) return true;
    return false;
}

// In one of the doctor's hands.
bool carried(const CMapEntity* e, const CMapEntity* d) {
    const auto* doctor = dynamic_cast<const CMapEntity_Player*>(d);
    const CMapEntity* holder = e->container();
    return doctor && holder && (holder == doctor->leftHand() || holder == doctor->rightHand() || holder == d);
}

bool DayPlayer::giveMedicine() {
    CMapEntity* d = doctor();
    if (!d) return false;
    for (CMapEntity_Lek* held : all<CMapEntity_Lek>(level)) {
        if (!carried(held, d)) continue;
        for (CMapEntity_PacientClass* p : patients(level, P::InBed)) {
            auto* bed = dynamic_cast<CMapEntity_PostelClass*>(p->bed.get());
            if (bed && bed->bedNumber == held->bedNumber && clickOnce(p, "medicine to " + p->name()))
                return true;
        }
    }
    return false;
}

bool DayPlayer::takeMedicine() {
    for (CMapEntity_Lek* lek : all<CMapEntity_Lek>(level))
        if (!carried(lek, doctor()) && fullyShown(lek) && clickOnce(lek, "take medicine")) return true;
    return false;
}

bool DayPlayer::handInPrescriptions() {
    CMapEntity* d = doctor();
    CMapEntity* prescription = d ? d->findChildByTypeId(CMapEntity_Recept::kTypeId) : nullptr;
    if (!prescription || prescription == d) return false;
    for (CMapEntity_LekarnaClass* counter : all<CMapEntity_LekarnaClass>(level))
        if (clickOnce(counter, "hand in prescriptions")) return true;
    return false;
}

bool DayPlayer::emptySheets() {
    CMapEntity* d = doctor();
    CMapEntity* sheets = d ? d->findChildByTypeId(kDirtySheetsTypeId) : nullptr;
    if (!sheets || sheets == d) return false;
    for (CMapEntity_Vozik* hamper : all<CMapEntity_Vozik>(level))
        if (clickOnce(hamper, "sheets to the hamper")) return true;
    return false;
}

bool DayPlayer::makeBed() {
    // One bundle of sheets at a time: a second one would leave the doctor no hand for the patients.
    if (held(doctor(), kDirtySheetsTypeId)) return false;
    for (CMapEntity_PostelClass* bed : all<CMapEntity_PostelClass>(level))
        if (bed->kind() == kBedKind && !bed->clean && !bed->patient && !bed->occupied &&
            clickOnce(bed, "make bed " + std::to_string(bed->bedNumber)))
            return true;
    return false;
}

DayPlayer::Remembered DayPlayer::remembered(const CMapEntity* e) {
    return entityLifeToken(e);
}

void DayPlayer::forgetDeleted() {
    std::erase_if(clickedAt, [](const auto& entry) { return entry.first.expired(); });
    std::erase_if(attempts, [](const auto& entry) { return entry.first.expired(); });
}

bool DayPlayer::mayTry(const CMapEntity* target) {
    Attempts& a = attempts[remembered(target)];
    if (a.count >= 3 && now - a.since < kRestMs) return false;
    if (a.count >= 3) a.count = 0;
    return true;
}

void DayPlayer::tried(const CMapEntity* target) {
    Attempts& a = attempts[remembered(target)];
    ++a.count;
    a.since = now;
}

void DayPlayer::then(Input::Kind kind, uint64_t afterMs, int px, int py) {
    planned += afterMs;
    plan.push_back({kind, px, py, planned});
}

// The mouse glides there in a few steps, the first of them at once.
void DayPlayer::moveTo(int tx, int ty) {
    const int fx = x, fy = y;
    constexpr int kSteps = 3;
    for (int i = 1; i <= kSteps; ++i)
        then(Input::Move, i == 1 ? 0 : kGlideStepMs, fx + (tx - fx) * i / kSteps,
             fy + (ty - fy) * i / kSteps);
}

void DayPlayer::click(int cx, int cy, const std::string& what) {
    done.push_back("click " + std::to_string(cx) + " " + std::to_string(cy) + " " + what);
    moveTo(cx, cy);
    then(Input::Down, kSettleMs);
    then(Input::Up, kHoldMs);
    then(Input::Rest, kAfterMs);
}

void DayPlayer::drag(int x1, int y1, int x2, int y2, const std::string& what) {
    done.push_back("drag " + std::to_string(x1) + " " + std::to_string(y1) + " -> " + std::to_string(x2) +
                   " " + std::to_string(y2) + " " + what);
    moveTo(x1, y1);
    then(Input::Down, kSettleMs);
    constexpr int kSteps = 6;
    for (int i = 1; i <= kSteps; ++i)
        then(Input::Move, i == 1 ? kHoldMs : kDragStepMs, x1 + (x2 - x1) * i / kSteps,
             y1 + (y2 - y1) * i / kSteps);
    then(Input::Up, kSettleMs);
    then(Input::Rest, kAfterMs);
}

bool DayPlayer::closeIntro() {
    for (CMapEntity_HelpWindow* w : all<CMapEntity_HelpWindow>(level)) {
        if (!mayTry(w)) continue;
        tried(w);
        click(400, 300, "intro");
        then(Input::Rest, kIntroFadeMs);
        return true;
    }
    return false;
}

bool DayPlayer::takePressure() {
    for (CMapEntity_PacientClass* p : patients(level, P::AtChair)) {
        auto* chair = dynamic_cast<CMapEntity_DiagnosticTool*>(p->chair.get());
        CMapEntity_Tlakomer* gauge = chair ? chair->gauge.get() : nullptr;
        if (!gauge || !gauge->full || !mayTry(p)) continue;
        tried(p);
        int px, py;
        centreOf(p, px, py);
        click(px, py, "pressure " + p->name());
        return true;
    }
    return false;
}

bool DayPlayer::putToBed() {
    std::vector<CMapEntity_PostelClass*> free;
    for (CMapEntity_PostelClass* bed : all<CMapEntity_PostelClass>(level))
        if (bed->kind() == kBedKind && !bed->occupied && bed->clean && !bed->isDisabled() && !bed->patient &&
            fullyShown(bed))
            free.push_back(bed);
    if (free.empty()) return false;
    for (CMapEntity_PacientClass* p : patients(level, P::OnColourCouch)) {
        if (!mayTry(p)) continue;
        CMapEntity_PostelClass* bed = free.front();
        for (CMapEntity_PostelClass* b : free)
            if (b->colourIndex == p->colourIndex) {
                bed = b;
                break;
            }
        tried(p);
        int px, py, bx, by;
        centreOf(p, px, py);
        centreOf(bed, bx, by);
        drag(px, py, bx, by, "to bed " + std::to_string(bed->bedNumber) + " " + p->name());
        return true;
    }
    return false;
}

bool DayPlayer::seatArrival() {
    CMapEntity_DiagnosticTool* chair = nullptr;
    for (CMapEntity_DiagnosticTool* c : all<CMapEntity_DiagnosticTool>(level))
        if (c->kind() == kChairKind && !c->taken && c->gauge.get()) {
            chair = c;
            break;
        }
    if (!chair) return false;
    // A patient leaves the chair only for a free seat on the bench.
    int waiting = 0;
    for (CMapEntity_PacientClass* p : patients(level, P::AtChair)) {
        (void)p;
        ++waiting;
    }
    int benchSeats = 0;
    for (CMapEntity_GaucColorsClass* bench : all<CMapEntity_GaucColorsClass>(level))
        benchSeats = bench->freeSeatCount();
    if (benchSeats - waiting <= 0) return false;
    std::vector<CMapEntity_PacientClass*> arrivals = patients(level, P::Arriving);
    // The one who has waited longest first: the lowest mood.
    CMapEntity_PacientClass* pick = nullptr;
    for (CMapEntity_PacientClass* p : arrivals)
        if (fullyShown(p) && mayTry(p) && (!pick || p->mood() < pick->mood())) pick = p;
    if (!pick) return false;
    tried(pick);
    int px, py, cx, cy;
    centreOf(pick, px, py);
    centreOf(chair, cx, cy);
    drag(px, py, cx, cy, "to chair " + pick->name());
    return true;
}

bool DayPlayer::answerCall() {
    for (CMapEntity_PacientClass* p : patients(level, P::InBed))
        if (p->illness == P::Calling && clickOnce(p, "examine " + p->name())) return true;
    return false;
}

bool DayPlayer::visitParent() {
    for (CMapEntity_RodiceClass* parent : all<CMapEntity_RodiceClass>(level)) {
        if (parent->kind() != kParentKind || parent->arrived || parent->isDragged() || !mayTry(parent))
            continue;
        CMapEntity_PostelClass* bed = bedNumbered(level, parent->bedNumber);
        if (!bed) continue;
        tried(parent);
        int px, py, bx, by;
        centreOf(parent, px, py);
        centreOf(bed, bx, by);
        drag(px, py, bx, by, "parent to bed " + std::to_string(bed->bedNumber));
        return true;
    }
    return false;
}

bool DayPlayer::playBand() {
    for (CMapEntity_Podium* podium : all<CMapEntity_Podium>(level)) {
        if (!podium->isReady() || !mayTry(podium)) continue;
        tried(podium);
        int px, py;
        aimAt(level, podium, px, py);
        click(px, py, "band");
        return true;
    }
    return false;
}

// The doctor shoos the monkey by coming to the bed; a click on the monkey itself would not send him.
bool DayPlayer::chaseMonkey() {
    for (CMapEntity_PacientClass* p : patients(level, P::MonkeyOn)) {
        CMapEntity* monkey = p->monkey.get();
        CMapEntity* bed = p->bed.get();
        if (!monkey || !bed) continue;
        auto last = clickedAt.find(remembered(monkey));
        if (last != clickedAt.end() && now - last->second < kClickAgainMs) continue;
        if (doctorBusy()) return false;
        clickedAt[remembered(monkey)] = now;
        orderedAt = now;
        int px, py;
        aimAt(level, bed, px, py);
        click(px, py, "monkey off " + p->name());
        return true;
    }
    return false;
}

bool DayPlayer::deliverItem() {
    CMapEntity* d = doctor();
    if (!heldOfKind(d, kItemKind)) return false;
    CMapEntity_PacientClass* saddest = nullptr;
    for (CMapEntity_PacientClass* p : patients(level, P::InBed))
        if (!saddest || p->mood() < saddest->mood()) saddest = p;
    return saddest && clickOnce(saddest, "item to " + saddest->name());
}

bool DayPlayer::fetchItem() {
    auto* d = dynamic_cast<CMapEntity_Player*>(doctor());
    if (!d || !d->leftHand() || !d->rightHand() || d->leftHand()->isFull() || d->rightHand()->isFull())
        return false;
    bool wanted = false;
    for (CMapEntity_PacientClass* p : patients(level, P::InBed))
        if (p->mood() < kItemMood && p->illness != P::WantsToPay) wanted = true;
    if (!wanted) return false;
    for (CMapEntity_Automat* dispenser : all<CMapEntity_Automat>(level)) {
        CMapEntity* shown = dispenser->findChildByKind(kItemKind);
        if (shown && shown != dispenser && clickOnce(dispenser, "fetch " + shown->name())) return true;
    }
    return false;
}

bool DayPlayer::fetchSpray() {
    CMapEntity* d = doctor();
    if (!d || d->isFull() || held(d, CMapEntity_Sprej::kTypeId)) return false;
    if (germs(level).empty() && !alarmOn(level)) return false;
    for (CMapEntity_AntiV* stand : all<CMapEntity_AntiV>(level)) {
        CMapEntity* can = stand->findChildByTypeId(CMapEntity_Sprej::kTypeId);
        if (can && can != stand && clickOnce(stand, "take the spray")) return true;
    }
    return false;
}

// The doctor waits at the bed a germ floats to or stays at; the germ's touch makes him spray.
bool DayPlayer::sprayGerms() {
    if (!held(doctor(), CMapEntity_Sprej::kTypeId)) return false;
    CMapEntity* target = nullptr;
    for (CMapEntity_Bacily* g : germs(level)) {
        auto* round = dynamic_cast<CBacilyController*>(g->controller());
        CMapEntity* bed = round ? round->bed() : nullptr;
        if (!bed || g->state == CMapEntity_Bacily::ChoosingBed) continue;
        target = bed;
        if (g->state == CMapEntity_Bacily::AtBed) break;
    }
    if (!target || (germBed == target && now - germClickAt < kGermClickAgainMs) || doctorBusy()) return false;
    germBed = target;
    germClickAt = now;
    orderedAt = now;
    int bx, by;
    aimAt(level, target, bx, by);
    click(bx, by, "spray at the bed of a germ");
    return true;
}

bool DayPlayer::returnSpray() {
    CMapEntity* d = doctor();
    if (!held(d, CMapEntity_Sprej::kTypeId) || !germs(level).empty() || alarmOn(level)) return false;
    for (CMapEntity_AntiV* stand : all<CMapEntity_AntiV>(level)) {
        CMapEntity* can = stand->findChildByTypeId(CMapEntity_Sprej::kTypeId);
        if ((!can || can == stand) && clickOnce(stand, "spray back")) return true;
    }
    return false;
}
