/*
 * Animates the ward's passers-by through controllers whose update advances a small state machine
 * by one step per call. The clown and the butterfly keep their stage on the entity, while the
 * strolling doctor keeps hers in the controller; the timers and speeds sit in the controllers. A
 * stage that waits just tests its timer, so the stage before it must set the period and restart
 * the count. The clown also reaches out to the patients, raising their mood when he is clicked,
 * and drifting clouds remove themselves once they have faded.
 */
#include "Visitors.h"

#include "PacientClass.h"
#include "PatientParts.h"
#include "WardLife.h"

#include <KMouse.h>
#include <core/GameContext.h>
#include <core/PlayerProgress.h>
#include <engine/EntitiesCollection.h>
#include <engine/Sprite.h>

#include <cstdlib>

namespace {
constexpr uint16_t kCursorTypeId = 0;

// Compares the exact frameset name, so a new illness face must be added to this list or the
// clown's show will paint over it. A head with no current frameset counts as not ill.
bool showsIllness(const CMapEntity* head) {
    const TSFrameset* fs = head->currentFrameset();
    if (!fs) return false;
    for (const char* ill : {"ILL1", "ILL2", "ILL3", "ILL1WAITING", "ILL2WAITING", "ILL3WAITING"})
        if (fs->name() == ill) return true;
    return false;
}
} // namespace

CMapEntity_Motyl::CMapEntity_Motyl(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = 386, .name = "MOTYL", .sprite = "MOTYL", .playing = true, .depth = 6}) {}

std::unique_ptr<CMapEntity> CMapEntity_Motyl::clone() const {
    return std::make_unique<CMapEntity_Motyl>(*this);
}

// ---- The clown

CSasekController::CSasekController(CMapEntity* entity, CMapEntitiesCollection* collection, CGameContext* game,
                                   std::string name)
    : CEntityController(entity, collection, game, std::move(name)), appearTimer(40000, false) {}

// Each bound clown draws its own first appearance.
CSasekController::CSasekController(const CSasekController& other)
    : CEntityController(other), appearTimer(static_cast<uint32_t>(std::rand() % 15000 + 40000), false),
      hover(other.hover) {}

// The copy constructor does not carry stayTimer over, so a bound clown starts with the declared
// 1500 ms stay whatever the template had.
std::unique_ptr<CEntityController> CSasekController::clone() const {
    return std::make_unique<CSasekController>(*this);
}

void CSasekController::init() {
    if (CMapEntity* clown = entity()) clown->setFrameset("MRKANI");
}

