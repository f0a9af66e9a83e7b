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
