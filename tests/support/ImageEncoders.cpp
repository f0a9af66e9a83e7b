// Encoders for the image reader tests.
#include "ImageEncoders.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>
#include <openjpeg.h>

namespace {

// The I/O pointer is the output string that EncodePng registers with png_set_write_fn.
void AppendPngBytes(png_structp png, png_bytep data, png_size_t count)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), count);
}

// Must be passed even though it is empty: given a null flush function, libpng falls back to its
// own, which treats the I/O pointer as a FILE.
void FlushNothing(png_structp)
{
}

// Sets every optional chunk before png_write_info, which writes those that precede the pixels; one
// set later would miss its place.
void WritePngChunks(png_structp png, png_infop info, const TPngSpec& spec)
{
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // An incomplete last triple is dropped: 7 bytes give two colours.
    for (size_t i = 0; i + 2 < spec.palette.size(); i += 3)
        palette.push_back({spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    png_color_16 clear{};
    // Grey and red share the first value, as libpng reads the one that suits the colour type.
    clear.gray = clear.red = spec.clearColor[0];
    clear.green = spec.clearColor[1];
    clear.blue = spec.clearColor[2];
    // Both kinds of transparency go into the same chunk, so palette alpha wins when a spec has
    // both.
    if (!spec.paletteAlpha.empty())
        png_set_tRNS(png, info, spec.paletteAlpha.data(), int(spec.paletteAlpha.size()), nullptr);
    else if (spec.hasClearColor)
        png_set_tRNS(png, info, nullptr, 0, &clear);
    if (spec.gamma > 0)
        png_set_gAMA(png, info, spec.gamma);
    png_write_info(png, info);
}

}  // namespace

std::string EncodePng(const TPngSpec& spec)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
        throw std::runtime_error("png encoding failed");
    png_set_write_fn(png, &out, AppendPngBytes, FlushNothing);
    WritePngChunks(png, info, spec);
    // Known once the header is set, and dependent on depth and colour type: 10 pixels at 1 bit
    // take 2 bytes. The spec's data must hold this many bytes for each row, already packed.
    size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows;
    for (unsigned y = 0; y < spec.height; ++y)
        rows.push_back(const_cast<png_bytep>(spec.data.data()) + y * rowBytes);
    // Takes all rows at once because an interlaced picture is written in several passes over them.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string EncodeJpeg(unsigned width, unsigned height, int components, const std::vector<uint8_t>& samples,
                       int quality, bool progressive)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // Starting from null makes the library allocate and grow the buffer itself. The pointer and
    // size are final only after jpeg_finish_compress, and the caller frees the buffer.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    // Any count but 1 or 3 is treated as CMYK, which needs four samples per pixel. This must
    // precede jpeg_set_defaults, which picks the file's colour space from it.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // Has to follow jpeg_set_defaults, which would reset the scan script to a single sequential
    // scan.
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    size_t rowBytes = size_t(width) * components;
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and selects the next
    // row.
    while (info.next_scanline < height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data()) + info.next_scanline * rowBytes;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

size_t JpegScanStart(const std::string& jpeg)
{
    // FF DA is the start-of-scan marker. Without one the result is the full length, so a cut there
    // removes nothing.
    size_t at = jpeg.find("\xFF\xDA");
    return at == std::string::npos ? jpeg.size() : at;
}

namespace {

// An output stream over a growing string; the JP2 writer seeks back to fill in
// box lengths.
struct TMemoryOutput {
    std::string bytes;
    size_t position = 0;
};

OPJ_SIZE_T WriteOutput(void* buffer, OPJ_SIZE_T count, void* data)
{
    auto* out = static_cast<TMemoryOutput*>(data);
    // Grows only for the part past the end: 3 bytes written at position 4 of 10 overwrite in place
    // and keep the size at 10.
    if (out->bytes.size() < out->position + count)
        out->bytes.resize(out->position + count);
    std::memcpy(out->bytes.data() + out->position, buffer, count);
    out->position += count;
    return count;
}

OPJ_OFF_T SkipOutput(OPJ_OFF_T count, void* data)
{
    auto* out = static_cast<TMemoryOutput*>(data);
    out->position += size_t(count);
    // The skipped stretch is filled with zero bytes.
    if (out->bytes.size() < out->position)
        out->bytes.resize(out->position);
    return count;
}

OPJ_BOOL SeekOutput(OPJ_OFF_T offset, void* data)
{
    // Moves without resizing; a later write grows the string if it needs to.
    static_cast<TMemoryOutput*>(data)->position = size_t(offset);
    return OPJ_TRUE;
}

opj_image_t* MakeJp2Image(const TJp2Spec& spec)
{
    std::vector<opj_image_cmptparm_t> parameters(spec.components.size());
    for (size_t index = 0; index < parameters.size(); ++index) {
        opj_image_cmptparm_t& component = parameters[index];
        component.dx = int(index) == spec.halfWidthComponent ? 2 : 1;
        component.dy = 1;
        // Rounds up, so a width of 7 gives a halved component 4 columns. Each component's samples
        // must number w times h, since they are copied below into a buffer of that size.
        component.w = (spec.width + component.dx - 1) / component.dx;
        component.h = spec.height;
        component.prec = spec.precision;
    }
    opj_image_t* image = opj_image_create(OPJ_UINT32(parameters.size()), parameters.data(),
                                          spec.grey ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
    // opj_image_create sizes the components but not the image area, which the encoder also needs.
    image->x1 = spec.width;
    image->y1 = spec.height;
    for (size_t index = 0; index < parameters.size(); ++index) {
        opj_image_comp_t& component = image->comps[index];
        component.alpha = int(index) == spec.markedAlpha ? 1 : 0;
        std::copy(spec.components[index].begin(), spec.components[index].end(), component.data);
    }
    return image;
}

// As many resolution levels as the image's size allows, at most six.
int ResolutionsFor(unsigned width, unsigned height)
{
    // Each further level halves the picture, so the shorter side sets the limit: 8 by 6 gives 3,
    // as 2 and 4 fit in 6 but 8 does not. A side of 1 gives 1.
    int resolutions = 1;
    while (resolutions < 6 && (1u << resolutions) <= std::min(width, height))
        ++resolutions;
    return resolutions;
}

}  // namespace

std::string EncodeJpeg2000(const TJp2Spec& spec)
{
    opj_image_t* image = MakeJp2Image(spec);
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    // Rate 0 puts no limit on the single layer's size; with the default reversible transform the
    // samples are kept exactly.
    parameters.tcp_rates[0] = 0;
    parameters.cp_disto_alloc = 1;
    parameters.numresolution = ResolutionsFor(spec.width, spec.height);
    // The colour transform mixes the first three components sample by sample, so it is off when
    // one has half the width.
    parameters.tcp_mct = spec.components.size() >= 3 && spec.halfWidthComponent < 0 ? 1 : 0;
    opj_codec_t* codec = opj_create_compress(spec.jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    TMemoryOutput out;
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    opj_stream_set_write_function(stream, WriteOutput);
    opj_stream_set_skip_function(stream, SkipOutput);
    opj_stream_set_seek_function(stream, SeekOutput);
    // No free function is given because the output is a local that outlives the stream.
    opj_stream_set_user_data(stream, &out, nullptr);
    // The steps must run in this order, and the first failure skips the rest. The result is kept
    // so that the codec objects are destroyed before the throw.
    bool ok = opj_setup_encoder(codec, &parameters, image) && opj_start_compress(codec, image, stream) &&
              opj_encode(codec, stream) && opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    if (!ok)
        throw std::runtime_error("jpeg 2000 encoding failed");
    return out.bytes;
}
