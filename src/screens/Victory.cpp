/*
 * Builds the victory screen's pictures and moves its confetti. Copying matters here: the doctor's
 * sprite is picked in the copy constructor, which clone goes through, so it follows the progress
 * record at that moment and not at construction.
 */
#include "Victory.h"

#include <core/GameContext.h>
#include <core/PlayerProgress.h>
#include <core/SoundManager.h>

#include <string>

std::string victorySpriteFor(const std::string& stem) {
    // Without a game or a progress record the answer is the "F" picture.
    const CPlayerProgress* progress = gameContext ? gameContext->playerProgress() : nullptr;
    return stem + (progress && progress->gender() == 1 ? "M" : "F");
}

CMapEntity_VictoryPlayer::CMapEntity_VictoryPlayer(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "VICTORYPLAYER", .sprite = "VICTORYPLAYERF", .depth = 3}) {}

CMapEntity_VictoryPlayer::CMapEntity_VictoryPlayer(const CMapEntity_VictoryPlayer& source)
    : CMapEntity_Game(source) {
    // Replaces the sprite copied from the source, which is the "F" one given at construction;
    // gender 1 gives "VICTORYPLAYERM".
    setSprite(victorySpriteFor("VICTORYPLAYER"));
    setFrameset("FRAMESET1");
}

std::unique_ptr<CMapEntity> CMapEntity_VictoryPlayer::clone() const {
    return std::make_unique<CMapEntity_VictoryPlayer>(*this);
}

CMapEntity_VictoryCongrats::CMapEntity_VictoryCongrats(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(
          x, y, blocksPath,
          {.typeId = kTypeId, .name = "VICTORYCONGRATS", .sprite = "VICTORYCONGRATS", .depth = 3}) {}

std::unique_ptr<CMapEntity> CMapEntity_VictoryCongrats::clone() const {
    return std::make_unique<CMapEntity_VictoryCongrats>(*this);
}

CMapEntity_VictoryConfetti::CMapEntity_VictoryConfetti(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(
          x, y, blocksPath,
          {.typeId = kTypeId, .name = "VICTORYCONFETTI", .sprite = "VICTORYCONFETTI", .depth = 1}) {}

std::unique_ptr<CMapEntity> CMapEntity_VictoryConfetti::clone() const {
    return std::make_unique<CMapEntity_VictoryConfetti>(*this);
}

std::unique_ptr<CEntityController> CConfettiController::clone() const {
    return std::make_unique<CConfettiController>(*this);
}

void CConfettiController::init() {
    if (CMapEntity* confetti = entity()) confetti->setAlpha(1.0f, true);
    // In init rather than update, so the cheer is not started again as the confetti falls.
    if (CSoundManager* sounds = game() ? game()->soundManager() : nullptr) sounds->playSound("CROWD_MEDIUM");
}

void CConfettiController::update() {
    CMapEntity* confetti = entity();
    if (!confetti) return;
    confetti->moveY(2.0f);
    // From -600, 600 updates bring it to 600, which is still allowed; the next gives 602 and sends
    // it back to -600.
    if (confetti->y() > 600.0f) confetti->setPosition(0, -600);
}
