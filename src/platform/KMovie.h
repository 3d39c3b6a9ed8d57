#pragma once
#include <cstdint>
#include <functional>

// The movie commands of the Windows multimedia string interface, exactly the forms the game sends:
//   Open "<absolute path>" Alias Movie / Window Movie Handle <number> / Play Movie Wait / Close Movie
// Keywords and the alias are case-insensitive; the path may be left unquoted when it has no space.
// Open reads only local AVI files. "Play Movie Wait" decodes the movie from its start and shows each frame
// in the game window (KWindow::current) at the movie's frame rate, pumping the window's events, until it
// ends or the window's quit flag is set; with no window or a headless video driver it decodes through
// without showing or waiting. The movie's sound is ignored. Returns 0 on success and an error number
// otherwise: a missing or unreadable file, a command on a movie that is not open, any other command.
// "Close Movie" closes the movie and returns its last play's result, so a movie that opened but showed no
// frame does not close as if it had played.
uint32_t mciSendStringA(const char* command, char* returnBuffer, unsigned returnLength,
                        uintptr_t callbackWindow);
// The text of an error number into buffer (cut to length); false (and an empty text) when the number is
// unknown.
bool mciGetErrorStringA(uint32_t error, char* buffer, unsigned length);

// Test seam: told every frame that "Play Movie Wait" decodes, shown or not, as 0xAARRGGBB pixels, row by
// row (nullptr to stop).
void setMovieFrameObserver(std::function<void(const uint32_t* argb, int width, int height)> observer);
