// Reading and writing the expected pictures, and comparing with them.
#include "GoldenImage.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct TFileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using TFilePtr = std::unique_ptr<FILE, TFileCloser>;

bool UpdateAsked()
{
    const char* update = std::getenv("VL_UPDATE_GOLDEN");
    // Unset, empty and anything beginning with '0' count as no.
    return update && *update && *update != '0';
}

}  // namespace

bool WritePicturePng(const std::string& path, const TPicture& picture)
{
    TFilePtr file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, where setjmp then returns non-zero. The file
    // was opened before this point, so returning still closes it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(picture.width) * 4);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            uint32_t p = picture.At(x, y);
            png_byte* out = &row[size_t(x) * 4];
            // The alpha byte moves from the top of the word to the end of the pixel: 0x80FF2010 is
            // written as FF 20 10 80.
            out[0] = png_byte(p >> 16), out[1] = png_byte(p >> 8), out[2] = png_byte(p), out[3] = png_byte(p >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool ReadPicturePng(const std::string& path, TPicture* picture)
{
    png_image image{};
    // libpng's simplified reader refuses an image whose version is not set beforehand.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // Set between the two read calls, this makes libpng convert grey, palette or opaque files to
    // four 8-bit channels, so the buffer below needs exactly one word per pixel.
    image.format = PNG_FORMAT_BGRA;
    picture->width = int(image.width);
    picture->height = int(image.height);
    picture->argb.assign(size_t(image.width) * image.height, 0);
    // BGRA bytes are little-endian ARGB words.
    bool ok = png_image_finish_read(&image, nullptr, picture->argb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

::testing::AssertionResult MatchesGolden(const std::string& folder, const std::string& name, const TPicture& picture)
{
    std::string expectedPath = std::string(VL_TESTS_SOURCE_DIR) + "/" + folder + "/" + name + ".png";
    // An update run returns before any comparison, so it passes whenever the file can be written.
    if (UpdateAsked()) {
        if (!WritePicturePng(expectedPath, picture))
            return ::testing::AssertionFailure() << "cannot write " << expectedPath;
        return ::testing::AssertionSuccess();
    }
    TPicture expected;
    if (!ReadPicturePng(expectedPath, &expected))
        return ::testing::AssertionFailure() << "cannot read " << expectedPath;
    // Stays 0 when the sizes differ, because the pixels are then not compared; the message at the
    // end uses that to tell the two kinds of failure apart.
    int differing = 0;
    int firstX = -1, firstY = -1;
    if (expected.width == picture.width && expected.height == picture.height) {
        // The increment runs for unequal pixels only, so it counts them all while the coordinates
        // keep the first in row order.
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (expected.At(x, y) != picture.At(x, y) && differing++ == 0)
                    firstX = x, firstY = y;
        if (differing == 0)
            return ::testing::AssertionSuccess();
    }
    // The differing picture goes to the build folder, leaving the expected file as it was.
    std::filesystem::path actualFolder = std::filesystem::path(VL_TESTS_BINARY_DIR) / "golden-actual";
    std::filesystem::create_directories(actualFolder);
    std::string actualPath = (actualFolder / (name + ".png")).string();
    WritePicturePng(actualPath, picture);
    auto failure = ::testing::AssertionFailure() << name << " differs from " << expectedPath << " (see " << actualPath
                                                 << "): ";
    if (differing == 0)
        return failure << "size " << picture.width << "x" << picture.height << " instead of " << expected.width << "x"
                       << expected.height;
    // std::hex comes after the count and coordinates, so those print in decimal and just the two
    // pixel words in hexadecimal.
    return failure << differing << " pixels, the first at (" << firstX << ", " << firstY << "): " << std::hex
                   << picture.At(firstX, firstY) << " instead of " << expected.At(firstX, firstY);
}
