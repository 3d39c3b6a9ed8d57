/*
 * Builds the options panels with their widgets and ties these to the shared video and audio
 * options. Panels get their children in the copy constructors, where the fullscreen box and the
 * two volume sliders also load the stored settings. A change runs onValueChanged, which passes the
 * new value to the options objects and, for volumes, to the sound manager as well. The Back
 * handlers then call apply() and save(), while the button controllers switch panels through the
 * entity collection.
 */
#include "OptionsMenus.h"

#include "Credits.h"
#include "MenuSupport.h"

#include <core/GameContext.h>
#include <core/Logger.h>
#include <core/Options.h>
#include <core/SoundManager.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>

namespace {
// Type ids for menu::closePanel, written out as numbers, so a change to either panel's id has to
// be repeated here.
constexpr uint16_t kProfilesPanel = 236;
constexpr uint16_t kHeroChoice = 300;

// Null while there is no game context; the volume sliders then update the stored options and skip
// the sound manager.
CSoundManager* sounds() {
    return gameContext ? gameContext->soundManager() : nullptr;
}

// The volume a slider's value stands for: truncated, so 0.999 gives 99.
int32_t volumeOf(float value) {
    return static_cast<int32_t>(value * 100.0f);
}

void addDarkScreen(CMapEntity& panel) {
    CMapEntity* dark = CMapEntitiesFactory::getInstance()->createEntity("DARKSCREEN").release();
    panel.addEntity(dark, true, true);
    dark->setDepth(0, false);
}
} // namespace

// Panels.

CMapEntity_OptionsMenu::CMapEntity_OptionsMenu(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "OPTIONSMENU", .sprite = "MENUBG", .depth = 5}) {}

// The rows stand 50 pixels apart, from 99 to 299. The last is the video Back button because its
// handler closes this panel by type id and saves both video and audio options, which the box and
// the two sliders change.
CMapEntity_OptionsMenu::CMapEntity_OptionsMenu(const CMapEntity_OptionsMenu& source)
    : CMapEntity_Game(source) {
    menu::addChild(*this, "MENUCHECKBOXFULLSCREEN", 50, 99);
    menu::addChild(*this, "MUSICSLIDERBASE", 50, 149);
    menu::addChild(*this, "SOUNDSLIDERBASE", 50, 199);
    menu::addChild(*this, "MENUBUTTONCREDITS", 50, 249);
    menu::addChild(*this, "MENUBUTTONVIDEOBACK", 50, 299);
    menu::addChild(*this, "MENUCLOSE", 272, 10);
}

std::unique_ptr<CMapEntity> CMapEntity_OptionsMenu::clone() const {
    return std::make_unique<CMapEntity_OptionsMenu>(*this);
}

void CMapEntity_OptionsMenu::drawOverlay(KGraphic*) {
    menu::drawPanelTitle(*this, "OPTIONS");
}

CMapEntity_OptionsIngameMenu::CMapEntity_OptionsIngameMenu(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "OPTIONSINGAMEMENU", .sprite = "MENUBG", .depth = 7}) {}

// The way back is MENUBUTTONTOMAIN, whose handler closes the panel that holds it and opens the
// in-game menu. The title's y of -46 puts it above the panel's top edge, and the rows start at
// 114, 15 pixels lower than in the other options menu.
CMapEntity_OptionsIngameMenu::CMapEntity_OptionsIngameMenu(const CMapEntity_OptionsIngameMenu& source)
    : CMapEntity_Game(source) {
    addDarkScreen(*this);
    auto* title = static_cast<CMapEntity_MapkaLogo*>(menu::addChild(*this, "MAPKALOGO", 72, -46));
    title->setCaption("options");
    title->setDepth(8, false);
    menu::addChild(*this, "MENUCHECKBOXFULLSCREEN", 50, 114);
    menu::addChild(*this, "MUSICSLIDERBASE", 50, 164);
    menu::addChild(*this, "SOUNDSLIDERBASE", 50, 214);
    menu::addChild(*this, "MENUBUTTONTOMAIN", 50, 264);
    menu::addChild(*this, "MENUCLOSE", 272, 10);
}

std::unique_ptr<CMapEntity> CMapEntity_OptionsIngameMenu::clone() const {
    return std::make_unique<CMapEntity_OptionsIngameMenu>(*this);
}

