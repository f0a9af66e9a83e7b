// TBlowfish: the Blowfish block cipher, applied block by block to whole
// buffers padded to a multiple of 8 bytes.
#pragma once

#include <cstdint>
#include <memory>

// Blocks hold their two 32-bit halves big-endian, the left half first.
uint32_t ReadBigEndian32(const uint8_t* bytes);
void WriteBigEndian32(uint8_t* bytes, uint32_t value);

class TBlowfish {
public:
    static constexpr int kBlockSize = 8;
    // Longer buffers are refused, so that padded and Base64 sizes fit an int.
    static constexpr int kMaxBufferLength = 1 << 30;

    // False, with a log line, for a negative or oversized length, or for a
    // null input of non-zero length.
    static bool AcceptsBuffer(const void* input, int length);

    // Without a key the tables hold their initial values.
    TBlowfish();

    // Reloads the initial tables and mixes in the key, cycling over its bytes.
    void SetKey(const uint8_t* key, int length);

    void EncryptBlock(uint32_t& left, uint32_t& right) const;
    void DecryptBlock(uint32_t& left, uint32_t& right) const;

    // Pads with 1 to 8 bytes, each holding the pad count, and enciphers every
    // block on its own. Null with outLength 0 for a length out of range.
    std::unique_ptr<uint8_t[]> EncryptBuffer(const uint8_t* input, int length, int& outLength) const;
    // Deciphers and drops the pad count that the last byte names; a count
    // that does not fit gives an empty result (null, outLength 0).
    std::unique_ptr<uint8_t[]> DecryptBuffer(const uint8_t* input, int length, int& outLength) const;

    // The length of the last output its owner wrote.
    int GetLastLength() const { return mLastLength; }
    void SetLastLength(int length) { mLastLength = length; }

private:
    static constexpr int kRounds = 16;

    uint32_t F(uint32_t x) const;
    // Fills table[0..count) two words at a time with successive encipherments
    // of the running block.
    void ExpandTable(uint32_t* table, int count, uint32_t& left, uint32_t& right);
    using BlockCipher = void (TBlowfish::*)(uint32_t&, uint32_t&) const;
    void CipherBlocks(uint8_t* data, int length, BlockCipher cipher) const;

    uint32_t mS[4][256];
    uint32_t mP[kRounds + 2];
    int32_t mLastLength = 0;
};
