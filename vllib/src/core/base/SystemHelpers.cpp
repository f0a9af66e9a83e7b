// Text conversion, folders, directory listing, GUIDs and the machine identifier.
#include "core/base/SystemHelpers.h"

#include "platform/app/Settings.h"

#include <dirent.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// ---- text ------------------------------------------------------------------

TString Utf16ToUtf8(const char16_t* text)
{
    if (!text || !*text)
        return TString();
    TString out;
    for (const char16_t* p = text; *p; ++p) {
        uint32_t cp = *p;
        // A high surrogate followed by a low one joins into one code point and uses up both units:
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. At the end of the text p[1] is
        // the terminator, so looking ahead stays inside it.
        if (cp >= 0xD800 && cp < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        }
        char bytes[4];
        int count = Utf8Encode(cp, bytes);
        // Position -1 appends. Utf8Encode yields 0 bytes for U+FEFF, U+FFFE and U+FFFF, so those
        // drop out of the result.
        out.WriteAt(-1, bytes, count, true);
    }
    return out;
}

const char16_t* Utf8ToUtf16(const char* text)
{
    thread_local std::vector<char16_t> buffer;
    if (!text || !*text) {
        // Swapping with an empty vector gives this thread's memory back, which clear() need not
        // do.
        std::vector<char16_t>().swap(buffer);
        return u"";
    }
    size_t length = std::strlen(text);
    // Each pass below consumes at least one byte and writes at most two units, so twice the byte
    // count plus a terminator is enough for any input.
    if (buffer.size() < 2 * length + 1)
        buffer.resize(2 * length + 1);
    size_t units = 0;
    for (const char* p = text; *p;) {
        int step = Utf8SequenceLength(p);
        // A sequence cut short by the terminator is taken as far as it goes.
        for (int i = 1; i < step; ++i)
            if (!p[i]) { step = i; break; }
        uint32_t cp = Utf8Decode(p);
        p += step;
        if (cp >= 0x10000) {
            // Split into a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose upper part 0x3D
            // gives D83D and whose low ten bits 0x200 give DE00.
            cp -= 0x10000;
            buffer[units++] = char16_t(0xD800 + (cp >> 10));
            buffer[units++] = char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            buffer[units++] = char16_t(cp);
        }
    }
    buffer[units] = 0;
    return buffer.data();
}

// ---- paths and folders -----------------------------------------------------

TString GetFullPath(const TString& path)
{
    std::error_code error;
    auto absolute = std::filesystem::absolute(path.CStr(), error);
    if (error || path.IsEmpty())
        return TString();
    // Normalising works on the text alone: "." and ".." are folded without looking at the disk,
    // and symbolic links stay as written.
    return TString(absolute.lexically_normal().c_str());
}

TString GetProgramFolder()
{
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return TString();
    std::string folder = exe.parent_path().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return TString(folder.c_str());
}

namespace {

std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return (value && *value) ? value : fallback;
}

std::string HomeFolder()
{
    return EnvOr("HOME", "/tmp");
}

// Writes text into a caller's buffer: 0 when it fits, else the size needed.
int CopyOut(const std::string& text, size_t needed, char* buffer, int size)
{
    if (size < 0 || needed + 1 > size_t(size))
        return int(needed);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
}

}  // namespace

int GetDesktopFolder(char* buffer, int size)
{
    if (!buffer)
        return -1;
    // Not made here: a player who never saves anything there keeps no empty folder.
    std::string desktop = EnvOr("XDG_DESKTOP_DIR", HomeFolder() + "/Desktop");
    std::error_code error;
    desktop = std::filesystem::absolute(desktop, error).lexically_normal().string();
    // The size test keeps the root folder "/" from being stripped to nothing.
    while (desktop.size() > 1 && desktop.back() == '/')
        desktop.pop_back();
    return CopyOut(desktop, desktop.size() + 1, buffer, size);
}

int GetDataFolder(bool allUsers, const char* subFolder, char* buffer, int size, int* makeError)
{
    int unused = 0;
    int& failure = makeError ? *makeError : unused;
    // Cleared before the first return, so the caller does not read a stale value even when an
    // argument is missing.
    failure = 0;
    std::string publisher = HasSetting("publisher") ? GetSetting("publisher", "").CStr() : "Vellacor";
    publisher += '/';
    if (!subFolder || !buffer)
        return -1;
    std::string base = EnvOr("XDG_DATA_HOME", HomeFolder() + "/.local/share");
    if (allUsers)
        base += "/common";
    std::error_code error;
    std::filesystem::create_directories(base, error);
    // What counts is whether the folder is there, not whether it was just made. ENOTDIR fills in
    // when creation reported no error of its own.
    if (!std::filesystem::is_directory(base)) {
        failure = error ? error.value() : ENOTDIR;
        return -1;
    }
    base = std::filesystem::absolute(base, error).lexically_normal().string();
    if (base.empty() || base.back() != '/')
        base += '/';
    std::string folder = base + publisher + subFolder + '/';
    // Copying comes before the folders are made, so a buffer that is too small leaves nothing new
    // below the base.
    int result = CopyOut(folder, folder.size(), buffer, size);
    if (result != 0)
        return result;
    // Parent first, because mkdir makes a single level; a subFolder that names a missing
    // intermediate level therefore ends in an error number. The first error is kept, as a later
    // one may merely follow from it.
    for (const std::string& level : {base + publisher, folder})
        if (mkdir(level.c_str(), 0755) != 0 && errno != EEXIST && failure == 0)
            failure = errno;
    // EEXIST was passed over above, but it also arises when something other than a folder holds
    // the name; this check tells the two apart.
    if (failure == 0 && !std::filesystem::is_directory(folder))
        failure = ENOTDIR;
    return 0;
}

