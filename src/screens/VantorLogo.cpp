/*
 * Plays the logo movie through Windows' MCI command strings, all sent from init. The order is
 * fixed: Open creates the alias Movie that the later commands name, and Close releases it.
 */
#include "VantorLogo.h"

#include <KMovie.h>
#include <KPaths.h>
#include <KWindow.h>
#include <core/GameContext.h>
#include <core/SharedFlags.h>

#include <string>

namespace {
void sendMovieCommand(const std::string& command, uintptr_t window) {
    mciSendStringA(command.c_str(), nullptr, 0, window);
}
} // namespace

CMapEntity_VantorLogo::CMapEntity_VantorLogo(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = kTypeId, .name = "VANTORLOGO", .sprite = "EMPTY"}) {}

std::unique_ptr<CMapEntity> CMapEntity_VantorLogo::clone() const {
    return std::make_unique<CMapEntity_VantorLogo>(*this);
}

std::unique_ptr<CEntityController> CVantorLogoController::clone() const {
    return std::make_unique<CVantorLogoController>(*this);
}

void CVantorLogoController::init() {
    if (CMapEntity* logo = entity()) logo->setAlpha(1.0f, true);
    levelSwitchFlag = true;
    const uintptr_t window = gameWindow ? gameWindow->getWindowHandle() : 0;
    // Quoted, so that a program folder whose path holds blanks still plays.
    sendMovieCommand("Open \"" + KPaths::makeFilePath("data\\gfx\\vlogo.avi") + "\" Alias Movie", window);
    // Without this the movie would play in a window of its own instead of the game's.
    sendMovieCommand("Window Movie Handle " + std::to_string(static_cast<unsigned long long>(window)),
                     window);
    // Wait holds the call until the movie ends; otherwise Close would follow at once and cut it
    // off.
    sendMovieCommand("Play Movie Wait", window);
    sendMovieCommand("Close Movie", window);
    levelSwitchFlag = false;
}
