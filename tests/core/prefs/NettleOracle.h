// nettle's Blowfish as an independent oracle for the cipher tests, plus the
// hexadecimal helpers those tests share.
#pragma once

#include <nettle/blowfish.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes FromHex(const std::string& hex)
{
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

inline Bytes RandomBytes(std::mt19937& random, size_t count)
{
    Bytes bytes(count);
    for (uint8_t& byte : bytes)
        byte = uint8_t(random());
    return bytes;
}

// Electronic-codebook encipherment of whole blocks with nettle.
inline Bytes NettleEncryptEcb(const Bytes& key, const Bytes& data)
{
    blowfish_ctx context;
    blowfish_set_key(&context, key.size(), key.data());  // 0 only flags a weak key
    Bytes out(data.size());
    blowfish_encrypt(&context, data.size(), out.data(), data.data());
    return out;
}

inline Bytes NettleDecryptEcb(const Bytes& key, const Bytes& data)
{
    blowfish_ctx context;
    blowfish_set_key(&context, key.size(), key.data());
    Bytes out(data.size());
    blowfish_decrypt(&context, data.size(), out.data(), data.data());
    return out;
}

// The pad the cipher adds: 1 to 8 bytes, each holding the pad count.
inline Bytes WithCountPad(Bytes data)
{
    const size_t pad = 8 - data.size() % 8;
    data.insert(data.end(), pad, uint8_t(pad));
    return data;
}
