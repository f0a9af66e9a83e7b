// The clock dial on the software device with small solid pictures: the
// face, the pie of quarters filled clockwise from twelve o'clock (the
// partial one rendered into its own texture), the pointer turned about its
// point (7, 44); whole turns showing like none, a falling fraction clearing
// quarters from the top down, and fractions that make no sense ignored.
#include "core/windows/ScriptedWindowFixture.h"

#include "minigames/TClockDial.h"

#include <cmath>
#include <limits>

namespace {

constexpr int kCx = 100;
constexpr int kCy = 100;

// A window that draws the dial, as the skip-day window does after its children.
class DialWindow : public TWindow {
public:
    explicit DialWindow(TClockDial* dial) : mDial(dial) { mRect = TRect(0, 0, 320, 240); }
    void Draw() override { mDial->Draw(); }

private:
    TClockDial* mDial;
};

class ClockDialTest : public ScriptedWindowTest {
protected:
    ClockDialTest()
    {
        WritePicture("gui/clock.png", 100, 100, kYellow);
        WritePicture("gui/quarter.png", 32, 32, kBlue);
        // Its point (7, 44) on the centre: it stands from 44 above the
        // centre to 6 below, 7 either side.
        WritePicture("minigame3/clock_pointer.png", 14, 50, kRed);
    }
    // The dial loaded, centred on (kCx, kCy) and drawn on a dialog.
    static void Show(TClockDial& dial)
    {
        Build("MakeDialog{}");
        dial.Load();
        dial.SetPosition(kCx, kCy);
        TWindowManager::GetInstance()->GetTopModal()->AddChild(new DialWindow(&dial), true);
    }
    // What the frame shows in each quarter, 20 px out from the centre along
    // the middle of the quarter ("p" where the pie shows).
    static std::string Pie()
    {
        const std::vector<uint32_t> frame = (DrawFrame(), Frame());
        const int points[4][2] = {{kCx + 20, kCy - 20}, {kCx + 20, kCy + 20}, {kCx - 20, kCy + 20}, {kCx - 20, kCy - 20}};
        std::string shown;
        for (const auto& point : points)
            shown += frame[size_t(point[1]) * kWidth + size_t(point[0])] == kBlue ? 'p' : '.';
        return shown;
    }
};

TEST_F(ClockDialTest, ThePieFillsClockwiseFromTwelveAndWholeTurnsShowLikeNone)
{
    struct Case {
        float fraction;
        int fullCount;
        const char* pie;
    };
    const Case cases[] = {
        {0.0f, 0, "...."},
        {0.25f, 1, "p..."},   // quarter 0 full, quarter 1 an empty wedge
        {0.5f, 2, "pp.."},
        {0.999f, 3, "pppp"},  // quarter 3 almost full
        {1.0f, 0, "...."},
        {1.5f, 2, "pp.."},
    };
    RunWindows([&](TWindowManager*) {
        TClockDial dial;
        Show(dial);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.fraction);
            dial.Update(c.fraction);
            EXPECT_EQ(dial.GetFullCount(), c.fullCount);
            EXPECT_EQ(Pie(), c.pie);
        }
    });
}

