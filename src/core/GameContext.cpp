/*
 * Defines the process-wide pointers, null until some other code assigns them.
 */
#include "GameContext.h"

CGameContext* gameContext = nullptr;
KWindow* gameWindow = nullptr;
KGraphic* sharedGraphic = nullptr;
