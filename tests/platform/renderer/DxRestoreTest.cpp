// Device loss and restore: an established display gets its surfaces back in
// place, a young or changed one is built again, and a device that cannot be
// used now is waited for.
#include "platform/renderer/RendererRig.h"

#include "platform/app/Settings.h"
#include "platform/renderer/TDxTextureData.h"

namespace {

// Takes the surfaces away from a working display and checks which way Restore goes: surfaces
// restored in place, the display built again through SetDisplay, or just a flag and a wait.
// OpenWithFrames sets the age that decides between the first two, with three frames as the border;
// LoseDevice comes after it, so that a failed BeginDraw has flagged the loss before Restore runs.
// Tests hold the old device and compare it with mDevice afterwards: a different pointer means a
// rebuild. Because the old one is held, the new device cannot reuse its address.
class RestoreTest : public RendererTest {
protected:
    RestoreTest() { hardware->SetDesktop({1280, 1024, 32, -1, 60}); }

    // A display of a size that full screens have too, that has begun `frames` frames.
    void OpenWithFrames(int frames, bool fullScreen = false)
    {
        Handler().SetDisplay(640, 480, fullScreen, true, false, false);
        ASSERT_TRUE(State().mReady);
        ASSERT_EQ(State().mFullScreen, fullScreen);
        Renderer().PushClipRect(TRect(0, 0, 640, 480));
        for (int i = 0; i < frames; ++i)
            Frame2d([] {});
        // Empty frames count too, and SetDisplay starts the count at 0, so the number is exact and
        // a test can aim at either side of the border.
        ASSERT_EQ(State().mFramesSinceReset, frames);
    }

    // Loses every surface; the next frame finds out and flags the display.
    void LoseDevice()
    {
        hardware->LoseSurfaces();
        // Losing the surfaces changes nothing in the state; this failed BeginDraw notices it, and
        // does not count as a frame, as the logged counts below show.
        EXPECT_FALSE(Renderer().BeginDraw(false));
        EXPECT_TRUE(State().mDxBroken);
    }

