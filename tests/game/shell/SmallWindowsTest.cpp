// The timed, blocker and animation windows as scripts make them, in the
// running engine: a timed window goes after its timeout on its layer's
// clock or at once when clicked; a blocker eats left-button presses,
// releases and moves but lets the wheel, other buttons and keys through; an
// animation window plays "DoAnim" unless told otherwise and fits itself to
// the animation.
#include "core/windows/ScriptedWindowFixture.h"

#include "core/windows/TWindowAnim.h"
#include "core/xml/XmlEscape.h"
#include "shell/GameMain.h"
#include "shell/widgets/TAnimWindow.h"
#include "shell/widgets/TBlockerWindow.h"
#include "shell/widgets/TTimedWindow.h"

#include <string>
#include <vector>

namespace {

class SmallWindowsTest : public ScriptedWindowTest {
protected:
    // An animation of two 8 x 8 frames with registration point (2, 3) and
    // the script.
    void PutAnimation(const std::string& name, const char* script)
    {
        WritePicture(name + ".png", 16, 8, kGreen);
        mTemp.Write("wd/assets/" + name + ".xml",
                    "<sequence><img name=\"" + name.substr(name.rfind('/') + 1) +
                        ".png\"/><framelist><frame x=\"0\" y=\"0\" w=\"8\" h=\"8\" regx=\"2\" regy=\"3\"/>"
                        "<frame x=\"8\" y=\"0\" w=\"8\" h=\"8\" regx=\"2\" regy=\"3\"/></framelist>"
                        "<script luascript=\"" +
                        XmlEscape(script).CStr() + "\"/></sequence>");
    }
    static void Tick(uint32_t ms)
    {
        Advance(ms);
        Idle();
    }
    static TWindow* Top(const char* name) { return TWindowManager::GetInstance()->GetTopModal()->FindChild(name, -1); }
};

TEST_F(SmallWindowsTest, ATimedWindowGoesAfterItsTimeoutOrAtOnceWhenClicked)
{
    RunWindows([&](TWindowManager* manager) {
        RegisterGameWindowTypes();
        Build("MakeDialog{ TimedWindow{ name = 'timed', x = 10, y = 10, w = 60, h = 40 } }");
        ASSERT_NE(WindowCast<TTimedWindow>(Top("timed")), nullptr);
        Tick(2999);
        EXPECT_NE(Top("timed"), nullptr) << "still there before 3000 ms";
        Tick(1);
        EXPECT_EQ(Top("timed"), nullptr) << "gone at 3000 ms";

        // A paused layer's clock holds the timeout back.
        Build("MakeDialog{ TimedWindow{ name = 'held', timeout = 500, w = 60, h = 40 } }");
        manager->GetTopModal()->GetClock().Pause();
        Tick(1000);
        EXPECT_NE(Top("held"), nullptr);
        manager->GetTopModal()->GetClock().Start();
        Tick(500);
        EXPECT_EQ(Top("held"), nullptr);

        // A click takes it away at once; no tick of its timer follows.
        Build("MakeDialog{ TimedWindow{ name = 'clicked', timeout = 100, x = 10, y = 10, w = 60, h = 40 } }");
        TWindow* clicked = Top("clicked");
        ASSERT_NE(clicked, nullptr);
        TWindowAnim* timer = clicked->GetTimer();
        Send(kEventMouseDown, 20, 20);
        EXPECT_EQ(Top("clicked"), nullptr);
        EXPECT_EQ(clicked->GetParent(), nullptr);
        Tick(200);
        EXPECT_FALSE(manager->GetTopModal()->GetTasks().Contains(timer));
    });
}

// A window under the blocker that also records the other buttons and the wheel.
class WheelWindow : public TestWindow {
public:
    using TestWindow::TestWindow;
    bool OnMouseButton(const TPoint&, int code) override
    {
        WindowLog().push_back("below:MouseButton " + std::to_string(code));
        return true;
    }
};

TEST_F(SmallWindowsTest, ABlockerEatsLeftButtonAndMovesButNotTheWheelOtherButtonsOrKeys)
{
    RunWindows([&](TWindowManager* manager) {
        RegisterGameWindowTypes();
        Build("MakeDialog{}");
        auto* below = new WheelWindow("below", TRect(0, 0, 100, 100), kRed);
        below->mConsumeInput = true;
        manager->GetTopModal()->AddChild(below, true);
        Build("MakeDialog{ Blocker{ name = 'blocker', x = 0, y = 0, w = 100, h = 100 } }", manager->GetTopModal());
        ASSERT_NE(WindowCast<TBlockerWindow>(Top("blocker")), nullptr);
        below->AddClassFlags(kWindowFocusable);
        manager->GetTopModal()->SetFocusWindow(below);
        manager->SetFocus(below);
        WindowLog().clear();

        Send(kEventMouseMove, 50, 50);
        Send(kEventMouseDown, 50, 50);
        Send(kEventMouseUp, 50, 50);
        EXPECT_TRUE(Lines("below:Mouse").empty()) << "left button and moves stop at the blocker";

        Send(kEventMouseButton, 50, 50, 6);
        Send(kEventMouseButton, 50, 50, 1);
        Send(kEventKeyDown, 0, 0, 'A');
        std::vector<std::string> reached = Lines("below:Mouse");
        for (const std::string& key : Lines("below:Key"))
            reached.push_back(key);
        EXPECT_EQ(reached, (std::vector<std::string>{"below:MouseButton 6", "below:MouseButton 1", "below:KeyDown A"}));
    });
}

TEST_F(SmallWindowsTest, AnAnimationWindowPlaysDoAnimByDefaultAndFitsTheAnimation)
{
    PutAnimation("anims/wave", "function DoAnim() SetCurrentFrame(1) pause(1000) end "
                               "function Other() SetCurrentFrame(0) pause(1000) end");
    RunWindows([&](TWindowManager*) {
        RegisterGameWindowTypes();
        Build("MakeDialog{ Animation{ name = 'wave', anim_file = 'anims/wave', x = 20, y = 30 },"
              " Animation{ name = 'other', anim_file = 'anims/wave', anim_script = 'Other', x = 80, y = 30 } }");
        auto* wave = WindowCast<TAnimWindow>(Top("wave"));
        auto* other = WindowCast<TAnimWindow>(Top("other"));
        ASSERT_NE(wave, nullptr);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(wave->GetSprite()->GetFrame(), 1) << "DoAnim ran";
        EXPECT_EQ(other->GetSprite()->GetFrame(), 0) << "the named function ran";
        EXPECT_EQ(wave->GetWidth(), 8);
        EXPECT_EQ(wave->GetHeight(), 8);
        // The frames' corner, two left of and three above the registration
        // point, lies on the window's corner.
        EXPECT_EQ(PixelAt(20, 30), kGreen);
        EXPECT_EQ(PixelAt(27, 37), kGreen);
        // The window keeps frames coming while it lives.
        DrawFrame();
        EXPECT_FALSE(TWindowManager::GetInstance()->IsDirty());
        Advance(32);
        TWindowManager::GetInstance()->GetTopModal()->GetTasks().Run(0);
        EXPECT_TRUE(TWindowManager::GetInstance()->IsDirty());
    });
}

}  // namespace
