// The unit of work that task lists run, pass after pass.
#pragma once

#include <cstdint>

class TTask {
public:
    TTask() = default;
    virtual ~TTask() = default;
    TTask(const TTask&) = delete;
    TTask& operator=(const TTask&) = delete;

    // Whether the task wants to run in a pass of this kind (0 idle, 1 frame).
    virtual bool IsReady(int kind) { return true; }
    // How long, in ms, until the task needs an idle pass, so that the event
    // loop may sleep that long; 0 when it may be ready now or cannot tell
    // (the loop then looks again after a millisecond); INT32_MAX when it
    // needs none of its own.
    virtual int32_t MsUntilReady() { return 0; }
    // False means the task is finished; the list running it deletes it.
    virtual bool Run() = 0;
};
