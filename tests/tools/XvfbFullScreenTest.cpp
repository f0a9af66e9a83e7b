// Alt+Return under a real X server: the frame probe's picture goes from its
// window to the whole screen, scaled and centred, and back.
#include "ProbeFrame.h"
#include "XvfbScreen.h"

#include "platform/display/FramePng.h"

#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// 640x480 on the 1280x1024 screen: twice the size, centred from top to bottom.
constexpr int kScale = 2;
constexpr int kTop = (kScreenHeight - kHeight * kScale) / 2;

// Pixels of the full screen that differ from the picture scaled into it, and lit pixels of the bars.
int FullScreenDifferences(const std::vector<uint32_t>& screen, const std::vector<uint32_t>& picture)
{
    int differing = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            uint32_t shown = screen[size_t(y) * kScreenWidth + size_t(x)] & 0xFFFFFFu;
            bool inPicture = y >= kTop && y < kTop + kHeight * kScale;
            uint32_t expected = inPicture ? picture[size_t((y - kTop) / kScale) * kWidth + size_t(x / kScale)] : 0;
            differing += shown != expected;
        }
    return differing;
}

TEST_F(FrameProbeTest, AltReturnShowsThePictureOnTheWholeScreenAndBack)
{
    TFullScreenRequests windowManager(mServer.Display());
    StartProbe(std::to_string(kWidth) + "x" + std::to_string(kHeight));
    ASSERT_EQ(mFrame.width, kWidth);
    ASSERT_EQ(mFrame.height, kHeight);

    auto windowShowsThePicture = [&] {
        TScreenLook::TGeometry box = mLook.Geometry(mWindow);
        return box.width == kWidth && box.height == kHeight && box.x >= 0 && box.y >= 0 &&
               box.x + box.width <= kScreenWidth && box.y + box.height <= kScreenHeight &&
               Crop(mLook.Screenshot(), box) == mPicture;
    };
    ASSERT_TRUE(WaitFor(windowShowsThePicture, kStartLimit)) << "the window before the switch";

    mLook.PressChord(mWindow, {XK_Alt_L, XK_Return});
    std::vector<uint32_t> screen;
    int differing = -1;
    bool whole = WaitFor([&] {
        screen = mLook.Screenshot();
        differing = FullScreenDifferences(screen, mPicture);
        return differing == 0;
    }, kStartLimit);
    WriteFramePng((std::string(VL_SCREENSHOT_DIR) + "/full-screen.png").c_str(), screen.data(), kScreenWidth,
                  kScreenHeight, kScreenWidth);
    EXPECT_TRUE(whole) << differing << " pixels differ from the picture scaled to the screen";

    mLook.PressChord(mWindow, {XK_Alt_L, XK_Return});
    EXPECT_TRUE(WaitFor(windowShowsThePicture, kStartLimit)) << "the window after the switch back";

    CloseProbe();
}

}  // namespace
