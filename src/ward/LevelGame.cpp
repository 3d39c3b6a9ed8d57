#include "LevelGame.h"

#include <KPaths.h>
#include <core/BitmapFont.h>
#include <core/FontManager.h>
#include <core/GameContext.h>
#include <core/Logger.h>
#include <core/Options.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/MapEntity.h>
#include <equipment/Postel.h>

CLevel_Game::CLevel_Game(CGameContext* game) : CLevel(game) {
    // Every level numbers its beds from 1.
    CMapEntity_PostelClass::bedCounter = 0;
}

CLevel_Game::~CLevel_Game() = default;

void CLevel_Game::load(const std::string& name) {
    CLevel::load(name);
}

void CLevel_Game::createLevelEntities() {
    std::unique_ptr<CMapEntity> queue = CMapEntitiesFactory::getInstance()->createEntity("FRONTAAKCI");
    entities()->addEntity(queue.release());
}

void CLevel_Game::loadTexts(const std::string& name) {
    const std::string base = "data\\maps\\" + CGameOptions::getInstance()->levelFolder() + "\\" + name;
    readTextFile(intro, KPaths::makeFilePath(base + "_intro.txt"));
    readTextFile(outro, KPaths::makeFilePath(base + "_outro.txt"));
    readTextFile(introEntity, KPaths::makeFilePath(base + "_introentity.txt"));
    readTextFile(description, KPaths::makeFilePath(base + "_entitydesc.txt"));
}

void CLevel_Game::readTextFile(std::string& target, const std::string& path) {
    std::string text;
    if (KFile::readText(path, text)) target += text;
}

void CLevel_Game::addMoney(int32_t delta) {
    moneyValue += delta;
    if (moneyValue < 0) moneyValue = 0;
    if (CEventLog::enabled()) CEventLog::record("money " + std::to_string(moneyValue));
}

bool CLevel_Game::isTimeUp() const {
    const CTimer* timer = levelTimer();
    if (!timer) return false;
    return static_cast<int64_t>(timer->sinceStart()) > static_cast<int64_t>(timeLimit());
}

void CLevel_Game::frameLogic() {
    if (timeLimit() == 0) return;
    CGameContext* app = game();
    CFontManager* fonts = app ? app->fontManager() : nullptr;
    if (!fonts) return;
    fonts->selectFont("bed");
    CBitmapFont* font = fonts->currentFont();
    if (!font) return;
    const bool goal = moneyValue >= moneyGoal();
    const bool expert = moneyValue >= expertMoneyGoal();
    if (expert)
        font->setColor(0.0f, 0.5f, 0.0f, 1.0f);
    else if (goal)
        font->setColor(0.0f, 0.3f, 0.3f, 1.0f);
    else
        font->setColor(0.42f, 0.22f, 0.21f, 1.0f);
    font->drawStringRight(signedIntToString(moneyValue), 125, 580, 0);
    if (!goal) {
        font->setColor(0.0f, 0.3f, 0.3f, 1.0f);
        font->drawStringRight(signedIntToString(moneyGoal()), 273, 580, 0);
    } else {
        font->setColor(0.0f, 0.5f, 0.0f, 1.0f);
        font->drawStringRight(signedIntToString(expertMoneyGoal()), 273, 580, 0);
    }
}

void CLevel_Game::startPatientFlow() {}

void CLevel_Game::scheduleFrame() {}

// Nothing to do until the doctor walks: its target is its own.
void CLevel_Game::resetDoctorTarget(CMapEntity* doctor) {
    (void)doctor;
}

// A bed waiting in an adder takes no running number: the next bed created draws it again.
void CLevel_Game::giveBackAdderBedNumber() {
    --CMapEntity_PostelClass::bedCounter;
}

void CLevel_Game::setAdderBedNumber(CMapEntity* bed, uint16_t number) {
    if (auto* waiting = dynamic_cast<CMapEntity_PostelClass*>(bed)) waiting->bedNumber = number;
}
