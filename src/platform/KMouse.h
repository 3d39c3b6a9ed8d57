#pragma once

// Polled mouse state in playfield pixels (800 x 600), as the last pumped events left it.
// The left button reads down while it is held, and also through the frame after a press that was already
// let go when it was pumped: screens that poll the button instead of reading events would otherwise miss
// a quick tap. Such a press reads down until the next present, or until a pump after it was read, so it is
// seen by every poller of one frame and by none of the next; events are delivered once, as they came.
class KMouse {
public:
    static int getX();
    static int getY();
    static bool isLeftButtonDown();
    static void hidePointer();
    static void showPointer();

    // Test seams: a scripted mouse that the tests move and press.
    static void setScripted(bool on);
    static void setScriptedPosition(int x, int y);
    static void setScriptedLeftButton(bool down);
    // Back to the state of a fresh process: not scripted, both the scripted and the pumped mouse at (0, 0)
    // with the button up. A test that uses the mouse starts from here, whatever the tests before it left.
    static void reset();

    // Called by the window's event pump to keep the polled state current.
    static void updateFromEvents(int x, int y, bool leftDown);
    // Called by the window at the start of each pump and after each present (shown or skipped).
    static void pumpStarting();
    static void framePresented();
};
