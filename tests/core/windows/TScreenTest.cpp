// The root screen window in the running engine: installed by the first
// display setting, at the bottom of the modal stack, painting the frame
// black while nothing is open above it.
#include "WindowFixture.h"

#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowManager.h"
#include "platform/renderer/TDxDisplayHandler.h"
#include "platform/app/TPlatform.h"
#include "platform/window/TPlatformEvent.h"
#include "platform/renderer/TRenderer.h"
#include "core/windows/TScreen.h"

#include <cstring>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

using ScreenTest = WindowTest;

DisplaySurface& BackBuffer()
{
    return *TRenderer::GetInstance()->GetDisplayHandler()->GetState().mBackBuffer;
}

// Paints the back buffer white outside a frame, so that a frame's own fill shows.
void PaintWhite()
{
    TRenderer::GetInstance()->FillRect(TRect(0, 0, kWidth, kHeight), TColor(1.0f, 1.0f, 1.0f, 1.0f));
}

// How many back-buffer pixels have this colour (the low 24 bits).
int CountColour(uint32_t rgb)
{
    DisplaySurface& back = BackBuffer();
    LockedRect locked;
    EXPECT_EQ(back.Lock(nullptr, locked), kDisplayOk);
    int count = 0;
    for (int y = 0; y < back.Height(); ++y)
        for (int x = 0; x < back.Width(); ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch) + size_t(x) * 4,
                        4);
            count += (pixel & 0xFFFFFFu) == rgb;
        }
    back.Unlock();
    return count;
}

// The window manager draws a whole frame on the next idle event that comes
// late enough after the last one.
void Redraw(TWindowManager* manager)
{
    TPlatform::GetInstance()->GetData()->mSystemClock = &WindowTest::ClockNow;
    WindowTest::DrawFrame();
    EXPECT_FALSE(manager->IsDirty());
}

TEST_F(ScreenTest, TheFirstDisplaySettingInstallsTheScreenOnce)
{
    Run("", [](TPlatform* platform) {
        TWindowManager* manager = TWindowManager::GetInstance();
        EXPECT_FALSE(manager->GetScreen());
        platform->SetDisplay(kWidth, kHeight, false);
        TWindow* screen = manager->GetScreen();
        ASSERT_TRUE(screen);
        EXPECT_EQ(manager->GetTopModal(), screen);
        EXPECT_STREQ(screen->GetClassName(), "TScreen");
        EXPECT_EQ(screen->GetName(), "_screen_");
        EXPECT_EQ(screen->GetRect(), TRect(0, 0, kWidth, kHeight));
        const uint32_t flags = kWindowModal | kWindowFocusable | kWindowToTexture | kWindowOpaque | kWindowVisible;
        EXPECT_EQ(screen->GetFlags(), flags);
        auto* modal = WindowCast<TModalWindow>(screen);
        ASSERT_TRUE(modal);
        EXPECT_FALSE(modal->GetClock().IsPaused());
        platform->SetDisplay(kWidth, kHeight, false);
        EXPECT_EQ(manager->GetScreen(), screen);
        EXPECT_EQ(manager->GetTopModal(), screen);
    });
}

TEST_F(ScreenTest, WithNothingOpenTheFrameIsBlack)
{
    Run("", [](TPlatform* platform) {
        platform->SetDisplay(kWidth, kHeight, false);
        TWindowManager* manager = TWindowManager::GetInstance();
        PaintWhite();
        ASSERT_EQ(CountColour(0xFFFFFFu), kWidth * kHeight);
        Redraw(manager);
        EXPECT_EQ(CountColour(0x000000u), kWidth * kHeight);
    });
}

TEST_F(ScreenTest, AModalAboveTheScreenLeavesTheDrawingToIt)
{
    Run("", [](TPlatform* platform) {
        platform->SetDisplay(kWidth, kHeight, false);
        TWindowManager* manager = TWindowManager::GetInstance();
        auto* dialog = new TModalWindow;
        manager->PushModal(dialog);
        EXPECT_EQ(manager->GetTopModal(), dialog);
        PaintWhite();
        Redraw(manager);
        EXPECT_EQ(CountColour(0xFFFFFFu), kWidth * kHeight);

        int posted = manager->PostedMessageCount();
        manager->PopModal();
        // The popped dialog is deleted before the next event, and says so.
        manager->FlushDeletes();
        EXPECT_EQ(manager->PostedMessageCount(), posted + 1);
        // The screen itself is never popped.
        manager->PopModal();
        EXPECT_EQ(manager->GetTopModal(), manager->GetScreen());
        Redraw(manager);
        EXPECT_EQ(CountColour(0x000000u), kWidth * kHeight);
    });
}

TEST(Screen, IsAModalWindowThatScriptsCannotCreate)
{
    TScreen screen;
    EXPECT_TRUE(screen.IsKindOf(TScreen::ClassId()));
    EXPECT_TRUE(screen.IsKindOf(TModalWindow::ClassId()));
    EXPECT_TRUE(screen.IsKindOf(TWindow::ClassId()));
    EXPECT_FALSE(TWindow().IsKindOf(TModalWindow::ClassId()));
    // A window class that can be made by name has its factory as its
    // identity; the screen's and the modal window's identities are no factories.
    EXPECT_EQ(TWindow::ClassId(), ClassIdOf(&TWindow::Create));
    EXPECT_EQ(TScreen::ClassId(), ClassIdOf(&TScreen::ClassId));
    EXPECT_EQ(TModalWindow::ClassId(), ClassIdOf(&TModalWindow::ClassId));
    // Outside a running platform it draws nothing and needs nothing.
    screen.Draw();
}

}  // namespace
