#include "ProgramRun.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

TProgramRun::TProgramRun(const std::string& program, const std::vector<std::string>& arguments,
                         const TEnvironment& environment)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    mPid = fork();
    if (mPid != 0)
        return;
    for (const auto& [name, value] : environment)
        setenv(name.c_str(), value.c_str(), 1);
    execv(program.c_str(), argv.data());
    _exit(127);
}

TProgramRun::~TProgramRun()
{
    if (IsRunning()) {
        kill(mPid, SIGKILL);
        waitpid(mPid, &mStatus, 0);
    }
}

bool TProgramRun::IsRunning()
{
    if (mPid <= 0 || mStatus != -1)
        return false;
    int status = 0;
    if (waitpid(mPid, &status, WNOHANG) == mPid) {
        mStatus = status;
        return false;
    }
    return true;
}

int TProgramRun::Wait(int milliseconds)
{
    if (!WaitFor([this] { return !IsRunning(); }, milliseconds)) {
        kill(mPid, SIGKILL);
        waitpid(mPid, &mStatus, 0);
        return -1;
    }
    return WIFEXITED(mStatus) ? WEXITSTATUS(mStatus) : -2;
}

void TProgramRun::Signal(int signal)
{
    if (IsRunning())
        kill(mPid, signal);
}
