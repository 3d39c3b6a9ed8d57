/*
 * Lets the doctor carry things in two hands and builds his look. Items sit inside two hand
 * entities; the doctor's overrides of the container methods pass requests on to them, left hand
 * first, and then switch the hand's sprite between an empty and a carrying pose. A hand asked to
 * remove something sends the request up to the doctor, who completes it in the hand that holds it.
 * Sprite names come from the progress record at copy time, so the upgrade reader has to be
 * installed before the doctor is cloned.
 */
#include "Doctor.h"

#include <core/GameContext.h>
#include <core/Logger.h>
#include <core/PlayerProgress.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>

#include <cmath>

namespace {

int32_t noUpgradeOwned(const CPlayerProgress&, uint16_t) {
    return -1;
}

// Never null: its one setter swaps a null for the fallback, so ownedUpgradeLevel can call it
// unchecked.
UpgradeLevelReader upgradeLevelReader = noUpgradeOwned;

void log(const std::string& text) {
    CLogger::getInstance()->log(text);
}

bool doctorIsMale() {
    const CPlayerProgress* progress = gameContext ? gameContext->playerProgress() : nullptr;
    return progress && progress->gender() == 1;
}

std::string bodySpriteNow() {
    return doctorSpriteName("PLAYER", ownedUpgradeLevel(kUpgradeCharisma), doctorIsMale());
}

} // namespace

void setUpgradeLevelReader(UpgradeLevelReader reader) {
    upgradeLevelReader = reader ? reader : noUpgradeOwned;
}

// The -1 also covers a missing game context or record, which gives the doctor the first look of
// each sprite.
int32_t ownedUpgradeLevel(uint16_t typeId) {
    const CPlayerProgress* progress = gameContext ? gameContext->playerProgress() : nullptr;
    return progress ? upgradeLevelReader(*progress, typeId) : -1;
}

// Levels 0 to 2 give their value plus 2, levels 3 and 4 share number 5, and the rest, -1 among
// them, falls to 1. SHOES at level 3 for a male doctor becomes MSHOES5.
std::string doctorSpriteName(const std::string& stem, int32_t upgradeLevel, bool male) {
    int number = 1;
    switch (upgradeLevel) {
    case 0:
        number = 2;
        break;
    case 1:
        number = 3;
        break;
    case 2:
        number = 4;
        break;
    case 3:
    case 4:
        number = 5;
        break;
    default:
        number = 1;
        break;
    }
    return (male ? "M" : "") + stem + std::to_string(number);
}

// ---- The doctor

