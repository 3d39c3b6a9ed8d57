/*
 * Runs one level's day from frame to frame. startPatientFlow() hands the entity collection to the
 * patient scheduler, which scheduleFrame() then ticks. frameLogic() compares the money with both
 * goals and the level timer with the limit; flags that are never cleared let the intro, the
 * closing sign, the banners and the summary each appear once. The totals gathered through
 * addMoney(), addCured() and addLost() end in openSummaryWindow(), which turns them into a reward
 * and a recorded result.
 */
#include "LevelGame.h"

#include "PacientController.h"

#include "Doctor.h"
#include "PacientClass.h"
#include "PatientScheduler.h"

#include <KPaths.h>
#include <core/BitmapFont.h>
#include <core/FontManager.h>
#include <core/GameContext.h>
#include <core/Logger.h>
#include <core/Options.h>
#include <core/PlayerProgress.h>
#include <core/SoundManager.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/MapEntity.h>
#include <engine/Sprite.h>
#include <equipment/Postel.h>
#include <screens/DayWindows.h>
#include <screens/MenuButton.h>
#include <screens/StatusBar.h>

namespace {
constexpr uint16_t kDoctorTypeId = 7;
constexpr uint16_t kDirtySheetsTypeId = 47;
constexpr uint16_t kBedKind = 13;
constexpr uint16_t kNotebookTypeId = 53;

// The window takes over the box; the returned pointer only serves for further settings such as
// width or colour. The "TEXTBOX" prototype has to be a CMapEntity_TextBox.
CMapEntity_TextBox* addTextBox(CMapEntity* window, float x, float y, const std::string& font,
                               const std::string& text) {
    auto owned = CMapEntitiesFactory::getInstance()->createEntity("TEXTBOX");
    auto* box = dynamic_cast<CMapEntity_TextBox*>(owned.get());
    window->addEntity(owned.release(), true, true);
    box->setRelativeX(x, false);
    box->setRelativeY(y, false);
    box->setFont(font);
    box->setText(text);
    return box;
}
} // namespace

CLevel_Game::CLevel_Game(CGameContext* game)
    : CLevel(game), patientScheduler(std::make_unique<CPatientScheduler>()),
      endTimer(std::make_unique<CTimer>(3000, false)) {
    // Every level numbers its beds from 1.
    CMapEntity_PostelClass::bedCounter = 0;
    // This count is static too, so without the reset it would carry over from the level played
    // before.
    CPacientController::bedsFullBonusCount = 0;
}

CLevel_Game::~CLevel_Game() = default;

void CLevel_Game::load(const std::string& name) {
    CLevel::load(name);
    if (pregenerate() != 0) patientScheduler->pregenerate(pregenerate());
}

void CLevel_Game::createLevelEntities() {
    std::unique_ptr<CMapEntity> queue = CMapEntitiesFactory::getInstance()->createEntity("FRONTAAKCI");
    entities()->addEntity(queue.release());
}

// readTextFile() appends to its target, so a second call on the same level would put the texts
// behind the ones already there.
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

void CLevel_Game::setWindowText(CMapEntity* window, const std::string& text) {
    if (!window) return;
    if (auto* box = dynamic_cast<CMapEntity_TextBox*>(window->findChildByTypeId(CMapEntity_TextBox::kTypeId)))
        box->setText(text);
}

void CLevel_Game::addMoney(int32_t delta, MoneySource source) {
    const int32_t before = moneyValue;
    moneyValue += delta;
    if (moneyValue < 0) moneyValue = 0;
    // Books the change that took effect, not the one asked for: with 30 in hand and a delta of -50
    // the money drops to 0 and the source is charged 30. That way the four sources always add up
    // to moneyValue.
    moneyBySource[static_cast<size_t>(source)] += moneyValue - before;
    if (CEventLog::enabled()) CEventLog::record("money " + std::to_string(moneyValue));
}

bool CLevel_Game::isTimeUp() const {
    const CTimer* timer = levelTimer();
    if (!timer) return false;
    // Both sides are widened to 64 bits so that signed and unsigned values compare correctly. With
    // a limit of 0 this is true after the first millisecond, which is why frameLogic() also asks
    // for a working day.
    return static_cast<int64_t>(timer->sinceStart()) > static_cast<int64_t>(timeLimit());
}

bool CLevel_Game::noPatientsLeft() const {
    return !entities()->containsKind(CMapEntity_PacientClass::kKind);
}

bool CLevel_Game::isWardTidy() const {
    CMapEntity* doctor = entities()->findByTypeId(kDoctorTypeId);
    // Without a doctor the beds are not looked at.
    if (!doctor) return true;
    CMapEntity* sheets = doctor->findChildByTypeId(kDirtySheetsTypeId);
    if (sheets && sheets != doctor) return false;
    for (CMapEntity* entity : entities()->entities())
        if (entity->kind() == kBedKind)
            if (auto* bed = dynamic_cast<CMapEntity_PostelClass*>(entity); bed && !bed->clean) return false;
    return true;
}

