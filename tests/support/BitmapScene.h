// A screen of "Bitmap" windows built by a script: an opaque picture filling
// the screen, a small picture centred, the same mirrored left to right and
// turned by a quarter turn, and a half-transparent picture over the centred
// one. The pictures are written as PNG files; the frame that the script's
// screen must give is computed here from the pictures' pixels, by the
// display device's documented blending, without the engine.
#pragma once

#include "ImageEncoders.h"
#include "TempFolder.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace bitmap_scene {

constexpr int kTileWidth = 8;
constexpr int kTileHeight = 6;
constexpr uint32_t kGhostAlpha = 128;

// Opaque RGB of the background at (x, y).
inline uint32_t Meadow(int x, int y)
{
    return uint32_t((x + y) & 0xFF) << 16 | uint32_t((x * 3) & 0xFF) << 8 | uint32_t((y * 5) & 0xFF);
}

inline uint32_t Tile(int u, int v)
{
    return uint32_t(40 + u * 20) << 16 | uint32_t(200 - v * 25) << 8 | uint32_t(90 + u * 5 + v * 10);
}

inline uint32_t Ghost(int u, int v)
{
    return uint32_t(250) << 16 | uint32_t(30 * u) << 8 | uint32_t(40 * v);
}

// The script's screen: entries run in the script's current window.
inline std::string Script()
{
    return "MakeDialog{\n"
           "  Bitmap{ name = 'meadow', image = 'scene/meadow.png' },\n"
           "  SetStyle{ image = 'scene/tile.png' },\n"
           "  Bitmap{ name = 'centred', x = kCenter, y = kCenter },\n"
           "  Bitmap{ name = 'mirrored', x = 20, y = 30, hflip = true },\n"
           "  Bitmap{ name = 'turned', x = 60, y = 30, rotate = true },\n"
           "  Bitmap{ name = 'ghost', image = 'scene/ghost.png', alpha = true, x = kCenter + 4, y = kCenter + 2 },\n"
           "}\n";
}

inline std::string Png(int width, int height, bool alpha, uint32_t (*colour)(int, int))
{
    TPngSpec spec;
    spec.width = unsigned(width);
    spec.height = unsigned(height);
    spec.colorType = alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t rgb = colour(x, y);
            spec.data.insert(spec.data.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
            if (alpha)
                spec.data.push_back(uint8_t(kGhostAlpha));
        }
    return EncodePng(spec);
}

// Writes the pictures into the asset folder (a path relative to the folder).
inline void WritePictures(const TempFolder& folder, const std::string& assets, int width, int height)
{
    folder.Write(assets + "/scene/meadow.png", Png(width, height, false, Meadow));
    folder.Write(assets + "/scene/tile.png", Png(kTileWidth, kTileHeight, false, Tile));
    folder.Write(assets + "/scene/ghost.png", Png(kTileWidth, kTileHeight, true, Ghost));
}

// The display device rounds source x alpha + destination x (255 - alpha)
// over 255 to the nearest value, halves up.
inline uint32_t Blend(uint32_t source, uint32_t destination, uint32_t alpha)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t sum = (source >> shift & 0xFF) * alpha + (destination >> shift & 0xFF) * (255 - alpha);
        out |= (2 * sum + 255) / 510 << shift;
    }
    return out;
}

// The frame's RGB pixels, row by row.
inline std::vector<uint32_t> ExpectedFrame(int width, int height)
{
    std::vector<uint32_t> frame(size_t(width) * size_t(height));
    auto at = [&](int x, int y) -> uint32_t& { return frame[size_t(y) * size_t(width) + size_t(x)]; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            at(x, y) = Meadow(x, y);
    int centreX = width / 2 - kTileWidth / 2, centreY = height / 2 - kTileHeight / 2;
    for (int v = 0; v < kTileHeight; ++v)
        for (int u = 0; u < kTileWidth; ++u) {
            at(centreX + u, centreY + v) = Tile(u, v);
            at(20 + u, 30 + v) = Tile(kTileWidth - 1 - u, v);
            // A quarter turn clockwise: the picture's bottom-left corner at the window's corner.
            at(60 + kTileHeight - 1 - v, 30 + u) = Tile(u, v);
        }
    for (int v = 0; v < kTileHeight; ++v)
        for (int u = 0; u < kTileWidth; ++u) {
            uint32_t& pixel = at(centreX + 4 + u, centreY + 2 + v);
            pixel = Blend(Ghost(u, v), pixel, kGhostAlpha);
        }
    return frame;
}

// Where two frames differ: "x,y got/want" of the first few pixels.
inline std::string Differences(const std::vector<uint32_t>& got, const std::vector<uint32_t>& want, int width)
{
    if (got.size() != want.size())
        return "sizes " + std::to_string(got.size()) + "/" + std::to_string(want.size());
    std::string text;
    int shown = 0;
    for (size_t i = 0; i < got.size() && shown < 8; ++i)
        if (got[i] != want[i]) {
            char line[64];
            std::snprintf(line, sizeof line, "%d,%d %06x/%06x; ", int(i % size_t(width)), int(i / size_t(width)),
                          got[i], want[i]);
            text += line;
            ++shown;
        }
    return text;
}

}  // namespace bitmap_scene
