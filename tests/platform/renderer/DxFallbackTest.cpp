// Display modes that cannot be had as asked: windows forced to the full
// screen, the one fall-back to the other mode with its boxes, the final
// failure, and the failures that only flag the display as broken.
#include "platform/renderer/RendererRig.h"

#include "FakeClock.h"
#include "platform/app/Settings.h"

#include <functional>

namespace {

// Asks SetDisplay for modes that the simulated hardware refuses and checks where the attempt ends:
// in the other mode, in a display flagged as broken, or in a fatal state that quits. A table of
// scenarios drives one parameterised test: desktop, video memory and faults are set up first, a
// single SetDisplay follows, and then state, settings, log, boxes and quits are compared. The
// separate state tests make further calls, because what they check carries over from one mode
// change to the next, such as an earlier full screen or a final failure.
const char kBoxSorry[] = "Error: Sorry, but this product isn't compatible with your display.";
const char kBoxColours[] = "Error: Cannot run in 256 color mode or lower in a window. Switching to full screen.";
const char kBoxSmall[] = "Error: Cannot run in a window when your desktop is set to 800x600 or lower resolution.";
const char kBoxMemory[] = "Error: Cannot run in a window: Insufficient video memory. Switching to full screen.";
const char kBoxBothFailed[] = "Error: Failed to initialize window. Please try running the game again.";
const char kBoxFullScreenFailed[] = "Error: Failed to initialize full screen mode. Your video card is not supported.";
const char kBoxWindowFailed[] = "Error: Failed to initialize windowed mode. Trying full screen.";

// A 1024x768 window fits on this desktop and the -1 marks no palette, so nothing forces the full
// screen here; a scenario that uses it fails through its video memory or its injected fault.
constexpr DesktopInfo kDesktop{1280, 1024, 32, -1, 60};

struct Scenario {
    const char* name;
    DesktopInfo desktop;
    uint64_t videoMemory;   // 0: the machine's default budget
    std::function<void(DisplayHardware&, TestDisplayEnvironment&)> arrange;
    bool fullScreen;        // asked for
    bool quiet;
    // What comes of it.
    bool ready;
    bool endsFullScreen;
    int bits;
    std::vector<const char*> logLines;
    std::vector<const char*> boxes;   // each box's beginning, in order
    bool quit;
};

void Nothing(DisplayHardware&, TestDisplayEnvironment&) {}

// The count of 1 uses the fault up on the first device, so an attempt at the other mode succeeds;
// without a count, as in BothModesFail, the second attempt fails as well.
void DeviceFailsOnce(DisplayHardware& hardware, TestDisplayEnvironment&)
{
    hardware.Faults().Inject(DisplayCall::kCreateDevice, kErrGeneric, 1);
}

// The memory rows rest on sizes: 6u << 20 is 6,291,456 bytes, while a 1280x1024 desktop and a
// 1024x768 back buffer at 32 bits come to 5,242,880 + 3,145,728 = 8,388,608. The rows that force
// the full screen log their reason and show no box, whereas a loud fall-back from a window that
// failed names the cause in one.
const Scenario kScenarios[] = {
    {"WindowOnA256ColourDesktop", {1280, 1024, 32, 256, 60}, 0, Nothing, false, false,
     true, true, 32, {"SetDisplay Forcing Fullscreen (PALLETTED)"}, {}, false},
    {"WindowLargerThanTheDesktop", {800, 600, 32, -1, 60}, 0, Nothing, false, false,
     true, true, 32, {"SetDisplay Forcing Fullscreen (SMALL)"}, {}, false},
    {"FullScreenFailsTheWindowWorks", kDesktop, 0,
     [](DisplayHardware& h, TestDisplayEnvironment&) { h.Faults().Inject(DisplayCall::kSetDisplayMode, kErrGeneric); },
     true, false, true, false, 32,
     {"Failed to create screen at 32 bpp.", "Failed to create a DirectDraw device after trying all GUIDs"},
     {kBoxSorry, kBoxFullScreenFailed}, false},
    {"WindowOutOfVideoMemory", kDesktop, 6u << 20, Nothing, false, false,
     true, true, 16, {"DX Error:  (0x8876017c)"}, {kBoxMemory}, false},
    {"DeviceSeesTooFewColours", kDesktop, 0,
     [](DisplayHardware& h, TestDisplayEnvironment&) {
         // The desktop itself reports 32 bits and no palette, so the shortage shows up only as
         // this code from device creation. The code picks the box: kErrGeneric from the same call
         // brings kBoxWindowFailed instead.
         h.Faults().Inject(DisplayCall::kCreateDevice, kErrDesktopTooFewColours, 1);
     },
     false, false, true, true, 32, {}, {kBoxColours}, false},
    {"ScaledWindowDoesNotFitUnscaled", {800, 600, 32, -1, 60}, 0,
     [](DisplayHardware&, TestDisplayEnvironment& e) { e.SetViewportScale(0.5f); },
     false, false, true, true, 32, {}, {kBoxSmall}, false},
    {"WindowFailsFullScreenWorks", kDesktop, 0, DeviceFailsOnce, false, false,
     true, true, 32, {}, {kBoxWindowFailed}, false},
    {"QuietFallBackShowsNoBox", kDesktop, 0, DeviceFailsOnce, false, true,
     true, true, 32, {}, {}, false},
    {"QuietFallBackForMemoryShowsNoBox", kDesktop, 6u << 20, Nothing, false, true,
     true, true, 16, {}, {}, false},
    {"BothModesFail", kDesktop, 0,
     [](DisplayHardware& h, TestDisplayEnvironment&) { h.Faults().Inject(DisplayCall::kCreateDevice, kErrGeneric); },
     false, false, false, false, 0, {"ERROR FALLBACK FAILED"}, {kBoxWindowFailed, kBoxBothFailed}, true},
    {"FailureWhileInactiveOnlyBreaksTheDisplay", kDesktop, 0,
     [](DisplayHardware& h, TestDisplayEnvironment& e) {
         DeviceFailsOnce(h, e);
         e.active = false;
     },
     false, false, false, false, 0, {"SetDisplay marking DirectX Broken: INACTIVE, BACKGROUND"}, {}, false},
    {"FailureBehindAnotherWindowOnlyBreaksTheDisplay", kDesktop, 0,
     [](DisplayHardware& h, TestDisplayEnvironment& e) {
         DeviceFailsOnce(h, e);
         e.foreground = false;
     },
     true, false, false, false, 0, {"SetDisplay marking DirectX Broken: ACTIVE, FOREGROUND"}, {}, false},
};

class FallbackTest : public RendererTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(FallbackTest, EndsInTheExpectedModeWithItsLinesAndBoxes)
{
    const Scenario& c = GetParam();
    hardware->SetDesktop(c.desktop);
    if (c.videoMemory)
        hardware->SetVideoMemory(c.videoMemory);
    c.arrange(*hardware, environment);
    // Forced, because an unforced call from an inactive program returns before it creates a
    // device, and the inactive row would not reach its fault.
    Handler().SetDisplay(1024, 768, c.fullScreen, true, c.quiet, false);

