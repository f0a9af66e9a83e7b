// Mounts the input as a packed archive and reads every entry it announces.
#include "core/files/FlatFiles.h"
#include "core/files/TFlatFileMap.h"

#include "FuzzTempFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so one temporary file serves the whole run and each input is written to it anew.
    static FuzzTempFile archive(".vlp");
    if (!archive.Write(data, size))
        return 0;
    TAssetIndex index;
    MountFlatFile(archive.EnginePath().c_str(), index);
    for (const auto& [name, location] : index) {
        for (int mode : {kFileReadBinary, kFileReadText}) {
            TFlatFileMap entry;
            if (!entry.Open(location, mode))
                continue;
            char buffer[64];
            while (entry.Read(buffer, sizeof buffer) > 0) {
            }
            // The loop above has drained the entry, so this goes back for its tail; in an entry
            // under three bytes the target lies before the start.
            entry.Seek(-3, kSeekEnd);
            entry.Unget();
            entry.Read(buffer, sizeof buffer);
        }
    }
    // Mounting outlives the local index, so it is undone before the next input.
    UnmountFlatFiles();
    return 0;
}
