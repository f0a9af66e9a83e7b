// Building ".vlp" archives.
#include "core/files/TFlatFileWriter.h"

#include "core/base/DebugLog.h"
#include "core/base/SystemHelpers.h"
#include "core/files/TDiskFileData.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace {

// Entries are gathered whole in memory and become an archive only at the end: Add checks the name
// and copies the bytes, AddFile and AddFolder load from disk and end in Add, and Write lays
// everything out and saves it. The order of mEntries is the order of both the table and the data.
// Nothing looks for repeated names, so adding a name twice stores two entries.
constexpr size_t kMaxNameLength = 255;
constexpr uint64_t kMaxArchiveSize = 0x7FFFFFFF;  // offsets are kept as signed 32-bit numbers

// Lowest byte first whatever the machine's own order: 0x0102 is appended as 02 01 00 00.
void PutU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

bool ReadDiskFile(const TString& path, std::string* bytes)
{
    TDiskFileData file;
    if (!file.Open(path, kFileReadBinary))
        return false;
    long length = file.Length();
    bytes->resize(size_t(length));
    // An empty file succeeds without a read; otherwise a short read counts as failure.
    return length == 0 || file.Read(bytes->data(), length) == length;
}

}  // namespace

bool TFlatFileWriter::Add(const TString& name, const void* data, size_t size)
{
    size_t length = size_t(name.Length());
    // Write stores the name length in a single byte, so 255 is the longest it can record.
    if (length == 0 || length > kMaxNameLength) {
        DebugLog("Flat file entry name '%s' must have 1 to 255 bytes", name.CStr());
        return false;
    }
    mEntries.push_back({name.CStr(), std::string(static_cast<const char*>(data), size)});
    return true;
}

bool TFlatFileWriter::AddFile(const TString& name, const TString& diskPath)
{
    std::string bytes;
    if (!ReadDiskFile(diskPath, &bytes)) {
        DebugLog("Cannot read %s for a flat file", diskPath.CStr());
        return false;
    }
    return Add(name, bytes.data(), bytes.size());
}

bool TFlatFileWriter::AddFolder(const TString& folder)
{
    struct stat info;
    if (stat(folder.CStr(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        DebugLog("Cannot list %s for a flat file", folder.CStr());
        return false;
    }
    return AddFolderBelow(folder, TString());
}

bool TFlatFileWriter::AddFolderBelow(const TString& folder, const TString& namePrefix)
{
    // Sorted, so that the same folder always packs into the same bytes.
    std::vector<std::pair<std::string, bool>> entries;
    TDirectoryScan scan(folder.CStr());
    TString name;
    bool isFolder = false;
    while (scan.Next(&name, &isFolder))
        entries.emplace_back(name.CStr(), isFolder);
    std::sort(entries.begin(), entries.end());
    // Below, each call stands before "&& ok", so one unreadable file does not keep the rest from
    // being added, yet the result stays false.
    bool ok = true;
    for (const auto& [entryName, entryIsFolder] : entries) {
        if (entryIsFolder && entryName == ".svn")
            continue;
        TString path = folder + "/" + entryName.c_str();
        if (entryIsFolder)
            ok = AddFolderBelow(path, namePrefix + entryName.c_str() + "/") && ok;
        else
            ok = AddFile(namePrefix + entryName.c_str(), path) && ok;
    }
    return ok;
}

bool TFlatFileWriter::Write(const TString& path) const
{
    std::string table("VLPK", 4);
    PutU32(table, uint32_t(mEntries.size()));
    // Each table entry takes a length byte, the name and two 4-byte numbers: a single entry
    // "a.txt" puts its data at 8 + 1 + 5 + 8 = 22.
    uint64_t dataStart = table.size();
    for (const TEntry& entry : mEntries)
        dataStart += 1 + entry.name.size() + 8;
    uint64_t offset = dataStart;
    for (const TEntry& entry : mEntries) {
        // Summed in 64 bits before the casts below, so no offset or size is cut short, and refused
        // before any file is created.
        if (offset + entry.bytes.size() > kMaxArchiveSize) {
            DebugLog("Flat file %s would pass 2 GiB", path.CStr());
            return false;
        }
        table += char(entry.name.size());
        table += entry.name;
        PutU32(table, uint32_t(offset));
        PutU32(table, uint32_t(entry.bytes.size()));
        offset += entry.bytes.size();
    }
    // Written beside the target and renamed over it: a mounted archive's
    // mapping keeps the old file, which must not change under it.
    TString temporary = path + ".part";
    FILE* file = std::fopen(temporary.CStr(), "wb");
    bool ok = file && std::fwrite(table.data(), 1, table.size(), file) == table.size();
    for (size_t i = 0; ok && i < mEntries.size(); ++i) {
        const std::string& bytes = mEntries[i].bytes;
        ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    // Closed even after a failed write. The result counts because buffered bytes may reach the
    // disk only here, and it must be known before the rename.
    if (file && std::fclose(file) != 0)
        ok = false;
    if (ok && std::rename(temporary.CStr(), path.CStr()) != 0)
        ok = false;
    if (!ok)
        std::remove(temporary.CStr());
    if (!ok)
        DebugLog("Cannot write the flat file %s", path.CStr());
    return ok;
}
