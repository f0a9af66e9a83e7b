// Packing and inflating "ZXML" blocks with zlib.
#include "core/xml/Zxml.h"

#include "core/base/DebugLog.h"

#include <zlib.h>

#include <cstring>

namespace {

// Packs text into a zlib stream behind a 12-byte header and inflates such blocks again. Inflating
// checks the magic and both stated sizes before it makes room for the text, and leaves the output
// empty on failure. The sizes are read and written byte by byte, which keeps the layout the same
// whatever the host's byte order.
const char kZxmlMagic[4] = {'Z', 'X', 'M', 'L'};

uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutU32(char* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((value >> (8 * i)) & 0xFF);
}

}  // namespace

bool IsZxml(const void* data, size_t length)
{
    return length >= 4 && std::memcmp(data, kZxmlMagic, 4) == 0;
}

size_t ZxmlBlockSize(const void* block, size_t length)
{
    if (length < kZxmlHeaderSize || !IsZxml(block, length))
        return 0;
    // The sum may exceed length, since the stated size is not compared with the bytes present.
    return kZxmlHeaderSize + GetU32(static_cast<const uint8_t*>(block) + 4);
}

bool InflateZxml(const void* block, size_t length, std::vector<char>* text)
{
    text->clear();
    const auto* bytes = static_cast<const uint8_t*>(block);
    if (length < kZxmlHeaderSize || !IsZxml(block, length)) {
        DebugLog("ZXML block cut short: %zu bytes", length);
        return false;
    }
    const uint32_t packed = GetU32(bytes + 4);
    const uint32_t size = GetU32(bytes + 8);
    // The header check above keeps this subtraction from wrapping round.
    if (packed > length - kZxmlHeaderSize) {
        DebugLog("ZXML block states %u packed bytes but holds %zu", packed, length - kZxmlHeaderSize);
        return false;
    }
    if (size > kZxmlMaxTextSize) {
        DebugLog("ZXML block states %u bytes of text, more than the %u allowed", size, kZxmlMaxTextSize);
        return false;
    }
    text->resize(size);
    // Holds the room in text before the call and the bytes written after it. A stream longer than
    // stated fails; a shorter one is trimmed by the resize below.
    uLongf inflated = size;
    int result = uncompress(reinterpret_cast<Bytef*>(text->data()), &inflated, bytes + kZxmlHeaderSize, packed);
    if (result != Z_OK) {
        DebugLog("ZXML block does not inflate (zlib error %d)", result);
        text->clear();
        return false;
    }
    text->resize(inflated);
    return true;
}

std::vector<char> PackZxml(const void* text, size_t length)
{
    uLongf packed = compressBound(uLong(length));
    std::vector<char> block(kZxmlHeaderSize + packed);
    compress(reinterpret_cast<Bytef*>(block.data() + kZxmlHeaderSize), &packed,
             static_cast<const Bytef*>(text), uLong(length));
    std::memcpy(block.data(), kZxmlMagic, 4);
    PutU32(block.data() + 4, uint32_t(packed));
    PutU32(block.data() + 8, uint32_t(length));
    // The block was sized for compressBound's worst case; packed now holds the real length, so the
    // unused tail goes.
    block.resize(kZxmlHeaderSize + packed);
    return block;
}
