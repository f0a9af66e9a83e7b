// Frames on the screen and their failures: skipped frames, lost surfaces,
// broken displays, exhausted video memory and the low-memory note.
#include "platform/renderer/RendererRig.h"

#include "FakeClock.h"
#include "core/xml/TXmlNode.h"
#include "platform/app/Settings.h"

namespace {

using FrameTest = RendererTest;

// Runs frames through BeginDraw, drawing and EndDraw while faults are injected at chosen display
// calls, and checks how the renderer answers. It either skips the frame, rebuilds the device
// within the same call, or marks the display broken, which makes later frames fail until a display
// is set up again. The broken mark lives in mDxBroken and in the "dxbroken" setting, which
// outlasts the renderer. Running out of video memory also leaves a note on disk, which a new
// handler reads at its start. The last test covers window placement, a plain calculation.
constexpr const char* kDxErrorPrefix = "DX Error:  (0x";

TEST_F(FrameTest, PresentedFrameReachesThePresenter)
{
    OpenWindow(16, 8);
    // The count is compared with this value, so frames shown while the window opened do not
    // matter.
    int before = presenter->FrameCount();
    Frame2d([&] { Renderer().FillRect(TRect(0, 0, 16, 8), TColor(1.0f, 0.0f, 0.0f, 1.0f)); }, true);
    EXPECT_EQ(presenter->FrameCount(), before + 1);
    ASSERT_EQ(presenter->Width(), 16);
    // The last column and row of the 16 x 8 frame, so the whole rectangle has to have arrived.
    EXPECT_EQ(presenter->At(15, 7), 0xFFFF0000u);
    // A frame ended without presenting shows nothing new.
    Frame2d([] {}, false);
    EXPECT_EQ(presenter->FrameCount(), before + 1);
}

TEST_F(FrameTest, FrameWhileTheFlipIsBusyIsSkipped)
{
    OpenWindow();
    int frames = State().mFramesSinceReset;
    hardware->Faults().Inject(DisplayCall::kFlipStatus, kErrWasStillDrawing, 1);
    EXPECT_FALSE(Renderer().BeginDraw(false));
    // A busy flip is no failure: the frame is not counted and the display is not marked broken, so
    // the next attempt goes through.
    EXPECT_EQ(State().mFramesSinceReset, frames);
    EXPECT_FALSE(State().mDxBroken);
    EXPECT_TRUE(Renderer().BeginDraw(false));
    EXPECT_EQ(State().mFramesSinceReset, frames + 1);
    Renderer().EndDraw(false);
}

TEST_F(FrameTest, EndWithoutBeginDoesNothing)
{
    OpenWindow();
    int before = presenter->FrameCount();
    // The whole log is compared, so an unexpected line of whatever kind would show.
    std::string log = LogText();
    Handler().EndDraw(true);
    EXPECT_EQ(presenter->FrameCount(), before);
    EXPECT_EQ(LogText(), log);
}

TEST_F(FrameTest, LostScreenBreaksTheDisplayOnlyInTheForeground)
{
    for (bool foreground : {false, true}) {
        TRenderer::DestroyInstance();
        // The setting survives the renderer's destruction, so each round resets it before opening
        // the window.
        SetSetting("dxbroken", "0");
        OpenWindow();
        environment.foreground = foreground;
        hardware->LoseSurfaces();
        EXPECT_FALSE(Renderer().BeginDraw(false));
        // In the background the frame is merely skipped, as another program may be holding the
        // screen; in the foreground the loss counts as a break.
        EXPECT_EQ(State().mDxBroken, foreground);
        EXPECT_EQ(GetSetting("dxbroken", ""), foreground ? "1" : "0");
    }
}

TEST_F(FrameTest, BrokenDisplaySkipsFramesUntilADisplayModeWorks)
{
    OpenWindow();
    Handler().SetDxBroken();
    EXPECT_FALSE(Renderer().BeginDraw(false));
    EXPECT_FALSE(Handler().IsReady());
    // Sets the display directly instead of through OpenWindow, which would push a second clip. A
    // mode that works also writes the setting back to 0.
    Handler().SetDisplay(32, 32, false, true, false, false);
    EXPECT_EQ(GetSetting("dxbroken", ""), "0");
    EXPECT_TRUE(Renderer().BeginDraw(false));
    Renderer().EndDraw(false);
}

TEST_F(FrameTest, FailedDrawIsLoggedAndBreaksTheDisplay)
{
    OpenWindow();
    hardware->Faults().Inject(DisplayCall::kDraw, kErrGeneric, 1);
    // The failed draw does not cut the frame short: the 2D block and the scene are still closed,
    // and the refusal comes with the next BeginDraw.
    Frame2d([&] { DrawQuad(Quad(0, 0, 4, 4)); });
    EXPECT_TRUE(LogHas("DX Error:  (0x80004005), File .\\dxdisplayhandler, Line "));
    EXPECT_TRUE(State().mDxBroken);
    EXPECT_EQ(GetSetting("dxbroken", ""), "1");
    EXPECT_FALSE(Renderer().BeginDraw(false));
}

TEST_F(FrameTest, LostSceneAtTheStartIsLoggedAndTheDisplayRebuilt)
{
    OpenWindow();
    // Holding the old device keeps its address in use, so a different pointer afterwards proves
    // that a new device was made.
    std::shared_ptr<RenderDevice> before = State().mDevice;
    hardware->Faults().Inject(DisplayCall::kBeginScene, kErrSurfaceLost, 1);
    // One call covers the failure, the rebuild and a second start of the scene, so the caller sees
    // an ordinary frame.
    EXPECT_TRUE(Renderer().BeginDraw(false));
    EXPECT_TRUE(LogHas("TRenderer::BeginDraw: DDERR_SURFACELOST on BeginScene"));
    EXPECT_NE(State().mDevice, before);
    EXPECT_TRUE(State().mInScene);
    Renderer().EndDraw(false);

    // Lost again while the rebuild fails behind another window (so that
    // there is no fall-back): the frame is skipped and the display broken.
    environment.foreground = false;
    hardware->Faults().Inject(DisplayCall::kBeginScene, kErrSurfaceLost, 1);
    // Two faults work together: the lost scene starts the rebuild, and the failed device creation
    // makes it fail.
    hardware->Faults().Inject(DisplayCall::kCreateDevice, kErrGeneric, 1);
    EXPECT_FALSE(Renderer().BeginDraw(false));
    EXPECT_FALSE(State().mInScene);
    EXPECT_TRUE(State().mDxBroken);
}

TEST_F(FrameTest, RestoreWaitsWhileMinimizedOrInactive)
{
    OpenWindow();
    std::shared_ptr<RenderDevice> before = State().mDevice;
    environment.minimized = true;
    Handler().Restore();
    // Compared as a whole list, so there was one wait of 100 ms and no other before it.
    EXPECT_EQ(environment.sleeps, std::vector<uint32_t>{100});
    environment.minimized = false;
    environment.active = false;
    Handler().Restore();
    EXPECT_EQ(State().mDevice, before);
    EXPECT_TRUE(State().mDxBroken);
    environment.active = true;
    Handler().Restore();
    EXPECT_NE(State().mDevice, before);
    EXPECT_TRUE(Handler().IsReady());
    // Set by hand to stand for a call that arrives while a restore is under way. It marks the
    // display broken and waits 50 ms instead of starting a second rebuild.
    State().mInRestore = true;
    Handler().Restore();
    EXPECT_TRUE(State().mDxBroken);
    EXPECT_EQ(environment.sleeps.back(), 50u);
}

TEST_F(FrameTest, LostOrFailedPresentIsLoggedAndTheDisplayRebuilt)
{
    struct Case {
        DisplayResult result;
        const char* line;
    };
    const Case cases[] = {
        {kErrSurfaceLost, "TPlatform::EndDraw: DDERR_SURFACELOST on UpdateFrame or EndScene"},
        {kErrGeneric, "TPlatform::EndDraw: Unexpected error (see above) on UpdateFrame or EndScene"},
    };
    for (const Case& c : cases) {
        TRenderer::DestroyInstance();
        OpenWindow();
        std::shared_ptr<RenderDevice> before = State().mDevice;
        ASSERT_TRUE(Renderer().BeginDraw(false));
        // Injected after BeginDraw, so the single fault is still there for the blit that presents
        // the frame and is not used up while the window opens.
        hardware->Faults().Inject(DisplayCall::kBlt, c.result, 1);
        Renderer().EndDraw(true);
        EXPECT_TRUE(LogHas(c.line));
        EXPECT_NE(State().mDevice, before);
        EXPECT_TRUE(Handler().IsReady());
    }
    EXPECT_TRUE(LogHas("DX Error:  (0x80004005), File .\\dxdisplayhandler, Line "));
}

TEST_F(FrameTest, SceneEndedTwiceBreaksTheDisplay)
{
    OpenWindow();
    ASSERT_TRUE(Renderer().BeginDraw(false));
    // Ends the scene behind the renderer's back, so the EndScene inside EndDraw fails. Here the
    // display stays broken, unlike after a failed present.
    State().mDevice->EndScene();
    Renderer().EndDraw(true);
    EXPECT_TRUE(State().mDxBroken);
}

TEST_F(FrameTest, OutOfVideoMemoryWhileDrawingWritesTheNoteOnce)
{
    OpenWindow();
    hardware->Faults().Inject(DisplayCall::kDraw, kErrOutOfVideoMemory, 2);
    Frame2d([&] {
        DrawQuad(Quad(0, 0, 4, 4));
        // Cleared by hand, because a broken display would skip the second draw and its fault would
        // not be met. Both draws now run out of memory, and the note may still be written just
        // once.
        State().mDxBroken = false;
        DrawQuad(Quad(0, 0, 4, 4));
    });
    std::string log = LogText();
    EXPECT_NE(log.find("DrawVertices out of video memory"), std::string::npos);
    size_t first = log.find("OutOfVideoMemory triggered!");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find("OutOfVideoMemory triggered!", first + 1), std::string::npos);
    // A draw that runs out of memory has its own log line, so the general error line must be
    // absent.
    EXPECT_EQ(log.find(kDxErrorPrefix), std::string::npos);
    EXPECT_TRUE(State().mLowMemoryVideo);
    EXPECT_TRUE(State().mReconfigurePending);
    EXPECT_EQ(GetSetting("dxbroken", ""), "1");
    TXmlNode note;
    // The note is read back from the file, as a later start would find it.
    ASSERT_TRUE(note.LoadFile("common:display.xml"));
    ASSERT_TRUE(note.FindChild("Settings"));
    EXPECT_EQ(note.FindChild("Settings")->GetAttribute("LowMemoryVideo"), "1");
    EXPECT_EQ(Renderer().GetOption("16bitmode"), "1");
}

