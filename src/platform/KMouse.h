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

    // Called by the window's event pump to keep the polled state current.
    static void updateFromEvents(int x, int y, bool leftDown);
};
