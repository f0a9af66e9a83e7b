// A frame drawn by the renderer, shown in a real X window and captured from
// the screen, is the display device's own back buffer, pixel for pixel.
#include "ProbeFrame.h"
#include "XvfbScreen.h"

#include "platform/display/FramePng.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST_F(FrameProbeTest, TheScreenShowsTheDevicesBackBuffer)
{
    StartProbe();
    ASSERT_EQ(mFrame.width, 320);
    ASSERT_EQ(mFrame.height, 240);
    TScreenLook::TGeometry box;
    std::vector<uint32_t> shown;
    bool same = WaitFor([&] {
        box = mLook.Geometry(mWindow);
        if (box.width != mFrame.width || box.height != mFrame.height || box.x < 0 || box.y < 0 ||
            box.x + box.width > kScreenWidth || box.y + box.height > kScreenHeight)
            return false;
        shown = Crop(mLook.Screenshot(), box);
        return shown == mPicture;
    }, kStartLimit);
    if (!shown.empty())
        WriteFramePng((std::string(VL_SCREENSHOT_DIR) + "/frame-probe.png").c_str(), shown.data(), box.width,
                      box.height, box.width);
    ASSERT_EQ(box.width, 320);
    ASSERT_EQ(shown.size(), mPicture.size());
    size_t differing = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        differing += shown[i] != mPicture[i];
    EXPECT_TRUE(same) << differing << " pixels differ";
    // Not a blank picture: the yellow fill and the background are where the probe drew them.
    EXPECT_EQ(mPicture[size_t(210 * 320 + 170)], 0xFFCC00u);
    EXPECT_EQ(mPicture[size_t(5 * 320 + 5)], 0x191933u);

    CloseProbe();
}

}  // namespace
