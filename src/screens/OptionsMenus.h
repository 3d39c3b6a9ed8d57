/*
 * Declares the map entities that make up the settings panels and the controllers that run when one
 * of their buttons is pressed. Each entity class carries its own kTypeId and clone(), while a
 * button's press behaviour sits in a separate controller class with its own clone() and onPress().
 * Check boxes and sliders have no controller here; those that react to a change override
 * onValueChanged() on the entity itself. Two local macros declare the classes that differ only in
 * name and id, and both are undefined again so they do not reach including files.
 */
#pragma once
#include "MenuButton.h"
#include "MenuWidgets.h"

#include <cstdint>
#include <memory>

// The options, video and sound panels with their buttons, check boxes and sliders. A control acts at once
// on the option singletons (the volumes also on the sound manager); only BACK and GO BACK switch the
// screen mode and write the option files.

class CMapEntity_OptionsMenu : public CMapEntity_Game {
public:
    // ProfilesMenu.cpp repeats this number as kOptionsPanel to close the panel, so the two must
    // change together.
    static constexpr uint16_t kTypeId = 223;
    CMapEntity_OptionsMenu(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_OptionsMenu(const CMapEntity_OptionsMenu& source);
    // A unique_ptr return type cannot be covariant, so the copy comes back as the base type and a
    // caller that needs this class has to cast.
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic* graphic) override;
};

class CMapEntity_OptionsIngameMenu : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 265;
    CMapEntity_OptionsIngameMenu(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_OptionsIngameMenu(const CMapEntity_OptionsIngameMenu& source);
    std::unique_ptr<CMapEntity> clone() const override;
    // The empty body also keeps any overlay of the base class from being drawn, unlike the options
    // panel above, which has an overlay of its own.
    void drawOverlay(KGraphic*) override {}
};

class CMapEntity_VideoMenu : public CMapEntity_Game {
public:
    // Repeated in ProfilesMenu.cpp as kVideoPanel; change both together.
    static constexpr uint16_t kTypeId = 228;
    CMapEntity_VideoMenu(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_VideoMenu(const CMapEntity_VideoMenu& source);
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic*) override {}
};

class CMapEntity_SoundMenu : public CMapEntity_Game {
public:
    // Repeated in ProfilesMenu.cpp as kSoundPanel; change both together.
    static constexpr uint16_t kTypeId = 233;
    CMapEntity_SoundMenu(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_SoundMenu(const CMapEntity_SoundMenu& source);
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic*) override {}
};

// Only declares: each class named below still needs both constructors and clone() defined in a
// source file. Each line of the body but the last must end in a backslash, and a line comment
// inside it would swallow the lines joined after it.
#define PLUMORA_DECLARE_MENU_BUTTON(CLASS, TYPEID)                                                           \
    class CLASS : public CMapEntity_MenuButton {                                                             \
    public:                                                                                                  \
        static constexpr uint16_t kTypeId = TYPEID;                                                          \
        CLASS(uint16_t x, uint16_t y, bool blocksPath);                                                      \
        CLASS(const CLASS& source);                                                                          \
        std::unique_ptr<CMapEntity> clone() const override;                                                  \
    };

// Panels and children are looked up by type id, so a new button needs a number no other entity
// class uses.
PLUMORA_DECLARE_MENU_BUTTON(CMapEntity_MenuButtonOptions, 219)
PLUMORA_DECLARE_MENU_BUTTON(CMapEntity_MenuButtonVideo, 221)
PLUMORA_DECLARE_MENU_BUTTON(CMapEntity_MenuButtonAudio, 222)
PLUMORA_DECLARE_MENU_BUTTON(CMapEntity_MenuButtonVideoBack, 229)
PLUMORA_DECLARE_MENU_BUTTON(CMapEntity_MenuButtonAudioBack, 234)
PLUMORA_DECLARE_MENU_BUTTON(CMapEntity_MenuButtonTomain, 266)
PLUMORA_DECLARE_MENU_BUTTON(CMapEntity_MenuButtonCredits, 393)

