// A whole test program runs its tests in one process, in any order: the harness puts back, before and after
// every test, what a test may leave behind. A setting or flag it forgot reaches only the tests that happen
// to follow the one that changed it (the volume a sound slider set, read by the next test's effects), so
// each piece is checked here, where the order does not matter.
#include "support/Harness.h"

#include <KClock.h>
#include <KMouse.h>
#include <KPaths.h>
#include <core/EventLog.h>
#include <core/Options.h>
#include <core/SharedFlags.h>
#include <core/Timing.h>
#include <equipment/Postel.h>
#include <ward/PacientController.h>

#include <functional>

namespace {

struct Piece {
    const char* what;
    std::function<void()> leave;   // what a test may leave behind
    std::function<bool()> isFresh; // as a fresh process has it
};

TEST(FreshProcessState, EveryPieceATestMayLeaveBehindIsPutBack) {
    const Piece pieces[] = {
        {"the sound volume", [] { CAudioOptions::getInstance()->setSoundVolume(25); },
         [] { return CAudioOptions::getInstance()->soundVolume() == 100; }},
        {"the music volume", [] { CAudioOptions::getInstance()->setMusicVolume(0); },
         [] { return CAudioOptions::getInstance()->musicVolume() == 100; }},
        {"the full-screen setting", [] { CVideoOptions::getInstance()->setFullscreen(false); },
         [] { return CVideoOptions::getInstance()->isFullscreen(); }},
        {"the difficulty", [] { CGameOptions::getInstance()->setDifficulty(2); },
         [] { return CGameOptions::getInstance()->levelFolder() == "medium"; }},
        {"the control keys", [] { CControlOptions::getInstance()->up = 1; },
         [] { return CControlOptions::getInstance()->up == 119; }},
        {"the pause", [] { CGlobals::getInstance()->paused = true; },
         [] { return !CGlobals::getInstance()->paused; }},
        {"the game clock", [] { CFakeTime::getInstance()->ms = 5000; },
         [] { return CFakeTime::getInstance()->ms == 0; }},
        {"the scripted mouse's button",
         [] {
             KMouse::setScripted(true);
             KMouse::setScriptedLeftButton(true);
         },
         [] { return !KMouse::isLeftButtonDown(); }},
        {"the scripted mouse's place",
         [] {
             KMouse::setScripted(true);
             KMouse::setScriptedPosition(400, 300);
         },
         [] { return KMouse::getX() == 0 && KMouse::getY() == 0; }},
        {"the fake clock", [] { KClock::useFakeClock(true); }, [] { return !KClock::isFake(); }},
        {"the event log", [] { CEventLog::setSink([](const std::string&) {}); },
         [] { return !CEventLog::enabled(); }},
        {"the program folder", [] { KPaths::setModulePath("/nowhere"); },
         [] { return KPaths::modulePath() == testing_support::buildDir(); }},
        {"a taken click", [] { clickTakenFlag = true; }, [] { return !clickTakenFlag; }},
        {"a level switch under way", [] { levelSwitchFlag = true; }, [] { return !levelSwitchFlag; }},
        {"a collision pass asked for", [] { collisionRequested = true; }, [] { return !collisionRequested; }},
        {"the ward's patient call times",
         [] {
             CPacientController::lastBusyTime = 7;
             CPacientController::lastCallTime = 7;
         },
         [] { return CPacientController::lastBusyTime == 0 && CPacientController::lastCallTime == 0; }},
        {"the full-ward bonus count", [] { CPacientController::bedsFullBonusCount = 3; },
         [] { return CPacientController::bedsFullBonusCount == 0; }},
        {"the bed counter", [] { CMapEntity_PostelClass::bedCounter = 4; },
         [] { return CMapEntity_PostelClass::bedCounter == 0; }},
    };
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(piece.what);
        piece.leave();
        ASSERT_FALSE(piece.isFresh()) << "the case does not change what it checks";
        testing_support::resetProcessState();
        EXPECT_TRUE(piece.isFresh());
    }
}

} // namespace
