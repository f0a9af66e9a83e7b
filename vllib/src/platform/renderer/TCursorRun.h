// The software cursor's image, ready for blending onto a surface of the
// display's pixel format: runs of visible pixels, each pixel's colour
// already multiplied by its alpha and placed in the display's fields.
#pragma once

#include <cstdint>
#include <vector>

struct TCursorPixel {
    // The channels times alpha: for 15- and 16-bit displays shifted down to
    // the field's width and placed at its position, else the plain products.
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
    // 255 minus alpha: the share of the background that stays, in 256ths.
    uint8_t keep = 0;
};

// A horizontal run of visible pixels starting at (x, y) of the image.
struct TCursorRun {
    uint16_t x = 0;
    uint16_t y = 0;
    std::vector<TCursorPixel> pixels;
};
