/*
 * Carries the steps that tips share and the whole blood-pressure reminder. A trigger's update
 * waits for its moment, spawns the panel and removes the trigger; the panel's own controller then
 * adds arrows, fades the panel under the pointer and flags it dead when its time is up. Arrows
 * made as children go with their panel, while loose ones have to be ended by the step that made
 * them. First-day panels take the presses made on them and later tips let them through;
 * isFirstDayPanel makes that choice.
 */
#include "Tips.h"

#include "MenuButton.h"

#include <KInput.h>
#include <KMouse.h>
#include <core/GameContext.h>
#include <core/SharedFlags.h>
#include <core/SoundManager.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <ward/Doctor.h>
#include <ward/PacientClass.h>
#include <ward/PacientController.h>

#include <algorithm>
#include <array>

namespace {
constexpr int32_t kSlowPressurePatientTypeId = 6000;
constexpr uint16_t kCursorTypeId = 0;

// An angle of 0 leaves the sprite as it is, so this cannot turn an arrow back to 0.
void turnArrow(CMapEntity& arrow, float angle) {
    if (angle != 0.0f && arrow.sprite()) arrow.sprite()->setAngle(angle);
}

void moveTextBox(CMapEntity& panel, float relativeY) {
    if (CMapEntity* box = panel.findChildByTypeId(CMapEntity_TextBox::kTypeId); box && box != &panel)
        box->setRelativeY(relativeY, false);
}
} // namespace

// Copying these panels adds nothing to the base copy, which already makes the text box. A panel
// with a layout of its own writes its constructor out, as CMapEntity_TipVirus does.
#define PLUMORA_TIP_PANEL_COPY(Class)                                                                        \
    Class::Class(const Class& source) : CMapEntity_TutorialClass(source) {}

PLUMORA_TIP_PANEL_COPY(CMapEntity_Tip1)
PLUMORA_TIP_PANEL_COPY(CMapEntity_Tip2)
PLUMORA_TIP_PANEL_COPY(CMapEntity_TipOutbreak)
PLUMORA_TIP_PANEL_COPY(CMapEntity_TipOutbreak2)
PLUMORA_TIP_PANEL_COPY(CMapEntity_TipSrdicka)
PLUMORA_TIP_PANEL_COPY(CMapEntity_TipClown)
PLUMORA_TIP_PANEL_COPY(CMapEntity_TipPerk)
PLUMORA_TIP_PANEL_COPY(CMapEntity_TipHlasic)
PLUMORA_TIP_PANEL_COPY(CMapEntity_TipShop)
PLUMORA_TIP_PANEL_COPY(CMapEntity_TipShopPerk)

CMapEntity_TipVirus::CMapEntity_TipVirus(const CMapEntity_TipVirus& source)
    : CMapEntity_TutorialClass(source) {
    // The base constructor has made the box by now, so there is one to move.
    moveTextBox(*this, kHighTextY);
}

CMapEntity_RemindPressure::CMapEntity_RemindPressure(const CMapEntity_RemindPressure& source)
    : CMapEntity_TutorialClass(source) {
    moveTextBox(*this, kHighTextY);
}

// The list decides which panels hold back presses. A new first-day panel must be added here and
// the array length raised with it, or presses on it go through.
bool isFirstDayPanel(const CMapEntity& entity) {
    static constexpr std::array<int32_t, 21> kPanels = {
        CMapEntity_Tutorial1::kTypeId,   CMapEntity_Tutorial1b::kTypeId,   CMapEntity_Tutorial2::kTypeId,
        CMapEntity_Tutorial2b::kTypeId,  CMapEntity_Tutorial3::kTypeId,    CMapEntity_Tutorial4::kTypeId,
        CMapEntity_Tutorial5::kTypeId,   CMapEntity_Tutorial6::kTypeId,    CMapEntity_Tutorial7::kTypeId,
        CMapEntity_Tutorial8::kTypeId,   CMapEntity_Tutorial9::kTypeId,    CMapEntity_Tutorial9b::kTypeId,
        CMapEntity_Tutorial9c::kTypeId,  CMapEntity_Tutorial9d::kTypeId,   CMapEntity_Tutorial9e::kTypeId,
        CMapEntity_Tutorial10::kTypeId,  CMapEntity_Tip1::kTypeId,         CMapEntity_Tip2::kTypeId,
        CMapEntity_TipOutbreak::kTypeId, CMapEntity_TipOutbreak2::kTypeId, CMapEntity_TipSrdicka::kTypeId};
    // A panel flagged dead is gone for the player, though the level may list it for a while.
    return !entity.isDead() && entity.kind() == CMapEntity_TutorialClass::kKind &&
           std::find(kPanels.begin(), kPanels.end(), entity.typeId()) != kPanels.end();
}

bool touchesFirstDayPanel(const CMapEntity* cursor) {
    if (!cursor) return false;
    return std::any_of(cursor->contacts().begin(), cursor->contacts().end(), [](const auto& touched) {
        const CMapEntity* e = touched.get();
        return e && isFirstDayPanel(*e);
    });
}

// ---- Shared steps

