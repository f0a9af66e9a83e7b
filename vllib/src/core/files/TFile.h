// TFile: the one handle through which the engine reads and writes files, and
// the stdio-like free functions over heap-allocated handles.
#pragma once

#include "core/base/TString.h"

// Open modes. Text modes keep CR LF on disk and LF in memory.
enum TFileMode : int {
    kFileReadBinary = 0,
    kFileReadText = 1,
    kFileWriteBinary = 2,  // truncates
    kFileWriteText = 3,
    kFileAppendBinary = 4,
    kFileAppendText = 5,
};

// Seek origins, in the engine's own numbering.
enum TFileSeekOrigin : int {
    kSeekCurrent = 0,
    kSeekStart = 1,
    kSeekEnd = 2,
};

inline bool IsReadMode(int mode)
{
    return mode == kFileReadBinary || mode == kFileReadText;
}

// One open file of some kind: a disk file, an archive entry or a memory block.
class TFileData {
public:
    virtual ~TFileData() = default;
    virtual bool Open(const TString& location, int mode) = 0;
    virtual void Close() = 0;
    // Gives back the last byte read, so that the next read returns it again.
    virtual void Unget() = 0;
    virtual void Seek(long offset, int origin) = 0;
    virtual long Length() = 0;
    virtual long Tell() = 0;
    // The number of bytes delivered or written.
    virtual long Read(void* buffer, long count) = 0;
    virtual long Write(const void* buffer, long count) = 0;
    virtual bool Eof() = 0;
};

// Owns one TFileData while open; every operation is harmless on a closed handle.
class TFile {
public:
    TFile() = default;
    ~TFile() { Close(); }
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    // Resolves an engine path ("scripts/x.lua", "user:prefs.dat",
    // "::assets/settings.xml") and opens what it names.
    bool Open(const TString& path, int mode);
    void Close();
    bool IsOpen() const { return mData != nullptr; }

    long Read(void* buffer, long count) { return mData ? mData->Read(buffer, count) : 0; }
    long Write(const void* buffer, long count) { return mData ? mData->Write(buffer, count) : 0; }
    void Seek(long offset, int origin);
    long Tell() { return mData ? mData->Tell() : -1; }
    long Length() { return mData ? mData->Length() : 0; }
    bool Eof() { return mData ? mData->Eof() : true; }
    void Unget();

private:
    TFileData* mData = nullptr;
};

// A new open handle, or null (nothing left allocated) when the open fails.
TFile* FileOpen(const char* path, int mode);
// Closes and deletes the handle; null is allowed.
void FileClose(TFile* file);
long FileRead(TFile* file, void* buffer, long count);
long FileWrite(TFile* file, const void* buffer, long count);
void FileSeek(TFile* file, long offset, int origin);
long FileTell(TFile* file);
bool FileEof(TFile* file);
void FileUnget(TFile* file);
// The next byte as 0..255, or -1 at the end.
int FileGetc(TFile* file);
// 1 when the handle has nothing open, else 0.
int FileIsClosed(TFile* file);
// True when the path resolves with the existence check; nothing is opened.
bool FileExists(const char* path);
