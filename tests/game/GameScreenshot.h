// The whole presented frame kept as a PNG in the build's screenshot folder,
// for looking at a game screen as a player sees it.
#pragma once

#include "core/windows/WindowFixture.h"

#include "platform/display/DisplayHardware.h"
#include "platform/display/DisplayPresenter.h"
#include "platform/display/FramePng.h"

#include <string>
#include <vector>

// Draws a frame and gives its pixels row after row, with its size.
inline std::vector<uint32_t> DrawGameFrame(int* width, int* height)
{
    std::vector<uint32_t> pixels;
    *width = *height = 0;
    DisplayHardware::Current()->SetFrameListener([&](const PresentedFrame& frame) {
        *width = frame.width;
        *height = frame.height;
        pixels.resize(size_t(frame.width) * size_t(frame.height));
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                pixels[size_t(y) * size_t(frame.width) + size_t(x)] =
                    frame.pixels[size_t(y) * size_t(frame.pitchPixels) + size_t(x)];
    });
    WindowTest::DrawFrame();
    DisplayHardware::Current()->SetFrameListener(nullptr);
    return pixels;
}

// Draws a frame and writes it; the frame must be presented at the width.
inline void KeepGameScreenshot(const char* name, int expectedWidth)
{
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = DrawGameFrame(&width, &height);
    ASSERT_EQ(width, expectedWidth) << "a frame was presented";
    WriteFramePng((std::string(VL_SCREENSHOT_DIR) + "/" + name).c_str(), pixels.data(), width, height, width);
}
