// The clock dial: the pointer's turn and the quarters shown for a fraction
// (whole turns taken away), and its pictures drawn round its position.
#include "core/windows/ScriptedWindowFixture.h"

#include "minigames/TClockDial.h"

#include <cmath>

namespace {

class ClockDialTest : public ScriptedWindowTest {
protected:
    ClockDialTest()
    {
        WritePicture("gui/clock.png", 40, 40, kYellow);
        WritePicture("gui/quarter.png", 40, 40, kBlue);
        WritePicture("minigame3/clock_pointer.png", 4, 40, kRed);
    }
};

struct DialCase {
    float fraction;
    float turn;    // in whole turns
    int quarters;  // pictures shown
};

TEST_F(ClockDialTest, ThePointerTurnsWithTheFractionAndEachCompletedQuarterShows)
{
    const DialCase cases[] = {
        {0.0f, 0.0f, 0},
        {0.2f, 0.2f, 0},
        // One quarter done: its picture, and the current one trailing the pointer.
        {0.3f, 0.3f, 2},
        {0.5f, 0.5f, 3},
        {0.99f, 0.99f, 4},
        // A whole turn shows the empty dial; more counts modulo 1.
        {1.0f, 0.0f, 0},
        {1.25f, 0.25f, 2},
        {3.5f, 0.5f, 3},
        // Nothing sensible to show: the empty dial.
        {-0.5f, 0.0f, 0},
        {NAN, 0.0f, 0},
    };
    RunWindows([&](TWindowManager*) {
        TClockDial dial;
        dial.Load();
        for (const DialCase& c : cases) {
            SCOPED_TRACE(c.fraction);
            dial.Update(c.fraction);
            EXPECT_NEAR(dial.GetAngle(), c.turn * 6.2831853f, 1e-4f);
            EXPECT_EQ(dial.GetQuartersShown(), c.quarters);
        }
    });
}

// A window that draws the dial, as the skip-day window does after its children.
class DialWindow : public TWindow {
public:
    explicit DialWindow(TClockDial* dial) : mDial(dial) { mRect = TRect(0, 0, 320, 240); }
    void Draw() override { mDial->Draw(); }

private:
    TClockDial* mDial;
};

TEST_F(ClockDialTest, TheDialIsDrawnCentredOnItsPositionWithThePointerOverTheFace)
{
    RunWindows([&](TWindowManager* manager) {
        Build("MakeDialog{}");
        TClockDial dial;
        dial.Load();
        dial.SetPosition(100, 100);
        dial.Update(0.0f);
        manager->GetTopModal()->AddChild(new DialWindow(&dial), true);
        EXPECT_EQ(PixelAt(85, 85), kYellow) << "the face round the position";
        EXPECT_EQ(PixelAt(100, 90), kRed) << "the pointer upright over it";
        EXPECT_NE(PixelAt(130, 100), kYellow) << "nothing beyond the face";
        // A quarter turn lays the pointer across, and the first quarter's
        // picture (the test's covers the whole face) lies over the face.
        dial.Update(0.25f);
        EXPECT_EQ(PixelAt(110, 100), kRed);
        EXPECT_EQ(PixelAt(100, 85), kBlue);
    });
}

}  // namespace
