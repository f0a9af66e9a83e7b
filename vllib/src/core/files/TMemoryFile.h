// Read-only files over bytes in memory: registered memory blocks, and the
// base of the archive entries served from a mapped view.
#pragma once

#include "core/files/AssetIndex.h"
#include "core/files/TFile.h"

#include <cstddef>
#include <cstdint>

class TMemoryFile : public TFileData {
public:
    // Location "&<address>,<length>", both unsigned decimal; read modes only.
    bool Open(const TString& location, int mode) override;
    void Close() override;
    void Unget() override;
    // A position beyond the size (or before the start) becomes the size.
    void Seek(long offset, int origin) override;
    long Length() override { return long(mSize); }
    long Tell() override { return long(mPosition); }
    // In text mode every CR byte is dropped.
    long Read(void* buffer, long count) override;
    long Write(const void* buffer, long count) override { return 0; }
    bool Eof() override { return mPosition == mSize; }

protected:
    void Attach(const uint8_t* data, size_t size, int mode);
    // Where a seek lands: -1 when it leaves the range 0..size.
    long long SeekTarget(long offset, int origin) const;
    long CopyOut(void* buffer, size_t count);

    const uint8_t* mData = nullptr;
    size_t mPosition = 0;
    size_t mSize = 0;
    int mMode = kFileReadBinary;
};

// Reads the decimal digits at p (at least one) and moves p past them.
bool ReadLocationNumber(const char*& p, unsigned long long* value);

// Enters a memory block under the lower-cased name; null data removes the name.
// The bytes must stay valid and unchanged while the name is registered.
void RegisterMemoryFile(const TString& name, const void* data, size_t length);
// The same on a given index.
void SetMemoryFileEntry(TAssetIndex& index, const TString& name, const void* data, size_t length);
