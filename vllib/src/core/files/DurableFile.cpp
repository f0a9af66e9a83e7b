// Durable replacement of a file: temporary file, fsync, backup link, rename,
// fsync of the folder.
#include "core/files/DurableFile.h"

#include "core/base/DebugLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kMaxAsideNames = 1000;

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

// Creates or truncates the file and writes the bytes through to the disk.
bool WriteSynced(const TString& path, const void* data, size_t size)
{
    int fd = open(path.CStr(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, static_cast<const char*>(data), size) && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    errno = error;  // the first failure is the one worth reporting
    return ok;
}

bool ReadWhole(const TString& path, std::vector<char>* bytes)
{
    FILE* file = std::fopen(path.CStr(), "rb");
    if (!file)
        return false;
    char block[65536];
    size_t count;
    while ((count = std::fread(block, 1, sizeof block, file)) > 0)
        bytes->insert(bytes->end(), block, block + count);
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

// Makes the rename of an entry of the folder durable.
void SyncFolderOf(const TString& path)
{
    int slash = path.FindChar('/', TString::kBackwards);
    TString folder = slash < 0 ? TString(".") : slash == 0 ? TString("/") : path.Mid(0, slash);
    int fd = open(folder.CStr(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// The backup is a second link to the current file, so the file itself never
// disappears; where links are not supported, a copy.
void KeepBackup(const TString& path)
{
    if (!PathExists(path))
        return;
    TString backup = path + ".bak";
    unlink(backup.CStr());
    if (link(path.CStr(), backup.CStr()) == 0)
        return;
    std::vector<char> bytes;
    if (!ReadWhole(path, &bytes) || !WriteSynced(backup, bytes.data(), bytes.size()))
        DebugLog("Could not keep a backup of %s: %s", path.CStr(), std::strerror(errno));
}

}  // namespace

bool PathExists(const TString& path)
{
    struct stat info;
    return lstat(path.CStr(), &info) == 0;
}

bool ReplaceFileDurably(const TString& path, const void* data, size_t size)
{
    TString temp = path + ".tmp";
    errno = 0;
    if (!WriteSynced(temp, data, size)) {
        const int error = errno;
        DebugLog("Could not write %s: %s; %s is unchanged", temp.CStr(), std::strerror(error), path.CStr());
        unlink(temp.CStr());
        errno = error;
        return false;
    }
    KeepBackup(path);
    if (rename(temp.CStr(), path.CStr()) != 0) {
        const int error = errno;
        DebugLog("Could not rename %s to %s: %s", temp.CStr(), path.CStr(), std::strerror(error));
        unlink(temp.CStr());
        errno = error;
        return false;
    }
    SyncFolderOf(path);
    return true;
}

namespace {

// The first of "<path><suffix>", "<path><suffix>.1", ... that does not exist;
// "" when every one is taken.
TString FreeAsideName(const TString& path, const char* suffix)
{
    for (int number = 0; number < kMaxAsideNames; ++number) {
        TString aside = path + suffix;
        if (number > 0)
            aside += TString::Format(".%d", number);
        if (!PathExists(aside))
            return aside;
    }
    return TString();
}

}  // namespace

TString MoveFileAside(const TString& path, const char* suffix)
{
    errno = 0;
    TString aside = FreeAsideName(path, suffix);
    if (!aside.IsEmpty() && rename(path.CStr(), aside.CStr()) == 0) {
        SyncFolderOf(path);
        return aside;
    }
    const int error = errno ? errno : EEXIST;
    DebugLog("Could not move %s aside: %s", path.CStr(), errno ? std::strerror(errno) : "no free name");
    errno = error;
    return TString();
}

TString CopyFileAside(const TString& path, const char* suffix)
{
    errno = 0;
    std::vector<char> bytes;
    if (!ReadWhole(path, &bytes)) {
        DebugLog("Could not copy %s aside: %s", path.CStr(), std::strerror(errno));
        return TString();
    }
    TString aside = FreeAsideName(path, suffix);
    if (aside.IsEmpty()) {
        DebugLog("Could not copy %s aside: no free name", path.CStr());
        return TString();
    }
    return ReplaceFileDurably(aside, bytes.data(), bytes.size()) ? aside : TString();
}
