// Frames that the test harness module wrote as binary PPM pictures.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// A binary PPM picture's RGB pixels; empty when the file is not one.
inline std::vector<uint32_t> ReadPpm(const std::string& bytes, int& width, int& height)
{
    std::istringstream in(bytes);
    std::string magic;
    int maximum = 0;
    if (!(in >> magic >> width >> height >> maximum) || magic != "P6" || maximum != 255)
        return {};
    in.get();
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (uint32_t& pixel : pixels) {
        unsigned char rgb[3];
        if (!in.read(reinterpret_cast<char*>(rgb), 3))
            return {};
        pixel = uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
    }
    return pixels;
}
