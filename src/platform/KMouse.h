#pragma once

// Polled mouse state in playfield pixels (800 x 600), as the last pumped events left it.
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
};
