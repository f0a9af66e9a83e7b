// Writes packed archives (".vlp") that MountFlatFile reads: the packer tool
// and the tests build their archives with it.
#pragma once

#include "core/base/TString.h"

#include <cstddef>
#include <string>
#include <vector>

class TFlatFileWriter {
public:
    // Adds an entry; false (and a log line) for an empty name or one longer
    // than 255 bytes. Names keep their case; "/" separates folders.
    bool Add(const TString& name, const void* data, size_t size);
    // Adds the bytes of a disk file; false when it cannot be read.
    bool AddFile(const TString& name, const TString& diskPath);
    // Adds every file below a folder under its path relative to the folder
    // (".svn" folders skipped); false when the folder or a file cannot be read.
    bool AddFolder(const TString& folder);
    // Writes the archive: header, entry table, then the data in the order
    // added. The file is replaced whole, never rewritten in place. False (and
    // a log line) when it cannot be written or would not fit the format's 2 GiB.
    bool Write(const TString& path) const;

    size_t Count() const { return mEntries.size(); }

private:
    bool AddFolderBelow(const TString& folder, const TString& namePrefix);

    struct TEntry {
        std::string name;
        std::string bytes;
    };
    std::vector<TEntry> mEntries;
};