    const TDxDisplayState& s = State();
    EXPECT_EQ(s.mReady, c.ready);
    // Has to be cleared on failing paths too: a later SetDisplay that finds it set takes itself
    // for a nested call and returns.
    EXPECT_FALSE(s.mInSetDisplay);
    if (c.ready) {
        EXPECT_EQ(s.mFullScreen, c.endsFullScreen);
        EXPECT_EQ(s.mDisplayBitDepth, c.bits);
        EXPECT_FALSE(s.mFallbackActive);
        EXPECT_FALSE(s.mDxBroken);
        EXPECT_EQ(GetSetting("dxbroken", ""), "0");
        EXPECT_EQ(s.mBackBuffer->Width(), 1024);
    } else if (!c.quit) {
        EXPECT_TRUE(s.mDxBroken);
        EXPECT_EQ(GetSetting("dxbroken", ""), "1");
    }
    for (const char* line : c.logLines)
        EXPECT_TRUE(LogHas(line)) << line;
    ASSERT_EQ(environment.boxes.size(), c.boxes.size());
    // rfind with position 0 can match only at the very start, so this compares beginnings: it
    // yields 0 on a match and npos otherwise.
    for (size_t i = 0; i < c.boxes.size(); ++i)
        EXPECT_EQ(environment.boxes[i].rfind(c.boxes[i], 0), 0u) << environment.boxes[i];
    EXPECT_EQ(environment.quits, c.quit ? std::vector<int>{0} : std::vector<int>{});
    EXPECT_EQ(s.mFatal, c.quit);
    EXPECT_TRUE(environment.exits.empty());
}

INSTANTIATE_TEST_SUITE_P(Scenarios, FallbackTest, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

using FallbackStateTest = RendererTest;

TEST_F(FallbackStateTest, WindowIsShownBeforeTheBoxThatSaysFullScreenFailed)
{
    hardware->SetDesktop(kDesktop);
    // No count: the fault has to last for the toggle below as well. A window sets no display mode,
    // so the fall-back gets past it.
    hardware->Faults().Inject(DisplayCall::kSetDisplayMode, kErrGeneric);
    Handler().SetDisplay(640, 480, true, true, false, false);
    ASSERT_TRUE(State().mReady);
    EXPECT_EQ(environment.sequence, (std::vector<std::string>{"box", "show window", "box"}));
    // Asking for the full screen again falls back to the window again, with
    // the one box that says so.
    environment.boxes.clear();
    EXPECT_TRUE(Handler().ToggleFullScreen(true));
    EXPECT_TRUE(State().mReady);
    EXPECT_FALSE(State().mFullScreen);
    ASSERT_EQ(environment.boxes.size(), 1u);
    EXPECT_EQ(environment.boxes[0].rfind(kBoxFullScreenFailed, 0), 0u);
}

TEST_F(FallbackStateTest, AfterBothModesFailedTheNextModeChangeEndsTheProcess)
{
    hardware->SetDesktop(kDesktop);
    hardware->Faults().Inject(DisplayCall::kCreateDevice, kErrGeneric);
    Handler().SetDisplay(640, 480, true, true, false, false);
    ASSERT_TRUE(State().mFatal);
    ASSERT_EQ(environment.boxes.size(), 2u);
    // The failure of the second attempt is reported first and that of the mode asked for after it;
    // when a window is asked for, as in BothModesFail, the order is the reverse.
    EXPECT_EQ(environment.boxes[0].rfind(kBoxBothFailed, 0), 0u);
    EXPECT_EQ(environment.boxes[1].rfind(kBoxFullScreenFailed, 0), 0u);
    EXPECT_EQ(environment.quits, std::vector<int>{0});
    EXPECT_TRUE(environment.exits.empty());
    // With the faults gone a device could be created, so the exit below comes from the fatal state
    // alone.
    hardware->Faults().ClearAll();
    Handler().SetDisplay(640, 480, true, true, false, false);
    EXPECT_EQ(environment.exits, std::vector<int>{-1});
    EXPECT_FALSE(State().mReady);
}

TEST_F(FallbackStateTest, FullScreenThatOnceWorkedOnlyBreaksTheDisplayWhenItFails)
{
    hardware->SetDesktop(kDesktop);
    Handler().SetDisplay(800, 600, true, true, false, false);
    ASSERT_TRUE(State().mWasFullScreen);
    // The earlier success set mWasFullScreen, and that turns this failure into a broken flag
    // instead of a window.
    hardware->Faults().Inject(DisplayCall::kCreateDevice, kErrGeneric, 1);
    Handler().SetDisplay(1024, 768, true, true, false, false);
    EXPECT_TRUE(State().mDxBroken);
    EXPECT_FALSE(State().mFallbackActive);
    EXPECT_TRUE(environment.boxes.empty());
    EXPECT_EQ(environment.sleeps.back(), 150u);
    // The recovery tries again later and succeeds.
    Handler().SetDisplay(1024, 768, true, true, false, false);
    EXPECT_TRUE(State().mReady);
}

TEST_F(FallbackStateTest, FailureInsideAHostWindowOnlyBreaksTheDisplay)
{
    FakeClock clock(100000);
    hardware->SetDesktop(kDesktop);
    environment.embedded = true;
    environment.externalParent = true;
    hardware->Faults().Inject(DisplayCall::kCreateDevice, kErrGeneric, 1);
    Handler().SetDisplay(640, 480, false, true, false, false);
    EXPECT_TRUE(State().mDxBroken);
    EXPECT_FALSE(State().mFallbackActive);
    EXPECT_TRUE(environment.boxes.empty());
    // Within a second of the failure a host window does not try again.
    clock.Advance(500);
    Handler().SetDisplay(640, 480, false, true, false, false);
    EXPECT_FALSE(State().mReady);
    // Now 1100 ms after the failure but 600 after the skipped call: the second counts from the
    // failure, and a skipped call does not restart it.
    clock.Advance(600);
    Handler().SetDisplay(640, 480, false, true, false, false);
    EXPECT_TRUE(State().mReady);
}

}  // namespace