    // The cast is unchecked, so the texture must have device data of this renderer. The returned
    // reference keeps the old surface alive, so a rebuilt one cannot have the same address.
    static std::shared_ptr<DisplaySurface> SurfaceOf(const TTextureRef& texture)
    {
        return static_cast<TDxTextureData*>(texture->GetData())->GetSurface();
    }
};

TEST_F(RestoreTest, LossAfterThreeFramesIsRestoredInPlace)
{
    OpenWithFrames(3);
    std::shared_ptr<RenderDevice> device = State().mDevice;
    TTextureRef texture = SolidTexture(8, 8, 0xFF00FF00u);
    std::shared_ptr<DisplaySurface> before = SurfaceOf(texture);
    int invalidations = environment.invalidations;
    LoseDevice();
    Handler().Restore();

    EXPECT_EQ(State().mDevice, device) << "no display mode is set again";
    EXPECT_FALSE(State().mDxBroken);
    EXPECT_EQ(GetSetting("dxbroken", ""), "0");
    // A restored display is young again: a second loss before three more frames would lead to a
    // rebuild.
    EXPECT_EQ(State().mFramesSinceReset, 0);
    EXPECT_FALSE(State().mInRestore);
    EXPECT_FALSE(LogHas("Calling SetDisplay"));
    ASSERT_TRUE(SurfaceOf(texture));
    EXPECT_NE(SurfaceOf(texture), before) << "the texture's device data was rebuilt";
    EXPECT_GE(environment.invalidations, invalidations + 2) << "the assets' restore and the restore itself";
    ASSERT_TRUE(Renderer().BeginDraw(false));
    Renderer().Begin2d();
    Renderer().FillRect(TRect(0, 0, 4, 4), TColor(1.0f, 0.0f, 0.0f, 1.0f));
    Renderer().End2d();
    Renderer().EndDraw(true);
    EXPECT_EQ(Rgb(1, 1), 0xFF0000u);
}

TEST_F(RestoreTest, LossWithinTheFirstFramesRebuildsTheDisplay)
{
    for (int frames : {0, 1, 2}) {
        TRenderer::DestroyInstance();
        OpenWithFrames(frames);
        std::shared_ptr<RenderDevice> device = State().mDevice;
        LoseDevice();
        Handler().Restore();
        EXPECT_TRUE(LogHas("TPlatformData::Restore: Working count too small (" + std::to_string(frames) +
                           "). Calling SetDisplay()"));
        EXPECT_NE(State().mDevice, device) << frames;
        EXPECT_TRUE(State().mReady) << frames;
        EXPECT_EQ(State().mScreenRect, TRect(0, 0, 640, 480));
        EXPECT_FALSE(State().mFullScreen);
        EXPECT_FALSE(State().mDxBroken);
    }
}

TEST_F(RestoreTest, DeactivationMakesTheNextRestoreARebuild)
{
    OpenWithFrames(5, true);
    // Five frames would allow a restore in place; setting the count back to 0 is what forces the
    // rebuild.
    Handler().ResetFrameCount();
    std::shared_ptr<RenderDevice> device = State().mDevice;
    LoseDevice();
    Handler().Restore();
    EXPECT_TRUE(LogHas("Working count too small (0)"));
    EXPECT_NE(State().mDevice, device);
    EXPECT_TRUE(State().mFullScreen);
    EXPECT_EQ(hardware->CurrentMode().width, 640);
}

TEST_F(RestoreTest, YoungDisplayOfAnInactiveProgramIsOnlyFlagged)
{
    OpenWithFrames(1);
    std::shared_ptr<RenderDevice> device = State().mDevice;
    LoseDevice();
    // One frame would otherwise mean a rebuild, but an inactive program puts it off and keeps the
    // broken flag.
    environment.active = false;
    Handler().Restore();
    EXPECT_EQ(State().mDevice, device);
    EXPECT_TRUE(State().mDxBroken);
    EXPECT_FALSE(LogHas("Calling SetDisplay"));
}

TEST_F(RestoreTest, DesktopModeChangeUnderAWindowRebuildsAtTheSameSize)
{
    OpenWithFrames(4);
    std::shared_ptr<RenderDevice> device = State().mDevice;
    std::string log = LogText();
    hardware->SetDesktop({1600, 1200, 32, -1, 60});
    // No surfaces were lost here; BeginDraw fails because of the new desktop mode, and with four
    // frames the rebuild cannot come from the count.
    EXPECT_FALSE(Renderer().BeginDraw(false));
    Handler().Restore();
    EXPECT_NE(State().mDevice, device);
    EXPECT_TRUE(State().mReady);
    EXPECT_EQ(State().mScreenRect, TRect(0, 0, 640, 480));
    EXPECT_TRUE(environment.sleeps.empty());
    EXPECT_EQ(LogText().find("Restore:", log.size()), std::string::npos) << "nothing is logged";
}

TEST_F(RestoreTest, RestoreAllSurfacesFailuresRebuild)
{
    struct Case {
        DisplayResult result;
        const char* line;
    };
    const Case cases[] = {
        {kErrWrongMode, "Restore: RestoreAllSurfaces resulted in DDERR_WRONGMODE. Calling SetDisplay."},
        // The text ends with a line feed of its own; the log writes CR LF.
        {kErrGeneric, "RestoreAllSurfaces failed!\r\n\r\n"},
    };
    for (const Case& c : cases) {
        TRenderer::DestroyInstance();
        OpenWithFrames(3);
        std::shared_ptr<RenderDevice> device = State().mDevice;
        LoseDevice();
        // Needs a display of three frames, since a younger one would be rebuilt for its count and
        // hide the reason tested here.
        hardware->Faults().Inject(DisplayCall::kRestoreAllSurfaces, c.result, 1);
        Handler().Restore();
        EXPECT_TRUE(LogHas(c.line)) << c.line;
        EXPECT_NE(State().mDevice, device);
        EXPECT_TRUE(State().mReady);
    }
    EXPECT_TRUE(LogHas("DX Error:  (0x80004005)"));
}

TEST_F(RestoreTest, OutOfVideoMemoryOnRestoreReconfiguresTheDisplay)
{
    OpenWithFrames(3);
    LoseDevice();
    hardware->Faults().Inject(DisplayCall::kRestoreAllSurfaces, kErrOutOfVideoMemory, 1);
    // The window comes back as a 16-bit full screen with one box: running out of memory here does
    // not lead back to the same mode.
    Handler().Restore();
    EXPECT_TRUE(LogHas("OutOfVideoMemory triggered!"));
    ASSERT_EQ(environment.boxes.size(), 1u);
    EXPECT_EQ(environment.boxes[0].rfind("Reconfiguring: ", 0), 0u);
    EXPECT_TRUE(State().mReady);
    EXPECT_TRUE(State().mFullScreen);
    EXPECT_EQ(State().mDisplayBitDepth, 16);
}

TEST_F(RestoreTest, ReconfigurationAfterRunningOutOfMemoryIsARebuild)
{
    OpenWithFrames(4);
    // Leaves mDirectDraw null, so Restore builds again even though four frames would allow a
    // restore in place.
    Handler().OutOfVideoMemory();
    Handler().Restore();
    EXPECT_TRUE(LogHas("TPlatformData::Restore: mDirectDraw NULL. Calling SetDisplay()"));
    EXPECT_EQ(environment.boxes.size(), 1u);
    EXPECT_EQ(State().mDisplayBitDepth, 16);
    EXPECT_FALSE(State().mReconfigurePending);
}

TEST_F(RestoreTest, DeviceThatCannotBeUsedNowIsWaitedFor)
{
    struct Case {
        const char* name;
        DisplayResult result;
        bool active;
        std::vector<uint32_t> sleeps;
        bool rebuilt;
    };
    const Case cases[] = {
        {"another program holds the full screen", kErrNoExclusiveMode, true, {100}, false},
        {"any other failure waits five passes", kErrGeneric, true, {100, 100, 100, 100, 100}, false},
        {"an inactive program does not wait", kErrGeneric, false, {}, false},
        {"the full screen is taken back", kErrExclusiveModeAlreadySet, true, {100}, true},
    };
    for (const Case& c : cases) {
        TRenderer::DestroyInstance();
        // The environment outlives DestroyInstance, and the row for an inactive program has
        // cleared this flag.
        environment.active = true;
        OpenWithFrames(3);
        std::shared_ptr<RenderDevice> device = State().mDevice;
        LoseDevice();
        // Leaves just the waits of Restore to compare: 100 ms a pass, with one pass or five
        // depending on the failure and none when inactive.
        environment.sleeps.clear();
        environment.active = c.active;
        hardware->Faults().Inject(DisplayCall::kTestCooperativeLevel, c.result, 1);
        Handler().Restore();
        EXPECT_EQ(environment.sleeps, c.sleeps) << c.name;
        EXPECT_EQ(State().mDevice != device, c.rebuilt) << c.name;
        EXPECT_EQ(State().mDxBroken, !c.rebuilt) << c.name;
        EXPECT_FALSE(State().mInRestore) << c.name;
    }
    EXPECT_TRUE(LogHas("Restore: Test Cooperative level failed. Calling SetDisplay"));
}

TEST_F(RestoreTest, MinimizedProgramWaitsAndChangesNothing)
{
    OpenWithFrames(3);
    TTextureRef texture = SolidTexture(8, 8, 0xFF00FF00u);
    std::shared_ptr<DisplaySurface> surface = SurfaceOf(texture);
    LoseDevice();
    environment.minimized = true;
    Handler().Restore();
    EXPECT_EQ(environment.sleeps, std::vector<uint32_t>{100});
    // A restore in place would have replaced this surface, as the first test shows; its survival
    // means Restore returned before it touched the textures.
    EXPECT_EQ(SurfaceOf(texture), surface) << "not even the assets are released";
    EXPECT_TRUE(State().mDxBroken);
}

TEST_F(RestoreTest, NestedRestoreOnlyFlagsTheDisplay)
{
    OpenWithFrames(3);
    // Stands for a restore already under way. The nested call must not clear the flag on its way
    // out, or a further call would be let in while the first still runs.
    State().mInRestore = true;
    std::shared_ptr<RenderDevice> device = State().mDevice;
    Handler().Restore();
    EXPECT_TRUE(State().mDxBroken);
    EXPECT_TRUE(State().mInRestore) << "the running restore keeps its flag";
    EXPECT_EQ(environment.sleeps, std::vector<uint32_t>{50});
    EXPECT_EQ(State().mDevice, device);
}

TEST_F(RestoreTest, WithoutAnyDisplayThereIsNothingToBuild)
{
    Handler().Restore();
    EXPECT_TRUE(State().mDxBroken);
    EXPECT_FALSE(State().mDevice);
    EXPECT_TRUE(environment.boxes.empty());
    EXPECT_TRUE(environment.quits.empty());
}

TEST_F(RestoreTest, FrameThatLosesItsSceneRestoresAndGoesOn)
{
    OpenWithFrames(3);
    // The loss is reported once, by this call alone. BeginDraw then restores by itself and goes
    // on, so its caller sees success and no broken flag.
    hardware->Faults().Inject(DisplayCall::kBeginScene, kErrSurfaceLost, 1);
    ASSERT_TRUE(Renderer().BeginDraw(false));
    EXPECT_TRUE(LogHas("TRenderer::BeginDraw: DDERR_SURFACELOST on BeginScene"));
    Renderer().EndDraw(false);
    EXPECT_FALSE(State().mDxBroken);
}

}  // namespace
