// A frame drawn by the renderer, shown in a real X window and captured from
// the screen, is the display device's own back buffer, pixel for pixel.
#include "XvfbScreen.h"

#include "platform/display/FramePng.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct TFrame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;   // ARGB, alpha ignored
};

// The back buffer the probe wrote: width, height, then the rows.
bool ReadFrame(const std::string& path, TFrame& frame)
{
    std::ifstream file(path, std::ios::binary);
    int size[2];
    if (!file.read(reinterpret_cast<char*>(size), sizeof size) || size[0] <= 0 || size[1] <= 0)
        return false;
    frame.width = size[0];
    frame.height = size[1];
    frame.pixels.resize(size_t(size[0]) * size_t(size[1]));
    return bool(file.read(reinterpret_cast<char*>(frame.pixels.data()), std::streamsize(frame.pixels.size() * 4)));
}

// The window's area of a screenshot.
std::vector<uint32_t> Crop(const std::vector<uint32_t>& screen, const TScreenLook::TGeometry& box)
{
    std::vector<uint32_t> area;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            area.push_back(screen[size_t(y) * kScreenWidth + size_t(x)] & 0xFFFFFFu);
    return area;
}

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
    std::vector<uint32_t> expected;
    for (uint32_t pixel : frame.pixels)
        expected.push_back(pixel & 0xFFFFFFu);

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
