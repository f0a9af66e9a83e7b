// Writes "hiscore.dat" files as the store's reader requires them (nothing in
// the program writes one): the document enciphered with the key, then the
// checksum of the enciphered bytes as a little-endian u32, enciphered alone.
#pragma once

#include "core/prefs/HiscoreFile.h"
#include "core/prefs/TEncryption.h"

#include <cstdint>
#include <string>
#include <vector>

inline std::string Encipher(TEncryption& cipher, const std::string& plain)
{
    int need = cipher.Encrypt(plain.data(), int(plain.size()), nullptr, 0, false);
    std::vector<char> out(size_t(need > 0 ? need : 0));
    if (need <= 0 || cipher.Encrypt(plain.data(), int(plain.size()), out.data(), need, false) != 0)
        return std::string();
    return std::string(out.data(), size_t(cipher.GetLastLength()));
}

// The whole file for the document.
inline std::string HiscoreFileBytes(const std::string& key, const std::string& document)
{
    TEncryption cipher(key.c_str());
    const std::string body = Encipher(cipher, document);
    const uint32_t sum = HiscoreChecksum(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    std::string trailer;
    for (int i = 0; i < 4; ++i)
        trailer.push_back(char(sum >> (8 * i)));
    return body + Encipher(cipher, trailer);
}
