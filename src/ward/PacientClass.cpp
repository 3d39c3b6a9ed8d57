/*
 * Builds a patient from a body and child entities for head, arm and hearts, and keeps their
 * pictures in line with its mood and meter. A prototype is filled by the constructor, setUpKind()
 * and the exported variables; the children are added by the copy constructor, which clone() uses.
 * Refreshing the head or hearts ends the program if that child is missing, so those methods are
 * for copies. The mood is mapped to a band from 0 to 5 that picks the hearts picture, while the
 * meter sets the clipping of a bar. The skin overlay is a sprite of its own, matched to the body
 * at every draw.
 */
#include "PacientClass.h"

#include "PatientParts.h"

#include <core/Colours.h>
#include <core/Logger.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>

#include <algorithm>
#include <cstdlib>

namespace {
void log(const std::string& message) {
    CLogger::getInstance()->log(message);
}

// Gain factor and loss divisor of the charisma upgrade levels 1 to 4; level 0 and no upgrade give none.
void charismaFactors(float& gain, float& loss) {
    gain = 1.0f;
    loss = 1.0f;
    // The upgrade lookup is a hook that may be unset; the mood changes then stay unscaled.
    if (!CMapEntity_PacientClass::ownedUpgradeLevel) return;
    switch (CMapEntity_PacientClass::ownedUpgradeLevel(CMapEntity_PacientClass::kCharismaTypeId)) {
    case 1:
        gain = 1.2f, loss = 1.2f;
        break;
    case 2:
        gain = 1.5f, loss = 1.4f;
        break;
    case 3:
        gain = 1.9f, loss = 1.8f;
        break;
    case 4:
        gain = 2.1f, loss = 2.0f;
        break;
    default:
        break;
    }
}
} // namespace

CMapEntity_PacientClass::CMapEntity_PacientClass(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath) {
    setDraggable(true);
    setMood(0.65f);
    setKind(kKind);
    setPosition(x, y);
    setPenalty(200);
    setDurability(100);
    quickCallTimer = std::make_unique<CTimer>(3500, false);
    quickMedicineTimer = std::make_unique<CTimer>(7500, false);
    escapeTimer = std::make_unique<CTimer>(5000, false);
    // Copies make their own from "outbreaktimer"; this one is never used in play.
    wakeTimer = std::make_unique<CTimer>(6000 + std::rand() % 7500, false);
    diseasename = "Disease";

    // Each name is tied to the address of a member, so a write through it skips the setters with
    // their clamping and refreshing. Two names differ from their members: "meterFull" is
    // meterValue and "startupHearts" is moodValue.
    exportVariable("colorbonus", &colorbonus);
    exportVariable("fastservice", &fastservice);
    exportVariable("money", &money);
    exportVariable("outbreaktimer", &outbreaktimer);
    exportVariable("outbreakmaxcount", &outbreakmaxcount);
    exportVariable("cekanitimer", &cekanitimer);
    exportVariable("maxkaselcount", &maxkaselcount);
    exportVariable("patience", &patience);
    exportVariable("recoveryspeed", &recoveryspeed);
    exportVariable("meterFull", &meterValue);
    exportVariable("pressurespeed", &pressurespeed);
    exportVariable("diseasename", &diseasename);
    exportVariable("soundexithappy1", &soundexithappy1);
    exportVariable("soundexitangry1", &soundexitangry1);
    exportVariable("soundmeds1", &soundmeds1);
    exportVariable("soundpanic1", &soundpanic1);
    exportVariable("soundexithappy2", &soundexithappy2);
    exportVariable("soundexitangry2", &soundexitangry2);
    exportVariable("soundmeds2", &soundmeds2);
    exportVariable("soundpanic2", &soundpanic2);
    exportVariable("startupHearts", &moodValue);
}

