// The JPEG reader: libjpeg decoding through the engine's file layer, with an
// error manager that returns to the reader instead of ending the process.
#include "platform/images/ImageReaders.h"

#include "core/files/TFile.h"
#include "platform/images/ImageBuffer.h"

#include <csetjmp>
#include <cstdio>
#include <new>

#include <jerror.h>
#include <jpeglib.h>

namespace {

constexpr long kJpegMemoryLimit = 16 * 1024 * 1024;
constexpr size_t kSourceBufferSize = 4096;

// The library's source manager reading an engine file.
struct TEngineSource {
    jpeg_source_mgr base;
    TFile* file;
    JOCTET* buffer;
    bool startOfFile;
};

// Everything one read holds. Its address is the decompressor's client data, so
// its fields are in memory when the error manager jumps back.
struct TJpegRead {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jmp_buf escape{};
    TFile* file = nullptr;
    TImageBuffer out;
};

TEngineSource* SourceOf(j_decompress_ptr info)
{
    return reinterpret_cast<TEngineSource*>(info->src);
}

void StartSource(j_decompress_ptr info)
{
    SourceOf(info)->startOfFile = true;
}

// At the end of the data a file that gave nothing is an error; one cut short
// gets an end-of-image code, so what it holds still decodes.
boolean FillSource(j_decompress_ptr info)
{
    TEngineSource* source = SourceOf(info);
    long count = FileRead(source->file, source->buffer, long(kSourceBufferSize));
    if (count <= 0) {
        if (source->startOfFile)
            ERREXIT(info, JERR_INPUT_EMPTY);
        WARNMS(info, JWRN_JPEG_EOF);
        source->buffer[0] = JOCTET(0xFF);
        source->buffer[1] = JOCTET(JPEG_EOI);
        count = 2;
    }
    source->base.next_input_byte = source->buffer;
    source->base.bytes_in_buffer = size_t(count);
    source->startOfFile = false;
    return TRUE;
}

void SkipSource(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = info->src;
    while (size_t(count) > source->bytes_in_buffer) {
        count -= long(source->bytes_in_buffer);
        FillSource(info);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= size_t(count);
}

void EndSource(j_decompress_ptr)
{
}

void UseEngineSource(j_decompress_ptr info, TFile* file)
{
    if (!info->src) {
        auto* source = static_cast<TEngineSource*>(
            info->mem->alloc_small(j_common_ptr(info), JPOOL_PERMANENT, sizeof(TEngineSource)));
        source->buffer = static_cast<JOCTET*>(
            info->mem->alloc_small(j_common_ptr(info), JPOOL_PERMANENT, kSourceBufferSize));
        info->src = &source->base;
    }
    TEngineSource* source = SourceOf(info);
    source->base.init_source = StartSource;
    source->base.fill_input_buffer = FillSource;
    source->base.skip_input_data = SkipSource;
    source->base.resync_to_restart = jpeg_resync_to_restart;
    source->base.term_source = EndSource;
    source->base.bytes_in_buffer = 0;
    source->base.next_input_byte = nullptr;
    source->file = file;
}

[[noreturn]] void AbandonJpeg(j_common_ptr info)
{
    longjmp(static_cast<TJpegRead*>(info->client_data)->escape, 1);
}

void IgnoreJpegMessage(j_common_ptr)
{
}

// The library writes red, green, blue at the row's start; spreading them from
// the right end never overwrites a pixel not yet moved.
void SpreadRgbToBgra(uint8_t* row, unsigned width)
{
    for (unsigned x = width; x-- > 0;) {
        uint8_t red = row[3 * x];
        uint8_t green = row[3 * x + 1];
        uint8_t blue = row[3 * x + 2];
        uint8_t* pixel = row + 4 * size_t(x);
        pixel[0] = blue;
        pixel[1] = green;
        pixel[2] = red;
        pixel[3] = 255;
    }
}

bool ReadScanlines(TJpegRead& read)
{
    size_t rowBytes = size_t(read.out.side) * 4;
    while (read.info.output_scanline < read.info.output_height) {
        JSAMPROW row = read.out.pixels + read.info.output_scanline * rowBytes;
        if (jpeg_read_scanlines(&read.info, &row, 1) != 1)
            return false;
        SpreadRgbToBgra(row, read.out.width);
    }
    return true;
}

// Holds no object with a destructor: a library error jumps back into it.
bool DecodeJpeg(TJpegRead& read)
{
    read.info.err = jpeg_std_error(&read.errors);
    read.errors.error_exit = AbandonJpeg;
    read.errors.output_message = IgnoreJpegMessage;
    read.info.client_data = &read;
    if (setjmp(read.escape))
        return false;
    jpeg_create_decompress(&read.info);
    read.info.mem->max_memory_to_use = kJpegMemoryLimit;
    UseEngineSource(&read.info, read.file);
    jpeg_read_header(&read.info, TRUE);
    read.info.out_color_space = JCS_RGB;
    read.out.width = read.info.image_width;
    read.out.height = read.info.image_height;
    if (!IsImageSizeAccepted(read.out.width, read.out.height))
        return false;
    jpeg_start_decompress(&read.info);
    if (read.info.output_components != 3 || read.info.output_width != read.out.width)
        return false;
    read.out.side = ImageBufferSide(read.out.width, read.out.height);
    read.out.pixels = new (std::nothrow) uint8_t[size_t(read.out.side) * read.out.side * 4]();
    if (!read.out.pixels || !ReadScanlines(read))
        return false;
    jpeg_finish_decompress(&read.info);
    return true;
}

}  // namespace

bool ReadJpegImage(const char* fileName, uint8_t** pixels, unsigned* width, unsigned* height,
                   unsigned* side)
{
    *pixels = nullptr;
    TJpegRead read;
    read.file = FileOpen(fileName, kFileReadBinary);
    if (!read.file)
        return false;
    bool decoded = DecodeJpeg(read);
    jpeg_destroy_decompress(&read.info);  // harmless on a zeroed decompressor
    FileClose(read.file);
    return HandOutImage(decoded, read.out, FreeJpegImage, pixels, width, height, side, nullptr);
}

void FreeJpegImage(uint8_t* pixels)
{
    delete[] pixels;
}
