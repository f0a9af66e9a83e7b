// The back buffer that the frame probe writes, and the screen's area to compare it with.
#pragma once

#include "XvfbScreen.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

struct TFrame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;   // ARGB, alpha ignored
};

// The back buffer the probe wrote: width, height, then the rows.
inline bool ReadFrame(const std::string& path, TFrame& frame)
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
inline std::vector<uint32_t> Crop(const std::vector<uint32_t>& screen, const TScreenLook::TGeometry& box)
{
    std::vector<uint32_t> area;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            area.push_back(screen[size_t(y) * kScreenWidth + size_t(x)] & 0xFFFFFFu);
    return area;
}

// The frame's pixels without alpha.
inline std::vector<uint32_t> Colours(const TFrame& frame)
{
    std::vector<uint32_t> colours;
    for (uint32_t pixel : frame.pixels)
        colours.push_back(pixel & 0xFFFFFFu);
    return colours;
}

// The frame probe under Xvfb: started, its back buffer read and its window found.
class FrameProbeTest : public XvfbProgramTest {
protected:
    // The probe at its own size, or at one such as "640x480", with more
    // arguments for its command line.
    void StartProbe(const std::string& size = "", const std::vector<std::string>& arguments = {})
    {
        ASSERT_FALSE(mServer.Display().empty()) << "Xvfb did not start";
        ASSERT_TRUE(mLook.IsOpen());
        std::string dump = mTemp / "backbuffer.raw";
        mEnvironment.emplace_back("VL_FRAME_PROBE_OUT", dump);
        if (!size.empty())
            mEnvironment.emplace_back("VL_FRAME_PROBE_SIZE", size);
        std::vector<std::string> commandLine = {"-wd=" + (mTemp / "wd")};
        commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
        mRun = Start(commandLine, VL_FRAME_PROBE);
        ASSERT_TRUE(WaitFor([&] { return ReadFrame(dump, mFrame); }, kStartLimit)) << "the probe wrote no back buffer";
        mPicture = Colours(mFrame);
        ASSERT_TRUE(WaitFor([&] { return (mWindow = mLook.FindWindow("FrameProbe")) != 0; }, kStartLimit));
    }

    // Closes the window as a user would; the probe ends with status 0.
    void CloseProbe()
    {
        mLook.RequestClose(mWindow);
        EXPECT_EQ(mRun->Wait(kEndLimit), 0);
    }

    TScreenLook mLook{mServer.Display()};
    std::unique_ptr<TProgramRun> mRun;
    TFrame mFrame;
    std::vector<uint32_t> mPicture;   // the frame without alpha
    Window mWindow = 0;
};
