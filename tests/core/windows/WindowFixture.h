// The window system in the running engine: the real start-up in the test
// process with a small display on the software display device, a platform
// clock that only the test moves, platform events handed to the window
// manager, and the back buffer read back. TestWindow records what reaches
// it and paints its client area in one colour.
#pragma once

#include "platform/app/EngineFixture.h"

#include "core/base/TMessage.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindow.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "platform/app/TPlatform.h"
#include "platform/renderer/TDxDisplayHandler.h"
#include "platform/renderer/TRenderer.h"
#include "platform/window/TPlatformEvent.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// What reached the test windows, in order ("name:operation").
inline std::vector<std::string>& WindowLog()
{
    static std::vector<std::string> log;
    return log;
}

class TestWindow : public TWindow {
public:
    explicit TestWindow(const char* name, TRect rect = TRect(), uint32_t rgb = 0)
        : mRgb(rgb)
    {
        SetName(name);
        mRect = rect;
    }
    ~TestWindow() override { Note("Deleted"); }

    void Draw() override
    {
        Note("Draw");
        if (mRgb)
            TRenderer::GetInstance()->FillRect(GetClientRect(), Colour());
    }
    bool OnMessage(TMessage* message) override
    {
        Note("Message " + std::to_string(message->mType) + " " + message->mName.CStr());
        if (mOnMessage)
            mOnMessage(message);
        return mConsumeMessages;
    }
    bool OnMouseDown(const TPoint& p) override { return Mouse("MouseDown", p); }
    bool OnMouseUp(const TPoint& p) override
    {
        bool consumed = Mouse("MouseUp", p);
        if (mOnMouseUp)
            mOnMouseUp();
        return consumed;
    }
    bool OnMouseMove(const TPoint& p) override { return Mouse("MouseMove", p); }
    bool OnMouseLeave() override
    {
        Note("MouseLeave");
        if (mLeaveListening)
            TWindowManager::GetInstance()->RemoveMouseListener(this);
        return false;
    }
    bool OnKeyDown(uint8_t key, int) override
    {
        Note(std::string("KeyDown ") + char(key));
        return mConsumeInput;
    }
    bool OnTimer() override
    {
        Note("Timer");
        return false;
    }
    void OnSetFocus(TWindow* previous) override
    {
        Note(std::string("SetFocus from ") + (previous ? previous->GetName().CStr() : "none"));
    }
    void OnModalPopped() override { Note("ModalPopped"); }

    // Sets a flag of the low byte, as a window class's constructor does.
    void AddClassFlags(uint32_t flags) { mFlags |= flags; }

    bool mConsumeInput = false;
    bool mConsumeMessages = false;
    // A button-like listener leaves the listeners when the mouse leaves it.
    bool mLeaveListening = false;
    std::function<void()> mOnMouseUp;
    std::function<void(TMessage*)> mOnMessage;

private:
    void Note(const std::string& what) { WindowLog().push_back(GetName().CStr() + std::string(":") + what); }
    bool Mouse(const char* what, const TPoint& p)
    {
        Note(std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
        return mConsumeInput;
    }
    TColor Colour() const
    {
        return TColor(int(mRgb >> 16 & 0xFF), int(mRgb >> 8 & 0xFF), int(mRgb & 0xFF), 255);
    }

    uint32_t mRgb;
};

// A modal layer that records like a test window.
class TestModal : public TModalWindow {
public:
    explicit TestModal(const char* name) { SetName(name); }
    bool OnMessage(TMessage* message) override
    {
        WindowLog().push_back(GetName().CStr() + std::string(":Message ") + std::to_string(message->mType) + " " +
                              message->mName.CStr());
        return TModalWindow::OnMessage(message);
    }
};

class WindowTest : public EngineTest {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    WindowTest() { WindowLog().clear(); }

