// Running the image readers in tests.
#include "platform/images/DecodedImage.h"

#include <filesystem>

// The outcome is left in the public fields, so callers test ok first. The JPEG reader is given no
// alpha flag, and hasAlpha therefore stays -1 for that kind.
TDecodedImage::TDecodedImage(TImageKind kind, const std::string& name) : mKind(kind)
{
    switch (kind) {
    case TImageKind::kPng:
        ok = ReadPngImage(name.c_str(), &pixels, &width, &height, &side, &hasAlpha);
        break;
    case TImageKind::kJpeg:
        ok = ReadJpegImage(name.c_str(), &pixels, &width, &height, &side);
        break;
    case TImageKind::kJpeg2000:
        ok = ReadJpeg2000Image(name.c_str(), &pixels, &width, &height, &side, &hasAlpha);
        break;
    }
}

TDecodedImage::~TDecodedImage()
{
    // This also runs after a failed read, when the release routine is handed whatever the reader
    // left in pixels.
    switch (mKind) {
    case TImageKind::kPng:
        FreePngImage(pixels);
        break;
    case TImageKind::kJpeg:
        FreeJpegImage(pixels);
        break;
    case TImageKind::kJpeg2000:
        FreeJpeg2000Image(pixels);
        break;
    }
}

uint32_t TDecodedImage::At(unsigned x, unsigned y) const
{
    // Rows are side pixels apart, not width: with side 128, pixel (3, 2) starts at byte (2 * 128 +
    // 3) * 4 = 1036. Coordinates are not checked, so both must be below side.
    const uint8_t* pixel = pixels + (size_t(y) * side + x) * 4;
    return uint32_t(pixel[3]) << 24 | uint32_t(pixel[2]) << 16 | uint32_t(pixel[1]) << 8 | pixel[0];
}

std::vector<uint32_t> TDecodedImage::ImageArea() const
{
    std::vector<uint32_t> area;
    if (!ok)
        return area;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            area.push_back(At(x, y));
    return area;
}

bool TDecodedImage::OutsideIsZero() const
{
    if (!ok)
        return false;
    for (unsigned y = 0; y < side; ++y)
        for (unsigned x = y < height ? width : 0; x < side; ++x)
            if (At(x, y) != 0)
                return false;
    return true;
}

bool TDecodedImage::EdgesRepeat() const
{
    if (!ok)
        return false;
    for (unsigned y = 0; y < side; ++y)
        for (unsigned x = 0; x < side; ++x) {
            if (x < width && y < height)
                continue;
            // Clamps to the nearest image pixel: for 100x60 in a 128 buffer, (110, 70) must equal
            // (99, 59).
            unsigned fromX = x < width ? x : width - 1;
            unsigned fromY = y < height ? y : height - 1;
            if (At(x, y) != At(fromX, fromY))
                return false;
        }
    return true;
}

size_t OpenDescriptorCount()
{
    size_t count = 0;
    // The iterator's own descriptor is listed too, so only differences between two counts mean
    // anything.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}