// The members are listed by hand because the timers and the overlay sprite need fresh objects for
// each copy. A new member has to be added to this list, or copies start with its default instead
// of the prototype's value.
CMapEntity_PacientClass::CMapEntity_PacientClass(const CMapEntity_PacientClass& s)
    : CMapEntity_Game(s), colourIndex(s.colourIndex), bodyKind(s.bodyKind), phase(s.phase),
      illness(s.illness), callsMade(s.callsMade), outbreakmaxcount(s.outbreakmaxcount),
      outbreaktimer(s.outbreaktimer), cekanitimer(s.cekanitimer), hasCalled(s.hasCalled),
      symptomKind(s.symptomKind), moodLevelValue(s.moodLevelValue),
      previousMoodLevelValue(s.previousMoodLevelValue), colorbonus(s.colorbonus), fastservice(s.fastservice),
      adjusterCounted(s.adjusterCounted), runner(s.runner), meterValue(s.meterValue),
      recoveryspeed(s.recoveryspeed), money(s.money), patience(s.patience), moodValue(s.moodValue),
      diseasename(s.diseasename), colourRed(s.colourRed), colourGreen(s.colourGreen),
      colourBlue(s.colourBlue), pressurespeed(s.pressurespeed), soundexitangry1(s.soundexitangry1),
      soundexitangry2(s.soundexitangry2), soundexithappy1(s.soundexithappy1),
      soundexithappy2(s.soundexithappy2), soundmeds1(s.soundmeds1), soundmeds2(s.soundmeds2),
      soundpanic1(s.soundpanic1), soundpanic2(s.soundpanic2), coughCount(s.coughCount),
      maxkaselcount(s.maxkaselcount), extraSavedKind(s.extraSavedKind) {
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();

    // The head is found by the patient's own name, so every patient name needs a prototype of that
    // name with "HLAVA" appended.
    CMapEntity* headEntity = factory->createEntity(name() + "HLAVA").release();
    addEntity(headEntity, true, true);
    headEntity->setDepth(4, false);
    headEntity->playAnimation();
    // The base version is enough here: the skin overlay does not exist yet and is started on its
    // own below.
    CMapEntity::playAnimation();

    // The wake period is the exported value's whole milliseconds.
    wakeTimer = std::make_unique<CTimer>(static_cast<uint32_t>(static_cast<int32_t>(outbreaktimer)), false);
    quickCallTimer = std::make_unique<CTimer>(3500, false);
    quickMedicineTimer = std::make_unique<CTimer>(7500, false);

    const std::string prefix = bodyPrefix(bodyKind);
    // Stays null without a sprite collection; drawing and playing both check for that.
    skinOverlaySprite = spriteCollection ? spriteCollection->createCopy(prefix + "PYZAMO_SKIN") : nullptr;
    if (skinOverlaySprite) {
        skinOverlaySprite->setFrameset("FRAMESET1");
        skinOverlaySprite->playAll();
    }

    std::unique_ptr<CMapEntity> armOwned = factory->createEntity("PYZAMORUKA");
    // One arm prototype serves all body kinds, and the prefix picks the picture: body kind 0 gives
    // "MANPYZAMORUKA".
    armOwned->setSprite(prefix + "PYZAMORUKA");
    armOwned->setFrameset("FRAMESET1");
    if (auto* arm = dynamic_cast<CMapEntity_PyzamoRuka*>(armOwned.get())) arm->createSkinOverlay();
    CMapEntity* arm = armOwned.release();
    addEntity(arm, true, true);
    arm->setDepth(3, false);

    escapeTimer = std::make_unique<CTimer>(5000, false);

    // The hearts row shows the mood band, never the body's frameset.
    CMapEntity* hearts = factory->createEntity("SRDICKA").release();
    hearts->setFollowsFrameset(false);
    addEntity(hearts, true, false);
    hearts->setDepth(5, false);
    hearts->setRelativeX(48, false);
    hearts->setRelativeY(26, false);
    // Only possible now that the hearts row has been added, since updateHearts() ends the program
    // without it.
    updateHearts();

    // Invisible until its controller fades it in or the scheduler shows it.
    setAlpha(0.0f, true);
    duration = 3000;
}

CMapEntity_PacientClass::~CMapEntity_PacientClass() = default;

std::unique_ptr<CMapEntity> CMapEntity_PacientClass::clone() const {
    return std::make_unique<CMapEntity_PacientClass>(*this);
}

// Turns a plain patient into one kind by filling in its values. The name set here also decides
// which head later copies get.
void CMapEntity_PacientClass::setUpKind(uint16_t x, uint16_t y, const KindSetup& k) {
    recoveryspeed = k.recoveryspeed;
    patience = k.patience;
    money = k.money;
    extraSavedKind = k.extraSavedKind ? 1 : 0;
    runner = k.runner ? 1 : 0;
    bodyKind = k.bodyKind;
    setTypeId(k.typeId);
    setSprite(k.sprite);
    setName(k.name);
    // Follows setSprite() because it acts on the sprite the entity has at that moment.
    setBodyFrameset("FRAMESET1");
    setPosition(x, y);
    setPenalty(200);
    setDurability(100);
    // A null disease name keeps the one set before, which is "Disease" after the constructor.
    if (k.diseasename) setDiseaseName(k.diseasename);
    pressurespeed = k.pressurespeed;
}

