// Mounting packed archives (".vlp"): every entry enters the asset index under
// its lower-cased name, served from the archive's read-only mapping.
//
// Archive layout, little-endian: "VLPK", u32 entry count, then per entry
// u8 name length, the name, u32 offset of the data from the file's start,
// u32 size of the data.
#pragma once

#include "core/files/AssetIndex.h"

// Mounts one archive ("::" path). A path mounted before keeps its archive
// index. Entries past a short read of the table, and entries whose data
// would pass the file's end, are left out and logged. False when nothing was
// mounted (not an archive, unreadable, or its mapping failed).
bool MountFlatFile(const TString& path, TAssetIndex& index);
// Mounts every file of the folder whose name contains ".vlp", in name order,
// so that the last one wins for names held by several.
void MountFlatFiles(const TString& folder, TAssetIndex& index);
// Forgets every mounted archive (shutdown and tests); open entries keep
// their mappings until they close.
void UnmountFlatFiles();
