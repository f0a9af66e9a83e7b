// PNG output of frames: signature, IHDR, one IDAT of stored deflate blocks, IEND.
#include "platform/display/FramePng.h"

#include "core/base/DebugLog.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Works from the low bit up through a lazily built 256-entry table. Complementing on entry and
// exit lets a caller continue a sum by passing the previous result as crc.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0)
{
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 255] ^ (crc >> 8);
    return ~crc;
}

void PutBig32(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 255));
}

void PutChunk(std::string& out, const char* type, const std::string& body)
{
    // The length counts the body alone, while the checksum covers the type and the body, so the
    // two are joined first.
    PutBig32(out, uint32_t(body.size()));
    std::string typed = std::string(type, 4) + body;
    out += typed;
    PutBig32(out, Crc32(reinterpret_cast<const uint8_t*>(typed.data()), typed.size()));
}

// A zlib stream of stored blocks with its Adler-32 sum.
std::string StoredZlib(const std::string& raw)
{
    std::string out = "\x78\x01";
    size_t pos = 0;
    // A stored block's length field has 16 bits: 70000 bytes become blocks of 65535 and 4465, the
    // second flagged last. Testing at the end gives empty input its one final block of length
    // zero.
    do {
        size_t len = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + len == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(char(len & 255));
        out.push_back(char(len >> 8));
        out.push_back(char(~len & 255));
        out.push_back(char((~len >> 8) & 255));
        out.append(raw, pos, len);
        pos += len;
    } while (pos < raw.size());
    // The sum runs over the raw bytes, not the block headers. A single byte 5 gives a = 6 and b =
    // 6, stored as 0x00060006.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(out, b << 16 | a);
    return out;
}

}  // namespace

bool WriteFramePng(const char* path, const uint32_t* pixels, int width, int height, int pitchPixels)
{
    if (width <= 0 || height <= 0 || !pixels)
        return false;
    std::string raw;
    raw.reserve(size_t(height) * (size_t(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        // Each row starts with filter type 0, meaning unfiltered bytes; this is the extra byte per
        // row in the reserve above.
        raw.push_back(0);
        const uint32_t* row = pixels + size_t(y) * size_t(pitchPixels);
        for (int x = 0; x < width; ++x) {
            raw.push_back(char((row[x] >> 16) & 255));
            raw.push_back(char((row[x] >> 8) & 255));
            raw.push_back(char(row[x] & 255));
        }
    }
    std::string header;
    PutBig32(header, uint32_t(width));
    PutBig32(header, uint32_t(height));
    // The explicit length keeps the zero bytes, at which a plain literal would end. The values
    // mean 8 bits per channel, RGB, no interlacing.
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string file = "\x89PNG\r\n\x1a\n";
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", StoredZlib(raw));
    PutChunk(file, "IEND", "");

    FILE* out = std::fopen(path, "wb");
    if (!out) {
        DebugLog("WriteFramePng: cannot write %s", path);
        return false;
    }
    bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // Closing comes first in the expression so that it happens even after a short write; a failed
    // final flush also counts as failure.
    ok = std::fclose(out) == 0 && ok;
    if (!ok)
        DebugLog("WriteFramePng: cannot write %s", path);
    return ok;
}
