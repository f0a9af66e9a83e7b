// Replacing a disk file so that a crash, a full disk or a power cut at any
// moment leaves a complete old or new file, and keeping damaged files aside.
#pragma once

#include "core/base/TString.h"

#include <cstddef>

// Writes the bytes to "<path>.tmp" in the same folder, flushes them to disk,
// keeps the current file (if any) as "<path>.bak" and renames the new one over
// it. False (one log line, the current file untouched, errno telling why)
// when any step before the rename fails; a backup that cannot be made is
// logged and skipped.
bool ReplaceFileDurably(const TString& path, const void* data, size_t size);

// Renames the file to the first free name of "<path><suffix>",
// "<path><suffix>.1", ... and returns that name; "" (logged, errno telling
// why) on failure.
TString MoveFileAside(const TString& path, const char* suffix);
// Copies the file, durably, to the first free name of the same series and
// returns that name; "" (logged) when it cannot be read or written.
TString CopyFileAside(const TString& path, const char* suffix);

// True when something exists at the path (any kind of entry).
bool PathExists(const TString& path);
