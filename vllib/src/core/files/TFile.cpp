// TFile: resolution of engine paths to the three kinds of open file, and the
// stdio-like functions over heap-allocated handles.
#include "core/files/TFile.h"

#include "core/files/AssetIndex.h"
#include "core/files/DiskPath.h"
#include "core/files/TDiskFileData.h"
#include "core/files/TFlatFileMap.h"
#include "core/files/TMemoryFile.h"

#include <filesystem>

namespace {

// True when the location lies below the folder (and is not the folder itself).
bool LiesBelow(const TString& location, const TString& folder)
{
    return !folder.IsEmpty() && location.Length() > folder.Length() + 1 &&
           location.Mid(0, folder.Length()) == folder && location.GetAt(folder.Length()) == '/';
}

// Files are written only below the user, common and desktop folders, which
// may lack the sub-folders a name asks for. The desktop folder itself is made
// only now, when something is written into it.
void PrepareFolders(const TString& location)
{
    for (const TString* folder : {&gUserDataFolder, &gCommonDataFolder})
        if (LiesBelow(location, *folder))
            CreateFoldersBelow(*folder, location);
    if (LiesBelow(location, gDesktopFolder)) {
        std::error_code error;
        std::filesystem::create_directories(gDesktopFolder.CStr(), error);
        CreateFoldersBelow(gDesktopFolder, location);
    }
}

TFileData* NewFileData(const TString& location, int mode)
{
    switch (location.GetAt(0)) {
    case '@':
        return new TFlatFileMap;
    case '&':
        return new TMemoryFile;
    default:
        if (mode >= kFileWriteBinary && mode <= kFileAppendText)
            PrepareFolders(location);
        return new TDiskFileData;
    }
}

}  // namespace

bool TFile::Open(const TString& path, int mode)
{
    Close();
    TString location = ResolvePath(path, IsReadMode(mode));
    if (location.IsEmpty())
        return false;
    TFileData* data = NewFileData(location, mode);
    if (!data->Open(location, mode)) {
        delete data;
        return false;
    }
    mData = data;
    return true;
}

void TFile::Close()
{
    delete mData;
    mData = nullptr;
}

void TFile::Seek(long offset, int origin)
{
    if (mData)
        mData->Seek(offset, origin);
}

void TFile::Unget()
{
    if (mData)
        mData->Unget();
}

TFile* FileOpen(const char* path, int mode)
{
    auto* file = new TFile;
    if (file->Open(path, mode))
        return file;
    delete file;
    return nullptr;
}

void FileClose(TFile* file)
{
    delete file;
}

long FileRead(TFile* file, void* buffer, long count)
{
    return file ? file->Read(buffer, count) : 0;
}

long FileWrite(TFile* file, const void* buffer, long count)
{
    return file ? file->Write(buffer, count) : 0;
}

void FileSeek(TFile* file, long offset, int origin)
{
    if (file)
        file->Seek(offset, origin);
}

long FileTell(TFile* file)
{
    return file ? file->Tell() : -1;
}

bool FileEof(TFile* file)
{
    return file ? file->Eof() : true;
}

void FileUnget(TFile* file)
{
    if (file)
        file->Unget();
}

int FileGetc(TFile* file)
{
    unsigned char byte;
    return FileRead(file, &byte, 1) == 1 ? byte : -1;
}

int FileIsClosed(TFile* file)
{
    return (file && file->IsOpen()) ? 0 : 1;
}

bool FileExists(const char* path)
{
    return !ResolvePath(path, true).IsEmpty();
}