CMapEntity_VideoMenu::CMapEntity_VideoMenu(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = kTypeId, .name = "VIDEOMENU", .sprite = "MENUBG"}) {}

CMapEntity_VideoMenu::CMapEntity_VideoMenu(const CMapEntity_VideoMenu& source) : CMapEntity_Game(source) {
    menu::addChild(*this, "VIDEOSLIDERBASE", 45, 14);
    menu::addChild(*this, "MENUCHECKBOXFULLSCREEN", 45, 64);
    menu::addChild(*this, "MENUBUTTONVIDEOBACK", 45, 114);
}

std::unique_ptr<CMapEntity> CMapEntity_VideoMenu::clone() const {
    return std::make_unique<CMapEntity_VideoMenu>(*this);
}

CMapEntity_SoundMenu::CMapEntity_SoundMenu(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "SOUNDMENU", .sprite = "MENUBG", .depth = 5}) {}

// Holds audio sliders only, so it takes the audio Back button, which closes this panel and saves
// just the audio options.
CMapEntity_SoundMenu::CMapEntity_SoundMenu(const CMapEntity_SoundMenu& source) : CMapEntity_Game(source) {
    menu::addChild(*this, "MUSICSLIDERBASE", 45, 14);
    menu::addChild(*this, "SOUNDSLIDERBASE", 45, 64);
    menu::addChild(*this, "MENUBUTTONAUDIOBACK", 45, 114);
}

std::unique_ptr<CMapEntity> CMapEntity_SoundMenu::clone() const {
    return std::make_unique<CMapEntity_SoundMenu>(*this);
}

// Buttons.

PLUMORA_MENU_BUTTON(CMapEntity_MenuButtonOptions, "MENUBUTTONOPTIONS", "OPTIONS")
PLUMORA_MENU_BUTTON(CMapEntity_MenuButtonVideo, "MENUBUTTONVIDEO", "VIDEO")
PLUMORA_MENU_BUTTON(CMapEntity_MenuButtonAudio, "MENUBUTTONAUDIO", "AUDIO")
PLUMORA_MENU_BUTTON(CMapEntity_MenuButtonVideoBack, "MENUBUTTONVIDEOBACK", "BACK")
PLUMORA_MENU_BUTTON(CMapEntity_MenuButtonAudioBack, "MENUBUTTONAUDIOBACK", "BACK")
PLUMORA_MENU_BUTTON(CMapEntity_MenuButtonTomain, "MENUBUTTONTOMAIN", "GO BACK")
PLUMORA_MENU_BUTTON(CMapEntity_MenuButtonCredits, "MENUBUTTONCREDITS", "CREDITS")

// Check boxes and sliders.

