// An Xvfb server for one test, a client connection that looks at its screen
// as a user would, and the program's test fixture on that server.
#pragma once

#include "ProgramFixture.h"
#include "ProgramRun.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline const int kScreenWidth = 1280;
inline const int kScreenHeight = 1024;

// An Xvfb server on a free display number, with a white desktop, ended with the test.
class TXvfb {
public:
    TXvfb()
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return;
        std::string displayFd = std::to_string(pipeFds[1]);
        std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
        mServer = std::make_unique<TProgramRun>(
            "/usr/bin/Xvfb", std::vector<std::string>{"-displayfd", displayFd, "-screen", "0", screen, "-nolisten", "tcp", "-wr"},
            TProgramRun::TEnvironment{});
        close(pipeFds[1]);
        char number[16] = {};
        ssize_t got = read(pipeFds[0], number, sizeof number - 1);
        close(pipeFds[0]);
        if (got > 0)
            mDisplay = ":" + std::string(number, size_t(got - (number[got - 1] == '\n' ? 1 : 0)));
    }

    // Asked to end, so that it removes its lock and socket files.
    ~TXvfb()
    {
        if (!mServer)
            return;
        mServer->Signal(SIGTERM);
        mServer->Wait(5000);
    }

    const std::string& Display() const { return mDisplay; }

private:
    std::unique_ptr<TProgramRun> mServer;
    std::string mDisplay;
};

// A client connection that looks at the screen as a user would.
class TScreenLook {
public:
    explicit TScreenLook(const std::string& display) : mDisplay(XOpenDisplay(display.c_str())) {}
    ~TScreenLook()
    {
        if (mDisplay)
            XCloseDisplay(mDisplay);
    }
    bool IsOpen() const { return mDisplay != nullptr; }

    // The mapped window with this title, or 0.
    Window FindWindow(const std::string& title) { return Find(DefaultRootWindow(mDisplay), title); }

    struct TGeometry {
        int x = 0, y = 0, width = 0, height = 0;
    };
    TGeometry Geometry(Window window)
    {
        XWindowAttributes attributes;
        XGetWindowAttributes(mDisplay, window, &attributes);
        TGeometry geometry{0, 0, attributes.width, attributes.height};
        Window child;
        XTranslateCoordinates(mDisplay, window, DefaultRootWindow(mDisplay), 0, 0, &geometry.x, &geometry.y, &child);
        return geometry;
    }

    // The whole screen as ARGB pixels.
    std::vector<uint32_t> Screenshot()
    {
        XImage* image = XGetImage(mDisplay, DefaultRootWindow(mDisplay), 0, 0, kScreenWidth, kScreenHeight, AllPlanes,
                                  ZPixmap);
        std::vector<uint32_t> pixels(size_t(kScreenWidth) * kScreenHeight);
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                pixels[size_t(y) * kScreenWidth + x] = 0xFF000000u | uint32_t(XGetPixel(image, x, y) & 0xFFFFFF);
        XDestroyImage(image);
        return pixels;
    }

    // What the window manager sends when the user closes a window.
    void RequestClose(Window window)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(mDisplay, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(mDisplay, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(mDisplay, window, False, NoEventMask, &event);
        XFlush(mDisplay);
    }

private:
    Window Find(Window window, const std::string& title)
    {
        char* name = nullptr;
        bool match = XFetchName(mDisplay, window, &name) && name && title == name;
        if (name)
            XFree(name);
        XWindowAttributes attributes;
        if (match && XGetWindowAttributes(mDisplay, window, &attributes) && attributes.map_state == IsViewable)
            return window;
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(mDisplay, window, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i)
                found = Find(children[i], title);
            if (children)
                XFree(children);
        }
        return found;
    }

    ::Display* mDisplay;
};

class XvfbProgramTest : public ProgramTest {
protected:
    XvfbProgramTest()
    {
        for (auto& [name, value] : mEnvironment)
            if (name == "SDL_VIDEODRIVER")
                value = "x11";
        mEnvironment.emplace_back("DISPLAY", mServer.Display());
        // The X11 and D-Bus libraries that SDL loads keep allocations past
        // their unloading, where no suppression can name them; the headless
        // runs check the program's own memory.
        mEnvironment.emplace_back("ASAN_OPTIONS", "detect_leaks=0");
    }

    TXvfb mServer;
};
