// The main menu's options panel and the video and sound panels that level data can reach from it (CREDITS:
// CreditsTest.cpp).
#include "MenuWorld.h"

#include <KAudioClip.h>
#include <core/Options.h>
#include <core/SoundManager.h>
#include <engine/Sprite.h>
#include <screens/MainMenu.h>
#include <screens/OptionsMenus.h>

namespace {

// Drives the options panel and the video and sound panels with scripted clicks on a main menu
// level, then compares what they show with the CVideoOptions and CAudioOptions singletons, the
// window, the saved files and the volume of a loaded effect. A test that checks how a panel shows
// settings stores them before it opens the panel. Changes made through the controls reach the
// singletons at once, while the window and the files wait for BACK. Panels come and go with each
// press, so the helpers look them up by type id at every call.
class OptionsMenu : public MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        // Two effects whose files do not load still carry the volume they are given.
        auto sounds = std::make_unique<CSoundManager>();
        // Loaded first, so this is the entry effectVolume() reads as soundList[0].
        sounds->loadSound(files.path() + "/missing.ogg", "CLICK_BUTTON");
        sounds->loadSound(files.path() + "/missing2.ogg", "COUGH");
        app.setSoundManager(std::move(sounds));
        startOnMainMenu();
    }
    // Undoes SetUp in reverse: the level goes while the sound manager still exists, and the base
    // fixture is torn down last.
    void TearDown() override {
        app.deleteLevelAndList();
        app.setSoundManager(nullptr);
        MenuWorld::TearDown();
    }
    // Null while the panel is closed, which is how the tests check that it went.
    CMapEntity* options() const { return find(CMapEntity_OptionsMenu::kTypeId); }
    CMapEntity* control(uint16_t panel, uint16_t typeId) const {
        CMapEntity* p = find(panel);
        return p ? p->findChildByTypeId(typeId) : nullptr;
    }
    // The cast is unchecked, so typeId must be that of a slider. A missing panel or child gives
    // null, and the tests use the result directly, so the panel must be open.
    CMapEntity_SliderBase* slider(uint16_t panel, uint16_t typeId) const {
        return static_cast<CMapEntity_SliderBase*>(control(panel, typeId));
    }
    // An empty string stands for a missing panel, box or frameset, so a comparison fails with a
    // readable message instead of a crash.
    std::string checkboxFrameset() const {
        CMapEntity* box =
            control(CMapEntity_OptionsMenu::kTypeId, CMapEntity_MenuCheckboxFullscreen::kTypeId);
        return box && box->currentFrameset() ? box->currentFrameset()->name() : std::string();
    }
    // The button toggles, so call this only while the panel is closed; a call with it open would
    // close it. The assertion leaves only this helper, not the calling test.
    void openOptions() {
        clickChild(CMapEntity_MainMenu::kTypeId, CMapEntity_MenuButtonOptions::kTypeId);
        frame();
        ASSERT_NE(options(), nullptr);
    }
    // A button that only a level's entities file places, put into the main menu level.
    CMapEntity* placeButton(const char* name) {
        CMapEntity* button = place(name, 560, 20);
        frame();
        return button;
    }
    int32_t effectVolume() const { return app.soundManager()->soundList[0].clip->volume(); }
    std::string profileFile(const char* name) const { return KPaths::makeFilePath(profileFilePath(name)); }
    testing_support::TempDir files;
};

