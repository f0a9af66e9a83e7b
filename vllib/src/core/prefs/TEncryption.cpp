// The file cipher: key derivation, and Blowfish buffers in binary or Base64 form.
#include "core/prefs/TEncryption.h"

#include "core/prefs/Base64.h"
#include "core/prefs/Blowfish.h"

#include <cstring>
#include <vector>

namespace {

// Fixed for every key, so that what one run writes another can read. Changing
// either makes every existing preference and hiscore file unreadable.
const char kKeyPadText[] = "Qm7tVx2Lk9Rz";
const char kKeySuffix[] = "Hw4";
// Twelve Base64 characters carry exactly nine bytes, so this length and kKeyBytes must change
// together. The counted characters and the suffix must also add up to it: 9 + 3 = 12.
constexpr int kKeyTextLength = 12;
constexpr int kKeyCountedLength = 9;
constexpr int kKeyBytes = 9;

}  // namespace

TString TEncryption::DeriveKeyText(const TString& keyText)
{
    TString text = keyText;
    // The pad text is itself 12 characters long, so even an empty key text is filled up. A
    // 5-character text takes 7 pad characters here, of which the first 4 survive the cut to nine
    // below.
    if (text.Length() != kKeyTextLength)
        text = (text + kKeyPadText).Mid(0, kKeyTextLength);
    return text.Mid(0, kKeyCountedLength) + kKeySuffix;
}

TEncryption::TEncryption(TString keyText) : mBlowfish(std::make_unique<TBlowfish>())
{
    uint8_t key[kKeyBytes];
    Base64Decode(key, DeriveKeyText(keyText).CStr(), kKeyTextLength);
    mBlowfish->SetKey(key, kKeyBytes);
    std::memset(key, 0, sizeof key);
}

TEncryption::~TEncryption() = default;

int TEncryption::GetLastLength() const
{
    return mBlowfish->GetLastLength();
}

// Hands over a finished result, or reports the size it needs. In the second case the last length
// keeps its former value.
int TEncryption::Deliver(const uint8_t* result, int length, void* output, int outputSize)
{
    if (!output || outputSize < length)
        return length;
    if (length > 0)
        std::memcpy(output, result, size_t(length));
    mBlowfish->SetLastLength(length);
    return 0;
}

int TEncryption::Encrypt(const void* input, int length, void* output, int outputSize, bool base64)
{
    if (!TBlowfish::AcceptsBuffer(input, length))
        return -1;
    int cipheredLength = 0;
    // The ciphering runs before the output size is looked at, so a call that only asks for the
    // size costs as much as one that writes.
    std::unique_ptr<uint8_t[]> ciphered =
        mBlowfish->EncryptBuffer(static_cast<const uint8_t*>(input), length, cipheredLength);
    if (!base64)
        return Deliver(ciphered.get(), cipheredLength, output, outputSize);

    const int needed = Base64EncodedLength(cipheredLength) + 1;
    if (!output || outputSize < needed)
        return needed;
    char* text = static_cast<char*>(output);
    text[Base64Encode(text, ciphered.get(), cipheredLength)] = '\0';
    // Counts the terminating zero too, so the text itself is one byte shorter than GetLastLength
    // reports.
    mBlowfish->SetLastLength(needed);
    return 0;
}

int TEncryption::Decrypt(const void* input, int length, void* output, int outputSize, bool base64)
{
    if (!TBlowfish::AcceptsBuffer(input, length))
        return -1;
    const uint8_t* data = static_cast<const uint8_t*>(input);
    std::vector<uint8_t> decoded;
    if (base64) {
        decoded.resize(size_t(Base64DecodedLength(length)));
        // From here length is the number of decoded bytes, no longer that of the Base64
        // characters.
        length = Base64Decode(decoded.data(), static_cast<const char*>(input), length);
        data = decoded.data();
    }
    int plainLength = 0;
    std::unique_ptr<uint8_t[]> plain = mBlowfish->DecryptBuffer(data, length, plainLength);
    // Handled before Deliver, which with a null output would return 0 without resetting the last
    // length.
    if (plainLength == 0) {
        mBlowfish->SetLastLength(0);
        return 0;
    }
    return Deliver(plain.get(), plainLength, output, outputSize);
}

TString TEncryption::DecryptString(const TString& text)
{
    // The text is deciphered twice: first without a buffer to learn the size, then into one of
    // exactly that size. Failure (-1) and an empty result (0) both end as an empty string.
    const int needed = Decrypt(text.CStr(), text.Length(), nullptr, 0, true);
    if (needed <= 0)
        return TString();
    std::vector<char> plain(size_t(needed), '\0');
    if (Decrypt(text.CStr(), text.Length(), plain.data(), needed, true) != 0)
        return TString();
    // The deciphered bytes carry no terminator of their own.
    const void* zero = std::memchr(plain.data(), 0, plain.size());
    const size_t count = zero ? size_t(static_cast<const char*>(zero) - plain.data()) : plain.size();
    return TString(plain.data(), unsigned(count));
}
