// The JPEG 2000 reader: OpenJPEG decoding JP2 files and raw code streams
// through the engine's file layer.
#include "platform/images/ImageReaders.h"

#include "core/files/TFile.h"
#include "platform/images/ImageBuffer.h"
#include "platform/images/Jpeg2000Header.h"

#include <openjpeg.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

constexpr size_t kSignatureSize = 12;
constexpr uint8_t kJp2Signature[kSignatureSize] = {0x00, 0x00, 0x00, 0x0C, 'j',  'P',
                                                   ' ',  ' ',  0x0D, 0x0A, 0x87, 0x0A};
// Start of code stream followed by the image and tile size marker.
constexpr uint8_t kCodeStreamStart[4] = {0xFF, 0x4F, 0xFF, 0x51};
// The alpha channel of a file that does not mark one: the fourth component.
constexpr OPJ_UINT32 kAlphaComponent = 3;

// Everything one read holds; the stream owns the file and closes it.
struct TJp2Read {
    opj_stream_t* stream = nullptr;
    opj_codec_t* codec = nullptr;
    opj_image_t* image = nullptr;
    TImageBuffer out;
};

// JP2 files start with their signature box, raw code streams with SOC and SIZ.
bool DetectCodec(TFile* file, OPJ_CODEC_FORMAT* codec)
{
    uint8_t head[kSignatureSize] = {};
    long count = FileRead(file, head, long(kSignatureSize));
    FileSeek(file, 0, kSeekStart);
    if (count == long(kSignatureSize) && std::memcmp(head, kJp2Signature, kSignatureSize) == 0)
        *codec = OPJ_CODEC_JP2;
    else if (count >= 4 && std::memcmp(head, kCodeStreamStart, 4) == 0)
        *codec = OPJ_CODEC_J2K;
    else
        return false;
    return true;
}

// The stream's operations. As over a C file, a position past the end simply
// reads nothing.
OPJ_SIZE_T ReadStream(void* buffer, OPJ_SIZE_T count, void* data)
{
    long delivered = FileRead(static_cast<TFile*>(data), buffer, long(std::min<OPJ_SIZE_T>(count, LONG_MAX)));
    return delivered > 0 ? OPJ_SIZE_T(delivered) : OPJ_SIZE_T(-1);
}

bool SeekWithin(TFile* file, long long target)
{
    if (target < 0)
        return false;
    FileSeek(file, long(std::min<long long>(target, file->Length())), kSeekStart);
    return true;
}

OPJ_OFF_T SkipStream(OPJ_OFF_T count, void* data)
{
    auto* file = static_cast<TFile*>(data);
    return SeekWithin(file, (long long)FileTell(file) + count) ? count : -1;
}

OPJ_BOOL SeekStream(OPJ_OFF_T offset, void* data)
{
    return SeekWithin(static_cast<TFile*>(data), offset) ? OPJ_TRUE : OPJ_FALSE;
}

void CloseStream(void* data)
{
    FileClose(static_cast<TFile*>(data));
}

opj_stream_t* MakeStream(TFile* file)
{
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    if (!stream)
        return nullptr;
    opj_stream_set_read_function(stream, ReadStream);
    opj_stream_set_skip_function(stream, SkipStream);
    opj_stream_set_seek_function(stream, SeekStream);
    opj_stream_set_user_data(stream, file, CloseStream);
    opj_stream_set_user_data_length(stream, OPJ_UINT64(file->Length()));
    return stream;
}

void IgnoreMessage(const char*, void*)
{
}

opj_codec_t* MakeDecoder(OPJ_CODEC_FORMAT format)
{
    opj_codec_t* codec = opj_create_decompress(format);
    if (!codec)
        return nullptr;
    opj_set_error_handler(codec, IgnoreMessage, nullptr);
    opj_set_warning_handler(codec, IgnoreMessage, nullptr);
    opj_set_info_handler(codec, IgnoreMessage, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(codec, &parameters)) {
        opj_destroy_codec(codec);
        return nullptr;
    }
    return codec;
}

// The header's size was checked before the library read it; the library's
// own reading of it must agree.
bool IsDecodable(const opj_image_t& image, unsigned long width, unsigned long height)
{
    return image.x1 > image.x0 && image.y1 > image.y0 && IsImageSizeAccepted(width, height);
}

bool IsGrey(const opj_image_t& image)
{
    if (image.color_space == OPJ_CLRSPC_GRAY)
        return true;
    // A raw code stream names no colour space: fewer than three components are grey.
    bool unnamed = image.color_space == OPJ_CLRSPC_UNKNOWN || image.color_space == OPJ_CLRSPC_UNSPECIFIED;
    return unnamed && image.numcomps < 3;
}

// A component the reader can use: decoded, at the image's full size.
const opj_image_comp_t* FullSizeComponent(const TJp2Read& read, OPJ_UINT32 index)
{
    if (index >= read.image->numcomps)
        return nullptr;
    const opj_image_comp_t& component = read.image->comps[index];
    if (!component.data || component.w != read.out.width || component.h != read.out.height)
        return nullptr;
    return &component;
}

