// TEncryption: the file cipher of the preference and hiscore stores, keyed by
// a 12-character Base64 text; optionally with a Base64 text form of the result.
#pragma once

#include "core/base/TString.h"

#include <memory>

class TBlowfish;

class TEncryption {
public:
    // Only the first nine characters of the key text count (see DeriveKeyText).
    explicit TEncryption(TString keyText);
    ~TEncryption();
    TEncryption(const TEncryption&) = delete;
    TEncryption& operator=(const TEncryption&) = delete;

    // Enciphers length bytes. Returns 0 when the result was written to output,
    // else the size output needs (a multiple of 8; with base64, the text's
    // length plus its terminating zero byte). -1 for a negative or oversized
    // length or a null input; the call is then logged and nothing written.
    int Encrypt(const void* input, int length, void* output, int outputSize, bool base64);
    // The reverse; with base64 the input is Base64 text. Returns as Encrypt,
    // and 0 also for an empty result, with or without an output buffer.
    int Decrypt(const void* input, int length, void* output, int outputSize, bool base64);
    // Bytes written by the last Encrypt or Decrypt that wrote its result.
    int GetLastLength() const;
    // Deciphers a Base64 text up to the first zero byte of the result.
    TString DecryptString(const TString& text);

    // The 12-character text the key is decoded from: a text of another length
    // is filled from (or cut to) the pad text, then its last three characters
    // are replaced by the fixed suffix.
    static TString DeriveKeyText(const TString& keyText);

private:
    int Deliver(const uint8_t* result, int length, void* output, int outputSize);

    std::unique_ptr<TBlowfish> mBlowfish;
};