TEST_F(FrameTest, OutOfVideoMemoryFromAnyCallReachesTheNote)
{
    OpenWindow();
    hardware->Faults().Inject(DisplayCall::kSetRenderState, kErrOutOfVideoMemory, 1);
    // Setting a render state is enough to get there. Unlike a failed draw, this failure also
    // writes the general error line.
    Renderer().SetCullMode(2);
    EXPECT_TRUE(LogHas("DX Error:  (0x8876017c), File .\\dxdisplayhandler, Line "));
    EXPECT_TRUE(LogHas("OutOfVideoMemory triggered!"));
    EXPECT_TRUE(State().mLowMemoryVideo);
}

TEST_F(FrameTest, LowMemoryNoteIsReadAtStart)
{
    struct Case {
        const char* note;
        bool low;
    };
    // The element's name and the attribute's value both count, and text that does not parse is
    // treated like a missing note.
    const Case cases[] = {
        {"<Settings LowMemoryVideo=\"1\"/>", true},
        {"<Settings LowMemoryVideo=\"0\"/>", false},
        {"<Other LowMemoryVideo=\"1\"/>", false},
        {"not xml at all", false},
    };
    for (const Case& c : cases) {
        // The note is read when the handler is made, so the old one has to go first and the file
        // has to be written before State() makes the new one.
        TRenderer::DestroyInstance();
        // Empties the log, or the line from the first row would still be found in the later rows.
        mTemp.Write("log/logfile.txt", "");
        ConfigureDebugLog((mTemp / "log").c_str());
        mTemp.Write("common/display.xml", c.note);
        EXPECT_EQ(State().mLowMemoryVideo, c.low) << c.note;
        EXPECT_EQ(LogHas("Low memory video card setting enabled!"), c.low) << c.note;
    }
}

