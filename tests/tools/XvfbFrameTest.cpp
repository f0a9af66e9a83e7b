// A frame drawn by the renderer, shown in a real X window and captured from
// the screen, is the display device's own back buffer, pixel for pixel.
#include "ProbeFrame.h"
#include "XvfbScreen.h"

#include "platform/display/FramePng.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST_F(XvfbProgramTest, TheScreenShowsTheDevicesBackBuffer)
{
    ASSERT_FALSE(mServer.Display().empty()) << "Xvfb did not start";
    std::string dump = mTemp / "backbuffer.raw";
    mEnvironment.emplace_back("VL_FRAME_PROBE_OUT", dump);
    TScreenLook look(mServer.Display());
    ASSERT_TRUE(look.IsOpen());
    auto run = Start({"-wd=" + (mTemp / "wd")}, VL_FRAME_PROBE);
    TFrame frame;
    ASSERT_TRUE(WaitFor([&] { return ReadFrame(dump, frame); }, kStartLimit)) << "the probe wrote no back buffer";
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.height, 240);
    std::vector<uint32_t> expected = Colours(frame);

    Window window = 0;
    ASSERT_TRUE(WaitFor([&] { return (window = look.FindWindow("FrameProbe")) != 0; }, kStartLimit));
    TScreenLook::TGeometry box;
    std::vector<uint32_t> shown;
    bool same = WaitFor([&] {
        box = look.Geometry(window);
        if (box.width != frame.width || box.height != frame.height || box.x < 0 || box.y < 0 ||
            box.x + box.width > kScreenWidth || box.y + box.height > kScreenHeight)
            return false;
        shown = Crop(look.Screenshot(), box);
        return shown == expected;
    }, kStartLimit);
    if (!shown.empty())
        WriteFramePng((std::string(VL_SCREENSHOT_DIR) + "/frame-probe.png").c_str(), shown.data(), box.width,
                      box.height, box.width);
    ASSERT_EQ(box.width, 320);
    ASSERT_EQ(shown.size(), expected.size());
    size_t differing = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        differing += shown[i] != expected[i];
    EXPECT_TRUE(same) << differing << " pixels differ";
    // Not a blank picture: the yellow fill and the background are where the probe drew them.
    EXPECT_EQ(expected[size_t(210 * 320 + 170)], 0xFFCC00u);
    EXPECT_EQ(expected[size_t(5 * 320 + 5)], 0x191933u);

    look.RequestClose(window);
    EXPECT_EQ(run->Wait(kEndLimit), 0);
}

}  // namespace