TEST_F(ClockDialTest, TheFaceLiesUnderThePointerWhichTurnsAboutItsPoint)
{
    RunWindows([&](TWindowManager*) {
        TClockDial dial;
        Show(dial);
        dial.Update(0.0f);
        EXPECT_EQ(PixelAt(kCx - 40, kCy + 40), kYellow) << "the face centred on the position";
        EXPECT_NE(PixelAt(kCx + 51, kCy), kYellow) << "and no further";
        EXPECT_EQ(PixelAt(kCx, kCy - 40), kRed) << "the pointer up to twelve";
        EXPECT_EQ(PixelAt(kCx, kCy + 4), kRed) << "its tail below the centre";
        EXPECT_EQ(PixelAt(kCx - 6, kCy - 20), kRed);
        EXPECT_EQ(PixelAt(kCx + 8, kCy - 20), kYellow);

        // A quarter turn lays it towards three, under the empty wedge.
        dial.Update(0.25f);
        EXPECT_EQ(PixelAt(kCx + 40, kCy + 3), kRed);
        EXPECT_EQ(PixelAt(kCx, kCy - 40), kYellow);

        // An eighth: the first quarter's wedge covers twelve to half past
        // one, the rest of the quarter shows the face.
        dial.Update(0.125f);
        EXPECT_EQ(dial.GetFullCount(), 0);
        EXPECT_EQ(PixelAt(kCx + 8, kCy - 28), kBlue);
        EXPECT_EQ(PixelAt(kCx + 28, kCy - 8), kYellow);
        EXPECT_EQ(PixelAt(kCx + 30, kCy - 30), kRed) << "the pointer at half past one";
    });
}

TEST_F(ClockDialTest, TheWedgeKeepsTheQuartersColourAfterItsTextureWasCleared)
{
    RunWindows([&](TWindowManager*) {
        TClockDial dial;
        Show(dial);
        // As a display reset leaves it: every texel black.
        TRenderer* renderer = TRenderer::GetInstance();
        ASSERT_TRUE(renderer->BeginRenderTarget(dial.GetPartial(), 0));
        ASSERT_TRUE(renderer->Begin2d());
        renderer->FillRect(TRect(0, 0, 32, 32), TColor(0.0f, 0.0f, 0.0f, 1.0f));
        renderer->End2d();
        renderer->EndRenderTarget();
        dial.Update(0.125f);
        EXPECT_EQ(PixelAt(kCx + 8, kCy - 28), kBlue);
        EXPECT_EQ(PixelAt(kCx + 28, kCy - 8), kYellow);
    });
}

TEST_F(ClockDialTest, AFallingFractionClearsQuartersFromTheTopDown)
{
    RunWindows([&](TWindowManager*) {
        TClockDial dial;
        dial.Load();
        auto texture = [&](int quarter) { return dial.GetQuarter(quarter)->GetTexture(); };
        dial.Update(0.9f);
        ASSERT_EQ(dial.GetFullCount(), 3);
        const auto full = texture(0);
        ASSERT_NE(full, nullptr);
        EXPECT_NE(full, dial.GetPartial());
        EXPECT_EQ(texture(1), full);
        EXPECT_EQ(texture(2), full);
        EXPECT_EQ(texture(3), dial.GetPartial());

        dial.Update(0.6f);  // one down
        EXPECT_EQ(dial.GetFullCount(), 2);
        EXPECT_EQ(texture(3), nullptr);
        EXPECT_EQ(texture(2), dial.GetPartial());

        dial.Update(0.1f);  // two more at once
        EXPECT_EQ(dial.GetFullCount(), 0);
        EXPECT_EQ(texture(0), dial.GetPartial());
        EXPECT_EQ(texture(1), nullptr);
        EXPECT_EQ(texture(2), nullptr);
    });
}

TEST_F(ClockDialTest, FractionsThatMakeNoSenseChangeNothingAndHugeOnesStayInRange)
{
    RunWindows([&](TWindowManager*) {
        TClockDial dial;
        dial.Load();
        dial.Update(0.6f);
        const TMat3 turn = dial.GetPointerRotation();
        for (float nonsense : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), -0.5f}) {
            dial.Update(nonsense);
            EXPECT_EQ(dial.GetFullCount(), 2) << nonsense;
            EXPECT_EQ(dial.GetPointerRotation().m[0][0], turn.m[0][0]) << nonsense;
        }
        for (float huge : {1e9f + 0.5f, 3e38f}) {
            dial.Update(huge);
            EXPECT_GE(dial.GetFullCount(), 0) << huge;
            EXPECT_LE(dial.GetFullCount(), 3) << huge;
            EXPECT_TRUE(std::isfinite(dial.GetPointerRotation().m[0][0])) << huge;
        }
    });
}

}  // namespace