TEST_F(OptionsMenu, ThePanelShowsTheStoredSettingsAndOptionsTogglesIt) {
    struct Case {
        bool fullscreen;
        int32_t music, sound;
        const char* frameset;
    };
    // The second case differs from the first in every setting, so a leftover value shows. 53 and
    // 59 are easily lost on the way through a float: 0.53f * 100 lies just under 53 and would be
    // cut to 52. 0 and 100 are the ends of the range.
    for (const Case& c : {Case{true, 53, 59, "CHECKED"}, Case{false, 0, 100, "UNCHECKED"}}) {
        SCOPED_TRACE(c.frameset);
        CVideoOptions::getInstance()->setFullscreen(c.fullscreen);
        CAudioOptions::getInstance()->setMusicVolume(c.music);
        CAudioOptions::getInstance()->setSoundVolume(c.sound);
        openOptions();
        EXPECT_EQ(options()->x(), 340);
        EXPECT_EQ(options()->y(), 140);
        // The panel's frameset reaches its children as they are added and again while it fades in: the box
        // keeps showing the stored mode.
        for (int i = 0; i < 10; ++i)
            frame();
        EXPECT_EQ(checkboxFrameset(), c.frameset);
        // Building the sliders neither changes the volumes nor loses one to rounding.
        EXPECT_EQ(CAudioOptions::getInstance()->musicVolume(), c.music);
        EXPECT_EQ(CAudioOptions::getInstance()->soundVolume(), c.sound);
        EXPECT_EQ(effectVolume(), c.sound);
        EXPECT_FLOAT_EQ(slider(CMapEntity_OptionsMenu::kTypeId, CMapEntity_MusicSliderBase::kTypeId)->value(),
                        c.music / 100.0f);
        // A second press of OPTIONS closes the panel again.
        clickChild(CMapEntity_MainMenu::kTypeId, CMapEntity_MenuButtonOptions::kTypeId);
        frame();
        // The next round relies on this: with the panel still open, its openOptions() would press
        // it shut.
        EXPECT_EQ(options(), nullptr);
    }
}

TEST_F(OptionsMenu, ControlsActAtOnceAndBackSwitchesTheWindowAndSavesBothFiles) {
    CVideoOptions::getInstance()->setFullscreen(false);
    // Setting the mode only stores it; apply() brings the window in line. The later check that
    // nothing switched before BACK needs a window known to start windowed.
    CVideoOptions::getInstance()->apply();
    ASSERT_FALSE(window->isFullScreen());
    openOptions();
    for (int i = 0; i < 10; ++i)
        frame();
    // Files left from earlier would satisfy the existence checks below, so both go before a
    // control is touched.
    KFile::remove(profileFile("video.cfg"));
    KFile::remove(profileFile("audio.cfg"));

    clickOn(control(CMapEntity_OptionsMenu::kTypeId, CMapEntity_MenuCheckboxFullscreen::kTypeId));
    EXPECT_TRUE(CVideoOptions::getInstance()->isFullscreen());
    EXPECT_EQ(checkboxFrameset(), "CHECKED");
    slider(CMapEntity_OptionsMenu::kTypeId, CMapEntity_MusicSliderBase::kTypeId)->setValue(0.999f);
    slider(CMapEntity_OptionsMenu::kTypeId, CMapEntity_SoundSliderBase::kTypeId)->setValue(0.25f);
    // The percentage is cut, not rounded: 0.999 gives 99, not 100.
    EXPECT_EQ(CAudioOptions::getInstance()->musicVolume(), 99);
    EXPECT_EQ(CAudioOptions::getInstance()->soundVolume(), 25);
    EXPECT_EQ(effectVolume(), 25);
    // Nothing is switched or written before BACK.
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_FALSE(KFile::exists(profileFile("video.cfg")));
    EXPECT_FALSE(KFile::exists(profileFile("audio.cfg")));

    clickChild(CMapEntity_OptionsMenu::kTypeId, CMapEntity_MenuButtonVideoBack::kTypeId);
    frame();
    EXPECT_EQ(options(), nullptr);
    EXPECT_TRUE(window->isFullScreen());
    // The next start of the program reads what BACK wrote.
    CVideoOptions::getInstance()->setFullscreen(false);
    // Memory now differs from what was saved in all three settings, so the checks after load()
    // pass only with values read from the files.
    CAudioOptions::getInstance()->setMusicVolume(1);
    CAudioOptions::getInstance()->setSoundVolume(1);
    CVideoOptions::getInstance()->load();
    CAudioOptions::getInstance()->load();
    EXPECT_TRUE(CVideoOptions::getInstance()->isFullscreen());
    EXPECT_EQ(CAudioOptions::getInstance()->musicVolume(), 99);
    EXPECT_EQ(CAudioOptions::getInstance()->soundVolume(), 25);
}

