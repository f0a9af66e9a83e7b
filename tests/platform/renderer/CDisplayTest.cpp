// The display objects: full-screen mode choice and the walk over drivers,
// windowed displays, presenting and off-screen surfaces.
#include "platform/renderer/RendererRig.h"

#include "platform/renderer/CDisplay.h"

namespace {

// Adds a display and a log counter to the renderer fixture, whose simulated hardware lets a test
// make chosen driver calls fail.
class CDisplayTest : public RendererTest {
protected:
    int CountInLog(const std::string& text)
    {
        std::string log = LogText();
        int count = 0;
        // Moves on by one character after each match, so matches that overlap are counted
        // separately.
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }

    // Starts without a driver in each test; a test must create a full-screen or windowed display
    // before it can present.
    CDisplay display;
};

// With 24, 16 and 15 bits on offer, a wish for 32 gives 16, and without the 16-bit mode it gives
// 24. A mode of another depth is accepted when it is the only one of that size, as with 800 by
// 600. An 8-bit mode is never chosen, even when asked for: the result is 0, meaning no match.
TEST(MatchDisplayMode, PrefersTheWantedDepthThenSixteenBits)
{
    std::vector<DisplayMode> modes = {{640, 480, 8, 60},   {1024, 768, 24, 60}, {1024, 768, 16, 60},
                                      {800, 600, 32, 60},  {1024, 768, 15, 60}};
    EXPECT_EQ(MatchDisplayMode(modes, 1024, 768, 32), 16);
    EXPECT_EQ(MatchDisplayMode(modes, 1024, 768, 24), 24);
    EXPECT_EQ(MatchDisplayMode(modes, 1024, 768, 15), 15);
    EXPECT_EQ(MatchDisplayMode(modes, 800, 600, 16), 32);
    EXPECT_EQ(MatchDisplayMode(modes, 640, 480, 8), 0);
    EXPECT_EQ(MatchDisplayMode({{1024, 768, 24, 60}, {1024, 768, 15, 60}}, 1024, 768, 32), 24);
}

TEST(SelectDeviceGuid, WalksTheDriversWithAGuid)
{
    // The primary driver keeps its default GUID, which counts as having none.
    DisplayDriverInfo primary, a, b;
    a.guid.words = {1, 2, 3, 4};
    b.guid.words = {5, 6, 7, 8};
    std::vector<DisplayDriverInfo> drivers = {primary, a, b};
    DisplayGuid out;
    // The index is a position in the whole list, not a count of drivers with a GUID: 1 gives a,
    // which stands second.
    ASSERT_TRUE(SelectDeviceGuid(drivers, 1, out));
    EXPECT_EQ(out, a.guid);
    ASSERT_TRUE(SelectDeviceGuid(drivers, 2, out));
    EXPECT_EQ(out, b.guid);
    EXPECT_FALSE(SelectDeviceGuid(drivers, 3, out));
    ASSERT_TRUE(SelectDeviceGuid({a, primary, primary}, 0, out));
    // Position 1 has no GUID and no driver with one follows, so the walk ends.
    EXPECT_FALSE(SelectDeviceGuid({a, primary, primary}, 1, out));
}

TEST_F(CDisplayTest, SmallVideoMemorySetsASixteenBitMode)
{
    // 8u << 20 is 8 MiB. The request below asks for 32 bits, yet both the mode and the back buffer
    // come out at 16.
    hardware->SetVideoMemory(8u << 20);
    ASSERT_EQ(display.CreateFullScreenDisplay(nullptr, 640, 480, 32, CDisplay::kFlagAlways), kDisplayOk);
    EXPECT_TRUE(LogHas("Created screen at 16 bpp."));
    EXPECT_EQ(hardware->CurrentMode().bitsPerPixel, 16);
    EXPECT_EQ(display.GetBackBuffer()->GetDesc().format.bitCount, 16u);
    EXPECT_FALSE(display.IsWindowed());
    EXPECT_EQ(display.GetWindowRect(), TRect(0, 0, 640, 480));
}

TEST_F(CDisplayTest, FailedActiveDriverFallsBackToTheNextGuid)
{
    DisplayDriverInfo second;
    second.guid.words = {9, 9, 9, 9};
    hardware->Drivers().push_back(second);
    // The last argument is how many calls fail. One fault hits the active driver, and the attempt
    // with the second GUID then succeeds, which leaves a single error in the log.
    hardware->Faults().Inject(DisplayCall::kCreateDriver, kErrGeneric, 1);
    EXPECT_EQ(display.CreateFullScreenDisplay(nullptr, 800, 600, 32, CDisplay::kFlagAlways), kDisplayOk);
    EXPECT_EQ(CountInLog("DX Error"), 1);
    EXPECT_TRUE(LogHas("DX Error:  (0x80004005), File .\\ddutil, Line "));
    EXPECT_TRUE(display.GetBackBuffer());
}

TEST_F(CDisplayTest, WalkThatRunsOutShowsItsBoxOnlyBeforeTheFirstSuccess)
{
    DisplayDriverInfo a, b;
    a.guid.words = {1, 1, 1, 1};
    b.guid.words = {2, 2, 2, 2};
    hardware->Drivers().push_back(a);
    hardware->Drivers().push_back(b);
    // Three faults cover the whole walk: the active driver, then a, then b. They are used up by
    // it, so the next creation works.
    hardware->Faults().Inject(DisplayCall::kCreateDriver, kErrGeneric, 3);
    EXPECT_EQ(display.CreateFullScreenDisplay(nullptr, 800, 600, 32, CDisplay::kFlagAlways), kErrGeneric);
    EXPECT_EQ(CountInLog("DX Error"), 3);
    EXPECT_TRUE(LogHas("Failed to create a DirectDraw device after trying all GUIDs"));
    ASSERT_EQ(environment.boxes.size(), 1u);
    // rfind with a start of 0 can match only at the beginning, so this checks how the text starts.
    EXPECT_EQ(environment.boxes[0].rfind("Error: Sorry, but this product isn't compatible with your display.", 0), 0u);

    ASSERT_EQ(display.CreateFullScreenDisplay(nullptr, 800, 600, 32, CDisplay::kFlagAlways), kDisplayOk);
    // The walk fails three times again, but this display has succeeded once, so the error is
    // returned without a second box.
    hardware->Faults().Inject(DisplayCall::kSetDisplayMode, kErrGeneric, 3);
    EXPECT_EQ(display.CreateFullScreenDisplay(nullptr, 800, 600, 32, CDisplay::kFlagAlways), kErrGeneric);
    EXPECT_EQ(environment.boxes.size(), 1u);
}

TEST_F(CDisplayTest, UnsupportedModeIsLoggedWithTheWantedDepth)
{
    // The caller gets the general error, while the log keeps the more exact code of the mode
    // failure.
    EXPECT_EQ(display.CreateFullScreenDisplay(nullptr, 700, 500, 32, CDisplay::kFlagAlways), kErrGeneric);
    EXPECT_TRUE(LogHas("Failed to create screen at 32 bpp."));
    EXPECT_TRUE(LogHas("DX Error:  (0x8876024e), File .\\ddutil, Line "));
}

TEST_F(CDisplayTest, AntialiasedFrontBufferIsRetriedWithout)
{
    // Only the first attempt, with the alpha channel, fails. The retry succeeds, so no "DX Error"
    // line may be logged.
    hardware->Faults().Inject(DisplayCall::kCreatePrimary, kErrUnsupported, 1);
    EXPECT_EQ(display.CreateFullScreenDisplay(nullptr, 640, 480, 32, CDisplay::kFlagAntialias), kDisplayOk);
    EXPECT_TRUE(LogHas("FAILED to create front buffer with DDSCAPS2_ENABLEALPHACHANNEL"));
    EXPECT_FALSE(LogHas("DX Error"));
}

TEST_F(CDisplayTest, PresentOfLostSurfacesRestoresThem)
{
    ASSERT_EQ(display.CreateFullScreenDisplay(nullptr, 640, 480, 32, CDisplay::kFlagAlways), kDisplayOk);
    hardware->LoseSurfaces();
    // The surfaces are restored, but the loss is still returned because this frame was not shown;
    // the caller has to present again.
    EXPECT_EQ(display.Present(), kErrSurfaceLost);
    EXPECT_EQ(display.GetFrontBuffer()->IsLost(), kDisplayOk);
    EXPECT_EQ(display.GetBackBuffer()->IsLost(), kDisplayOk);
    EXPECT_EQ(display.Present(), kDisplayOk);
    // A flip that reports it is still drawing is repeated inside Present: two refusals, then
    // success on the third try.
    hardware->Faults().Inject(DisplayCall::kFlip, kErrWasStillDrawing, 2);
    EXPECT_EQ(display.Present(), kDisplayOk);
    CDisplay empty;
    EXPECT_EQ(empty.Present(), kErrPointer);
}

TEST_F(CDisplayTest, WindowedDisplayCopiesToTheWindowsArea)
{
    environment.SetClientSize(48, 32);
    // A made-up handle that is only compared, to show that the clipper received the window passed
    // in.
    DisplayWindow clip = reinterpret_cast<DisplayWindow>(0x1234);
    ASSERT_EQ(display.CreateWindowedDisplay(nullptr, clip, 48, 32, false, CDisplay::kFlagAlways), kDisplayOk);
    EXPECT_TRUE(display.IsWindowed());
    EXPECT_EQ(display.GetFrontBuffer()->Clipper()->Window(), clip);
    EXPECT_EQ(display.GetWindowRect(), TRect(0, 0, 48, 32));
    BltEffects red;
    red.fillValue = 0xFF0000;
    display.GetBackBuffer()->Blt(nullptr, nullptr, nullptr, kBltColorFill, &red);
    EXPECT_EQ(display.Present(), kDisplayOk);
    ASSERT_EQ(presenter->Width(), 48);
    // The bottom right pixel of the 48 by 32 area. The fill value has no alpha, and the presented
    // pixel comes out opaque.
    EXPECT_EQ(presenter->At(47, 31), 0xFFFF0000u);
    // A driver that cannot be made gives its own result; a refused cooperative level gives E_FAIL.
    hardware->Faults().Inject(DisplayCall::kCreateDriver, kErrOutOfMemory, 1);
    EXPECT_EQ(display.CreateWindowedDisplay(nullptr, nullptr, 48, 32, false, 0), kErrOutOfMemory);
    hardware->Faults().Inject(DisplayCall::kSetCooperativeLevel, kErrWrongMode, 1);
    EXPECT_EQ(display.CreateWindowedDisplay(nullptr, nullptr, 48, 32, false, 0), kErrGeneric);
}

TEST_F(CDisplayTest, OffscreenSurfacesNeedADriverAndAnOutLocation)
{
    // Starts as a pointer that is not null, so the later check for null proves that a refused call
    // cleared it.
    CDisplaySurface* surface = reinterpret_cast<CDisplaySurface*>(1);
    EXPECT_EQ(display.CreateOffscreenSurface(&surface, 8, 8, nullptr, nullptr), kErrPointer);
    ASSERT_EQ(display.CreateWindowedDisplay(nullptr, nullptr, 16, 16, false, 0), kDisplayOk);
    EXPECT_EQ(display.CreateOffscreenSurface(nullptr, 8, 8, nullptr, nullptr), kErrInvalidArg);
    EXPECT_EQ(display.CreateOffscreenSurface(&surface, 0, 8, nullptr, nullptr), kErrInvalidArg);
    EXPECT_EQ(surface, nullptr);
    ASSERT_EQ(display.CreateOffscreenSurface(&surface, 8, 4, nullptr, nullptr), kDisplayOk);
    EXPECT_EQ(surface->mDesc.width, 8);
    // Other capability bits may be set too, so only the off-screen bit is compared.
    EXPECT_EQ(surface->mDesc.caps & kSurfaceOffscreen, uint32_t(kSurfaceOffscreen));
    // The caller owns the surface and must delete it; here that happens while the display still
    // exists.
    delete surface;
}

}  // namespace
