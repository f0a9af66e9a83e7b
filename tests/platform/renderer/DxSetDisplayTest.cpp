// Display modes: a completed change and its default device state, the
// early returns, the forced full screen, and the exits inside host windows.
#include "platform/renderer/RendererRig.h"

#include "FakeClock.h"
#include "platform/app/Settings.h"
#include "platform/renderer/TDxTextureData.h"

namespace {

// Follows SetDisplay from a request to a finished display, and through the ways it can return
// early, force the full screen, reconfigure for low memory or end the process. The fixture's
// desktop has room for the windows asked for, so tests of forced modes replace it or take the
// memory path. Set() leaves force off by default; without it a repeated mode or an inactive
// program makes the call return with the device unchanged. The environment records exits, boxes
// and sleeps instead of carrying them out, so a test can go on after an exit.
class SetDisplayTest : public RendererTest {
protected:
    SetDisplayTest() { hardware->SetDesktop({1280, 1024, 32, -1, 60}); }
    void Set(int width, int height, bool fullScreen, bool force = false)
    {
        Handler().SetDisplay(width, height, fullScreen, force, false, false);
    }
};

TEST_F(SetDisplayTest, CompletedChangeGivesTheDeviceItsDefaultState)
{
    Set(320, 200, false);
    const TDxDisplayState& s = State();
    ASSERT_TRUE(s.mReady);
    ASSERT_TRUE(s.mDevice);
    EXPECT_EQ(s.mBackBuffer, s.mCurrentTarget);
    EXPECT_EQ(s.mBackBuffer->Width(), 320);
    for (const TRect& rect : {s.mViewport, s.mScreenRect, s.mClipRect, s.mSavedTargetRect})
        EXPECT_EQ(rect, TRect(0, 0, 320, 200));
    EXPECT_EQ(s.mDisplayBitDepth, 32);
    EXPECT_FALSE(s.mFullScreen);
    EXPECT_EQ(GetSetting("dxbroken", ""), "0");
    EXPECT_EQ(GetSetting("monitorfrequency", ""), "60");
    EXPECT_EQ(environment.shownFullScreen, std::vector<bool>{false});
    EXPECT_GT(environment.invalidations, 0);

    RenderDevice& d = *s.mDevice;
    struct Expected {
        RenderState state;
        uint32_t value;
    };
    // Read back from the device rather than from the state. With kCompareGreaterEqual and a
    // reference of 1, a pixel of alpha 0 is dropped and one of alpha 1 out of 255 passes; the
    // blend factors then weigh source and screen by alpha and 1 - alpha, so white at half alpha
    // over black gives mid grey.
    const Expected states[] = {
        {RenderState::kAmbient, 0xFFFFFFFFu},
        {RenderState::kZEnable, 1},
        {RenderState::kZWriteEnable, 1},
        {RenderState::kColorVertex, 1},
        {RenderState::kLighting, 1},
        {RenderState::kNormalizeNormals, 1},
        {RenderState::kDiffuseMaterialSource, kMaterialFromMaterial},
        {RenderState::kSpecularMaterialSource, kMaterialFromMaterial},
        {RenderState::kSrcBlend, kBlendSrcAlpha},
        {RenderState::kDestBlend, kBlendInvSrcAlpha},
        {RenderState::kAlphaBlendEnable, 1},
        {RenderState::kAlphaTestEnable, 1},
        {RenderState::kAlphaRef, 1},
        {RenderState::kAlphaFunc, kCompareGreaterEqual},
        {RenderState::kShadeMode, kShadeGouraud},
    };
    for (const Expected& e : states)
        EXPECT_EQ(d.GetRenderState(e.state), e.value) << int(e.state);
    EXPECT_EQ(d.GetTextureStageState(StageState::kMinFilter), uint32_t(kFilterLinear));
    EXPECT_EQ(d.GetTextureStageState(StageState::kColorOp), uint32_t(kOpModulate));
    EXPECT_EQ(d.GetTextureStageState(StageState::kAlphaArg2), uint32_t(kArgCurrent));
    EXPECT_EQ(d.GetMaterial().ambient.r, 0.5f);
    EXPECT_EQ(d.GetMaterial().emissive.a, 1.0f);
    EXPECT_EQ(d.GetMaterial().power, 1.0f);
    // The first display gives the platform its default cursor, later ones do not.
    EXPECT_EQ(environment.cursorSets, 1);
    Set(320, 200, false, true);
    EXPECT_EQ(environment.cursorSets, 1);
}

TEST_F(SetDisplayTest, RepeatedModeIsLeftAloneUnlessForced)
{
    Set(320, 200, false);
    std::shared_ptr<RenderDevice> device = State().mDevice;
    Set(320, 200, false);
    EXPECT_EQ(State().mDevice, device);
    EXPECT_FALSE(State().mReady) << "every call starts by clearing readiness";
    Set(320, 200, false, true);
    EXPECT_NE(State().mDevice, device);
    EXPECT_TRUE(State().mReady);
}

TEST_F(SetDisplayTest, FullScreenChangesTheDisplayMode)
{
    Set(800, 600, true);
    ASSERT_TRUE(State().mReady);
    EXPECT_TRUE(State().mFullScreen);
    EXPECT_TRUE(State().mWasFullScreen);
    EXPECT_EQ(hardware->CurrentMode(), (DisplayMode{800, 600, 32, 60}));
    EXPECT_TRUE(Handler().ToggleFullScreen(false));
    EXPECT_FALSE(State().mFullScreen);
    EXPECT_EQ(hardware->CurrentMode().width, 1280);
}

TEST_F(SetDisplayTest, EarlyReturnsChangeNothing)
{
    environment.minimized = true;
    // Force does not get past a minimized window: the call waits 100 ms and returns. It does get
    // past an inactive program, as the third call shows.
    Set(320, 200, false, true);
    EXPECT_FALSE(State().mDevice);
    EXPECT_EQ(environment.sleeps, std::vector<uint32_t>{100});
    environment.minimized = false;
    environment.active = false;
    Set(320, 200, false);
    EXPECT_FALSE(State().mDevice);
    Set(320, 200, false, true);
    EXPECT_TRUE(State().mDevice);
    // Set by hand to look like a call already running; the nested one sleeps 50 ms and returns, so
    // the width stays 320.
    State().mInSetDisplay = true;
    Set(640, 480, false, true);
    EXPECT_EQ(State().mScreenRect.Width(), 320);
    EXPECT_EQ(environment.sleeps.back(), 50u);
}

TEST_F(SetDisplayTest, WindowsThatCannotWorkBecomeTheFullScreen)
{
    struct Case {
        DesktopInfo desktop;
        const char* line;
    };
    const Case cases[] = {
        {{1280, 1024, 32, 256, 60}, "SetDisplay Forcing Fullscreen (PALLETTED)"},
        {{800, 600, 32, -1, 60}, "SetDisplay Forcing Fullscreen (SMALL)"},
    };
    for (const Case& c : cases) {
        TRenderer::DestroyInstance();
        hardware->SetDesktop(c.desktop);
        Handler().ReadDesktopMetrics();
        // On the 1280x1024 desktop the window would fit, so the 256 colours are the sole reason;
        // on the other one it is the size, 1024 against 800. Both are decided without a box.
        Set(1024, 768, false);
        EXPECT_TRUE(LogHas(c.line));
        EXPECT_TRUE(State().mReady) << c.line;
        EXPECT_TRUE(State().mFullScreen) << c.line;
        EXPECT_TRUE(environment.boxes.empty());
    }
}

TEST_F(SetDisplayTest, AntialiasRequestIsDroppedWhenCreationFailsWithIt)
{
    Handler().SetOption("hint_antialias", "1");
    Handler().SetOption("antialias", "1");
    // The first primary surface fails, the change tries again without antialiasing, and the count
    // of 1 lets that attempt through.
    hardware->Faults().Inject(DisplayCall::kCreatePrimary, kErrUnsupported, 1);
    Set(320, 200, false);
    EXPECT_TRUE(State().mReady);
    EXPECT_EQ(Renderer().GetOption("hint_antialias"), "0");
    EXPECT_EQ(Renderer().GetOption("antialias"), "0");
}

TEST_F(SetDisplayTest, LowVideoMemoryReconfiguresToSixteenBitFullScreen)
{
    Set(640, 480, false);
    State().mDxBroken = false;
    Handler().OutOfVideoMemory();
    Set(640, 480, false, true);
    EXPECT_TRUE(LogHas("SetDisplay Forcing Fullscreen (MEMORY)"));
    ASSERT_EQ(environment.boxes.size(), 1u);
    EXPECT_EQ(environment.boxes[0].rfind("Reconfiguring: Your video card doesn't have enough memory", 0), 0u);
    EXPECT_TRUE(State().mReady);
    EXPECT_TRUE(State().mFullScreen);
    EXPECT_EQ(State().mDisplayBitDepth, 16);
    EXPECT_EQ(State().mBackBuffer->GetDesc().format.bitCount, 16u);
    // There is no way back to a window on a display reconfigured for low memory, and the change
    // after this one shows no further box.
    EXPECT_FALSE(Handler().ToggleFullScreen(false));
    Set(640, 480, true, true);
    EXPECT_EQ(environment.boxes.size(), 1u);
}

TEST_F(SetDisplayTest, SixteenBitDisplayDrawsAndCopiesBackThroughLocks)
{
    Handler().OutOfVideoMemory();
    State().mLowMemoryVideo = true;
    Set(640, 480, true, true);
    ASSERT_EQ(State().mDisplayBitDepth, 16);
    Renderer().PushClipRect(TRect(0, 0, 640, 480));
    // Without alpha a texture on a 16-bit screen is 5-6-5 as well.
    TTextureRef target = TTexture::Create(8, 8, false);
    // No count, so getting a device context keeps failing and the copy back has to read the pixels
    // through a lock.
    hardware->Faults().Inject(DisplayCall::kGetDc, kErrCantCreateDc);
    ASSERT_TRUE(Renderer().BeginRenderTarget(target, 0));
    Renderer().Begin2d();
    Renderer().FillRect(TRect(0, 0, 8, 8), TColor(1.0f, 1.0f, 1.0f, 1.0f));
    Renderer().End2d();
    Renderer().EndRenderTarget();
    TColor32* texels;
    int pitch;
    // White is 31, 63, 31 in 5-6-5: 31 << 3 = 248 (F8) for red and blue, 63 << 2 = 252 (FC) for
    // green, and alpha is FF.
    ASSERT_TRUE(target->Lock(&texels, &pitch));
    // 5-6-5 white: each field's top bit on bit 7, the low bits left empty.
    EXPECT_EQ(uint32_t(texels[0]), 0xFFF8FCF8u);
    target->Unlock();
}

TEST_F(SetDisplayTest, HostWindowProblemsEndTheProcess)
{
    FakeClock clock(100000);
    environment.embedded = true;
    environment.externalParent = true;
    environment.parentAlive = false;
    Set(320, 200, false, true);
    EXPECT_TRUE(LogHas("Error: mExternalWindowParent is lost, exiting!"));
    EXPECT_EQ(environment.exits, std::vector<int>{-1});
    EXPECT_TRUE(environment.boxes.empty());
    EXPECT_FALSE(State().mDevice);

    environment.parentAlive = true;
    environment.exits.clear();
    hardware->SetDesktop({640, 480, 32, -1, 60});
    Handler().ReadDesktopMetrics();
    // 1024x768 does not fit on 640x480. Outside a host this would force the full screen; inside
    // one the box is shown and the process ends.
    Set(1024, 768, false, true);
    EXPECT_EQ(environment.exits, std::vector<int>{-1});
    ASSERT_EQ(environment.boxes.size(), 1u);
    EXPECT_EQ(environment.boxes[0], "Error: You cannot run this application at your current screen resolution. Change "
                                    "your display settings and run again.");
}

TEST_F(SetDisplayTest, InsideAHostTheFirstDisplayIsMadeAtOnceAndABrokenOneWaitsASecond)
{
    FakeClock clock(200);  // start-up: less than a second of platform time has passed
    environment.embedded = true;
    environment.externalParent = true;
    // Counted from a failure time of 0, a wait of one second would still be running at 200 ms;
    // with no broken display behind it, the first change must not wait.
    Set(320, 200, false, true);
    ASSERT_TRUE(State().mDevice);

    // The second starts here, at 200: the call at 700 is 500 ms in and returns, the one at 1300 is
    // 1100 ms in and goes through.
    Handler().SetDxBroken();
    clock.Advance(500);
    Set(640, 480, false, true);
    EXPECT_EQ(State().mScreenRect.Width(), 320);
    clock.Advance(600);
    Set(640, 480, false, true);
    EXPECT_EQ(State().mScreenRect.Width(), 640);
}

TEST_F(SetDisplayTest, LowMemoryInAHostedPageEndsTheProcess)
{
    environment.hostedPage = true;
    // In a hosted page a lack of memory does not lead to the 16-bit full screen that a plain
    // window gets; the box is shown and the process exits.
    State().mLowMemoryVideo = true;
    Set(320, 200, false, true);
    EXPECT_EQ(environment.exits, std::vector<int>{-1});
    ASSERT_EQ(environment.boxes.size(), 1u);
    EXPECT_NE(environment.boxes[0].find("(out of memory)"), std::string::npos);
}

TEST_F(SetDisplayTest, FailedCreationFlagsTheDisplayAsBroken)
{
    // Behind another window there is no fall-back: the recovery tries later.
    environment.foreground = false;
    hardware->Faults().Inject(DisplayCall::kCreateDevice, kErrGeneric, 1);
    Set(320, 200, false);
    EXPECT_FALSE(State().mReady);
    EXPECT_TRUE(State().mDxBroken);
    EXPECT_EQ(GetSetting("dxbroken", ""), "1");
    EXPECT_FALSE(Renderer().BeginDraw(false));
}

TEST_F(SetDisplayTest, DesktopOfSixteenColoursIsFatal)
{
    hardware->SetDesktop({1280, 1024, 32, 16, 60});
    // Fewer than 256 colours rule out the full screen as well as a window, so there is no
    // fall-back. The state stays fatal: the next call records a second exit.
    Set(640, 480, true);
    EXPECT_TRUE(State().mFatal);
    EXPECT_EQ(environment.exits, std::vector<int>{-1});
    ASSERT_EQ(environment.boxes.size(), 1u);
    EXPECT_NE(environment.boxes[0].find("256 color mode or higher"), std::string::npos);
    Set(640, 480, true, true);
    EXPECT_EQ(environment.exits, (std::vector<int>{-1, -1}));
}

TEST_F(SetDisplayTest, EveryModeChangeForgetsTheAlphaTextureFormat)
{
    Set(320, 200, false);
    FindAlphaTextureFormat(State().mDevice, 32);
    ASSERT_TRUE(CachedAlphaTextureFormat(32, State().mDevice));
    Set(640, 480, false);
    // Asked with the device of the new mode: a format found for the old device must not be used
    // with the new one.
    EXPECT_FALSE(CachedAlphaTextureFormat(32, State().mDevice));
}

TEST_F(SetDisplayTest, TexturesSurviveAModeChange)
{
    Set(320, 200, false);
    TTextureRef texture = SolidTexture(4, 4, 0xFFFFFFFFu);
    // A new size counts as another mode, so no force is needed. The texture object stays valid and
    // can be locked, but its device data is new.
    Set(640, 480, false);
    TColor32* texels;
    int pitch;
    ASSERT_TRUE(texture->Lock(&texels, &pitch));
    // A texture made by size comes back cleared: what was drawn into it is lost.
    EXPECT_EQ(uint32_t(texels[0]), 0u);
    texture->Unlock();
}

}  // namespace
