// Windows built from script tables in the running engine: the window tests'
// start-up with solid-coloured pictures in the asset folder, tables run
// through the window script under a chosen window, and the colour the last
// drawn frame shows at a point.
#pragma once

#include "WindowFixture.h"

#include "ImageEncoders.h"
#include "ScriptEval.h"
#include "core/windows/TWindowScript.h"

#include <png.h>

#include <string>

class ScriptedWindowTest : public WindowTest {
public:
    // The pictures' colours.
    static constexpr uint32_t kRed = 0xC02010;
    static constexpr uint32_t kGreen = 0x20A040;
    static constexpr uint32_t kBlue = 0x2040C0;
    static constexpr uint32_t kYellow = 0xE0C020;

    ScriptedWindowTest()
    {
        WritePicture("buttons/up.png", 20, 10, kRed);
        WritePicture("buttons/pressed.png", 20, 10, kGreen);
        WritePicture("buttons/rollover.png", 20, 10, kBlue);
        WritePicture("buttons/checked.png", 20, 10, kYellow);
    }

    // A solid picture in the working folder's assets.
    void WritePicture(const std::string& name, int width, int height, uint32_t rgb)
    {
        TPngSpec spec;
        spec.width = unsigned(width);
        spec.height = unsigned(height);
        spec.colorType = PNG_COLOR_TYPE_RGB;
        for (int i = 0; i < width * height; ++i)
            spec.data.insert(spec.data.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
        mTemp.Write("wd/assets/" + name, EncodePng(spec));
    }

    // Runs script text with the window (the screen when null) as the
    // current window; it must succeed.
    static void Build(const std::string& text, TWindow* window = nullptr)
    {
        TWindowManager* manager = TWindowManager::GetInstance();
        ASSERT_TRUE(manager->RunScriptString(window ? window : manager->GetScreen(), text.c_str())) << text;
    }
    // The window of that name under the top modal, as a T.
    template <class T>
    static T* Find(const char* name)
    {
        return WindowCast<T>(TWindowManager::GetInstance()->GetTopModal()->FindChild(name, -1));
    }
    // The script's value of the expression, as text.
    static std::string Eval(const std::string& expression)
    {
        return EvalOnState(TWindowManager::GetInstance()->GetScript()->GetState(), expression);
    }
    // The script's coroutine waits for messages for ever, running the
    // commands that come with them, as a screen script does.
    static void StartMessageLoop()
    {
        Build("return function() while true do WaitForMessage() end end");
        ASSERT_TRUE(TWindowManager::GetInstance()->GetScript()->IsSuspended());
    }
    // A new frame's colour at a point of the screen.
    static uint32_t PixelAt(int x, int y)
    {
        DrawFrame();
        return Frame()[size_t(y) * kWidth + size_t(x)];
    }
    static void MouseTo(int x, int y) { Send(kEventMouseMove, x, y); }
    // A move to the point, then a press and a release there.
    static void Click(int x, int y)
    {
        MouseTo(x, y);
        Send(kEventMouseDown, x, y);
        Send(kEventMouseUp, x, y);
    }
};
