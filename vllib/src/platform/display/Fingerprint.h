// A 64-bit fingerprint of what decides a picture: words mixed in one after
// another. Damage tracking compares frames by such prints, so a change in
// any word must change the print (up to the odds of a 64-bit collision).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct Fingerprint {
    uint64_t h = 0x243F6A8885A308D3ull;

    void Add(uint64_t word)
    {
        h ^= word + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
    }
    // Bytes (a frame's vertices, mostly: megabytes a second) go through two
    // lanes that take 16 bytes at a time each with one wide multiplication,
    // the lanes' chains independent of each other, so that the processor
    // overlaps them: several times as fast as a word at a time.
    void AddBytes(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        uint64_t a = h ^ 0xA0761D6478BD642Full, b = h ^ 0xE7037ED1A0B428DBull;
        for (; size >= 32; size -= 32, bytes += 32) {
            uint64_t w[4];
            std::memcpy(w, bytes, 32);
            a = Mum(w[0] ^ 0x8EBC6AF09C88C6E3ull, w[1] ^ a);
            b = Mum(w[2] ^ 0x589965CC75374CC3ull, w[3] ^ b);
        }
        Add(a);
        Add(b);
        for (; size >= 8; size -= 8, bytes += 8) {
            uint64_t word;
            std::memcpy(&word, bytes, 8);
            Add(word);
        }
        uint64_t rest = 0;
        std::memcpy(&rest, bytes, size);
        Add(rest ^ (uint64_t(size) << 56));
    }

private:
    // The 128-bit product's halves folded into one.
    static uint64_t Mum(uint64_t x, uint64_t y)
    {
        const unsigned __int128 product = static_cast<unsigned __int128>(x) * y;
        return uint64_t(product) ^ uint64_t(product >> 64);
    }
};