void CSasekController::update() {
    auto* clown = dynamic_cast<CMapEntity_Sasek*>(entity());
    if (!clown) return;
    CMapEntity* cursor = collection()->findByTypeId(kCursorTypeId);
    if (cursor && cursor->hasContact(clown) && !wardlife::inDoctorsHand(clown)) {
        // Nothing here clears hover again, so after the first touch the highlight is updated on
        // every call, and each new contact restarts it.
        hover = 1;
        clown->restartHighlight();
    }
    if (hover) clown->updateHighlight(0.03f, 0.3f, false);

    switch (clown->step) {
    case Waiting:
        if (appearTimer.elapsed()) {
            // Until the clown tip has been shown the player gets 5000 ms to react. The period is
            // set before the walk, but the stay is counted from the restart on arrival.
            if (game() && game()->playerProgress() && game()->playerProgress()->clownTipShown() == 0)
                stayTimer.setPeriod(5000);
            clown->step = WalkingIn;
        }
        break;
    case WalkingIn:
        // After the first visit this walk starts at x 800, where WalkingOut parks him, and it ends
        // once x is 740 or less.
        if (clown->x() > 740.0f) {
            clown->moveX(-2.5f);
        } else {
            clown->setFrameset("OBJEVENISE");
            clown->setFrameAt(0, 0);
            clown->playAnimation();
            clown->step = OnStage;
            wardlife::play(game(), "JASPERAPPEARS");
            // Restarting here keeps the time spent walking in from being taken off his stay.
            stayTimer.restart();
        }
        break;
    case OnStage:
        // This catches the end of the entrance animation and later the end of MRKANI itself, which
        // is then started again for as long as he stands there.
        if (const TSFrameset* fs = clown->currentFrameset(); fs && !fs->isPlaying()) {
            clown->setFrameset("MRKANI");
            clown->playAnimation();
        }
        if (stayTimer.elapsed()) {
            clown->step = WalkingOut;
            clown->setFrameset("OBJEVENISE");
        }
        // The click is tested after the timeout, so one made in the very update where the stay
        // ends still wins: perform overwrites WalkingOut with Performing.
        if (clown->hasContact(cursor) && KMouse::isLeftButtonDown()) perform(*clown);
        break;
    case Performing:
        if (stayTimer.elapsed()) {
            clown->step = WalkingOut;
            clown->setFrameset("OBJEVENISE");
            stayTimer.setPeriod(1500);
        }
        break;
    case WalkingOut:
        if (clown->x() < 800.0f) {
            clown->moveX(2.5f);
        } else {
            clown->step = Waiting;
            // He is out at the right edge now, so the height of the next visit, y 100 to 299, can
            // change without a visible jump.
            clown->setPosition(800.0f, static_cast<float>(std::rand() % 200 + 100));
            // Later visits are rarer than the first: the wait is at least 90000 ms and under
            // 140000 ms.
            appearTimer.setPeriod(static_cast<uint32_t>(std::rand() % 50000 + 90000));
            appearTimer.restart();
        }
        break;
    default:
        break;
    }
}

// Leaving OnStage at once makes this run a single time per visit, even while the button stays
// down. The stay is cut to 1500 ms and restarted, so the show gets its full length however late
// the click came.
void CSasekController::perform(CMapEntity_Sasek& clown) {
    stayTimer.setPeriod(1500);
    wardlife::play(game(), "JASPERFUNNY");
    wardlife::play(game(), "KIDSLAUGH");
    clown.step = Performing;
    clown.setFrameset("AKCE");
    clown.playAnimation();
    stayTimer.restart();
    // During a pause the clown still acts and is heard, but no patient gains mood or a heart.
    if (CGlobals::getInstance()->paused) return;
    for (CMapEntity* e : collection()->entities()) {
        auto* p = dynamic_cast<CMapEntity_PacientClass*>(e);
        if (!p || p->kind() != wardlife::kPatientKind) continue;
        p->changeMood(0.13f);
        p->updateHearts();
        // The head may be absent or be the patient itself, and neither gets the face. An ill face
        // is kept so that the illness stays readable.
        if (CMapEntity* head = p->head(); head && head != p && !showsIllness(head))
            head->setFrameset("VERYGOOD");
        if (auto heart = CMapEntity_PacientClass::createHeartIcon(*p))
            collection()->addEntity(heart.release());
    }
}

// ---- The strolling doctor

uint32_t CDoktorkaController::drawWalkPeriod() {
    // Gives at least 10000 and under 25000 ms. It is static because the copy constructor calls it
    // while the members are still being initialised.
    return static_cast<uint32_t>(std::rand() % 15000 + 10000);
}

CDoktorkaController::CDoktorkaController(CMapEntity* entity, CMapEntitiesCollection* collection,
                                         CGameContext* game, std::string name)
    : CEntityController(entity, collection, game, std::move(name)), walkTimer(10000, false) {}

CDoktorkaController::CDoktorkaController(const CDoktorkaController& other)
    : CEntityController(other), walkTimer(drawWalkPeriod(), false), strollState(other.strollState) {}

std::unique_ptr<CEntityController> CDoktorkaController::clone() const {
    return std::make_unique<CDoktorkaController>(*this);
}

void CDoktorkaController::init() {
    if (CMapEntity* doctor = entity()) doctor->setAlpha(1.0f, true);
}

