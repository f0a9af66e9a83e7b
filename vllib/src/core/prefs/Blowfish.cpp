// The Blowfish cipher in electronic-codebook mode with a count-valued pad.
#include "core/prefs/Blowfish.h"

#include "core/base/DebugLog.h"

#include "BlowfishInitialTables.h"

#include <cstring>
#include <utility>

// Implements the Blowfish block cipher and its use on whole buffers. SetKey derives the tables mP
// and mS, which EncryptBlock and DecryptBlock then only read, so the key has to be set before any
// data is processed. The buffer methods copy their input, handle the padding and pass each 8-byte
// block through CipherBlocks, which converts between bytes and big-endian halves.
uint32_t ReadBigEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

void WriteBigEndian32(uint8_t* bytes, uint32_t value)
{
    bytes[0] = uint8_t(value >> 24);
    bytes[1] = uint8_t(value >> 16);
    bytes[2] = uint8_t(value >> 8);
    bytes[3] = uint8_t(value);
}

TBlowfish::TBlowfish()
{
    static_assert(sizeof mS == sizeof kBlowfishInitialS && sizeof mP == sizeof kBlowfishInitialP);
    std::memcpy(mS, kBlowfishInitialS, sizeof mS);
    std::memcpy(mP, kBlowfishInitialP, sizeof mP);
}

void TBlowfish::SetKey(const uint8_t* key, int length)
{
    // Starting again from the initial tables keeps an earlier key from leaking into the new one.
    std::memcpy(mS, kBlowfishInitialS, sizeof mS);
    std::memcpy(mP, kBlowfishInitialP, sizeof mP);
    if (!key || length <= 0) {
        // Cycling over no bytes has no meaning; the tables stay unkeyed.
        DebugLog("Blowfish: empty key, tables left unkeyed");
    } else {
        int next = 0;
        for (uint32_t& word : mP) {
            uint32_t keyWord = 0;
            for (int i = 0; i < 4; ++i) {
                keyWord = keyWord << 8 | key[next];
                // The key position runs on from word to word. A 3-byte key a, b, c gives the words
                // abca, bcab, cabc and so on.
                next = (next + 1) % length;
            }
            word ^= keyWord;
        }
    }
    // The block starts at zero and is carried through mP and then the four boxes. Each
    // encipherment already uses the entries replaced before it, so changing this order would give
    // different tables.
    uint32_t left = 0;
    uint32_t right = 0;
    ExpandTable(mP, kRounds + 2, left, right);
    for (auto& box : mS)
        ExpandTable(box, 256, left, right);
}

void TBlowfish::ExpandTable(uint32_t* table, int count, uint32_t& left, uint32_t& right)
{
    for (int i = 0; i < count; i += 2) {
        EncryptBlock(left, right);
        table[i] = left;
        table[i + 1] = right;
    }
}

uint32_t TBlowfish::F(uint32_t x) const
{
    return ((mS[0][x >> 24] + mS[1][(x >> 16) & 255]) ^ mS[2][(x >> 8) & 255]) + mS[3][x & 255];
}

void TBlowfish::EncryptBlock(uint32_t& left, uint32_t& right) const
{
    for (int round = 0; round < kRounds; ++round) {
        left ^= mP[round];
        right ^= F(left);
        std::swap(left, right);
    }
    // This undoes the swap of the last round, which the closing steps with the last two mP words
    // rely on.
    std::swap(left, right);
    right ^= mP[kRounds];
    left ^= mP[kRounds + 1];
}

void TBlowfish::DecryptBlock(uint32_t& left, uint32_t& right) const
{
    // These are the same rounds with the mP words taken in reverse, from 17 down to 2, leaving
    // words 1 and 0 for the end. F is the same in both directions and needs no inverse.
    for (int round = kRounds + 1; round > 1; --round) {
        left ^= mP[round];
        right ^= F(left);
        std::swap(left, right);
    }
    std::swap(left, right);
    right ^= mP[1];
    left ^= mP[0];
}

void TBlowfish::CipherBlocks(uint8_t* data, int length, BlockCipher cipher) const
{
    for (int offset = 0; offset < length; offset += kBlockSize) {
        uint32_t left = ReadBigEndian32(data + offset);
        uint32_t right = ReadBigEndian32(data + offset + 4);
        (this->*cipher)(left, right);
        WriteBigEndian32(data + offset, left);
        WriteBigEndian32(data + offset + 4, right);
    }
}

bool TBlowfish::AcceptsBuffer(const void* input, int length)
{
    if (length >= 0 && length <= kMaxBufferLength && (input || length == 0))
        return true;
    DebugLog("Blowfish: refused a buffer of %d bytes", length);
    return false;
}

std::unique_ptr<uint8_t[]> TBlowfish::EncryptBuffer(const uint8_t* input, int length, int& outLength) const
{
    outLength = 0;
    if (!AcceptsBuffer(input, length))
        return nullptr;
    // A length of 13 gets 3 pad bytes, while 16 gets a full 8, so the last byte is a pad count
    // even when the data fills its blocks.
    const int pad = kBlockSize - length % kBlockSize;
    const int padded = length + pad;
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[padded]);
    if (length > 0)
        std::memcpy(buffer.get(), input, size_t(length));
    std::memset(buffer.get() + length, pad, size_t(pad));
    CipherBlocks(buffer.get(), padded, &TBlowfish::EncryptBlock);
    outLength = padded;
    return buffer;
}

std::unique_ptr<uint8_t[]> TBlowfish::DecryptBuffer(const uint8_t* input, int length, int& outLength) const
{
    outLength = 0;
    if (!AcceptsBuffer(input, length) || length == 0)
        return nullptr;
    // Rounding up gives CipherBlocks whole blocks to work on: 13 becomes 16, with the extra bytes
    // zeroed.
    const int rounded = (length + kBlockSize - 1) / kBlockSize * kBlockSize;
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[rounded]());
    std::memcpy(buffer.get(), input, size_t(length));
    CipherBlocks(buffer.get(), rounded, &TBlowfish::DecryptBlock);
    // The pad count is not checked against the pad bytes: a wrong key gives
    // wrong bytes, and the stores detect that with their own checks.
    const int pad = int8_t(buffer[length - 1]);
    // The pad is read as a signed byte, so values from 128 up turn negative and make the result
    // longer than the input, which is refused below. With length 16 and a last byte of 3, 13 bytes
    // remain.
    const int resultLength = length - pad;
    if (resultLength < 0 || resultLength > length)
        return nullptr;
    outLength = resultLength;
    return buffer;
}