void CLevel_Game::playSound(const std::string& key) const {
    if (CGameContext* app = game(); app && app->soundManager()) app->soundManager()->playSound(key);
}

void CLevel_Game::startPatientFlow() {
    // The scheduler gets the entities and the level before start() tells it how many patients to
    // release.
    patientScheduler->setup(entities(), this);
    patientScheduler->start(totalPatients());
}

void CLevel_Game::scheduleFrame() {
    patientScheduler->tick();
}

void CLevel_Game::openIntroWindow() {
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    CMapEntity* window = factory->createEntity("HELPWINDOW").release();
    window->setPosition(260, 50);
    // The intro goes in before addTextBox() adds more boxes, because setWindowText() writes to the
    // one box that a search by type id returns.
    setWindowText(window, intro);
    entities()->addEntity(window);

    addTextBox(window, 65, 315, "gamefont", name())->width = 155;

    // The patient presentation is optional: a level without an intro entity shows just the text
    // and its name, and the description is used only together with a patient.
    if (!introEntity.empty()) {
        if (auto* notebook = dynamic_cast<CMapEntity_Sesit*>(window->findChildByTypeId(kNotebookTypeId)))
            notebook->sidebar = 1;
        CMapEntity* patient = addChildByName(*window, introEntity, 345, 64);
        patient->updateFromContainer();
        if (CMapEntity* hearts = patient->findChildByTypeId(CMapEntity_PacientClass::kHeartsTypeId);
            hearts && hearts != patient)
            hearts->setVisible(false);
        // Every new patient starts transparent.
        patient->setAlpha(1.0f, true);

        addTextBox(window, 250, 47, "gamefont", "New patient!");
        if (!description.empty()) {
            CMapEntity_TextBox* box = addTextBox(window, 317, 231, "small2", description);
            box->width = 110;
            box->spacing = 1;
            box->setColor(0.36f, 0.3f, 0.23f, false);
        }
    }

    entities()->deactivatePaused();
    entities()->activate(window);
    playSound("PANEL_APPEAR");
    // The intro text stays filled, so this flag is what keeps frameLogic() from opening the window
    // again on the next frame.
    introShownFlag = true;
}