TEST_F(FrameTest, NoteIsNotReadInAHostedPage)
{
    // Set before the first call of State(), which makes the handler and would read the note.
    environment.hostedPage = true;
    mTemp.Write("common/display.xml", "<Settings LowMemoryVideo=\"1\"/>");
    EXPECT_FALSE(State().mLowMemoryVideo);
}

TEST_F(FrameTest, ThrottledBreakHappensOncePerQuarterSecond)
{
    FakeClock clock(10000);
    OpenWindow();
    Handler().SetDxBrokenThrottled();
    EXPECT_EQ(State().mBrokenTime, 10000u);
    clock.Advance(100);
    Handler().SetDxBrokenThrottled();
    EXPECT_EQ(State().mBrokenTime, 10000u);
    // 100 + 151 = 251 ms after the first break, just past the quarter second, so the time moves on
    // to 10251. The attempt at 100 ms left it alone.
    clock.Advance(151);
    Handler().SetDxBrokenThrottled();
    EXPECT_EQ(State().mBrokenTime, 10251u);
}

TEST_F(FrameTest, ReadinessNeedsEveryDeviceObject)
{
    EXPECT_FALSE(Handler().IsReadyForCursor());
    OpenWindow();
    EXPECT_TRUE(Handler().IsReady());
    EXPECT_TRUE(Handler().IsReadyForCursor());
    State().mDevice.reset();
    EXPECT_FALSE(Handler().IsReady());
    // The query has a side effect: when IsReady finds the device missing, it marks the display
    // broken itself.
    EXPECT_TRUE(State().mDxBroken);
    EXPECT_FALSE(Handler().IsReadyForCursor());
    Handler().RestoreAssets();
    EXPECT_TRUE(LogHas("RestoreAssets: DX broken"));
}

