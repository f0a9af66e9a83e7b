// Memory blocks served as read-only files, and their registration by name.
#include "core/files/TMemoryFile.h"

#include <algorithm>
#include <cstring>

// A memory block becomes a file through a text location: SetMemoryFileEntry stores its address and
// length in an asset index as decimal text, and Open parses such text with ReadLocationNumber and
// attaches to the bytes without copying them. Reading and seeking then work on mPosition, which
// stays within 0..mSize. ReadLocationNumber sets its value only on success, though p may have
// moved by then.
bool ReadLocationNumber(const char*& p, unsigned long long* value)
{
    if (*p < '0' || *p > '9')
        return false;
    unsigned long long result = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        // Up to this limit, ten times the result plus 9 still fits, so the sum below cannot wrap.
        if (result > (~0ULL - 9) / 10)
            return false;
        result = result * 10 + unsigned(*p - '0');
    }
    *value = result;
    return true;
}

void TMemoryFile::Attach(const uint8_t* data, size_t size, int mode)
{
    mData = data;
    mSize = size;
    mPosition = 0;
    mMode = mode;
}

bool TMemoryFile::Open(const TString& location, int mode)
{
    Close();
    mMode = mode;
    if (!IsReadMode(mode) || location.GetAt(0) != '&')
        return false;
    const char* p = location.CStr() + 1;
    unsigned long long address = 0;
    unsigned long long length = 0;
    // "&4096,20" gives address 4096 and length 20. A length of 0 is accepted, an address of 0 or
    // text after the length is not.
    if (!ReadLocationNumber(p, &address) || address == 0 || *p++ != ',' ||
        !ReadLocationNumber(p, &length) || *p != 0)
        return false;
    Attach(reinterpret_cast<const uint8_t*>(uintptr_t(address)), size_t(length), mode);
    return true;
}

void TMemoryFile::Close()
{
    mData = nullptr;
    mPosition = 0;
    mSize = 0;
}

long long TMemoryFile::SeekTarget(long offset, int origin) const
{
    long long base = origin == kSeekCurrent ? (long long)mPosition : origin == kSeekEnd ? (long long)mSize : 0;
    long long target = base + offset;
    // The size itself is a valid target: with size 100 and position 90, a step of 10 gives 100, a
    // step of 11 gives -1.
    return (target < 0 || target > (long long)mSize) ? -1 : target;
}

void TMemoryFile::Seek(long offset, int origin)
{
    long long target = SeekTarget(offset, origin);
    mPosition = target < 0 ? mSize : size_t(target);
}

void TMemoryFile::Unget()
{
    if (mPosition > 0)
        --mPosition;
}

long TMemoryFile::CopyOut(void* buffer, size_t count)
{
    count = std::min(count, mSize - mPosition);
    auto* out = static_cast<uint8_t*>(buffer);
    if (mMode != kFileReadText) {
        std::memcpy(out, mData + mPosition, count);
        mPosition += count;
        return long(count);
    }
    // CR bytes are consumed but not counted: asking for 3 bytes of "a\r\nb" delivers a, LF and b
    // and moves the position by 4.
    size_t delivered = 0;
    while (delivered < count && mPosition < mSize) {
        uint8_t byte = mData[mPosition++];
        if (byte != '\r')
            out[delivered++] = byte;
    }
    return long(delivered);
}

long TMemoryFile::Read(void* buffer, long count)
{
    if (!mData || count <= 0)
        return 0;
    return CopyOut(buffer, size_t(count));
}

void RegisterMemoryFile(const TString& name, const void* data, size_t length)
{
    SetMemoryFileEntry(gAssetIndex, name, data, length);
}

void SetMemoryFileEntry(TAssetIndex& index, const TString& name, const void* data, size_t length)
{
    TString key = AssetKey(name);
    if (!data) {
        index.erase(key);
        return;
    }
    index[key] = TString::Format("&%lu,%lu", (unsigned long)uintptr_t(data), (unsigned long)length);
}
