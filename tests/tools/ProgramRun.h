// Runs a program as a child process with environment overrides, and waits
// for its end with a time limit.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class TProgramRun {
public:
    using TEnvironment = std::vector<std::pair<std::string, std::string>>;

    TProgramRun(const std::string& program, const std::vector<std::string>& arguments, const TEnvironment& environment);
    // Kills a child that is still running.
    ~TProgramRun();
    TProgramRun(const TProgramRun&) = delete;
    TProgramRun& operator=(const TProgramRun&) = delete;

    // The exit status (0 to 255) once it has ended; -1 when it was still
    // running after the time (it is killed then), -2 when a signal ended it.
    int Wait(int milliseconds);
    bool IsRunning();
    void Signal(int signal);

private:
    pid_t mPid = -1;
    int mStatus = -1;
};

// Polls the condition every 20 ms until it holds or the time is up.
template <class Condition>
bool WaitFor(Condition condition, int milliseconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