TEST_F(FrameTest, FlipIsDoneUnlessTheDeviceIsStillDrawing)
{
    EXPECT_FALSE(Handler().IsFlipDone());
    OpenWindow();
    EXPECT_TRUE(Handler().IsFlipDone());
    // The fault is used up by one query, so the second answer below is true again. Before a
    // display exists the answer is false.
    hardware->Faults().Inject(DisplayCall::kBltStatus, kErrWasStillDrawing, 1);
    EXPECT_FALSE(Handler().IsFlipDone());
    EXPECT_TRUE(Handler().IsFlipDone());
}

TEST_F(FrameTest, WaitForFlipSleepsAMillisecondAtATime)
{
    OpenWindow();
    hardware->Faults().Inject(DisplayCall::kFlipStatus, kErrWasStillDrawing, 3);
    Handler().WaitForFlip();
    // Three busy answers give three sleeps of 1 ms; the fourth query succeeds and ends the loop.
    EXPECT_EQ(environment.sleeps, (std::vector<uint32_t>{1, 1, 1}));
}

TEST_F(FrameTest, WindowIsCentredOrKeptOnItsMonitor)
{
    struct Case {
        TRect rect;
        int flags;
        TRect expected;
    };
    const TRect monitor(0, 0, 1280, 1024);
    // Flag 1 centres: (1280 - 1024) / 2 = 128 and (1024 - 768) / 2 = 128. With 0 the window is
    // pushed back inside: a right edge of 1524 is 244 too far, so the left goes from 500 to 256.
    // The last row is 2000 wide, more than the monitor, and stays untouched.
    const Case cases[] = {
        {TRect(0, 0, 1024, 768), 1, TRect(128, 128, 1152, 896)},
        {TRect(500, -20, 1524, 748), 0, TRect(256, 0, 1280, 768)},
        {TRect(-40, 300, 984, 1068), 0, TRect(0, 256, 1024, 1024)},
        {TRect(10, 10, 2010, 20), 1, TRect(10, 10, 2010, 20)},
    };
    for (const Case& c : cases) {
        // The function changes its argument in place, so it gets a copy and the table stays as it
        // is.
        TRect rect = c.rect;
        FitRectOnMonitor(rect, monitor, c.flags);
        EXPECT_EQ(rect, c.expected) << c.rect.left << "," << c.rect.top;
    }
}

}  // namespace