    // The body runs with the display set and the platform time at 1000 ms.
    void RunWindows(std::function<void(TWindowManager*)> body, const std::string& arguments = "")
    {
        Run(arguments, [&](TPlatform* platform) {
            platform->GetData()->mSystemClock = &ClockNow;
            SetPlatformTime(1000);
            platform->SetDisplay(kWidth, kHeight, false);
            body(TWindowManager::GetInstance());
            WindowLog().clear();
        });
    }

    static uint32_t& Now()
    {
        static uint32_t now = 0;
        return now;
    }
    static uint32_t ClockNow() { return Now(); }
    static void Advance(uint32_t ms) { Now() += ms; }
    // Moves the test's clock so that the platform time (counted from the
    // platform's start) reads the given value.
    static void SetPlatformTime(uint32_t time) { Now() += time - TPlatform::GetInstance()->GetTime(); }

    static void Send(int type, int x = 0, int y = 0, int code = 0, int modifiers = 0)
    {
        TPlatformEvent event;
        MakePlatformEvent(&event, type, x, y, code, modifiers);
        TWindowManager::GetInstance()->HandleEvent(event);
    }
    static void Idle() { Send(kEventIdle); }
    // Far enough after any earlier frame, also in the background.
    static void DrawFrame()
    {
        Advance(TWindowManager::kBackgroundFrameInterval);
        TWindowManager::GetInstance()->Invalidate();
        Idle();
    }
    // The log lines that hold the text, in order.
    static std::vector<std::string> Lines(const char* part)
    {
        std::vector<std::string> lines;
        for (const std::string& line : WindowLog())
            if (line.find(part) != std::string::npos)
                lines.push_back(line);
        return lines;
    }
    // The messages that reached test windows and modals, in order.
    static std::vector<std::string> Messages() { return Lines(":Message "); }
    // The messages that the window script queued, as "type name" lines.
    static std::string ScriptQueue()
    {
        TWindowScript* script = TWindowManager::GetInstance()->GetScript();
        EXPECT_EQ(script->DoLuaString("local t = {} for i, m in ipairs(gMessageQueue) do "
                                      "t[i] = m.type .. ' ' .. m.name end return table.concat(t, '; ')",
                                      -1, 1),
                  0);
        return script->PopString().CStr();
    }
    static int Count(const std::string& line)
    {
        int count = 0;
        for (const std::string& entry : WindowLog())
            count += entry == line;
        return count;
    }

    // The back buffer's pixels without alpha, row by row.
    static std::vector<uint32_t> Frame()
    {
        DisplaySurface& back = *TRenderer::GetInstance()->GetDisplayHandler()->GetState().mBackBuffer;
        LockedRect locked;
        EXPECT_EQ(back.Lock(nullptr, locked), kDisplayOk);
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                uint32_t pixel;
                std::memcpy(&pixel, static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch) +
                                        size_t(x) * 4, 4);
                pixels[size_t(y) * kWidth + x] = pixel & 0xFFFFFFu;
            }
        back.Unlock();
        return pixels;
    }
    // Paints the back buffer outside a frame, so that a frame's own pixels show.
    static void PaintBackBuffer(uint32_t rgb)
    {
        TColor colour(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF), 255);
        TRenderer::GetInstance()->FillRect(TRect(0, 0, kWidth, kHeight), colour);
    }
    // An expected frame: a background with rectangles painted over it in order.
    struct Paint {
        TRect rect;
        uint32_t rgb;
    };
    static std::vector<uint32_t> Expected(uint32_t background, const std::vector<Paint>& paints)
    {
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, background);
        for (const Paint& paint : paints)
            for (int y = std::max(paint.rect.top, 0); y < std::min(paint.rect.bottom, kHeight); ++y)
                for (int x = std::max(paint.rect.left, 0); x < std::min(paint.rect.right, kWidth); ++x)
                    pixels[size_t(y) * kWidth + x] = paint.rgb;
        return pixels;
    }
};
