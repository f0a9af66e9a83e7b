// Address checks and starting the opener.
#include "platform/host/WebAddress.h"

#include "core/base/DebugLog.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>

#include <cstring>
#include <thread>

// POSIX leaves this declaration to the program; passing it on gives the opener the game's own
// environment.
extern char** environ;

namespace {

bool StartsWithIgnoringCase(const TString& text, const char* prefix)
{
    return text.Find(prefix, TString::kIgnoreCase) == 0;
}

bool HasBlankOrControl(const TString& text)
{
    for (int i = 0; i < text.Length(); ++i) {
        // Where plain char is signed, bytes from 0x80 up would be negative and pass for control
        // characters, so the comparison needs the unsigned value.
        unsigned char c = static_cast<unsigned char>(text.GetAt(i));
        if (c <= ' ' || c == 0x7F)
            return true;
    }
    return false;
}

}  // namespace

bool IsWebAddress(const TString& address)
{
    for (const char* scheme : {"http://", "https://"})
        if (StartsWithIgnoringCase(address, scheme) && address.Length() > int(std::strlen(scheme)))
            return !HasBlankOrControl(address);
    return false;
}

bool StartProgram(const TString& program, const TString& argument)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The game ignores SIGPIPE; the opener gets the usual behaviour back.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
    // The signal set above has no effect unless this flag is set.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    char* arguments[] = {const_cast<char*>(program.CStr()), const_cast<char*>(argument.CStr()), nullptr};
    pid_t child = 0;
    // The error is the return value, not errno, which is why strerror gets it directly below.
    int error = posix_spawnp(&child, program.CStr(), &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        DebugLog("Cannot start %s: %s", program.CStr(), std::strerror(error));
        return false;
    }
    // The opener is not waited for; its end is collected in the background.
    std::thread([child] {
        // The thread has its own copy of the process id because this function returns first.
        // Without the wait, an ended opener would stay behind as a zombie process.
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    // True means that the program started, not that it succeeded.
    return true;
}
