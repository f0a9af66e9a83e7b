// The lock file and the front-request socket.
#include "platform/app/TSingleInstance.h"

#include "core/base/DebugLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// A folder that only this user can write: a symlink or a folder of another
// owner in the shared temporary folder would let someone else hold our lock.
bool IsPrivateFolder(const char* folder)
{
    struct stat info {};
    return lstat(folder, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

// A name that must fit in a room of this many bytes. A longer one becomes a
// digest of the whole name (the runtime folder and the program path, which
// make it unique) followed by as much of its end (the program's own name) as
// fits.
TString FitName(const TString& name, int room)
{
    if (name.Length() <= room)
        return name;
    // Two FNV-1a sums, one over the name forwards and one backwards: 128 bits.
    uint64_t forwards = 0xCBF29CE484222325ull, backwards = 0xCBF29CE484222325ull;
    for (int i = 0; i < name.Length(); ++i) {
        forwards = (forwards ^ uint8_t(name.GetAt(i))) * 0x100000001B3ull;
        backwards = (backwards ^ uint8_t(name.GetAt(name.Length() - 1 - i))) * 0x100000001B3ull;
    }
    TString digest = TString::Format("%016llx%016llx-", (unsigned long long)forwards, (unsigned long long)backwards);
    return digest + name.Mid(name.Length() - (room - digest.Length()));
}

// The abstract socket address of the instance: the window class's name in
// the runtime folder (abstract names leave no file behind).
socklen_t SocketAddress(const TString& identifier, sockaddr_un* address)
{
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    const TString name = FitName(RuntimeFolder() + "/" + identifier + "_WNDCLASS", int(sizeof address->sun_path) - 1);
    std::memcpy(address->sun_path + 1, name.CStr(), size_t(name.Length()));
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.Length()));
}

bool PeerIsThisUser(int fd)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

}  // namespace

TString InstanceIdentifier(const TString& programFile)
{
    TString identifier;
    for (int i = 0; i < programFile.Length(); ++i) {
        char ch = programFile.GetAt(i);
        if (ch != '/' && ch != '\\' && ch != ':')
            identifier += ch;
    }
    identifier.ToLower();
    return identifier;
}

TString RuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && IsPrivateFolder(runtime))
        return runtime;
    const char* temp = std::getenv("TMPDIR");
    TString folder = TString::Format("%s/vellacor-%u", temp && *temp ? temp : "/tmp", unsigned(getuid()));
    mkdir(folder.CStr(), 0700);
    return IsPrivateFolder(folder.CStr()) ? folder : TString();
}

TSingleInstance::TSingleInstance(const TString& identifier) : mIdentifier(identifier) {}

TSingleInstance::~TSingleInstance()
{
    Release();
}

TString TSingleInstance::GetLockFile() const
{
    TString folder = RuntimeFolder();
    if (folder.IsEmpty())
        return TString();
    // A folder entry holds at most 255 bytes.
    return folder + "/" + FitName(mIdentifier + "_MUTEX", 250);
}

bool TSingleInstance::Acquire()
{
    TString lockFile = GetLockFile();
    if (lockFile.IsEmpty()) {
        DebugLog("No private runtime folder: the single-instance check is skipped");
        return true;
    }
    mLockFd = open(lockFile.CStr(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (mLockFd < 0) {
        DebugLog("Cannot open the instance lock %s: %s", lockFile.CStr(), std::strerror(errno));
        return true;
    }
    if (flock(mLockFd, LOCK_EX | LOCK_NB) != 0) {
        close(mLockFd);
        mLockFd = -1;
        return false;
    }
    Listen();
    return true;
}

bool TSingleInstance::Listen()
{
    mListenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address;
    socklen_t size = SocketAddress(mIdentifier, &address);
    if (mListenFd >= 0 && bind(mListenFd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        listen(mListenFd, 4) == 0)
        return true;
    DebugLog("Cannot listen for front requests: %s", std::strerror(errno));
    if (mListenFd >= 0)
        close(mListenFd);
    mListenFd = -1;
    return false;
}

bool TSingleInstance::AskFirstToFront() const
{
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address;
    socklen_t size = SocketAddress(mIdentifier, &address);
    // The first instance may hang up before the request is written: that is
    // a refusal (EPIPE), not a reason for this process to die of SIGPIPE.
    const bool sent = connect(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                      send(fd, "F", 1, MSG_NOSIGNAL) == 1;
    close(fd);
    return sent;
}

bool TSingleInstance::TakeFrontRequest()
{
    if (mListenFd < 0)
        return false;
    for (;;) {
        int fd = accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return false;
        const bool obeyed = PeerIsThisUser(fd);
        close(fd);
        if (obeyed)
            return true;
    }
}

void TSingleInstance::Release()
{
    if (mListenFd >= 0)
        close(mListenFd);
    if (mLockFd >= 0)
        close(mLockFd);
    mListenFd = mLockFd = -1;
}
