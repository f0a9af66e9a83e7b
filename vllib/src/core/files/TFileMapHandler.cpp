// Mapping archive files read-only with mmap.
#include "core/files/TFileMapHandler.h"

#include "core/files/DiskPath.h"
#include "core/base/SystemHelpers.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// Maps archives read-only and shares each mapping by reference count. A handler pairs a mapping
// with the path that identifies its slot. The pages are unmapped once the last holder lets go.
std::vector<TFileMapHandler> gFlatFileHandlers;

bool TFileMapData::Open(const TString& path)
{
    Close();
    TString plain = path.Mid(0, 2) == "::" ? path.Mid(2) : path;
    TString full = GetFullPath(MatchDiskCase(plain));
    if (full.IsEmpty())
        return false;
    int fd = open(full.CStr(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    void* view = MAP_FAILED;
    // mmap refuses a length of zero, so an empty file counts as a failure.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        view = mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);  // the mapping keeps the file
    if (view == MAP_FAILED)
        return false;
    mView = static_cast<const uint8_t*>(view);
    mSize = size_t(info.st_size);
    return true;
}

void TFileMapData::Close()
{
    if (mView)
        munmap(const_cast<uint8_t*>(mView), mSize);
    mView = nullptr;
    mSize = 0;
}

bool TFileMapHandler::Open(const TString& path)
{
    mName = path;
    // A new object, since the old one may still serve open entries.
    mData = std::make_shared<TFileMapData>();
    return mData->Open(path);
}

void TFileMapHandler::Close()
{
    // An empty mapping rather than null keeps GetView valid; the name stays for a remount.
    mData = std::make_shared<TFileMapData>();
}