// The left figure is the money, coloured by the goal it has reached; the right one is the next
// target in the colour the money will take on reaching it. With a goal of 500, an expert goal of
// 800 and 600 earned, the left shows 600 in the goal colour and the right 800 in the expert
// colour.
void CLevel_Game::drawMoney(bool goal, bool expert) {
    CGameContext* app = game();
    CFontManager* fonts = app ? app->fontManager() : nullptr;
    if (!fonts) return;
    fonts->selectFont("bed");
    CBitmapFont* font = fonts->currentFont();
    if (!font) return;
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

// Ends the day in two steps: once time is up and the ward is empty and tidy, a delay of 3000 ms
// starts, and when it has run out the summary opens.
void CLevel_Game::runEndOfDay() {
    CTimer* timer = levelTimer();
    if (!timer) return;
    const uint32_t elapsed = timer->sinceStart();
    const int64_t length = timeLimit();
    // An elapsed time of 0 passes this line, but with a limit of 0 or more it cannot start the
    // delay below, which needs a time above the limit.
    if (elapsed != 0 && int64_t(elapsed) <= length) return;
    // The flag lets the delay start once; otherwise the timer would be restarted on every frame
    // that meets the other conditions.
    if (int64_t(elapsed) > length && noPatientsLeft() && isWardTidy() && length != 0 &&
        !endDelayStartedFlag) {
        endDelayStartedFlag = true;
        endTimer->restart();
    }
    // Tidiness is asked for again, so a bed soiled during the delay holds the summary back until
    // it is clean.
    if (endTimer->elapsed() && endDelayStartedFlag && isWardTidy()) {
        // After the summary has opened, a level without an outro is marked finished here; with an
        // outro this method does nothing more.
        if (summaryShownFlag) {
            if (outro.empty()) setFinished(true);
        } else {
            openSummaryWindow();
        }
    }
}

void CLevel_Game::openSummaryWindow() {
    CMapEntity* window = CMapEntitiesFactory::getInstance()->createEntity("SUMMARYWINDOW").release();
    window->setPosition(260, 50);
    entities()->deactivatePaused();
    entities()->activate(window);

    auto* sheet =
        dynamic_cast<CMapEntity_SummarySesit*>(window->findChildByTypeId(CMapEntity_SummarySesit::kTypeId));
    if (sheet) {
        sheet->score = moneyValue;
        sheet->cured = curedCountValue;
        sheet->lost = lostCountValue;
        sheet->moneySaved = 0;
    }

    // Reaching the goal exactly counts as success. A day below it pays nothing and leaves the
    // recorded result alone.
    if (moneyValue < moneyGoal()) {
        playSound("LEVEL_BAD");
        if (sheet) sheet->setText("TRY AGAIN");
        setWindowText(window, "");
    } else {
        if (sheet) sheet->setText("EXCELLENT WORK, DOCTOR!");
        CGameContext* app = game();
        CPlayerProgress* progress = app ? app->playerProgress() : nullptr;
        const int32_t index = app ? app->levelIndex() : 0;
        // Read before any new result is written, because the reward depends on the earlier one: -1
        // is treated as no result, 0 as the goal and 1 as the expert goal. Without a progress
        // record the value is -1 as well.
        const int32_t recorded = progress ? progress->levelResult(index) : -1;
        const bool tutorial = name() == "Tutorial";
        std::string sound;
        if (moneyValue >= expertMoneyGoal()) {
            if (sheet) sheet->expert = 1;
            // Pays only what earlier results have not paid yet. With rewards of 100 for the goal
            // and 250 for the expert goal, a first expert win pays 250, one after a recorded goal
            // pays 150, and one after a recorded expert result pays 0.
            const int32_t reward =
                recorded == -1 ? expertGoalReward() : (recorded == 0 ? expertGoalReward() - goalReward() : 0);
            if (progress) progress->addMoney(reward);
            if (sheet) sheet->moneySaved = reward;
            if (!tutorial && progress) progress->setLevelResult(index, 1);
            sound = "LEVEL_GOOD";
        } else {
            // The goal reward is paid only while no result is recorded; repeating the goal, or
            // falling back to it after an expert result, pays nothing.
            if (recorded == -1) {
                if (progress) progress->addMoney(goalReward());
                if (sheet) sheet->moneySaved = goalReward();
            }
            // An expert result already recorded stays: only the goal this time does not take it away.
            if (!tutorial && progress && recorded != 1) progress->setLevelResult(index, 0);
            sound = "LEVEL_NORMAL";
        }
        playSound("CROWD_SMALL");
        playSound(sound);
        setWindowText(window, outro);
    }

    if (auto* summary = dynamic_cast<CMapEntity_SummaryWindow*>(window)) summary->finishOnClose = 1;
    entities()->addEntity(window);
    // From now on runEndOfDay() takes its other branch and opens no second summary.
    summaryShownFlag = true;
}

// Both banners come from the "NAPISCURED" prototype; the caller's sprite replaces its picture.
void CLevel_Game::placeBanner(const char* sprite, float x, float y, const char* sound) {
    CMapEntity* banner = CMapEntitiesFactory::getInstance()->createEntity("NAPISCURED").release();
    banner->setPosition(x, y);
    banner->setSprite(sprite);
    banner->setFrameset("FRAMESET1");
    entities()->addEntity(banner);
    playSound(sound);
}

void CLevel_Game::frameLogic() {
    if (!introShownFlag && !intro.empty()) openIntroWindow();

    // Worked out anew each frame, so the money figure loses its goal colour if the money falls
    // back, while a banner already shown does not return. A single payment that passes both goals
    // puts up both banners in the same frame.
    const bool goal = moneyValue >= moneyGoal();
    const bool expert = moneyValue >= expertMoneyGoal();
    const bool workingDay = timeLimit() != 0;

    if (workingDay) drawMoney(goal, expert);
    runEndOfDay();

    // Patients may still be in the ward at this point; the sign depends on the clock alone, unlike
    // the summary.
    if (isTimeUp() && !closedShownFlag && workingDay) {
        closedShownFlag = true;
        CMapEntity* sign = CMapEntitiesFactory::getInstance()->createEntity("CLOSED").release();
        sign->setPosition(374, 391);
        entities()->addEntity(sign);
        playSound("LEVELCLOSED");
    }
    if (goal && !goalBannerShownFlag && workingDay) {
        goalBannerShownFlag = true;
        placeBanner("NAPISGOAL", 300, 270, "GOAL");
        // A day without a status bar has no label to switch.
        if (auto* bar =
                dynamic_cast<CMapEntity_StatusBar*>(entities()->findByTypeId(CMapEntity_StatusBar::kTypeId)))
            if (TSSprite* label = bar->scoresLabel()) label->setFrameset("EXPERT");
    }
    if (expert && !expertBannerShownFlag && workingDay) {
        expertBannerShownFlag = true;
        placeBanner("NAPISEXPERTGOAL", 260, 270, "EXPERT");
    }
}

// The queue has just been emptied: the doctor ends the cell step he is in and stops there.
void CLevel_Game::resetDoctorTarget(CMapEntity* doctor) {
    // A target of -1 in both coordinates stands for no target; an entity of another class is left
    // as it is.
    if (auto* player = dynamic_cast<CMapEntity_Player*>(doctor)) {
        player->targetX = -1;
        player->targetY = -1;
    }
}

// A bed waiting in an adder takes no running number: the next bed created draws it again.
void CLevel_Game::giveBackAdderBedNumber() {
    // Call this before another bed is created. If beds 4 and 5 were drawn and the counter then
    // stepped back for bed 4, the next bed would become a second 5.
    --CMapEntity_PostelClass::bedCounter;
}

void CLevel_Game::setAdderBedNumber(CMapEntity* bed, uint16_t number) {
    // Writes the number straight into the bed; the running counter does not move.
    if (auto* waiting = dynamic_cast<CMapEntity_PostelClass*>(bed)) waiting->bedNumber = number;
}