CMapEntity_MenuCheckboxFullscreen::CMapEntity_MenuCheckboxFullscreen(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_MenuCheckbox(x, y, blocksPath, {.typeId = kTypeId, .name = "MENUCHECKBOXFULLSCREEN"}) {}

CMapEntity_MenuCheckboxFullscreen::CMapEntity_MenuCheckboxFullscreen(
    const CMapEntity_MenuCheckboxFullscreen& source)
    : CMapEntity_MenuCheckbox(source) {
    setCaption("fullscreen");
    // Has to come before the two calls below: onValueChanged writes checked back to the options,
    // and updateFrameset chooses the frameset by it. If the stored mode is fullscreen, checked
    // becomes 1 and the same mode is written back.
    checked = CVideoOptions::getInstance()->isFullscreen() ? 1 : 0;
    // Called from a constructor, so this class's version runs even where a subclass overrides it.
    onValueChanged();
    updateFrameset();
}

std::unique_ptr<CMapEntity> CMapEntity_MenuCheckboxFullscreen::clone() const {
    return std::make_unique<CMapEntity_MenuCheckboxFullscreen>(*this);
}

// Hands over the choice without calling apply() or save(); the Back handlers do that.
void CMapEntity_MenuCheckboxFullscreen::onValueChanged() {
    CVideoOptions::getInstance()->setFullscreen(checked != 0);
}

CMapEntity_MenuCheckboxTest::CMapEntity_MenuCheckboxTest(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_MenuCheckbox(x, y, blocksPath, {.typeId = kTypeId, .name = "MENUCHECKBOXTEST"}) {}

CMapEntity_MenuCheckboxTest::CMapEntity_MenuCheckboxTest(const CMapEntity_MenuCheckboxTest& source)
    : CMapEntity_MenuCheckbox(source) {
    setCaption("CHECKBOX");
}

std::unique_ptr<CMapEntity> CMapEntity_MenuCheckboxTest::clone() const {
    return std::make_unique<CMapEntity_MenuCheckboxTest>(*this);
}

CMapEntity_MusicSliderBase::CMapEntity_MusicSliderBase(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_SliderBase(x, y, blocksPath, {.typeId = kTypeId, .name = "MUSICSLIDERBASE"}) {}

CMapEntity_MusicSliderBase::CMapEntity_MusicSliderBase(const CMapEntity_MusicSliderBase& source)
    : CMapEntity_SliderBase(source) {
    setCaption("music volume");
    const int32_t volume = CAudioOptions::getInstance()->musicVolume();
    // Set directly and not through setValue, which would run onValueChanged and store the
    // truncated product. A stored 70 gives 0.7, and placeKnob then puts the knob about 146 pixels
    // along the track.
    value_ = static_cast<float>(volume) / 100.0f;
    // The handler's call stores the volume the slider was built from, not its round trip through the value.
    if (CSoundManager* s = sounds()) s->setMusicVolume(volume);
    CAudioOptions::getInstance()->setMusicVolume(volume);
    placeKnob();
}

std::unique_ptr<CMapEntity> CMapEntity_MusicSliderBase::clone() const {
    return std::make_unique<CMapEntity_MusicSliderBase>(*this);
}

// setValue stores the new value before calling this, so value_ is current: 0.5 gives 50. The sound
// manager gets it at once, while saving waits for a Back handler.
void CMapEntity_MusicSliderBase::onValueChanged() {
    const int32_t v = volumeOf(value_);
    if (CSoundManager* s = sounds()) s->setMusicVolume(v);
    CAudioOptions::getInstance()->setMusicVolume(v);
}

CMapEntity_SoundSliderBase::CMapEntity_SoundSliderBase(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_SliderBase(x, y, blocksPath, {.typeId = kTypeId, .name = "SOUNDSLIDERBASE"}) {}

// Keeps the music slider's order: the value, then the stored volume to both receivers, then the
// knob, whose place is worked out from value_.
CMapEntity_SoundSliderBase::CMapEntity_SoundSliderBase(const CMapEntity_SoundSliderBase& source)
    : CMapEntity_SliderBase(source) {
    setCaption("sound volume");
    const int32_t volume = CAudioOptions::getInstance()->soundVolume();
    value_ = static_cast<float>(volume) / 100.0f;
    if (CSoundManager* s = sounds()) s->setSoundVolume(volume);
    CAudioOptions::getInstance()->setSoundVolume(volume);
    placeKnob();
}

std::unique_ptr<CMapEntity> CMapEntity_SoundSliderBase::clone() const {
    return std::make_unique<CMapEntity_SoundSliderBase>(*this);
}

void CMapEntity_SoundSliderBase::onValueChanged() {
    const int32_t v = volumeOf(value_);
    if (CSoundManager* s = sounds()) s->setSoundVolume(v);
    CAudioOptions::getInstance()->setSoundVolume(v);
}

CMapEntity_VideoSliderBase::CMapEntity_VideoSliderBase(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_SliderBase(x, y, blocksPath, {.typeId = kTypeId, .name = "VIDEOSLIDERBASE"}) {}

CMapEntity_VideoSliderBase::CMapEntity_VideoSliderBase(const CMapEntity_VideoSliderBase& source)
    : CMapEntity_SliderBase(source) {
    setCaption("VIDEO SLIDER");
}

std::unique_ptr<CMapEntity> CMapEntity_VideoSliderBase::clone() const {
    return std::make_unique<CMapEntity_VideoSliderBase>(*this);
}

// Controllers.

#define PLUMORA_CLONE(CLASS)                                                                                 \
    std::unique_ptr<CEntityController> CLASS::clone() const {                                                \
        return std::make_unique<CLASS>(*this);                                                               \
    }

// Each controller needs its own clone(): an inherited one would make an object of the parent
// class, and the copy would lose its onPress.
PLUMORA_CLONE(CMenuButtonOptionsController)
PLUMORA_CLONE(CMenuButtonVideoController)
PLUMORA_CLONE(CMenuButtonAudioController)
PLUMORA_CLONE(CMenuButtonVideoBackController)
PLUMORA_CLONE(CMenuButtonAudioBackController)
PLUMORA_CLONE(CMenuButtonTomainController)
PLUMORA_CLONE(CMenuButtonCreditsController)

#undef PLUMORA_CLONE

void CMenuButtonOptionsController::onPress() {
    CMapEntitiesCollection* entities = collection();
    if (!entities) return;
    // Decides between the two branches below, which make the button a toggle: one press opens the
    // menu at (340, 140), the next finds it and marks it dead. The other two panels are closed
    // either way.
    CMapEntity* options = entities->findByTypeId(CMapEntity_OptionsMenu::kTypeId);
    menu::closePanel(*entities, kHeroChoice);
    menu::closePanel(*entities, kProfilesPanel);
    if (options)
        options->setDead(true);
    else
        menu::openPanel(*entities, "OPTIONSMENU", 340, 140);
}

void CMenuButtonVideoController::onPress() {
    CMapEntitiesCollection* entities = collection();
    if (!entities) return;
    menu::closePanel(*entities, CMapEntity_OptionsMenu::kTypeId);
    menu::openPanel(*entities, "VIDEOMENU", 250, 0);
}

// Swaps the options menu for the sound panel; CMenuButtonAudioBackController makes the reverse
// swap.
void CMenuButtonAudioController::onPress() {
    CMapEntitiesCollection* entities = collection();
    if (!entities) return;
    menu::closePanel(*entities, CMapEntity_OptionsMenu::kTypeId);
    menu::openPanel(*entities, "SOUNDMENU", 250, 0);
}

// Without a collection only the closing is skipped; the settings are still applied and saved.
void CMenuButtonVideoBackController::onPress() {
    if (CMapEntitiesCollection* entities = collection())
        menu::closePanel(*entities, CMapEntity_OptionsMenu::kTypeId);
    CVideoOptions::getInstance()->apply();
    CAudioOptions::getInstance()->apply();
    CVideoOptions::getInstance()->save();
    CAudioOptions::getInstance()->save();
}

// Leaves the video options alone, since the sound panel has no widget that changes them.
void CMenuButtonAudioBackController::onPress() {
    if (CMapEntitiesCollection* entities = collection()) {
        menu::closePanel(*entities, CMapEntity_SoundMenu::kTypeId);
        menu::openPanel(*entities, "OPTIONSMENU", 250, 0);
    }
    CAudioOptions::getInstance()->apply();
    CAudioOptions::getInstance()->save();
}

// Closes the panel through the button's own container and not by type id, so the button is not
// tied to one panel class. If the container is missing, the in-game menu still opens; if the
// collection is missing, no panel changes, but both sets of options are still applied and saved.
void CMenuButtonTomainController::onPress() {
    CMapEntitiesCollection* entities = collection();
    if (entities && entity() && entity()->container()) entity()->container()->setDead(true);
    if (entities) menu::openPanel(*entities, "INGAMEMENU", 260, 100);
    CVideoOptions::getInstance()->apply();
    CVideoOptions::getInstance()->save();
    CAudioOptions::getInstance()->apply();
    CAudioOptions::getInstance()->save();
}

void CMenuButtonCreditsController::onPress() {
    CMapEntitiesCollection* entities = collection();
    if (!entities) return;
    // The cast gives null when creation yields nothing or another type, and the press then leaves
    // the screen as it was.
    auto* credits = dynamic_cast<CMapEntity_Credits*>(
        CMapEntitiesFactory::getInstance()->createEntity("CREDITS").release());
    if (!credits) return;
    // The flag, sprite and position are set before the credits join the collection, so they are in
    // place from its first update or draw.
    credits->openedFromMenu = 1;
    credits->setSprite("MENUBW");
    credits->setPosition(0, 0);
    entities->addEntity(credits);
    // The options menu is not closed: it stays in the collection, inactive like everything but the
    // credits, until something activates it again.
    entities->deactivateAllExcept(credits);
}
