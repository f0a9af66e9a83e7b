// vorbisfile's callbacks over engine files and memory copies.
#include "platform/sound/OggCallbacks.h"

#include "core/files/TFile.h"

#include <climits>
#include <cstdio>
#include <cstring>

size_t OggFileRead(void* destination, size_t itemSize, size_t itemCount, void* file)
{
    // Rules out a division by zero and a product that does not fit the long passed to FileRead.
    if (itemSize == 0 || itemCount > size_t(LONG_MAX) / itemSize)
        return 0;
    auto* handle = static_cast<TFile*>(file);
    long bytes = FileRead(handle, destination, long(itemSize * itemCount));
    if (bytes <= 0)
        return 0;
    // No part of an item is consumed.
    long partial = bytes % long(itemSize);
    // With items of 4 bytes and 10 bytes read, the 2 left over are handed back by seeking and the
    // result is 2 items.
    if (partial != 0)
        FileSeek(handle, -partial, kSeekCurrent);
    return size_t(bytes) / itemSize;
}

// The position asked for, or -1 (the position then stays) when it cannot be had.
int OggFileSeek(void* file, ogg_int64_t offset, int whence)
{
    auto* handle = static_cast<TFile*>(file);
    // Kept so that the position can be put back after measuring the end or after a failed seek.
    long here = FileTell(handle);
    if (here < 0)
        return -1;
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = here;
    } else if (whence == SEEK_END) {
        // The end is measured by going there; the old position is restored at once, so the range
        // check below can fail without having moved the file.
        FileSeek(handle, 0, kSeekEnd);
        base = FileTell(handle);
        FileSeek(handle, here, kSeekStart);
    }
    const ogg_int64_t target = base + offset;
    // A negative base means that the end could not be told. A whence other than SEEK_CUR and
    // SEEK_END counts from the start.
    if (base < 0 || target < 0 || target > LONG_MAX)
        return -1;
    FileSeek(handle, long(target), kSeekStart);
    // Success is judged by where the file really stands after the seek.
    if (FileTell(handle) == long(target))
        return 0;
    FileSeek(handle, here, kSeekStart);
    return -1;
}

int OggFileClose(void* file)
{
    FileClose(static_cast<TFile*>(file));
    return 0;
}

long OggFileTell(void* file)
{
    return FileTell(static_cast<TFile*>(file));
}

ov_callbacks OggFileCallbacks()
{
    return {&OggFileRead, &OggFileSeek, &OggFileClose, &OggFileTell};
}

size_t OggMemRead(void* destination, size_t itemSize, size_t itemCount, void* memory)
{
    auto* file = static_cast<TOggMemoryFile*>(memory);
    // Limits the count so that the product below cannot wrap around.
    if (itemSize != 0 && itemCount > SIZE_MAX / itemSize)
        itemCount = SIZE_MAX / itemSize;
    size_t bytes = itemSize * itemCount;
    // Not negative, because reads and OggMemSeek both keep the position between 0 and size.
    size_t left = size_t(file->size - file->position);
    if (bytes > left)
        bytes = left;
    std::memcpy(destination, file->data.data() + file->position, bytes);
    file->position += int32_t(bytes);
    return bytes;
}

int OggMemSeek(void* memory, ogg_int64_t offset, int whence)
{
    auto* file = static_cast<TOggMemoryFile*>(memory);
    ogg_int64_t position;
    switch (whence) {
    case SEEK_SET: position = offset; break;
    case SEEK_CUR: position = file->position + offset; break;
    case SEEK_END: position = file->size + offset; break;
    default: return -1;
    }
    // Unlike OggFileSeek, a target outside the data is moved to the nearer end and still succeeds:
    // with size 100, SEEK_END plus 10 lands on 100, where the next read delivers 0 bytes.
    file->position = int32_t(position < 0 ? 0 : position > file->size ? file->size : position);
    return 0;
}

int OggMemClose(void* memory)
{
    delete static_cast<TOggMemoryFile*>(memory);
    return 0;
}

long OggMemTell(void* memory)
{
    return static_cast<TOggMemoryFile*>(memory)->position;
}

ov_callbacks OggMemCallbacks()
{
    return {&OggMemRead, &OggMemSeek, &OggMemClose, &OggMemTell};
}
