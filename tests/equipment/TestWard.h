#pragma once
// The test ward of the data set (or a small level of a test's own) loaded as the game builds it, with the
// game's fonts, a scripted mouse, a seeded rand() and one 20 ms step a frame.
#include "app/GameWorld.h"
#include "support/ProgramFolder.h"

#include <KInput.h>
#include <KMouse.h>
#include <core/FontManager.h>
#include <engine/ActionQueue.h>
#include <engine/EntitiesCollection.h>
#include <equipment/Postel.h>

#include <cstdlib>
#include <string>
#include <vector>

// The doctor's feet (base box centre) stand on the centre of cell (cx, cy) when he is placed here.
inline std::string doctorAt(int cx, int cy) {
    return entityXml("PLAYER", cx * 32 + 16 - 32, cy * 32 + 16 - 92);
}

// A bed whose use point lies on the centre of cell (cx, cy): a click on it sends the doctor there.
inline std::string bedServedFrom(int cx, int cy) {
    return entityXml("POSTEL1", cx * 32 + 16 - 120, cy * 32 + 16 - 100);
}

class TestWard : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        KPaths::setModulePath(testing_support::buildDir());
        auto fonts = std::make_unique<CFontManager>();
        registerGameFonts(*fonts);
        app.setFontManager(std::move(fonts));
        KMouse::setScripted(true);
        KMouse::setScriptedLeftButton(false);
        std::srand(5);
        // One 20 ms step per frame, as a steady frame rate gives.
        CGlobals::getInstance()->speedFactor = 1.0f;
    }
    void TearDown() override {
        KMouse::setScripted(false);
        app.setFontManager(nullptr);
        GameWorld::TearDown();
    }
    // The test ward is no day of the campaign: it is a fixture level, listed after the first working day
    // in a program folder that is the data set otherwise. The game reads that folder until the test ends.
    static constexpr int kTestWardIndex = 2;
    void loadTestWard() {
        if (!wardProgramWritten)
            testing_support::writeDataSetProgram(wardProgram, {"mainmenu", "day1", "testward"});
        wardProgramWritten = true;
        KPaths::setModulePath(wardProgram.path());
        app.startNewGame();
        goTo(kTestWardIndex);
        ASSERT_EQ(levelName(), "Test Ward");
    }
    // A level of our own program folder: these entity elements, and "maxcolors" when given.
    void loadOwnLevel(const std::string& entities, const char* maxColors) {
        writeProgramFolder(program, {LevelSpec("menu"), LevelSpec("ward", 0, false, entities)});
        if (maxColors)
            program.write("data/maps/medium/ward_defs.xml",
                          std::string("<leveldef><level tiledef=\"tiles.xml\" name=\"ward\" maxcolors=\"") +
                              maxColors + "\"/></leveldef>\n");
        KPaths::setModulePath(program.path());
        app.startNewGame();
        goTo(1);
        KPaths::setModulePath(testing_support::buildDir());
    }
    void frame() {
        app.level()->update();
        app.level()->draw(true, sharedGraphic);
        CFakeTime::getInstance()->ms += 20;
    }
    std::vector<CMapEntity_PostelClass*> beds() const {
        std::vector<CMapEntity_PostelClass*> found;
        for (CMapEntity* e : app.level()->entities()->entities())
            if (auto* bed = dynamic_cast<CMapEntity_PostelClass*>(e)) found.push_back(bed);
        return found;
    }
    template <class T> T* first() const {
        for (CMapEntity* e : app.level()->entities()->entities())
            if (auto* t = dynamic_cast<T*>(e)) return t;
        return nullptr;
    }
    CMapEntity_FrontaAkci* queue() const { return first<CMapEntity_FrontaAkci>(); }
    // A left press at (x, y) as the window delivers it: the cursor has followed the mouse and the collision
    // pass has filled its contacts in the frame before.
    void press(int x, int y) {
        KMouse::setScriptedPosition(x, y);
        frame();
        frame();
        InputEventRecord e;
        e.type = K_EVENT_MOUSEDOWN;
        e.button = K_BUTTON_LEFT;
        e.mouseX = x;
        e.mouseY = y;
        app.level()->handleEvent(e);
        clickTakenFlag = false;
    }
    // The mouse moves to (x, y) as the window reports it, then n frames run.
    void mouseTo(int x, int y, int n = 2) {
        KMouse::setScriptedPosition(x, y);
        InputEventRecord e;
        e.type = K_EVENT_MOUSEMOVE;
        e.mouseX = x;
        e.mouseY = y;
        app.level()->handleEvent(e);
        for (int i = 0; i < n; ++i)
            frame();
    }
    // The left button goes down or up where the mouse is, then n frames run.
    void button(bool down, int n = 1) {
        KMouse::setScriptedLeftButton(down);
        for (int i = 0; i < n; ++i)
            frame();
    }
    // The centre of the entity's action box, in playfield pixels.
    static void centreOf(const CMapEntity* e, int& x, int& y) {
        FrameBox box = e->currentFrame()->actionBox();
        x = static_cast<int>(e->x()) + box.x + box.width / 2;
        y = static_cast<int>(e->y()) + box.y + box.height / 2;
    }
    static std::vector<uint32_t> screen() {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(gameWindow->readPixels(pixels));
        return pixels;
    }

    CFontManager* fonts() const { return app.fontManager(); }

private:
    // Apart from the test's own program folder: that one is written file by file, this one holds links
    // into the build's data set.
    testing_support::TempDir wardProgram;
    bool wardProgramWritten = false;
};
