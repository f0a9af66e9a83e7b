// An Xvfb server for one test, a client connection that looks at its screen
// as a user would, and the program's test fixture on that server.
#pragma once

#include "ProgramFixture.h"
#include "ProgramRun.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

inline const int kScreenWidth = 1280;
inline const int kScreenHeight = 1024;

// An Xvfb server on a free display number, with a white desktop, ended with
// the test; its screen kScreenWidth x kScreenHeight unless given.
class TXvfb {
public:
    explicit TXvfb(int width = kScreenWidth, int height = kScreenHeight)
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return;
        std::string displayFd = std::to_string(pipeFds[1]);
        std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        mServer = std::make_unique<TProgramRun>(
            "/usr/bin/Xvfb", std::vector<std::string>{"-displayfd", displayFd, "-screen", "0", screen, "-nolisten", "tcp", "-wr",
                                     // The pointer's place outlives the client that put it there.
                                     "-noreset"},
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

    // Moves the mouse pointer to a place on the screen.
    void MovePointer(int x, int y)
    {
        if (!mDisplay)
            return;
        XWarpPointer(mDisplay, None, DefaultRootWindow(mDisplay), 0, 0, 0, 0, x, y);
        XSync(mDisplay, False);
    }

    // Presses the keys in order, as one chord, and lets them go in reverse;
    // the events go to the window as a keyboard would send them.
    void PressChord(Window window, const std::vector<KeySym>& keys)
    {
        unsigned state = 0;
        for (KeySym key : keys)
            state |= SendKey(window, key, KeyPress, state);
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
            state &= ~SendKey(window, *key, KeyRelease, state);
        XFlush(mDisplay);
    }

    // Moves a top-level window, as a user dragging it would.
    void MoveWindow(Window window, int x, int y)
    {
        XMoveWindow(mDisplay, window, x, y);
        XSync(mDisplay, False);
    }

    // Gives a top-level window another size, as a tiling window manager does.
    void ResizeWindow(Window window, int width, int height)
    {
        XResizeWindow(mDisplay, window, unsigned(width), unsigned(height));
        XSync(mDisplay, False);
    }

    // Gives the window the keyboard focus, as a window manager would.
    void Focus(Window window)
    {
        XSetInputFocus(mDisplay, window, RevertToParent, CurrentTime);
        XSync(mDisplay, False);
    }

    // Types the keys as one chord through the server's own input (XTest), as
    // a keyboard does: pressed in order, let go in reverse.
    void TypeChord(const std::vector<KeySym>& keys)
    {
        for (KeySym key : keys)
            XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, key), True, CurrentTime);
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
            XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, *key), False, CurrentTime);
        XSync(mDisplay, False);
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
    // One key event; the modifier bit that the key itself holds down.
    unsigned SendKey(Window window, KeySym key, int type, unsigned state)
    {
        XEvent event{};
        event.xkey.type = type;
        event.xkey.display = mDisplay;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(mDisplay);
        event.xkey.time = CurrentTime;
        event.xkey.same_screen = True;
        event.xkey.state = state;
        event.xkey.keycode = XKeysymToKeycode(mDisplay, key);
        XSendEvent(mDisplay, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
        return key == XK_Alt_L ? Mod1Mask : key == XK_Shift_L ? ShiftMask : key == XK_Control_L ? ControlMask : 0;
    }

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

// What a desktop's window manager does with full-screen requests (Xvfb has
// none): a window that asks for _NET_WM_STATE_FULLSCREEN is made to cover
// the screen (kScreenWidth x kScreenHeight unless given), and gets its place
// and size back when it asks to leave it.
class TFullScreenRequests {
public:
    explicit TFullScreenRequests(const std::string& display, int width = kScreenWidth, int height = kScreenHeight)
        : mDisplay(XOpenDisplay(display.c_str())), mWidth(width), mHeight(height)
    {
        if (!mDisplay)
            return;
        // Requests go to the root window; notification is enough to hear them.
        XSelectInput(mDisplay, DefaultRootWindow(mDisplay), SubstructureNotifyMask);
        mState = XInternAtom(mDisplay, "_NET_WM_STATE", False);
        mFullScreen = XInternAtom(mDisplay, "_NET_WM_STATE_FULLSCREEN", False);
        XSync(mDisplay, False);
        mThread = std::thread([this] { Loop(); });
    }
    ~TFullScreenRequests()
    {
        mStop = true;
        if (mThread.joinable())
            mThread.join();
        if (mDisplay)
            XCloseDisplay(mDisplay);
    }
    TFullScreenRequests(const TFullScreenRequests&) = delete;
    TFullScreenRequests& operator=(const TFullScreenRequests&) = delete;

private:
    struct TPlace {
        int x, y;
        unsigned width, height;
    };

    void Loop()
    {
        while (!mStop) {
            while (XPending(mDisplay)) {
                XEvent event;
                XNextEvent(mDisplay, &event);
                if (event.type == ClientMessage && event.xclient.message_type == mState)
                    Handle(event.xclient);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    void Handle(const XClientMessageEvent& request)
    {
        if (Atom(request.data.l[1]) != mFullScreen && Atom(request.data.l[2]) != mFullScreen)
            return;
        Window window = request.window;
        long action = request.data.l[0];   // 0 remove, 1 add, 2 toggle
        bool enter = action == 1 || (action == 2 && !mSaved.count(window));
        if (enter && !mSaved.count(window)) {
            XWindowAttributes attributes;
            XGetWindowAttributes(mDisplay, window, &attributes);
            mSaved[window] = {attributes.x, attributes.y, unsigned(attributes.width), unsigned(attributes.height)};
            XMoveResizeWindow(mDisplay, window, 0, 0, unsigned(mWidth), unsigned(mHeight));
            XRaiseWindow(mDisplay, window);
        } else if (!enter && mSaved.count(window)) {
            TPlace place = mSaved[window];
            mSaved.erase(window);
            XMoveResizeWindow(mDisplay, window, place.x, place.y, place.width, place.height);
        }
        XFlush(mDisplay);
    }

    ::Display* mDisplay;
    int mWidth;
    int mHeight;
    Atom mState = 0;
    Atom mFullScreen = 0;
    std::map<Window, TPlace> mSaved;
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

class XvfbProgramTest : public ProgramTest {
protected:
    XvfbProgramTest()
    {
        for (auto& [name, value] : mEnvironment)
            if (name == "SDL_VIDEODRIVER")
                value = "x11";
        mEnvironment.emplace_back("DISPLAY", mServer.Display());
        // The pointer waits in the corner, off every window and off the full-screen picture.
        TScreenLook(mServer.Display()).MovePointer(kScreenWidth - 1, kScreenHeight - 1);
        // The X11 and D-Bus libraries that SDL loads keep allocations past
        // their unloading, where no suppression can name them; the headless
        // runs check the program's own memory.
        mEnvironment.emplace_back("ASAN_OPTIONS", "detect_leaks=0");
    }

    TXvfb mServer;
};
