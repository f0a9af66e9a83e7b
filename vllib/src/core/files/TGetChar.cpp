// Byte sources for the XML reader.
#include "core/files/TGetChar.h"

// Bytes are pulled one at a time through Get and handed back through Unget, from a buffer or a
// file, and GetUtf8 and UngetBytes handle whole sequences on top of those two. The lead byte alone
// decides how many bytes follow: 0xE2 brings two more, whatever their values.
int TGetChar::GetUtf8(char bytes[4], int* length)
{
    *length = 0;
    int lead = Get();
    if (lead < 0)
        return -1;
    bytes[(*length)++] = char(lead);
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    for (int i = 0; i < more; ++i) {
        int next = Get();
        if (next < 0)
            break;
        bytes[(*length)++] = char(next);
    }
    return lead;
}

void TGetChar::UngetBytes(const char* bytes, int length)
{
    for (int i = length - 1; i >= 0; --i)
        Unget(static_cast<unsigned char>(bytes[i]));
}

int TGetCharString::Unget(int byte)
{
    if (mPosition == 0)
        return -1;
    --mPosition;
    return byte;
}

int TGetCharString::Get()
{
    return mPosition < mLength ? static_cast<unsigned char>(mData[mPosition++]) : -1;
}

TGetCharFile::TGetCharFile(const TString& path) : mPath(path)
{
    mFile = FileOpen(path.CStr(), kFileReadBinary);
}

TGetCharFile::~TGetCharFile()
{
    FileClose(mFile);
}

int TGetCharFile::Unget(int byte)
{
    if (!mFile || FileTell(mFile) <= 0)
        return -1;
    // Only the position moves; the given byte is returned but never stored, since the file still
    // holds it.
    FileSeek(mFile, -1, kSeekCurrent);
    return byte;
}

int TGetCharFile::Get()
{
    return FileGetc(mFile);
}

void TGetCharFile::Rewind()
{
    FileSeek(mFile, 0, kSeekStart);
}

bool TGetCharFile::Reopen()
{
    FileClose(mFile);
    mFile = FileOpen(mPath.CStr(), kFileReadBinary);
    return mFile != nullptr;
}