#undef PLUMORA_DECLARE_MENU_BUTTON

// Ticked: full screen, stored only; BACK or GO BACK switches the window.
class CMapEntity_MenuCheckboxFullscreen : public CMapEntity_MenuCheckbox {
public:
    static constexpr uint16_t kTypeId = 230;
    CMapEntity_MenuCheckboxFullscreen(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuCheckboxFullscreen(const CMapEntity_MenuCheckboxFullscreen& source);
    std::unique_ptr<CMapEntity> clone() const override;
    void onValueChanged() override;
};

// Without an onValueChanged() of its own, a change of the tick does just what the base class does.
class CMapEntity_MenuCheckboxTest : public CMapEntity_MenuCheckbox {
public:
    static constexpr uint16_t kTypeId = 226;
    CMapEntity_MenuCheckboxTest(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuCheckboxTest(const CMapEntity_MenuCheckboxTest& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

// The volume sliders start at the stored volume. Building one stores that volume back unchanged; only a
// drag stores trunc(value x 100), because the trip through the value loses a step for about half the
// volumes.
class CMapEntity_MusicSliderBase : public CMapEntity_SliderBase {
public:
    static constexpr uint16_t kTypeId = 232;
    CMapEntity_MusicSliderBase(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MusicSliderBase(const CMapEntity_MusicSliderBase& source);
    std::unique_ptr<CMapEntity> clone() const override;
    void onValueChanged() override;
};

// Has its own onValueChanged() beside the music slider's, so a change to how a dragged volume is
// stored has to be made in both.
class CMapEntity_SoundSliderBase : public CMapEntity_SliderBase {
public:
    static constexpr uint16_t kTypeId = 231;
    CMapEntity_SoundSliderBase(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_SoundSliderBase(const CMapEntity_SoundSliderBase& source);
    std::unique_ptr<CMapEntity> clone() const override;
    void onValueChanged() override;
};

// Inherits onValueChanged() unchanged, so moving it has no effect beyond that of the base class.
class CMapEntity_VideoSliderBase : public CMapEntity_SliderBase {
public:
    static constexpr uint16_t kTypeId = 224;
    CMapEntity_VideoSliderBase(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_VideoSliderBase(const CMapEntity_VideoSliderBase& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

// The inherited constructors take the same arguments as the base class. clone() is declared for
// each class because a copy made as the base type would lose the onPress() override. update() is
// not overridden, so these buttons keep the base behaviour.
#define PLUMORA_DECLARE_BUTTON_CONTROLLER(CLASS)                                                             \
    class CLASS : public CMenuButtonController {                                                             \
    public:                                                                                                  \
        using CMenuButtonController::CMenuButtonController;                                                  \
        std::unique_ptr<CEntityController> clone() const override;                                           \
        void onPress() override;                                                                             \
    };

PLUMORA_DECLARE_BUTTON_CONTROLLER(CMenuButtonOptionsController)
PLUMORA_DECLARE_BUTTON_CONTROLLER(CMenuButtonAudioController)
PLUMORA_DECLARE_BUTTON_CONTROLLER(CMenuButtonVideoBackController)
PLUMORA_DECLARE_BUTTON_CONTROLLER(CMenuButtonAudioBackController)
PLUMORA_DECLARE_BUTTON_CONTROLLER(CMenuButtonTomainController)
PLUMORA_DECLARE_BUTTON_CONTROLLER(CMenuButtonCreditsController)

#undef PLUMORA_DECLARE_BUTTON_CONTROLLER

// The VIDEO button does not light up.
class CMenuButtonVideoController : public CMenuButtonController {
public:
    using CMenuButtonController::CMenuButtonController;
    // Written out by hand because the macro above declares no update().
    std::unique_ptr<CEntityController> clone() const override;
    // Replaces the whole base update(), so work added there later will not reach this button
    // either.
    void update() override {}
    void onPress() override;
};
