/*
 * Runs two tips for the shop, each as a controller on a panel entity. The first waits, then steps
 * through a timed script in which update() shows the text and nextStep() swaps the arrows and sets
 * the next duration. When the script ends it removes its panel, activates all entities and records
 * in the player's progress that the tip was shown. The second adds one arrow and removes its
 * entity when a timer runs out.
 */
#include "ShopTips.h"

#include <core/GameContext.h>
#include <core/PlayerProgress.h>
#include <engine/EntitiesCollection.h>

namespace {
constexpr uint16_t kShopWindowTypeId = 900;
constexpr uint16_t kMedicineRowTypeId = 67;
constexpr uint16_t kStarTypeId = 91;
// Equals the number of entries in kSteps, so it is the first step without a text. A new step needs
// an entry there, a higher number here and its own case in nextStep().
constexpr int32_t kLastStep = 6;

// What each step of the script says, and how long it lasts.
struct SShopTipStep {
    const char* text;
    uint32_t lasts;
};
constexpr SShopTipStep kSteps[] = {
    {"From here you can upgrade your attributes: Medicine, Charisma,| Stethoscope and Speed.", 6000},
    {"This is how much money you have...", 4500},
    {"...and this is how much upgrading each attribute will cost.", 5500},
    {"Clicking a 'Buy' button will purchase a new star in an | attribute if you have enough cash.", 5500},
    {"Each new star makes you stronger in that attribute!", 4000},
    {"...just click the 'Buy' button, and the| selected upgrades are yours!", 4000},
};
} // namespace

// Takes down the standing arrows when the tip goes before its script has ended; get() is tested
// because either may already be gone.
CTipShopController::~CTipShopController() {
    for (EntityRef<CMapEntity>* standing : {&arrow, &keptArrow})
        if (CMapEntity* a = standing->get()) a->setDead(true);
}

std::unique_ptr<CEntityController> CTipShopController::clone() const {
    return std::make_unique<CTipShopController>(*this);
}

// Remembers the first star of the row. If the window, the row or the star is missing, the
// reference stays empty and showStar() does nothing.
void CTipShopController::init() {
    CMapEntity* shop = collection() ? collection()->findByTypeId(kShopWindowTypeId) : nullptr;
    CMapEntity* row = shop ? shop->findChildByTypeId(kMedicineRowTypeId) : nullptr;
    if (!row || row == shop) return;
    for (size_t i = 1; i < row->contentCount(); ++i)
        if (CMapEntity* e = row->contentAt(i); e->typeId() == kStarTypeId) {
            star = e;
            return;
        }
}

CMapEntity* CTipShopController::standingArrow(float x, float y, float angle) const {
    CMapEntity* made = addLooseArrow(x, y, angle);
    made->setDepth(8, true);
    return made;
}

void CTipShopController::showStar(const char* frameset) const {
    // The window may have gone with the world map's start of a day while the tip runs on.
    if (CMapEntity* s = star.get()) s->setFrameset(frameset);
}

void CTipShopController::update() {
    auto* panel = dynamic_cast<CMapEntity_TutorialClass*>(entity());
    if (!panel) return;
    if (phaseValue == 0) {
        if (!waitTimer.elapsed()) return;
        phaseValue = 1;
        stepTimer.setPeriod(kSteps[0].lasts);
        stepTimer.restart();
        // One before each attribute row of the window: with the panel at y 425, at y 300, 350, 250, 200.
        const float offsets[] = {-125, -75, -175, -225};
        // The loop is bounded by rowArrows, so offsets needs at least as many entries.
        for (size_t i = 0; i < rowArrows.size(); ++i)
            rowArrows[i] = addArrow(210, offsets[i], 90);
        return;
    }
    // Must stay ahead of the text lookup below, since stepNumber 6 would read past the end of
    // kSteps.
    if (stepNumber >= kLastStep) {
        panel->setDead(true);
        if (collection()) collection()->activateAll();
        if (game() && game()->playerProgress()) game()->playerProgress()->setShopTipShown(1);
        return;
    }
    panel->setText(kSteps[stepNumber].text);
    if (stepNumber == 4 || stepNumber == 5) showStar("FULL");
    if (stepTimer.elapsed()) nextStep();
}

void CTipShopController::nextStep() {
    ++stepNumber;
    auto dropArrow = [](EntityRef<CMapEntity>& a) {
        if (CMapEntity* e = a.get()) e->setDead(true);
        a.reset();
    };
    switch (stepNumber) {
    case 1:
        stepTimer.setPeriod(kSteps[1].lasts);
        for (EntityRef<CMapEntity>& a : rowArrows)
            dropArrow(a);
        arrow = standingArrow(213, 121, 90);
        break;
    case 2:
        dropArrow(arrow);
        stepTimer.setPeriod(kSteps[2].lasts);
        arrow = standingArrow(423, 165);
        break;
    case 3:
        dropArrow(arrow);
        stepTimer.setPeriod(kSteps[3].lasts);
        arrow = standingArrow(507, 160);
        break;
    case 4:
        dropArrow(arrow);
        arrow = standingArrow(309, 170);
        stepTimer.setPeriod(kSteps[4].lasts);
        break;
    case 5:
        // The arrow of step 4 stays up beside the new one, and this reference is what lets it be
        // removed later.
        keptArrow = arrow;
        arrow = standingArrow(508, 160);
        stepTimer.setPeriod(kSteps[5].lasts);
        break;
    default:
        dropArrow(arrow);
        dropArrow(keptArrow);
        // Undoes the full star that update() shows during steps 4 and 5.
        showStar("EMPTY");
        break;
    }
    // Restarted after the period is set, so each step gets its full time.
    stepTimer.restart();
}

std::unique_ptr<CEntityController> CTipShopPerkController::clone() const {
    return std::make_unique<CTipShopPerkController>(*this);
}

void CTipShopPerkController::init() {
    addArrow(225, 460, 90);
}

// The arrow is added once in init(), which leaves only the timer to watch; no progress is recorded
// here.
void CTipShopPerkController::update() {
    if (closeTimer.elapsed()) removeEntity();
}