void CTipStepController::handleEvent(const InputEventRecord& event) {
    if (event.type != K_EVENT_MOUSEDOWN || event.button != K_BUTTON_LEFT) return;
    const CMapEntity* panel = entity();
    // Panels outside the list leave here, so clickTakenFlag is set just for a left press with the
    // cursor on a living first-day panel.
    if (!panel || !isFirstDayPanel(*panel)) return;
    const CMapEntity* cursor = collection() ? collection()->findByTypeId(kCursorTypeId) : nullptr;
    if (cursor && cursor->hasContact(panel)) clickTakenFlag = true;
}

CMapEntity_PacientClass* CTipStepController::newestPatient() const {
    if (!collection()) return nullptr;
    // The kind number alone does not prove the class: the cast turns a different entity into
    // nullptr, so callers have one result to check.
    return dynamic_cast<CMapEntity_PacientClass*>(collection()->findLastByKind(kPatientKind));
}

CPacientController* CTipStepController::controllerOf(CMapEntity_PacientClass* patient) {
    return patient ? dynamic_cast<CPacientController*>(patient->controller()) : nullptr;
}

CMapEntity_Player* CTipStepController::doctor() const {
    if (!collection()) return nullptr;
    return dynamic_cast<CMapEntity_Player*>(collection()->findByTypeId(kDoctorTypeId));
}

CMapEntity* CTipStepController::spawn(const std::string& name, float x, float y) const {
    // The collection takes over the released entity; the returned pointer lets the caller set it
    // up further, as addLooseArrow does with the angle.
    CMapEntity* made = CMapEntitiesFactory::getInstance()->createEntity(name).release();
    made->setPosition(x, y);
    if (collection()) collection()->addEntity(made);
    return made;
}

CMapEntity* CTipStepController::addArrow(float relativeX, float relativeY, float angle) const {
    CMapEntity* panel = entity();
    return panel ? addArrowTo(*panel, relativeX, relativeY, angle) : nullptr;
}

CMapEntity* CTipStepController::addArrowTo(CMapEntity& panel, float relativeX, float relativeY, float angle) {
    CMapEntity* arrow = addChildByName(panel, "SIPKA", relativeX, relativeY);
    turnArrow(*arrow, angle);
    return arrow;
}

CMapEntity* CTipStepController::addLooseArrow(float x, float y, float angle) const {
    CMapEntity* arrow = spawn("SIPKA", x, y);
    turnArrow(*arrow, angle);
    return arrow;
}

void CTipStepController::applyBandTranslucency() const {
    CMapEntity* panel = entity();
    if (!panel) return;
    const float mouseY = static_cast<float>(KMouse::getY());
    // Only the height counts, not the column: with the panel at y 10, pointer rows 11 to 109 fade
    // it, while 10 and 110 leave it opaque.
    const bool underPointer = mouseY > panel->y() && mouseY < panel->y() + 100.0f;
    panel->setAlpha(underPointer ? 0.3f : 1.0f, true);
}

void CTipStepController::playSound(const std::string& key) const {
    if (game() && game()->soundManager()) game()->soundManager()->playSound(key);
}

// Replaces the shared handler without calling it, so a trigger takes no presses.
void CTipTriggerController::handleEvent(const InputEventRecord& event) {
    if (event.type != K_EVENT_MOUSEMOVE) return;
    if (CMapEntity* trigger = entity())
        trigger->setPosition(static_cast<float>(event.mouseX), static_cast<float>(event.mouseY));
}

// ---- Help trigger

std::unique_ptr<CEntityController> CHelpTriggerController::clone() const {
    return std::make_unique<CHelpTriggerController>(*this);
}

void CHelpTriggerController::update() {
    if (!startTimer.elapsed()) return;
    spawn("TUTORIAL1", 0, 0);
    // Ends the watch after one panel, so that later updates cannot spawn another.
    removeEntity();
}

// ---- Blood-pressure reminder

std::unique_ptr<CEntityController> CRemindPressureTriggerController::clone() const {
    return std::make_unique<CRemindPressureTriggerController>(*this);
}

void CRemindPressureTriggerController::update() {
    if (!collection()) return;
    // The day's first frame holds a copy of every patient kind it brings, drawn off screen to load its
    // pictures and already flagged dead: the reminder waits for a patient who really came.
    CMapEntity* patient = nullptr;
    for (CMapEntity* e : collection()->entities())
        if (e->typeId() == kSlowPressurePatientTypeId && !e->isDead()) {
            patient = e;
            break;
        }
    if (!patient) return;
    CMapEntity* panel = spawn("REMINDPRESSURE", 0, 10);
    // The position is read once, so the arrow does not follow a patient who moves on. The offset
    // counts from the panel at (0, 10): a patient at (300, 200) gives offset (310, 150), which is
    // (310, 160) on the level.
    addArrowTo(*panel, patient->x() + 10.0f, patient->y() - 50.0f);
    removeEntity();
}

std::unique_ptr<CEntityController> CRemindPressureController::clone() const {
    return std::make_unique<CRemindPressureController>(*this);
}

void CRemindPressureController::init() {
    // Counted from the panel, which the trigger puts at (0, 10), so the arrow stands at (710, 380)
    // on the level.
    addArrow(710, 370);
}

void CRemindPressureController::update() {
    applyBandTranslucency();
    // The arrows are the panel's children, so flagging the panel is enough to end them too.
    if (closeTimer.elapsed() && entity()) entity()->setDead();
}
