// The floating picture in the running window system: at rest it stays at
// home and upright and is drawn there; a step that would leave its box
// does not move it and turns its velocity inwards; a constant force drives
// it to the edge of its box; it sways back towards upright; it floats on
// under a dialog on a clock of its own in the platform's tasks; without a
// picture it has no timer and no clock; and a window that goes takes its
// task and clock with it.
#include "core/windows/ScriptedWindowFixture.h"

#include "core/base/TClock.h"
#include "core/windows/TWindowAnim.h"
#include "shell/GameMain.h"
#include "shell/widgets/TMovingImgWnd.h"

#include <cmath>
#include <string>

namespace {

class MovingImageTest : public ScriptedWindowTest {
protected:
    // The red picture (20 x 10) floating in a window at (50, 40) from the
    // keys, built on the given layer (the top one when null).
    static TMovingImgWnd* Float(const std::string& keys, TWindow* layer = nullptr)
    {
        RegisterGameWindowTypes();
        Build("MovingImage{ name = 'float', x = 50, y = 40, w = 200, h = 150, " + keys + " }()", layer);
        TWindow* parent = layer ? layer : TWindowManager::GetInstance()->GetTopModal();
        return WindowCast<TMovingImgWnd>(parent->FindChild("float", -1));
    }
    static int PlatformTasks() { return TPlatform::GetInstance()->GetTaskList()->Count(); }
    // One 32 ms tick: the platform runs its tasks when no input waits, then
    // the window manager takes the idle turn.
    static void Tick()
    {
        Advance(TMovingImgWnd::kTick);
        TPlatform::GetInstance()->GetTaskList()->Run(0);
        Idle();
    }
};

TEST_F(MovingImageTest, WithOnlyAPictureItStaysAtHomeUprightAndIsDrawnThere)
{
    RunWindows([&](TWindowManager*) {
        TMovingImgWnd* image = Float("image = 'buttons/up.png', imgx = 100, imgy = 60");
        ASSERT_NE(image, nullptr);
        ASSERT_TRUE(image->HasPicture());
        for (int tick = 0; tick < 200; ++tick)
            Tick();
        EXPECT_EQ(image->GetPosition().x, 100.0f);
        EXPECT_EQ(image->GetPosition().y, 60.0f);
        EXPECT_EQ(image->GetAngle(), 0.0f);
        // The picture's centre rests at home: (150, 100) on the screen.
        EXPECT_EQ(PixelAt(150, 100), kRed);
        EXPECT_EQ(PixelAt(141, 96), kRed);
        EXPECT_EQ(PixelAt(158, 104), kRed);
        EXPECT_NE(PixelAt(138, 100), kRed);
        EXPECT_NE(PixelAt(150, 93), kRed);
    });
}

TEST_F(MovingImageTest, AStepOutOfTheBoxKeepsThePositionAndCreepsBackInside)
{
    struct Case {
        const char* keys;
        float velocityX;
        float velocityY;
    };
    // The velocity starts as the force, far beyond the box of 3 pixels.
    const Case cases[] = {
        {"minforcex = 20, maxforcex = 20", -0.1f, 0.0f},
        {"minforcex = -20, maxforcex = -20", 0.1f, 0.0f},
        {"minforcey = 20, maxforcey = 20", 0.0f, -0.1f},
        {"minforcey = -20, maxforcey = -20, minforcex = 20, maxforcex = 20", -0.1f, 0.1f},
    };
    RunWindows([&](TWindowManager*) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.keys);
            TMovingImgWnd* image =
                Float(std::string("image = 'buttons/up.png', imgx = 100, imgy = 60, maxdistx = 3, maxdisty = 3, ") +
                      c.keys);
            ASSERT_NE(image, nullptr);
            Tick();
            EXPECT_EQ(image->GetPosition().x, 100.0f);
            EXPECT_EQ(image->GetPosition().y, 60.0f);
            EXPECT_FLOAT_EQ(image->GetVelocity().x, c.velocityX);
            EXPECT_FLOAT_EQ(image->GetVelocity().y, c.velocityY);
            Build("DestroyWindow( 'float' )");
            Idle();
        }
    });
}

TEST_F(MovingImageTest, AConstantForceDrivesThePictureToTheEdgeOfItsBox)
{
    RunWindows([&](TWindowManager*) {
        TMovingImgWnd* image = Float("image = 'buttons/up.png', imgx = 100, imgy = 60, maxdistx = 10, maxdisty = 10, "
                                     "minforcex = 20, maxforcex = 20");
        ASSERT_NE(image, nullptr);
        int stops = 0;
        for (int tick = 0; tick < 400; ++tick) {
            Tick();
            ASSERT_LE(image->GetPosition().x, 110.0f) << "tick " << tick;
            ASSERT_EQ(image->GetPosition().y, 60.0f);
            stops += image->GetVelocity().x == -0.1f;
        }
        EXPECT_GT(stops, 10) << "steps that would pass the edge turn back";
        EXPECT_GT(image->GetPosition().x, 109.0f) << "held at the right edge";
    });
}

