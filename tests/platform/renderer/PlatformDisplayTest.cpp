// The platform's display calls in the running engine (SDL's dummy video
// driver): the self-test after the first mode, the switch to the full screen
// and back, and a fall-back's message box through the platform's hook.
#include "platform/app/EngineFixture.h"

#include "platform/renderer/PlatformDisplayEnvironment.h"
#include "platform/renderer/TDxDisplayHandler.h"
#include "platform/app/TPlatform.h"
#include "platform/renderer/TTexture.h"
#include "platform/display/DisplayDevice.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace {

using PlatformDisplayTest = EngineTest;

// Drives the display through TPlatform in a running engine and checks the result in the handler,
// the SDL window and the emulated hardware. Run hands the platform to a lambda, and that lambda
// sets a windowed display before it asks for full screen or a cursor, since these build on an
// existing display. The message box hook is static and outlives a single run, so the test that
// installs it also takes it away.
TEST_F(PlatformDisplayTest, SettingTheDisplayRunsTheSelfTestOnce)
{
    Run("", [&](TPlatform* platform) {
        TDxDisplayState& state = TDxDisplayHandler::GetInstance()->GetState();
        // Read before the first display, so that the flag found set below can be put down to
        // SetDisplay.
        EXPECT_FALSE(state.mSelfTestDone);
        platform->SetDisplay(640, 480, false);
        EXPECT_TRUE(state.mSelfTestDone);
        EXPECT_EQ(state.mPixelOffset, -0.5f);
        EXPECT_TRUE(platform->GetData()->IsDisplayReady());
    });
}

TEST_F(PlatformDisplayTest, FullScreenAndBackKeepTheSize)
{
    Run("", [&](TPlatform* platform) {
        platform->SetDisplay(1024, 768, false);
        // The pointer is read once and used after both switches, so the same SDL window has to
        // live through them. A switch that made a new window would leave it dangling.
        SDL_Window* window = platform->GetData()->mMainWindow;
        // A failed ASSERT returns from the lambda alone, not from the test, and it compiles
        // because the lambda returns void.
        ASSERT_TRUE(platform->SetFullScreen(true));
        EXPECT_TRUE(platform->IsFullScreen());
        // SDL's constant has more than one bit, so this holds when one of them is set, while the
        // check after the switch back needs them all clear.
        EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
        // SDL's desktop full screen keeps the desktop's own mode, so the 1024 wide mode is looked
        // for on the emulated hardware.
        EXPECT_EQ(DisplayHardware::Current()->CurrentMode().width, 1024);
        ASSERT_TRUE(platform->SetFullScreen(false));
        EXPECT_FALSE(platform->IsFullScreen());
        EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        EXPECT_EQ(width, 1024);
        EXPECT_EQ(height, 768);
        EXPECT_TRUE(platform->GetData()->IsDisplayReady());
    });
}

TEST_F(PlatformDisplayTest, FallBackBoxesGoThroughTheHookAndTheLog)
{
    std::vector<std::string> boxes;
    // The lambda holds a reference to the local vector, so the hook has to be reset before this
    // test returns; a later box would otherwise write to a dead object.
    TPlatformDisplayEnvironment::SetMessageBoxHook(
        [&](const char* text, const char* caption, TDisplayEnvironment::BoxIcon, bool) {
            boxes.push_back(std::string(caption) + ": " + text);
        });
    Run("", [&](TPlatform* platform) {
        platform->SetDisplay(800, 600, false);
        // Injected after the windowed display is up, so the failure hits the switch to full
        // screen. No count is given, and ClearAll ends the fault.
        DisplayHardware::Current()->Faults().Inject(DisplayCall::kSetDisplayMode, kErrUnsupportedMode);
        platform->SetFullScreen(true);
        DisplayHardware::Current()->Faults().ClearAll();
        EXPECT_FALSE(platform->IsFullScreen());
        EXPECT_TRUE(platform->GetData()->IsDisplayReady());
    });
    TPlatformDisplayEnvironment::SetMessageBoxHook(nullptr);
    // Stops here when no box came, as boxes[0] on an empty vector is undefined behaviour.
    ASSERT_EQ(boxes.size(), 1u);
    // The hook joined caption and text with a colon, so "Error" is the caption. The log puts the
    // caption in quotes instead.
    EXPECT_EQ(boxes[0], "Error: Failed to initialize full screen mode. Your video card is not supported. Trying to run "
                        "in a window.");
    EXPECT_TRUE(LogHas("Message box \"Error\": Failed to initialize full screen mode."));
}

}  // namespace

namespace {

TEST_F(PlatformDisplayTest, TheFirstDisplayGivesTheBuiltInCursor)
{
    Run("", [&](TPlatform* platform) {
        platform->SetDisplay(640, 480, false);
        TDXContext& context = TDxDisplayHandler::GetInstance()->GetContext();
        TTextureRef cursor = context.GetCursorTexture();
        ASSERT_TRUE(cursor) << "the built-in arrow";
        EXPECT_TRUE(cursor->IsSimple());
        EXPECT_EQ(context.GetCursorSize().x, 32);
        EXPECT_FALSE(context.GetCursorRuns().empty());
        // Its background is the colour key: no run starts in the top-right corner.
        for (const TCursorRun& run : context.GetCursorRuns())
            EXPECT_FALSE(run.y == 0 && run.x > 16);
        // A cursor of the game's own replaces it; a later display keeps it.
        TTextureRef own = TTexture::Create(16, 16, true);
        platform->SetCursor(own, 3, 3);
        EXPECT_EQ(context.GetCursorTexture(), own);
        // The switch sets up a display again; if that installed the built-in arrow each time, the
        // game's own cursor would be lost here.
        platform->SetFullScreen(true);
        EXPECT_EQ(context.GetCursorTexture(), own);
    });
}

TEST_F(PlatformDisplayTest, ACursorSetWhileTheMouseIsHiddenIsOnlyRemembered)
{
    Run("", [&](TPlatform* platform) {
        platform->SetDisplay(640, 480, false);
        TDXContext& context = TDxDisplayHandler::GetInstance()->GetContext();
        // Taken before the mouse is hidden, to show that the context still holds this texture
        // after the new cursor is set.
        TTextureRef shown = context.GetCursorTexture();
        platform->SetMouseVisible(false);
        EXPECT_FALSE(context.IsCursorVisible());
        platform->SetCursor(TTexture::Create(16, 16, true), 0, 0);
        EXPECT_EQ(context.GetCursorTexture(), shown);
        // The new texture is kept in the platform's data instead. The test holds no reference to
        // it, so a forgotten cursor would show as an empty one.
        EXPECT_TRUE(platform->GetData()->mCursorTexture);
    });
}

}  // namespace
