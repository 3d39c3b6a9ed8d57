#include "KWindow.h"

// The window does not expose its renderer yet, so a movie frame is not drawn; the movie still plays
// through at its own pace, pumping the window's events.
void KWindow::showVideoFrame(const uint32_t*, int, int) {}
