// The PNG reader: libpng decoding through the engine's file layer.
#include "platform/images/ImageReaders.h"

#include "core/files/TFile.h"
#include "platform/images/ImageBuffer.h"

#include <png.h>

#include <climits>
#include <csetjmp>
#include <cstdlib>

namespace {

constexpr int kSignatureSize = 8;
constexpr double kScreenGamma = 2.2;
// Ancillary chunks (text, colour profiles) larger than this are skipped, so a
// file cannot make the library hold more than the image itself needs.
constexpr png_alloc_size_t kMaxChunkBytes = 8 * 1024 * 1024;

// Everything one read holds, so that the error path can release it whatever
// step the library gave up in. Its address is the library's io and error
// pointer, so its fields are in memory when the library jumps back.
struct TPngRead {
    TFile* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytepp rows = nullptr;
    TImageBuffer out;
};

// Library errors abandon the decode silently and return to DecodePng.
[[noreturn]] void AbandonPng(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp)
{
}

void ReadFromEngineFile(png_structp png, png_bytep data, png_size_t count)
{
    auto* read = static_cast<TPngRead*>(png_get_io_ptr(png));
    if (count > LONG_MAX || FileRead(read->file, data, long(count)) != long(count))
        png_error(png, "Read Error");
}

bool HasPngSignature(TFile* file)
{
    png_byte signature[kSignatureSize];
    return FileRead(file, signature, kSignatureSize) == kSignatureSize &&
           png_sig_cmp(signature, 0, kSignatureSize) == 0;
}

// Every image becomes 8-bit blue, green, red, alpha; alpha is opaque unless the
// file has an alpha channel or a transparency chunk.
void RequestBgraPixels(png_structp png, png_infop info)
{
    int colorType = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (png_get_bit_depth(png, info) < 8)
        png_set_expand(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    double fileGamma = 0;
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, kScreenGamma, fileGamma);
    png_set_interlace_handling(png);
}

void ReadHeader(TPngRead& read)
{
    png_read_info(read.png, read.info);
    read.out.width = png_get_image_width(read.png, read.info);
    read.out.height = png_get_image_height(read.png, read.info);
    int colorType = png_get_color_type(read.png, read.info);
    read.out.hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0;
    RequestBgraPixels(read.png, read.info);
    png_read_update_info(read.png, read.info);
    // A palette image has alpha exactly when its transparency chunk gave it one.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        read.out.hasAlpha = (png_get_color_type(read.png, read.info) & PNG_COLOR_MASK_ALPHA) != 0;
    if (png_get_rowbytes(read.png, read.info) != png_size_t(read.out.width) * 4)
        png_error(read.png, "Unexpected row size");
}

// The zeroed square buffer and one row pointer per image row into it.
void AllocateRows(TPngRead& read)
{
    read.out.side = ImageBufferSide(read.out.width, read.out.height);
    size_t rowBytes = size_t(read.out.side) * 4;
    read.out.pixels = static_cast<uint8_t*>(std::calloc(size_t(read.out.side), rowBytes));
    read.rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * read.out.height));
    if (!read.out.pixels || !read.rows)
        png_error(read.png, "Out of memory");
    for (unsigned row = 0; row < read.out.height; ++row)
        read.rows[row] = read.out.pixels + row * rowBytes;
}

// Holds no object with a destructor: a library error jumps back into it.
bool DecodePng(TPngRead& read)
{
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, AbandonPng, IgnorePngWarning);
    if (!read.png)
        return false;
    read.info = png_create_info_struct(read.png);
    if (!read.info)
        return false;
    if (setjmp(png_jmpbuf(read.png)))
        return false;
    png_set_read_fn(read.png, &read, ReadFromEngineFile);
    png_set_sig_bytes(read.png, kSignatureSize);
    // The header's size is checked before anything is allocated for it.
    png_set_user_limits(read.png, kMaxImageSide, kMaxImageSide);
    png_set_chunk_malloc_max(read.png, kMaxChunkBytes);
    ReadHeader(read);
    AllocateRows(read);
    png_read_image(read.png, read.rows);
    png_read_end(read.png, nullptr);
    return true;
}

void ReleasePngRead(TPngRead& read)
{
    if (read.png)
        png_destroy_read_struct(&read.png, read.info ? &read.info : nullptr, nullptr);
    std::free(read.rows);
    FileClose(read.file);
}

}  // namespace

bool ReadPngImage(const char* fileName, uint8_t** pixels, unsigned* width, unsigned* height,
                  unsigned* side, int* hasAlpha)
{
    *pixels = nullptr;
    TPngRead read;
    read.file = FileOpen(fileName, kFileReadBinary);
    if (!read.file)
        return false;
    bool decoded = HasPngSignature(read.file) && DecodePng(read);
    ReleasePngRead(read);
    return HandOutImage(decoded, read.out, FreePngImage, pixels, width, height, side, hasAlpha);
}

void FreePngImage(uint8_t* pixels)
{
    std::free(pixels);
}
