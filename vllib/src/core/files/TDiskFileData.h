// A disk file behind a TFile, read and written through a standard stream.
#pragma once

#include "core/files/TFile.h"

#include <cstdio>

class TDiskFileData : public TFileData {
public:
    TDiskFileData() = default;
    ~TDiskFileData() override { Close(); }

    bool Open(const TString& location, int mode) override;
    void Close() override;
    void Unget() override;
    void Seek(long offset, int origin) override;
    long Length() override;
    long Tell() override;
    long Read(void* buffer, long count) override;
    long Write(const void* buffer, long count) override;
    // True once a read has hit the end, not merely at the last position.
    bool Eof() override;

private:
    int ReadTextByte();

    FILE* mStream = nullptr;
    bool mText = false;
    int mLastByte = -1;  // the last byte delivered, -1 when there is none to give back
};