TEST_F(MovingImageTest, ARotationForceSwaysThePictureAroundUpright)
{
    RunWindows([&](TWindowManager*) {
        TMovingImgWnd* image = Float("image = 'buttons/up.png', imgx = 100, imgy = 60, minrot = -0.02, maxrot = 0.02");
        ASSERT_NE(image, nullptr);
        float widest = 0.0f, sum = 0.0f;
        const int ticks = 2000;
        for (int tick = 0; tick < ticks; ++tick) {
            Tick();
            widest = std::max(widest, std::fabs(image->GetAngle()));
            sum += image->GetAngle();
        }
        EXPECT_GT(widest, 0.001f) << "it sways";
        EXPECT_LT(widest, 0.3f) << "the spring keeps it near upright";
        EXPECT_LT(std::fabs(sum / ticks), 0.05f) << "around upright";
        EXPECT_EQ(image->GetPosition().x, 100.0f) << "no force, no drift";
    });
}

TEST_F(MovingImageTest, ItFloatsOnUnderADialogOnItsOwnClock)
{
    RunWindows([&](TWindowManager* manager) {
        auto* screen = WindowCast<TModalWindow>(manager->GetScreen());
        const int tasksBefore = PlatformTasks();
        TMovingImgWnd* image = Float("image = 'buttons/up.png', imgx = 100, imgy = 60, maxdistx = 40, maxdisty = 40, "
                                     "minforcex = 1, maxforcex = 1", screen);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->GetOwnClock(), nullptr);
        EXPECT_EQ(PlatformTasks(), tasksBefore + 1);
        EXPECT_FALSE(screen->GetTasks().Contains(image->GetTimer())) << "out of the screen's tasks";
        EXPECT_EQ(image->GetTimer()->GetClock(), image->GetOwnClock());

        manager->PushModal(new TestModal("dialog"));
        EXPECT_TRUE(screen->GetClock().IsPaused());
        float x = image->GetPosition().x;
        for (int tick = 0; tick < 10; ++tick) {
            Tick();
            EXPECT_NE(image->GetPosition().x, x) << "tick " << tick;
            x = image->GetPosition().x;
        }

        // Gone with its window: the task leaves the platform's list.
        Build("DestroyWindow( 'float' )", screen);
        Idle();
        Tick();
        EXPECT_EQ(PlatformTasks(), tasksBefore);
    });
}

TEST_F(MovingImageTest, ALayerBelowADialogGivesItsTaskOnlyToThePlatform)
{
    RunWindows([&](TWindowManager* manager) {
        auto* screen = WindowCast<TModalWindow>(manager->GetScreen());
        auto* dialog = new TestModal("dialog");
        manager->PushModal(dialog);
        const int dialogTasks = dialog->GetTasks().Count();
        TMovingImgWnd* image = Float("image = 'buttons/up.png', imgx = 100, imgy = 60, maxdistx = 40, "
                                     "minforcex = 1, maxforcex = 1", screen);
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(screen->GetTasks().Contains(image->GetTimer()));
        EXPECT_EQ(dialog->GetTasks().Count(), dialogTasks);
        EXPECT_TRUE(TPlatform::GetInstance()->GetTaskList()->Contains(image->GetTimer()));
        manager->DoPopModal(dialog->GetIdString());
        Tick();
        const float x = image->GetPosition().x;
        Tick();
        EXPECT_NE(image->GetPosition().x, x) << "ticks once, and on";
    });
}

TEST_F(MovingImageTest, WithoutAPictureThereIsNoTimerNoClockAndNothingDrawn)
{
    RunWindows([&](TWindowManager* manager) {
        const int tasksBefore = PlatformTasks();
        const int screenTasks = WindowCast<TModalWindow>(manager->GetScreen())->GetTasks().Count();
        for (const char* keys : {"imgx = 100, imgy = 60, minforcex = 1, maxforcex = 2", "image = 'nowhere.png'"}) {
            SCOPED_TRACE(keys);
            TMovingImgWnd* image = Float(keys);
            ASSERT_NE(image, nullptr);
            EXPECT_FALSE(image->HasPicture());
            EXPECT_EQ(image->GetOwnClock(), nullptr);
            EXPECT_EQ(PlatformTasks(), tasksBefore);
            EXPECT_EQ(WindowCast<TModalWindow>(manager->GetScreen())->GetTasks().Count(), screenTasks);
            PaintBackBuffer(kBlue);
            EXPECT_NE(PixelAt(150, 100), kRed);
            Build("DestroyWindow( 'float' )");
            Idle();
        }
        EXPECT_TRUE(LogHas("Moving image 'float' has no picture 'nowhere.png'"));
    });
}

}  // namespace