TEST_F(OptionsMenu, TheKnobFollowsTheMouseWhileTheButtonIsHeld) {
    // Full volume puts the knob at the right end, which leaves half the track to drag across.
    CAudioOptions::getInstance()->setMusicVolume(100);
    openOptions();
    CMapEntity_SliderBase* music =
        slider(CMapEntity_OptionsMenu::kTypeId, CMapEntity_MusicSliderBase::kTypeId);
    CMapEntity* knob = music->findChildByTypeId(235);
    ASSERT_NE(knob, nullptr);
    // Grabbed in its middle, then dragged left at a brisk 12 pixels a frame to the middle of the track.
    int x = static_cast<int>(knob->x()) + 8;
    const int y = static_cast<int>(knob->y()) + 12;
    KMouse::setScriptedPosition(x, y);
    // One frame with the pointer resting on the knob before the button goes down, so that the
    // press begins on it.
    frame();
    KMouse::setScriptedLeftButton(true);
    // The mouse range starts 10 pixels right of the slider's x and spans 200, so its middle,
    // volume 50, is at 10 + 100.
    const int target = static_cast<int>(music->x()) + 10 + 100;
    while (x > target) {
        // The last step is shortened to land exactly on the target. From a knob offset of 209 the
        // pointer starts at 217 and has to reach 110: eight steps of 12, then one of 11.
        x = std::max(target, x - 12);
        KMouse::setScriptedPosition(x, y);
        frame();
    }
    // One more frame with the button still held, so that the final position counts before the
    // release.
    frame();
    KMouse::setScriptedLeftButton(false);
    frame();
    EXPECT_EQ(CAudioOptions::getInstance()->musicVolume(), 50);
    // Dragging the music slider must leave the effects at their own volume.
    EXPECT_EQ(effectVolume(), 100);
    // The track is drawn 209 pixels long while the mouse covers 200 of it.
    EXPECT_FLOAT_EQ(knob->x() - music->x(), 104.5f);
}

TEST_F(OptionsMenu, VideoAndAudioSwapTheOptionsPanelForTheirOwn) {
    struct Case {
        const char* button;
        uint16_t panel;
        std::vector<uint16_t> children;
    };
    for (const Case& c : {Case{"MENUBUTTONVIDEO", CMapEntity_VideoMenu::kTypeId, {224, 230, 229}},
                          Case{"MENUBUTTONAUDIO", CMapEntity_SoundMenu::kTypeId, {232, 231, 234}}}) {
        SCOPED_TRACE(c.button);
        CMapEntity* button = placeButton(c.button);
        for (int i = 0; i < 10; ++i)
            frame();
        openOptions();
        clickOn(button);
        frame();
        EXPECT_EQ(options(), nullptr);
        CMapEntity* panel = find(c.panel);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->x(), 250);
        EXPECT_EQ(panel->y(), 0);
        for (uint16_t child : c.children)
            EXPECT_NE(panel->findChildByTypeId(child), nullptr) << child;
        // Dead entities leave in the next frame, so the second round starts without the first
        // round's panel and button.
        panel->setDead(true);
        button->setDead(true);
        frame();
    }
}

TEST_F(OptionsMenu, TheSoundPanelsBackReturnsToTheOptionsAndSavesTheVolumes) {
    CMapEntity* audio = placeButton("MENUBUTTONAUDIO");
    openOptions();
    clickOn(audio);
    frame();
    ASSERT_NE(find(CMapEntity_SoundMenu::kTypeId), nullptr);
    // Removed once the panel is open, so the load() at the end can only read what BACK wrote.
    KFile::remove(profileFile("audio.cfg"));
    slider(CMapEntity_SoundMenu::kTypeId, CMapEntity_SoundSliderBase::kTypeId)->setValue(0.4f);
    EXPECT_EQ(effectVolume(), 40);
    clickChild(CMapEntity_SoundMenu::kTypeId, CMapEntity_MenuButtonAudioBack::kTypeId);
    frame();
    EXPECT_EQ(find(CMapEntity_SoundMenu::kTypeId), nullptr);
    ASSERT_NE(options(), nullptr);
    // Coming back from the sound panel, the options stand at (250, 0), where that panel stood, not
    // at (340, 140) where the OPTIONS button opens them.
    EXPECT_EQ(options()->x(), 250);
    EXPECT_EQ(options()->y(), 0);
    CAudioOptions::getInstance()->setSoundVolume(1);
    CAudioOptions::getInstance()->load();
    EXPECT_EQ(CAudioOptions::getInstance()->soundVolume(), 40);
}

} // namespace
