// Base64 encoding and the lenient decoding the cipher's text form relies on.
#include "core/prefs/Base64.h"

#include "core/base/DebugLog.h"

#include <climits>
#include <cstddef>

namespace {

// Turns bytes into Base64 text and back, three bytes to four characters at a time. The two length
// functions give the buffer sizes that the caller must provide before coding. Decoding maps each
// character through DecodeValue and masks the result, so odd input still yields bytes rather than
// an error.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kFill = '=';
constexpr int kFillValue = 64;
constexpr int kForeignValue = 255;
// The largest input whose encoded length still fits an int.
constexpr int kMaxEncodeInput = INT_MAX / 4 * 3;

int DecodeValue(char ch)
{
    if (ch >= 'A' && ch <= 'Z')
        return ch - 'A';
    if (ch >= 'a' && ch <= 'z')
        return ch - 'a' + 26;
    if (ch >= '0' && ch <= '9')
        return ch - '0' + 52;
    if (ch == '+')
        return 62;
    if (ch == '/')
        return 63;
    if (ch == kFill)
        return kFillValue;
    return kForeignValue;
}

}  // namespace

int Base64EncodedLength(int n)
{
    if (n < 0 || n > kMaxEncodeInput) {
        DebugLog("Base64: cannot encode %d bytes", n);
        return 0;
    }
    // Dividing before multiplying avoids an overflow on the way. For n = 4 this is (1 + 1) * 4 =
    // 8.
    return (n / 3 + (n % 3 != 0)) * 4;
}

int Base64Encode(char* output, const uint8_t* input, int n)
{
    const int length = Base64EncodedLength(n);
    char* out = output;
    for (int i = 0; i < length / 4; ++i, out += 4) {
        const int remaining = n - i * 3;
        // The remaining checks keep the last group from reading past the input; absent bytes count
        // as zero bits.
        const uint32_t group = uint32_t(input[i * 3]) << 16 | (remaining > 1 ? uint32_t(input[i * 3 + 1]) << 8 : 0) |
                               (remaining > 2 ? uint32_t(input[i * 3 + 2]) : 0);
        out[0] = kAlphabet[group >> 18];
        out[1] = kAlphabet[(group >> 12) & 63];
        out[2] = remaining > 1 ? kAlphabet[(group >> 6) & 63] : kFill;
        out[3] = remaining > 2 ? kAlphabet[group & 63] : kFill;
    }
    return length;
}

int Base64DecodedLength(int n)
{
    if (n < 0)
        return 0;
    return (n / 4 + (n % 4 != 0)) * 3;
}

int Base64Decode(uint8_t* output, const char* input, int n)
{
    if (n <= 0)
        return 0;
    const int groups = n / 4 + (n % 4 != 0);
    int count = 0;
    for (int group = 0; group < groups; ++group) {
        // A short last group reads as if filled up with "=".
        const char* in = input + size_t(group) * 4;
        // With n = 6 there are two groups, and the second has 2 characters of its own.
        const int available = group < n / 4 ? 4 : n % 4;
        char text[4];
        for (int i = 0; i < 4; ++i)
            text[i] = i < available ? in[i] : kFill;
        const int w = DecodeValue(text[0]);
        const int x = DecodeValue(text[1]);
        const int y = DecodeValue(text[2]);
        const int z = DecodeValue(text[3]);
        uint8_t* out = output + size_t(group) * 3;
        // The masks cut the special values down to six bits: fill (64) acts as 0 and a foreign
        // byte (255) as 63. "TQ==" gives 19, 16, 64, 64, so the first byte is 19 << 2 | 1 = 77.
        out[0] = uint8_t(((w << 2) | ((x >> 4) & 3)) & 255);
        out[1] = uint8_t((((x & 15) << 4) | ((y >> 2) & 15)) & 255);
        out[2] = uint8_t(((y << 6) | (z & 63)) & 255);
        count += 3;
        // All three bytes are written regardless; only the count drops. "TQ==" counts 3 - 2 = 1.
        if (text[3] == kFill)
            count -= text[2] == kFill ? 2 : 1;
    }
    return count;
}
