// Byte sources for the XML reader: a memory buffer or a file.
#pragma once

#include "core/files/TFile.h"

#include <cstddef>

class TGetChar {
public:
    virtual ~TGetChar() = default;
    // Steps back one byte; returns the byte given, or -1 when it cannot.
    virtual int Unget(int byte) = 0;
    // The next byte as 0..255, or -1 at the end.
    virtual int Get() = 0;
    virtual void Rewind() = 0;

    // One UTF-8 sequence: a lead byte of 0xF0 or more brings 3 more bytes,
    // 0xE0 or more 2, 0xC0 or more 1 (fewer at the end). Returns the lead
    // byte, or -1 at the end (length 0).
    int GetUtf8(char bytes[4], int* length);
    // Gives a sequence back, last byte first.
    void UngetBytes(const char* bytes, int length);
};

// Over a memory buffer; bytes of any value, the end at the length.
class TGetCharString : public TGetChar {
public:
    TGetCharString(const char* data, size_t length) : mData(data), mLength(length) {}
    int Unget(int byte) override;
    int Get() override;
    void Rewind() override { mPosition = 0; }

private:
    const char* mData;
    size_t mPosition = 0;
    size_t mLength;
};

// Over a file opened through the file layer in mode 0; without a file every
// read is the end.
class TGetCharFile : public TGetChar {
public:
    explicit TGetCharFile(const TString& path);
    ~TGetCharFile() override;
    TGetCharFile(const TGetCharFile&) = delete;
    TGetCharFile& operator=(const TGetCharFile&) = delete;

    int Unget(int byte) override;
    int Get() override;
    void Rewind() override;
    // Closes the file and opens the path again.
    virtual bool Reopen();
    TFile* File() const { return mFile; }

private:
    TFile* mFile = nullptr;
    TString mPath;
};
