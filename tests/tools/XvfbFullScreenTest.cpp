// Alt+Return under a real X server: the frame probe's picture goes from its
// window to the whole screen, scaled and centred, and back.
#include "ProbeFrame.h"
#include "XvfbScreen.h"

#include "platform/display/FramePng.h"
#include "platform/window/TPlatformEvent.h"

#include <sstream>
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

// A player who holds Alt and hammers Return: every switch takes a while, so a
// switch that the next press undoes before it is made is not made. An even
// number of presses leaves the window as it was, an odd one makes it full
// screen, each with a switch or two instead of a hundred.
TEST_F(FrameProbeTest, AltReturnPressedFastSwitchesOnlyWhereThePressesEnd)
{
    TFullScreenRequests windowManager(mServer.Display());
    mEnvironment.emplace_back("VL_FRAME_PROBE_EVENTS", mTemp / "events.txt");
    StartProbe(std::to_string(kWidth) + "x" + std::to_string(kHeight));
    auto shows = [&](bool fullScreen) {
        if (fullScreen)
            return FullScreenDifferences(mLook.Screenshot(), mPicture) == 0;
        TScreenLook::TGeometry box = mLook.Geometry(mWindow);
        return box.width == kWidth && box.height == kHeight && Crop(mLook.Screenshot(), box) == mPicture;
    };
    auto switches = [&] {
        std::istringstream lines(mTemp.Read("events.txt"));
        int count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line.rfind(std::to_string(kEventToggleFullScreen) + " ", 0) == 0;
        return count;
    };
    ASSERT_TRUE(WaitFor([&] { return shows(false); }, kStartLimit)) << "the window before the presses";

    for (int press = 0; press < 100; ++press)
        mLook.PressChord(mWindow, {XK_Alt_L, XK_Return});
    mLook.PressChord(mWindow, {XK_F5});
    EXPECT_TRUE(WaitFor([&] { return mTemp.Read("events.txt").find("\n12 116 ") != std::string::npos; }, kStartLimit));
    EXPECT_TRUE(WaitFor([&] { return shows(false); }, kStartLimit)) << "the window after a hundred presses";
    EXPECT_LE(switches(), 4);

    for (int press = 0; press < 101; ++press)
        mLook.PressChord(mWindow, {XK_Alt_L, XK_Return});
    EXPECT_TRUE(WaitFor([&] { return shows(true); }, kStartLimit)) << "the full screen after a hundred and one";
    EXPECT_LE(switches(), 8);
    CloseProbe();
}

}  // namespace
