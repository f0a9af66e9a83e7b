/*
 * Starts a program as a child process with a changed environment and follows it until it ends. The
 * constructor forks and executes; afterwards IsRunning, Wait, Signal and the destructor share the
 * child's pid and its wait status, where -1 means not yet collected.
 */
#include "ProgramRun.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

extern char** environ;

namespace {

// This process's environment with the overrides put in (later ones win).
std::vector<std::string> ChildEnvironment(const TProgramRun::TEnvironment& overrides)
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        // Splits at the first equals sign only, so "A=b=c" gives the name A and the value "b=c".
        const size_t equals = text.find('=');
        if (equals != std::string::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : overrides)
        variables[name] = value;
    std::vector<std::string> result;
    for (const auto& [name, value] : variables)
        result.push_back(name + "=" + value);
    return result;
}

}  // namespace

TProgramRun::TProgramRun(const std::string& program, const std::vector<std::string>& arguments,
                         const TEnvironment& environment)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The child's environment is made here: between fork and exec only
    // async-signal-safe calls may run while the test's other threads go on.
    std::vector<std::string> variables = ChildEnvironment(environment);
    // These pointers refer into the strings of variables, which must stay unchanged until execve.
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    mPid = fork();
    if (mPid != 0)
        return;
    execve(program.c_str(), argv.data(), envp.data());
    // Reached only if execve fails; _exit skips the parent's exit handlers and buffered output
    // copied by fork.
    _exit(127);
}

TProgramRun::~TProgramRun()
{
    if (IsRunning()) {
        kill(mPid, SIGKILL);
        waitpid(mPid, &mStatus, 0);
    }
}

// Polling also collects the child's status, after which the pid may be reused and must not be
// signalled.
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

// Returns the exit code, -1 if the time ran out and the child was killed, or -2 if a signal ended
// it.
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
