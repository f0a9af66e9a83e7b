// Deciphers arbitrary input as Base64 text, as binary and as a string, and
// checks that whatever it is enciphers and deciphers back to itself.
#include "core/prefs/TEncryption.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Asks for the size, then writes; traps when the two calls disagree.
std::vector<uint8_t> Run(TEncryption& cipher, const uint8_t* data, int size, bool encrypt, bool base64)
{
    auto call = [&](void* out, int outSize) {
        return encrypt ? cipher.Encrypt(data, size, out, outSize, base64)
                       : cipher.Decrypt(data, size, out, outSize, base64);
    };
    const int needed = call(nullptr, 0);
    if (needed < 0)
        __builtin_trap();
    if (needed == 0)
        return {};
    std::vector<uint8_t> out(static_cast<size_t>(needed));
    if (call(out.data(), needed) != 0 || cipher.GetLastLength() != needed)
        __builtin_trap();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    static TEncryption cipher(TString("fuzzKeyText0"));
    const int length = int(size);
    Run(cipher, data, length, false, true);
    Run(cipher, data, length, false, false);
    cipher.DecryptString(TString(reinterpret_cast<const char*>(data), unsigned(size)));

    std::vector<uint8_t> text = Run(cipher, data, length, true, true);
    std::vector<uint8_t> back = Run(cipher, text.data(), int(text.size()) - 1, false, true);
    if (back.size() != size || (size > 0 && std::memcmp(back.data(), data, size) != 0))
        __builtin_trap();
    return 0;
}
