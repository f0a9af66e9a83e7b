// Archive entries served from a read-only mapping.
#include "core/files/TFlatFileMap.h"

#include "core/base/DebugLog.h"

// Serves an archive entry as a read-only file. Open parses the location, checks it against the
// mapped archive and attaches the byte range for the TMemoryFile code to read. mMapping keeps
// those bytes mapped until Close, even if the archive is remounted meanwhile.
bool TFlatFileMap::Open(const TString& location, int mode)
{
    Close();
    mMode = mode;
    const char* p = location.CStr();
    unsigned long long archive = 0;
    unsigned long long offset = 0;
    unsigned long long size = 0;
    if (!IsReadMode(mode) || *p++ != '@' || !ReadLocationNumber(p, &archive) ||
        archive >= gFlatFileHandlers.size())
        return false;
    const TFileMapHandler& handler = gFlatFileHandlers[size_t(archive)];
    if (!handler.GetView()) {
        DebugLog("error reading %s from flat file", location.CStr());
        return false;
    }
    if (*p++ != ':' || !ReadLocationNumber(p, &offset) || *p++ != ',' || !ReadLocationNumber(p, &size) || *p)
        return false;
    // Subtracting avoids overflow in offset + size: with 100 bytes mapped and offset 90, size 11
    // is refused.
    if (offset > handler.GetViewSize() || size > handler.GetViewSize() - offset) {
        DebugLog("error reading %s from flat file: the entry lies past the end of %s", location.CStr(),
                 handler.GetName().CStr());
        return false;
    }
    mMapping = handler.GetMapping();
    Attach(mMapping->View() + offset, size_t(size), mode);
    mEnd = false;
    return true;
}

void TFlatFileMap::Close()
{
    TMemoryFile::Close();
    mMapping.reset();
    mEnd = true;
}

void TFlatFileMap::Unget()
{
    TMemoryFile::Unget();
    mEnd = false;
}

void TFlatFileMap::Seek(long offset, int origin)
{
    long long target = SeekTarget(offset, origin);
    // A target before the start parks the position at the end and leaves mEnd unchanged.
    if (target < 0) {
        mPosition = mSize;
        return;
    }
    mPosition = size_t(target);
    mEnd = false;
}

long TFlatFileMap::Read(void* buffer, long count)
{
    if (!mData || count <= 0)
        return 0;
    // Only asking for more than remains sets the end: with 10 bytes left, reading 10 does not, the
    // next read does.
    if (size_t(count) > mSize - mPosition)
        mEnd = true;
    return CopyOut(buffer, size_t(count));
}
