#pragma once
#include <cstdint>
#include <string>
#include <utility>

class CGameApp;
class KWindow;
struct InputEventRecord;

// The kit's input callback: hands the record to the current game state while that state is active.
// False only when there is no record.
bool inputEventCallback(InputEventRecord* event);
// The kit's window-message hook: watches activation and size changes (ignored during a level switch).
// Always true, so the kit goes on with the input callback.
bool windowEventCallback(KWindow* window, uint32_t message, uint32_t wParam, uint32_t lParam);

// A top-level mode of the program. Events reach a state only while it is active.
class CStavHry {
public:
    explicit CStavHry(std::string stateName) : name(std::move(stateName)) {}
    virtual ~CStavHry() = default;
    CStavHry(const CStavHry&) = delete;
    CStavHry& operator=(const CStavHry&) = delete;

    virtual bool open();
    virtual void close();
    virtual void init(CGameApp* app) = 0;
    virtual void handleEvent(const InputEventRecord& event);
    virtual void frame() = 0;
    virtual void deinit() = 0;

    bool closed = true;
    bool active = false;
    std::string name;
};

// "HRA": runs the current level, switches levels after each frame and presents.
class CStavHry_Hra : public CStavHry {
public:
    CStavHry_Hra() : CStavHry("HRA") {}

    // Starts a new game, which loads level 0 (the main menu).
    void init(CGameApp* app) override;
    // Dropped while a level is rebuilt; F1 toggles full screen and still reaches the level.
    void handleEvent(const InputEventRecord& event) override;
    void frame() override;
    // Deletes the current level and the level list.
    void deinit() override;
    void checkLevelSwitch();

    CGameApp* app = nullptr;
};

// "PAUZA": built, initialised and deleted with the play state but never made current by the game (pausing
// in play is the pause flag of CGlobals).
class CStavHry_Pauza : public CStavHry {
public:
    CStavHry_Pauza() : CStavHry("PAUZA") {}

    void init(CGameApp* app) override;
    void handleEvent(const InputEventRecord& event) override;
    void frame() override;
    void deinit() override;

    CGameApp* app = nullptr;
    // Whether the pause picture has been presented.
    bool drawn = false;
};
