// Packing frame images into a sheet, and the PNG files around it.
#include "SheetPacker.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace {

// Copies row by row, since the two images differ in row length. The caller must have sized the
// sheet so that the whole rectangle lies inside it. At left 2, top 1 on a sheet 10 wide, the first
// row starts at byte (1 * 10 + 2) * 4 = 48.
void Blit(const TRgbaImage& image, TRgbaImage& sheet, int left, int top)
{
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&sheet.rgba[(size_t(top + y) * size_t(sheet.width) + size_t(left)) * 4],
                    &image.rgba[size_t(y) * size_t(image.width) * 4], size_t(image.width) * 4);
}

bool WritePng(const std::string& path, int width, int height, png_uint_32 format, const void* pixels,
              std::string& error)
{
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = png_uint_32(width);
    out.height = png_uint_32(height);
    out.format = format;
    // A row stride of 0 tells libpng that rows follow each other without filler, so pixels must
    // hold exactly width * height pixels of the given format.
    if (!png_image_write_to_file(&out, path.c_str(), 0, pixels, 0, nullptr)) {
        error = "cannot write " + path + ": " + out.message;
        return false;
    }
    return true;
}

}  // namespace

// Fills rows from left to right and keeps the images' order. With padding 2 and maxWidth 100,
// images of 40x30, 50x20 and 30x10 go to (2,2), (44,2) and, since 96 + 30 + 2 exceeds 100, to
// (2,34) in a new row. The sheet becomes 96 wide and 34 + 10 + 2 = 46 high.
bool PackSheet(const std::vector<TRgbaImage>& images, int padding, int maxWidth, int maxHeight,
               std::vector<TSheetPlace>& places, TRgbaImage& sheet, std::string& error)
{
    places.clear();
    int x = padding, y = padding, rowHeight = 0, width = 0;
    for (const TRgbaImage& image : images) {
        // Checked before the row break, because a new row cannot help an image that is too wide
        // even at the left edge.
        if (image.width + 2 * padding > maxWidth) {
            error = "a frame is wider than a sheet may be (" + std::to_string(maxWidth) + " pixels)";
            return false;
        }
        if (x + image.width + padding > maxWidth) {
            x = padding;
            // The tallest image sets the height of the row, so the next one clears all of its
            // images by the padding.
            y += rowHeight + padding;
            rowHeight = 0;
        }
        places.push_back({x, y, image.width, image.height});
        x += image.width + padding;
        // x already stands one gap past the image, so the width includes the right margin.
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, image.height);
    }
    int height = y + rowHeight + padding;
    // Tested before the sheet is touched: on failure the sheet keeps its old contents, though
    // places is already filled.
    if (height > maxHeight) {
        error = "the frames need a sheet taller than " + std::to_string(maxHeight) + " pixels";
        return false;
    }
    sheet.width = width;
    sheet.height = height;
    // Zero bytes are transparent black, which is what the gaps keep after the images are copied
    // in.
    sheet.rgba.assign(size_t(width) * size_t(height) * 4, 0);
    for (size_t i = 0; i < images.size(); ++i)
        Blit(images[i], sheet, places[i].x, places[i].y);
    return true;
}

bool ReadPngImage(const std::string& path, TRgbaImage& image, std::string& error)
{
    png_image in{};
    in.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&in, path.c_str())) {
        error = "cannot read " + path + ": " + in.message;
        return false;
    }
    // Set between the two libpng calls: the first reads the header and size, and this choice makes
    // the second convert any kind of PNG to four bytes a pixel. PNG_IMAGE_SIZE depends on it as
    // well, so the buffer must be sized afterwards.
    in.format = PNG_FORMAT_RGBA;
    image.width = int(in.width);
    image.height = int(in.height);
    image.rgba.assign(PNG_IMAGE_SIZE(in), 0);
    if (!png_image_finish_read(&in, nullptr, image.rgba.data(), 0, nullptr)) {
        error = "cannot decode " + path + ": " + in.message;
        return false;
    }
    return true;
}

bool WritePngImage(const std::string& path, const TRgbaImage& image, bool alpha, std::string& error)
{
    if (alpha)
        return WritePng(path, image.width, image.height, PNG_FORMAT_RGBA, image.rgba.data(), error);
    std::vector<uint8_t> rgb;
    rgb.reserve(image.rgba.size() / 4 * 3);
    // Drops every fourth byte and leaves the colours as they are, not multiplied by alpha.
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        rgb.insert(rgb.end(), {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]});
    return WritePng(path, image.width, image.height, PNG_FORMAT_RGB, rgb.data(), error);
}

bool WriteMaskImage(const std::string& path, const TRgbaImage& image, std::string& error)
{
    std::vector<uint8_t> grey;
    grey.reserve(image.rgba.size() / 4);
    // Starts at 3, the first pixel's alpha, and steps one pixel at a time, so the mask has the
    // sheet's size and lines up with it.
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        grey.push_back(image.rgba[i]);
    return WritePng(path, image.width, image.height, PNG_FORMAT_GRAY, grey.data(), error);
}