// Has the same effect as setMeter(1.0f), and like it needs the head and hearts of a copy.
void CMapEntity_PacientClass::startWithFullMeter() {
    meterValue = 1.0f;
    updateHeadMood();
    refreshMeterBar();
}

void CMapEntity_PacientClass::setBodyFrameset(const std::string& frameset) {
    if (TSSprite* body = sprite()) body->setFrameset(frameset);
}

int32_t CMapEntity_PacientClass::moodBand(float mood) {
    // Compared in double: 0.8f widens to slightly more than 0.8, so a mood of exactly 0.8f still
    // falls in band 5. The starting mood of 0.65 gives band 4.
    const double m = mood;
    if (m >= 0.8) return 5;
    if (m >= 0.6) return 4;
    if (m >= 0.4) return 3;
    if (m >= 0.2) return 2;
    if (m >= 0.1) return 1;
    return 0;
}

std::string CMapEntity_PacientClass::bodyPrefix(uint16_t kind) {
    switch (kind) {
    case 0:
        return "MAN";
    case 1:
        return "WOMAN";
    case 2:
        return "BMAN";
    case 3:
        return "BWOMAN";
    // Every kind above 3 uses the "DITE" pictures.
    default:
        return "DITE";
    }
}

// Does not redraw the hearts, because the constructor calls it before any child exists.
// changeMood() is the one that also refreshes them.
void CMapEntity_PacientClass::setMood(float value) {
    moodValue = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    previousMoodLevelValue = moodLevelValue;
    moodLevelValue = moodBand(moodValue);
}

// Scales the change by the charisma upgrade first and clamps the result to 0 to 1 afterwards. At
// level 2 a gain of 0.10 becomes 0.15 and a loss of 0.14 becomes 0.10. The hearts follow at once,
// the face only when updateHeadMood() is called.
void CMapEntity_PacientClass::changeMood(float delta) {
    float gain, loss;
    charismaFactors(gain, loss);
    if (delta > 0.0f)
        delta *= gain;
    else
        delta /= loss;
    float mood = moodValue + delta;
    if (mood < 0.0f) mood = 0.0f;
    if (mood > 1.0f) mood = 1.0f;
    moodValue = mood;
    // Holds the band from before this call, even if the band does not change, so a band change can
    // be read from the pair only until the next mood call.
    previousMoodLevelValue = moodLevelValue;
    moodLevelValue = moodBand(moodValue);
    updateHearts();
}

// Gives null when the "SRDCE" prototype is not registered. The caller owns the heart and has to
// add it to the level itself.
std::unique_ptr<CMapEntity> CMapEntity_PacientClass::createHeartIcon(const CMapEntity& patient) {
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    if (!factory->hasPrototype("SRDCE")) return nullptr;
    std::unique_ptr<CMapEntity> heart = factory->createEntity("SRDCE");
    heart->setPosition(patient.x() + 15.0f, patient.y() + 20.0f);
    return heart;
}

void CMapEntity_PacientClass::updateHearts() {
    CMapEntity* hearts = findChildByTypeId(kHeartsTypeId);
    if (!hearts || hearts == this) fatalExit("Zakaznik SRDICKA class not found, returned NULL!", -1);
    const int32_t band = moodBand(moodValue);
    // The hearts sprite needs framesets numbered 0 to 5; a mood of 0.65 selects "FRAMESET4".
    hearts->setFrameset("FRAMESET" + std::to_string(band));
    // In the lower bands a pulse the controller started goes on.
    if (band >= 3) hearts->setScale(1.0f);
}

void CMapEntity_PacientClass::updateHeadMood() {
    CMapEntity* headEntity = findChildByKind(kHeadKind);
    if (!headEntity || headEntity == this) fatalExit("Zakaznik HEAD class not found, returned NULL!", -1);
    // The limits repeat the upper ones of moodBand() and have to change with them. The face has
    // four states for six bands, so bands 0 to 2 share "VERYBAD".
    const double m = moodValue;
    if (m >= 0.8)
        headEntity->setFrameset("VERYGOOD");
    else if (m >= 0.6)
        headEntity->setFrameset("GOOD");
    else if (m >= 0.4)
        headEntity->setFrameset("BAD");
    else
        headEntity->setFrameset("VERYBAD");
    updateHearts();
}

