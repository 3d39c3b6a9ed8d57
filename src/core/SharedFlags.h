#pragma once

// Program-wide switches shared by the shell, the engine and the controllers (one thread reads and writes
// them all).

// Enables log.txt and the debug screenshot. Cleared at start and never set by the game.
extern bool debugSwitch;
// Set by a controller that takes a left click; cleared after each event has gone through the level.
extern bool clickTakenFlag;
// Set while a level is rebuilt and while the logo movie plays: input and window messages are ignored.
extern bool levelSwitchFlag;
// Set when an entity moves or is placed; the next level update runs the collision pass.
extern bool collisionRequested;

// Cleared when the window was deactivated, minimised or maximised: the next frame first pumps messages,
// draws and presents one extra frame. Every new level sets it again.
void setWindowShown(bool shown);
bool isWindowShown();
