#include "GameApp.h"

CGameApp* gameApp = nullptr;
KWindow* gameWindow = nullptr;
KGraphic* sharedGraphic = nullptr;
CStavHry* currentGameState = nullptr;
