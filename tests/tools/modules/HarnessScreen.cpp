#include "HarnessScreen.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace harness {
namespace {

// The program's SDL window: it has one, with the first ids.
SDL_Window* ProgramWindow()
{
    for (Uint32 id = 1; id < 16; ++id)
        if (SDL_Window* window = SDL_GetWindowFromID(id))
            return window;
    return nullptr;
}

}  // namespace

bool CaptureWindow(int width, int height, std::vector<uint32_t>& pixels, std::string& reason)
{
    SDL_Window* window = ProgramWindow();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        reason = "the program has no window on an X server";
        return false;
    }
    // The program's own connection has sent the frame: once it has been
    // handled, a request of another connection sees it.
    XSync(info.info.x11.display, False);
    static Display* display = XOpenDisplay(nullptr);
    if (!display) {
        reason = "cannot open the X display";
        return false;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes) || attributes.width < width ||
        attributes.height < height) {
        reason = "the window is smaller than the frame";
        return false;
    }
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) {
        reason = "cannot read the window's pixels";
        return false;
    }
    pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * size_t(width) + size_t(x)] = 0xFF000000u | uint32_t(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return true;
}

}  // namespace harness
