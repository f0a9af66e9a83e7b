// Reading the headers of a JPEG 2000 code stream through the file layer.
#include "platform/images/Jpeg2000Header.h"

#include "platform/images/ImageReaders.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// The library keeps 32-bit words per decoded sample, with records per code
// block and per precinct on top. 2^24 samples (a full-size grey image or a
// 2048 x 2048 four-component one), code blocks and precincts of at least
// 16 x 16 (the usual sizes are 64 x 64 and 32768 x 32768), and no more than
// 16384 tile components keep decoding within some hundreds of megabytes;
// smaller code blocks or precincts cost the library up to a kilobyte per sample.
constexpr uint64_t kMaxDecodedSamples = uint64_t(kMaxImageSide) * kMaxImageSide;
constexpr uint64_t kMaxTileComponents = 16384;
constexpr unsigned kMinBlockExponent = 4;
constexpr unsigned kMinPrecinctExponent = 4;

constexpr uint32_t kCodeStreamBox = 0x6A703263;  // "jp2c"
constexpr unsigned kStartOfCodeStream = 0xFF4F;
constexpr unsigned kImageAndTileSize = 0xFF51;
constexpr unsigned kCodingStyleDefault = 0xFF52;
constexpr unsigned kCodingStyleComponent = 0xFF53;
constexpr unsigned kStartOfTile = 0xFF90;
constexpr unsigned kStartOfData = 0xFF93;
constexpr unsigned kEndOfCodeStream = 0xFFD9;
// Header segments: the markers of parts 1, 2 and 15 of the standard.
constexpr unsigned kFirstSegmentMarker = 0xFF50;
constexpr unsigned kLastSegmentMarker = 0xFF7F;
constexpr size_t kSizeFields = 36;  // Rsiz to Csiz
constexpr size_t kTileFields = 8;   // Isot to TNsot

bool ReadExactly(TFile* file, std::vector<uint8_t>& bytes, size_t count)
{
    bytes.resize(count);
    return FileRead(file, bytes.data(), long(count)) == long(count);
}

uint64_t BigEndian(const uint8_t* p, size_t count)
{
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value = value << 8 | p[i];
    return value;
}

uint64_t CeilDivide(uint64_t value, uint64_t divisor)
{
    return (value + divisor - 1) / divisor;
}

// Walks the top-level boxes of a JP2 file to the start of its code stream box.
bool SeekCodeStreamBox(TFile* file)
{
    std::vector<uint8_t> header;
    long long position = 0;
    long long length = file->Length();
    while (position + 8 <= length) {
        FileSeek(file, long(position), kSeekStart);
        if (!ReadExactly(file, header, 8))
            return false;
        uint64_t boxLength = BigEndian(header.data(), 4);
        if (BigEndian(header.data() + 4, 4) == kCodeStreamBox)
            return true;
        if (boxLength == 1) {
            if (!ReadExactly(file, header, 8))
                return false;
            boxLength = BigEndian(header.data(), 8);
        }
        if (boxLength < 8 || boxLength > uint64_t(length - position))
            return false;
        position += (long long)boxLength;
    }
    return false;
}

bool ReadComponents(TFile* file, TJpeg2000Layout* layout)
{
    std::vector<uint8_t> entries;
    if (layout->components == 0 || !ReadExactly(file, entries, size_t(layout->components) * 3))
        return false;
    for (uint32_t index = 0; index < layout->components; ++index) {
        uint8_t dx = entries[index * 3 + 1];
        uint8_t dy = entries[index * 3 + 2];
        if (dx == 0 || dy == 0)
            return false;
        layout->samples += CeilDivide(layout->width, dx) * CeilDivide(layout->height, dy);
    }
    return true;
}

bool ReadSizeMarker(TFile* file, TJpeg2000Layout* layout)
{
    std::vector<uint8_t> bytes;
    if (!ReadExactly(file, bytes, 6 + kSizeFields) || BigEndian(&bytes[0], 2) != kStartOfCodeStream ||
        BigEndian(&bytes[2], 2) != kImageAndTileSize)
        return false;
    const uint8_t* fields = &bytes[6];
    uint64_t right = BigEndian(fields + 2, 4), bottom = BigEndian(fields + 6, 4);
    uint64_t left = BigEndian(fields + 10, 4), top = BigEndian(fields + 14, 4);
    uint64_t tileWidth = BigEndian(fields + 18, 4), tileHeight = BigEndian(fields + 22, 4);
    uint64_t tileLeft = BigEndian(fields + 26, 4), tileTop = BigEndian(fields + 30, 4);
    if (right <= left || bottom <= top || tileWidth == 0 || tileHeight == 0 || tileLeft > left || tileTop > top)
        return false;
    layout->width = uint32_t(right - left);
    layout->height = uint32_t(bottom - top);
    uint64_t across = CeilDivide(right - tileLeft, tileWidth), down = CeilDivide(bottom - tileTop, tileHeight);
    // Beyond any limit either way; kept small enough not to overflow.
    layout->tiles = (across > kMaxTileComponents || down > kMaxTileComponents) ? ~0ull : across * down;
    layout->components = uint32_t(BigEndian(fields + 34, 2));
    return ReadComponents(file, layout);
}

