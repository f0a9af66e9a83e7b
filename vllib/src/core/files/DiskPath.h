// Disk paths for case-insensitive engine names on a case-sensitive file system.
#pragma once

#include "core/base/TString.h"

// The path with every existing component spelled as on disk: an exact match
// first, else a case-insensitive one (the first in byte order when several
// differ only in case). From the first component not found on, the rest is
// kept as given.
TString MatchDiskCase(const TString& path);

// True for a regular file that this process may read (and write).
bool IsReadableFile(const TString& path);
bool IsReadWriteFile(const TString& path);

// Creates the missing folders between an existing base folder and the file
// at path (which lies below it), one level at a time; failures are ignored.
void CreateFoldersBelow(const TString& base, const TString& path);
