// The statistics overlay under a real X server: Alt+F1 shows it with its
// text on the program's screen at once, and Alt+F1 again takes it away.
#include "XvfbScreen.h"

#include "GoldenImage.h"
#include "platform/display/FramePng.h"

#include <string>
#include <vector>

namespace {

// The overlay's box is 300 x 64 in the window's top-left corner.
TPicture Area(const std::vector<uint32_t>& screen, const TScreenLook::TGeometry& window, int width, int height)
{
    TPicture picture{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.argb.push_back(0xFF000000u | screen[size_t(window.y + y) * kScreenWidth + size_t(window.x + x)]);
    return picture;
}

int RedPixels(const TPicture& picture)
{
    int red = 0;
    for (uint32_t pixel : picture.argb)
        red += (pixel & 0xFF0000u) != 0 && (pixel & 0xFFFFu) == 0;
    return red;
}

TEST_F(XvfbProgramTest, AltF1ShowsTheStatisticsOverlayWithItsTextAtOnce)
{
    ASSERT_FALSE(mServer.Display().empty()) << "Xvfb did not start";
    mTemp.Write("wd/assets/scripts/quitverify.lua", "PostMessage(CreateNamedMessage(kQuitNow, ''))\n");
    TScreenLook look(mServer.Display());
    ASSERT_TRUE(look.IsOpen());
    auto run = StartInWorkFolder();
    Window window = 0;
    ASSERT_TRUE(WaitFor([&] { return (window = look.FindWindow(VL_GAME_NAME)) != 0; }, kStartLimit));
    ASSERT_TRUE(WaitUntilRunning());
    TScreenLook::TGeometry box;
    ASSERT_TRUE(WaitFor([&] {
        box = look.Geometry(window);
        return box.width == 1024 && box.height == 768;
    }, kStartLimit));
    ASSERT_TRUE(WaitFor([&] { return RedPixels(Area(look.Screenshot(), box, 300, 64)) == 0; }, kStartLimit));

    look.Focus(window);
    look.PressChord(window, {XK_Alt_L, XK_F1});
    std::vector<uint32_t> screen;
    EXPECT_TRUE(WaitFor([&] {
        screen = look.Screenshot();
        return RedPixels(Area(screen, box, 300, 64)) > 500;
    }, kStartLimit)) << "no overlay text";
    WriteFramePng((std::string(VL_SCREENSHOT_DIR) + "/statistics-overlay.png").c_str(), screen.data(), kScreenWidth,
                  kScreenHeight, kScreenWidth);
    // Its first line, the engine's version, as the display device draws it.
    EXPECT_TRUE(MatchesGolden("platform/renderer/golden", "overlay-version", Area(screen, box, 300, 16)));

    look.PressChord(window, {XK_Alt_L, XK_F1});
    EXPECT_TRUE(WaitFor([&] { return RedPixels(Area(look.Screenshot(), box, 300, 64)) == 0; }, kStartLimit))
        << "the overlay stays";
    look.RequestClose(window);
    EXPECT_EQ(run->Wait(kEndLimit), 0);
}

}  // namespace