CMapEntity_Player::CMapEntity_Player(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(
          x, y, blocksPath,
          {.kind = 1, .typeId = kTypeId, .name = "PLAYER", .sprite = "PLAYER1", .frameset = "DOWN"}) {
    capacity_ = 2;
}

// Hands, shoes and stethoscope are made here and not in the plain constructor, so a doctor can
// carry things only as a copy. Pace, target and state come from the source, while the look is read
// anew.
CMapEntity_Player::CMapEntity_Player(const CMapEntity_Player& source) : CMapEntity_Game(source) {
    stopAnimation();
    walkSpeed = source.walkSpeed;
    for (const char* name : {"PLAYERLEFTDOWN", "PLAYERRIGHTDOWN"})
        addChildByName(*this, name, 0, 0);
    targetX = source.targetX;
    targetY = source.targetY;
    doctorState = source.doctorState;
    speedMultiplier = source.speedMultiplier;
    bodySpriteName = bodySpriteNow();
    setSprite(bodySpriteName);
    if (TSSprite* body = sprite()) body->setFrameset("DOWN");
    stopAnimation();
    const bool male = doctorIsMale();
    shoes =
        spriteCollection->createCopy(doctorSpriteName("SHOES", ownedUpgradeLevel(kUpgradeWalkSpeed), male));
    stethoscope =
        spriteCollection->createCopy(doctorSpriteName("STETO", ownedUpgradeLevel(kUpgradeDiagnosis), male));
    if (shoes) shoes->setFrameset("FRAMESET1");
    if (stethoscope) stethoscope->setFrameset("FRAMESET1");
}

CMapEntity_Player::~CMapEntity_Player() = default;

std::unique_ptr<CMapEntity> CMapEntity_Player::clone() const {
    return std::make_unique<CMapEntity_Player>(*this);
}

// Names the base lookup explicitly, because the doctor's own findChildByTypeId starts by calling
// leftHand and the two would recurse without end. The const_cast is there because the lookup is
// not const.
CMapEntity* CMapEntity_Player::leftHand() const {
    return const_cast<CMapEntity_Player*>(this)->CMapEntity::findChildByTypeId(kLeftHand);
}

CMapEntity* CMapEntity_Player::rightHand() const {
    return const_cast<CMapEntity_Player*>(this)->CMapEntity::findChildByTypeId(kRightHand);
}

void CMapEntity_Player::lowerHand(CMapEntity* hand) {
    hand->setSprite(bodySpriteName + (hand->typeId() == kLeftHand ? "LEFTDOWN" : "RIGHTDOWN"));
}

// With the body sprite MPLAYER2 the left hand gets MPLAYER2LEFTUP, so each body sprite needs four
// hand sprites named after it.
void CMapEntity_Player::raiseHand(CMapEntity* hand) {
    hand->setSprite(bodySpriteName + (hand->typeId() == kLeftHand ? "LEFTUP" : "RIGHTUP"));
}

void CMapEntity_Player::settleHand(CMapEntity* hand) {
    if (hand->isFull()) return;
    lowerHand(hand);
    resetFrameset();
}

// A doctor who lacks a hand does not count as full, whatever the other one holds.
bool CMapEntity_Player::isFull() const {
    const CMapEntity* left = leftHand();
    const CMapEntity* right = rightHand();
    return left && right && left->isFull() && right->isFull();
}

CMapEntity* CMapEntity_Player::spawnChild(const std::string& name) {
    CMapEntity* hand = leftHand();
    if (!hand || hand->isFull()) hand = rightHand();
    if (!hand || hand->isFull()) return nullptr;
    CMapEntity* item = hand->spawnChild(name);
    raiseHand(hand);
    if (TSSprite* s = hand->sprite()) s->setFrameset("DOWN");
    hand->resetFrameset();
    return item;
}

// Goes through both hands without stopping at a match, so a hand with room is put back in its
// empty pose even when it did not hold the entity.
void CMapEntity_Player::removeEntity(CMapEntity* entity) {
    for (CMapEntity* hand : {leftHand(), rightHand()}) {
        if (!hand) continue;
        // The hand's own removeEntity passes the request back up here: remove through the base so the
        // request ends in the hand that holds the entity.
        if (hand->contains(entity)) hand->CMapEntity::removeEntity(entity);
        if (hand->isFull()) continue;
        lowerHand(hand);
        resetFrameset();
        setFrame(-1);
    }
}

CMapEntity* CMapEntity_Player::findChildByTypeId(uint16_t typeId) {
    for (CMapEntity* hand : {leftHand(), rightHand()}) {
        if (!hand) continue;
        CMapEntity* found = hand->findChildByTypeId(typeId);
        // A dead match in the left hand does not end the search, so a live one in the right hand
        // is still found.
        if (found && !found->isDead()) return found;
    }
    return nullptr;
}

CMapEntity* CMapEntity_Player::findChildByKind(uint16_t kind) {
    CMapEntity* found = nullptr;
    if (CMapEntity* left = leftHand()) found = left->findChildByKind(kind);
    if (!found)
        if (CMapEntity* right = rightHand()) found = right->findChildByKind(kind);
    return found;
}

// Keeps shoes and stethoscope in step with the body by copying its frameset and frame index before
// drawing, so the overlay sprites need their framesets in the body's order. The stethoscope is
// drawn second and lies over the shoes.
void CMapEntity_Player::drawOverlay(KGraphic*) {
    const TSSprite* body = sprite();
    const TSFrameset* bodySet = body ? body->currentFrameset() : nullptr;
    if (!bodySet) return;
    for (TSSprite* overlay : {shoes.get(), stethoscope.get()}) {
        if (!overlay) continue;
        if (overlay->currentFramesetIndex() != body->currentFramesetIndex())
            overlay->setFramesetIndex(body->currentFramesetIndex());
        if (TSFrameset* set = overlay->currentFrameset()) set->setFrame(bodySet->currentIndex());
        overlay->x = static_cast<int32_t>(x_);
        overlay->y = static_cast<int32_t>(y_);
        overlay->draw(1.0f, -1, -1, -1, -1);
    }
}

// The right hand is asked only if the left one did not give the entity. Each hand asked is settled
// before the result is returned, so its pose fits its contents either way.
bool CMapEntity_Player::giveEntityTo(CMapEntity* receiver, CMapEntity* entity, bool followFrameset) {
    log("Trying to give object away, looking in both hands..(giveEntityTo pointer)");
    if (CMapEntity* left = leftHand()) {
        const bool given = left->giveEntityTo(receiver, entity, followFrameset);
        settleHand(left);
        log("Giving object away from LEFT HAND");
        if (given) return true;
    }
    CMapEntity* right = rightHand();
    if (!right) return false;
    const bool given = right->giveEntityTo(receiver, entity, followFrameset);
    log("Giving object away from RIGHT HAND");
    settleHand(right);
    return given;
}

bool CMapEntity_Player::giveEntityTo(CMapEntity* receiver, uint16_t typeId, bool swap) {
    log("Trying to give object away, looking in both hands..(giveEntityTo id)");
    if (CMapEntity* left = leftHand()) {
        const bool given = left->giveEntityTo(receiver, typeId, swap);
        settleHand(left);
        log("Giving object away from LEFT HAND");
        if (given) return true;
    }
    CMapEntity* right = rightHand();
    if (!right) return false;
    const bool given = right->giveEntityTo(receiver, typeId, swap);
    log("Giving object away from RIGHT HAND");
    settleHand(right);
    return given;
}

bool CMapEntity_Player::giveFirstEntityTo(CMapEntity* receiver) {
    auto giveFrom = [&](CMapEntity* hand) {
        const bool given = hand->giveFirstEntityTo(receiver);
        if (!hand->isFull()) {
            lowerHand(hand);
            if (TSSprite* s = hand->sprite()) s->setFrameset("DOWN");
        }
        return given;
    };
    // The right hand's turn comes only when the left is missing or gave nothing.
    if (CMapEntity* left = leftHand(); left && giveFrom(left)) return true;
    if (CMapEntity* right = rightHand()) giveFrom(right);
    return true;
}

void CMapEntity_Player::addToHand(CMapEntity* entity, bool addToLevel) {
    if (!entity) return;
    log("Adding entity(player virtual method) " + entity->name());
    for (CMapEntity* hand : {leftHand(), rightHand()}) {
        if (!hand || hand->isFull()) continue;
        hand->addEntity(entity, addToLevel, true);
        raiseHand(hand);
        if (TSSprite* s = hand->sprite()) s->setFrameset("DOWN");
        hand->resetFrameset();
        log(hand->typeId() == kLeftHand ? "Adding object to LEFT HAND" : "Adding object to RIGHT HAND");
        return;
    }
}

uint8_t CMapEntity_Player::dropFromHand(CMapEntity* entity) {
    if (!entity) return 0;
    log("Dropping entity from player! " + entity->name());
    for (CMapEntity* hand : {leftHand(), rightHand()}) {
        if (!hand) continue;
        // The pose is put right before the return below, so the hand that dropped the entity is
        // lowered too.
        const bool dropped = hand->dropEntity(entity);
        if (!hand->isFull()) {
            lowerHand(hand);
            resetFrameset();
            setFrame(-1);
        }
        if (dropped) return 1;
    }
    return 0;
}

// ---- The hands

CMapEntity_PlayerHand::CMapEntity_PlayerHand(uint16_t x, uint16_t y, bool blocksPath,
                                             const SEntitySetup& setup, bool left)
    : CMapEntity_Game(x, y, blocksPath, setup), left(left) {
    capacity_ = 1;
    const std::pair<int32_t, int32_t> front = left ? std::pair{58, 30} : std::pair{6, 30};
    const std::pair<int32_t, int32_t> side = left ? std::pair{5, 30} : std::pair{54, 30};
    // One point per frameset index: the left hand holds at (58, 30) for 0 to 2 and at (5, 30) for
    // 3.
    holdPoints = {front, front, front, side};
}

// Works out the sprite name itself, since the doctor's copy constructor adds the hands before it
// sets his own bodySpriteName. holdPoints has to be copied before setFrameset runs, which reads
// it.
CMapEntity_PlayerHand::CMapEntity_PlayerHand(const CMapEntity_PlayerHand& source)
    : CMapEntity_Game(source), holdPoints(source.holdPoints), left(source.left) {
    bodySpriteName = bodySpriteNow();
    setSprite(bodySpriteName + (left ? "LEFTDOWN" : "RIGHTDOWN"));
    setFrameset("FRAMESET1");
}

std::pair<int32_t, int32_t> CMapEntity_PlayerHand::holdPoint(int32_t framesetIndex) const {
    if (framesetIndex < 0 || static_cast<size_t>(framesetIndex) >= holdPoints.size()) return {-1, -1};
    return holdPoints[static_cast<size_t>(framesetIndex)];
}

void CMapEntity_PlayerHand::setFrameset(const std::string& name) {
    // The base goes first so that the index read next belongs to the new frameset. An item 20 wide
    // and 12 high held at (58, 30) lands at 58 - 10 = 48 and 30 - 6 = 24; without a frame its size
    // counts as 0.
    CMapEntity::setFrameset(name);
    const auto [holdX, holdY] = holdPoint(sprite() ? sprite()->currentFramesetIndex() : -1);
    for (size_t i = 1; i < contentCount(); ++i) {
        CMapEntity* item = contentAt(i);
        const TSFrame* frame = item->currentFrame();
        const uint32_t w = frame ? static_cast<uint32_t>(frame->width()) : 0;
        const uint32_t h = frame ? static_cast<uint32_t>(frame->height()) : 0;
        // The half width is made signed again before subtracting. At hold point 5 an item 20 wide
        // needs -5, which unsigned arithmetic would turn into a huge positive offset.
        item->setRelativeX(static_cast<float>(holdX - static_cast<int32_t>(w / 2)), false);
        item->setRelativeY(static_cast<float>(holdY - static_cast<int32_t>(h / 2)), false);
    }
}

// A hand outside a doctor has no container and removes the entity itself.
void CMapEntity_PlayerHand::removeEntity(CMapEntity* entity) {
    if (CMapEntity* doctor = container())
        doctor->removeEntity(entity);
    else
        CMapEntity::removeEntity(entity);
}

// The id must equal kLeftHand, and the name must be the one the doctor's copy constructor asks
// for, or leftHand finds nothing.
CMapEntity_PlayerLeftDown::CMapEntity_PlayerLeftDown(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PlayerHand(
          x, y, blocksPath,
          {.typeId = 600, .name = "PLAYERLEFTDOWN", .sprite = "PLAYER1LEFTDOWN", .frameset = "DOWN"}, true) {}

std::unique_ptr<CMapEntity> CMapEntity_PlayerLeftDown::clone() const {
    return std::make_unique<CMapEntity_PlayerLeftDown>(*this);
}

CMapEntity_PlayerRightDown::CMapEntity_PlayerRightDown(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PlayerHand(
          x, y, blocksPath,
          {.typeId = 601, .name = "PLAYERRIGHTDOWN", .sprite = "PLAYER1RIGHTDOWN", .frameset = "DOWN"},
          false) {}

std::unique_ptr<CMapEntity> CMapEntity_PlayerRightDown::clone() const {
    return std::make_unique<CMapEntity_PlayerRightDown>(*this);
}

// Not needed for the carrying pose, which raiseHand makes by changing the sprite of the existing
// hand.
CMapEntity_PlayerLeftUp::CMapEntity_PlayerLeftUp(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = 602, .name = "PLAYERLEFTUP", .sprite = "PLAYER1LEFTUP"}) {}

std::unique_ptr<CMapEntity> CMapEntity_PlayerLeftUp::clone() const {
    return std::make_unique<CMapEntity_PlayerLeftUp>(*this);
}

CMapEntity_PlayerRightUp::CMapEntity_PlayerRightUp(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = 603, .name = "PLAYERRIGHTUP", .sprite = "PLAYER1RIGHTUP"}) {}

std::unique_ptr<CMapEntity> CMapEntity_PlayerRightUp::clone() const {
    return std::make_unique<CMapEntity_PlayerRightUp>(*this);
}
