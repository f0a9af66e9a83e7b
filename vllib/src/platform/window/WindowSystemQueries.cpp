// The main window's pointer and size asked of the X server itself.
#include "platform/window/WindowSystemQueries.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

bool X11Window(SDL_Window* window, SDL_SysWMinfo* info)
{
    // SDL reads the version from the caller's struct, so it must be filled in before the query.
    SDL_VERSION(&info->version);
    return window && SDL_GetWindowWMInfo(window, info) && info->subsystem == SDL_SYSWM_X11;
}

}  // namespace

bool PointerInWindowNow(SDL_Window* window, TPoint* at)
{
    SDL_SysWMinfo info;
    if (!X11Window(window, &info))
        return false;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    // Xlib returns False when the pointer is on another screen; otherwise x and y count from the
    // window's top left corner and may lie outside it.
    if (!XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY, &x, &y, &buttons))
        return false;
    *at = TPoint{x, y};
    return true;
}

bool WindowSizeNow(SDL_Window* window, int* width, int* height)
{
    SDL_SysWMinfo info;
    XWindowAttributes attributes;
    // The X11 handles in info are used only once X11Window has succeeded; the size excludes the
    // border.
    if (!X11Window(window, &info) || !XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes))
        return false;
    *width = attributes.width;
    *height = attributes.height;
    return true;
}
