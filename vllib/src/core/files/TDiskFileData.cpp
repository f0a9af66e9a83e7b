// Disk files: the engine's mode table over stdio, with the text-mode line
// ends done here because the C library of this platform keeps bytes as they are.
#include "core/files/TDiskFileData.h"

#include <sys/stat.h>

namespace {

const char* StreamMode(int mode)
{
    switch (mode) {
    case kFileReadBinary:
    case kFileReadText:
        return "rb";
    case kFileWriteBinary:
    case kFileWriteText:
        return "wb";
    case kFileAppendBinary:
    case kFileAppendText:
        return "ab";
    default:
        return "rb";  // any other mode reads text
    }
}

bool IsTextMode(int mode)
{
    return mode == kFileReadText || mode == kFileWriteText || mode == kFileAppendText ||
           mode < kFileReadBinary || mode > kFileAppendText;
}

// A folder opens as a stream here but never reads; refuse it up front.
bool IsRegularFile(FILE* stream)
{
    struct stat info;
    return fstat(fileno(stream), &info) == 0 && S_ISREG(info.st_mode);
}

// Something other than a regular file at the path: opening a pipe would
// wait for a writer, and a device is no file of ours.
bool IsOtherThanFile(const TString& location)
{
    struct stat info;
    return stat(location.CStr(), &info) == 0 && !S_ISREG(info.st_mode);
}

}  // namespace

bool TDiskFileData::Open(const TString& location, int mode)
{
    Close();
    if (location.IsEmpty() || IsOtherThanFile(location))
        return false;
    mStream = std::fopen(location.CStr(), StreamMode(mode));
    if (mStream && !IsRegularFile(mStream))
        Close();
    mText = IsTextMode(mode);
    mLastByte = -1;
    return mStream != nullptr;
}

void TDiskFileData::Close()
{
    if (mStream)
        std::fclose(mStream);
    mStream = nullptr;
}

void TDiskFileData::Unget()
{
    if (mStream && mLastByte >= 0)
        std::ungetc(mLastByte, mStream);
    mLastByte = -1;
}

void TDiskFileData::Seek(long offset, int origin)
{
    if (!mStream)
        return;
    int whence = origin == kSeekCurrent ? SEEK_CUR : origin == kSeekEnd ? SEEK_END : SEEK_SET;
    std::fseek(mStream, offset, whence);
}

long TDiskFileData::Length()
{
    if (!mStream)
        return 0;
    long here = std::ftell(mStream);
    std::fseek(mStream, 0, SEEK_END);
    long size = std::ftell(mStream);
    std::fseek(mStream, here, SEEK_SET);
    return size;
}

long TDiskFileData::Tell()
{
    return mStream ? std::ftell(mStream) : -1;
}

// One byte of text: a CR LF pair reads as LF; a lone CR stays.
int TDiskFileData::ReadTextByte()
{
    int c = std::fgetc(mStream);
    if (c != '\r')
        return c;
    int next = std::fgetc(mStream);
    if (next == '\n')
        return '\n';
    if (next != EOF)
        std::ungetc(next, mStream);
    return c;
}

long TDiskFileData::Read(void* buffer, long count)
{
    if (!mStream || count <= 0)
        return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    long got = 0;
    if (mText) {
        for (int c; got < count && (c = ReadTextByte()) != EOF;)
            out[got++] = static_cast<unsigned char>(c);
    } else {
        got = long(std::fread(out, 1, size_t(count), mStream));
    }
    if (got > 0)
        mLastByte = out[got - 1];
    return got;
}

long TDiskFileData::Write(const void* buffer, long count)
{
    if (!mStream || count <= 0)
        return 0;
    const auto* in = static_cast<const unsigned char*>(buffer);
    if (!mText)
        return long(std::fwrite(in, 1, size_t(count), mStream));
    long written = 0;
    for (; written < count; ++written) {
        if (in[written] == '\n' && std::fputc('\r', mStream) == EOF)
            break;
        if (std::fputc(in[written], mStream) == EOF)
            break;
    }
    return written;
}

bool TDiskFileData::Eof()
{
    return !mStream || std::feof(mStream);
}
