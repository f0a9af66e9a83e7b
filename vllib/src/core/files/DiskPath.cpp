// Finding the on-disk spelling of a path, access tests and folder creation.
#include "core/files/DiskPath.h"

#include "core/base/SystemHelpers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

// Finds the real spelling of paths whose case may differ from the disk, tests access and makes
// folders. MatchDiskCase walks a path from the left and lists a folder only where the exact
// spelling is absent. Nothing is cached, so each call sees the disk as it is then. The existence
// test looks at a link itself, while the folder and access tests follow it.
bool Exists(const TString& path)
{
    struct stat info;
    return lstat(path.CStr(), &info) == 0;
}

bool IsFolder(const TString& path)
{
    struct stat info;
    return stat(path.CStr(), &info) == 0 && S_ISDIR(info.st_mode);
}

TString Lowered(TString text)
{
    text.ToLower();
    return text;
}

// The entry of folder whose name equals component without case, or "".
TString FindEntryIgnoringCase(const TString& folder, const TString& component)
{
    TString wanted = Lowered(component);
    TString best;
    TString name;
    bool isFolder = false;
    TDirectoryScan scan(folder.IsEmpty() ? "." : folder.CStr());
    // Scan order is not relied on: with "Data" and "data" both present, "Data" wins because 'D'
    // sorts before 'd'.
    while (scan.Next(&name, &isFolder))
        if (Lowered(name) == wanted && (best.IsEmpty() || std::strcmp(name.CStr(), best.CStr()) < 0))
            best = name;
    return best;
}

TString Join(const TString& folder, const TString& name)
{
    // An empty folder means a relative path has just begun; adding a slash there would make it
    // absolute.
    if (folder.IsEmpty())
        return name;
    return folder.GetAt(folder.Length() - 1) == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

TString MatchDiskCase(const TString& path)
{
    if (path.IsEmpty() || Exists(path))
        return path;
    TString matched = path.GetAt(0) == '/' ? TString("/") : TString();
    int start = path.FindFirstNotOf("/");
    bool searching = true;
    while (start < path.Length()) {
        int end = path.FindFirstOf("/", start);
        TString component = path.Mid(start, end - start);
        TString candidate = Join(matched, component);
        // After one miss the remaining components are appended without any lookup.
        if (searching && !Exists(candidate) && component != "." && component != "..") {
            TString found = FindEntryIgnoringCase(matched, component);
            if (found.IsEmpty())
                searching = false;
            else
                candidate = Join(matched, found);
        }
        matched = candidate;
        start = path.FindFirstNotOf("/", end);
    }
    // The loop drops slashes between components, so a trailing one is put back here.
    if (path.GetAt(path.Length() - 1) == '/' && matched.GetAt(matched.Length() - 1) != '/')
        matched += '/';
    return matched;
}

bool IsReadableFile(const TString& path)
{
    struct stat info;
    return stat(path.CStr(), &info) == 0 && S_ISREG(info.st_mode) && access(path.CStr(), R_OK) == 0;
}

bool IsReadWriteFile(const TString& path)
{
    return IsReadableFile(path) && access(path.CStr(), W_OK) == 0;
}

void CreateFoldersBelow(const TString& base, const TString& path)
{
    TString folder = base;
    int start = base.Length() + 1;
    // Only text followed by a slash becomes a folder: base "/u" with "/u/a/b.txt" makes "/u/a" and
    // leaves "b.txt" alone.
    for (int slash = path.FindChar('/', 0, start); slash >= 0; slash = path.FindChar('/', 0, start)) {
        folder = folder + "/" + path.Mid(start, slash - start);
        if (!IsFolder(folder) || access(folder.CStr(), R_OK | W_OK) != 0)
            mkdir(folder.CStr(), 0755);
        start = slash + 1;
    }
}