// One marker and its segment's body; markers without a segment have none.
struct TMarker {
    unsigned code = 0;
    std::vector<uint8_t> body;
};

// Reads a marker and, for a header segment, its body. False at the end of the
// file and for anything but a marker the headers may hold: the library skips
// what it does not know in search of a marker it does, which a scan cannot
// follow.
bool ReadMarker(TFile* file, TMarker* marker)
{
    std::vector<uint8_t> bytes;
    marker->body.clear();
    if (!ReadExactly(file, bytes, 2))
        return false;
    marker->code = unsigned(BigEndian(bytes.data(), 2));
    if (marker->code == kStartOfData || marker->code == kEndOfCodeStream)
        return true;
    bool segment = marker->code == kStartOfTile ||
                   (marker->code >= kFirstSegmentMarker && marker->code <= kLastSegmentMarker);
    if (!segment || !ReadExactly(file, bytes, 2))
        return false;
    uint64_t length = BigEndian(bytes.data(), 2);
    return length >= 2 && ReadExactly(file, marker->body, size_t(length - 2));
}

// The coding style parameters from the number of levels on: code-block
// exponents stored minus 2, then (when given) one byte per resolution with
// the precinct exponents in its nibbles.
bool NoteCodingStyle(const uint8_t* style, size_t size, bool precinctsGiven, TJpeg2000Layout* layout)
{
    if (size < 5)
        return false;
    size_t resolutions = size_t(style[0]) + 1;
    layout->smallestBlock = std::min(layout->smallestBlock, unsigned(std::min(style[1], style[2])) + 2);
    if (!precinctsGiven)
        return true;
    if (size < 5 + resolutions)
        return false;
    for (size_t level = 0; level < resolutions; ++level) {
        uint8_t exponents = style[5 + level];
        layout->smallestPrecinct = std::min({layout->smallestPrecinct, unsigned(exponents & 0x0F), unsigned(exponents >> 4)});
    }
    return true;
}

bool NoteMarker(const TMarker& marker, TJpeg2000Layout* layout)
{
    const std::vector<uint8_t>& body = marker.body;
    if (marker.code == kCodingStyleDefault)
        return body.size() >= 5 && NoteCodingStyle(body.data() + 5, body.size() - 5, body[0] & 1, layout);
    if (marker.code == kCodingStyleComponent) {
        size_t index = layout->components < 257 ? 1 : 2;
        return body.size() >= index + 1 &&
               NoteCodingStyle(body.data() + index + 1, body.size() - index - 1, body[index] & 1, layout);
    }
    return true;
}

// Notes the segments of a header up to one of the markers that end it, which
// is left in marker. False for a malformed or incomplete header.
bool ScanHeader(TFile* file, TMarker* marker, TJpeg2000Layout* layout, unsigned end, unsigned otherEnd)
{
    for (;;) {
        if (!ReadMarker(file, marker))
            return false;
        if (marker->code == end || marker->code == otherEnd)
            return true;
        if (marker->code == kStartOfData || marker->code == kEndOfCodeStream || !NoteMarker(*marker, layout))
            return false;
    }
}

// From a tile-part's start marker: its header, then on to the next tile-part
// by the length the start marker gives, until the end of the code stream or
// a tile-part that the file cuts short (its data then fails to decode).
bool ScanTileParts(TFile* file, TMarker* marker, TJpeg2000Layout* layout)
{
    while (marker->code == kStartOfTile) {
        long start = FileTell(file) - long(marker->body.size()) - 4;
        if (marker->body.size() != kTileFields)
            return false;
        uint64_t partLength = BigEndian(marker->body.data() + 2, 4);
        if (!ScanHeader(file, marker, layout, kStartOfData, kStartOfData))
            return false;
        if (partLength == 0 || uint64_t(start) + partLength >= uint64_t(file->Length()))
            return true;
        FileSeek(file, long(uint64_t(start) + partLength), kSeekStart);
        if (!ReadMarker(file, marker))
            return false;
    }
    return marker->code == kEndOfCodeStream;
}

}  // namespace

bool ReadJpeg2000Layout(TFile* file, bool jp2, TJpeg2000Layout* layout)
{
    *layout = TJpeg2000Layout();
    TMarker marker;
    bool read = (!jp2 || SeekCodeStreamBox(file)) && ReadSizeMarker(file, layout) &&
                ScanHeader(file, &marker, layout, kStartOfTile, kEndOfCodeStream) &&
                ScanTileParts(file, &marker, layout);
    FileSeek(file, 0, kSeekStart);
    return read;
}

bool IsJpeg2000LayoutAccepted(const TJpeg2000Layout& layout)
{
    return IsImageSizeAccepted(layout.width, layout.height) && layout.samples <= kMaxDecodedSamples &&
           layout.components != 0 && layout.tiles <= kMaxTileComponents / layout.components &&
           layout.smallestBlock >= kMinBlockExponent && layout.smallestPrecinct >= kMinPrecinctExponent;
}
