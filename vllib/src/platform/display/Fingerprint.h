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
    void AddBytes(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (; size >= 8; size -= 8, bytes += 8) {
            uint64_t word;
            std::memcpy(&word, bytes, 8);
            Add(word);
        }
        uint64_t rest = 0;
        std::memcpy(&rest, bytes, size);
        Add(rest ^ (uint64_t(size) << 56));
    }
};
