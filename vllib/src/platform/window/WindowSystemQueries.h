// The main window as the window system has it now: where the mouse pointer
// is in it and how large it is. SDL's own answers may lag: its pointer for
// the whole screen is kept from the last raw motion it saw (a pointer moved
// by other means sends none), and a window it asked to be full screen counts
// as full screen even when no window manager made it so.
#pragma once

#include "core/base/Geometry.h"

struct SDL_Window;

// The pointer's place in the window's pixels as the window stands now;
// false where the window system cannot tell (no X server: headless drivers).
bool PointerInWindowNow(SDL_Window* window, TPoint* at);

// The window's size on the screen; false where the window system cannot tell.
bool WindowSizeNow(SDL_Window* window, int* width, int* height);
