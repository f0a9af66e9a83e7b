// The asset index: engine names (lower case, "/" separators) mapped to
// locations, and the resolution of engine paths through it, the folder
// aliases "user:", "common:", "desktop:" and the plain-path prefix "::".
#pragma once

#include "core/base/TString.h"

#include <map>
#include <set>

// Names sort byte by byte, whatever collation is loaded, so that the names
// below one folder stay together for FindNextAsset.
struct TAssetNameOrder {
    bool operator()(const TString& a, const TString& b) const;
};

using TAssetIndex = std::map<TString, TString, TAssetNameOrder>;
using TAssetNameSet = std::set<TString, TAssetNameOrder>;

// Locations: a disk path (spelled as on disk), "@<archive>:<offset>,<size>"
// for an archive entry, "&<address>,<length>" for a memory block.
extern TAssetIndex gAssetIndex;
// Lower-case names that are neither indexed nor opened for reading.
extern TAssetNameSet gAssetExclusions;
// The alias folders, without a trailing separator.
extern TString gUserDataFolder;
extern TString gCommonDataFolder;
extern TString gDesktopFolder;

// The index key of a name: lower case, backslashes turned into "/".
TString AssetKey(const TString& name);

// Sets the three alias folders (trailing separators are dropped). The
// platform calls it once before BuildAssetIndex; tests point it at temp folders.
void SetDataFolders(const TString& userFolder, const TString& commonFolder, const TString& desktopFolder);
// The error number of making the user folder when it could not be made,
// so that nothing can be written there (SetDataFolders sets it to 0): the
// preferences store reports it as a failed save.
void SetUserFolderError(int error);
int GetUserFolderError();
// Chooses "firstpeek.txt" over "final.txt" as the exclusion list.
void SetAssetFirstPeek(bool firstPeek);

// Indexes "assets" (relative to the working folder) with its archives, then,
// unless the "activex" setting is "1", the user and common folders.
void BuildAssetIndex();
void ClearAssetIndex();
// Indexes one folder tree; a non-empty prefix ("user:") indexes it as an
// alias tree, "." at the root of the name space.
void ScanAssetFolder(const TString& folder, const TString& prefix);
// Adds (or removes) the words of a text to the exclusions; "-*" empties them
// and makes the result true.
bool ParseAssetExclusions(const TString& text, bool add);
bool IsAssetAllowed(const TString& name);

// The location of an engine path, or "" when it does not resolve. The check
// flag (read opens, FileExists) also asks that the file exist and not be excluded.
TString ResolvePath(const TString& path, bool check);

// Iterates the indexed names below a folder: start with an empty name and
// call again with the name returned until the result is false.
bool FindNextAsset(const TString& folder, TString* name, bool recursive);