// ---- directory listing -----------------------------------------------------

void TDirectoryScan::Open(const char* folder)
{
    if (mDir) {
        closedir(static_cast<DIR*>(mDir));
        mDir = nullptr;
    }
    if (!folder)
        return;
    mFolder = TString(folder, unsigned(std::min<size_t>(std::strlen(folder), 255)));
    mDir = opendir(mFolder.IsEmpty() ? "." : mFolder.CStr());
}

bool TDirectoryScan::Next(TString* name, bool* isFolder)
{
    while (mDir) {
        dirent* entry = readdir(static_cast<DIR*>(mDir));
        if (!entry) {
            // Closing here makes later calls return false until Open is given a folder again. A
            // read error also arrives as a null entry and ends the listing the same way.
            Open(nullptr);
            return false;
        }
        if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, ".."))
            continue;
        bool folder = entry->d_type == DT_DIR;
        // Some file systems do not report a type, and a link's type says nothing about its target.
        // stat follows the link, so a link to a folder counts as a folder and a broken link as a
        // file.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat info;
            TString path = mFolder + "/" + entry->d_name;
            folder = stat(path.CStr(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        if (folder && !isFolder)
            continue;
        if (name)
            *name = entry->d_name;
        if (isFolder)
            *isFolder = folder;
        return true;
    }
    return false;
}

// ---- identifiers -----------------------------------------------------------

void MakeGuid(uint8_t out[16])
{
    size_t filled = 0;
    while (filled < 16) {
        // getrandom may deliver fewer bytes than asked for, so each round continues behind those
        // already filled.
        ssize_t got = getrandom(out + filled, 16 - filled, 0);
        if (got <= 0)
            break;
        filled += size_t(got);
    }
    for (; filled < 16; ++filled)  // getrandom cannot fail on a live kernel
        out[filled] = uint8_t(std::rand());
    // A version 4 GUID: Data3's high nibble (little-endian word) and the variant.
    out[7] = uint8_t((out[7] & 0x0F) | 0x40);
    // Six random bits stay under the fixed top bits 10: 0xFF becomes 0xBF.
    out[8] = uint8_t((out[8] & 0x3F) | 0x80);
}

TString ComputerIdFromBytes(const uint8_t bytes[8])
{
    uint8_t a[8];
    std::memcpy(a, bytes, 8);
    // The last two input bytes are replaced, so the result depends on the first six alone.
    a[6] = a[3];
    a[7] = a[4];
    TString id;
    for (int i = 0; i < 8; ++i) {
        // Each byte is mixed with its neighbour, the last with the first, and x (0 to 255) becomes
        // two characters: x % 32 picks from '@' to '_', x / 32 plus the position from 'B' to 'P'.
        // For 00:11:22:33:44:55 the first x is 0x11, giving "QB"; the last is 0x44, giving "DK".
        int x = a[i] ^ a[(i + 1) % 8];
        id += char(64 + x % 32);
        id += char(66 + i + x / 32);
    }
    return id;
}

namespace {

// Parses "00:11:22:33:44:55" into 8 bytes, the last two 0. False when the
// text is no address or the address is all zero.
bool ParseHardwareAddress(const std::string& text, uint8_t out[8])
{
    std::memset(out, 0, 8);
    unsigned parts[6];
    if (std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x", &parts[0], &parts[1], &parts[2],
                    &parts[3], &parts[4], &parts[5]) != 6)
        return false;
    bool nonZero = false;
    for (int i = 0; i < 6; ++i) {
        out[i] = uint8_t(parts[i]);
        nonZero |= parts[i] != 0;
    }
    return nonZero;
}

}  // namespace

TString GetComputerId(const char* netRoot)
{
    std::vector<std::string> adapters;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(netRoot, error))
        if (entry.path().filename() != "lo")
            adapters.push_back(entry.path().string());
    // Directory order is unspecified; sorting makes the same adapters yield the same identifier
    // each time.
    std::sort(adapters.begin(), adapters.end());

    uint8_t bytes[8];
    for (const auto& adapter : adapters) {
        std::ifstream in(adapter + "/address");
        std::string text;
        if (std::getline(in, text) && ParseHardwareAddress(text, bytes))
            return ComputerIdFromBytes(bytes);
    }
    uint8_t guid[16];
    MakeGuid(guid);
    // Without a usable address the identifier is random and differs from call to call, so a caller
    // that needs a stable one has to keep it. The GUID's version and variant bits lie beyond the
    // six bytes used.
    return ComputerIdFromBytes(guid);
}
