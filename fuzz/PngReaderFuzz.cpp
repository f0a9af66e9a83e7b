// Decodes the input as a PNG file. Chunk checksums are made right first, so
// that inputs reach the decoder instead of stopping at a checksum.
#include "FuzzImage.h"

#include <zlib.h>

#include <vector>

namespace {

uint32_t ReadBigEndian(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void FixChunkChecksums(std::vector<uint8_t>& bytes)
{
    size_t at = 8;  // past the signature
    while (at + 12 <= bytes.size()) {
        uint32_t length = ReadBigEndian(&bytes[at]);
        if (length > bytes.size() - at - 12)
            return;
        uint8_t* crc = &bytes[at + 8 + length];
        uint32_t sum = uint32_t(crc32(0, &bytes[at + 4], uInt(length + 4)));
        crc[0] = uint8_t(sum >> 24);
        crc[1] = uint8_t(sum >> 16);
        crc[2] = uint8_t(sum >> 8);
        crc[3] = uint8_t(sum);
        at += 12 + length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    FixChunkChecksums(bytes);
    auto read = [](const char* name, uint8_t** pixels, unsigned* width, unsigned* height, unsigned* side) {
        int hasAlpha = 0;
        return ReadPngImage(name, pixels, width, height, side, &hasAlpha);
    };
    FuzzImageReader("fuzz/input.png", bytes.data(), bytes.size(), read, FreePngImage);
    return 0;
}
