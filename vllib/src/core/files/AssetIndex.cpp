// The asset index, the exclusion lists, folder scanning and path resolution.
#include "core/files/AssetIndex.h"

#include "core/base/DebugLog.h"
#include "core/files/DiskPath.h"
#include "core/files/FlatFiles.h"
#include "core/base/SystemHelpers.h"
#include "core/files/TFile.h"
#include "platform/app/Settings.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Maps lowercase, slash-separated asset names to file locations and turns paths given by callers
// into such locations. BuildAssetIndex fills the shared index from a folder scan that leaves out
// excluded names, and ResolvePath consults that index before it tries plain "::" paths and alias
// folders. The alias folders and the first-peek choice feed the build, so they have to be set
// before it runs. FindNextAsset walks the finished index one name at a time.
TAssetIndex gAssetIndex;
TAssetNameSet gAssetExclusions;
TString gUserDataFolder;
TString gCommonDataFolder;
TString gDesktopFolder;

namespace {

constexpr long kExclusionListLimit = 100000;
const char kWordSeparators[] = " \t\n\r";
const char kClearExclusions[] = "-*";
const char kPlainPathPrefix[] = "::";
const char kAssetsFolder[] = "assets";
const char kSkippedFolder[] = ".svn";

// Picks which exclusion list the next BuildAssetIndex reads; changing it later does not touch an
// index already built.
bool gFirstPeek = false;

bool StartsWith(const TString& text, const char* prefix)
{
    return std::strncmp(text.CStr(), prefix, std::strlen(prefix)) == 0;
}

TString Lowered(TString text)
{
    text.ToLower();
    return text;
}

TString WithoutTrailingSeparators(TString folder)
{
    // The length test keeps a lone "/" whole, so the root folder does not turn into an empty one.
    while (folder.Length() > 1 && folder.GetAt(folder.Length() - 1) == '/')
        folder.Erase(folder.Length() - 1, 1);
    return folder;
}

struct TAlias {
    const char* prefix;
    TString* folder;
};

// The entries point to the globals, so a folder set later is seen here at once. SetDataFolders
// pairs its arguments with these rows by position, so both orders must stay the same.
const TAlias kAliases[] = {
    {"user:", &gUserDataFolder},
    {"common:", &gCommonDataFolder},
    {"desktop:", &gDesktopFolder},
};

// An alias path must stay inside its folder: no "..", no absolute rest.
bool IsContainedRest(const TString& rest)
{
    // The rest comes from a name that went through AssetKey, so backslashes are already slashes
    // and testing for "/" is enough.
    if (rest.GetAt(0) == '/')
        return false;
    for (int start = 0; start <= rest.Length();) {
        int end = rest.FindFirstOf("/", start);
        if (rest.Mid(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

TString ResolveAlias(const TString& name, const TAlias& alias, bool check)
{
    TString rest = name.Mid(int(std::strlen(alias.prefix)));
    if (!IsContainedRest(rest)) {
        DebugLog("Refused the path %s: it leaves the folder of its alias", name.CStr());
        return TString();
    }
    if (alias.folder->IsEmpty()) {
        DebugLog("Refused the path %s: its alias has no folder", name.CStr());
        return TString();
    }
    TString location = MatchDiskCase(*alias.folder + "/" + rest);
    // Without check, a file that does not exist yet still gets a location.
    if (check && !IsReadWriteFile(location))
        return TString();
    // Later lookups of this name return from the index without repeating the file test, until
    // ForgetAliasNames or ClearAssetIndex drops the entry.
    gAssetIndex[name] = location;
    return location;
}

// A plain path keeps the case it was given in; a file that exists only in
// another case is found too.
TString ResolvePlainPath(const TString& path)
{
    TString rest = path.Mid(int(std::strlen(kPlainPathPrefix)));
    rest.Replace("\\", "/", TString::kEveryOccurrence);
    TString location = MatchDiskCase(rest);
    return IsReadableFile(location) ? location : TString();
}

void ReadExclusionList()
{
    TFile file;
    TString listName = TString(kPlainPathPrefix) + (gFirstPeek ? "firstpeek.txt" : "final.txt");
    if (!file.Open(listName, kFileReadBinary))
        return;
    long length = file.Length();
    // A list of 100000 bytes or more is ignored whole, not cut short.
    if (length >= kExclusionListLimit)
        return;
    // The extra zero byte terminates the text, which is then read as a C string.
    std::vector<char> text(size_t(length) + 1, 0);
    file.Read(text.data(), length);
    ParseAssetExclusions(TString(text.data()), true);
}

// The key prefix that a folder's own names get when it is scanned without an
// alias: its path below "assets", or the whole folder text elsewhere.
TString InnerPrefix(const TString& loweredFolder)
{
    // "assets/gfx" gives "gfx/", while a folder outside the asset tree, such as "mods", gives
    // "mods/".
    TString inner = StartsWith(loweredFolder, kAssetsFolder) ? loweredFolder.Mid(7) : loweredFolder;
    return inner.IsEmpty() ? inner : inner + "/";
}

struct TFolderEntry {
    TString name;
    bool isFolder;
};

// The listing in byte order, so that which of two names differing only in
// case wins does not depend on the file system's order.
std::vector<TFolderEntry> ListFolder(const TString& folder)
{
    std::vector<TFolderEntry> entries;
    TDirectoryScan scan(folder.CStr());
    TFolderEntry entry;
    while (scan.Next(&entry.name, &entry.isFolder))
        entries.push_back(entry);
    std::sort(entries.begin(), entries.end(), [](const TFolderEntry& a, const TFolderEntry& b) {
        return std::strcmp(a.name.CStr(), b.name.CStr()) < 0;
    });
    return entries;
}

}  // namespace

bool TAssetNameOrder::operator()(const TString& a, const TString& b) const
{
    // Byte order keeps names with a common prefix next to each other, which the prefix walks from
    // lower_bound need. TString's own < may go through locale collation, which does not promise
    // that.
    return std::strcmp(a.CStr(), b.CStr()) < 0;
}

TString AssetKey(const TString& name)
{
    TString key = Lowered(name);
    key.Replace("\\", "/", TString::kEveryOccurrence);
    return key;
}

namespace {

int gUserFolderError = 0;

}  // namespace

// An alias's names, scanned or resolved, point into its folder: once the
// folder is another, they would still lead reads and writes to the old one.
void ForgetAliasNames(const TAlias& alias)
{
    for (auto entry = gAssetIndex.lower_bound(alias.prefix);
         entry != gAssetIndex.end() && StartsWith(entry->first, alias.prefix);)
        entry = gAssetIndex.erase(entry);
}

void SetDataFolders(const TString& userFolder, const TString& commonFolder, const TString& desktopFolder)
{
    const TString folders[] = {userFolder, commonFolder, desktopFolder};
    for (size_t i = 0; i < std::size(kAliases); ++i) {
        const TString folder = WithoutTrailingSeparators(folders[i]);
        // Both sides are trimmed, so giving "/data/" again for "/data" counts as no change and
        // keeps the indexed names.
        if (folder != *kAliases[i].folder)
            ForgetAliasNames(kAliases[i]);
        *kAliases[i].folder = folder;
    }
    gUserFolderError = 0;
}

// SetDataFolders resets the error to 0, so one that should last is set after that call.
void SetUserFolderError(int error)
{
    gUserFolderError = error;
}

int GetUserFolderError()
{
    return gUserFolderError;
}

void SetAssetFirstPeek(bool firstPeek)
{
    gFirstPeek = firstPeek;
}

void BuildAssetIndex()
{
    // Comes first because the scans test each name against the exclusions as they go; names
    // indexed earlier would stay.
    ReadExclusionList();
    ScanAssetFolder(kAssetsFolder, TString());
    // With this setting the user and common folders are not scanned; their files are found only
    // when ResolvePath is asked for them.
    if (GetSetting("activex", "") == "1")
        return;
    if (!gUserDataFolder.IsEmpty())
        ScanAssetFolder(gUserDataFolder, "user:");
    if (!gCommonDataFolder.IsEmpty())
        ScanAssetFolder(gCommonDataFolder, "common:");
}

// Exclusions and alias folders are kept.
void ClearAssetIndex()
{
    gAssetIndex.clear();
}

void ScanAssetFolder(const TString& folder, const TString& givenPrefix)
{
    // A prefix of "." also counts as alias mode but adds nothing to the keys: names are then
    // relative to the folder, and no archives are mounted.
    const bool aliasMode = !givenPrefix.IsEmpty();
    // Archives are mounted only from the asset tree: their entries take asset
    // names, which a file dropped into a user-writable folder must not replace.
    if (!aliasMode)
        MountFlatFiles(folder, gAssetIndex);
    TString prefix = givenPrefix == "." ? TString() : Lowered(givenPrefix);
    TString inner = aliasMode ? TString() : InnerPrefix(Lowered(folder));
    for (const TFolderEntry& entry : ListFolder(folder)) {
        TString key = prefix + inner + Lowered(entry.name);
        // Folders are tested too, so excluding "gfx/old" leaves out everything below it.
        if (!IsAssetAllowed(key))
            continue;
        TString path = folder + "/" + entry.name;
        // A later entry overwrites an earlier one with the same key. "A.png" sorts before "a.png"
        // and both have the key "a.png", so the lowercase file wins.
        if (!entry.isFolder)
            gAssetIndex[key] = path;
        else if (entry.name == kSkippedFolder)
            continue;
        else if (aliasMode)
            ScanAssetFolder(path, prefix + entry.name + "/");
        else
            ScanAssetFolder(path, TString());
    }
}

bool ParseAssetExclusions(const TString& text, bool add)
{
    bool cleared = false;
    for (int start = text.FindFirstNotOf(kWordSeparators); start < text.Length();) {
        int end = text.FindFirstOf(kWordSeparators, start);
        TString word = Lowered(text.Mid(start, end - start));
        // Clears whether adding or removing, and in word order: words before it are forgotten,
        // words after it still apply.
        if (word == kClearExclusions) {
            gAssetExclusions.clear();
            cleared = true;
        } else if (add) {
            gAssetExclusions.insert(word);
        } else {
            gAssetExclusions.erase(word);
        }
        start = text.FindFirstNotOf(kWordSeparators, end);
    }
    return cleared;
}

bool IsAssetAllowed(const TString& name)
{
    return gAssetExclusions.count(AssetKey(name)) == 0;
}

TString ResolvePath(const TString& path, bool check)
{
    TString name = AssetKey(path);
    auto found = gAssetIndex.find(name);
    // An entry with an empty location counts as not found.
    if (found != gAssetIndex.end() && !found->second.IsEmpty())
        return found->second;
    // Passes the path as given, since the name has lost its case. Plain paths skip the exclusions
    // and are not stored in the index.
    if (StartsWith(name, kPlainPathPrefix))
        return ResolvePlainPath(path);
    if (check && !IsAssetAllowed(name))
        return TString();
    for (const TAlias& alias : kAliases)
        if (StartsWith(name, alias.prefix))
            return ResolveAlias(name, alias, check);
    // Index keys lack the leading "assets/", so "assets/gfx/a.png" is looked up again as
    // "gfx/a.png". Each round drops seven characters, so the recursion ends.
    if (StartsWith(name, "assets/"))
        return ResolvePath(path.Mid(7), check);
    return TString();
}

bool FindNextAsset(const TString& givenFolder, TString* name, bool recursive)
{
    TString folder = Lowered(givenFolder);
    char last = folder.GetAt(folder.Length() - 1);
    // Alias keys have no slash after the colon, so "user:" stays as it is while "gfx" becomes
    // "gfx/".
    if (!folder.IsEmpty() && last != '/' && last != ':')
        folder += '/';
    // An empty name starts the walk; passing back the last result continues it. If that name has
    // left the index meanwhile, lower_bound already stands on its successor, so only an exact
    // match is stepped over.
    auto entry = gAssetIndex.lower_bound(name->IsEmpty() ? folder : *name);
    if (entry != gAssetIndex.end() && !name->IsEmpty() && entry->first == *name)
        ++entry;
    // For "gfx/", "gfx/a.png" is kept and "gfx/ui/b.png" skipped. The skipping may run past the
    // folder's names, which the prefix test below catches.
    if (!recursive)
        while (entry != gAssetIndex.end() && entry->first.Mid(folder.Length()).FindChar('/') >= 0)
            ++entry;
    if (entry == gAssetIndex.end() || !StartsWith(entry->first, folder.CStr()))
        return false;
    *name = entry->first;
    return true;
}
