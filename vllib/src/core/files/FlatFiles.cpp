// Reading archive tables into the asset index.
#include "core/files/FlatFiles.h"

#include "core/base/DebugLog.h"
#include "core/base/SystemHelpers.h"
#include "core/files/TFile.h"
#include "core/files/TFileMapHandler.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Turns archive tables into index entries and keeps gFlatFileHandlers in step with them.
// MountFlatFile reads a table through TFile, then maps the same path. Each location written
// carries the archive's position in the handler list, so handlers are replaced in place or
// appended, never removed singly.
const char kFlatFileMagic[4] = {'V', 'L', 'P', 'K'};
const char kFlatFileMarker[] = ".vlp";

// Assembling the bytes by shifts makes the result independent of the host's byte order: 10 01 00
// 00 in hex gives 272.
bool ReadU32(TFile& file, uint32_t* value)
{
    uint8_t bytes[4];
    if (file.Read(bytes, 4) != 4)
        return false;
    *value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

struct TFlatFileEntry {
    TString name;
    uint32_t offset = 0;
    uint32_t size = 0;
};

// The length byte is at most 255, so the buffer holds any name, which has no terminator. An empty
// name still has its offset and size read, keeping the next entry aligned.
bool ReadEntry(TFile& file, TFlatFileEntry* entry)
{
    uint8_t length = 0;
    char name[256];
    if (file.Read(&length, 1) != 1 || file.Read(name, length) != length)
        return false;
    entry->name = AssetKey(TString(name, length));
    return ReadU32(file, &entry->offset) && ReadU32(file, &entry->size);
}

size_t HandlerIndexFor(const TString& path)
{
    for (size_t i = 0; i < gFlatFileHandlers.size(); ++i)
        if (gFlatFileHandlers[i].GetName() == path)
            return i;
    return gFlatFileHandlers.size();
}

// Enters the table's entries; stops at the first short read.
void ReadTable(TFile& file, const TString& path, size_t archive, TAssetIndex& index)
{
    uint32_t count = 0;
    if (!ReadU32(file, &count)) {
        DebugLog("Flat file %s has no entry count", path.CStr());
        return;
    }
    const uint64_t fileSize = uint64_t(file.Length());
    for (uint32_t i = 0; i < count; ++i) {
        TFlatFileEntry entry;
        if (!ReadEntry(file, &entry)) {
            DebugLog("Flat file %s is cut short in entry %u of %u", path.CStr(), i + 1, count);
            return;
        }
        // The sum is taken in 64 bits; in 32 bits an offset of 4294967295 plus size 2 would wrap
        // to 1 and pass.
        if (uint64_t(entry.offset) + entry.size > fileSize) {
            DebugLog("Flat file %s: entry %s lies past the end of the file", path.CStr(), entry.name.CStr());
            continue;
        }
        if (entry.name.IsEmpty())
            continue;
        index[entry.name] = TString::Format("@%d:%ld,%ld", int(archive), long(entry.offset), long(entry.size));
    }
}

}  // namespace

bool MountFlatFile(const TString& path, TAssetIndex& index)
{
    // The number is needed before the table is read, since locations embed it; for a new path it
    // is the slot push_back will fill.
    const size_t archive = HandlerIndexFor(path);
    if (archive < gFlatFileHandlers.size())
        gFlatFileHandlers[archive].Close();
    TFile file;
    if (!file.Open(path, kFileReadBinary))
        return false;
    char magic[4];
    if (file.Read(magic, 4) != 4 || std::memcmp(magic, kFlatFileMagic, 4) != 0)
        return false;
    ReadTable(file, path, archive, index);

    TFileMapHandler handler;
    bool mapped = handler.Open(path);
    if (!mapped)
        DebugLog("Failed to open flat file %s", path.CStr());
    // The handler is stored even when mapping failed, because entries already indexed use its
    // number, which the next archive would otherwise take.
    if (archive < gFlatFileHandlers.size())
        gFlatFileHandlers[archive] = handler;
    else
        gFlatFileHandlers.push_back(handler);
    return mapped;
}

void MountFlatFiles(const TString& folder, TAssetIndex& index)
{
    std::vector<TString> names;
    TDirectoryScan scan(folder.CStr());
    TString name;
    while (scan.Next(&name, nullptr))
        if (name.Find(kFlatFileMarker) >= 0)
            names.push_back(name);
    std::sort(names.begin(), names.end());
    // The "::" becomes part of the handler's name, so a remount must spell the path the same way
    // to find its slot.
    for (const TString& archive : names)
        MountFlatFile(TString("::") + folder + "/" + archive, index);
}

void UnmountFlatFiles()
{
    // Numbering restarts at 0 afterwards, so old "@" locations must not be used past this call.
    gFlatFileHandlers.clear();
}
