/*
 * Loads XML documents and finds their top element, either afresh for each object or through a
 * shared store keyed by path. A kept document is handed out only while the file's stamp matches
 * the one taken when it was read. A failed load or a missing element leaves a null top, which the
 * element walk accepts as having no children.
 */
#include "state/DataFile.h"

#include "core/base/DebugLog.h"
#include "core/files/AssetIndex.h"

#include <sys/stat.h>

#include <map>
#include <mutex>

namespace {

TXmlNode* TopElement(const TXmlNode& document, const TString& path, const TString& topElement)
{
    TXmlNode* top = document.FindChild(topElement);
    if (!top)
        DebugLog("Game data file %s has no element <%s>", path.CStr(), topElement.CStr());
    return top;
}

// What tells a file on disk from the one a kept document was read from.
struct TFileStamp {
    // Device and inode catch a file replaced by another at the same path, even with equal size and
    // time.
    TString location;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const TFileStamp& other) const
    {
        return location == other.location && device == other.device && inode == other.inode &&
               size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

// The stamp of the file a path opens; false for an archive entry, a memory
// block or a path that does not resolve.
bool StampOf(const TString& path, TFileStamp& stamp)
{
    // The location is filled in even when the answer is false, so a stamp counts only after a true
    // result.
    stamp.location = ResolvePath(path, true);
    const char first = stamp.location.GetAt(0);
    struct stat info {};
    if (first == 0 || first == '@' || first == '&' || stat(stamp.location.CStr(), &info) != 0 ||
        !S_ISREG(info.st_mode))
        return false;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = info.st_mtim;
    return true;
}

struct TKeptDocument {
    TFileStamp stamp;
    std::shared_ptr<const TXmlNode> document;
};

// Guards the map only. Files are read outside the lock, so two threads may read the same one at
// once, and the later store replaces the earlier.
std::mutex gKeptMutex;
std::map<TString, TKeptDocument> gKept;

}  // namespace

TDataFile::TDataFile(const TString& path, const TString& topElement)
{
    if (!mDocument.LoadFile(path)) {
        DebugLog("Game data file %s cannot be read", path.CStr());
        return;
    }
    mTop = TopElement(mDocument, path, topElement);
}

TKeptDataFile::TKeptDataFile(const TString& path, const TString& topElement)
{
    TFileStamp stamp;
    const bool onDisk = StampOf(path, stamp);
    {
        std::lock_guard<std::mutex> lock(gKeptMutex);
        auto kept = gKept.find(path);
        if (kept != gKept.end() && onDisk && kept->second.stamp == stamp)
            mDocument = kept->second.document;
        else if (kept != gKept.end())
            gKept.erase(kept);
    }
    if (!mDocument) {
        auto document = std::make_shared<TXmlNode>();
        if (!document->LoadFile(path)) {
            DebugLog("Game data file %s cannot be read", path.CStr());
            return;
        }
        mDocument = document;
        // A file that changed while it was read is read again next time.
        TFileStamp after;
        // The stamp from before the reading is compared with one from after it; storing a document
        // under a newer stamp could keep old content in use.
        if (onDisk && StampOf(path, after) && after == stamp) {
            std::lock_guard<std::mutex> lock(gKeptMutex);
            gKept[path] = TKeptDocument{stamp, mDocument};
        }
    }
    // The top points into the shared tree, which mDocument keeps alive as long as this object.
    mTop = TopElement(*mDocument, path, topElement);
}

bool IsDataElement(const TXmlNode& node)
{
    char first = node.GetName().GetAt(0);
    // An empty name gives 0 as its first character and is skipped too.
    return first != 0 && first != '!' && first != '?';
}

void ForEachDataElement(const TXmlNode* parent, const std::function<void(TXmlNode&)>& visit)
{
    if (!parent)
        return;
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        TXmlNode* child = parent->ChildAt(i);
        if (IsDataElement(*child))
            visit(*child);
    }
}