void CMapEntity_PacientClass::setMeter(float value) {
    // Stored without clamping, so the caller has to keep it within 0 to 1; changeMeter() does
    // clamp.
    meterValue = value;
    updateHeadMood();
    refreshMeterBar();
}

void CMapEntity_PacientClass::changeMeter(float delta) {
    meterValue = std::clamp(meterValue + delta, 0.0f, 1.0f);
    refreshMeterBar();
}

void CMapEntity_PacientClass::refreshMeterBar() {
    CMapEntity* bar = findChildByTypeId(kMeterBarTypeId);
    // A patient may be without a meter bar, so its absence is passed over quietly, unlike that of
    // the head or hearts.
    if (!bar || bar == this) return;
    // The clip grows as the meter falls: 0 for a full meter, 21 for an empty one, and for 0.25 it
    // is 21 - 5.25 = 15.75, cut to 15.
    bar->setClip(-1, -1, -1, static_cast<int16_t>(21.0f - 21.0f * meterValue));
}

void CMapEntity_PacientClass::changeIntoPyjamas() {
    const std::string prefix = bodyPrefix(bodyKind);
    log("prevlekam :" + prefix);
    // The copy constructor already chose pyjama pictures for the arm and the skin overlay; here
    // the body gets its matching one.
    setSprite(prefix + "PYZAMO");
    setBodyFrameset("FRAMESET1");
    CMapEntity* arm = findChildByTypeId(kArmTypeId);
    if (arm && arm != this) {
        arm->setSprite(prefix + "PYZAMORUKA");
        arm->setFrameset("FRAMESET1");
    }
}

void CMapEntity_PacientClass::setColour(uint16_t index) {
    log("Set barva:" + std::to_string(index));
    colourIndex = index;
    // The index is not checked, so it must lie within the colour table.
    const ColourRGB& c = colourTable[index];
    colourRed = c.r;
    colourGreen = c.g;
    colourBlue = c.b;
    setColor(colourRed, colourGreen, colourBlue, false);
    // The arm is a separate entity and is tinted along with the body, so that both show the same
    // colour.
    CMapEntity* arm = findChildByKind(kArmKind);
    if (arm && arm != this) arm->setColor(colourRed, colourGreen, colourBlue, false);
}

void CMapEntity_PacientClass::drawOverlay(KGraphic*) {
    // The overlay is not a child entity, so it has to be drawn from here.
    if (skinOverlaySprite) drawSkinOverlay(*skinOverlaySprite, *this);
}

void CMapEntity_PacientClass::playAnimation() {
    CMapEntity::playAnimation();
    if (skinOverlaySprite)
        if (TSFrameset* fs = skinOverlaySprite->currentFrameset()) fs->play();
}

// Draws the overlay in the same pose and place as the body. Framesets are matched by index, so
// both sprites must list theirs in the same order. A body without a sprite draws nothing.
void drawSkinOverlay(TSSprite& overlay, const CMapEntity& body) {
    const TSSprite* bodySprite = body.sprite();
    if (!bodySprite) return;
    const TSFrameset* bodyFrames = bodySprite->currentFrameset();
    const int32_t frame = bodyFrames ? bodyFrames->currentIndex() : 0;
    if (overlay.currentFramesetIndex() != bodySprite->currentFramesetIndex()) {
        overlay.setFramesetIndex(bodySprite->currentFramesetIndex());
        if (TSFrameset* fs = overlay.currentFrameset()) {
            fs->setFrame(frame);
            fs->play();
        }
    }
    // Set on every draw, not just after a frameset change, so the overlay cannot drift away from
    // the body's animation.
    if (TSFrameset* fs = overlay.currentFrameset()) fs->setFrame(frame);
    overlay.x = static_cast<int32_t>(body.x());
    overlay.y = static_cast<int32_t>(body.y());
    // An alpha of -1 is taken as fully opaque; other values pass through, so the skin fades
    // together with the body.
    const float alpha = body.alpha() == -1.0f ? 1.0f : body.alpha();
    overlay.drawBlended(alpha, 1.0f, -1, -1, -1, -1);
}