// The channel a file marks as opacity, else the fourth component.
const opj_image_comp_t* AlphaComponent(const TJp2Read& read)
{
    for (OPJ_UINT32 index = 0; index < read.image->numcomps; ++index)
        if (read.image->comps[index].alpha)
            return FullSizeComponent(read, index);
    return FullSizeComponent(read, kAlphaComponent);
}

// The low 8 bits of a narrower sample scaled up to 8 bits; wider samples keep
// their top 8 bits.
uint8_t SampleByte(OPJ_INT32 sample, OPJ_UINT32 precision)
{
    uint32_t bits = uint32_t(sample);
    if (precision <= 8)
        return uint8_t((bits & 0xFF) << (8 - precision));
    return uint8_t(bits >> std::min<OPJ_UINT32>(precision - 8, 31));
}

// Fills one byte of every image pixel from a component, or with a constant
// when the component is missing.
void FillChannel(TJp2Read& read, size_t byte, const opj_image_comp_t* component, uint8_t missing)
{
    size_t rowBytes = size_t(read.out.side) * 4;
    for (unsigned y = 0; y < read.out.height; ++y) {
        uint8_t* pixel = read.out.pixels + y * rowBytes + byte;
        const OPJ_INT32* samples = component ? component->data + size_t(y) * read.out.width : nullptr;
        for (unsigned x = 0; x < read.out.width; ++x, pixel += 4)
            *pixel = samples ? SampleByte(samples[x], component->prec) : missing;
    }
}

// Repeats the last image column to the right edge and the last image row to
// the bottom, so that filtering at the image's border sees its own colours.
void RepeatEdges(TJp2Read& read)
{
    size_t rowBytes = size_t(read.out.side) * 4;
    for (unsigned y = 0; y < read.out.height; ++y) {
        uint8_t* row = read.out.pixels + y * rowBytes;
        for (unsigned x = read.out.width; x < read.out.side; ++x)
            std::memcpy(row + 4 * size_t(x), row + 4 * size_t(read.out.width - 1), 4);
    }
    for (unsigned y = read.out.height; y < read.out.side; ++y)
        std::memcpy(read.out.pixels + y * rowBytes, read.out.pixels + (y - 1) * rowBytes, rowBytes);
}

void FillPixels(TJp2Read& read)
{
    const opj_image_comp_t* alpha = AlphaComponent(read);
    if (IsGrey(*read.image)) {
        const opj_image_comp_t* grey = FullSizeComponent(read, 0);
        for (size_t byte = 0; byte < 3; ++byte)
            FillChannel(read, byte, grey, 0);
    } else {
        // Components 0, 1 and 2 are red, green and blue; the buffer wants them backwards.
        for (size_t byte = 0; byte < 3; ++byte)
            FillChannel(read, byte, FullSizeComponent(read, OPJ_UINT32(2 - byte)), 0);
    }
    FillChannel(read, 3, alpha, 255);
    read.out.hasAlpha = alpha != nullptr;
    RepeatEdges(read);
}

bool DecodeJpeg2000(TJp2Read& read)
{
    if (!opj_read_header(read.stream, read.codec, &read.image))
        return false;
    const opj_image_t& image = *read.image;
    unsigned long width = image.x1 - image.x0;
    unsigned long height = image.y1 - image.y0;
    if (!IsDecodable(image, width, height))
        return false;
    if (!opj_decode(read.codec, read.stream, read.image) || !opj_end_decompress(read.codec, read.stream))
        return false;
    read.out.width = unsigned(width);
    read.out.height = unsigned(height);
    read.out.side = ImageBufferSide(read.out.width, read.out.height);
    read.out.pixels = new (std::nothrow) uint8_t[size_t(read.out.side) * read.out.side * 4];
    if (!read.out.pixels)
        return false;
    FillPixels(read);
    return true;
}

void ReleaseJp2Read(TJp2Read& read)
{
    if (read.image)
        opj_image_destroy(read.image);
    if (read.codec)
        opj_destroy_codec(read.codec);
    if (read.stream)
        opj_stream_destroy(read.stream);
}

}  // namespace

bool ReadJpeg2000Image(const char* fileName, uint8_t** pixels, unsigned* width, unsigned* height,
                       unsigned* side, int* hasAlpha)
{
    *pixels = nullptr;
    TFile* file = FileOpen(fileName, kFileReadBinary);
    OPJ_CODEC_FORMAT format = OPJ_CODEC_UNKNOWN;
    TJpeg2000Layout layout;
    if (!file || !DetectCodec(file, &format) || !ReadJpeg2000Layout(file, format == OPJ_CODEC_JP2, &layout) ||
        !IsJpeg2000LayoutAccepted(layout)) {
        FileClose(file);
        return false;
    }
    TJp2Read read;
    read.stream = MakeStream(file);
    if (!read.stream) {
        FileClose(file);
        return false;
    }
    read.codec = MakeDecoder(format);
    bool decoded = read.codec && DecodeJpeg2000(read);
    ReleaseJp2Read(read);
    return HandOutImage(decoded, read.out, FreeJpeg2000Image, pixels, width, height, side, hasAlpha);
}

void FreeJpeg2000Image(uint8_t* pixels)
{
    delete[] pixels;
}
