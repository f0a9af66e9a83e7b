// The fader window in the running engine, built from script tables as the
// title screen builds it: its 32 ms steps, the wait, a press that finishes
// the fade wherever it lands, and the alpha it hands down to the pictures
// and texts inside it (and to nothing else), on the display's pixels.
#include "core/windows/ScriptedWindowFixture.h"

#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "shell/GameMain.h"
#include "shell/widgets/TFaderWindow.h"

#include <cmath>
#include <string>

namespace {

class FaderWindowTest : public ScriptedWindowTest {
protected:
    // The fader "fader" made from the keys, holding the red picture.
    static TFaderWindow* MakeFader(const std::string& keys)
    {
        RegisterGameWindowTypes();
        Build("MakeDialog{ FaderWindow{ name = 'fader', x = 40, y = 40, image = 'buttons/up.png', " + keys + " } }");
        return Find<TFaderWindow>("fader");
    }
    // One 32 ms step of the fader's timer.
    static void Tick()
    {
        Advance(TFaderWindow::kTick);
        Idle();
    }
    // Ticks until the alpha stays where it is for ten ticks; how many ticks
    // changed it, the waiting ones (before the first change) counted apart.
    static int TicksUntilDone(TFaderWindow* fader, int* waited = nullptr)
    {
        int moving = 0, still = 0, waiting = 0;
        while (still < 10 && moving < 1000) {
            const float before = fader->GetAlpha();
            Tick();
            if (fader->GetAlpha() != before) {
                moving += 1 + still;
                still = 0;
            } else if (moving == 0) {
                ++waiting;
            } else {
                ++still;
            }
        }
        if (waited)
            *waited = waiting;
        return moving;
    }
};

struct FadeCase {
    const char* keys;
    int ticks;        // steps that move the alpha
    int waitTicks;    // ticks before the first step
    float finalAlpha;
};

TEST_F(FaderWindowTest, FadesInItsStepsAfterItsWaitAndStopsAtTheFinalAlpha)
{
    const FadeCase cases[] = {
        {"", 156, 0, 1.0f},                                        // 5000 ms of 32 ms steps, from 0 to 1
        {"wait = 100", 156, 4, 1.0f},                              // waits 100, 68, 36, 4
        {"duration = 320, startalpha = 1, finalalpha = 0", 10, 0, 0.0f},
        {"duration = 640, startalpha = 0.25, finalalpha = 0.75", 20, 0, 0.75f},
        // Shorter than one step: the whole way in the first tick.
        {"duration = 20", 1, 0, 1.0f},
        {"duration = 0, startalpha = 1, finalalpha = 0.5", 1, 0, 0.5f},
    };
    RunWindows([&](TWindowManager*) {
        for (const FadeCase& c : cases) {
            SCOPED_TRACE(c.keys);
            TFaderWindow* fader = MakeFader(c.keys);
            ASSERT_NE(fader, nullptr);
            int waited = 0;
            EXPECT_EQ(TicksUntilDone(fader, &waited), c.ticks);
            EXPECT_EQ(waited, c.waitTicks);
            EXPECT_NEAR(fader->GetAlpha(), c.finalAlpha, 0.001f);
            EXPECT_FALSE(TWindowManager::GetInstance()->IsMouseListener(fader)) << "a finished fade stops listening";
            Build("DestroyWindow('fader')");
        }
    });
}

TEST_F(FaderWindowTest, APressAnywhereFinishesASkippableFadeFullyShown)
{
    RunWindows([&](TWindowManager* manager) {
        // Fading out, a press outside the fader still ends the fade, and at 1, not at 0.
        TFaderWindow* fader = MakeFader("startalpha = 1, finalalpha = 0, duration = 3200");
        for (int i = 0; i < 30; ++i)
            Tick();
        ASSERT_LT(fader->GetAlpha(), 0.8f);
        ASSERT_TRUE(manager->IsMouseListener(fader));
        Click(300, 220);
        EXPECT_EQ(fader->GetAlpha(), 1.0f);
        EXPECT_FALSE(manager->IsMouseListener(fader));
        for (int i = 0; i < 20; ++i)
            Tick();
        EXPECT_EQ(fader->GetAlpha(), 1.0f) << "no step runs after the press";
    });
}

TEST_F(FaderWindowTest, WithoutSkipNoPressStopsTheFade)
{
    RunWindows([&](TWindowManager* manager) {
        TFaderWindow* fader = MakeFader("skip = false, duration = 320");
        EXPECT_FALSE(manager->IsMouseListener(fader));
        Tick();
        Click(45, 45);
        Click(300, 220);
        EXPECT_NEAR(fader->GetAlpha(), 0.1f, 0.001f);
        EXPECT_EQ(TicksUntilDone(fader), 9);
        EXPECT_NEAR(fader->GetAlpha(), 1.0f, 0.001f);
    });
}

TEST_F(FaderWindowTest, OnlyPicturesAndTextsInsideTakeTheAlpha)
{
    WritePicture("half/blue.png", 20, 20, kBlue);
    RunWindows([&](TWindowManager*) {
        RegisterGameWindowTypes();
        // A half-shown fader over black: a picture, a picture inside a plain
        // window and a text take half; the plain window keeps its own.
        Build("MakeDialog{ FaderWindow{ name = 'fader', x = 0, y = 0, w = 200, h = 100, startalpha = 0.5, "
              "finalalpha = 0.5, Bitmap{ name = 'own', x = 0, y = 0, image = 'buttons/up.png' }, "
              "Window{ name = 'plain', x = 100, y = 0, w = 60, h = 60, "
              "Bitmap{ name = 'inner', x = 20, y = 20, image = 'half/blue.png' } }, "
              "Text{ name = 'words', x = 0, y = 50, w = 80, h = 30, label = '#W', font = { '__DEFAULT', 24, "
              "Color(255, 255, 255) } } } }");
        TFaderWindow* fader = Find<TFaderWindow>("fader");
        ASSERT_NE(fader, nullptr);
        EXPECT_EQ(fader->GetAlpha(), 0.5f);
        EXPECT_EQ(Find<TImage>("inner")->GetAlpha(), 0.5f);
        EXPECT_EQ(Find<TText>("words")->GetAlpha(), 0.5f);
        // Red at half over black, blue at half inside the plain window.
        EXPECT_EQ(PixelAt(5, 5), 0x601008u);
        EXPECT_EQ(PixelAt(125, 25), 0x102060u);
        // Children added during a fade take its alpha at the next tick.
        Build("MakeDialog{ FaderWindow{ name = 'moving', x = 200, y = 0, w = 100, h = 100, duration = 3200 } }");
        TFaderWindow* moving = Find<TFaderWindow>("moving");
        Tick();
        Build("MakeDialog{ Bitmap{ name = 'late', x = 0, y = 0, image = 'half/blue.png' } }", moving);
        EXPECT_EQ(Find<TImage>("late")->GetAlpha(), 1.0f);
        Tick();
        EXPECT_GT(moving->GetAlpha(), 0.0f);
        EXPECT_EQ(Find<TImage>("late")->GetAlpha(), moving->GetAlpha());
    });
}

}  // namespace