// The states run 3, 0, 1, 2 and back to 3. The steps left mirror the steps right, so she returns
// along the same slanted line: 900 across at 0.52 up per 4 is a climb of about 117.
void CDoktorkaController::update() {
    CMapEntity* doctor = entity();
    if (!doctor) return;
    switch (strollState) {
    case 3:
        if (walkTimer.elapsed()) strollState = 0;
        break;
    case 0:
        if (doctor->x() < 800.0f) {
            doctor->moveX(4.0f);
            doctor->moveY(-0.52f);
        } else {
            // State 1 does nothing but test the timer, so the new pause has to be drawn and
            // restarted before the state changes.
            walkTimer.setPeriod(drawWalkPeriod());
            walkTimer.restart();
            strollState = 1;
        }
        break;
    case 1:
        if (walkTimer.elapsed()) {
            strollState = 2;
            doctor->setFrameset("LEFT");
            doctor->playAnimation();
        }
        break;
    case 2:
        if (doctor->x() > -100.0f) {
            doctor->moveX(-4.0f);
            doctor->moveY(0.52f);
        } else {
            walkTimer.setPeriod(drawWalkPeriod());
            walkTimer.restart();
            strollState = 3;
            doctor->setFrameset("RIGHT");
        }
        break;
    default:
        break;
    }
}

// ---- The butterfly

std::unique_ptr<CEntityController> CMotylController::clone() const {
    return std::make_unique<CMotylController>(*this);
}

void CMotylController::init() {
    if (CMapEntity* butterfly = entity()) butterfly->setFrameset("MRKANI");
}

void CMotylController::update() {
    auto* butterfly = dynamic_cast<CMapEntity_Motyl*>(entity());
    if (!butterfly) return;
    if (butterfly->flightState == 0) {
        CMapEntity* cursor = collection()->findByTypeId(kCursorTypeId);
        if (cursor && cursor->hasContact(butterfly)) {
            butterfly->flightState = 1;
            butterfly->setFrameset("LET");
            butterfly->playAnimation();
        }
        // The take-off update ends here as well; the butterfly first moves on the next call.
        return;
    }
    butterfly->moveY(verticalSpeed);
    const float step = 0.05f * CGlobals::getInstance()->speedFactor;
    // Negative speed is upward. With a speed factor of 1, the speed goes from -0.3 to -2.0 in
    // about 34 updates, then climbs by 0.05 towards 2.0, so the butterfly keeps gaining height for
    // some 40 updates after rising turns false.
    verticalSpeed += rising ? -step : step;
    if (rising && verticalSpeed <= -2.0f) {
        verticalSpeed = -2.0f;
        rising = false;
    } else if (!rising && verticalSpeed >= 2.0f) {
        verticalSpeed = 2.0f;
    }
    if (butterfly->y() > 85.0f) {
        // Landing restores the take-off values for the next hop. Snapping y to 85 matters too:
        // left lower, the butterfly could still be below the line after its first small step up
        // and land again at once.
        verticalSpeed = -0.3f;
        rising = true;
        butterfly->setPosition(butterfly->x(), 85.0f);
        butterfly->flightState = 0;
        butterfly->setFrameset("FRAMESET1");
    }
}

// ---- Germ clouds and happy notes

std::unique_ptr<CEntityController> CNemocnejBacilyController::clone() const {
    return std::make_unique<CNemocnejBacilyController>(*this);
}

void CNemocnejBacilyController::init() {
    if (CMapEntity* cloud = entity()) cloud->setAlpha(1.0f, true);
}

void CNemocnejBacilyController::update() {
    CMapEntity* cloud = entity();
    if (!cloud) return;
    // An entity of another type bound to this controller fades in place without drifting.
    if (auto* germs = dynamic_cast<CMapEntity_NemocnejBacily*>(cloud)) {
        germs->moveX(static_cast<float>(germs->dx));
        germs->moveY(static_cast<float>(germs->dy));
    }
    cloud->fade(-0.005f, true);
    // The test is for exactly 0, so removal depends on fade stopping at that value.
    if (cloud->alpha() == 0.0f) removeEntity();
}
