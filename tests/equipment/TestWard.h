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
#include <engine/EntityController.h>
#include <engine/MapEntitiesFactory.h>
#include <equipment/Postel.h>
#include <ward/PacientClass.h>
#include <ward/PacientController.h>

#include <cstdlib>
#include <memory>
#include <ostream>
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
        loadOwnLevel(LevelSpec("ward", 0, false, entities), maxColors);
    }
    // That level of our own program folder, the one after a menu in its list.
    void loadOwnLevel(const LevelSpec& own, const char* maxColors = nullptr) {
        writeProgramFolder(program, {LevelSpec("menu"), own});
        if (maxColors)
            program.write("data/maps/medium/" + own.name + "_defs.xml",
                          "<leveldef><level tiledef=\"tiles.xml\" name=\"" + own.name + "\" maxcolors=\"" +
                              maxColors + "\"/></leveldef>\n");
        KPaths::setModulePath(program.path());
        app.startNewGame();
        goTo(1);
        KPaths::setModulePath(testing_support::buildDir());
    }
    // One 20 ms frame; the game clock stands still during a pause, as the frame loop keeps it.
    void frame() {
        app.level()->update();
        app.level()->draw(true, sharedGraphic);
        if (!CGlobals::getInstance()->paused) CFakeTime::getInstance()->ms += 20;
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
    // pass has filled its contacts in the frame before. As the play state, it starts and ends with no click
    // taken; whether something under the pointer took this one.
    bool press(int x, int y) {
        KMouse::setScriptedPosition(x, y);
        frame();
        frame();
        InputEventRecord e;
        e.type = K_EVENT_MOUSEDOWN;
        e.button = K_BUTTON_LEFT;
        e.mouseX = x;
        e.mouseY = y;
        clickTakenFlag = false;
        app.level()->handleEvent(e);
        const bool taken = clickTakenFlag;
        clickTakenFlag = false;
        return taken;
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

// A test ward the test sets up by hand: things put in with no controller to drive them, so that the test
// alone decides what they show, and frames that move the real clock with the game clock (tips, steps,
// fades and the menus' waits time some of their work on it). The shop and the menus build on it too.
class StagedWard : public TestWard {
public:
    struct Point {
        float x, y;
        bool operator==(const Point&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Point& p) {
            return out << "(" << p.x << ", " << p.y << ")";
        }
    };
    static Point at(const CMapEntity* e) { return {e->x(), e->y()}; }

    CMapEntitiesCollection* level() const { return app.level()->entities(); }
    // A frame on the game clock and the real clock alike.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.advance(20);
            frame();
        }
    }
    // A ward thing that no controller drives.
    template <class T = CMapEntity> T* inert(const char* name, float x = 0, float y = 0) {
        CMapEntity* made = CMapEntitiesFactory::getInstance()->createEntity(name).release();
        made->setPosition(x, y);
        made->setHasController(true);
        level()->addEntity(made);
        return dynamic_cast<T*>(made);
    }
    // A step or trigger put into the level as the step before it would.
    CMapEntity* place(const char* name, float x = 0, float y = 0) {
        CMapEntity* made = CMapEntitiesFactory::getInstance()->createEntity(name).release();
        made->setPosition(x, y);
        level()->addEntity(made);
        return made;
    }
    // A patient whose controller exists (steps and tips reach its timers through it) but never runs.
    CMapEntity_PacientClass* patientAt(float x, float y, const char* name = "PACIENT1") {
        auto* p = inert<CMapEntity_PacientClass>(name, x, y);
        held = app.controllerTemplateList()->cloneByName(name);
        held->setEntity(p);
        p->setController(held.get());
        return p;
    }
    CPacientController* patientControl() const { return dynamic_cast<CPacientController*>(held.get()); }
    // The first living entity of that name, or nullptr.
    CMapEntity* find(const std::string& name) const {
        for (CMapEntity* e : level()->entities())
            if (e->name() == name && !e->isDead()) return e;
        return nullptr;
    }

protected:
    testing_support::FakeClock clock;
    std::unique_ptr<CEntityController> held;
};
