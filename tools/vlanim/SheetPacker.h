// Frame images packed into one sheet: each image once, in rows from the
// top-left, with a transparent gap around each so that filtering never
// reaches a neighbour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TRgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows of red, green, blue, alpha
};

struct TSheetPlace {
    int x = 0, y = 0, w = 0, h = 0;
};

// The images placed on a sheet no wider than maxWidth; false (with a
// message) when an image does not fit or the sheet grows beyond maxHeight.
bool PackSheet(const std::vector<TRgbaImage>& images, int padding, int maxWidth, int maxHeight,
               std::vector<TSheetPlace>& places, TRgbaImage& sheet, std::string& error);

bool ReadPngImage(const std::string& path, TRgbaImage& image, std::string& error);
// With alpha as RGBA, else RGB.
bool WritePngImage(const std::string& path, const TRgbaImage& image, bool alpha, std::string& error);
// The alpha channel as a grey image, for a sheet whose alpha comes from a mask.
bool WriteMaskImage(const std::string& path, const TRgbaImage& image, std::string& error);
