// The program under a real X server (Xvfb): its window, what it shows and a
// close request from the window system.
#include "XvfbScreen.h"

#include "platform/display/FramePng.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

bool IsBlack(uint32_t pixel)
{
    return (pixel & 0xFFFFFF) == 0;
}

// Counts the pixels inside and outside a rectangle that are not black.
void CountLit(const std::vector<uint32_t>& pixels, const TScreenLook::TGeometry& box, int* inside, int* outside)
{
    *inside = *outside = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            bool in = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
            if (!IsBlack(pixels[size_t(y) * kScreenWidth + x]))
                ++(in ? *inside : *outside);
        }
}

TEST_F(XvfbProgramTest, TheWindowShowsTheBlackScreenAtItsSizeAndCloseRequestsReachTheQuitScript)
{
    ASSERT_FALSE(mServer.Display().empty()) << "Xvfb did not start";
    // The quit script lets the second close request end the game.
    mTemp.Write("wd/assets/scripts/quitverify.lua",
                "closeRequests = (closeRequests or 0) + 1\n"
                "if closeRequests == 2 then PostMessage(CreateNamedMessage(kQuitNow, '')) end\n");
    TScreenLook look(mServer.Display());
    ASSERT_TRUE(look.IsOpen());
    auto run = StartInWorkFolder();
    Window window = 0;
    ASSERT_TRUE(WaitFor([&] { return (window = look.FindWindow(VL_GAME_NAME)) != 0; }, kStartLimit));
    // 1024x768, centred on the screen.
    TScreenLook::TGeometry box;
    WaitFor([&] {
        box = look.Geometry(window);
        return box.width == 1024 && box.x == (kScreenWidth - 1024) / 2;
    }, kStartLimit);
    EXPECT_EQ(box.width, 1024);
    EXPECT_EQ(box.height, 768);
    EXPECT_EQ(box.x, (kScreenWidth - 1024) / 2);
    EXPECT_EQ(box.y, (kScreenHeight - 768) / 2);

    // The screen as a user sees it: the window all black, the desktop around it not.
    int inside = -1, outside = -1;
    std::vector<uint32_t> pixels;
    WaitFor([&] {
        pixels = look.Screenshot();
        CountLit(pixels, box, &inside, &outside);
        return inside == 0;
    }, kStartLimit);
    WriteFramePng((std::string(VL_SCREENSHOT_DIR) + "/main-window.png").c_str(), pixels.data(), kScreenWidth,
                  kScreenHeight, kScreenWidth);
    EXPECT_EQ(inside, 0);
    EXPECT_GT(outside, (kScreenWidth * kScreenHeight - 1024 * 768) / 4);

    look.RequestClose(window);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(run->IsRunning()) << "a close request must not quit by itself";
    look.RequestClose(window);
    EXPECT_EQ(run->Wait(kEndLimit), 0);
}

}  // namespace
